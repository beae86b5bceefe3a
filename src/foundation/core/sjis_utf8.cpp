#include "foundation/core/sjis_utf8.h"

#include <iconv.h>

#include <cerrno>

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

}  // namespace

std::string SjisToUtf8(std::string_view sjis) {
  // Opening a converter costs more than most texts: one per thread,
  // set back to its first state before each text.
  thread_local Converter conv("UTF-8", "CP932");
  conv.Reset();
  std::string out;
  if (!conv.ok()) return std::string(sjis);
  while (!conv.Run(sjis, out)) {
    out += kReplacement;
    // A lead byte with a bad trail loses only itself.
    sjis.remove_prefix(1);
  }
  return out;
}

std::string ReplaceControlCharacters(std::string_view utf8, KeptControls kept) {
  const bool lines = kept != KeptControls::kNone;
  const bool cr_before_lf = kept == KeptControls::kTabAndLineEnds;
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    const bool next_is_lf = i + 1 < utf8.size() && utf8[i + 1] == '\n';
    if (c < 0x20 || c == 0x7F) {
      const bool keep = lines && (c == '\t' || c == '\n' ||
                                  (cr_before_lf && c == '\r' && next_is_lf));
      if (keep)
        out += static_cast<char>(c);
      else
        out += kReplacement;
    } else if (c == 0xC2 && i + 1 < utf8.size() &&
               static_cast<unsigned char>(utf8[i + 1]) >= 0x80 &&
               static_cast<unsigned char>(utf8[i + 1]) <= 0x9F) {
      out += kReplacement;  // a C1 character, two bytes in UTF-8
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

std::string SjisToTerminalText(std::string_view sjis, KeptControls kept) {
  return ReplaceControlCharacters(SjisToUtf8(sjis), kept);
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
