/*
 * Folds Shift-JIS text to UTF-8 by table lookup, so that ICU runs while the tables are built and
 * not for each line. The constructor decodes and normalizes the one- and two-byte codes, packs
 * their forms end to end, and keeps apart the kana and mark pairs that compose. It also turns the
 * table round, from code point to source characters. FoldInto and CharacterSize read the same
 * tables and must split a text into characters alike.
 */
#include "search/core/sjis_fold.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "foundation/core/sjis_utf8.h"

namespace zv {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
constexpr unsigned char kKanaFirst = 0xA1, kKanaLast = 0xDF;
constexpr unsigned char kVoicedMark = 0xDE, kSemiVoicedMark = 0xDF;
// The bytes a form of the table is written in at once.
constexpr std::size_t kCopied = 8;

class Normalizer {
 public:
  Normalizer() {
    UErrorCode status = U_ZERO_ERROR;
    // ICU owns this shared instance, so it is not deleted here. Without it the input comes back
    // unchanged, and folding is reduced to decoding.
    n_ = icu::Normalizer2::getNFKCCasefoldInstance(status);
    if (U_FAILURE(status)) n_ = nullptr;
  }
  std::string operator()(std::string_view utf8) const {
    if (!n_) return std::string(utf8);
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString folded =
        n_->normalize(icu::UnicodeString::fromUTF8(icu::StringPiece(
                          utf8.data(), static_cast<int32_t>(utf8.size()))),
                      status);
    if (U_FAILURE(status)) return std::string(utf8);
    std::string out;
    folded.toUTF8String(out);
    return out;
  }

