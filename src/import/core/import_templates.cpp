/*
 * Holds the fixed layout of the import's progress dialog and hands it out as one shared constant.
 */
#include "import/core/import_templates.h"

namespace zv {

namespace {

// The stop button is centred: 95 on its left, 50 wide, leaves 95 of the dialog's 240.
constexpr ControlTemplate kImportControls[] = {
    {101, ControlKind::StaticLeft, "ﾛｸﾞﾌｧｲﾙ", 10, 8, 80, 8},
    {kImportLogField, ControlKind::StaticNoWrap, "", 10, 20, 220, 8,
     kStaticNoPrefix},
    {kImportBar, ControlKind::ProgressBar, "", 10, 34, 220, 10},
    {kImportCountsField, ControlKind::StaticNoWrap, "", 10, 50, 220, 8},
    {kImportStopButton, ControlKind::DefPushButton, "中止", 95, 66, 50, 14},
};

}  // namespace

const DialogTemplate& ImportProgressTemplate() {
  static const DialogTemplate t{
      "IMPORTLOG", "取り込み中",   40, 30, 240, 88, kModalDialogStyle,
      {},          kImportControls};
  return t;
}

}  // namespace zv
