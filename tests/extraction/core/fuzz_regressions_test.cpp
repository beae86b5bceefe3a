// Replays every input the scanner fuzzer kept (fuzz/regressions), and a
// few built here, under the same checks.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "extraction/core/scan_fuzz_case.h"
#include "support/core/temp_dir.h"

namespace zv::test {
namespace {

std::string RunCase(std::string_view bytes) {
  TempDir dir;
  return RunScanFuzzCase(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                         bytes.size(), dir.path());
}

TEST(FuzzRegressions, KeptInputsPassEveryCheck) {
  const std::filesystem::path kept =
      std::filesystem::path(ZORVIK_SOURCE_DIR) / "fuzz" / "regressions";
  int count = 0;
  for (const auto& file : std::filesystem::directory_iterator(kept)) {
    SCOPED_TRACE(file.path().filename().string());
    EXPECT_EQ(RunCase(ReadAll(file.path().string())), "");
    ++count;
  }
  EXPECT_GT(count, 0);
}

TEST(FuzzRegressions, BuiltCasesPassEveryCheck) {
  const std::string mail = "#1 K\r\nb\r\nK\r\nbody\r\n#2\r\nx\r\nK\r\n";
  const std::string prompt(sjis::kPromptCommand);
  const std::string cases[] = {
      std::string("\0\xff\0", 3) + mail + prompt + "\r\n#1 old\r\n",
      std::string("\7\xff\0", 3) + mail + std::string(300, '#') + "K\r\n",
      std::string("\0\x20\0", 3) + std::string(32, '\r') + "#12\r\r\n",
      std::string("\0\x10\0", 3) + "#1 K\n#2/K\x1a#3 K" + "#1" +
          std::string(40, '1') + "\r\n",
      // Numbers by value, whole tokens, a stray 0x1A, final ones.
      std::string("\0\x25\0", 3) + "#9 K\r\n#10 K\r\nb\r\nK\r\n#1\x1a K\r\n" +
          "#100 K\r\n\x1a\x1a" + "#1 K\r\n#10/2\r\n#" + std::string(40, '7') +
          "\r\n\x1a",
  };
  for (const std::string& c : cases) EXPECT_EQ(RunCase(c), "");
}

}  // namespace
}  // namespace zv::test
