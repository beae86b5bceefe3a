#include "shell/gui/workspace_choice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include "dialogs/core/new_workspace.h"
#include "settings/core/date_templates.h"
#include "settings/core/settings.h"
#include "ui-support/gui/file_dialog.h"
#include "ui-support/gui/message_box.h"
#include "ui-support/gui/sjis_codec.h"
#include "ui-support/gui/user_settings.h"

namespace zv::gui {

namespace {

const QString kLastWorkspaceKey = QStringLiteral("workspace/last");

// An absolute directory as the settings hold it, from the current one.
std::string Absolute(const std::string& dir) {
  const QString whole =
      QDir::cleanPath(QDir::current().absoluteFilePath(FsToQString(dir)));
  const std::string bytes = QStringToFs(whole);
  return AsStartDirectory(bytes).value_or(bytes);
}

bool HasSettingsFile(const std::string& dir) {
  return QFileInfo(FsToQString(JoinPath(dir, kSettingsFileName))).isFile();
}

bool IsFolder(const std::string& dir) {
  return QFileInfo(FsToQString(dir.empty() ? "/" : dir)).isDir();
}

QString Shown(const std::string& dir) {
  return FsToQString(dir.empty() ? "/" : dir);
}

// Asks whether to make dir a workspace; makes it on OK. True when dir
// is a workspace now.
bool OfferNewWorkspace(const std::string& dir) {
  MessageBoxRequest ask;
  ask.caption = kWorkspaceDialogTitle;
  ask.text =
      "次のフォルダーにはZORVIKの設定（ZVFILE.INI）がありません。\n"
      "ここに作業フォルダーを作りますか？\n"
      "（累積ファイルは archive、作業ファイルは work に置かれ、\n"
      "ログは抽出の後もそのまま残ります）\n";
  ask.appended = dir.empty() ? "/" : dir;
  ask.buttons = MessageButtons::OkCancel;
  ask.icon = MessageIcon::Question;
  if (ShowMessageBox(nullptr, ask) != MessageAnswer::Ok) return false;
  NewWorkspace request;
  request.dir = dir;
  const MadeWorkspace made = MakeWorkspace(request);
  if (made.status != MakeStatus::kFailed) return true;
  MessageBoxRequest error;
  error.caption = "設定エラー";
  error.text = "作業フォルダーを作れません ";
  error.appended = made.error;
  error.icon = MessageIcon::Exclamation;
  ShowMessageBox(nullptr, error);
  return false;
}

}  // namespace

std::string RememberedWorkspace() {
  const auto settings = OpenUserSettings();
  return QStringToFs(settings->value(kLastWorkspaceKey).toString());
}

void RememberWorkspace(const std::string& dir) {
  const auto settings = OpenUserSettings();
  settings->setValue(kLastWorkspaceKey, Shown(dir));
}

std::optional<std::string> ChooseWorkspace(const std::string& given) {
  // An unreadable current directory is no workspace, and no other one
  // takes its place unasked.
  const std::optional<std::string> start =
      given.empty() ? FindStartDirectory() : Absolute(given);
  if (start && IsFolder(*start) && HasSettingsFile(*start)) return *start;
  // The folder named on the command line first; else the one opened
  // last, when it is still a workspace; else where it was started.
  QString offered = start ? Shown(*start) : QDir::homePath();
  const std::string last = RememberedWorkspace();
  if ((given.empty() || !start || !IsFolder(*start)) && !last.empty() &&
      HasSettingsFile(last))
    offered = Shown(last);
  for (;;) {
    const std::string chosen = GetFolderPath(
        nullptr, QString::fromUtf8(kWorkspaceDialogTitle), offered);
    if (chosen.empty()) return std::nullopt;
    const std::string dir = Absolute(chosen);
    if (HasSettingsFile(dir) || OfferNewWorkspace(dir)) return dir;
    offered = Shown(dir);
  }
}

}  // namespace zv::gui
