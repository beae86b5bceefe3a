#include "store/core/title_lines.h"

#include "foundation/core/dos_text.h"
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
  std::string line;
  AppendTitleListLine(parts, &line);
  return line;
}

void AppendTitleListLine(const TitleParts& parts, std::string* out) {
  const std::size_t start = out->size();
  out->resize(start + parts.token.size() + parts.who.size() +
              parts.title.size() + 2);
  char* w = out->data() + start;
  for (const std::string* field : {&parts.token, &parts.who, &parts.title}) {
    if (field != &parts.token) *w++ = kTab;
    // 0x09 is never the second byte of a Shift-JIS character.
    for (const char c : *field) *w++ = c == kTab ? ' ' : c;
  }
  const std::string_view line = std::string_view(*out).substr(start);
  out->resize(start + CutSjis(line, kListLineMax).size());
}

void ScanTitles(const NextPiece& next, std::string_view header_prefix,
                const TakeTitle& take) {
  ScanTitlesFrom(
      next, header_prefix, 0,
      [&](const TitleParts& parts, const TitleMark&) { return take(parts); });
}

namespace {

// The pieces of a NextPiece as views, each valid until the next call.
class NextPieceViews {
 public:
  explicit NextPieceViews(const NextPiece& next) : pieces_(next) {}
  bool Next(std::string_view* piece, bool* header) {
    if (!pieces_.Next(piece_, header)) return false;
    *piece = piece_;
    return true;
  }
  TitleMark MarkOf(int state) const { return {pieces_.given() - 1, state}; }

 private:
  HeaderPieces pieces_;
  std::string piece_;
};

// The whole lines of a message's bytes from its header line on, as
// MessageFromBytes splits them (a CR before the LF is no part of the
// line), told as HeaderPieces tells its pieces.
class MessageLineViews {
 public:
  explicit MessageLineViews(std::string_view bytes) : rest_(bytes) {}
  bool Next(std::string_view* piece, bool* header) {
    if (!started_) {
      started_ = true;
      have_ahead_ = Take(&ahead_);
    }
    if (!have_ahead_) return false;
    *piece = ahead_;
    ++given_;
    have_ahead_ = Take(&ahead_);
    *header = have_ahead_ && ahead_.starts_with('#') && HoldsHeaderMark(*piece);
    return true;
  }
  TitleMark MarkOf(int state) const { return {given_ - 1, state}; }

 private:
  bool Take(std::string_view* line) {
    if (rest_.empty()) return false;
    const std::size_t lf = rest_.find('\n');
    *line = rest_.substr(0, lf);
    if (lf == std::string_view::npos) {
      rest_ = {};
      return true;
    }
    if (line->ends_with('\r')) line->remove_suffix(1);
    rest_.remove_prefix(lf + 1);
    return true;
  }

  std::string_view rest_;
  bool started_ = false;
  bool have_ahead_ = false;
  std::string_view ahead_;
  std::size_t given_ = 0;
};

// The text of a piece as the file holds it (CR LF) without its line
// end: the fields of a piece end there all the same.
std::string_view WithoutLineEnd(std::string_view dos_piece) {
  if (dos_piece.ends_with("\r\n"))
    dos_piece.remove_suffix(2);
  else if (dos_piece.ends_with('\n'))
    dos_piece.remove_suffix(1);
  return dos_piece;
}

// The pieces of a reader as views without their line ends, each marked
// by its file offset, told as HeaderPieces tells them. While no listed
// message is read (PassQuiet), the pieces that can change nothing are
// passed over by the reader's marks: of a run of pieces without a "#"
// only the last can be a header line, and only it is given.
class ReaderPieceViews {
 public:
  explicit ReaderPieceViews(DosTextReader& reader) : reader_(reader) {}
  bool Next(std::string_view* piece, bool* header) {
    if (!started_) Start();
    if (!have_ahead_) return false;
    offset_ = ahead_offset_;
    *piece = ahead_;
    // The piece read ahead may move the buffer: this one is kept first.
    if (reader_.NeedsRefill()) {
      kept_.assign(*piece);
      *piece = kept_;
    }
    have_ahead_ = ReadAhead();
    *header = have_ahead_ && ahead_.starts_with('#') && HoldsHeaderMark(*piece);
    return true;
  }
  // In state 0 only a header line or a number line changes anything:
  // the pieces up to the last one before the next number line are
  // passed over.
  void PassQuiet() {
    if (!started_) Start();
    if (!have_ahead_ || ahead_.starts_with('#')) return;
    const std::string_view passed = reader_.SkipPieces(kNumberLeads);
    if (passed.empty()) return;
    const std::string_view last = LastPieceOf(passed);
    ahead_offset_ = reader_.position() - last.size();
    ahead_ = WithoutLineEnd(last);
  }
  TitleFileMark MarkOf(int state) const { return {offset_, state}; }

