/*
 * Checks how a display file is built and read back. The builders copy either the messages matching
 * a number key or a whole log into DISPLAY.TMP, and fill a scroll state and an index of line
 * starts along the way. The readers then need both that file and its index, and fetch lines or raw
 * bytes by line number. A display line holds at most 127 bytes, so one long line of the file takes
 * several index entries while its bytes stay unbroken.
 */
#include "viewing/core/display_file.h"

#include <gtest/gtest.h>

#include "support/core/temp_dir.h"
#include "support/core/write_budget.h"

namespace zv {
namespace {

using test::TempDir;

// The line that opens a message in the source. It parts messages from each other and is not copied
// to the display.
std::string Header(const std::string& date = "06/12/95") {
  return "---<<Message" + date + ">>--- Selecting Text ---------------\r\n";
}

struct Built {
  bool ok;
  std::string file;
  DisplayScroll scroll;
  DisplayIndex index;
};

// Writes the source, builds from it and reads the result back. Both files stay in dir under fixed
// names, so a test can go on reading them through the returned index. The top of 7 is there to
// show that a build resets it.
Built BuildMessage(const TempDir& dir, const std::string& source_bytes,
                   std::string_view key) {
  dir.Write("SRC.ADD", source_bytes);
  Built b;
  b.scroll.top = 7;
  const bool ok = BuildMessageDisplay(
      dir.File("SRC.ADD"), dir.File("DISPLAY.TMP"), key, {&b.scroll, &b.index});
  b.ok = ok;
  b.file = dir.Read("DISPLAY.TMP");
  return b;
}

TEST(MessageDisplay, SelectsEveryMatchingMessageInFileOrder) {
  TempDir dir;
  // Message 1 of two days matches; #12 and #3 in between do not.
  const std::string source = Header() + "#1 a\r\nbody1\r\n" + Header() +
                             "#3 c\r\nbody3\r\n" + Header() +
                             "#12 b\r\nbody12\r\n" + Header("06/13/95") +
                             "#1 d\r\nlast\r\n";
  const Built b = BuildMessage(dir, source, "#1");
  ASSERT_TRUE(b.ok);
  EXPECT_EQ(b.file, "#1 a\r\nbody1\r\n#1 d\r\nlast\r\n");
  // L is the number of lines written; every build sets top to 0.
  EXPECT_EQ(b.scroll.length, 4);
  EXPECT_EQ(b.scroll.top, 0);
}

TEST(MessageDisplay, TheKeyIsAWholeNumberToken) {
  // Six messages whose numbers share prefixes, so a plain prefix comparison would pick too many:
  // "#1" must not take "#12", "#123/05" or "#14".
  const std::string source = Header() + "#1 a\r\n" + Header() + "#12 b\r\n" +
                             Header() + "#123/05 c\r\n" + Header() +
                             "#1/7 d\r\n" + Header() + "#14\r\n" + Header() +
                             "#01 e\r\n";
  struct Case {
    std::string key;
    std::string display;
  };
  const Case cases[] = {
      {"#1", "#1 a\r\n#1/7 d\r\n"},  // "/" ends a token
      {"#12", "#12 b\r\n"},
      {"#123", "#123/05 c\r\n"},
      {"#14", "#14\r\n"},
      {"#14\n", "#14\r\n"},  // a title line's token with its line end
      {"#01", "#01 e\r\n"},  // bytes, not values
      {"#", ""},
      {"#1 a", ""},
      {"1", ""},
  };
  // The last three keys match nothing: "#" is only part of a token, "#1 a" reaches past one and
  // "1" lacks the sign. That is still a successful build, with an empty display.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    TempDir dir;
    const Built b = BuildMessage(dir, source, c.key);
    ASSERT_TRUE(b.ok);
    EXPECT_EQ(b.file, c.display);
  }
}

TEST(MessageDisplay, AdjacentMatchesAreAllCopied) {
  TempDir dir;
  // The second header both ends the first match and opens the next one. A scan that used it up as
  // an end would lose "#5 b".
  const std::string source =
      Header() + "#5 a\r\nx\r\n" + Header() + "#5 b\r\ny\r\n";
  const Built b = BuildMessage(dir, source, "#5");
  ASSERT_TRUE(b.ok);
  EXPECT_EQ(b.file, "#5 a\r\nx\r\n#5 b\r\ny\r\n");
}

TEST(MessageDisplay, EdgeCases) {
  struct Case {
    const char* name;
    std::string source;
    std::string key;
    std::string display;
    // Counts display lines, not line ends. An unterminated last line counts as one, and 300 bytes
    // of q make three (127 + 127 + 46), which with the number line gives 4.
    std::int64_t length;
  };
  // The number line must directly follow the header: with "text #9" in between, the later "#9 a"
  // does not count.
  const Case cases[] = {
      {"LastMessageToEndOfFile", Header() + "#9 a\r\nend line", "#9",
       "#9 a\r\nend line", 2},
      {"NoKeyGivesEmptyDisplay", Header() + "#9 a\r\nx\r\n", "#77", "", 0},
      {"HeaderNotFollowedByNumberLine", Header() + "text #9\r\n#9 a\r\n", "#9",
       "", 0},
      {"OneLine", Header() + "#9\r\n", "#9", "#9\r\n", 1},
      // A long line is stored whole; the pieces are written in turn.
      {"LongLineWhole", Header() + "#9 x\r\n" + std::string(300, 'q') + "\r\n",
       "#9", "#9 x\r\n" + std::string(300, 'q') + "\r\n", 4},
      // A 0x1A inside the file is a byte: the header after it still
      // holds the mark. Final ones are dropped.
      {"MarkInsideTheFile",
       Header() + "#9 a\r\nx\r\n\x1a" + Header() + "#9 b\r\n\x1a\x1a", "#9",
       "#9 a\r\nx\r\n#9 b\r\n", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const Built b = BuildMessage(dir, c.source, c.key);
    ASSERT_TRUE(b.ok);
    EXPECT_EQ(b.file, c.display);
    EXPECT_EQ(b.scroll.length, c.length);
  }
}

TEST(MessageDisplay, FailuresLeaveThePreviousDisplay) {
  TempDir dir;
  dir.Write("DISPLAY.TMP", "old\r\n");
  DisplayScroll scroll{3, 1, 16, 20};
  // The index holds one entry more than there are lines: "old" with its line end is one line,
  // starting at 0 and ending at 5.
  DisplayIndex index{{0, 5}};
  // The source cannot be opened: missing, a directory, a path over 63.
  for (const std::string& source :
       {dir.File("NONE.ADD"), dir.path(), dir.File(std::string(70, 'a'))}) {
    SCOPED_TRACE(source);
    EXPECT_FALSE(BuildMessageDisplay(source, dir.File("DISPLAY.TMP"), "#1",
                                     {&scroll, &index}));
  }
  // The display file cannot be created.
  dir.Write("SRC.ADD", Header() + "#1\r\n");
  // The source is good this time, so the failure comes from the display's directory, which does
  // not exist.
  EXPECT_FALSE(BuildMessageDisplay(dir.File("SRC.ADD"),
                                   dir.File("NODIR/DISPLAY.TMP"), "#1",
                                   {&scroll, &index}));
  // When a file cannot be opened, the old display, scroll and index all stay, and so still fit
  // each other.
  EXPECT_EQ(dir.Read("DISPLAY.TMP"), "old\r\n");
  EXPECT_EQ(scroll.top, 3);
  EXPECT_EQ(scroll.length, 1);
  EXPECT_EQ(index.starts, (std::vector<std::uint64_t>{0, 5}));
}

TEST(LogDisplay, CopiesTheLogLineForLineInPieces) {
  TempDir dir;
  // A lone LF becomes CR LF; a line of 200 bytes is two pieces; a lone
  // CR is an ordinary byte.
  const std::string long_line(200, 'x');
  dir.Write("KZ.LOG", "one\r\ntwo\n" + long_line + "\r\na\rb\r\n");
  DisplayScroll scroll{9, 0, 16, 20};
  DisplayIndex index;
  ASSERT_TRUE(BuildLogDisplay(dir.File("KZ.LOG"), dir.File("DISPLAY.TMP"),
                              {&scroll, &index}));
  EXPECT_EQ(dir.Read("DISPLAY.TMP"),
            "one\r\ntwo\r\n" + long_line + "\r\na\rb\r\n");
  EXPECT_EQ(scroll.top, 0);
  // "one", "two", 127 and 73 bytes of x, and "a\rb" make five.
  EXPECT_EQ(scroll.length, 5);

  // Lines come back without their line ends, and the two pieces of the long line as separate
  // entries.
  const auto lines = ReadDisplayLines(dir.File("DISPLAY.TMP"), index, 1, 32);
  ASSERT_TRUE(lines.has_value());
  EXPECT_EQ(*lines, (std::vector<std::string>{"two", long_line.substr(0, 127),
                                              long_line.substr(127), "a\rb"}));
}

TEST(LogDisplay, EmptyLogGivesEmptyDisplay) {
  TempDir dir;
  dir.Write("KZ.LOG", "");
  DisplayScroll scroll{9, 40, 16, 20};
  DisplayIndex index;
  ASSERT_TRUE(BuildLogDisplay(dir.File("KZ.LOG"), dir.File("DISPLAY.TMP"),
                              {&scroll, &index}));
  EXPECT_EQ(scroll.length, 0);
  const auto lines = ReadDisplayLines(dir.File("DISPLAY.TMP"), index, 0, 32);
  // An empty page is a value; only an unreadable file gives none, as the next test shows.
  ASSERT_TRUE(lines.has_value());
  EXPECT_TRUE(lines->empty());
}

TEST(DisplayLines, PageReadsFromTheKeptOffsets) {
  TempDir dir;
  std::string log;
  for (int i = 0; i < 1000; ++i) log += "line " + std::to_string(i) + "\r\n";
  dir.Write("KZ.LOG", log);
  DisplayScroll scroll;
  DisplayIndex index;
  ASSERT_TRUE(BuildLogDisplay(dir.File("KZ.LOG"), dir.File("DISPLAY.TMP"),
                              {&scroll, &index}));
  const auto page = ReadDisplayLines(dir.File("DISPLAY.TMP"), index, 990, 32);
  ASSERT_TRUE(page.has_value());
  ASSERT_EQ(page->size(), 10u);  // stops at the last line
  EXPECT_EQ(page->front(), "line 990");
  EXPECT_EQ(page->back(), "line 999");
  EXPECT_TRUE(
      ReadDisplayLines(dir.File("DISPLAY.TMP"), index, 1000, 32)->empty());
  EXPECT_FALSE(
      ReadDisplayLines(dir.File("GONE.TMP"), index, 0, 32).has_value());
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

TEST(LogDisplay, FailedWriteIsAFailureWithAnEmptyDisplay) {
  test::TempDir dir;
  dir.Write("KZ.LOG", "one\r\ntwo\r\nthree\r\n");
  DisplayScroll scroll{4, 10, 16, 20};
  DisplayIndex index{{0, 5, 10}};
  // The budget makes a write fail after the files were opened. Unlike a failed open, this empties
  // the scroll and index, so no offsets of the earlier display remain.
  test::WriteBudget budget(6);
  const bool ok = BuildLogDisplay(dir.File("KZ.LOG"), dir.File("DISPLAY.TMP"),
                                  {&scroll, &index, &budget});
  EXPECT_FALSE(ok);
  EXPECT_EQ(scroll.length, 0);
  EXPECT_EQ(scroll.top, 0);
  EXPECT_EQ(index.lines(), 0);
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

// In code page 932 0x8A is a lead byte and 0xBF its trail byte; the cuts below must not part them.
const std::string kKanji = "\x8a\xbf";  // 漢

struct LogBuilt {
  std::string file;
  DisplayIndex index;
  std::vector<std::string> lines;
};

LogBuilt BuildLog(const test::TempDir& dir, const std::string& log) {
  dir.Write("KZ.LOG", log);
  DisplayScroll scroll;
  LogBuilt b;
  // EXPECT and not ASSERT, since ASSERT returns without a value and does not compile in a function
  // that returns one.
  EXPECT_TRUE(BuildLogDisplay(dir.File("KZ.LOG"), dir.File("DISPLAY.TMP"),
                              {&scroll, &b.index}));
  b.file = dir.Read("DISPLAY.TMP");
  b.lines = *ReadDisplayLines(dir.File("DISPLAY.TMP"), b.index, 0, 1000);
  return b;
}

TEST(LogDisplay, ALineNeverEndsOnALeadByte) {
  test::TempDir dir;
  // One byte short of a full line, so whatever follows starts at byte 127.
  const std::string x126(126, 'x');
  struct Case {
    const char* name;
    std::string log;
    std::vector<std::string> lines;
  };
  std::string kanji200;
  for (int i = 0; i < 200; ++i) kanji200 += kKanji;
  // A piece that would end on a lead byte stops at 126 and passes that byte on. In AllKanji 127 is
  // odd, so each line holds 63 characters, and the 400 bytes split into 126, 126, 126 and 22. In
  // CarryBeforeLineEnd the carried character and 125 y fill the 127 bytes, which leaves the line
  // end a line of its own, read as "".
  const Case cases[] = {
      // The reader's first piece would end on the lead byte of 漢.
      {"LeadAt127", x126 + kKanji + "yy\r\n", {x126, kKanji + "yy"}},
      // Ending on the trail byte: cut as read.
      {"TrailAt127",
       x126.substr(1) + kKanji + "yy\r\n",
       {x126.substr(1) + kKanji, "yy"}},
      // A line of double-byte characters: 126 bytes a line.
      {"AllKanji",
       kanji200 + "\r\n",
       {kanji200.substr(0, 126), kanji200.substr(126, 126),
        kanji200.substr(252, 126), kanji200.substr(378)}},
      // The carried byte and a line end that no longer fits: the line
      // end stands alone, as after a line of exactly 127 bytes.
      {"CarryBeforeLineEnd",
       x126 + kKanji + std::string(125, 'y') + "\r\n",
       {x126, kKanji + std::string(125, 'y'), ""}},
      {"LeadAtTheFileEnd", x126 + "\x8a", {x126, "\x8a"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const LogBuilt b = BuildLog(dir, c.log);
    // Cutting lines only adds index entries; nothing is inserted into the file.
    EXPECT_EQ(b.file, c.log) << "the file holds the log's bytes unchanged";
    EXPECT_EQ(b.lines, c.lines);
  }
}

TEST(MessageDisplay, ALineNeverEndsOnALeadByte) {
  TempDir dir;
  const std::string x126(126, 'x');
  const std::string source =
      Header() + "#1 k\r\n" + x126 + kKanji + "yy\r\n" + Header();
  const Built b = BuildMessage(dir, source, "#1");
  const auto lines = ReadDisplayLines(dir.File("DISPLAY.TMP"), b.index, 0, 9);
  EXPECT_EQ(*lines, (std::vector<std::string>{"#1 k", x126, kKanji + "yy"}));
  // The bytes shown by the command line are the same as the file's.
  EXPECT_EQ(CollectMessageDisplay(dir.File("SRC.ADD"), "#1"), b.file);
}

TEST(DisplayLines, BytesJoinThePiecesOfALine) {
  TempDir dir;
  const std::string long_line(200, 'x');
  // The lines start at 0, 5, 132 and 207, and the file ends at 214.
  const LogBuilt b = BuildLog(dir, "one\r\n" + long_line + "\r\nthree\r\n");
  // Bytes are taken as stored, line ends included, so the two pieces join with nothing between
  // them.
  EXPECT_EQ(ReadDisplayBytes(dir.File("DISPLAY.TMP"), b.index, 1, 2),
            long_line + "\r\n");
  // A count past the end stops at the last line.
  EXPECT_EQ(ReadDisplayBytes(dir.File("DISPLAY.TMP"), b.index, 3, 5),
            "three\r\n");
  EXPECT_EQ(ReadDisplayBytes(dir.File("DISPLAY.TMP"), b.index, 4, 1), "");
  EXPECT_FALSE(ReadDisplayBytes(dir.File("GONE"), b.index, 0, 1).has_value());
  // An offset belongs to the line it falls in: 4 is the line feed of "one", 5 starts the next
  // line, and 5 + 127 = 132 starts the second piece. Offsets past the end give the last line.
  EXPECT_EQ(DisplayLineAt(b.index, 0), 0);
  EXPECT_EQ(DisplayLineAt(b.index, 4), 0);
  EXPECT_EQ(DisplayLineAt(b.index, 5), 1);
  EXPECT_EQ(DisplayLineAt(b.index, 5 + 127), 2);
  EXPECT_EQ(DisplayLineAt(b.index, 99999), 3);
}

}  // namespace
}  // namespace zv
