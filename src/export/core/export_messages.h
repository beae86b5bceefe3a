// The message boxes of a mail export: exact texts and captions; the
// path concerned is appended.
#pragma once

#include <string_view>

#include "foundation/core/user_interface.h"

namespace zv {

MessageBoxRequest TargetExistsBox(std::string_view target);
MessageBoxRequest TargetUnwritableBox(std::string_view target);
// Another export writes to the target.
MessageBoxRequest TargetBusyBox(std::string_view target);
// A Maildir target that is there and is no folder.
MessageBoxRequest TargetNotFolderBox(std::string_view target);
// An existing target to append to that is no mbox.
MessageBoxRequest TargetNoMboxBox(std::string_view target);
// The desktop's question before it adds to an existing mbox.
MessageBoxRequest AppendQuestionBox(std::string_view target);
MessageBoxRequest ArchiveUnreadableBox(std::string_view path);
MessageBoxRequest NoArchiveFilesBox();
// The summary after an export: messages written and already held.
MessageBoxRequest ExportSummaryBox(long written, long held, long files);
// The same after "中止": what was written stays, the next export adds the
// rest.
MessageBoxRequest ExportStoppedBox(long written, long held, long files);

}  // namespace zv
