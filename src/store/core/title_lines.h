// The lines of the title list, read from an accumulation file piece by
// piece: one line per message under a matching header, in file order.
// Mail: number token, TAB, sender, TAB, document name. Board and other
// messages: number token, TAB, the "(" word of the "★タイトル" line,
// TAB, the line after it. Everything is Shift-JIS bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class DosTextReader;

// List lines and the label hold at most this many bytes.
inline constexpr std::size_t kListLineMax = 127;

// Gives the next piece (line end kept as "\n") and true, or false at
// the end of the file.
using NextPiece = std::function<bool(std::string& piece)>;

// Pieces with one piece read ahead, telling the header lines that
// count: a piece holding the mark ">>--- Selecting Text ----" is a
// header line only when the next piece is a number line (its first byte
// "#"); elsewhere it is text of the message it stands in.
class HeaderPieces {
 public:
  explicit HeaderPieces(const NextPiece& next) : next_(next) {}
  // The next piece and whether it is a header line; false at the end.
  bool Next(std::string& piece, bool* header);
  // How many pieces Next has given: the piece it gave last is number
  // given() - 1 in the order next gave them.
  std::size_t given() const { return given_; }

 private:
  const NextPiece& next_;
  std::size_t given_ = 0;
  bool started_ = false;
  bool have_ahead_ = false;
  std::string ahead_;
};

// The three fields of a title-list line, uncut and kept apart (a TAB in
// a sender or title stays inside its field): the number token, the
// sender (mail) or the "(" word (board, other), and the document name
// (mail) or the title line (board, other).
struct TitleParts {
  std::string token;
  std::string who;
  std::string title;
};

// The number token of a number line as the title list keys a message:
// its text up to the first blank, "/", TAB or line end. A TAB never
// joins the token, so that the key found in the list selects the
// message again (SelectMessagePieces compares the same token).
std::string_view TitleToken(std::string_view piece);

// The fields of every line the title list shows, in file order; at most
// `most` of them (the reading stops there). header_prefix: "---<<Mail"
// (or Message, Other), followed by the system date for the extracted
// list. A header line (HeaderPieces) without the prefix sets the state
// back to 0, so a message under another date or kind is never listed.
std::vector<TitleParts> ScanTitleParts(
    const NextPiece& next, std::string_view header_prefix,
    std::size_t most = static_cast<std::size_t>(-1));

// The same lines handed to take one by one as they are found, none
// kept: a list of any length in memory of one line. The reading stops
// when take returns false.
using TakeTitle = std::function<bool(const TitleParts& parts)>;
void ScanTitles(const NextPiece& next, std::string_view header_prefix,
                const TakeTitle& take);

// Where a listed message starts, for reading its line again alone: the
// number line's piece (counted from 0 in the order next gave them) and
// the scan's state before it. ScanTitlesFrom, started at that piece in
// that state, finds the same line first.
struct TitleMark {
  std::size_t piece = 0;
  int state = 0;  // 0 to 2
};
using TakeMarkedTitle =
    std::function<bool(const TitleParts& parts, const TitleMark& mark)>;
void ScanTitlesFrom(const NextPiece& next, std::string_view header_prefix,
                    int start_state, const TakeMarkedTitle& take);

// The same from state 0 over the pieces of a reader that cuts them at
// kTextPieceLength, each line's start told by its file offset: the
// offset of its number line's piece and the scan's state before it.
// Where no listed message is being read, the pieces are passed over by
// the reader's line marks and only those before a number line are
// looked at: the lines and starts are those of ScanTitlesFrom over the
// reader's pieces one by one.
struct TitleFileMark {
  std::uint64_t offset = 0;
  int state = 0;  // 0 to 2
};
using TakeFileTitle =
    std::function<bool(const TitleParts& parts, const TitleFileMark& mark)>;
void ScanFileTitles(DosTextReader& reader, std::string_view header_prefix,
                    const TakeFileTitle& take);

// The first line the title list shows of one message given whole: its
// bytes from its header line on, split into lines as MessageFromBytes
// splits them (LF ends a line, a CR before it is none of it), read as
// ScanTitleParts reads them. False when none is listed.
bool FirstTitleOfMessage(std::string_view bytes, std::string_view header_prefix,
                         TitleParts* parts);

// The text with every TAB shown as a blank: a field of a line whose
// fields TABs divide.
std::string BlankTabs(std::string_view text);

// The line the list shows and zorvik-cli titles prints: the three
// fields, TABs inside them blanked, joined by TABs and cut to
// kListLineMax bytes.
std::string TitleListLine(const TitleParts& parts);
// The same appended to *out.
void AppendTitleListLine(const TitleParts& parts, std::string* out);

// The text cut to at most max bytes, never inside a double-byte
// character.
std::string_view CutSjis(std::string_view text, std::size_t max);

}  // namespace zv
