// Turns a dialog template into real widgets, and the convention that
// every modal dialog of the program follows.
//
// Builder rules:
// - one dialog unit is 2 pixels on both axes at 96 dpi, scaled on denser
//   screens (DialogUnitPixels);
// - controls are placed absolutely; each is named `ctl<id>`, the host
//   widget gets the template's name;
// - the tab order is the template order; statics and group boxes never
//   take the focus, kNoTabStop controls only by mouse;
// - owner-drawn buttons come from the factory registered for their
//   window text ("VAZ3DBUTTON", "WMPGRAPHIC"); without one a plain flat
//   button stands in, so a dialog still works;
// - push buttons, radio buttons, check boxes and owner-drawn buttons (if
//   they are QAbstractButtons) report their id as a command.
//
// Modal dialog convention (TemplateDialog):
// - modal to its owner's window only, transient for it, no minimize
//   button (owned_windows.h);
// - Run() gives 1 (OK) or 2 (Cancel, Escape, the close button), or -1
//   after message 4001 with the template name when the template cannot
//   be built;
// - commands 1 and 2 go to OnCommand first; unhandled, they end the
//   dialog with 1 or 2;
// - in help mode a command is swallowed and opens the dialog's help;
// - a command that comes from no control goes to the command dispatcher
//   hook first, with the dialog as the receiving window.
#pragma once

#include <functional>
#include <map>
#include <string_view>

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QPointer>
#include <QWidget>

#include "resources/core/dialog_template.h"

class QAbstractButton;
class QListView;
class QListWidget;

namespace zv::gui {

// Pixels per dialog unit for widgets shown on `w`'s screen (2.0 at 96
// dpi). Null: the primary screen.
double DialogUnitPixels(const QWidget* w = nullptr);
int DuToPx(int dialog_units, const QWidget* w = nullptr);
QRect DuRectToPx(int x, int y, int w, int h, const QWidget* widget = nullptr);

// Object name of a control: "ctl10062".
QString ControlName(int id);

// Factory for owner-drawn buttons: makes the widget for `control` as a
// child of `parent` (place, size and name are set by the builder).
using ControlFactory =
    std::function<QWidget*(QWidget* parent, const ControlTemplate& control)>;
// Returns the factory it replaces (empty when there was none).
ControlFactory RegisterControlFactory(std::string_view window_text,
                                      ControlFactory factory);

// The built controls of one template, by id.
struct BuiltControls {
  bool ok = false;
  std::map<int, QPointer<QWidget>> by_id;
  QWidget* Get(int id) const;
};

// Builds the controls of `t` on `host`: names, places and sizes, texts,
// styles, tab order; sets the host's object name (and for a top-level
// host its caption and fixed size). Fails (ok false, nothing made) when
// the template has no name, no size, or repeats a control id.
BuiltControls BuildControls(const DialogTemplate& t, QWidget* host);
bool TemplateIsBuildable(const DialogTemplate& t);

// Calls `send(id)` when a push button, radio button, check box or
// owner-drawn button of `t` is clicked (for as long as `context` lives).
void ConnectCommands(const DialogTemplate& t, const BuiltControls& built,
                     QObject* context, const std::function<void(int)>& send);

// The control `ctl<id>` inside `host`, or null.
QWidget* FindControlWidget(const QWidget* host, int id);
template <class T>
T* FindControlAs(const QWidget* host, int id) {
  return qobject_cast<T*>(FindControlWidget(host, id));
}

// Per-control look, owned by the control and released with its dialog.
// Each returns false when the control does not exist.
bool SetControlFont(QWidget* host, int id, const QFont& font);
bool RemoveControlFont(QWidget* host, int id);  // back to the host's font
// Text colour and a solid background (drawn behind the text).
bool SetControlColors(QWidget* host, int id, const QColor& text,
                      const QColor& background);
bool SetControlBackground(QWidget* host, int id, const QColor& background);
// The host's own background (e.g. a white dialog).
void SetHostBackground(QWidget* host, const QColor& background);

// Tab stops of a kListTabStops list box, in dialog units from its left.
void SetListTabStops(QListView* list, std::initializer_list<int> stops);

// The command dispatcher as the dialogs see it: returns true when it
// handled `command` for `receiver`. The shell sets it; unset, no command
// without a control is handled.
using CommandDispatcherHook =
    std::function<bool(QWidget* receiver, int command)>;
void SetCommandDispatcherHook(CommandDispatcherHook hook);
bool DispatchToCommandDispatcher(QWidget* receiver, int command);

// Answers the placement query (codes in panels.h): modal dialogs 6,
// panels their code, anything else 0.
class PlacementQuery {
 public:
  virtual ~PlacementQuery() = default;
  virtual int PlacementCode() const = 0;
};
int QueryPlacement(const QWidget* w);

// A modal dialog built from a template.
class TemplateDialog : public QDialog, public PlacementQuery {
  Q_OBJECT
 public:
  TemplateDialog(const DialogTemplate& t, QWidget* owner, int help_context);

  // Builds the controls and runs OnInit once; false when the template
  // cannot be built. Run() calls it; tests and the gallery may too.
  bool Prepare();
  // The convention: 1, 2, or -1 after message 4001.
  int Run();

  int PlacementCode() const override { return 6; }
  const DialogTemplate& Template() const { return template_; }
  QWidget* Control(int id) const { return controls_.Get(id); }
  template <class T>
  T* ControlAs(int id) const {
    return qobject_cast<T*>(Control(id));
  }

  // A command from a control (from_control) or from elsewhere (a
  // double-click, a menu): the routing of the convention.
  void Command(int id, bool from_control = true);

  void reject() override;  // Escape and the close button: command 2
  void accept() override;  // Enter on the default button: command 1

 protected:
  // The dialog's own initialisation, once, before it is shown.
  virtual void OnInit() {}
  // The dialog's own commands; return true when handled.
  virtual bool OnCommand(int id) {
    (void)id;
    return false;
  }

 private:
  const DialogTemplate& template_;
  BuiltControls controls_;
  bool prepared_ = false;
  bool built_ = false;
};

// Runs `dialog` by the convention (same as dialog.Run()).
int RunModalDialog(TemplateDialog& dialog);

}  // namespace zv::gui
