/*
 * Lays out the mail export's two dialogs as constant tables of controls and hands each out as a
 * dialog template. Each accessor builds its template on the first call and returns a reference to
 * that one object, so a caller may keep it for the life of the process. The ids that the header
 * names tie the controls to the code that drives the dialogs.
 */
#include "export/core/export_templates.h"

namespace zv {

namespace {

// Only the mbox button carries kGroupStart; Maildir has to follow it without one, so that the two
// exclude each other.
constexpr ControlTemplate kExportControls[] = {
    {100, ControlKind::GroupBox, "形式", 10, 6, 200, 24},
    {kExportMbox, ControlKind::RadioButton, "mbox", 20, 16, 60, 10,
     kGroupStart},
    {kExportMaildir, ControlKind::RadioButton, "Maildir", 100, 16, 60, 10},
    {101, ControlKind::StaticLeft, "書出し先", 10, 40, 40, 8},
    {kExportTarget, ControlKind::Edit, "", 52, 38, 188, 12, kBorder},
    {kExportBrowse, ControlKind::PushButton, "参照...", 246, 38, 40, 12},
    {kExportProgress, ControlKind::StaticLeft, "", 10, 58, 276, 8},
    {1, ControlKind::DefPushButton, "書出し", 15, 74, 36, 12},
    {2, ControlKind::PushButton, "戻る", 55, 74, 36, 12},
    {kExportHelpButton, ControlKind::PushButton, "ﾍﾙﾌﾟ", 250, 74, 36, 12},
    {kExportFishButton, ControlKind::OwnerDrawn, kClassGraphicButton, 226, 73,
     16, 14},
};

// The target is shown with kStaticNoPrefix, so that an "&" in a path stays an "&" and underlines
// nothing.
constexpr ControlTemplate kExportRunControls[] = {
    {101, ControlKind::StaticLeft, "書出し先", 10, 8, 80, 8},
    {kExportRunTarget, ControlKind::StaticNoWrap, "", 10, 20, 220, 8,
     kStaticNoPrefix},
    {kExportRunBar, ControlKind::ProgressBar, "", 10, 34, 220, 10},
    {kExportRunCounts, ControlKind::StaticNoWrap, "", 10, 50, 220, 8},
    {kExportRunStop, ControlKind::DefPushButton, "中止", 95, 66, 50, 14},
};

}  // namespace

// The stop button is centred: 95 + 50 + 95 is the width of 240.
const DialogTemplate& ExportProgressTemplate() {
  static const DialogTemplate t{
      "EXPORTRUN", "書出し中",        40, 30, 240, 88, kModalDialogStyle,
      {},          kExportRunControls};
  return t;
}

const DialogTemplate& ExportDialogTemplate() {
  static const DialogTemplate t{
      "MSGEXPORT", "メッセージ書出し", 0, 14, 300, 92, kModalDialogStyle,
      {},          kExportControls};
  return t;
}

}  // namespace zv
