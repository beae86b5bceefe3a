/*
 * Picks titles out of an accumulation text, read piece by piece, and formats them as title-list
 * rows. ScanTitleParts pulls pieces from the caller's function and tracks them with a small state:
 * a header with the wanted prefix opens a message, whose marks then give the name and the title.
 * One header yields at most one entry. TitleListLine joins the parts of an entry into a row that
 * fits the length limit.
 */
#include "viewing/core/title_lines.h"

#include "resources/core/sjis_texts.h"
#include "viewing/core/sjis_find.h"

namespace zv {

namespace {

constexpr char kTab = '\t';

std::string_view UpToLineEnd(std::string_view text) {
  const std::size_t end = text.find('\n');
  return end == std::string_view::npos ? text : text.substr(0, end);
}

// The word in parentheses: after the first "(", blanks and ")" directly
// after it skipped, up to a blank, a ")" or the line end.
std::string_view ParenWord(std::string_view line) {
  const std::size_t open = line.find('(');
  if (open == std::string_view::npos) return {};
  std::size_t begin = open + 1;
  // For "( )abc def" the word is "abc"; a "(" at the end of the line gives an empty view.
  while (begin < line.size() && (line[begin] == ' ' || line[begin] == ')'))
    ++begin;
  std::size_t end = begin;
  while (end < line.size() && line[end] != ' ' && line[end] != ')' &&
         line[end] != '\n')
    ++end;
  return line.substr(begin, end - begin);
}

}  // namespace

std::string_view CutSjis(std::string_view text, std::size_t max) {
  if (text.size() <= max) return text;
  return text.substr(0, SjisFitLength(text, max));
}

std::string_view TitleToken(std::string_view piece) {
  std::size_t n = 0;
  while (n < piece.size() && piece[n] != ' ' && piece[n] != '/' &&
         piece[n] != kTab && piece[n] != '\n')
    ++n;
  return piece.substr(0, n);
}

std::string BlankTabs(std::string_view text) {
  std::string out(text);
  // 0x09 is never the second byte of a Shift-JIS character.
  for (char& c : out)
    if (c == kTab) c = ' ';
  return out;
}

std::string TitleListLine(const TitleParts& parts) {
  // TABs inside a part become blanks first, so the ones added here are the only column separators.
  const std::string line = BlankTabs(parts.token) + kTab +
                           BlankTabs(parts.who) + kTab + BlankTabs(parts.title);
  return std::string(CutSjis(line, kListLineMax));
}

std::vector<TitleParts> ScanTitleParts(const NextPiece& next,
                                       std::string_view header_prefix,
                                       std::size_t most) {
  std::vector<TitleParts> found;
  // 0: wait for a header; 1: header seen, wait for a title or sender mark; 2: sender seen, wait
  // for the document name.
  int state = 0;
  TitleParts parts;  // the line under construction
  std::string piece;
  while (found.size() < most && next(piece)) {
    const std::string_view p = piece;
    // The prefix is tested first: a header of another kind fails it, meets the second test and
    // closes the message.
    if (p.find(header_prefix) != std::string_view::npos)
      state = 1;
    else if (p.find(sjis::kSelectingTextMarkAsRead) != std::string_view::npos)
      state = 0;
    // A "#" line starts fresh parts in any state; "#12/3" leaves the token "#12".
    if (p.starts_with('#')) {
      parts = TitleParts{};
      parts.token = TitleToken(p);
    }
    if (p.starts_with(sjis::kTitleMark) && state == 1) {
      parts.who = ParenWord(p);
      std::string title;
      // The title is the piece after the mark. It is consumed here without being tested for marks;
      // if the input ends first, no entry is made.
      if (next(title)) {
        parts.title = UpToLineEnd(title);
        found.push_back(parts);
      }
      state = 0;
      continue;
    }
    if (p.starts_with(sjis::kSenderMark) && state == 1) {
      parts.who = UpToLineEnd(p.substr(sjis::kSenderMark.size()));
      state = 2;
    }
    if (p.starts_with(sjis::kDocumentNameMark) && state == 2) {
      parts.title = UpToLineEnd(p.substr(sjis::kDocumentNameMark.size()));
      found.push_back(parts);
      state = 0;
    }
  }
  return found;
}

}  // namespace zv
