/*
 * Searches the display file for a word in either direction, one block of whole lines at a time.
 * FindInDisplay settles the unreadable and empty cases, then DisplaySearch picks blocks through
 * the line index, reads them with a small overlap and turns a hit's place in the block back into a
 * file offset. The index must belong to the file as it now stands, since block borders and the
 * reported line come from it.
 */
#include "viewing/core/display_find.h"

#include <algorithm>
#include <optional>

#include "foundation/core/sjis_find.h"

namespace zv {

namespace {

// Lines are read in blocks of about this many bytes.
constexpr std::uint64_t kBlockBytes = 1 << 20;

// Lines [first, last) of the display; a block begins at a line start,
// which is a character boundary.
struct Block {
  std::int64_t first = 0;
  std::int64_t last = 0;
};

// Keeps references and a view, so the path, index and word must outlive it. The word must not be
// empty and the index must have a line.
class DisplaySearch {
 public:
  DisplaySearch(const std::string& display, const DisplayIndex& index,
                std::string_view word)
      : display_(display), index_(index), word_(word) {}

  // The block's bytes with the word's length less one beyond it, so a
  // match that begins in the block is seen whole.
  std::optional<std::string> Read(Block b) const {
    const std::uint64_t begin = index_.starts[b.first];
    // For a block of bytes 1000 to 2000 and a 4-byte word the read ends at 2003, enough for a
    // match that begins at 1999. At the file's end the read simply comes back shorter.
    const std::uint64_t end = index_.starts[b.last] + word_.size() - 1;
    return ReadDisplayRange(display_, begin, end - begin);
  }
  std::uint64_t Begin(Block b) const { return index_.starts[b.first]; }
  std::uint64_t Bytes(Block b) const {
    return index_.starts[b.last] - index_.starts[b.first];
  }
  DisplayFindResult Found(std::uint64_t at) const {
    return {FindStatus::Found,
            {DisplayLineAt(index_, at), at, at + word_.size()}};
  }
  std::int64_t BlockEndAfter(std::int64_t first) const {
    // Taking one line before testing the size keeps the search loop moving.
    std::int64_t last = first + 1;
    while (last < index_.lines() &&
           index_.starts[last] - index_.starts[first] < kBlockBytes)
      ++last;
    return last;
  }
  std::int64_t BlockStartBefore(std::int64_t last) const {
    std::int64_t first = last - 1;
    while (first > 0 &&
           index_.starts[last] - index_.starts[first] < kBlockBytes)
      --first;
    return first;
  }

  DisplayFindResult Forward(std::uint64_t from) const {
    for (Block b{DisplayLineAt(index_, from), 0}; b.first < index_.lines();
         b.first = b.last) {
      b.last = BlockEndAfter(b.first);
      const auto bytes = Read(b);
      if (!bytes) return {FindStatus::Unreadable, {}};
      // The block begins at the start of the line holding from, so the bytes before from are
      // skipped here; later blocks are searched from 0.
      const std::uint64_t start = from > Begin(b) ? from - Begin(b) : 0;
      const std::size_t at = FindSjis(*bytes, word_, start);
      if (at != std::string::npos && at < Bytes(b)) return Found(Begin(b) + at);
    }
    return {};
  }

  DisplayFindResult Backward(std::uint64_t before) const {
    if (before == 0) return {};
    // The byte at before - 1 is the last place a match may begin, so its line is the last one in
    // the first block.
    for (Block b{0, DisplayLineAt(index_, before - 1) + 1}; b.last > 0;
         b.last = b.first) {
      b.first = BlockStartBefore(b.last);
      const auto bytes = Read(b);
      if (!bytes) return {FindStatus::Unreadable, {}};
      // With before at 1500, a block from 1000 to 2000 gets limit 500; the block from 0 to 1000
      // before it gets its full 1000.
      const std::uint64_t limit =
          std::min<std::uint64_t>(before - Begin(b), Bytes(b));
      const std::size_t at = FindLastSjis(*bytes, word_, limit);
      if (at != std::string::npos) return Found(Begin(b) + at);
    }
    return {};
  }

 private:
  const std::string& display_;
  const DisplayIndex& index_;
  std::string_view word_;
};

}  // namespace

DisplayFindResult FindInDisplay(const std::string& display,
                                const DisplayIndex& index,
                                std::string_view word, std::uint64_t from,
                                FindDirection direction) {
  // A read of no bytes tests whether the file opens, so an unreadable file is reported even for an
  // empty word.
  if (!ReadDisplayRange(display, 0, 0)) return {FindStatus::Unreadable, {}};
  if (word.empty() || index.lines() == 0) return {};
  const DisplaySearch search(display, index, word);
  return direction == FindDirection::Forward ? search.Forward(from)
                                             : search.Backward(from);
}

}  // namespace zv
