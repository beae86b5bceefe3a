#include "foundation/core/sjis_utf8.h"

#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

namespace zv {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() const { return cd_; }
  void Reset() {
    if (ok()) iconv(cd_, nullptr, nullptr, nullptr, nullptr);
  }

  // Converts as much as it can; on a byte sequence it cannot convert it
  // stops and leaves `in` at that place.
  bool Run(std::string_view& in, std::string& out) {
    char buffer[1024];
    while (!in.empty()) {
      char* src = const_cast<char*>(in.data());
      size_t src_left = in.size();
      char* dst = buffer;
      size_t dst_left = sizeof buffer;
      const size_t r = iconv(cd_, &src, &src_left, &dst, &dst_left);
      out.append(buffer, static_cast<size_t>(dst - buffer));
      in.remove_prefix(in.size() - src_left);
      if (r == static_cast<size_t>(-1) && errno != E2BIG) return false;
    }
    return true;
  }

 private:
  iconv_t cd_;
};

// True when the form holds no byte the control rule may replace.
bool Plain(std::string_view utf8) {
  for (const char ch : utf8) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F || c == 0xC2) return false;
  }
  return true;
}

// Every character's UTF-8 form, taken once from iconv, so that texts
// convert by table look-ups alone, byte for byte as iconv converts them.
// A character is a byte iconv converts alone, or a byte it takes as the
// lead of two (incomplete alone) with the byte after it.
class SjisTable {
 public:
  static const SjisTable& Instance() {
    static const SjisTable table;
    return table;
  }
  bool ok() const { return ok_; }

  // The character at the start of `in` (not empty): its UTF-8 form and
  // its length in bytes, 0 when it does not convert (its first byte is
  // then one U+FFFD).
  std::size_t At(std::string_view in, std::string_view* utf8) const {
    const auto b = static_cast<unsigned char>(in[0]);
    const Entry& single = singles_[b];
    if (single.size > 0) {
      *utf8 = single.View();
      return 1;
    }
    if (lead_index_[b] >= 0 && in.size() >= 2) {
      const Entry& pair =
          forms_[256 + static_cast<std::size_t>(lead_index_[b]) * 256 +
                 static_cast<unsigned char>(in[1])];
      if (pair.size > 0) {
        *utf8 = pair.View();
        return 2;
      }
    }
    return 0;
  }

  // A character's form: its bytes (room for kEntryBytes, the rest
  // zero), their count, and whether none of them is one the control
  // rule may replace: eight bytes, written out in one move.
  static constexpr std::size_t kEntryBytes = 6;
  struct Form {
    char bytes[kEntryBytes] = {};
    std::uint8_t size = 0;
    bool plain = false;
    std::string_view View() const { return {bytes, size}; }
  };
  static_assert(sizeof(Form) == 8);
  // The forms, copied out of the table for a loop whose writes the
  // compiler cannot tell from the table's members: every byte's, then
  // 256 for each lead byte.
  struct Forms {
    const Form* all;
    const std::int16_t* lead_index;
    const Form* replacement;
    // The form of the character at p, which has a byte after it (the
    // replacement's, one byte, when it does not convert), and its bytes.
    // Where the next character starts hangs on the lead byte alone and
    // no branch asks for its kind, which text mixes at random.
    // kPlainLeads: the lead bytes are 0x81-0x9F and 0xE0-0xFC, told by
    // arithmetic, so that where the next character starts waits for no
    // table look-up.
    template <bool kPlainLeads>
    const Form& Before(const char* p, std::size_t* width) const {
      const auto b =
          static_cast<std::ptrdiff_t>(static_cast<unsigned char>(p[0]));
      const auto t =
          static_cast<std::ptrdiff_t>(static_cast<unsigned char>(p[1]));
      const std::ptrdiff_t lead = lead_index[b];
      const std::ptrdiff_t pair =
          kPlainLeads ? static_cast<std::ptrdiff_t>(
                            static_cast<std::size_t>(b - 0x81) < 0x1F) |
                            static_cast<std::ptrdiff_t>(
                                static_cast<std::size_t>(b - 0xE0) < 0x1D)
                      : static_cast<std::ptrdiff_t>(lead >= 0);
      const std::ptrdiff_t index = b + (-pair & (256 + lead * 256 + t - b));
      *width = static_cast<std::size_t>(1 + pair);
      const Form& f = all[index];
      if (f.size > 0) [[likely]]
        return f;
      *width = 1;
      return *replacement;
    }
    // The same for the text's last byte.
    const Form& Last(const char* p) const {
      const Form& f = all[static_cast<unsigned char>(*p)];
      return f.size > 0 ? f : *replacement;
    }
  };
  Forms forms() const { return {forms_.data(), lead_index_, &replacement_}; }
  // True when the lead bytes are 0x81-0x9F and 0xE0-0xFC.
  bool plain_leads() const { return plain_leads_; }
  // The most bytes a form takes per byte of its character.
  std::size_t room() const { return room_; }

