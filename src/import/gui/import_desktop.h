// "ﾛｸﾞ一括取込..." (command 10080): a folder of capture logs chosen with
// Qt's folder dialog, counted and confirmed ("<N>個のログファイルを取り込
// みます"), imported with the progress dialog off the window thread, and
// the summary shown in a box (unless a check or a failed first scan
// stopped it, with its own box, before it stored anything).
#pragma once

class QWidget;

namespace zv {
class UserInterface;
struct Settings;
}  // namespace zv

namespace zv::gui {

class ScanBoundary;

// The folder dialog's title.
inline constexpr const char* kImportFolderTitle = "ログフォルダ指定";

// 1 when an import ran (whatever it stored), 0 when a check, the folder
// dialog or the question ended it first. `settings` and `ui`: the
// shell's; boundary: as the progress dialog takes it.
int ImportLogsFromDesktop(QWidget* owner, const Settings& settings,
                          UserInterface& ui, ScanBoundary* boundary = nullptr);

}  // namespace zv::gui
