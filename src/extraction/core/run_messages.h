// The message boxes of an extraction run and of choosing a capture log:
// exact texts, captions, buttons and icons. An empty caption is the
// program's own ("ZORVIK").
#pragma once

#include <string_view>

#include "foundation/core/user_interface.h"

namespace zv {

MessageBoxRequest NoKeywordsBox();
// Another run holds the workspace lock.
MessageBoxRequest RunBusyBox();

// The keyword file (file-system bytes) is there but cannot be read.
MessageBoxRequest KeywordFileUnreadableBox(std::string_view path);
// The capture log's existence test failed with this DOS error code.
MessageBoxRequest LogUnreachableBox(int dos_error, std::string_view log = {});
MessageBoxRequest StartQuestionBox();
// A failed scan: result -1, -2, -3 or -4.
MessageBoxRequest ScanErrorBox(int result);
// The same box naming the file: one blank, the path appended (a work file
// such as the lock file or the journal for -1).
MessageBoxRequest ScanErrorBox(int result, std::string_view path);
// A scan journal that is not acted on (path and reason appended): one
// of another workspace or naming a file no entry of this one names
// (foreign), or one that cannot be read as a journal; the text says how
// to go on.
MessageBoxRequest JournalNotUsedBox(bool foreign, std::string_view path);
// An export finds a journal it cannot act on beside another export.
MessageBoxRequest ScanJournalLeftBox(std::string_view path);
MessageBoxRequest RenameQuestionBox();
MessageBoxRequest RenameFailedBox();
MessageBoxRequest FinishedBox();  // after-run handling "2"
MessageBoxRequest DeleteQuestionBox();
MessageBoxRequest DeleteFailedBox();
// A capture log that is one of the program's own files, path appended.
MessageBoxRequest NotALogBox(std::string_view path);
// A chosen capture log whose path (file-system bytes) does not fit.
MessageBoxRequest LogPathTooLongBox(std::string_view path);

}  // namespace zv
