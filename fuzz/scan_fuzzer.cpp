// libFuzzer target: arbitrary bytes as a capture log and an existing
// accumulation file, through the piece reader, the index and the three
// scans, checked against the plain model of the rules.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "extraction/core/scan_fuzz_case.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  static const std::string dir = [] {
    // Memory-backed when there is one: every run writes a few files.
    char shm[] = "/dev/shm/zvfuzzXXXXXX";
    char tmp[] = "/tmp/zvfuzzXXXXXX";
    const char* made = ::mkdtemp(shm);
    if (!made) made = ::mkdtemp(tmp);
    return std::string(made ? made : "/tmp");
  }();
  const std::string failed = zv::test::RunScanFuzzCase(data, size, dir);
  if (!failed.empty()) {
    std::fprintf(stderr, "check failed: %s\n", failed.c_str());
    std::abort();
  }
  return 0;
}
