#include "viewing/core/browse.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "settings/core/settings.h"
#include "support/core/temp_dir.h"

namespace zv {
namespace {

using test::TempDir;

const std::string kMailWord = "\xd2\xb0\xd9";                    // ﾒｰﾙ
const std::string kSender = "\x94\xad\x90\x4d\x8e\xd2\x81\x46";  // 発信者：
const std::string kDocName = "\x95\xb6\x8f\x91\x96\xbc\x81\x46";  // 文書名：

std::string MailMessage(const std::string& date, const std::string& number) {
  return "---<<Mail" + date + ">>--- Selecting Text ---------------\r\n#" +
         number + " x\r\n" + kSender + "S" + number + "\r\n" + kDocName + "D" +
         number + "\r\n";
}

struct Workspace {
  explicit Workspace(const std::string& file_template) {
    settings.keyword_file = dir.File("ZVWORD.INI");
    settings.accumulation_directory = dir.path();
    settings.system_date = "06/12/95";
    settings.base_date = "07/01/95";
    dir.Write("ZVWORD.INI", "[Mail]\r\nTTL1=M\r\nKEY1=K\r\nFIL1=" +
                                file_template + "\r\nFLG1=ADD\r\n");
  }
  TempDir dir;
  Settings settings;
};

std::vector<std::string> Lines(const TitleList& list) {
  std::vector<std::string> lines;
  for (const TitleParts& parts : list.titles)
    lines.push_back(TitleListLine(parts));
  return lines;
}

TEST(TitleList, SourceByModeAndDate) {
  Workspace w("MAILyymm.ADD");
  w.dir.Write("MAIL9506.ADD",
              MailMessage("06/11/95", "1") + MailMessage("06/12/95", "2"));
  w.dir.Write("MAIL9507.ADD", MailMessage("07/01/95", "3"));
  const std::string line = kMailWord + "\t1:\tM";

  const auto extracted = BuildTitleList(w.settings, line, ListMode::Extracted);
  ASSERT_TRUE(extracted.has_value());
  EXPECT_TRUE(extracted->entry_present);
  EXPECT_EQ(extracted->source, w.dir.File("MAIL9506.ADD"));
  // Only the messages extracted under the system date.
  EXPECT_EQ(Lines(*extracted), std::vector<std::string>{"#2\tS2\tD2"});

  const auto accumulated =
      BuildTitleList(w.settings, line, ListMode::Accumulated);
  ASSERT_TRUE(accumulated.has_value());
  EXPECT_EQ(accumulated->source, w.dir.File("MAIL9507.ADD"));
  EXPECT_EQ(Lines(*accumulated), std::vector<std::string>{"#3\tS3\tD3"});
}

// Streamed, the lines come one by one in the list's order, the list
// itself first without them; either hand may end the reading.
TEST(TitleList, StreamedLinesAreTheListsAndStopWhenAsked) {
  Workspace w("MAILyymm.ADD");
  std::string file;
  for (int i = 1; i <= 50; ++i)
    file += MailMessage(i % 3 ? "06/12/95" : "06/11/95", std::to_string(i));
  w.dir.Write("MAIL9506.ADD", file);
  const std::string line = kMailWord + "\t1:\tM";
  const auto built = BuildTitleList(w.settings, line, ListMode::Extracted);
  ASSERT_TRUE(built.has_value());
  ASSERT_EQ(built->titles.size(), 34u);
  for (const std::size_t most :
       {std::size_t{0}, std::size_t{5}, std::size_t{100}}) {
    SCOPED_TRACE(most);
    std::vector<std::string> events;
    EXPECT_TRUE(StreamTitleList(
        w.settings, line, ListMode::Extracted,
        [&](const TitleList& list) {
          EXPECT_TRUE(list.titles.empty());
          events.push_back("list " + list.label);
          return most > 0;
        },
        [&](const TitleParts& parts) {
          events.push_back(TitleListLine(parts));
          return events.size() <= most;
        }));
    std::vector<std::string> want{"list " + built->label};
    for (std::size_t i = 0; most > 0 && i < built->titles.size() && i < most;
         ++i)
      want.push_back(TitleListLine(built->titles[i]));
    EXPECT_EQ(events, want);
  }
  EXPECT_FALSE(StreamTitleList(
      w.settings, "junk\t1:\tM", ListMode::Extracted,
      [](const TitleList&) { return true; },
      [](const TitleParts&) { return true; }));
}

// Each line read again alone from the start the stream gave it is the
// streamed line: a number line between sender and document name (the
// scan is half through a mail there), a line longer than a piece, a
// header mark inside a message, messages under another date.
TEST(TitleList, EveryLineReadsAgainAtItsStart) {
  Workspace w("MAILyymm.ADD");
  const std::string header =
      "---<<Mail06/12/95>>--- Selecting Text ---------------\r\n";
  const std::string file =
      MailMessage("06/12/95", "1") + header + "#2 x\r\n" + kSender +
      "S2\r\n#3 " + std::string(3000, 'y') + "\r\n" + kDocName + "D3\r\n" +
      MailMessage("06/11/95", "4") + header + "#5 " + std::string(700, 'z') +
      "\r\n" + kSender + std::string(900, 'w') + "\r\n" + kDocName +
      "D5\r\n>>--- Selecting Text ----\r\ntext\r\n" +
      MailMessage("06/12/95", "6");
  w.dir.Write("MAIL9506.ADD", file);
  const std::string line = kMailWord + "\t1:\tM";
  TitleList list;
  std::vector<std::pair<TitleStart, std::string>> streamed;
  ASSERT_TRUE(StreamTitleStarts(
      w.settings, line, ListMode::Extracted,
      [&](const TitleList& opened) {
        list = opened;
        return true;
      },
      [&](const TitleParts& parts, TitleStart start) {
        streamed.emplace_back(start, TitleListLine(parts));
        return true;
      }));
  ASSERT_EQ(streamed.size(), 4u);
  EXPECT_EQ(streamed[1].second, "#3\t\tD3");
  for (const auto& [start, want] : streamed) {
    const auto again = ReadTitleAt(list, start);
    ASSERT_TRUE(again.has_value()) << want;
    EXPECT_EQ(TitleListLine(*again), want);
  }
  // The file changed under the list: no line where none starts now.
  w.dir.Write("MAIL9506.ADD", std::string(file.size(), 'q'));
  EXPECT_FALSE(ReadTitleAt(list, streamed[1].first).has_value());
  std::filesystem::remove(w.dir.File("MAIL9506.ADD"));
  EXPECT_FALSE(ReadTitleAt(list, streamed[0].first).has_value());
}

TEST(TitleList, LongPathsAreOpened) {
  // Far over the 63 bytes of the old design: a name as long as the file
  // system takes one, in a directory of today's depth.
  Workspace w(std::string(120, 'L') + "yy.ADD");
  const std::string name = std::string(120, 'L') + "95.ADD";
  w.dir.Write(name, MailMessage("06/12/95", "1"));
  const auto list =
      BuildTitleList(w.settings, kMailWord + "\t1:\tM", ListMode::Extracted);
  ASSERT_TRUE(list.has_value());
  EXPECT_TRUE(list->source_opened);
  EXPECT_EQ(Lines(*list), std::vector<std::string>{"#1\tS1\tD1"});
}

TEST(TitleList, UnopenableSourcesGiveTheLabelAndNoLines) {
  // A path longer than the system takes counts as a file that cannot be
  // opened.
  Workspace w("MAILyymm.ADD");
  w.settings.accumulation_directory = w.dir.File(std::string(kMaxPath, 'L'));
  const struct {
    const char* what;
    std::string line;
    bool present;
  } cases[] = {
      {"PathTooLong", kMailWord + "\t1:\tM", true},
      {"AbsentEntry", kMailWord + "\t2:\t", false},  // names the directory
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto list = BuildTitleList(w.settings, c.line, ListMode::Extracted);
    ASSERT_TRUE(list.has_value());
    EXPECT_EQ(list->entry_present, c.present);
    EXPECT_FALSE(list->source_opened);
    EXPECT_TRUE(list->titles.empty());
    EXPECT_FALSE(list->label.empty());
  }
  EXPECT_FALSE(BuildTitleList(w.settings, "junk\t1:\tM", ListMode::Extracted));
}

}  // namespace
}  // namespace zv
