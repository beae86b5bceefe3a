#include "archive/core/message_fields.h"

#include <algorithm>
#include <chrono>

#include "archive/core/archive_files.h"
#include "extraction/core/index_file.h"
#include "foundation/core/dos_text.h"
#include "foundation/core/sjis_bytes.h"
#include "viewing/core/list_lines.h"
#include "viewing/core/title_lines.h"

namespace zv {

namespace {

constexpr std::string_view kWideBlank = "\x81\x40";  // 　

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int TwoDigits(std::string_view text, std::size_t at) {
  return (text[at] - '0') * 10 + (text[at + 1] - '0');
}

// The message as the title list reads it: its header line, then its
// lines in pieces of at most 127 bytes, each line's last piece with
// its line end.
NextPiece MessagePieces(const ArchiveMessage& message) {
  return [&message, line = std::size_t{0}, at = std::size_t{0},
          header_given = false](std::string& piece) mutable {
    if (!header_given) {
      header_given = true;
      piece = message.header + '\n';
      return true;
    }
    if (line >= message.lines.size()) return false;
    const std::string& text = message.lines[line];
    const std::size_t rest = text.size() - at;
    if (rest + 1 <= kTextPieceLength) {
      piece.assign(text, at, rest);
      piece += '\n';
      ++line;
      at = 0;
    } else {
      piece.assign(text, at, kTextPieceLength);
      at += kTextPieceLength;
    }
    return true;
  };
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
    return IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
           c == '-' || c == '_' || c == '.';
  });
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

// A day of the calendar and a time of the clock.
std::optional<MessageTime> CheckedTime(MessageTime t) {
  using namespace std::chrono;
  const year_month_day day{year{t.year}, month{static_cast<unsigned>(t.month)},
                           std::chrono::day{static_cast<unsigned>(t.day)}};
  if (!day.ok() || t.hour > 23 || t.minute > 59) return std::nullopt;
  return t;
}

}  // namespace

std::optional<MessageTime> FindLineTime(std::string_view line) {
  // yy/mm/dd hh:mm: 14 bytes. None of them can be a trail byte, so a
  // byte search finds only whole characters.
  constexpr std::string_view kShape = "00/00/00 00:00";
  for (std::size_t at = 0; at + kShape.size() <= line.size(); ++at) {
    bool fits = true;
    for (std::size_t i = 0; i < kShape.size() && fits; ++i)
      fits =
          kShape[i] == '0' ? IsDigit(line[at + i]) : line[at + i] == kShape[i];
    if (!fits) continue;
    if (at > 0 && IsDigit(line[at - 1])) continue;
    if (at + kShape.size() < line.size() && IsDigit(line[at + kShape.size()]))
      continue;
    const auto t =
        CheckedTime({FullYear(TwoDigits(line, at)), TwoDigits(line, at + 3),
                     TwoDigits(line, at + 6), TwoDigits(line, at + 9),
                     TwoDigits(line, at + 12)});
    if (t) return t;
  }
  return std::nullopt;
}

std::optional<MessageTime> HeaderDateTime(std::string_view date_text) {
  if (date_text.size() < 8 || date_text[2] != '/' || date_text[5] != '/')
    return std::nullopt;
  for (std::size_t i : {0, 1, 3, 4, 6, 7})
    if (!IsDigit(date_text[i])) return std::nullopt;
  return CheckedTime({FullYear(TwoDigits(date_text, 6)),
                      TwoDigits(date_text, 0), TwoDigits(date_text, 3), 0, 0});
}

MessageFields DeriveMessageFields(const ArchiveMessage& message) {
  MessageFields fields;
  if (!message.lines.empty()) {
    fields.token = TitleToken(message.lines.front());
  }
  if (message.kind) {
    const auto found = ScanTitleParts(
        MessagePieces(message),
        HeaderPrefix(*message.kind, ListMode::Accumulated, {}), 1);
    if (!found.empty()) {
      fields.token = found.front().token;
      fields.who = found.front().who;
      fields.title = found.front().title;
    }
  }
  if (message.kind == KeywordSet::kMail)
    SplitSender(fields.who, &fields);
  else
    fields.sender_name = TrimBlanks(fields.who);
  for (std::size_t i = 0; i < message.lines.size() && i < 3 && !fields.time;
       ++i)
    fields.time = FindLineTime(message.lines[i]);
  if (!fields.time) fields.time = HeaderDateTime(message.header_date);
  return fields;
}

}  // namespace zv
