/*
 * Finds which earlier message a mail answers and builds its chain of ancestors, working from
 * titles and hashes. ReadThreadKeys turns a message's title and token into hashes; ThreadWants
 * collects the keys that replies look up; ThreadIndex::Links follows a matching hash to a parent
 * and climbs on through parents_, and ThreadIndex::Add records the message for later ones. For
 * each message Links comes before Add, since its result is what Add stores as the parent.
 * MayBeReply is a byte test on Shift-JIS text that shares none of this state, while the title
 * readers work on UTF-8.
 */
#include "export/core/mail_threads.h"

#include <algorithm>
#include <cstring>

#include "export/core/message_id_set.h"
#include "foundation/core/ascii.h"

namespace zv {

namespace {

// The ASCII character at text[at], full-width forms (U+FF01 to U+FF5E)
// and the ideographic blank read as their ASCII ones, and its length in
// bytes; 0 and length 1 for anything else.
char AsciiAt(std::string_view text, std::size_t at, std::size_t* length) {
  *length = 1;
  // Unsigned, because a plain char may be signed and bytes from 0x80 up would then compare as
  // negative.
  const auto byte = [&](std::size_t i) {
    return static_cast<unsigned char>(text[at + i]);
  };
  if (byte(0) < 0x80) return text[at];
  if (at + 3 > text.size()) return 0;
  *length = 3;
  if (byte(0) == 0xE3 && byte(1) == 0x80 && byte(2) == 0x80) return ' ';
  // "Ｒ" is EF BC B2, so 0x21 + 0xB2 - 0x81 gives 0x52, 'R'. The lowercase letters lie in the next
  // block, where "ｅ", EF BD 85, gives 0x65.
  if (byte(0) == 0xEF && byte(1) == 0xBC && byte(2) >= 0x81 && byte(2) <= 0xBF)
    return static_cast<char>(0x21 + byte(2) - 0x81);
  if (byte(0) == 0xEF && byte(1) == 0xBD && byte(2) >= 0x80 && byte(2) <= 0x9E)
    return static_cast<char>(0x60 + byte(2) - 0x80);
  *length = 1;
  return 0;
}

// Reads `shape` at text[*at] ("re:" and the like, any letter case, full-
// or half-width); on success moves *at past it.
bool Take(std::string_view text, std::size_t* at, std::string_view shape) {
  std::size_t pos = *at;
  for (char want : shape) {
    if (pos >= text.size()) return false;
    std::size_t length = 0;
    // A character that is not ASCII reads as 0, which equals no character of the shapes used here;
    // *at is still untouched on this return.
    if (AsciiLower(AsciiAt(text, pos, &length)) != want) return false;
    pos += length;
  }
  *at = pos;
  return true;
}

void SkipBlanks(std::string_view text, std::size_t* at) {
  while (Take(text, at, " ")) {
  }
}

std::string_view TrimEndBlanks(std::string_view text) {
  while (true) {
    if (text.ends_with(' '))
      text.remove_suffix(1);
    else if (text.ends_with("\u3000"))
      text.remove_suffix(3);
    else
      return text;
  }
}

// Makes "0615" and "615" one number and keeps a single 0 of "000". An empty string would come back
// as "0" too, so both callers test for empty first.
std::string WithoutLeadingZeros(std::string digits) {
  const std::size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? "0" : digits.substr(first);
}

// The digits of a number token ("#1204" -> "1204"); empty for none.
std::string TokenNumber(std::string_view token) {
  std::size_t at = token.find('#');
  if (at == std::string_view::npos) return {};
  std::string digits;
  for (++at; at < token.size() && IsDigit(token[at]); ++at) digits += token[at];
  return digits.empty() ? digits : WithoutLeadingZeros(digits);
}

// The key of an entry's subject base or number, as ThreadWants holds it.
constexpr std::uint64_t kSubjectKey = 1, kNumberKey = 2;
std::uint64_t ThreadKey(std::uint64_t entry_hash, std::string_view part,
                        std::uint64_t kind) {
  // The multiplication keeps entry and part from being interchangeable, and kind keeps a subject
  // "615" apart from the number 615 of the same entry.
  std::uint64_t x =
      entry_hash ^ (MessageIdHash(part) * 0x9E3779B97F4A7C15u) ^ kind;
  // splitmix64's finish: the low bits choose the slot.
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9u;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBu;
  return x ^ (x >> 31);
}

// Reply marks ending at `end` (exclusive) of bytes p: the byte or the
// full-width pair of one of the ASCII letters (lowercase) given, or
// of their full-width forms (the pairs' second bytes).
bool LetterEndsAt(const unsigned char* p, std::size_t end, char letter,
                  unsigned char wide_upper, unsigned char wide_lower) {
  // Setting bit 0x20 folds 'R' (0x52) onto 'r' (0x72).
  if (end >= 1 && (p[end - 1] | 0x20) == static_cast<unsigned char>(letter))
    return true;
  return end >= 2 && p[end - 2] == 0x82 &&
         (p[end - 1] == wide_upper || p[end - 1] == wide_lower);
}

bool ReplyBefore(const unsigned char* p, std::size_t mark) {
  // "e" or "Ｅ"/"ｅ" (82 64, 82 85), and before it "r" or "Ｒ"/"ｒ"
  // (82 71, 82 92).
  for (const std::size_t e : {std::size_t{1}, std::size_t{2}}) {
    // Keeps the reads below from reaching before the start of the text.
    if (mark < e) continue;
    const bool is_e = e == 1 ? (p[mark - 1] | 0x20) == 'e'
                             : p[mark - 2] == 0x82 &&
                                   (p[mark - 1] == 0x64 || p[mark - 1] == 0x85);
    if (is_e && LetterEndsAt(p, mark - e, 'r', 0x71, 0x92)) return true;
  }
  return false;
}

}  // namespace

// Looks for a mark and tests the bytes before it, in three stretches: the first places one by one,
// then 16 at a time, then the tail. It does not follow character boundaries, so the second byte of
// a two-byte character may pass for a letter; true is therefore no proof of a reply.
bool MayBeReply(std::string_view sjis) {
  const auto* p = reinterpret_cast<const unsigned char*>(sjis.data());
  const std::size_t n = sjis.size();
  // ":" "#", or "：" "＃" (81 46, 81 94), at i.
  const auto mark_at = [p, n](std::size_t i) {
    const unsigned char c = p[i];
    return c == ':' || c == '#' ||
           (c == 0x81 && i + 1 < n && (p[i + 1] == 0x46 || p[i + 1] == 0x94));
  };
  constexpr std::size_t kEdge = 4;  // bytes a shape reaches back
  for (std::size_t i = 2; i < n && i < kEdge; ++i)
    if (mark_at(i) && ReplyBefore(p, i)) return true;
  // The same test on 16 bytes at a time (GCC's vectors: SSE2 or what
  // the machine has).
  using Bytes = unsigned char __attribute__((vector_size(16)));
  // Copied with memcpy because p + at need not be aligned for a vector.
  const auto load = [p](std::size_t at) {
    Bytes v;
    std::memcpy(&v, p + at, sizeof v);
    return v;
  };
  std::size_t i = kEdge;
  // next reads up to byte i + 16, hence the 17 bytes, and b4 reads from i - 4, hence the start at
  // kEdge. With 21 bytes, one round tests places 4 to 19 and leaves byte 20 to the last test
  // below.
  for (; i + 17 <= n; i += 16) {
    const Bytes c = load(i), next = load(i + 1), b1 = load(i - 1),
                b2 = load(i - 2), b3 = load(i - 3), b4 = load(i - 4);
    const auto mark = (c == ':') | (c == '#') |
                      ((c == 0x81) & ((next == 0x46) | (next == 0x94)));
    const auto e1 = (b1 | 0x20) == 'e';
    const auto e2 = (b2 == 0x82) & ((b1 == 0x64) | (b1 == 0x85));
    // r1 goes with an e of one byte, so its r ends at b2; r2 goes with an e of two bytes, so its r
    // ends at b3. Paired otherwise, letters that do not touch would match.
    const auto r1 =
        ((b2 | 0x20) == 'r') | ((b3 == 0x82) & ((b2 == 0x71) | (b2 == 0x92)));
    const auto r2 =
        ((b3 | 0x20) == 'r') | ((b4 == 0x82) & ((b3 == 0x71) | (b3 == 0x92)));
    const auto hit = mark & ((e1 & r1) | (e2 & r2));
    // A lane that matched is all ones and the others are zero, so a nonzero half means a hit
    // somewhere in the 16 places.
    std::uint64_t halves[2];
    std::memcpy(halves, &hit, sizeof halves);
    if ((halves[0] | halves[1]) != 0) return true;
  }
  for (; i + 1 < n; ++i)
    if (mark_at(i) && ReplyBefore(p, i)) return true;
  // The last byte: a mark of one byte only.
  return n > kEdge && (p[n - 1] == ':' || p[n - 1] == '#') &&
         ReplyBefore(p, n - 1);
}

void ThreadWants::Add(const ThreadKeys& keys) {
  // The 0 is a filler: Holds asks only whether the key is there.
  if (keys.answers || keys.reply) keys_.Add(keys.wanted_key, 0);
}

// Each round takes blanks and one mark, so "Re: RE: plan " gives the base "plan" with reply set. A
// title of marks alone gives an empty base, which ReadThreadKeys does not count as a subject.
ReplySubject SplitReplySubject(std::string_view utf8) {
  ReplySubject subject;
  std::size_t at = 0;
  while (true) {
    SkipBlanks(utf8, &at);
    // A failed Take leaves at on the first byte that is not blank, where the base begins.
    if (!Take(utf8, &at, "re:")) break;
    subject.reply = true;
  }
  subject.base = TrimEndBlanks(utf8.substr(at));
  return subject;
}

std::optional<std::string> AnsweredNumber(std::string_view utf8) {
  std::size_t at = 0;
  SkipBlanks(utf8, &at);
  if (!Take(utf8, &at, "re#")) return std::nullopt;
  std::string digits;
  while (at < utf8.size()) {
    std::size_t length = 0;
    const char c = AsciiAt(utf8, at, &length);
    // AsciiAt gives 0 for other characters, which ends the number as a blank or a letter does. A
    // full-width digit moves at by 3 bytes.
    if (!IsDigit(c)) break;
    digits += c;
    at += length;
  }
  if (digits.empty()) return std::nullopt;
  return WithoutLeadingZeros(digits);
}

namespace {

constexpr std::size_t kHexDigits = 32;

// Reads 16 digits without a bounds check, so the caller must know that they lie within text.
// Capitals are refused: AppendHex writes lowercase, and an ID with capitals would not come back as
// it went in.
bool HexAt(std::string_view text, std::size_t at, std::uint64_t* value) {
  *value = 0;
  for (std::size_t i = at; i < at + kHexDigits / 2; ++i) {
    const char c = text[i];
    const int digit = c >= '0' && c <= '9'   ? c - '0'
                      : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                             : -1;
    if (digit < 0) return false;
    *value = *value << 4 | static_cast<std::uint64_t>(digit);
  }
  return true;
}

void AppendHex(std::string& out, std::uint64_t value) {
  static constexpr char kDigits[] = "0123456789abcdef";
  // Writes 16 digits whatever the value, highest first, so leading zeros survive the round trip.
  for (int shift = 60; shift >= 0; shift -= 4)
    out += kDigits[value >> shift & 15];
}

}  // namespace

// Gives a new number on each call, even for an ID added before; only the rests are shared.
std::uint32_t CompactIds::Add(std::string_view id) {
  Packed packed;
  std::string_view rest = id;
  // More than 33 characters means "<", 32 digits and at least one more, so both HexAt calls stay
  // inside the ID. If either fails, hex stays false, the whole ID goes to the table and Text
  // ignores high and low.
  if (id.size() > kHexDigits + 1 && id[0] == '<' &&
      HexAt(id, 1, &packed.high) &&
      HexAt(id, 1 + kHexDigits / 2, &packed.low)) {
    packed.hex = true;
    rest = id.substr(1 + kHexDigits);
  }
  // Offers the next free place in rests_ as the number; for a known rest emplace keeps the old
  // one. So rests_ may grow only when the insertion took place, or numbers and places would drift
  // apart.
  const auto [at, added] = rest_numbers_.emplace(
      std::string(rest), static_cast<std::uint32_t>(rests_.size()));
  if (added) rests_.emplace_back(rest);
  packed.rest = at->second;
  ids_.push_back(packed);
  return static_cast<std::uint32_t>(ids_.size() - 1);
}

std::string CompactIds::Text(std::uint32_t number) const {
  const Packed& packed = ids_[number];
  if (!packed.hex) return rests_[packed.rest];
  std::string text = "<";
  AppendHex(text, packed.high);
  AppendHex(text, packed.low);
  return text + rests_[packed.rest];
}

ThreadKeys ReadThreadKeys(const std::string& entry, bool numbered,
                          std::string_view token, std::string_view title_utf8) {
  ThreadKeys keys;
  keys.entry = MessageIdHash(entry);
  const ReplySubject s = SplitReplySubject(title_utf8);
  // Without this test, messages with blank titles would all be recorded under one subject.
  if (!s.base.empty()) {
    keys.has_subject = true;
    keys.subject = MessageIdHash(s.base);
    keys.subject_key = ThreadKey(keys.entry, s.base, kSubjectKey);
  }
  const std::string own = TokenNumber(token);
  if (!own.empty()) {
    keys.has_number = true;
    keys.number = MessageIdHash(own);
    keys.number_key = ThreadKey(keys.entry, own, kNumberKey);
  }
  if (const std::optional<std::string> answered =
          numbered ? AnsweredNumber(title_utf8) : std::nullopt) {
    keys.answers = true;
    // own is empty when the token has no number, but an answered number never is, so a missing
    // number cannot count as a match.
    keys.answers_own = *answered == own;
    keys.answered = MessageIdHash(*answered);
    // Built the same way as number_key of the message answered, which is how Wanted recognises
    // that message when it is added.
    keys.wanted_key = ThreadKey(keys.entry, *answered, kNumberKey);
  } else if (s.reply && !s.base.empty()) {
    keys.reply = true;
    keys.wanted_key = keys.subject_key;
  }
  return keys;
}

ThreadLinks ThreadIndex::Links(const std::string& entry, bool numbered,
                               std::string_view token,
                               std::string_view title_utf8,
                               const std::string& id) const {
  return Links(ReadThreadKeys(entry, numbered, token, title_utf8), id);
}

void ThreadIndex::Add(const std::string& entry, std::string_view token,
                      std::string_view title_utf8, const std::string& id,
                      const ThreadLinks& links) {
  // Add never looks at what a message answers: "numbered" is moot.
  Add(ReadThreadKeys(entry, false, token, title_utf8), id, links);
}

// Looks the parent up by number or subject, then climbs parents_ from child to parent. For D
// answering C, with C under B and B under A, the list grows as C, B, A and is turned round to A,
// B, C.
ThreadLinks ThreadIndex::Links(const ThreadKeys& keys,
                               const std::string& id) const {
  ThreadLinks links;
  if (!keys.answers && !keys.reply) return links;
  const auto found = entries_.find(keys.entry);
  if (found == entries_.end()) return links;
  const Entry& e = found->second;
  std::optional<std::uint32_t> parent;
  if (keys.answers) {
    const std::uint32_t* n = e.by_number.Find(keys.answered);
    // A title that answers the message's own number gets no parent, whichever message holds that
    // number.
    if (n && !keys.answers_own) parent = *n;
  } else if (const std::uint32_t* b = e.by_subject.Find(keys.subject)) {
    parent = *b;
  }
  if (!parent) return links;
  std::string text = ids_.Text(*parent);
  // The entry may already hold this very ID when a message is stored twice; it must not become its
  // own parent.
  if (text == id) return links;
  links.references.push_back(text);
  // Climbing starts at the nearest ancestor, so the limit cuts off the oldest ones.
  for (const std::uint32_t* up = parents_.Find(MessageIdHash(text));
       up && links.references.size() < kMostReferences;
       up = parents_.Find(MessageIdHash(text))) {
    text = ids_.Text(*up);
    if (text == id ||
        std::find(links.references.begin(), links.references.end(), text) !=
            links.references.end())
      break;  // a loop of ids made by messages stored twice
    links.references.push_back(text);
  }
  std::reverse(links.references.begin(), links.references.end());
  return links;
}

// Call it after Links for the same message: recorded first, a reply would find itself as the
// latest of its subject and lose its parent.
void ThreadIndex::Add(const ThreadKeys& keys, const std::string& id,
                      const ThreadLinks& links) {
  const bool subject_kept = keys.has_subject && Wanted(keys.subject_key);
  const bool number_kept = keys.has_number && Wanted(keys.number_key);
  if (subject_kept || number_kept) {
    Entry& e = entries_[keys.entry];
    std::optional<std::uint32_t> own;
    // Stores the ID at most once, so subject and number share one copy in ids_, and only when one
    // of them really needs it.
    const auto own_number = [&] {
      if (!own) own = ids_.Add(id);
      return *own;
    };
    // A later message replaces the earlier one under a subject, while a number stays with the
    // first message that had it.
    if (subject_kept) e.by_subject.Set(keys.subject, own_number());
    if (number_kept && !e.by_number.Find(keys.number))
      e.by_number.Add(keys.number, own_number());
  }
  // Done whether or not the message was kept above. The first parent recorded for an ID stays, and
  // an ID is not put under itself.
  if (!links.references.empty() && links.references.back() != id &&
      !parents_.Find(MessageIdHash(id)))
    parents_.Add(MessageIdHash(id), ids_.Add(links.references.back()));
}

}  // namespace zv