 private:
  const icu::Normalizer2* n_ = nullptr;
};

// Decodes many characters in one conversion: each followed by a LF,
// which no character can swallow.
std::vector<std::string> DecodeEach(const std::vector<std::string>& chars) {
  std::string all;
  for (const std::string& c : chars) all += c + '\n';
  const std::string utf8 = SjisToUtf8(all);
  std::vector<std::string> decoded;
  std::size_t start = 0;
  while (decoded.size() < chars.size()) {
    const std::size_t end = utf8.find('\n', start);
    decoded.push_back(utf8.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  // If the conversion gives fewer pieces than characters, the rest become U+FFFD, which the
  // constructor takes as not decoding; the result stays parallel to chars.
  decoded.resize(chars.size(), std::string(kReplacement));
  return decoded;
}

}  // namespace

std::vector<char32_t> CodePoints(std::string_view s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    const auto c = static_cast<unsigned char>(s[i]);
    const int n = c < 0x80    ? 1
                  : c >= 0xF0 ? 4
                  : c >= 0xE0 ? 3
                  : c >= 0xC0 ? 2
                              : 0;
    // A stray continuation byte, or a sequence cut off by the end, costs one byte and gives one
    // U+FFFD, so the loop always advances.
    if (n == 0 || i + n > s.size()) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for two, three or four bytes. E3
    // 82 AB gives 3, then 0xC2, then 0x30AB (カ).
    char32_t cp = n == 1 ? c : c & (0x3F >> (n - 1));
    for (int k = 1; k < n; ++k)
      cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(cp);
    i += static_cast<std::size_t>(n);
  }
  return out;
}

const SjisFolder& SjisFolder::Instance() {
  static const SjisFolder folder;
  return folder;
}

SjisFolder::SjisFolder() : offsets_(0x10001, 0) {
  const Normalizer normalize;
  // Every code: the bytes, and lead bytes with each trail byte.
  std::vector<unsigned> codes;
  std::vector<std::string> chars;
  for (unsigned b = 0; b < 0x100; ++b) {
    if (b == '\n') continue;  // the separator of the one conversion
    codes.push_back(b);
    chars.emplace_back(1, static_cast<char>(b));
  }
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    if (!IsSjisLead(static_cast<unsigned char>(lead))) continue;
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
      if (!IsSjisTrail(static_cast<unsigned char>(trail))) continue;
      codes.push_back(lead << 8 | trail);
      chars.push_back({static_cast<char>(lead), static_cast<char>(trail)});
    }
  }
  const std::vector<std::string> decoded = DecodeEach(chars);
  // A lead byte alone (at a line end), a control byte: no character to
  // fold; LF never stands inside a line.
  const auto skipped = [&](std::size_t i) {
    const unsigned code = codes[i];
    const bool lone_lead =
        code < 0x100 && IsSjisLead(static_cast<unsigned char>(code));
    return lone_lead || decoded[i].starts_with(kReplacement);
  };
  // Every character normalized in one call, each followed by a LF: a
  // LF neither changes nor joins a neighbour, so each folds as alone.
  std::string all;
  // This condition and order must stay those under which next_fold is called below: one piece more
  // or less would give the later characters their neighbours' forms.
  for (std::size_t i = 0; i < codes.size(); ++i)
    if (!skipped(i) && codes[i] >= 0x20) all += decoded[i] + '\n';
  const std::string normalized = normalize(all);
  std::size_t next = 0;
  const auto next_fold = [&] {
    const std::size_t end = normalized.find('\n', next);
    std::string fold = normalized.substr(next, end - next);
    next = end == std::string::npos ? normalized.size() : end + 1;
    return fold;
  };
  // Codes not filled in below keep U+FFFD: a lead byte with a byte that is no trail, such as
  // 0x8120, folds to one U+FFFD for both bytes.
  std::vector<std::string> folds(0x10000, std::string(kReplacement));
  folds['\n'] = "\n";
  std::map<char32_t, std::vector<std::string>> sources;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    const unsigned code = codes[i];
    if (skipped(i)) continue;
    folds[code] = code < 0x20 ? decoded[i] : next_fold();
    if (folds[code].empty()) has_empty_folds_ = true;
    for (char32_t cp : CodePoints(folds[code])) {
      auto& list = sources[cp];
      // A form that holds a code point twice, such as "11", would list its character twice.
      // Looking at the last entry is enough, as one character's code points are handled together.
      if (list.empty() || list.back() != chars[i]) list.push_back(chars[i]);
    }
  }
  for (unsigned code = 0; code < 0x10000; ++code) {
    bytes_ += folds[code];
    offsets_[code + 1] = static_cast<std::uint32_t>(bytes_.size());
  }
  // Room to read kCopied bytes from every form's start.
  bytes_.append(kCopied, '\0');
  // Kana and mark pairs that compose.
  pairs_.assign((kKanaLast - kKanaFirst + 1) * 2, std::string());
  for (unsigned kana = kKanaFirst; kana <= kKanaLast; ++kana) {
    for (unsigned mark : {kVoicedMark, kSemiVoicedMark}) {
      const std::string pair = {static_cast<char>(kana),
                                static_cast<char>(mark)};
      const std::string folded = normalize(SjisToUtf8(pair));
      // ｶﾞ normalizes to ガ, not to its two folds joined, and is stored at (0xB6 - 0xA1) * 2 + 0 =
      // 42. ｱﾞ does not compose, so its entry stays empty and it folds as two characters.
      if (folded == folds[kana] + folds[mark]) continue;
      pairs_[(kana - kKanaFirst) * 2 + (mark - kVoicedMark)] = folded;
      for (char32_t cp : CodePoints(folded)) sources[cp].push_back(pair);
    }
  }
  // The map is ordered by code point, which the binary search in SourcesOf relies on.
  sources_.assign(sources.begin(), sources.end());
  for (unsigned code = 0; code < 0x10000; ++code)
    longest_ = std::max<std::size_t>(longest_, FoldOf(code).size());
  for (const std::string& pair : pairs_)
    longest_ = std::max(longest_, pair.size());
}

std::string_view SjisFolder::FoldOf(unsigned code) const {
  return std::string_view(bytes_).substr(offsets_[code],
                                         offsets_[code + 1] - offsets_[code]);
}

