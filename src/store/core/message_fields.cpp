#include "store/core/message_fields.h"

#include <algorithm>

#include "foundation/core/ascii.h"
#include "foundation/core/clock.h"
#include "foundation/core/sjis_bytes.h"
#include "resources/core/sjis_texts.h"
#include "store/core/index_file.h"
#include "store/core/title_lines.h"

namespace zv {

namespace {

constexpr std::string_view kWideBlank = "\x81\x40";  // 　

// The message as the title list reads it, but in whole lines: its
// header line, then its lines, each with its line end. A field is never
// taken from a piece of a long line.
NextPiece MessageLines(const ArchiveMessage& message) {
  return [&message, line = std::size_t{0},
          header_given = false](std::string& piece) mutable {
    if (!header_given) {
      header_given = true;
      piece = message.header + '\n';
      return true;
    }
    if (line >= message.lines.size()) return false;
    piece = message.lines[line++];
    piece += '\n';
    return true;
  };
}

// Whether the title list could find a line of the message: it takes
// one only after a line that begins with the title mark or the sender
// mark. Most messages have neither, and the scan is passed over.
bool MayHoldTitle(const ArchiveMessage& message) {
  const auto starts = [](std::string_view line) {
    return line.starts_with(sjis::kTitleMark) ||
           line.starts_with(sjis::kSenderMark);
  };
  return starts(message.header) ||
         std::any_of(message.lines.begin(), message.lines.end(), starts);
}

// Length of the blank (ASCII or full-width) at text[at], or 0.
std::size_t BlankAt(std::string_view text, std::size_t at) {
  if (text[at] == ' ') return 1;
  if (text.substr(at).starts_with(kWideBlank)) return kWideBlank.size();
  return 0;
}

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && BlankAt(text, 0))
    text.remove_prefix(BlankAt(text, 0));
  while (!text.empty()) {
    if (text.back() == ' ') {
      text.remove_suffix(1);
    } else if (text.ends_with(kWideBlank) && text.size() >= 2) {
      // Only a blank that starts on a character boundary.
      std::size_t i = 0;
      while (i + 2 < text.size())
        i += IsSjisLead(static_cast<unsigned char>(text[i])) ? 2 : 1;
      if (i != text.size() - 2) break;
      text.remove_suffix(2);
    } else {
      break;
    }
  }
  return text;
}

bool IsMemberId(std::string_view word) {
  return !word.empty() && std::all_of(word.begin(), word.end(), [](char c) {
    return IsDigit(c) || IsAsciiLetter(c) || c == '-' || c == '_' || c == '.';
  });
}

// A member ID as boards show it in a title line's parentheses: ASCII
// letters and digits, both.
bool IsBoardId(std::string_view word) {
  return IsMemberId(word) && std::any_of(word.begin(), word.end(), IsDigit) &&
         std::any_of(word.begin(), word.end(), IsAsciiLetter);
}

// Board and other: everything in the title line's parentheses is the
// name, but an ID as its first or last word is the address.
void SplitTitleSender(const ArchiveMessage& message, MessageFields* fields) {
  const auto line = std::find_if(
      message.lines.begin(), message.lines.end(),
      [](const std::string& l) { return l.starts_with(sjis::kTitleMark); });
  if (line == message.lines.end()) {
    fields->sender_name = TrimBlanks(fields->who);
    return;
  }
  std::string_view text = *line;
  const std::size_t open = text.find('(');
  if (open == std::string_view::npos) return;
  text.remove_prefix(open + 1);
  text = TrimBlanks(text.substr(0, text.find(')')));
  const std::size_t first = text.find(' ');
  const std::size_t last = text.rfind(' ');
  if (IsBoardId(text.substr(0, first))) {
    fields->sender_id = text.substr(0, first);
    text = first == std::string_view::npos ? std::string_view()
                                           : TrimBlanks(text.substr(first));
  } else if (last != std::string_view::npos &&
             IsBoardId(text.substr(last + 1))) {
    fields->sender_id = text.substr(last + 1);
    text = TrimBlanks(text.substr(0, last));
  }
  fields->sender_name = text;
}

