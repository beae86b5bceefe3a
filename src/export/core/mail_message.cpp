#include "export/core/mail_message.h"

#include <gmime/gmime.h>
#define XXH_INLINE_ALL
#include <xxhash.h>

#include <chrono>
#include <cstdint>
#include <cstdio>

#include "export/core/header_words.h"
#include "foundation/core/sjis_utf8.h"
#include "store/core/message_identity.h"

namespace zv {

namespace {

constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed",
                                 "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::string_view SetWord(std::optional<KeywordSet> kind) {
  return kind ? zv::SetWord(*kind) : std::string_view("file");
}

std::string FromField(const MessageFields& fields, std::string* envelope) {
  std::string name = HeaderText(fields.sender_name);
  // The full-width blank of Japanese names as the one blank of an address.
  for (std::size_t at = name.find("\u3000"); at != std::string::npos;
       at = name.find("\u3000", at))
    name.replace(at, 3, " ");
  const std::string local =
      fields.sender_id.empty() ? "unknown" : fields.sender_id;
  *envelope = local + "@" + std::string(kMailDomain);
  return MailboxField("From", name, *envelope);
}

// The entries' titles, one text.
std::string EntriesText(const std::vector<std::string>& titles) {
  std::string text;
  for (const std::string& title : titles) {
    if (!text.empty()) text += ", ";
    text += HeaderText(title);
  }
  return text;
}

// The day of the week of a checked date, 0 for Sunday.
unsigned WeekDay(const MessageTime& t) {
  using namespace std::chrono;
  const year_month_day date{year{t.year}, month{static_cast<unsigned>(t.month)},
                            std::chrono::day{static_cast<unsigned>(t.day)}};
  return weekday{sys_days{date}}.c_encoding();
}

std::string AscTime(const std::optional<MessageTime>& time) {
  if (!time) return "Thu Jan  1 00:00:00 1970";
  const MessageTime& t = *time;
  char text[64];
  std::snprintf(text, sizeof text, "%s %s %2d %02d:%02d:00 %d",
                kDays[WeekDay(t)], kMonths[t.month - 1], t.day, t.hour,
                t.minute, t.year);
  return text;
}

bool HasLongLine(std::string_view text) {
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
  out.resize(
      g_mime_encoding_flush(&encoding, text.data(), text.size(), out.data()));
  return out;
}

}  // namespace

std::string HeaderText(std::string_view sjis) {
  std::string text = SjisToSafeUtf8(sjis);
  for (char& c : text)
    if (c == '\n' || c == '\t') c = ' ';
  return text;
}

std::string StableMessageId(const ArchiveMessage& message) {
  // The set, the number line past its listing position, every line
  // after it; each part ended by a byte no line holds ("\n").
  std::string parts(SetWord(message.kind));
  parts += '\n';
  for (std::size_t i = 0; i < message.lines.size(); ++i) {
    parts += i == 0 ? PastListingPosition(message.lines[0]) : message.lines[i];
    parts += '\n';
  }
  // 128 bits (XXH3), so that years of messages never share one by
  // chance.
  const XXH128_hash_t hash = XXH3_128bits(parts.data(), parts.size());
  char hex[40];
  std::snprintf(hex, sizeof hex, "%016llx%016llx",
                static_cast<unsigned long long>(hash.high64),
                static_cast<unsigned long long>(hash.low64));
  return "<" + std::string(hex) + "." + std::string(SetWord(message.kind)) +
         "@" + std::string(kMailDomain) + ">";
}

std::string MailDate(const MessageTime& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%s, %02d %s %d %02d:%02d:00 +0900",
                kDays[WeekDay(t)], t.day, kMonths[t.month - 1], t.year, t.hour,
                t.minute);
  return text;
}

MailMessage ComposeMail(const ArchiveMessage& message,
                        const MessageFields& fields,
                        const MailContext& context) {
  InitGMime();
  MailMessage mail;
  mail.message_id = context.message_id;
  mail.asctime = AscTime(fields.time);
  std::string& text = mail.text;
  text += FromField(fields, &mail.envelope);
  text += TextField("Subject", HeaderText(fields.title));
  if (fields.time) text += "Date: " + MailDate(*fields.time) + "\n";
  text += "Message-ID: " + mail.message_id + "\n";
  if (!context.thread.references.empty()) {
    text += IdsField("In-Reply-To", {context.thread.references.back()});
    text += IdsField("References", context.thread.references);
  }
  if (!context.entry_titles.empty())
    text += TextField("X-Zorvik-Entry", EntriesText(context.entry_titles));
  std::string body;
  for (const std::string& line : message.lines) {
    body += line;
    body += '\n';
  }
  body = SjisToSafeUtf8(body);
  const bool quoted = HasLongLine(body);
  text +=
      "MIME-Version: 1.0\n"
      "Content-Type: text/plain; charset=UTF-8\n"
      "Content-Transfer-Encoding: ";
  text += quoted ? "quoted-printable\n\n" : "8bit\n\n";
  text += quoted ? QuotedPrintable(body) : body;
  return mail;
}

}  // namespace zv
