// Fixture texts written in UTF-8 in the tests, as the files hold them:
// Shift-JIS bytes, CR LF line ends.
#pragma once

#include <string>
#include <string_view>

#include "foundation/core/sjis_utf8.h"

namespace zv::test {

// Shift-JIS bytes of a UTF-8 fixture text.
inline std::string Sjis(std::string_view utf8) { return *Utf8ToSjis(utf8); }

// The text with every "\n" written as CR LF, as a DOS text file holds it.
inline std::string Dos(std::string_view text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace zv::test
