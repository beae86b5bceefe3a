// The title list read from a file with the pieces of quiet messages
// passed over gives the lines and starts of the scan that reads every
// piece, on generated accumulation files full of the cases that cut or
// move pieces.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/core/dos_text.h"
#include "store/core/title_lines.h"
#include "support/core/lcg.h"
#include "support/core/temp_dir.h"
#include "viewing/core/browse.h"

namespace zv {
namespace {

using test::Lcg;
using test::TempDir;

// Shift-JIS fixtures.
const std::string kSender = "\x94\xad\x90\x4d\x8e\xd2\x81\x46";  // 発信者：
const std::string kDocName = "\x95\xb6\x8f\x91\x96\xbc\x81\x46";  // 文書名：
const std::string kTitle =
    "\x81\x9a\x83\x5e\x83\x43\x83\x67\x83\x8b";  // ★タイトル
const std::string kKanji = "\x8a\xbf";           // 漢
const std::string kMark = ">>--- Selecting Text ---------------";

struct Listed {
  TitleParts parts;
  std::uint64_t offset = 0;
  int state = 0;
  bool operator==(const Listed& o) const {
    return parts.token == o.parts.token && parts.who == o.parts.who &&
           parts.title == o.parts.title && offset == o.offset &&
           state == o.state;
  }
};

void PrintTo(const Listed& l, std::ostream* os) {
  *os << l.parts.token << " | " << l.parts.who << " | " << l.parts.title << " @"
      << l.offset << "/" << l.state;
}

// The reference: every piece read one by one, its offset noted.
std::vector<Listed> PieceByPiece(const std::string& path,
                                 std::string_view prefix) {
  DosTextReader reader(kTextPieceLength);
  EXPECT_TRUE(reader.Open(path));
  std::vector<std::uint64_t> offsets;
  const NextPiece next = [&](std::string& piece) {
    TextPiece read;
    if (!reader.Next(&read)) return false;
    piece.assign(read.text);
    offsets.push_back(read.offset);
    return true;
  };
  std::vector<Listed> found;
  ScanTitlesFrom(next, prefix, 0,
                 [&](const TitleParts& parts, const TitleMark& mark) {
                   found.push_back({parts, offsets[mark.piece], mark.state});
                   return true;
                 });
  return found;
}

std::vector<Listed> Passing(const std::string& path, std::string_view prefix) {
  DosTextReader reader(kTextPieceLength);
  EXPECT_TRUE(reader.Open(path));
  std::vector<Listed> found;
  ScanFileTitles(reader, prefix,
                 [&](const TitleParts& parts, const TitleFileMark& mark) {
                   found.push_back({parts, mark.offset, mark.state});
                   return true;
                 });
  return found;
}

// Lines of an accumulation file drawn at random: headers of the list's
// kind and date and of others, the mark inside text, number lines
// ("#" also where a long line is cut), the field lines in and out of
// place, and lines around the piece length.
class FileMaker {
 public:
  explicit FileMaker(std::uint64_t seed) : rng_{seed} {}

  std::string File(std::size_t lines) {
    const bool crlf_only = rng_(3) == 0;
    std::string text;
    for (std::size_t i = 0; i < lines; ++i) {
      text += Line();
      text += crlf_only || rng_(4) != 0 ? "\r\n" : "\n";
    }
    // No final line end, a lone CR, the old editors' end marks.
    switch (rng_(6)) {
      case 0:
        text += Line();
        break;
      case 1:
        text += "#8 end\r";
        break;
      case 2:
        text += std::string(1 + rng_(3), '\x1a');
        break;
      case 3:
        text += "#9 x\r\n\x1a#10\r\n" + kSender + "Z\x1a\x1a";
        break;
      default:
        break;
    }
    return text;
  }