  // True when the printable ASCII bytes are their own forms.
  bool ascii_as_is() const { return ascii_as_is_; }

 private:
  using Entry = Form;

  SjisTable() {
    std::fill(std::begin(lead_index_), std::end(lead_index_), -1);
    Converter conv("UTF-8", "CP932");
    ok_ = conv.ok();
    if (!ok_) return;
    // The bytes iconv takes for a character's whole form; 0 when not.
    const auto convert = [&conv](std::string_view in, Entry* entry) {
      conv.Reset();
      std::string out;
      std::string_view rest = in;
      if (!conv.Run(rest, out) || !rest.empty() || out.empty() ||
          out.size() > sizeof entry->bytes)
        return false;
      std::memcpy(entry->bytes, out.data(), out.size());
      entry->size = static_cast<std::uint8_t>(out.size());
      entry->plain = Plain(out);
      return true;
    };
    std::vector<unsigned char> leads;
    for (unsigned b = 0; b < 256; ++b) {
      const char c = static_cast<char>(b);
      if (convert(std::string_view(&c, 1), &singles_[b])) continue;
      // Incomplete alone: a lead byte.
      conv.Reset();
      char* src = const_cast<char*>(&c);
      std::size_t src_left = 1;
      char buffer[16];
      char* dst = buffer;
      std::size_t dst_left = sizeof buffer;
      const std::size_t r = iconv(conv.get(), &src, &src_left, &dst, &dst_left);
      if (r == static_cast<std::size_t>(-1) && errno == EINVAL) {
        lead_index_[b] = static_cast<std::int16_t>(leads.size());
        leads.push_back(static_cast<unsigned char>(b));
      }
    }
    ascii_as_is_ = true;
    for (unsigned b = 0x20; b < 0x7F; ++b) {
      const char c = static_cast<char>(b);
      if (singles_[b].View() != std::string_view(&c, 1)) ascii_as_is_ = false;
    }
    // Built here, kept only in forms_: a second copy was 100 KiB more in
    // every process that converts a text.
    std::vector<Entry> pairs(leads.size() * 256);
    for (std::size_t l = 0; l < leads.size(); ++l) {
      for (unsigned t = 0; t < 256; ++t) {
        const char two[2] = {static_cast<char>(leads[l]), static_cast<char>(t)};
        convert(std::string_view(two, 2), &pairs[l * 256 + t]);
      }
    }
    std::memcpy(replacement_.bytes, kReplacement.data(), kReplacement.size());
    replacement_.size = static_cast<std::uint8_t>(kReplacement.size());
    replacement_.plain = true;
    room_ = kReplacement.size();
    for (const Entry& e : singles_)
      room_ = std::max<std::size_t>(room_, e.size);
    for (const Entry& e : pairs)
      room_ = std::max<std::size_t>(room_, (e.size + 1) / 2);
    plain_leads_ = true;
    for (unsigned b = 0; b < 256; ++b)
      if ((lead_index_[b] >= 0) !=
          ((b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)))
        plain_leads_ = false;
    forms_.assign(std::begin(singles_), std::end(singles_));
    forms_.insert(forms_.end(), pairs.begin(), pairs.end());
  }

  bool ok_ = false;
  bool ascii_as_is_ = false;
  Entry singles_[256];
  std::int16_t lead_index_[256];  // -1 for a byte that leads none
  std::vector<Form> forms_;       // singles_, then 256 per lead byte
  Form replacement_;              // U+FFFD
  std::size_t room_ = kEntryBytes;
  bool plain_leads_ = false;
};

