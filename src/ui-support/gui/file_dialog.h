// Qt's own open-file dialog (never the native one), with a seam so that
// tests choose the file instead of a user.
#pragma once

#include <functional>
#include <string>

#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

namespace zv::gui {

struct OpenFileRequest {
  QString title;
  QStringList filters;  // e.g. "Log Files (*.LOG)", "All Files (*.*)"
  QString start_dir;
  bool must_exist = true;
  bool folder = false;  // a folder is chosen, not a file (GetFolderPath)
};

// Returns the chosen file's path in file-system bytes, or an empty text
// when the user cancelled. Filters match any letter case; "*.*" shows
// every file, names without a dot included.
std::string GetOpenFilePath(QWidget* parent, const OpenFileRequest& request);

// Qt's own folder dialog: the chosen folder's path in file-system bytes,
// or an empty text when the user cancelled. The hook answers it as well,
// with `folder` set in the request.
std::string GetFolderPath(QWidget* parent, const QString& title,
                          const QString& start_dir);

// Whether `file_name` shows under `filter` ("Log Files (*.LOG)"): any
// letter case; "*.*" matches every name, names without a dot too.
bool FileFilterMatches(const QString& filter, const QString& file_name);

// Sets `dialog` up as GetOpenFilePath shows it (tests drive it).
void PrepareOpenFileDialog(QFileDialog& dialog, const OpenFileRequest& request);

using FileDialogHook = std::function<std::string(const OpenFileRequest&)>;
void SetFileDialogHook(FileDialogHook hook);

}  // namespace zv::gui
