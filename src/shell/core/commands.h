// Command ids of the menus, the toolbar and the display windows.
#pragma once

namespace zv {

enum Command : int {
  kCmdCloseLogDump = 4000,
  kCmdCloseMsgDump = 4001,
  kCmdSelectLog = 10057,
  kCmdLogDump = 10058,
  kCmdExit = 10059,
  kCmdHelpContents = 10060,
  kCmdExtractedList = 10061,
  kCmdExtract = 10062,
  kCmdAccumulatedList = 10063,
  kCmdBaseDate = 10064,
  kCmdDefaultLog = 10067,
  kCmdAccumulationDir = 10068,
  kCmdWorkDir = 10069,
  kCmdMailKeyword = 10070,
  kCmdBoardKeyword = 10071,
  kCmdOtherKeyword = 10072,
  kCmdHelpOnHelp = 10073,
  kCmdAbout = 10074,
  kCmdTerms = 10075,
  kCmdImportLogs = 10080,
  kCmdSearchMessages = 10081,
  kCmdExportMessages = 10082,
};

// The commands that need the selected capture log to exist.
inline bool NeedsCaptureLog(int id) {
  return id == kCmdExtract || id == kCmdLogDump;
}

}  // namespace zv
