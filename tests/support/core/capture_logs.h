// Pieces of capture logs for the tests that run the built zorvik-cli: a
// mail display and a board message of the board ID HGB01234, each after
// the prompt line, Shift-JIS with CR LF.
#pragma once

#include <string>

#include "resources/core/sjis_texts.h"
#include "support/core/sjis_fixture.h"

namespace zv::test {

inline const std::string kPromptLine =
    std::string(sjis::kPromptCommand) + "\r\n";

// Its time tells it from the others: the number is its place in the
// mailbox's listing.
inline std::string MailDisplay(int number) {
  return kPromptLine + "#" + std::to_string(number) +
         "/9 mail\r\n12:" + std::to_string(number) + "\r\n" +
         std::string(sjis::kSenderMark) + "HGB01234\r\nmail body " +
         std::to_string(number) + "\r\n";
}

inline std::string BoardMessage(int number) {
  return kPromptLine + "#" + std::to_string(number) + " HGB01234 board\r\n" +
         Sjis("発言") + " " + std::to_string(number) + "\r\n";
}

}  // namespace zv::test
