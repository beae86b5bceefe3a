/*
 * Dresses the toolbar's buttons from one table and passes their clicks to the command dispatcher.
 * The command id doubles as the control id, so a single number finds the button, its picture, its
 * tip and its action.
 */
#include "shell/gui/toolbar.h"

#include <memory>

#include <QPalette>

#include "resources/core/string_table.h"
#include "shell/core/commands.h"
#include "shell/core/shell_templates.h"
#include "shell/gui/command_dispatcher.h"
#include "shell/gui/shell_pictures.h"
#include "ui-support/gui/help.h"

namespace zv::gui {

namespace {

struct ToolbarButton {
  int id;
  const char* bitmap;
};

constexpr ToolbarButton kButtons[] = {
    {kCmdSelectLog, "TBOPEN"},         {kCmdExtract, "TBLOGSEL"},
    {kCmdLogDump, "TBALLLOG"},         {kCmdExtractedList, "TBLOGDSP"},
    {kCmdAccumulatedList, "TBLOGSMY"}, {kCmdExit, "TBEXIT"},
    {kCmdHelpContents, "TBHELPER"},
};

}  // namespace

ToolbarPanel::ToolbarPanel(bool log_present)
    : DialogPanel(ToolbarTemplate(), kPlaceTop, kHelpToolbar),
      log_present_(log_present) {}

void ToolbarPanel::SetLogButtonsEnabled(bool enabled) {
  // The same two commands that the menu greys; the menu works its state out at each opening, while
  // these buttons keep theirs until the next call.
  for (int id : {kCmdExtract, kCmdLogDump}) {
    if (QWidget* button = Control(id)) button->setEnabled(enabled);
  }
}

void ToolbarPanel::OnInit() {
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(192, 192, 192));
  setPalette(p);
  for (const ToolbarButton& b : kButtons) {
    QWidget* button = Control(b.id);
    if (button == nullptr) continue;
    SetToolbarPicture(button, b.bitmap);
    // The picture alone says little: the tip is the button's status text.
    if (const auto text = CommandStatusText(b.id))
      button->setToolTip(QString::fromUtf8(
          text->data(), static_cast<qsizetype>(text->size())));
  }
  // The flag given at construction is used just here; later calls of SetLogButtonsEnabled do not
  // update it.
  SetLogButtonsEnabled(log_present_);
}

bool ToolbarPanel::OnCommand(int id) {
  // Depends on the numeric order of the ids: one outside this range is reported as not handled and
  // runs nothing here.
  if (id < kCmdSelectLog || id > kCmdAccumulatedList) return false;
  RunCommandAction(this, id);
  return true;
}

ToolbarPanel* OpenToolbar(QWidget* frame, bool log_present) {
  return static_cast<ToolbarPanel*>(
      OpenPanel(std::make_unique<ToolbarPanel>(log_present), frame));
}

}  // namespace zv::gui
