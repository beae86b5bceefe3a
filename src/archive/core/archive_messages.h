// The messages of one accumulation file as the message display takes
// them: a header line is a line that holds the mark ">>--- Selecting
// Text ----" within one of its 127-byte pieces and is followed by a
// number line (its first byte "#"); a message is every line after a
// header line up to the next header line or the end of the file, and a
// header-shaped line inside it is its text. What stands
// before the first header line belongs to no message. Lines are whole
// lines (their pieces joined), line ends removed, bytes unchanged.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "archive/core/archive_files.h"
#include "foundation/core/dos_text.h"
#include "settings/core/keyword_sets.h"

namespace zv {

struct ArchiveMessage {
  // The set its header prefix names; nullopt for a header of no set.
  std::optional<KeywordSet> kind;
  std::string header;               // the header line
  std::string header_date;          // the 8 bytes after the prefix (MM/DD/YY)
  std::uint64_t header_offset = 0;  // where the header line starts
  std::vector<std::string> lines;   // the number line first
};

// The set a header line names by its prefix ("---<<Mail", "---<<Message",
// "---<<Other"), and the date after it.
std::optional<KeywordSet> HeaderKind(std::string_view header,
                                     std::string* date = nullptr);

// True when a line holds the mark within one of its 127-byte pieces.
bool IsHeaderLine(std::string_view line);

// True when a message of the file is one the query asks for: of its set
// (when it names one) and, where the file's name tells no month, of its
// months by the header's date.
bool MessageWanted(const ArchiveQuery& query, const ArchiveFile& file,
                   const ArchiveMessage& message);

// The message whose header line starts `bytes` (at file offset
// `offset`), up to the end of `bytes`, which hold whole lines: every
// line after the first is one of its lines.
ArchiveMessage MessageFromBytes(std::string_view bytes, std::uint64_t offset);
// The same into *message, whose strings keep their room.
void MessageFromBytes(std::string_view bytes, std::uint64_t offset,
                      ArchiveMessage* message);

class ArchiveReader {
 public:
  // False when the file cannot be opened.
  bool Open(const std::string& path);
  // Goes on at a header line's offset, as a message reported it.
  bool Seek(std::uint64_t header_offset);
  // The same for offsets that mostly lie a little ahead (the matches of
  // a search, in file order): it reads on to them rather than reading
  // its buffer anew for each.
  bool SeekAhead(std::uint64_t header_offset);
  // The next message; false at the end of the file or after a read error.
  bool Next(ArchiveMessage* message);
  bool failed() const { return reader_.failed(); }
  std::uint64_t position() const { return reader_.position(); }
  std::uint64_t size() const { return reader_.size(); }

 private:
  // The next whole line and the offset where it starts.
  bool NextLine(std::string* line, std::uint64_t* offset);
  // Whether the next line is a number line (read ahead, kept for
  // NextLine).
  bool NumberLineFollows();

  DosTextReader reader_{kTextPieceLength};
  bool have_ahead_ = false;  // a line was read ahead
  std::string ahead_;
  std::uint64_t ahead_offset_ = 0;
  bool have_header_ = false;  // a header line was read ahead
  std::string header_;
  std::uint64_t header_offset_ = 0;
};

}  // namespace zv
