// Context help: the program's own help document (HTML, one topic per
// help context number) in the program's help window, F1, and help mode.
//
// Rules:
// - every window and dialog declares its help context (SetHelpContext);
//   a help request for a widget opens the context of the nearest window
//   that declared one;
// - F1 (no Shift, Ctrl or Alt) ends help mode and asks help for the
//   active window; F1 with a menu open chooses the highlighted item in
//   help mode, so that item opens help instead of running;
// - Shift+F1 starts help mode, only when the active window has a menu
//   bar; the "HELP" cursor then shows over every window of the program;
// - in help mode the next command (menu item, toolbar button, dialog
//   button) is swallowed and a help request is posted for the window
//   that received it (HelpTakesCommand); Escape or an activation change
//   ends help mode and runs nothing;
// - the help window closes with the main window (QuitHelp).
#pragma once

#include <functional>

#include <QCursor>
#include <QString>

class QApplication;
class QTextBrowser;
class QWidget;

namespace zv::gui {

// Help contexts of the dialogs' "ﾍﾙﾌﾟ" buttons.
enum HelpButtonContext : int {
  kHelpSelList = 8,
  kHelpSmryList = 9,
  kHelpSettingDate = 10,
  kHelpSetDefLog = 11,
  kHelpSetDefSmry = 12,
  kHelpSetDefWork = 13,
  kHelpSetMalKey = 14,
  kHelpSetMsgKey = 15,  // also SETMSGDTL, SETOTHKEY and SETOTHDTL
};

// Help contexts of windows and dialogs (F1 and help mode).
enum HelpWindowContext : int {
  kHelpInfoPanel = 20000,
  kHelpToolbar = 20001,
  kHelpStatusLine = 20002,
  kHelpSettingDateDlg = 20003,
  kHelpAboutDisp = 20004,
  kHelpSendingDisp = 20005,
  kHelpSelListDlg = 20006,
  kHelpSmryListDlg = 20007,
  kHelpSetDefLogDlg = 20008,
  kHelpSetDefSmryDlg = 20009,
  kHelpSetDefWorkDlg = 20010,
  kHelpSetMalKeyDlg = 20011,
  kHelpSetMsgKeyDlg = 20012,
  kHelpSetOthKeyDlg = 20013,
  kHelpSetMsgDtlDlg = 20014,
  kHelpSetOthDtlDlg = 20015,
  kHelpTitleList = 20016,
  kHelpMainWindow = 20017,
  kHelpLogDump = 20018,
  kHelpMsgDump = 20019,
  kHelpDisplayCopy = 20026,  // copying lines of a display window
  kHelpDisplayFind = 20027,  // the find bar of a display window
  kHelpMsgSearch = 20031,  // also its "ﾍﾙﾌﾟ" button
  kHelpMsgExport = 20032,  // also its "ﾍﾙﾌﾟ" button
  kHelpFish = 20029,
  kHelpImportLogDlg = 20030,  // the archive import's progress dialog
  kHelpHelpWindow = 20040,    // the help window itself
};

enum class HelpCommand { Contents, HelpOnHelp, Context, Quit };

// Opens the help window (owned by the program, not by `owner`) at the
// contents, the how-to-use-help topic or a context; Quit closes it.
void ShowHelp(QWidget* owner, HelpCommand command, int context = 0);
inline void ShowHelpContext(QWidget* owner, int context) {
  ShowHelp(owner, HelpCommand::Context, context);
}
// The shell calls this when the main window is destroyed.
void QuitHelp();

// Test seam: while set, ShowHelp calls the hook instead of opening the
// window. Pass an empty function to remove it.
using HelpHook = std::function<void(HelpCommand command, int context)>;
void SetHelpHook(HelpHook hook);

// The help window (null until help was first shown, or after QuitHelp)
// and the browser that shows its topic.
QWidget* HelpWindow();
QTextBrowser* HelpBrowser();
// The document's directory: "help" next to the program file, else the
// installed data directory; empty when neither holds the document.
QString HelpDocumentDir();
// Uses `dir` instead of looking for the document (tests); empty: look.
void SetHelpDocumentDir(const QString& dir);
// The file of one topic ("contents.html", "usage.html", "20017.html").
QString HelpTopicFile(HelpCommand command, int context);

// A window's help context, declared once (kept as a widget property).
void SetHelpContext(QWidget* window, int context);
// The context of `w` or of its nearest ancestor that has one; 0: none.
int HelpContextOf(const QWidget* w);

// Posts a help request for `window`: opens HelpContextOf(window) when
// the event loop next runs.
void PostHelpRequest(QWidget* window);

// Installs the application-wide help processing (once; AppSetup does it).
void InstallHelpProcessing(QApplication& app);

bool HelpModeOn();
void SetHelpMode(bool on);  // shows or removes the "HELP" cursor

// The cursor of help mode; the picture's owner sets it at start-up
// (until then Qt's what's-this cursor stands in).
void SetHelpCursor(const QCursor& cursor);

// For every command that a window receives, before running it: in help
// mode ends help mode, posts a help request for `receiver` (unless
// Escape is held down) and returns true, so the command does not run.
bool HelpTakesCommand(QWidget* receiver);

}  // namespace zv::gui
