// An export of the archive to mail: every message of the query's files,
// in file order, composed as mail and put in an mbox or a Maildir that
// does not hold its Message-ID yet; a message stored by several entries
// once, naming each. The export first reads every month of the query's
// entries (not only the months it writes), so that it knows which
// entries store each message and what each reply answers (see
// mail_threads.h). The first failure ends the export and takes back
// what it left half done (see mail_targets.h); a file to write that
// cannot be read ends it before the target is touched.
//
// The messages are read on a thread of their own and made into mail on
// workers (the machine's threads, a few); the target, the hooks and
// the order stay on the calling thread.
//
// An export holds the workspace lock shared for its whole time: beside
// other exports, never beside a run, and what a killed run left half
// written is put back before anything is read (or, when that cannot be
// done, nothing is exported). The target is locked too: one export per
// mbox or Maildir at a time.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "archive/core/archive_files.h"
#include "export/core/mail_targets.h"
#include "foundation/core/user_interface.h"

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
  bool stopped = false;  // hooks.stop ended it; what was delivered stays
};

// Called before each message with the bytes read so far and their
// total: the files are read twice, so the total is twice their bytes,
// and the second half is the reading that writes.
using ExportProgress = std::function<void(std::uint64_t, std::uint64_t)>;

struct ExportHooks {
  ExportProgress progress;
  // Asked before each message: true ends the export there, with every
  // message delivered so far whole in the target (the next export adds
  // the rest).
  std::function<bool()> stop;
  // Shows the information boxes of the start (a killed run's writing put
  // back); none: they are not shown. Error boxes come back in the report.
  UserInterface* ui = nullptr;
};

ExportReport RunExport(const Settings& settings, const ExportRequest& request,
                       const ExportHooks& hooks = {});

}  // namespace zv
