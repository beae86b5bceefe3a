#include "search/core/search_run.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <ostream>
#include <random>

#include "archive/core/archive_fixture.h"
#include "search/core/message_scan.h"
#include "store/core/archive_messages.h"

namespace zv {
namespace {

using test::Dos;
using test::Sjis;

// The plain way: every message, every line.
std::vector<std::uint64_t> Reference(const std::string& path,
                                     const WordMatcher& words) {
  std::vector<std::uint64_t> found;
  ArchiveReader reader;
  EXPECT_TRUE(reader.Open(path));
  ArchiveMessage m;
  while (reader.Next(&m)) {
    std::uint64_t held = 0;
    for (const std::string& line : m.lines)
      for (std::size_t w = 0; w < words.size(); ++w)
        if (words.Holds(line, w)) held |= 1ULL << w;
    if (held == (1ULL << words.size()) - 1) found.push_back(m.header_offset);
  }
  return found;
}

// 600 KB of messages with long lines, marks past a line's first piece,
// and words that stand only across a trail byte.
std::string RandomArchive() {
  std::mt19937 random(7);
  const std::string words[] = {
      Sjis("公民館"), Sjis("ｵﾌ会"), Sjis("オフ会"), "modem",
      "MODEM",        Sjis("機"),   "@x",           Sjis("本文の行です。"),
      Sjis("ＡＴ"),   Sjis("ﾓﾃﾞﾑ"), Sjis("モデム"), Sjis("ｍｏｄｅｍ"),
      "mOdEm"};
  std::string file = "stray\r\n";
  int n = 0;
  while (file.size() < 600'000) {
    file += Dos(test::Header(n % 3 ? "---<<Message" : "---<<Mail", "06/12/95"));
    file += "#" + std::to_string(++n) + " x\r\n";
    const int lines = static_cast<int>(random() % 12);
    for (int l = 0; l < lines; ++l) {
      std::string line;
      const int parts = static_cast<int>(random() % 8);
      for (int p = 0; p < parts; ++p)
        line += words[random() % std::size(words)];
      if (random() % 50 == 0)
        line = std::string(120, 'y') + ">>--- Selecting Text ----";
      if (random() % 40 == 0) line += std::string(300, 'z');
      // A word of few messages, so that headers are looked for around it.
      if (random() % 300 == 0) line += Sjis("亀甲");
      file += line + "\r\n";
    }
  }
  // A 0x1A inside is text; the run that closes the file is not.
  file += Dos(test::Header("---<<Mail", "06/12/95")) + "#0 \x1A" +
          Sjis("公民館") + "\x1A\r\n\x1A\x1A";
  return file;
}

TEST(MessageScan, FindsWhatReadingEveryLineFinds) {
  // Blocks of 64 KiB over 600 KB, so that messages straddle blocks.
  const std::string file = RandomArchive();
  test::TempDir dir;
  dir.Write("BIG.ADD", file);
  for (const auto& query :
       std::vector<std::vector<std::string>>{{"公民館"},
                                             {"オフ会", "modem"},
                                             {"@"},
                                             {"ａｔ", "機"},
                                             {"本文の行です"},
                                             {"モデム"},
                                             {"ﾓﾃﾞﾑ", "MODEM"},
                                             {"ｍ"},
                                             {"dem"},
                                             {"亀甲"},
                                             {"亀甲", "甲"}}) {
    for (const auto& [exact, block] : std::vector<std::pair<bool, std::size_t>>{
             {false, 64 << 10}, {true, 64 << 10}, {false, 4 << 10}}) {
      std::string error;
      const auto m = WordMatcher::Make(query, exact, &error);
      ASSERT_TRUE(m.has_value()) << error;
      std::vector<std::uint64_t> fast;
      ASSERT_TRUE(ScanFileForWords(
          dir.File("BIG.ADD"), *m,
          [&](const FoundMessage& found) {
            const std::uint64_t at = found.header_offset;
            fast.push_back(at);
            // The bytes handed over read as the reader reads the message,
            // and the first line with a word is one of its lines.
            if (!found.bytes.empty()) {
              ArchiveReader reader;
              ArchiveMessage read;
              ASSERT_TRUE(reader.Open(dir.File("BIG.ADD")));
              ASSERT_TRUE(reader.Seek(at) && reader.Next(&read));
              const ArchiveMessage given = MessageFromBytes(found.bytes, at);
              EXPECT_EQ(given.header, read.header);
              EXPECT_EQ(given.lines, read.lines);
              EXPECT_GT(found.first_line, at);
              EXPECT_LT(found.first_line, at + found.bytes.size());
              // It ends where the next message starts, or the text ends.
              ArchiveMessage after;
              const std::uint64_t next =
                  reader.Next(&after) ? after.header_offset
                                      : file.find_last_not_of('\x1A') + 1;
              EXPECT_EQ(found.end_offset, next) << at;
            }
          },
          {}, block));
      EXPECT_EQ(fast, Reference(dir.File("BIG.ADD"), *m))
          << query[0] << (exact ? " exact" : "") << " " << block;
    }
  }
}

// A span may begin only at a header line that does not begin with "#":
// the line before such a one heads no message, whatever it holds.
TEST(MessageScan, SpansBeginAtHeaderLinesOnly) {
  const std::string header = Dos(test::Header("---<<Mail", "06/12/95"));
  const std::string quoted = header.substr(0, header.size() - 2);
  // Each string: the file up to a line of it.
  const std::string to_first = "stray\r\n";
  const std::string to_quoted = to_first + header + "#1 x\r\ntext\r\n";
  const std::string to_second = to_quoted + quoted + "\r\nmore\r\n";
  const std::string to_hash = to_second + header;
  const std::string to_third = to_hash + "#" + header + "#2 x\r\nbody\r\n";
  const std::string file = to_third + header + "#3 x\r\nend\r\n" + header;
  test::TempDir dir;
  dir.Write("SPAN.ADD", file);
  const int fd = ::open(dir.File("SPAN.ADD").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  const std::uint64_t first = to_first.size(), second = to_second.size(),
                      third = to_third.size();
  for (const auto& [from, start] :
       std::vector<std::pair<std::uint64_t, std::uint64_t>>{
           {0, first},
           {1, first},
           {first, first},
           {first + 1, second},  // past a header-shaped line of text
           {second, second},
           {second + 1, third},  // past the header line "#---<<Mail..."
           {to_hash.size(), third},
           {third, third},
           {third + 1, kToFileEnd},  // the last line: no number line after it
           {file.size(), kToFileEnd},
           {file.size() + 100, kToFileEnd}})
    EXPECT_EQ(SpanStartFrom(fd, from), start) << from;
  ::close(fd);
}

// A found message's place: header, end, first line with a word.
struct Found {
  std::uint64_t header = 0, end = 0, first_line = 0;
  bool operator==(const Found&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Found& f) {
  return out << f.header << "-" << f.end << "@" << f.first_line;
}

// The spans of a file, cut anywhere, find what the whole file finds.
TEST(MessageScan, SpansFindWhatTheWholeFileFinds) {
  std::string file = RandomArchive();
  // A header line beginning with "#" after a header line: each heads a
  // message, as a number line follows each.
  const std::string header = Dos(test::Header("---<<Message", "06/12/95"));
  // Cuts inside the first of such two lines too.
  std::vector<std::vector<std::uint64_t>> cuts(3);
  for (std::size_t at : {std::size_t{100'000}, std::size_t{300'000}}) {
    at = file.find("\r\n" + header, at) + 2;
    file.insert(at, header + "#" + header + "#9 " + Sjis("公民館") + "\r\n");
    cuts[0].push_back(at + 1);
  }
  for (std::uint64_t at = 4096; at < file.size(); at += 4096)
    cuts[1].push_back(at);
  for (std::uint64_t at = 70'001; at < file.size(); at += 70'001)
    cuts[2].push_back(at);
  test::TempDir dir;
  dir.Write("BIG.ADD", file);
  for (const std::vector<std::string>& query :
       std::vector<std::vector<std::string>>{
           {"公民館"}, {"モデム"}, {"亀甲"}, {"Selecting"}, {"ｍ", "機"}}) {
    std::string error;
    const auto words = WordMatcher::Make(query, false, &error);
    ASSERT_TRUE(words.has_value()) << error;
    std::vector<Found> whole;
    const auto into = [](std::vector<Found>* found) {
      return [found](const FoundMessage& f) {
        found->push_back({f.header_offset, f.end_offset, f.first_line});
      };
    };
    ASSERT_TRUE(ScanFileForWords(dir.File("BIG.ADD"), *words, into(&whole)));
    ASSERT_FALSE(whole.empty()) << query[0];
    const int fd = ::open(dir.File("BIG.ADD").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    for (const std::vector<std::uint64_t>& at : cuts) {
      std::vector<Found> spans;
      std::vector<char> buffer;
      std::uint64_t begin = 0;
      for (std::size_t i = 0; begin != kToFileEnd; ++i) {
        const auto end = i < at.size() ? SpanStartFrom(fd, at[i]) : kToFileEnd;
        ASSERT_TRUE(end.has_value());
        if (begin < *end) {
          ASSERT_TRUE(ScanSpanForWords(fd, FileSpan{begin, *end}, *words,
                                       into(&spans), {}, &buffer, nullptr,
                                       4 << 10));
        }
        begin = std::max(begin, *end);
      }
      EXPECT_EQ(spans, whole) << query[0] << " " << at.size();
    }
    ::close(fd);
  }
}

TEST(SearchRun, ResultsOfEveryFileWithTheirFirstLine) {
  test::ArchiveWorkspace w;
  w.dir.Write("MAIL9506.ADD",
              test::StoredMail("06/12/95", "1", "GCA01234 山田", "例会",
                               "会場は公民館\nｵﾌ会も\n") +
                  test::StoredMail("06/13/95", "2", "GCA01234 山田", "別件",
                                   "公民館だけ\n"));
  w.dir.Write("MSG19507.ADD",
              test::StoredBoard("---<<Message", "07/01/95", "#1201 x", "森",
                                "オフ会", "公民館で\n"));
  std::string error;
  const auto words = WordMatcher::Make({"公民館", "オフ会"}, false, &error);
  ASSERT_TRUE(words.has_value());
  std::vector<SearchResult> results;
  const SearchReport report =
      RunSearch(w.settings, {}, *words,
                [&](const SearchResult& r) { results.push_back(r); });
  EXPECT_EQ(report.matches, 2);
  EXPECT_EQ(report.files, 2);
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[0].token, "#1");
  EXPECT_EQ(results[0].title, Sjis("例会"));
  EXPECT_EQ(results[0].line, Sjis("会場は公民館"));
  ASSERT_EQ(results[0].matches.size(), 1u);
  EXPECT_EQ(results[0].matches[0].begin, 6u);
  EXPECT_EQ(results[1].header_date, "07/01/95");
  EXPECT_EQ(results[1].line, Sjis("オフ会"));  // the title line comes first

  ArchiveQuery july;
  july.from = ParseYymm("9507");
  EXPECT_EQ(
      RunSearch(w.settings, july, *words, [](const SearchResult&) {}).matches,
      1);
  ArchiveQuery mail;
  mail.kind = KeywordSet::kMail;
  mail.files = {w.dir.File("MSG19507.ADD"), w.dir.File("GONE.ADD")};
  const SearchReport given =
      RunSearch(w.settings, mail, *words, [](const SearchResult&) {});
  EXPECT_EQ(given.matches, 0);  // a board message, not mail
  ASSERT_EQ(given.errors.size(), 1u);
  EXPECT_EQ(given.errors[0].appended, w.dir.File("GONE.ADD"));
}

// A header-shaped line heads a message only when a number line follows
// it; inside a message it is the message's text, searched as text.
TEST(MessageScan, HeaderShapedLinesInsideAMessageAreItsText) {
  const std::string quoted =
      Dos(test::Header("---<<Mail", "06/12/95")).substr(0, 53);  // w/o LF
  std::string file =
      test::StoredMail("06/12/95", "1", "GCA01234 山田", "転送",
                       "前の画面です：\n") +
      quoted + Sjis(" 釣果\r\n") + Sjis("釣果は三匹\r\n") +
      test::StoredMail("06/13/95", "2", "GCA01234 山田", "別件", "釣果\n") +
      quoted + "\r\n";  // the last line: no number line after it
  test::TempDir dir;
  dir.Write("MAIL9506.ADD", file);
  const std::uint64_t second =
      file.find(Dos(test::Header("---<<Mail", "06/13/95")));
  for (const auto& [word, expected] :
       std::vector<std::pair<std::string, std::vector<std::uint64_t>>>{
           {"釣果", {0, second}},
           {"匹", {0}},
           {"Selecting", {0, second}},  // the quoted lines' words count
           {"三匹", {0}}}) {
    std::string error;
    const auto m = WordMatcher::Make({word}, false, &error);
    ASSERT_TRUE(m.has_value()) << error;
    // Blocks that cut the file anywhere, a header's number line in the
    // next block among them.
    for (std::size_t block :
         {std::size_t{16}, std::size_t{61}, std::size_t{100}, kSearchBlock}) {
      std::vector<std::uint64_t> found;
      std::vector<std::uint64_t> ends;
      ASSERT_TRUE(ScanFileForWords(
          dir.File("MAIL9506.ADD"), *m,
          [&](const FoundMessage& f) {
            found.push_back(f.header_offset);
            ends.push_back(f.end_offset);
          },
          {}, block));
      EXPECT_EQ(found, expected) << word << " " << block;
      for (std::size_t i = 0; i < found.size(); ++i)
        EXPECT_EQ(ends[i], found[i] == 0 ? second : file.size());
    }
  }
  // The result reads the whole message, the quoted line among its lines.
  test::ArchiveWorkspace w;
  w.dir.Write("MAIL9506.ADD", file);
  std::string error;
  const auto words = WordMatcher::Make({"三匹"}, false, &error);
  std::vector<SearchResult> results;
  RunSearch(w.settings, {}, *words,
            [&](const SearchResult& r) { results.push_back(r); });
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0].token, "#1");
  EXPECT_EQ(results[0].line, Sjis("釣果は三匹"));
}

// Several files at once write what one at a time writes, in file order.
TEST(SearchRun, FilesAtOnceWriteWhatOneAtATimeWrites) {
  test::ArchiveWorkspace w;
  std::mt19937 random(16);
  const char* texts[] = {"公民館", "オフ会", "ﾓﾃﾞﾑ", "modem", "雑談", "。"};
  for (int month = 1; month <= 9; ++month) {
    std::string file;
    // Files of every size: empty, one message, enough for many pieces.
    const int messages = month == 4 ? 0 : month * month * 60;
    for (int n = 1; n <= messages; ++n) {
      std::string body;
      for (int l = static_cast<int>(random() % 6); l > 0; --l)
        body += std::string(texts[random() % std::size(texts)]) +
                texts[random() % std::size(texts)] + "\n";
      file += test::StoredBoard("---<<Message", "06/12/95",
                                "#" + std::to_string(n) + " x", "森",
                                texts[random() % std::size(texts)], body);
    }
    w.dir.Write("MSG195" + std::string(month < 10 ? "0" : "") +
                    std::to_string(month) + ".ADD",
                file);
  }
  for (const std::vector<std::string>& query :
       std::vector<std::vector<std::string>>{
           {"公民館"}, {"モデム", "オフ会"}, {"。"}, {"亀甲"}}) {
    std::string error;
    const auto words = WordMatcher::Make(query, false, &error);
    ASSERT_TRUE(words.has_value()) << error;
    std::string one_by_one;
    long count = 0;
    RunSearch(w.settings, {}, *words, [&](const SearchResult& r) {
      ++count;
      one_by_one += r.file.path + "\t" + std::to_string(r.header_offset) +
                    "\t" + r.token + "\t" + r.title + "\t" + r.line + "\n";
    });
    SearchOutput output;
    output.format = [](const SearchResult& r, std::string* out) {
      *out += r.file.path + "\t" + std::to_string(r.header_offset) + "\t" +
              r.token + "\t" + r.title + "\t" + r.line + "\n";
    };
    // All in memory, and most in temporary files (or a part's first
    // texts in memory, then all of them in its file); a file in one piece
    // or cut into many.
    struct Way {
      int jobs;
      std::size_t kept;
      std::uint64_t piece;
    };
    for (const Way& way : std::vector<Way>{{1, 1 << 20, 4 << 20},
                                           {2, 1 << 20, 4 << 20},
                                           {3, 1024, 4 << 20},
                                           {8, 1 << 20, 4 << 20},
                                           {8, 1, 4 << 20},
                                           {8, 200'000, 4 << 20},
                                           {3, 1 << 20, 5000},
                                           {8, 1024, 20'000},
                                           {1, 1, 20'000}}) {
      const auto [jobs, kept, piece] = way;
      output.kept_in_memory = kept;
      output.piece_bytes = piece;
      std::string written;
      output.write = [&](std::string_view text) { written += text; };
      const SearchReport report =
          RunSearch(w.settings, {}, *words, output, jobs);
      EXPECT_EQ(written, one_by_one)
          << query[0] << " " << jobs << " " << kept << " " << piece;
      EXPECT_TRUE(report.errors.empty());
      EXPECT_EQ(report.matches, count);
      EXPECT_EQ(report.files, 9);
    }
  }
}

}  // namespace
}  // namespace zv
