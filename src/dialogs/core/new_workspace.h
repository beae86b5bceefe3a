// Making a folder a workspace, as "zorvik-cli init" and the desktop
// program's workspace question do: the settings file with the given
// directories (absolute), the default templates, the chosen after-run
// handling ("keep" unless asked) and the counts, and the keyword file
// with the mail entry (受信メール, 発信者：, MAILyymm.ADD, ADD). The
// folder and the three directories are made where missing.
//
// A workspace is never made over another one: when the folder holds a
// settings or a keyword file already (or anything under those names),
// nothing is written. The workspace lock of the folder is held from the
// look to the last write, so two makers never both write.
#pragma once

#include <string>
#include <vector>

namespace zv {

struct NewWorkspace {
  std::string dir;  // the start-up directory, absolute, no trailing "/"
  // Absolute; empty: dir itself, dir/archive, dir/work.
  std::string log_dir, accumulation_dir, work_dir;
  std::string after_run = "2";  // kAfterRunKeep
};

enum class MakeStatus { kMade, kWorkspaceThere, kFailed };

struct MadeWorkspace {
  MakeStatus status = MakeStatus::kFailed;
  std::string settings_file;
  std::string keyword_file;
  std::string log_dir, accumulation_dir, work_dir;  // as stored
  std::vector<std::string> made_dirs;               // in the order made
  std::string error;  // kFailed: "PATH: reason" (UTF-8 and file bytes);
                      // kWorkspaceThere: the file found
};

// The request with its empty directories filled in.
NewWorkspace WithDefaultDirectories(NewWorkspace request);

MadeWorkspace MakeWorkspace(const NewWorkspace& request);

// True when dir holds a settings or a keyword file (anything by those
// names: a link or a folder is not taken for nothing).
bool HoldsWorkspace(const std::string& dir);

}  // namespace zv