// starts and sources are given together or are both null. For the bytes 61 B6 DE (aｶﾞ) the text is
// aガ, four bytes, with starts 0, 1, 4 and sources 0, 1, 3.
void SjisFolder::FoldInto(std::string_view sjis, std::string* text,
                          std::vector<std::uint32_t>* starts,
                          std::vector<std::uint32_t>* sources) const {
  // Written through pointers into room made once: no character folds to
  // more than longest_ bytes, and a short form is written as kCopied.
  text->resize(sjis.size() * longest_ + kCopied);
  char* const base = text->data();
  char* w = base;
  std::uint32_t* start = nullptr;
  std::uint32_t* source = nullptr;
  if (starts) {
    starts->resize(sjis.size() + 1);
    sources->resize(sjis.size() + 1);
    start = starts->data();
    source = sources->data();
  }
  const auto mark = [&](std::size_t at) {
    if (!start) return;
    *start++ = static_cast<std::uint32_t>(w - base);
    *source++ = static_cast<std::uint32_t>(at);
  };
  // A form of the table in one move of kCopied bytes (nearly every one
  // is that short), rather than a call of memcpy.
  const auto put_form = [&w](std::string_view folded) {
    // All kCopied bytes are written, but w moves by the form's own length, so the next form
    // overwrites the excess. The last form needs the extra room in text, and the read needs the
    // padding behind bytes_.
    if (folded.size() <= kCopied)
      std::memcpy(w, folded.data(), kCopied);
    else
      std::memcpy(w, folded.data(), folded.size());
    w += folded.size();
  };
  // For the strings of pairs_, which have no padding behind them: only their own bytes are read.
  const auto put = [&w](std::string_view folded) {
    std::memcpy(w, folded.data(), folded.size());
    w += folded.size();
  };
  std::size_t i = 0;
  while (i < sjis.size()) {
    const auto b = static_cast<unsigned char>(sjis[i]);
    mark(i);
    // A lead byte takes whatever byte follows it. As the last byte of the text it falls through to
    // its own entry, U+FFFD.
    if (IsSjisLead(b) && i + 1 < sjis.size()) {
      put_form(FoldOf(b << 8 | static_cast<unsigned char>(sjis[i + 1])));
      i += 2;
      continue;
    }
    if (b >= kKanaFirst && b <= kKanaLast && i + 1 < sjis.size()) {
      const auto m = static_cast<unsigned char>(sjis[i + 1]);
      if (m == kVoicedMark || m == kSemiVoicedMark) {
        const std::string& pair =
            pairs_[(b - kKanaFirst) * 2 + (m - kVoicedMark)];
        if (!pair.empty()) {
          put(pair);
          i += 2;
          continue;
        }
      }
    }
    put_form(FoldOf(b));
    ++i;
  }
  mark(sjis.size());
  text->resize(static_cast<std::size_t>(w - base));
  if (starts) {
    starts->resize(static_cast<std::size_t>(start - starts->data()));
    sources->resize(static_cast<std::size_t>(source - sources->data()));
  }
}

std::size_t SjisFolder::CharacterSize(std::string_view sjis,
                                      std::size_t at) const {
  if (at + 1 >= sjis.size()) return 1;
  const auto b = static_cast<unsigned char>(sjis[at]);
  if (IsSjisLead(b)) return 2;
  const auto m = static_cast<unsigned char>(sjis[at + 1]);
  // ｶﾞ gives 2 and ｱﾞ gives 1, its mark being the next character, just as FoldInto steps.
  if (b >= kKanaFirst && b <= kKanaLast &&
      (m == kVoicedMark || m == kSemiVoicedMark) &&
      !pairs_[(b - kKanaFirst) * 2 + (m - kVoicedMark)].empty())
    return 2;
  return 1;
}

void SjisFolder::Fold(std::string_view sjis, FoldedText* out) const {
  FoldInto(sjis, &out->text, &out->starts, &out->sources);
}

std::string SjisFolder::Fold(std::string_view sjis) const {
  FoldedText folded;
  Fold(sjis, &folded);
  return folded.text;
}

// The reference is into the folder, or to one shared empty list when no character folds to the
// code point, so it stays valid after the call.
const std::vector<std::string>& SjisFolder::SourcesOf(char32_t cp) const {
  static const std::vector<std::string> none;
  const auto it = std::lower_bound(
      sources_.begin(), sources_.end(), cp,
      [](const auto& entry, char32_t value) { return entry.first < value; });
  return it != sources_.end() && it->first == cp ? it->second : none;
}

}  // namespace zv
