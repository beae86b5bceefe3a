#include "export/core/mail_message.h"

#include <gmime/gmime.h>
#define XXH_INLINE_ALL
#include <xxhash.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <mutex>

#include "foundation/core/file_system.h"
#include "foundation/core/sjis_utf8.h"

namespace zv {

namespace {

constexpr const char* kDays[] = {"Sun", "Mon", "Tue", "Wed",
                                 "Thu", "Fri", "Sat"};
constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                   "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

void InitGMime() {
  static std::once_flag once;
  std::call_once(once, [] { g_mime_init(); });
}

struct GFree {
  void operator()(char* p) const { g_free(p); }
};
using GText = std::unique_ptr<char, GFree>;

std::string Taken(char* text) {
  const GText owned(text);
  return owned ? std::string(owned.get()) : std::string();
}

std::string_view SetWord(std::optional<KeywordSet> kind) {
  return kind ? zv::SetWord(*kind) : std::string_view("file");
}

// One header field, folded by GMime; `structured` for address fields.
std::string Field(std::string_view name, const std::string& value,
                  bool structured) {
  const std::string raw = std::string(name) + ": " + value;
  std::string folded = structured ? Taken(g_mime_utils_structured_header_fold(
                                        nullptr, nullptr, raw.c_str()))
                                  : Taken(g_mime_utils_unstructured_header_fold(
                                        nullptr, nullptr, raw.c_str()));
  if (folded.empty()) folded = raw;
  if (folded.back() != '\n') folded += '\n';
  return folded;
}

// Unstructured text as RFC 2047 encoded words where it is not ASCII.
std::string EncodedText(const std::string& utf8) {
  if (utf8.empty()) return utf8;
  return Taken(g_mime_utils_header_encode_text(nullptr, utf8.c_str(), "UTF-8"));
}

// Header text: decoded, controls replaced, never a line break.
std::string HeaderText(std::string_view sjis) {
  std::string text = SjisToSafeUtf8(sjis);
  for (char& c : text)
    if (c == '\n' || c == '\t') c = ' ';
  return text;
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
  InternetAddress* address =
      internet_address_mailbox_new(name.c_str(), envelope->c_str());
  std::string text = Taken(internet_address_to_string(address, nullptr, TRUE));
  g_object_unref(address);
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

}  // namespace

std::string StableMessageId(std::string_view file_name,
                            std::optional<KeywordSet> kind,
                            std::string_view header_date,
                            const std::vector<std::string>& lines) {
  // The parts, each ended by a byte no line holds ("\n").
  std::string parts;
  for (std::string_view part : {file_name, SetWord(kind), header_date}) {
    parts += part;
    parts += '\n';
  }
  for (const std::string& line : lines) {
    parts += line;
    parts += '\n';
  }
  // 128 bits (XXH3), so that years of messages never share one by
  // chance.
  const XXH128_hash_t hash = XXH3_128bits(parts.data(), parts.size());
  char hex[40];
  std::snprintf(hex, sizeof hex, "%016llx%016llx",
                static_cast<unsigned long long>(hash.high64),
                static_cast<unsigned long long>(hash.low64));
  return "<" + std::string(hex) + "." + std::string(SetWord(kind)) + "@" +
         std::string(kMailDomain) + ">";
}

std::string MailDate(const MessageTime& t) {
  char text[64];
  std::snprintf(text, sizeof text, "%s, %02d %s %d %02d:%02d:00 +0900",
                kDays[WeekDay(t)], t.day, kMonths[t.month - 1], t.year, t.hour,
                t.minute);
  return text;
}

MailMessage ComposeMail(const ArchiveFile& file, const ArchiveMessage& message,
                        const MessageFields& fields) {
  InitGMime();
  MailMessage mail;
  mail.message_id = StableMessageId(FileNameOf(file.path), message.kind,
                                    message.header_date, message.lines);
  mail.asctime = AscTime(fields.time);
  std::string& text = mail.text;
  text += Field("From", FromField(fields, &mail.envelope), true);
  text += Field("Subject", EncodedText(HeaderText(fields.title)), false);
  if (fields.time) text += "Date: " + MailDate(*fields.time) + "\n";
  text += "Message-ID: " + mail.message_id + "\n";
  if (!file.entry_title.empty())
    text += Field("X-Zorvik-Entry", EncodedText(HeaderText(file.entry_title)),
                  false);
  text +=
      "MIME-Version: 1.0\n"
      "Content-Type: text/plain; charset=UTF-8\n"
      "Content-Transfer-Encoding: 8bit\n"
      "\n";
  std::string body;
  for (const std::string& line : message.lines) {
    body += line;
    body += '\n';
  }
  text += SjisToSafeUtf8(body);
  return mail;
}

}  // namespace zv
