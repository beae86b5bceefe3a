// An export of the archive to mail: every message of the query's files,
// in file order, composed as mail and put in an mbox or a Maildir that
// does not hold its Message-ID yet; a message stored by several entries
// once, naming each. The export first reads every month of the query's
// entries (not only the months it writes), so that it knows which
// entries store each message and what each reply answers (see
// mail_threads.h). The first failure ends the export and takes back
// what it left half done (see mail_targets.h); a file to write that
// cannot be read ends it before the target is touched.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "archive/core/archive_files.h"
#include "export/core/mail_targets.h"
#include "ui-support/core/user_interface.h"

namespace zv {

struct Settings;

struct ExportRequest {
  MailFormat format = MailFormat::kMbox;
  std::string target;
  bool append = false;  // mbox: add to an existing file
  ArchiveQuery query;
};

struct ExportReport {
  std::optional<MessageBoxRequest> error;  // none: the export is done
  long written = 0;                        // messages put in the target
  long held = 0;                           // messages the target held already
  long files = 0;                          // accumulation files read
};

// Called after each message with the bytes read of all files so far and
// their total.
using ExportProgress = std::function<void(std::uint64_t, std::uint64_t)>;

ExportReport RunExport(const Settings& settings, const ExportRequest& request,
                       const ExportProgress& progress = {});

}  // namespace zv
