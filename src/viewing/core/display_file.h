// The display file "DISPLAY.TMP": the text every display window draws.
// BuildMessageDisplay copies the chosen message(s) of an accumulation
// file into it, BuildLogDisplay a whole capture log. Both set the shared
// scroll state's top to 0 and L to the number of lines written, and keep
// where each line starts in the file, so a paint reads only its page
// instead of skipping lines from the start.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/write_faults.h"
#include "store/core/title_lines.h"
#include "viewing/core/display_scroll.h"

namespace zv {

inline constexpr std::string_view kDisplayFileName = "DISPLAY.TMP";

// Byte offsets of the lines of the display file as built: line i spans
// [starts[i], starts[i + 1]); empty before the first build.
struct DisplayIndex {
  std::vector<std::uint64_t> starts;
  // Counts the builds, so that a window sees that the text it marked
  // (a selection, a match) has been replaced.
  std::uint64_t builds = 0;
  std::int64_t lines() const {
    return starts.empty() ? 0 : static_cast<std::int64_t>(starts.size()) - 1;
  }
};

// The index of the program's one display file.
DisplayIndex& SharedDisplayIndex();

// Where a build leaves its results; the shared ones by default.
struct DisplayTarget {
  DisplayScroll* scroll = &SharedDisplayScroll();
  DisplayIndex* index = &SharedDisplayIndex();
  WriteFaults* faults = nullptr;  // of the disk the display file is on
};

class DosTextReader;
// The pieces of an open reader, for the scanning functions.
NextPiece ReaderPieces(DosTextReader& reader);

// Selects the pieces of the messages whose number line (the piece after
// a header line, HeaderPieces) has key as its whole number token
// (TitleToken, which ends at a TAB as well; a line end at the key's end
// is dropped): from the number line up to the next header line; a
// header-shaped line inside a message is copied as its text. A header
// that ends a copy is tested as the start of a further message, so
// adjacent matches all count.
// `write` returns false to stop.
void SelectMessagePieces(const NextPiece& next, std::string_view key,
                         const std::function<bool(std::string_view)>& write);

// False when the source cannot be opened or read, or the display file
// cannot be created or written. Nothing is changed when a file cannot be
// opened; after a failed read or write the target holds an empty display
// (L = 0), never an index that does not fit the file.
bool BuildMessageDisplay(const std::string& source, const std::string& display,
                         std::string_view key, DisplayTarget target = {});
bool BuildLogDisplay(const std::string& source, const std::string& display,
                     DisplayTarget target = {});

// The bytes BuildMessageDisplay would write (CR LF line ends), without
// writing any file; nullopt when the source cannot be opened or read.
std::optional<std::string> CollectMessageDisplay(const std::string& source,
                                                 std::string_view key);

// Lines [first, first + count) of the display file as the index says,
// line ends removed; fewer at the end of the index. nullopt when the
// file cannot be opened.
std::optional<std::vector<std::string>> ReadDisplayLines(
    const std::string& display, const DisplayIndex& index, std::int64_t first,
    std::int64_t count);

// The bytes of lines [first, first + count) as the file holds them, CR LF
// line ends kept, so the pieces of one long line come back joined;
// nullopt when the file cannot be opened.
std::optional<std::string> ReadDisplayBytes(const std::string& display,
                                            const DisplayIndex& index,
                                            std::int64_t first,
                                            std::int64_t count);

// Bytes [begin, begin + size) of the display file, fewer where the file
// ends; nullopt when it cannot be opened.
std::optional<std::string> ReadDisplayRange(const std::string& display,
                                            std::uint64_t begin,
                                            std::uint64_t size);

// The display line that holds file offset `offset` (the last line for an
// offset at or past the end; 0 for an empty index).
std::int64_t DisplayLineAt(const DisplayIndex& index, std::uint64_t offset);

}  // namespace zv
