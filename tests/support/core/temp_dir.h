// A short temporary directory of the test's own under /tmp (the data
// model's paths are short: directories 47 bytes, paths 63), removed
// with everything in it when the test ends.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <string_view>

namespace zv::test {

class TempDir {
 public:
  TempDir() {
    char name[] = "/tmp/zvXXXXXX";
    const char* made = ::mkdtemp(name);
    path_ = made ? made : "";
  }
  ~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string File(std::string_view name) const {
    return path_ + "/" + std::string(name);
  }
  // Writes bytes exactly as given (no line-end translation).
  void Write(std::string_view name, std::string_view bytes) const {
    std::ofstream out(File(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  }
  std::string Read(std::string_view name) const {
    std::ifstream in(File(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  bool Exists(std::string_view name) const {
    return std::filesystem::exists(File(name));
  }
  // The accumulation files in it ("*.ADD"), by name, with their bytes.
  std::map<std::string, std::string> AccumulationFiles() const {
    std::map<std::string, std::string> files;
    for (const auto& e : std::filesystem::directory_iterator(path_)) {
      const std::string name = e.path().filename().string();
      if (name.ends_with(".ADD")) files[name] = Read(name);
    }
    return files;
  }

 private:
  std::string path_;
};

// Runs the test body with the process's current directory set to dir.
class ScopedCurrentDir {
 public:
  explicit ScopedCurrentDir(const std::string& dir)
      : old_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~ScopedCurrentDir() {
    std::error_code ec;
    std::filesystem::current_path(old_, ec);
  }

 private:
  std::filesystem::path old_;
};

}  // namespace zv::test