// The high bit of each of the eight bytes at p that is not printable
// ASCII (0x20 to 0x7E), and maybe of bytes after the first such one: a
// byte below 0x20 borrows into its high bit, and so does the 0 that a
// DEL leaves after the XOR, no lower byte borrowing before the first.
std::uint64_t NotPrintableBits(const char* p) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kHigh = 0x8080808080808080ULL;
  std::uint64_t x = 0;
  std::memcpy(&x, p, sizeof x);
  const std::uint64_t del = x ^ (0x7F * kOnes);
  return ((x - 0x20 * kOnes) | x | (del - kOnes)) & kHigh;
}

// True when the text is printable ASCII alone, eight bytes at a time.
bool PrintableAscii(std::string_view text) {
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8)
    if (NotPrintableBits(text.data() + i) != 0) return false;
  for (; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c >= 0x7F) return false;
  }
  return true;
}

// True when the text is printable ASCII and TABs alone: each TAB is
// taken for a blank (0x09 | 0x20 is printable) where an exact test for
// a zero byte of x ^ TABs finds it.
bool PrintableAsciiOrTabs(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kLow = 0x7F7F7F7F7F7F7F7FULL;
  std::size_t i = 0;
  for (; i + 8 <= text.size(); i += 8) {
    std::uint64_t x = 0;
    std::memcpy(&x, text.data() + i, sizeof x);
    const std::uint64_t t = x ^ ('\t' * kOnes);
    const std::uint64_t tabs = ~(((t & kLow) + kLow) | t | kLow);
    x |= tabs >> 2;
    char bytes[sizeof x];
    std::memcpy(bytes, &x, sizeof x);
    if (NotPrintableBits(bytes) != 0) return false;
  }
  for (; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if ((c < 0x20 || c >= 0x7F) && c != '\t') return false;
  }
  return true;
}

// Appends the UTF-8 form of the text, each byte that does not convert
// as one U+FFFD, writing through a pointer into room made ahead: the
// table's room() a byte and a form's whole entry past the last.
// `odd(utf8, rest, out)` appends the forms that hold a control byte,
// `rest` the text after it; null to take them as they are.
template <bool kPlainLeads, typename Odd>
void ConvertForms(const SjisTable& table, std::string_view sjis,
                  std::string* out, const Odd* odd);

template <typename Odd>
void Convert(const SjisTable& table, std::string_view sjis, std::string* out,
             const Odd* odd) {
  // Numbers, dates, tokens: their own forms.
  if (table.ascii_as_is() && PrintableAscii(sjis)) {
    out->append(sjis);
    return;
  }
  if (table.plain_leads())
    ConvertForms<true, Odd>(table, sjis, out, odd);
  else
    ConvertForms<false, Odd>(table, sjis, out, odd);
}

// How many bytes at p (eight of them readable) are printable ASCII
// before the first that is not: the lowest bit of NotPrintableBits is
// that byte's.
std::size_t PrintableAsciiRun(const char* p) {
  if constexpr (std::endian::native != std::endian::little) {
    const auto c = static_cast<unsigned char>(*p);
    return c >= 0x20 && c < 0x7F ? 1 : 0;
  } else {
    const std::uint64_t stops = NotPrintableBits(p);
    return stops == 0 ? 8
                      : static_cast<std::size_t>(std::countr_zero(stops)) / 8;
  }
}

template <bool kPlainLeads, typename Odd>
void ConvertForms(const SjisTable& table, std::string_view sjis,
                  std::string* out, const Odd* odd) {
  const std::size_t room = table.room();
  constexpr std::size_t kSlack = sizeof(SjisTable::Form);
  // Room ahead of w for the rest: room() for each byte and kSlack; a
  // run of ASCII is copied eight bytes at a time, its own length taken.
  static_assert(kSlack >= 1);
  const bool ascii = table.ascii_as_is();
  std::size_t at = out->size();
  out->resize(at + sjis.size() * room + kSlack);
  char* w = out->data() + at;
  const char* p = sjis.data();
  const char* const end = p + sjis.size();
  const SjisTable::Forms forms = table.forms();
  std::string piece;  // an odd form's text: a few bytes, no allocation
  while (p < end) {
    // Within kanji the first byte tells that no run starts here.
    if (ascii && end - p >= 8 &&
        static_cast<unsigned char>(*p - 0x20) < 0x7F - 0x20) {
      const std::size_t run = PrintableAsciiRun(p);
      if (run > 0) {
        std::memcpy(w, p, 8);
        w += run;
        p += run;
        continue;
      }
    }
    std::size_t width = 1;
    const SjisTable::Form& form =
        end - p >= 2 ? forms.Before<kPlainLeads>(p, &width) : forms.Last(p);
    p += width;
    if (form.plain || !odd) {
      std::memcpy(w, &form, sizeof form);
      w += form.size;
      continue;
    }
    // The rare form with a control byte (and every LF and TAB of a text
    // of lines): written in its place when it takes no more than the
    // room its bytes had, else appended and the room made again.
    const std::string_view rest(p, static_cast<std::size_t>(end - p));
    piece.clear();
    (*odd)(form.View(), rest, &piece);
    if (piece.size() <= width * room) {
      std::memcpy(w, piece.data(), piece.size());
      w += piece.size();
      continue;
    }
    out->resize(static_cast<std::size_t>(w - out->data()));
    out->append(piece);
    at = out->size();
    out->resize(at + rest.size() * room + kSlack);
    w = out->data() + at;
  }
  out->resize(static_cast<std::size_t>(w - out->data()));
}

}  // namespace

