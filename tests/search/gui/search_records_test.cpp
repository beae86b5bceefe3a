/*
 * Checks that the records kept by a search running several jobs equal what the plain search of one
 * file after another finds, in the same order. The plain search supplies the expected list, and
 * each record is then fetched by index and compared field by field. The limits for memory and
 * read-back are varied, since they must change only how results are stored, never what comes back.
 */
#include "search/gui/search_records.h"

#include <gtest/gtest.h>

#include "search/gui/many_results_fixture.h"
#include "store/core/title_lines.h"

namespace zv::gui {
namespace {

TEST(SearchRecords, KeepWhatTheSearchOfOneFileAfterAnotherFinds) {
  test::ArchiveWorkspace w;
  constexpr int kMessages = 1500;
  test::WriteManyResults(&w, kMessages);
  std::string error;
  const auto words = WordMatcher::Make({"モデム"}, false, &error);
  ASSERT_TRUE(words.has_value()) << error;
  const std::vector<SearchResult> expected =
      test::FoundOneByOne(w.settings, *words);
  // A third of the messages hold no word, so each of the six files gives 1000 finds, 6000 in all.
  ASSERT_EQ(expected.size(), 6u * (kMessages - kMessages / 3));

  // One part at a time or many; output in memory, or spilt to temporary
  // files and read back in pieces that cut records.
  struct Way {
    int jobs;
    // Output beyond this many bytes goes to a temporary file; a limit of 1 makes every file with
    // finds spill.
    std::size_t kept;
    // Bytes read back at a time; at 2000, with titles of over 60 characters, a piece holds only a
    // few records and its edge falls inside one.
    std::uint64_t piece;
  };
  for (const Way& way : std::vector<Way>{{1, 1 << 20, 4 << 20},
                                         {4, 1 << 20, 4 << 20},
                                         {8, 1, 4 << 20},
                                         {8, 1, 2000},
                                         {3, 700, 5000}}) {
    SCOPED_TRACE(testing::Message()
                 << way.jobs << " " << way.kept << " " << way.piece);
    SearchOutput sizes;
    sizes.kept_in_memory = way.kept;
    sizes.piece_bytes = way.piece;
    SearchRecords records;
    const SearchReport report =
        records.Search(w.settings, {}, *words, way.jobs, {}, sizes);
    EXPECT_TRUE(report.errors.empty());
    EXPECT_EQ(report.files, 6);
    ASSERT_EQ(records.size(), expected.size());
    EXPECT_EQ(report.matches, static_cast<long>(expected.size()));
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const SearchResult& r = expected[i];
      const SearchRecords::Record got = records.At(i);
      ASSERT_EQ(got.path, r.file.path) << i;
      ASSERT_EQ(got.header_date, r.header_date) << i;
      ASSERT_EQ(got.token, r.token) << i;
      ASSERT_EQ(got.title, r.title) << i;
      // The record keeps the spelling found in the text, cut out of the matched line, and not the
      // word searched for.
      ASSERT_EQ(got.word, r.line.substr(r.matches[0].begin,
                                        r.matches[0].end - r.matches[0].begin))
          << i;
      ASSERT_EQ(
          SearchRecords::ListLine(got),
          r.header_date + "\t" + BlankTabs(r.token) + "\t" + BlankTabs(r.title))
          << i;
    }
  }
}

TEST(SearchRecords, ASearchReplacesTheRecordsBefore) {
  test::ArchiveWorkspace w;
  test::WriteManyResults(&w, 200);
  std::string error;
  SearchRecords records;
  // The mark stands in one mail and one board message of month 3, hence two records.
  records.Search(w.settings, {}, *WordMatcher::Make({"m3n200"}, false, &error),
                 2);
  ASSERT_EQ(records.size(), 2u);
  EXPECT_EQ(records.At(0).path, w.dir.File("MAIL9503.ADD"));
  EXPECT_EQ(records.At(1).path, w.dir.File("MSG19503.ADD"));
  const SearchReport none = records.Search(
      w.settings, {}, *WordMatcher::Make({"釣果"}, false, &error), 2);
  // A search without finds must empty the records too and not leave the two from before.
  EXPECT_EQ(none.matches, 0);
  EXPECT_EQ(records.size(), 0u);
}

}  // namespace
}  // namespace zv::gui
