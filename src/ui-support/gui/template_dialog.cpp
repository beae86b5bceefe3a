// The modal dialog convention and the command dispatcher hook.
#include <QKeyEvent>
#include <QMainWindow>

#include "ui-support/gui/dialog_builder.h"
#include "ui-support/gui/help.h"
#include "ui-support/gui/owned_windows.h"
#include "ui-support/gui/string_message.h"

namespace zv::gui {

namespace {
// A function-local static exists from its first use, so the hook can be set during start-up
// regardless of initialization order.
CommandDispatcherHook& DispatcherHook() {
  static CommandDispatcherHook hook;
  return hook;
}
}  // namespace

void SetCommandDispatcherHook(CommandDispatcherHook hook) {
  DispatcherHook() = std::move(hook);
}

// An empty hook counts as "not handled", so callers carry on with their own handling.
bool DispatchToCommandDispatcher(QWidget* receiver, int command) {
  return DispatcherHook() && DispatcherHook()(receiver, command);
}

TemplateDialog::TemplateDialog(const DialogTemplate& t, QWidget* owner,
                               int help_context)
    : QDialog(owner), template_(t) {
  setObjectName(
      QString::fromUtf8(t.name.data(), static_cast<qsizetype>(t.name.size())));
  // CustomizeWindowHint switches off the default title bar hints, so caption and close button
  // appear only when the style bits ask for them.
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
  if (t.style & kDlgCaption) flags |= Qt::WindowTitleHint;
  if (t.style & kDlgSysMenu)
    flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  setWindowFlags(flags);
  MakeOwnedDialog(*this);
  setSizeGripEnabled(false);
  SetHelpContext(this, help_context);
}

bool TemplateDialog::Prepare() {
  // Both outcomes are remembered: a second call neither builds the controls twice nor retries a
  // failed build.
  if (prepared_) return built_;
  prepared_ = true;
  controls_ = BuildControls(template_, this);
  built_ = controls_.ok;
  if (!built_) return false;
  ConnectCommands(template_, controls_, this, [this](int id) { Command(id); });
  // The template's place counts from the owner's client corner: for a
  // main window that is below its menu bar, where its panels start.
  const QPoint offset(DuToPx(template_.x, this), DuToPx(template_.y, this));
  QWidget* corner = parentWidget();
  if (auto* main = qobject_cast<QMainWindow*>(corner);
      main != nullptr && main->centralWidget() != nullptr)
    corner = main->centralWidget();
  if (corner != nullptr)
    move(corner->mapToGlobal(QPoint(0, 0)) + offset);
  else
    move(offset);
  OnInit();
  return true;
}

int TemplateDialog::Run() {
  if (!Prepare()) {
    ReportCannotCreateDialog(parentWidget(), template_.name);
    return -1;
  }
  // Yields the id given to done(), so 1 or 2 when Command closed the dialog; -1 stays reserved for
  // a failed build.
  return exec();
}

// The first stage that takes the id ends the chain. With `from_control` true the dispatcher hook
// is passed over; ids 1 and 2 close the dialog only if nothing before claimed them.
void TemplateDialog::Command(int id, bool from_control) {
  if (HelpTakesCommand(this)) return;
  if (!from_control && DispatchToCommandDispatcher(this, id)) return;
  if (OnCommand(id)) return;
  if (id == 1 || id == 2) done(id);
}

// Escape and the window's close button arrive here, so they run through Command like a Cancel
// button, and an OnCommand that returns true for 2 keeps the dialog open.
void TemplateDialog::reject() { Command(2); }

void TemplateDialog::accept() { Command(1); }

int RunModalDialog(TemplateDialog& dialog) { return dialog.Run(); }

}  // namespace zv::gui
