// Menu 2, the main window's menu bar, as data: popups with their items
// in order (id 0 is a separator). Texts are UTF-8.
#pragma once

#include <span>
#include <string_view>

namespace zv {

struct MenuItemData {
  int id;  // 0: separator
  std::string_view text;
};

struct MenuPopupData {
  std::string_view title;
  std::span<const MenuItemData> items;
};

std::span<const MenuPopupData> MainMenuData();

}  // namespace zv
