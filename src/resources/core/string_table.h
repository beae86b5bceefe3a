// The string table: the ready text of the status line, the texts of the
// resource-failure messages and every command's status text, in UTF-8.
// The error texts end with one blank, so that an appended name stands
// after two blanks.
#pragma once

#include <optional>
#include <string_view>

namespace zv {

enum StringId : int {
  kStrReady = 872,
  kStrCannotCreateDialog = 4001,  // + the dialog template's name
  kStrCannotLoadIcon = 4003,      // + the icon's name
  kStrCannotLoadBitmap = 4004,    // + the bitmap's name
  kStrCannotCreateWindow = 4005,  // + the window's title
};

// The text of string `id`, or nullopt when the table has none.
std::optional<std::string_view> LoadTableString(int id);

// A command's status-line text: the string with the command's number,
// for the commands 10057 to 10082 that have one; nullopt otherwise (the
// "表示終了" commands 4000 and 4001 have none, although string 4001 is
// an error text).
std::optional<std::string_view> CommandStatusText(int command_id);

}  // namespace zv
