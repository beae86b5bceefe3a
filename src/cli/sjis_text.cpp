#include "cli/sjis_text.h"

#include <iconv.h>

#include <cerrno>

namespace zv::cli {

namespace {

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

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
  Converter conv("UTF-8", "CP932");
  std::string out;
  if (!conv.ok()) return std::string(sjis);
  while (!conv.Run(sjis, out)) {
    out += "\xEF\xBF\xBD";  // U+FFFD
    // A lead byte with a bad trail loses only itself.
    sjis.remove_prefix(1);
  }
  return out;
}

std::optional<std::string> Utf8ToSjis(std::string_view utf8) {
  Converter conv("CP932", "UTF-8");
  std::string out;
  if (!conv.ok() || !conv.Run(utf8, out)) return std::nullopt;
  return out;
}

}  // namespace zv::cli
