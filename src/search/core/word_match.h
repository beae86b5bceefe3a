// The words of a search and where they stand in a line of Shift-JIS
// text. A word matches only on character boundaries, never a trail byte
// and the next lead byte; unless the search is exact it matches folded
// (sjis_fold.h), so ＡＢＣ finds abc and ｶﾞｿﾘﾝ finds ガソリン.
//
// For a fast first look every word has sets of anchors: byte strings of
// which a line holding the word holds at least one, whichever set is
// taken (the word itself when exact, or when each of its characters is
// the only one that folds to its form; else its longest run of characters
// that only they fold to, for each two neighbouring characters the
// forms of the pair, and for each of its characters the characters that
// fold to it). The search takes the set its text holds least.
//
// A folded word that can be written in few ways (モデム: モ or ﾓ, デ or ﾃﾞ,
// ム, ﾑ or ㌘ at its end) is matched by those ways' bytes, each standing
// on whole characters, and no line is folded for it.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

struct MatchRange {
  std::size_t begin = 0;  // bytes of the line
  std::size_t end = 0;
};

class WordMatcher {
 public:
  // The words are UTF-8. nullopt with *error set (UTF-8) when a word is
  // empty, has no Shift-JIS form, or folds to nothing.
  static std::optional<WordMatcher> Make(const std::vector<std::string>& words,
                                         bool exact, std::string* error);

  std::size_t size() const { return words_.size(); }
  // Where word w stands in the line, in order, not overlapping.
  std::vector<MatchRange> Find(std::string_view line, std::size_t w) const;
  bool Holds(std::string_view line, std::size_t w) const;
  // True when word w stands wherever its bytes start a character: its
  // one anchor is itself, so a line holding that anchor on a character
  // boundary holds the word.
  bool MatchedByItsBytes(std::size_t w) const { return words_[w].exact; }
  using Anchors = std::vector<std::string>;
  const std::vector<Anchors>& anchor_sets(std::size_t w) const {
    return words_[w].anchor_sets;
  }
  // Every word's ranges in the line, merged in order.
  std::vector<MatchRange> FindAll(std::string_view line) const;
  // The same into *found, whose room is reused.
  void FindAll(std::string_view line, std::vector<MatchRange>* found) const;

 private:
  struct Form {
    std::string bytes;
    std::size_t last = 0;  // where its last character starts
  };
  struct Word {
    std::string sjis;
    // Matched by its bytes: an exact search, or a word whose folded form
    // stands only where its bytes do.
    bool exact = false;
    std::string folded;
    // Every way of writing the folded word in whole characters, when
    // there are few; else empty, and lines are folded to match it.
    std::vector<Form> forms;
    std::array<bool, 256> form_firsts{};  // the forms' first bytes
    std::vector<Anchors> anchor_sets;
  };
  // True when the word stands in the line; where, into *found, unless
  // it is null (then the first place ends the search).
  bool FindExact(std::string_view line, const Word& word,
                 std::vector<MatchRange>* found) const;
  bool FindFolded(std::string_view line, const Word& word,
                  std::vector<MatchRange>* found) const;
  bool FindForms(std::string_view line, const Word& word,
                 std::vector<MatchRange>* found) const;
  // By the way that suits the word.
  bool FindWord(std::string_view line, const Word& word,
                std::vector<MatchRange>* found) const;

  std::vector<Word> words_;
};

}  // namespace zv
