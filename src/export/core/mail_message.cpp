/*
 * Makes mail from archived messages in two steps. ComposeMailParts does the work that needs only
 * the message itself: the envelope, both date forms, the first header fields and the converted
 * body. JoinMail then puts the fields that depend on the rest of the export (Message-ID, the
 * thread, the entries) between the parts. ComposeMail does both at once. StableMessageId derives
 * the id from the message's set and lines alone, so a later export finds the same id again.
 */
#include "export/core/mail_message.h"

#include <gmime/gmime.h>
#define XXH_INLINE_ALL
#include <xxhash.h>

#include <chrono>
#include <cstdint>

#include "export/core/header_words.h"
#include "foundation/core/sjis_utf8.h"
#include "store/core/message_identity.h"

namespace zv {

namespace {

constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed",
                                 "Thu", "Fri", "Sat"};
// The names are spelled out because both date forms want English ones, whatever the locale.
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string_view SetWord(std::optional<KeywordSet> kind) {
  // Qualified, so that the call means the function of zv and not this one.
  return kind ? zv::SetWord(*kind) : std::string_view("file");
}

// The sender as a From field, the envelope address in *envelope.
void AppendFromField(const MessageFields& fields, std::string* envelope,
                     std::string* scratch, std::string* text) {
  std::string& name = *scratch;
  // The name is converted to UTF-8 first, as the blank is searched for by its three UTF-8 bytes.
  HeaderText(fields.sender_name, &name);
  // The full-width blank of Japanese names as the one blank of an address.
  for (std::size_t at = name.find("\u3000"); at != std::string::npos;
       at = name.find("\u3000", at))
    name.replace(at, 3, " ");
  // A message without a sender id still needs a valid address, so "unknown" stands before the
  // domain.
  envelope->assign(fields.sender_id.empty()
                       ? std::string_view("unknown")
                       : std::string_view(fields.sender_id));
  *envelope += '@';
  *envelope += kMailDomain;
  AppendMailboxField("From", name, *envelope, text);
}

// The entries' titles, one text.
void EntriesText(const std::vector<std::string>& titles, std::string* scratch,
                 std::string* text) {
  text->clear();
  for (const std::string& title : titles) {
    // The comma depends on the text so far, so an empty first title leaves none at the front.
    if (!text->empty()) *text += ", ";
    HeaderText(title, scratch);
    *text += *scratch;
  }
}

// A number of at least `width` digits, padded with `pad`.
void AppendNumber(std::string* out, int value, int width, char pad) {
  char text[24];
  // Digits come out last first, so they are written backwards from the end: 5 at width 2 gives
  // "05", or " 5" when padded with a blank. Width 0 pads nothing.
  char* const end = text + sizeof text;
  char* at = end;
  unsigned v = static_cast<unsigned>(value < 0 ? -value : value);
  do {
    *--at = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v > 0);
  if (value < 0) *--at = '-';
  while (end - at < width && at > text) *--at = pad;
  out->append(at, static_cast<std::size_t>(end - at));
}

// The day of the week of a checked date, 0 for Sunday.
unsigned WeekDay(const MessageTime& t) {
  using namespace std::chrono;
  const year_month_day date{year{t.year}, month{static_cast<unsigned>(t.month)},
                            std::chrono::day{static_cast<unsigned>(t.day)}};
  // c_encoding counts from Sunday as 0, the order of kDays: 1 January 1970 gives 4, "Thu".
  return weekday{sys_days{date}}.c_encoding();
}

// The form of asctime, with the day padded by a blank: "Thu Jan  5 09:03:00 2023". A message
// without a time gets the epoch, so that the text is never empty; its mail has no Date field.
void AscTime(const std::optional<MessageTime>& time, std::string* out) {
  out->clear();
  if (!time) {
    *out = "Thu Jan  1 00:00:00 1970";
    return;
  }
  // The month must be 1 to 12, as it indexes kMonths; nothing here checks it.
  const MessageTime& t = *time;
  *out += kDays[WeekDay(t)];
  *out += ' ';
  *out += kMonths[t.month - 1];
  *out += ' ';
  AppendNumber(out, t.day, 2, ' ');
  *out += ' ';
  AppendNumber(out, t.hour, 2, '0');
  *out += ':';
  AppendNumber(out, t.minute, 2, '0');
  *out += ":00 ";
  AppendNumber(out, t.year, 0, '0');
}

// The clock time is written unconverted and marked as Japan's: "Thu, 05 Jan 2023 09:03:00 +0900".
// Seconds are written as 00.
void AppendMailDate(const MessageTime& t, std::string* out) {
  *out += kDays[WeekDay(t)];
  *out += ", ";
  AppendNumber(out, t.day, 2, '0');
  *out += ' ';
  *out += kMonths[t.month - 1];
  *out += ' ';
  AppendNumber(out, t.year, 0, '0');
  *out += ' ';
  AppendNumber(out, t.hour, 2, '0');
  *out += ':';
  AppendNumber(out, t.minute, 2, '0');
  *out += ":00 +0900";
}

bool HasLongLine(std::string_view text) {
  // A text no longer than the limit cannot hold a longer line, which spares most short messages
  // the scan. Lengths are in bytes.
  if (text.size() <= kMailLineMax) return false;
  while (!text.empty()) {
    const std::size_t end = std::min(text.find('\n'), text.size());
    if (end > kMailLineMax) return true;
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  return false;
}

// GMime's quoted-printable encoder: lines of at most 76 characters,
// the text's own line ends kept as hard ones.
std::string QuotedPrintable(std::string_view text) {
  GMimeEncoding encoding;
  g_mime_encoding_init_encode(&encoding,
                              GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
  std::string out(g_mime_encoding_outlen(&encoding, text.size()) + 16, '\0');
  // The flush runs before the resize and returns the bytes it wrote, so the string is cut to them.
  out.resize(
      g_mime_encoding_flush(&encoding, text.data(), text.size(), out.data()));
  return out;
}

// The message's lines, each ended by LF.
void JoinLines(const ArchiveMessage& message, std::string* joined) {
  // Gives the same form as JoinedLines, so a message gets the same id whichever way its lines were
  // read.
  joined->clear();
  for (const std::string& line : message.lines) {
    *joined += line;
    *joined += '\n';
  }
}

}  // namespace

// Line ends and tabs are kept through the conversion and then become blanks, so "a", LF, "b" gives
// "a b" and the words stay apart.
void HeaderText(std::string_view sjis, std::string* utf8) {
  utf8->clear();
  AppendTerminalText(sjis, KeptControls::kTabAndLf, utf8);
  for (char& c : *utf8)
    if (c == '\n' || c == '\t') c = ' ';
}

std::string HeaderText(std::string_view sjis) {
  std::string text;
  HeaderText(sjis, &text);
  return text;
}

// Returns the lines after the first one, each ended by LF. The view points into `bytes` when
// nothing had to change and into *room otherwise, so both must outlive it, and *room must not be
// reused meanwhile.
std::string_view JoinedLines(std::string_view bytes, std::string* room) {
  const std::size_t lf = bytes.find('\n');
  if (lf == std::string_view::npos) return {};
  std::string_view rest = bytes.substr(lf + 1);
  if (rest.empty()) return rest;
  const bool ended = rest.back() == '\n';
  std::size_t cr = rest.find('\r');
  // The usual case needs no copy.
  if (cr == std::string_view::npos && ended) return rest;
  // CR LF ends a line as LF does; a lone CR is text.
  room->clear();
  while (cr != std::string_view::npos) {
    if (cr + 1 < rest.size() && rest[cr + 1] == '\n') {
      // Only the CR is dropped; the LF stays at the front of the rest and is copied with the next
      // piece. "a", CR, LF, "b" becomes "a", LF, "b", and the missing last LF is added below.
      room->append(rest.substr(0, cr));
      rest.remove_prefix(cr + 1);
      cr = rest.find('\r');
    } else {
      // The lone CR stays in the rest; only the search moves past it.
      cr = rest.find('\r', cr + 1);
    }
  }
  room->append(rest);
  if (!ended) *room += '\n';
  return *room;
}

// *scratch is overwritten before `lines` is read, so `lines` must not point into it. Any change to
// the bytes hashed here changes the ids, and messages a target already holds would be added to it
// again.
std::uint64_t StableMessageId(std::optional<KeywordSet> kind,
                              std::string_view lines, std::string* scratch,
                              std::string* id) {
  // The set, the number line past its listing position, every line
  // after it; each part ended by a byte no line holds ("\n").
  const std::string_view set = SetWord(kind);
  std::string& parts = *scratch;
  parts.assign(set);
  parts += '\n';
  // Lines that are not empty must hold an LF: substr at npos throws std::out_of_range. Without
  // lines only the set is hashed.
  if (!lines.empty()) {
    const std::size_t lf = lines.find('\n');
    // The listing position is left out, so that the same message listed at another place keeps its
    // id.
    parts += PastListingPosition(lines.substr(0, lf));
    parts += lines.substr(lf);
  }
  // 128 bits (XXH3), so that years of messages never share one by
  // chance.
  const XXH128_hash_t hash = XXH3_128bits(parts.data(), parts.size());
  static constexpr char kHex[] = "0123456789abcdef";
  char text[32];
  char* at = text;
  for (const std::uint64_t half : {hash.high64, hash.low64})
    for (int shift = 60; shift >= 0; shift -= 4)
      *at++ = kHex[half >> shift & 15];
  id->assign(1, '<');
  id->append(text, sizeof text);
  *id += '.';
  *id += set;
  *id += '@';
  *id += kMailDomain;
  *id += '>';
  // The low half equals the last 16 hex digits of the id.
  return hash.low64;
}

std::string StableMessageId(const ArchiveMessage& message) {
  std::string joined, scratch, id;
  JoinLines(message, &joined);
  StableMessageId(message.kind, joined, &scratch, &id);
  return id;
}

std::string MailDate(const MessageTime& t) {
  std::string text;
  AppendMailDate(t, &text);
  return text;
}

// `lines` must not point into this function's own buffers; `field` holds first the title and then
// the body, each copied out before it is reused.
void ComposeMailParts(std::string_view lines, const MessageFields& fields,
                      MailParts* parts) {
  InitGMime();
  // Room kept from message to message: the export composes millions.
  thread_local std::string scratch, field;
  AscTime(fields.time, &parts->asctime);
  std::string& head = parts->head;
  head.clear();
  AppendFromField(fields, &parts->envelope, &scratch, &head);
  HeaderText(fields.title, &field);
  AppendTextField("Subject", field, &head);
  if (fields.time) {
    head += "Date: ";
    AppendMailDate(*fields.time, &head);
    head += '\n';
  }
  // Converted in a buffer of the thread's, which keeps the room the
  // conversion makes ahead (three bytes a byte): the parts of a batch
  // hold what they need.
  field.clear();
  AppendTerminalText(lines, KeptControls::kTabAndLf, &field);
  // Measured after the conversion, because the text grows in UTF-8: a kanji of two bytes in
  // Shift_JIS takes three.
  const bool quoted = HasLongLine(field);
  std::string& tail = parts->tail;
  tail.assign(
      "MIME-Version: 1.0\n"
      "Content-Type: text/plain; charset=UTF-8\n"
      "Content-Transfer-Encoding: ");
  // The empty line ends the header, so whatever follows is body. That is why the tail has to come
  // last in the mail.
  tail += quoted ? "quoted-printable\n\n" : "8bit\n\n";
  if (quoted)
    tail += QuotedPrintable(field);
  else
    tail += field;
}

void AppendContextFields(const MailContext& context, std::string* text) {
  *text += "Message-ID: ";
  *text += context.message_id;
  *text += '\n';
  // The last reference is the message answered directly, so it alone is named in In-Reply-To.
  if (!context.thread.references.empty()) {
    *text += IdsField("In-Reply-To", {context.thread.references.back()});
    *text += IdsField("References", context.thread.references);
  }
  if (!context.entry_titles.empty()) {
    // Most messages name the entries the one before named.
    thread_local std::vector<std::string> titles;
    thread_local std::string field;
    // The cache starts without titles, so the first message that has entries always builds the
    // field.
    if (titles != context.entry_titles) {
      std::string scratch, entries;
      EntriesText(context.entry_titles, &scratch, &entries);
      field = TextField("X-Zorvik-Entry", entries);
      titles = context.entry_titles;
    }
    *text += field;
  }
}

// Context fields have to go in before the tail, whose empty line closes the header. The strings
// are assigned, so a mail used again loses its old content.
void JoinMail(const MailParts& parts, const MailContext& context,
              MailMessage* mail) {
  mail->message_id = context.message_id;
  mail->envelope = parts.envelope;
  mail->asctime = parts.asctime;
  mail->text.assign(parts.head);
  AppendContextFields(context, &mail->text);
  mail->text += parts.tail;
}

void ComposeMail(const ArchiveMessage& message, const MessageFields& fields,
                 const MailContext& context, MailMessage* mail) {
  // Kept for the thread, so that repeated calls reuse the room of the message before.
  thread_local MailParts parts;
  thread_local std::string joined;
  JoinLines(message, &joined);
  ComposeMailParts(joined, fields, &parts);
  JoinMail(parts, context, mail);
}

MailMessage ComposeMail(const ArchiveMessage& message,
                        const MessageFields& fields,
                        const MailContext& context) {
  MailMessage mail;
  ComposeMail(message, fields, context, &mail);
  return mail;
}

}  // namespace zv
