// Which workspace the desktop program opens. "zorvik DIR" opens DIR,
// "zorvik" the current directory, when it holds a settings file. Else
// (started from the desktop menu, in the home folder) it asks with Qt's
// folder dialog "作業フォルダーの選択", starting at the workspace opened
// last (remembered in the user's Qt settings) or at the folder it was
// started in; a folder without a settings file is offered to be made a
// workspace, as "zorvik-cli init" makes one. Nothing is ever written in
// a folder the user did not choose.
#pragma once

#include <optional>
#include <string>

#include <QString>

namespace zv::gui {

inline constexpr const char* kWorkspaceDialogTitle = "作業フォルダーの選択";

// given: the DIR argument (file-system bytes, relative to the current
// directory), or empty. The chosen workspace, absolute without a
// trailing "/" (the root as ""); nullopt when the user cancelled.
std::optional<std::string> ChooseWorkspace(const std::string& given);

// The workspace opened last, or an empty text.
std::string RememberedWorkspace();
void RememberWorkspace(const std::string& dir);

}  // namespace zv::gui
