/*
 * Supplies the starting fields of an entry for each keyword set and the index of its presence
 * field, which must agree with the order of those fields.
 */
#include "dialogs/core/entry_defaults.h"

#include "resources/core/sjis_texts.h"

namespace zv {

namespace {
constexpr std::string_view kDefaultSeq = "0000";
}  // namespace

std::vector<std::string> DefaultEntryFields(KeywordSet set) {
  const std::string mode(kStoreModeAdd);
  switch (set) {
    case KeywordSet::kMail:
      return {std::string(sjis::kDefaultMailTitle),
              std::string(sjis::kDefaultMailKeyword), "MAILyymm.ADD", mode};
    case KeywordSet::kBoard:
      return {std::string(kDefaultSeq), std::string(sjis::kDefaultBoardTitle),
              std::string(sjis::kDefaultBoardKeyword), "MSG0yymm.ADD", mode};
    case KeywordSet::kOther:
      break;
  }
  return {std::string(kDefaultSeq), std::string(sjis::kDefaultOtherTitle),
          std::string(sjis::kDefaultOtherKeyword), "OTH0yymm.ADD", mode};
}

// Mail has no No., so its title is at 0; board is tested on the No. at 0; other has the No. first,
// which moves its title to 1.
std::size_t EntryStarField(KeywordSet set) {
  return set == KeywordSet::kOther ? 1 : 0;
}

}  // namespace zv