 private:
  std::string Header() {
    static const char* const kKinds[] = {"Mail", "Message", "Other"};
    static const char* const kDates[] = {"06/12/95", "06/12/95", "06/11/95"};
    std::string line =
        std::string("---<<") + kKinds[rng_(3)] + kDates[rng_(3)] + kMark;
    switch (rng_(8)) {
      case 0:  // the mark in the line's second piece
        return std::string(100 + rng_(60), 'h') + line;
      case 1:  // a header that is a field line as well
        switch (rng_(3)) {
          case 0:
            return kTitle + "(HW) " + line;
          case 1:  // its word ends at the line end
            return kTitle + " " + line + "(HW";
          default:
            return kSender + line;
        }
      case 2:
        return "#" + line;
      default:
        return line;
    }
  }
  std::string Number() {
    static const char* const kTails[] = {" 95/06/12 10:00", "/2", "\tX", "",
                                         " "};
    return "#" + std::to_string(rng_(1000)) + kTails[rng_(5)];
  }
  std::string Text(std::size_t bytes) {
    std::string text;
    while (text.size() < bytes) {
      switch (rng_(7)) {
        case 0:
          text += kKanji;
          break;
        case 1:
          text += '\t';
          break;
        case 2:
          text += '>';
          break;
        case 3:  // a lone CR, also just before the line end
          text += '\r';
          break;
        default:
          text += static_cast<char>('a' + rng_(26));
      }
    }
    return text;
  }
  std::string Line() {
    switch (rng_(20)) {
      case 0:
      case 1:
      case 2:
        return Header();
      case 3:
      case 4:
      case 5:
        return Number();
      case 6:
      case 7:
        return kSender + Text(rng_(12));
      case 8:
      case 9:
        return kDocName + Text(rng_(12));
      case 10:
      case 11:
        return kTitle + "(" + Text(rng_(5)) + ") " + Text(rng_(8));
      case 12:  // a long line, its next piece a number line or a header
        return Text(kTextPieceLength * (1 + rng_(2)) - rng_(2)) +
               (rng_(2) ? Number() : Header());
      case 13:  // a line that fills a piece, or its line end does
        return Text(kTextPieceLength - 1 + rng_(3));
      case 14:
        return "";
      case 15:
        return "text " + kMark + " quoted";
      default:
        return Text(rng_(60));
    }
  }

  Lcg rng_;
};

TEST(TitleFileScan, PassingOverQuietPiecesListsWhatReadingEachDoes) {
  const char* const kPrefixes[] = {"---<<Mail06/12/95", "---<<Mail",
                                   "---<<Message", "---<<Other06/11/95"};
  TempDir dir;
  // Small files, and a few that span many refills of the read buffer.
  for (std::uint64_t seed = 1; seed <= 160; ++seed) {
    FileMaker maker(seed);
    const std::size_t lines = seed % 40 == 0 ? 40000 : 1 + seed % 97;
    dir.Write("T.ADD", maker.File(lines));
    const std::string path = dir.File("T.ADD");
    for (const char* prefix : kPrefixes) {
      SCOPED_TRACE(testing::Message() << "seed " << seed << " " << prefix);
      const auto expected = PieceByPiece(path, prefix);
      const auto passed = Passing(path, prefix);
      ASSERT_EQ(passed, expected);
      // Each line is found again alone at its start. A title taken from
      // a header line that is a title line as well ends an earlier
      // message's line again: the first line of a start is the one.
      TitleList list;
      list.source = path;
      list.header_prefix = prefix;
      for (std::size_t i = 0; i < passed.size(); ++i) {
        const Listed& line = passed[i];
        if (i > 0 && passed[i - 1].offset == line.offset) continue;
        const auto again = ReadTitleAt(
            list, line.offset << 2 | static_cast<unsigned>(line.state));
        ASSERT_TRUE(again.has_value()) << line.offset;
        EXPECT_EQ((Listed{*again, line.offset, line.state}), line);
      }
    }
  }
}

// A title line that begins with "#" and a "#" line after it: the line
// still starts at its number line, and is read again there.
TEST(TitleFileScan, TitleOfANumberSignStartsAtTheNumberLine) {
  TempDir dir;
  const std::string header = "---<<Message06/12/95" + kMark + "\r\n";
  dir.Write("T.ADD",
            header + "#5 x\r\n" + kTitle + "(A)\r\n#title\r\n" + "#body\r\n");
  const std::string path = dir.File("T.ADD");
  const std::vector<Listed> want = {{{"#5", "A", "#title"}, header.size(), 1}};
  EXPECT_EQ(Passing(path, "---<<Message"), want);
  EXPECT_EQ(PieceByPiece(path, "---<<Message"), want);
  TitleList list;
  list.source = path;
  list.header_prefix = "---<<Message";
  const auto again = ReadTitleAt(list, header.size() << 2 | 1);
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ((Listed{*again, header.size(), 1}), want[0]);
}

// The take ends the reading: no line after the one it refused.
TEST(TitleFileScan, StopsWhenTakeRefuses) {
  TempDir dir;
  std::string text;
  for (int i = 0; i < 5; ++i)
    text += "---<<Mail06/12/95" + kMark + "\r\n#" + std::to_string(i) + "\r\n" +
            kSender + "A\r\n" + kDocName + "B\r\nbody\r\n";
  dir.Write("T.ADD", text);
  DosTextReader reader(kTextPieceLength);
  ASSERT_TRUE(reader.Open(dir.File("T.ADD")));
  std::vector<std::string> tokens;
  ScanFileTitles(reader, "---<<Mail",
                 [&](const TitleParts& parts, const TitleFileMark&) {
                   tokens.push_back(parts.token);
                   return tokens.size() < 2;
                 });
  EXPECT_EQ(tokens, (std::vector<std::string>{"#0", "#1"}));
}

}  // namespace
}  // namespace zv
