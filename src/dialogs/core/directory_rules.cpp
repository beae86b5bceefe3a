/*
 * Small stateless rules for directory settings: cutting a path, vetting a directory text, mapping
 * a stored digit to a button and building a warning box.
 */
#include "dialogs/core/directory_rules.h"

namespace zv {

std::string DirectoryOfChosenFile(std::string_view path) {
#ifdef _WIN32
  const std::size_t sep = path.find_last_of("\\/");
#else
  const std::size_t sep = path.rfind('/');
#endif
  // "/a/F.TXT" gives "/a"; "/F.TXT" has its separator at 0 and gives "", the same as a bare name.
  if (sep == std::string_view::npos) return {};
  return std::string(path.substr(0, sep));
}

bool IsStorableDirectory(std::string_view dir) {
  return dir.empty() || dir.front() != '*';
}

int AfterRunRadioIndex(std::string_view handling) {
  // front() needs at least one character.
  if (handling.empty()) return -1;
  switch (handling.front()) {
    case '1':
      return 0;
    case '2':
      return 1;
    case '3':
      return 2;
    default:
      return -1;
  }
}

MessageBoxRequest WorkDirectoryInUseBox(std::string_view dir) {
  MessageBoxRequest box = MakeMessageBox(
      "", "この作業ディレクトリはすでにほかのZORVIKが使用中です ",
      MessageButtons::Ok, MessageIcon::Exclamation);
  box.appended = std::string(dir);
  return box;
}

}  // namespace zv
