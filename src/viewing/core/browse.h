// The road of a browse on the settings record and the keyword file: the
// message-list lines, the title list of a chosen entry line, and the
// display file's path. Used alike by the dialogs and by zorvik-cli.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "store/core/title_lines.h"
#include "viewing/core/list_lines.h"

namespace zv {

struct Settings;

// The mail line, the board lines 1 to the board count, the other lines
// 1 to the other count; an entry the keyword file lacks has an empty
// title.
std::vector<std::string> BuildMessageListLines(const Settings& settings);

struct TitleList {
  KeywordSet kind = KeywordSet::kMail;
  bool entry_present = false;  // the keyword file holds the entry
  std::string label;           // control 10081
  std::string source;          // the accumulation file read
  bool source_opened = false;
  std::string header_prefix;  // of the headers whose messages are listed
  // One per line of the list, its fields apart (TitleListLine shows it).
  std::vector<TitleParts> titles;
};

// The title list for a chosen entry line (kind word, TAB, number, ":",
// TAB, title); nullopt when the line names no kind. The extracted list
// reads the file named for the system date and lists only its headers
// of that date; the accumulated list reads the file of the base date.
std::optional<TitleList> BuildTitleList(const Settings& settings,
                                        std::string_view entry_line,
                                        ListMode mode);
// The same list with its lines handed to take as they are read, none
// kept in titles: first the list without them (label, source and
// whether the entry is there) to `opened`, which may end it (false).
bool StreamTitleList(const Settings& settings, std::string_view entry_line,
                     ListMode mode,
                     const std::function<bool(const TitleList&)>& opened,
                     const TakeTitle& take);

// Where a line of the list starts in its source: the offset of its
// message's number line and the scan's state there, packed as
// offset << 2 | state, 8 bytes a line.
using TitleStart = std::uint64_t;
using TakeTitleStart =
    std::function<bool(const TitleParts& parts, TitleStart start)>;
// StreamTitleList with each line's start beside it.
bool StreamTitleStarts(const Settings& settings, std::string_view entry_line,
                       ListMode mode,
                       const std::function<bool(const TitleList&)>& opened,
                       const TakeTitleStart& take);
// The line at `start` of the list, read again alone from its source;
// nullopt when the file no longer gives one there.
std::optional<TitleParts> ReadTitleAt(const TitleList& list, TitleStart start);

// The chosen entry line of entry n of a kind, as the message list has it.
std::string EntryLineFor(const Settings& settings, KeywordSet kind, int n);

// JoinPath(work directory, "DISPLAY.TMP").
std::string DisplayFilePath(const Settings& settings);

}  // namespace zv
