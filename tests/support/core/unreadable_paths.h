// Ways a path can be there and yet not be read, for the tests of files
// that must not be taken for absent ones. A mode of 000 stops every user
// but root, so that one way is left out when the tests run as root.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace zv::test {

struct UnreadablePath {
  const char* name;
  // Puts the unreadable thing at path (nothing is there before).
  void (*make)(const std::string& path, std::string_view content);
};

inline std::vector<UnreadablePath> UnreadablePaths() {
  std::vector<UnreadablePath> ways = {
      {"a directory",
       [](const std::string& p, std::string_view) {
         std::filesystem::create_directory(p);
       }},
      {"a loop of links",
       [](const std::string& p, std::string_view) {
         std::filesystem::create_symlink(p, p);
       }},
  };
  if (::geteuid() != 0)
    ways.push_back(
        {"no permission", [](const std::string& p, std::string_view content) {
           std::ofstream(p, std::ios::binary) << content;
           ::chmod(p.c_str(), 0);
         }});
  return ways;
}

}  // namespace zv::test
