// Replacing a settings file whole, so that a crash or a full disk never
// leaves half of one.
//
// One file: its new bytes go to a temporary file beside it (beside the
// file its symbolic links end at, so the link stays), flushed to disk and
// given the old file's mode, then renamed over it. Two files together
// (a keyword set and its count): everything that needs disk space is
// written first (both new files, and a copy of the first file's old
// bytes), and only then are the two renamed; when the second rename
// fails, the copy is renamed back over the first. Whatever step fails,
// both files stay as they were, byte for byte, and no temporary file is
// left behind.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zv {

// The disk as a replacement sees it: a test's disk fails the steps it
// chooses, as a full disk would. A step is creating a temporary file,
// one write call, a flush, a close or a rename. None (nullptr): the real
// disk alone.
class ReplacementFaults {
 public:
  virtual ~ReplacementFaults() = default;
  virtual bool StepFails() = 0;
};

struct FileReplacement {
  std::string path;                      // as named; links are followed
  std::string bytes;                     // the new content
  std::optional<std::string> old_bytes;  // the content now; none: no file
};

// True when the file now holds bytes; false with the file as it was.
bool ReplaceFile(std::string_view path, std::string_view bytes,
                 ReplacementFaults* faults = nullptr);

enum class PairFailure { kNone, kFirst, kSecond };

// Both files replaced (kNone), or the one whose writing failed named and
// both left as they were.
PairFailure ReplaceFilesTogether(const FileReplacement& first,
                                 const FileReplacement& second,
                                 ReplacementFaults* faults = nullptr);

}  // namespace zv