 private:
  void Start() {
    started_ = true;
    have_ahead_ = ReadAhead();
  }
  bool ReadAhead() {
    TextPiece read;
    if (!reader_.Next(&read)) return false;
    // In the buffer, not in a copy that the next piece overwrites.
    ahead_ = reader_.Content(read);
    ahead_offset_ = read.offset;
    return true;
  }

  DosTextReader& reader_;
  bool started_ = false;
  bool have_ahead_ = false;
  std::string_view ahead_;
  std::uint64_t ahead_offset_ = 0;
  std::uint64_t offset_ = 0;  // of the piece given last
  std::string kept_;
};

// The scan of ScanTitlesFrom over pieces given as views (a piece ends
// with its line end or without it: every field ends there).
template <typename Pieces, typename Take>
void ScanTitleViews(Pieces& pieces, std::string_view header_prefix,
                    int start_state, const Take& take) {
  int state = start_state;
  TitleParts parts;                   // the line under construction
  decltype(pieces.MarkOf(0)) mark{};  // where it starts
  std::string_view p;
  bool header = false;
  for (;;) {
    if constexpr (requires { pieces.PassQuiet(); })
      if (state == 0) pieces.PassQuiet();
    if (!pieces.Next(&p, &header)) break;
    const int before = state;
    if (header) state = p.find(header_prefix) != std::string_view::npos ? 1 : 0;
    if (p.starts_with('#')) {
      parts.token = TitleToken(p);
      parts.who.clear();
      parts.title.clear();
      mark = pieces.MarkOf(before);
    }
    if (state == 1 && p.starts_with(sjis::kTitleMark)) {
      parts.who = ParenWord(p);
      std::string_view title;
      bool title_header = false;
      state = 0;
      if (pieces.Next(&title, &title_header)) {
        parts.title = UpToLineEnd(title);
        if (!take(parts, mark)) return;
      }
      continue;
    }
    if (state == 1 && p.starts_with(sjis::kSenderMark)) {
      parts.who = UpToLineEnd(p.substr(sjis::kSenderMark.size()));
      state = 2;
    }
    if (state == 2 && p.starts_with(sjis::kDocumentNameMark)) {
      parts.title = UpToLineEnd(p.substr(sjis::kDocumentNameMark.size()));
      state = 0;
      if (!take(parts, mark)) return;
    }
  }
}

}  // namespace

void ScanTitlesFrom(const NextPiece& next, std::string_view header_prefix,
                    int start_state, const TakeMarkedTitle& take) {
  NextPieceViews pieces(next);
  ScanTitleViews(pieces, header_prefix, start_state, take);
}

void ScanFileTitles(DosTextReader& reader, std::string_view header_prefix,
                    const TakeFileTitle& take) {
  ReaderPieceViews pieces(reader);
  ScanTitleViews(pieces, header_prefix, 0, take);
}

bool FirstTitleOfMessage(std::string_view bytes, std::string_view header_prefix,
                         TitleParts* parts) {
  MessageLineViews lines(bytes);
  bool found = false;
  ScanTitleViews(lines, header_prefix, 0,
                 [&](const TitleParts& p, const TitleMark&) {
                   *parts = p;
                   found = true;
                   return false;
                 });
  return found;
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
