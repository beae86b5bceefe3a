/*
 * Supplies the help bar's dialog template from a constant control table.
 */
#include "ui-support/core/help_templates.h"

namespace zv {

namespace {

// Each button starts 39 after the last: 36 wide plus a gap of 3.
constexpr ControlTemplate kHelpBarControls[] = {
    {kHelpContentsButton, ControlKind::PushButton, "目次", 3, 2, 36, 12},
    {kHelpBackButton, ControlKind::PushButton, "戻る", 42, 2, 36, 12},
    {kHelpForwardButton, ControlKind::PushButton, "進む", 81, 2, 36, 12},
};

}  // namespace

const DialogTemplate& HelpBarTemplate() {
  static const DialogTemplate t{
      "HELPBAR",       "", 0, 0, 120, 16, kDlgChild | kDlgThinBorder, {},
      kHelpBarControls};
  return t;
}

}  // namespace zv
