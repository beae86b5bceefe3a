#include "viewing/core/title_lines.h"

#include "extraction/core/index_file.h"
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

std::vector<std::string> ScanTitleLines(const NextPiece& next,
                                        std::string_view header_prefix) {
  std::vector<std::string> lines;
  const auto add = [&lines](const std::string& line) {
    lines.emplace_back(CutSjis(line, kListLineMax));
  };
  int state = 0;
  std::string line;  // the line under construction
  std::string piece;
  while (next(piece)) {
    const std::string_view p = piece;
    if (p.find(header_prefix) != std::string_view::npos)
      state = 1;
    else if (p.find(sjis::kSelectingTextMarkAsRead) != std::string_view::npos)
      state = 0;
    if (p.starts_with('#')) {
      line.assign(NumberToken(p));
      line += kTab;
    }
    if (p.starts_with(sjis::kTitleMark) && state == 1) {
      line += ParenWord(p);
      line += kTab;
      std::string title;
      if (next(title)) {
        line += UpToLineEnd(title);
        add(line);
      }
      state = 0;
      continue;
    }
    if (p.starts_with(sjis::kSenderMark) && state == 1) {
      line += UpToLineEnd(p.substr(sjis::kSenderMark.size()));
      line += kTab;
      state = 2;
    }
    if (p.starts_with(sjis::kDocumentNameMark) && state == 2) {
      line += UpToLineEnd(p.substr(sjis::kDocumentNameMark.size()));
      add(line);
      state = 0;
    }
  }
  return lines;
}

}  // namespace zv