void AppendSjisAsUtf8(std::string_view sjis, std::string* out) {
  const SjisTable& table = SjisTable::Instance();
  if (!table.ok()) {
    out->append(sjis);
    return;
  }
  using Odd = void(std::string_view, std::string_view, std::string*);
  Convert<Odd>(table, sjis, out, nullptr);
}

std::string SjisToUtf8(std::string_view sjis) {
  std::string out;
  out.reserve(sjis.size() + sjis.size() / 2);
  AppendSjisAsUtf8(sjis, &out);
  return out;
}

namespace {

// Appends utf8 with the control characters `kept` does not keep as
// U+FFFD; `lf_after`: a LF follows the text.
void AppendReplacingControls(std::string_view utf8, KeptControls kept,
                             bool lf_after, std::string* out) {
  const bool lines =
      kept == KeptControls::kTabAndLineEnds || kept == KeptControls::kTabAndLf;
  const bool cr_before_lf = kept == KeptControls::kTabAndLineEnds;
  const bool blanks = kept == KeptControls::kLineBreaksAsBlanks;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    const bool next_is_lf =
        i + 1 < utf8.size() ? utf8[i + 1] == '\n' : lf_after;
    if (blanks && (c == '\t' || c == '\n' || c == '\r')) {
      *out += ' ';
    } else if (c < 0x20 || c == 0x7F) {
      const bool keep = lines && (c == '\t' || c == '\n' ||
                                  (cr_before_lf && c == '\r' && next_is_lf));
      if (keep)
        *out += static_cast<char>(c);
      else
        *out += kReplacement;
    } else if (c == 0xC2 && i + 1 < utf8.size() &&
               static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
      *out += kReplacement;  // a C1 character, two bytes in UTF-8
      ++i;
    } else {
      *out += static_cast<char>(c);
    }
  }
}

}  // namespace

std::string ReplaceControlCharacters(std::string_view utf8, KeptControls kept) {
  std::string out;
  out.reserve(utf8.size());
  AppendReplacingControls(utf8, kept, false, &out);
  return out;
}

void AppendTerminalText(std::string_view sjis, KeptControls kept,
                        std::string* out) {
  const SjisTable& table = SjisTable::Instance();
  if (!table.ok()) {
    AppendReplacingControls(sjis, kept, false, out);
    return;
  }
  const bool lines =
      kept == KeptControls::kTabAndLineEnds || kept == KeptControls::kTabAndLf;
  const auto odd = [&](std::string_view utf8, std::string_view rest,
                       std::string* to) {
    // The line ends and TABs of a text of lines, most of what comes here.
    if (lines && utf8.size() == 1 && (utf8[0] == '\n' || utf8[0] == '\t')) {
      *to += utf8[0];
      return;
    }
    std::string_view next;
    const bool lf_after =
        !rest.empty() && table.At(rest, &next) > 0 && next.starts_with('\n');
    AppendReplacingControls(utf8, kept, lf_after, to);
  };
  Convert(table, sjis, out, &odd);
}

