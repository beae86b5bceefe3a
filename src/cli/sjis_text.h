// Shift-JIS (code page 932) <-> UTF-8 at the terminal edge of zorvik-cli,
// and what of a text may reach a terminal: the foundation's converter
// under the names the commands know.
#pragma once

#include "foundation/core/sjis_utf8.h"

namespace zv::cli {

using zv::KeptControls;
using zv::ReplaceControlCharacters;
using zv::SjisToTerminalText;
using zv::SjisToUtf8;
using zv::Utf8ToSjis;

}  // namespace zv::cli
