#include "dialogs/core/entry_checks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace zv {
namespace {

TEST(EntryChecks, RefusesFieldsTheEntryLineCannotCarry) {
  struct Case {
    std::string field;
    bool carriable;
  } cases[] = {
      {"MAILyymm.ADD", true},
      {"\x94\xad\x90\x4d\x8e\xd2\x81\x46", true},  // "発信者："
      {"a b", true},                               // inner blank stays
      {"\x81\x40x\x81\x40", true},  // full-width blanks are kept by files
      {"", false},
      {"   ", false},
      {"\x81\x40\x81\x40", false},  // only full-width blanks
      {"a,b", false},
      {",", false},
      {" lead", false},
      {"trail ", false},
      {"tab\t", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.carriable, IsCarriableField(c.field)) << "[" << c.field << "]";
}

TEST(EntryChecks, TestsTheStarFieldAndTheLineLength) {
  const std::vector<std::string> board = {"*01", "T", "K", "F.ADD"};
  EXPECT_EQ(EntryProblem::kLeadingStar, CheckEntryFields(board, 0, "ADD"));
  // The same star in a field that is not tested is harmless.
  EXPECT_EQ(EntryProblem::kNone, CheckEntryFields(board, 1, "ADD"));

  // Four fields, four commas and "ADD": 255 bytes is still allowed.
  std::vector<std::string> fields = {"0000", std::string(120, 'k'),
                                     std::string(120, 't'), "FILE"};
  ASSERT_EQ(255u, JoinEntryLine(fields, "ADD").size());
  EXPECT_EQ(EntryProblem::kNone, CheckEntryFields(fields, 0, "ADD"));
  fields[3] += "x";
  EXPECT_EQ(EntryProblem::kTooLong, CheckEntryFields(fields, 0, "ADD"));

  // The file-name template (the last field) stays in its directory.
  const struct {
    std::vector<std::string> fields;
    EntryProblem problem;
  } names[] = {
      {{"T", "K", "sub/M.ADD"}, EntryProblem::kSlashInName},
      {{"T", "K", "../M.ADD"}, EntryProblem::kSlashInName},
      {{"T", "K", "/etc/M"}, EntryProblem::kSlashInName},
      {{"0001", "T/2", "K/3", "M.ADD"}, EntryProblem::kNone},  // not a name
      {{"T", "K", "M\\yymm.ADD"}, EntryProblem::kNone},
  };
  for (const auto& c : names)
    EXPECT_EQ(c.problem, CheckEntryFields(c.fields, 0, "ADD"))
        << c.fields.back();
  EXPECT_STREQ("ファイル名に / は使えません",
               EntryProblemText(EntryProblem::kSlashInName));

  // A blank field is reported before the other problems.
  fields[0] = "*";
  fields[1] = "";
  EXPECT_EQ(EntryProblem::kBlankOrComma, CheckEntryFields(fields, 0, "ADD"));
}

TEST(EntryChecks, JoinsFieldsWithSingleCommas) {
  const std::vector<std::string> mail = {"T", "K", "MAILyymm.ADD"};
  EXPECT_EQ("T,K,MAILyymm.ADD,NEW", JoinEntryLine(mail, "NEW"));
  EXPECT_STREQ("入力が長すぎます", EntryProblemText(EntryProblem::kTooLong));
}

}  // namespace
}  // namespace zv
