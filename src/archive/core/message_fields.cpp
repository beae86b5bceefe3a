#include "archive/core/message_fields.h"

#include <algorithm>

#include "archive/core/archive_files.h"
#include "extraction/core/index_file.h"
#include "foundation/core/ascii.h"
#include "foundation/core/clock.h"
#include "foundation/core/dos_text.h"
#include "foundation/core/sjis_bytes.h"
#include "viewing/core/list_lines.h"
#include "viewing/core/title_lines.h"

namespace zv {

namespace {

constexpr std::string_view kWideBlank = "\x81\x40";  // 　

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
    return IsDigit(c) || IsAsciiLetter(c) || c == '-' || c == '_' || c == '.';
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
  // yy/mm/dd hh:mm: 14 bytes. None of them can be a trail byte, so a
  // byte search finds only whole characters.
  constexpr std::string_view kShape = "YY/MM/DD hh:mm";
  for (std::size_t at = 0; at + kShape.size() <= line.size(); ++at) {
    if (at > 0 && IsDigit(line[at - 1])) continue;
    if (at + kShape.size() < line.size() && IsDigit(line[at + kShape.size()]))
      continue;
    const auto t = ReadTime(line.substr(at, kShape.size()), kShape);
    if (t) return t;
  }
  return std::nullopt;
}

std::optional<MessageTime> HeaderDateTime(std::string_view date_text) {
  return ReadTime(date_text.substr(0, 8), "MM/DD/YY");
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
