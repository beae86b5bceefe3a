/*
 * Searches Shift-JIS text by letting a plain byte search propose places and keeping those where a
 * walk from the text's first byte also lands. Both searches share that walk, which only moves
 * forward.
 */
#include "foundation/core/sjis_find.h"

namespace zv {

namespace {

// Finds match after match, walking the character boundaries once.
class BoundaryFinder {
 public:
  BoundaryFinder(std::string_view text, std::string_view word)
      : text_(text), word_(word) {}
  // The first match at or after `from`, or npos.
  std::size_t Next(std::size_t from) {
    // Without this an empty word would match at every boundary.
    if (word_.empty()) return std::string_view::npos;
    for (std::size_t at = text_.find(word_, from); at != std::string_view::npos;
         at = text_.find(word_, at + 1)) {
      while (boundary_ < at) boundary_ += SjisCharLength(text_, boundary_);
      // With candidate 1 inside a double-byte character at 0, the walk steps from 0 to 2, so the
      // candidate is dropped and the search resumes at 2.
      if (boundary_ == at) return at;
    }
    return std::string_view::npos;
  }

 private:
  std::string_view text_;
  std::string_view word_;
  // Kept between calls, so `from` must not go back to before an earlier match.
  std::size_t boundary_ = 0;  // never passes a candidate
};

}  // namespace

std::size_t SjisFitLength(std::string_view text, std::size_t max) {
  const std::size_t end = text.size() < max ? text.size() : max;
  std::size_t i = 0;
  while (i < end) {
    const std::size_t step =
        IsSjisLead(static_cast<unsigned char>(text[i])) ? 2 : 1;
    if (i + step > max) break;
    i += step;
  }
  // A lone lead byte as the whole text with max 5 takes i to 2; the result is held to 1.
  return i < text.size() ? i : text.size();
}

std::size_t SjisCharLength(std::string_view text, std::size_t at) {
  if (at >= text.size()) return 0;
  if (IsSjisLead(static_cast<unsigned char>(text[at])) &&
      at + 1 < text.size() &&
      IsSjisTrail(static_cast<unsigned char>(text[at + 1])))
    return 2;
  return 1;
}

std::size_t FindSjis(std::string_view text, std::string_view word,
                     std::size_t from) {
  return BoundaryFinder(text, word).Next(from);
}

std::size_t FindLastSjis(std::string_view text, std::string_view word,
                         std::size_t before) {
  BoundaryFinder finder(text, word);
  std::size_t last = std::string_view::npos;
  // Resuming at `at + 1` lets overlapping matches count; `before` bounds a match's start, not its
  // end.
  for (std::size_t at = finder.Next(0);
       at != std::string_view::npos && at < before; at = finder.Next(at + 1))
    last = at;
  return last;
}

}  // namespace zv
