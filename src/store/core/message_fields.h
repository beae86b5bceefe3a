// What a stored message says about itself, derived as the title list
// derives its lines (store/core/title_lines.h) but from whole lines,
// never cut: the number token, the sender or the "(" word, the document
// name or the title; and the time it was written, the first
// "yy/mm/dd hh:mm" (any run of blanks between date and time) of its
// first three lines, else its header's date at 00:00. Texts stay
// Shift-JIS bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "store/core/archive_messages.h"

namespace zv {

struct MessageTime {
  int year = 0;  // full year
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
};

struct MessageFields {
  std::string token;  // of the number line; line end removed
  std::string who;    // mail: the sender line's text; else the "(" word
  std::string title;  // mail: the document name; else the title line
  // Mail: the sender line's first word when it is a member ID (ASCII
  // letters, digits, "-", "_", "."), and the name after it; else empty
  // and the whole text. Board and other: everything in the parentheses
  // of the title line, an ID of ASCII letters and digits as its first
  // or last word taken apart ("(PXA88975 山田 太郎)").
  std::string sender_id;
  std::string sender_name;
  std::optional<MessageTime> time;
};

MessageFields DeriveMessageFields(const ArchiveMessage& message);

// The token and title of DeriveMessageFields alone, from the message's
// bytes (its header line on, whole lines, as MessageFromBytes takes
// them) and the kind its header names: what a list of found messages
// shows, without the rest's cost.
void DeriveTitleFields(std::string_view bytes, std::optional<KeywordSet> kind,
                       std::string* token, std::string* title);

// The first "yy/mm/dd hh:mm" of a line, one or more blanks between
// date and time, with a day of the calendar and a time of the clock,
// not preceded or followed by a digit.
std::optional<MessageTime> FindLineTime(std::string_view line);

// A header date "MM/DD/YY" at 00:00.
std::optional<MessageTime> HeaderDateTime(std::string_view date_text);

}  // namespace zv