void SplitSender(std::string_view who, MessageFields* fields) {
  const std::string_view text = TrimBlanks(who);
  std::size_t end = 0;
  while (end < text.size() && !BlankAt(text, end))
    end += IsSjisLead(static_cast<unsigned char>(text[end])) ? 2 : 1;
  end = std::min(end, text.size());
  const std::string_view id = text.substr(0, end);
  if (IsMemberId(id)) {
    fields->sender_id = id;
    fields->sender_name = TrimBlanks(text.substr(end));
  } else {
    fields->sender_name = text;
  }
}

// The text read by the shape: a day of the calendar and a time of the
// clock.
std::optional<MessageTime> ReadTime(std::string_view text,
                                    std::string_view shape) {
  const auto t = ParseDateTime(text, shape);
  if (!t) return std::nullopt;
  return MessageTime{t->year, t->month, t->day, t->hour, t->minute};
}

}  // namespace

std::optional<MessageTime> FindLineTime(std::string_view line) {
  // yy/mm/dd, blanks (ASCII or full-width), hh:mm. None of the digits
  // and marks can be a trail byte, and after a digit a byte 0x81 always
  // starts a character, so a byte search finds only whole characters.
  constexpr std::string_view kShape = "YY/MM/DD hh:mm";
  constexpr std::size_t kDate = 8, kTime = 5;
  for (std::size_t at = 0; at + kDate < line.size(); ++at) {
    if (at > 0 && IsDigit(line[at - 1])) continue;
    if (line[at + 2] != '/' || line[at + 5] != '/') continue;  // no date
    std::size_t time = at + kDate;
    while (time < line.size() && BlankAt(line, time))
      time += BlankAt(line, time);
    if (time == at + kDate || time + kTime > line.size()) continue;
    if (time + kTime < line.size() && IsDigit(line[time + kTime])) continue;
    const std::string text = std::string(line.substr(at, kDate)) + " " +
                             std::string(line.substr(time, kTime));
    const auto t = ReadTime(text, kShape);
    if (t) return t;
  }
  return std::nullopt;
}

std::optional<MessageTime> HeaderDateTime(std::string_view date_text) {
  return ReadTime(date_text.substr(0, 8), "MM/DD/YY");
}

void DeriveTitleFields(std::string_view bytes, std::optional<KeywordSet> kind,
                       std::string* token, std::string* title) {
  title->clear();
  if (kind) {
    thread_local TitleParts parts;  // reused: its strings keep their room
    if (FirstTitleOfMessage(bytes, HeaderPrefixOf(*kind), &parts)) {
      token->swap(parts.token);
      title->swap(parts.title);
      return;
    }
  }
  // The number line: the one after the header line.
  const std::size_t lf = bytes.find('\n');
  std::string_view line;
  if (lf != std::string_view::npos) {
    line = bytes.substr(lf + 1);
    const std::size_t end = line.find('\n');
    line = line.substr(0, end);
    if (end != std::string_view::npos && line.ends_with('\r'))
      line.remove_suffix(1);
  }
  *token = TitleToken(line);
}

MessageFields DeriveMessageFields(const ArchiveMessage& message) {
  MessageFields fields;
  if (!message.lines.empty()) {
    fields.token = TitleToken(message.lines.front());
  }
  if (message.kind && MayHoldTitle(message)) {
    const auto found = ScanTitleParts(
        MessageLines(message), std::string(HeaderPrefixOf(*message.kind)), 1);
    if (!found.empty()) {
      fields.token = found.front().token;
      fields.who = found.front().who;
      fields.title = found.front().title;
    }
  }
  if (message.kind == KeywordSet::kMail)
    SplitSender(fields.who, &fields);
  else
    SplitTitleSender(message, &fields);
  for (std::size_t i = 0; i < message.lines.size() && i < 3 && !fields.time;
       ++i)
    fields.time = FindLineTime(message.lines[i]);
  if (!fields.time) fields.time = HeaderDateTime(message.header_date);
  return fields;
}

}  // namespace zv
