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

}  // namespace zv
