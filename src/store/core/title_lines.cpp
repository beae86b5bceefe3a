#include "store/core/title_lines.h"

#include "foundation/core/sjis_find.h"
#include "resources/core/sjis_texts.h"
#include "store/core/index_file.h"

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
  while (begin < line.size() && (line[begin] == ' ' || line[begin] == ')'))
    ++begin;
  std::size_t end = begin;
  while (end < line.size() && line[end] != ' ' && line[end] != ')' &&
         line[end] != '\n')
    ++end;
  return line.substr(begin, end - begin);
}

}  // namespace

bool HeaderPieces::Next(std::string& piece, bool* header) {
  if (!started_) {
    started_ = true;
    have_ahead_ = next_(ahead_);
  }
  if (!have_ahead_) return false;
  piece.swap(ahead_);
  ++given_;
  have_ahead_ = next_(ahead_);
  *header = have_ahead_ && ahead_.starts_with('#') && HoldsHeaderMark(piece);
  return true;
}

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
  const std::string line = BlankTabs(parts.token) + kTab +
                           BlankTabs(parts.who) + kTab + BlankTabs(parts.title);
  return std::string(CutSjis(line, kListLineMax));
}

void ScanTitles(const NextPiece& next, std::string_view header_prefix,
                const TakeTitle& take) {
  ScanTitlesFrom(
      next, header_prefix, 0,
      [&](const TitleParts& parts, const TitleMark&) { return take(parts); });
}

void ScanTitlesFrom(const NextPiece& next, std::string_view header_prefix,
                    int start_state, const TakeMarkedTitle& take) {
  int state = start_state;
  TitleParts parts;  // the line under construction
  TitleMark mark;    // where it starts
  HeaderPieces pieces(next);
  std::string piece;
  bool header = false;
  while (pieces.Next(piece, &header)) {
    const std::string_view p = piece;
    const int before = state;
    if (header) state = p.find(header_prefix) != std::string_view::npos ? 1 : 0;
    if (p.starts_with('#')) {
      parts = TitleParts{};
      parts.token = TitleToken(p);
      mark = TitleMark{pieces.given() - 1, before};
    }
    if (p.starts_with(sjis::kTitleMark) && state == 1) {
      parts.who = ParenWord(p);
      std::string title;
      bool title_header = false;
      state = 0;
      if (pieces.Next(title, &title_header)) {
        parts.title = UpToLineEnd(title);
        if (!take(parts, mark)) return;
      }
      continue;
    }
    if (p.starts_with(sjis::kSenderMark) && state == 1) {
      parts.who = UpToLineEnd(p.substr(sjis::kSenderMark.size()));
      state = 2;
    }
    if (p.starts_with(sjis::kDocumentNameMark) && state == 2) {
      parts.title = UpToLineEnd(p.substr(sjis::kDocumentNameMark.size()));
      state = 0;
      if (!take(parts, mark)) return;
    }
  }
}

std::vector<TitleParts> ScanTitleParts(const NextPiece& next,
                                       std::string_view header_prefix,
                                       std::size_t most) {
  std::vector<TitleParts> found;
  if (most == 0) return found;
  ScanTitles(next, header_prefix, [&](const TitleParts& parts) {
    found.push_back(parts);
    return found.size() < most;
  });
  return found;
}

}  // namespace zv
