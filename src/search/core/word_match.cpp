#include "search/core/word_match.h"

#include <algorithm>
#include <cstring>

#include "foundation/core/sjis_utf8.h"
#include "search/core/sjis_fold.h"

namespace zv {

namespace {

std::string Utf8Of(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

// text.find(needle, from) by memmem: the first byte of a Japanese
// character (0x83, 0xE3, ...) stands everywhere, which makes the plain
// find test nearly every byte.
std::size_t Search(std::string_view text, std::string_view needle,
                   std::size_t from) {
  if (from > text.size()) return std::string_view::npos;
  const void* at = memmem(text.data() + from, text.size() - from, needle.data(),
                          needle.size());
  return at ? static_cast<std::size_t>(static_cast<const char*>(at) -
                                       text.data())
            : std::string_view::npos;
}

// The same for Shift-JIS bytes, by memchr for the needle's last byte:
// the trail bytes of a line's characters differ far more than their
// leads, and a line is too short for memmem's tables to pay.
std::size_t SearchSjis(std::string_view text, std::string_view needle,
                       std::size_t from) {
  const std::size_t n = needle.size();
  if (from > text.size() || text.size() - from < n)
    return std::string_view::npos;
  if (n == 0) return from;
  const char last = needle[n - 1];
  const char* p = text.data() + from + n - 1;
  const char* const end = text.data() + text.size();
  while (p < end) {
    const void* hit = std::memchr(p, last, static_cast<std::size_t>(end - p));
    if (!hit) break;
    const char* h = static_cast<const char*>(hit);
    if (std::memcmp(h - (n - 1), needle.data(), n - 1) == 0)
      return static_cast<std::size_t>(h - (n - 1) - text.data());
    p = h + 1;
  }
  return std::string_view::npos;
}

// What a line must hold for the folded word to stand in it. *self when
// the word's Shift-JIS bytes are its one anchor: each of its characters
// the only one that folds to its form, so that the folded word stands
// exactly where those bytes stand on character boundaries.
std::vector<std::vector<std::string>> FoldedAnchors(const std::string& sjis,
                                                    const std::string& folded,
                                                    bool* self) {
  const SjisFolder& folder = SjisFolder::Instance();
  const std::vector<char32_t> cps = CodePoints(folded);
  std::vector<std::vector<std::string>> sets;
  // The longest run of characters that nothing else folds to.
  std::string best_run, run;
  for (char32_t cp : cps) {
    const auto& sources = folder.SourcesOf(cp);
    const bool plain = !folder.has_empty_folds() && sources.size() == 1 &&
                       folder.Fold(sources[0]) == Utf8Of(cp);
    if (plain) {
      run += sources[0];
      if (run.size() > best_run.size()) best_run = run;
    } else {
      run.clear();
    }
  }
  *self = best_run == sjis;
  if (*self) return {{sjis}};
  if (best_run.size() >= 2) sets.push_back({best_run});
  // For each two neighbouring characters: either one character whose
  // folded form holds both, or one whose form ends with the first
  // directly followed by one whose form starts with the second (no
  // character between them, as none folds to nothing).
  for (std::size_t i = 0; i + 1 < cps.size() && !folder.has_empty_folds();
       ++i) {
    std::vector<std::string> set;
    for (const std::string& x : folder.SourcesOf(cps[i])) {
      const std::vector<char32_t> fx = CodePoints(folder.Fold(x));
      if (std::search(fx.begin(), fx.end(), cps.begin() + i,
                      cps.begin() + i + 2) != fx.end()) {
        set.push_back(x);
        continue;
      }
      if (fx.empty() || fx.back() != cps[i]) continue;
      for (const std::string& y : folder.SourcesOf(cps[i + 1])) {
        const std::vector<char32_t> fy = CodePoints(folder.Fold(y));
        if (!fy.empty() && fy.front() == cps[i + 1]) set.push_back(x + y);
      }
    }
    if (!set.empty()) sets.push_back(std::move(set));
  }
  for (char32_t cp : cps)
    if (!folder.SourcesOf(cp).empty()) sets.push_back(folder.SourcesOf(cp));
  return sets;
}

// More ways of writing a word than this and its lines are folded.
constexpr std::size_t kMaxForms = 64;

// Every way of writing the folded word as a run of whole characters (as
// the folder takes them) that fold to exactly it; empty when there are
// more than kMaxForms, or when a character folds to nothing.
std::vector<std::string> FormsOf(const std::string& folded) {
  const SjisFolder& folder = SjisFolder::Instance();
  if (folder.has_empty_folds()) return {};
  const std::vector<char32_t> cps = CodePoints(folded);
  // forms[p]: the ways of writing the code points from p on.
  std::vector<std::vector<std::string>> forms(cps.size() + 1);
  forms[cps.size()] = {std::string()};
  for (std::size_t p = cps.size(); p-- > 0;) {
    for (const std::string& x : folder.SourcesOf(cps[p])) {
      // A lead byte alone is a character only at a line's end.
      if (x.size() == 1 && IsSjisLead(static_cast<unsigned char>(x[0])))
        return {};
      const std::vector<char32_t> fx = CodePoints(folder.Fold(x));
      if (fx.empty() || fx.size() > cps.size() - p ||
          !std::equal(fx.begin(), fx.end(), cps.begin() + p))
        continue;
      for (const std::string& rest : forms[p + fx.size()]) {
        // A kana before a mark it takes would be one character with it.
        const std::string joined = x + rest;
        if (folder.CharacterSize(joined, 0) != x.size()) continue;
        forms[p].push_back(joined);
        if (forms[p].size() > kMaxForms) return {};
      }
    }
    std::sort(forms[p].begin(), forms[p].end());
    forms[p].erase(std::unique(forms[p].begin(), forms[p].end()),
                   forms[p].end());
  }
  return forms[0];
}

}  // namespace

std::optional<WordMatcher> WordMatcher::Make(
    const std::vector<std::string>& words, bool exact, std::string* error) {
  WordMatcher matcher;
  for (const std::string& utf8 : words) {
    Word word;
    const auto sjis = Utf8ToSjis(utf8);
    if (utf8.empty()) {
      *error = "a WORD is empty";
      return std::nullopt;
    }
    if (!sjis) {
      *error = "'" + utf8 + "' has no Shift-JIS form";
      return std::nullopt;
    }
    word.sjis = *sjis;
    word.exact = exact;
    if (exact) {
      word.anchor_sets = {{word.sjis}};
    } else {
      word.folded = SjisFolder::Instance().Fold(word.sjis);
      if (word.folded.empty()) {
        *error = "'" + utf8 + "' folds to nothing";
        return std::nullopt;
      }
      word.anchor_sets = FoldedAnchors(word.sjis, word.folded, &word.exact);
      if (!word.exact) {
        const SjisFolder& folder = SjisFolder::Instance();
        for (std::string& bytes : FormsOf(word.folded)) {
          // Its last character's offset.
          std::size_t last = 0;
          for (std::size_t at = 0; at < bytes.size();
               at += folder.CharacterSize(bytes, at))
            last = at;
          word.form_firsts[static_cast<unsigned char>(bytes[0])] = true;
          word.forms.push_back({std::move(bytes), last});
        }
      }
    }
    matcher.words_.push_back(std::move(word));
  }
  return matcher;
}

bool WordMatcher::FindExact(std::string_view line, const Word& word,
                            std::vector<MatchRange>* found) const {
  bool any = false;
  std::size_t boundary = 0;  // a character boundary at or before `at`
  for (std::size_t at = SearchSjis(line, word.sjis, 0);
       at != std::string_view::npos;) {
    while (boundary < at)
      boundary +=
          IsSjisLead(static_cast<unsigned char>(line[boundary])) ? 2 : 1;
    if (boundary == at) {
      any = true;
      if (!found) break;
      found->push_back({at, at + word.sjis.size()});
      at = SearchSjis(line, word.sjis, at + word.sjis.size());
    } else {
      at = SearchSjis(line, word.sjis, at + 1);
    }
  }
  return any;
}

bool WordMatcher::FindFolded(std::string_view line, const Word& word,
                             std::vector<MatchRange>* found) const {
  bool any = false;
  // One fold of a line: the lines folded last on the thread are kept,
  // their buffers reused, as the line a result is made of was folded
  // when its message was found, a few other lines of its block before.
  struct Folded {
    std::string line;
    FoldedText text;
  };
  constexpr std::size_t kKept = 16;
  thread_local Folded kept[kKept];
  thread_local std::size_t oldest = 0;
  const Folded* hit = std::find_if(
      kept, kept + kKept, [line](const Folded& f) { return f.line == line; });
  if (hit == kept + kKept) {
    Folded& f = kept[oldest];
    oldest = (oldest + 1) % kKept;
    SjisFolder::Instance().Fold(line, &f.text);
    f.line.assign(line);
    hit = &f;
  }
  const FoldedText& folded = hit->text;
  const auto& starts = folded.starts;
  const auto char_at =
      [&starts](std::size_t offset) -> std::optional<std::size_t> {
    const auto it = std::lower_bound(starts.begin(), starts.end(), offset);
    if (it == starts.end() || *it != offset) return std::nullopt;
    return static_cast<std::size_t>(it - starts.begin());
  };
  const std::string_view text = folded.text;
  for (std::size_t at = Search(text, word.folded, 0);
       at != std::string_view::npos;) {
    const auto first = char_at(at);
    const auto last = char_at(at + word.folded.size());
    if (first && last) {
      any = true;
      if (!found) break;
      found->push_back({folded.sources[*first], folded.sources[*last]});
      at = Search(text, word.folded, at + word.folded.size());
    } else {
      at = Search(text, word.folded, at + 1);
    }
  }
  return any;
}

bool WordMatcher::FindForms(std::string_view line, const Word& word,
                            std::vector<MatchRange>* found) const {
  // A run of whole characters that folds to the word is one of its
  // forms: so the places where a form starts and ends a character, from
  // the left and not overlapping, are where the folded word stands.
  const SjisFolder& folder = SjisFolder::Instance();
  const auto size_at = [&](std::size_t at) -> std::size_t {
    const auto b = static_cast<unsigned char>(line[at]);
    if (b < 0x80 || at + 1 == line.size()) return 1;
    if (IsSjisLead(b)) return 2;
    // A half-width kana takes the mark after it, if they compose.
    const auto m = static_cast<unsigned char>(line[at + 1]);
    return m == 0xDE || m == 0xDF ? folder.CharacterSize(line, at) : 1;
  };
  bool any = false;
  for (std::size_t at = 0; at < line.size();) {
    const auto b = static_cast<unsigned char>(line[at]);
    std::size_t next = at + size_at(at);
    if (word.form_firsts[b]) {
      for (const Form& form : word.forms) {
        const std::string& bytes = form.bytes;
        // The second byte first: the first (0x83 of katakana) stands
        // everywhere.
        if (bytes.size() > line.size() - at ||
            (bytes.size() > 1 && bytes[1] != line[at + 1]) ||
            std::memcmp(line.data() + at, bytes.data(), bytes.size()) != 0 ||
            size_at(at + form.last) != bytes.size() - form.last)
          continue;
        any = true;
        if (!found) return true;
        found->push_back({at, at + bytes.size()});
        next = at + bytes.size();
        break;
      }
    }
    at = next;
  }
  return any;
}

bool WordMatcher::FindWord(std::string_view line, const Word& word,
                           std::vector<MatchRange>* found) const {
  if (word.exact) return FindExact(line, word, found);
  if (!word.forms.empty()) return FindForms(line, word, found);
  return FindFolded(line, word, found);
}

std::vector<MatchRange> WordMatcher::Find(std::string_view line,
                                          std::size_t w) const {
  std::vector<MatchRange> found;
  FindWord(line, words_[w], &found);
  return found;
}

bool WordMatcher::Holds(std::string_view line, std::size_t w) const {
  return FindWord(line, words_[w], nullptr);
}

std::vector<MatchRange> WordMatcher::FindAll(std::string_view line) const {
  std::vector<MatchRange> found;
  FindAll(line, &found);
  return found;
}

void WordMatcher::FindAll(std::string_view line,
                          std::vector<MatchRange>* found) const {
  found->clear();
  for (const Word& word : words_) FindWord(line, word, found);
  // One word's ranges are in order and apart already.
  if (words_.size() == 1) return;
  std::vector<MatchRange>& all = *found;
  std::sort(all.begin(), all.end(),
            [](const MatchRange& a, const MatchRange& b) {
              return a.begin != b.begin ? a.begin < b.begin : a.end > b.end;
            });
  // Overlapping ranges of different words become one, in place.
  std::size_t kept = 0;
  for (const MatchRange& r : all) {
    if (kept > 0 && r.begin < all[kept - 1].end)
      all[kept - 1].end = std::max(all[kept - 1].end, r.end);
    else
      all[kept++] = r;
  }
  all.resize(kept);
}

}  // namespace zv
