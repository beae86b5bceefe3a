/*
 * Describes the three panels of the main window as constant control tables, each wrapped in a
 * DialogTemplate that its accessor function returns by reference. Control ids are the link to the
 * code that runs the panels: toolbar buttons carry command ids, while the information panel's
 * controls are found by number for their colours, fonts, texts and clicks. Changing an id here
 * therefore means changing it there as well.
 */
#include "shell/core/shell_templates.h"

#include "shell/core/commands.h"

namespace zv {

namespace {

constexpr std::uint32_t kPanelStyle = kDlgChild | kDlgThinBorder;

// Template order is the keyboard order; x gives the left-to-right order.
constexpr ControlTemplate kToolbarControls[] = {
    {kCmdSelectLog, ControlKind::OwnerDrawn, kClass3dButton, 3, 2, 13, 10},
    {kCmdLogDump, ControlKind::OwnerDrawn, kClass3dButton, 36, 2, 13, 10},
    {kCmdExit, ControlKind::OwnerDrawn, kClass3dButton, 83, 2, 13, 10},
    {kCmdHelpContents, ControlKind::OwnerDrawn, kClass3dButton, 283, 2, 13, 10},
    {kCmdExtractedList, ControlKind::OwnerDrawn, kClass3dButton, 50, 2, 13, 10},
    {kCmdExtract, ControlKind::OwnerDrawn, kClass3dButton, 17, 2, 13, 10},
    {kCmdAccumulatedList, ControlKind::OwnerDrawn, kClass3dButton, 64, 2, 13,
     10},
};

// The single field takes its id from the header, so code that writes status texts can address it
// without knowing this table.
constexpr ControlTemplate kStatusControls[] = {
    {kStatusFieldId, ControlKind::StaticLeft, "", 10, 2, 280, 8,
     kStaticNoPrefix},
};

constexpr ControlKind kStatic = ControlKind::StaticLeft;
constexpr ControlKind kGroup = ControlKind::GroupBox;
constexpr ControlKind kGraphic = ControlKind::OwnerDrawn;

// Each field lies inside the group box listed just before it: box 110 spans x 20 to 280 and y 13
// to 33, and field 10000 spans x 30 to 270 and y 21 to 29. Ids 10000 to 10003 must agree with
// InfoFieldControl, and 119 to 123 with the fish button table of the panel.
constexpr ControlTemplate kInfoControls[] = {
    {103, kStatic, "Selecting Loging File", 25, 8, 75, 9},
    {107, kStatic, "Message File Directry", 25, 35, 78, 8},
    {108, kStatic, "System Date", 25, 62, 47, 8},
    {109, kStatic, "Display Date", 25, 89, 45, 8},
    {110, kGroup, "", 20, 13, 260, 20},
    {10000, kStatic, "", 30, 21, 240, 8, kStaticNoPrefix},
    {112, kGroup, "", 20, 40, 260, 20},
    {10001, kStatic, "", 30, 48, 240, 8, kStaticNoPrefix},
    {114, kGroup, "", 20, 67, 70, 20},
    {10002, kStatic, "", 30, 75, 50, 8},
    {116, kGroup, "", 20, 94, 70, 20},
    {10003, kStatic, "", 30, 102, 50, 8},
    {118, kStatic, "ZORVIK Version 2.02", 200, 106, 84, 10},
    {119, kGraphic, kClassGraphicButton, 180, 80, 16, 14},
    {120, kGraphic, kClassGraphicButton, 200, 80, 16, 14},
    {121, kGraphic, kClassGraphicButton, 220, 80, 16, 14},
    {122, kGraphic, kClassGraphicButton, 240, 80, 16, 14},
    {123, kGraphic, kClassGraphicButton, 260, 80, 16, 14},
};

}  // namespace

const DialogTemplate& ToolbarTemplate() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static const DialogTemplate t{
      "TOPTOOLBAR", "", 0, 0, 158, 14, kPanelStyle, {}, kToolbarControls};
  return t;
}

const DialogTemplate& StatusLineTemplate() {
  static const DialogTemplate t{
      "BOTTOMTOOLBAR", "", 0, 0, 215, 12, kPanelStyle, {}, kStatusControls};
  return t;
}

const DialogTemplate& InfoPanelTemplate() {
  static const DialogTemplate t{
      "ZORVIKCLIENT", "", 0, 0, 300, 120, kDlgChild, {}, kInfoControls};
  return t;
}

}  // namespace zv