void AppendTerminalFields(std::string_view sjis, KeptControls kept,
                          std::string* out) {
  const SjisTable& table = SjisTable::Instance();
  // Numbers, tokens, ASCII names and the TABs between them: their own
  // forms, as each field alone gives them.
  if (table.ok() && table.ascii_as_is() && PrintableAsciiOrTabs(sjis)) {
    out->append(sjis);
    return;
  }
  for (std::size_t tab; (tab = sjis.find('\t')) != std::string_view::npos;
       sjis.remove_prefix(tab + 1)) {
    AppendTerminalText(sjis.substr(0, tab), kept, out);
    *out += '\t';
  }
  AppendTerminalText(sjis, kept, out);
}

std::string SjisToTerminalText(std::string_view sjis, KeptControls kept) {
  std::string out;
  out.reserve(sjis.size() + sjis.size() / 2);
  AppendTerminalText(sjis, kept, &out);
  return out;
}

std::optional<std::string> Utf8ToSjis(std::string_view utf8) {
  Converter conv("CP932", "UTF-8");
  std::string out;
  if (!conv.ok() || !conv.Run(utf8, out)) return std::nullopt;
  return out;
}

namespace {

// The UTF-8 forms of input methods with their code page 932 twins.
constexpr struct {
  std::string_view from, to;
} kCp932Forms[] = {
    {"\xE3\x80\x9C", "\xEF\xBD\x9E"},  // U+301C -> U+FF5E
    {"\xE2\x88\x92", "\xEF\xBC\x8D"},  // U+2212 -> U+FF0D
    {"\xE2\x80\x94", "\xE2\x80\x95"},  // U+2014 -> U+2015
    {"\xE2\x80\x96", "\xE2\x88\xA5"},  // U+2016 -> U+2225
    {"\xC2\xA2", "\xEF\xBF\xA0"},      // U+00A2 -> U+FFE0
    {"\xC2\xA3", "\xEF\xBF\xA1"},      // U+00A3 -> U+FFE1
    {"\xC2\xAC", "\xEF\xBF\xA2"},      // U+00AC -> U+FFE2
};

std::string ToCp932Forms(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    bool mapped = false;
    for (const auto& form : kCp932Forms) {
      if (utf8.substr(i).starts_with(form.from)) {
        out += form.to;
        i += form.from.size();
        mapped = true;
        break;
      }
    }
    if (!mapped) out += utf8[i++];
  }
  return out;
}

// The UTF-8 character at the start of text (its lead byte alone when the
// sequence is cut or is no UTF-8).
std::string FirstCharacter(std::string_view text) {
  if (text.empty()) return {};
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t len = lead < 0x80    ? 1
                    : lead >= 0xF0 ? 4
                    : lead >= 0xE0 ? 3
                    : lead >= 0xC0 ? 2
                                   : 1;
  if (len > text.size()) len = 1;
  for (std::size_t i = 1; i < len; ++i)
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) len = 1;
  return std::string(text.substr(0, len));
}

}  // namespace

UserTextSjis UserTextToSjis(std::string_view utf8) {
  const std::string mapped = ToCp932Forms(utf8);
  Converter conv("CP932", "UTF-8");
  UserTextSjis result;
  std::string out;
  std::string_view in = mapped;
  if (!conv.ok()) {
    result.unencodable = FirstCharacter(in);
    return result;
  }
  if (!conv.Run(in, out)) {
    result.unencodable = FirstCharacter(in);
    return result;
  }
  result.bytes = std::move(out);
  return result;
}

namespace {

// The Shift-JIS length of one UTF-8 character.
std::size_t CharacterSjisLength(std::string_view character) {
  if (character.size() == 1 && static_cast<unsigned char>(character[0]) < 0x80)
    return 1;
  const UserTextSjis sjis = UserTextToSjis(character);
  return sjis.bytes ? sjis.bytes->size() : 2;
}

}  // namespace

std::size_t NameSjisLength(std::string_view name) {
  std::size_t n = 0;
  while (!name.empty()) {
    const std::string c = FirstCharacter(name);
    n += CharacterSjisLength(c);
    name.remove_prefix(c.size());
  }
  return n;
}

std::string CutNameToSjisLength(std::string_view name, std::size_t limit) {
  std::string out;
  std::size_t n = 0;
  while (!name.empty()) {
    const std::string c = FirstCharacter(name);
    n += CharacterSjisLength(c);
    if (n > limit) break;
    out += c;
    name.remove_prefix(c.size());
  }
  return out;
}

}  // namespace zv
