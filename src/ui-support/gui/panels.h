// Dialog panels: templates turned into child widgets of a frame window
// (toolbar, status line, information panel), and the frame side that
// lays them out on every size change.
//
// Rules:
// - a panel reports its placement code (1 top bar, 2 bottom bar, 3 left
//   bar, 4 right bar, 5 client panel); a frame answers 0, a modal dialog 6;
// - a panel asked for inside another panel lands in the enclosing frame;
// - a frame holds at most one panel per code: a new one replaces the old;
// - a client panel (5) has no frame, fits its frame round it and takes
//   the keyboard focus;
// - live panels are kept in the panel table in order of registration and
//   leave it when they are destroyed, after which their frame is laid out
//   again;
// - a panel that cannot be built or entered is reported with message
//   4001 and its template name (stop icon) and is deleted.
#pragma once

#include <memory>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "ui-support/core/docked_layout.h"
#include "ui-support/gui/dialog_builder.h"

namespace zv::gui {

enum PlacementCode : int {
  kPlaceNone = 0,
  kPlaceTop = 1,
  kPlaceBottom = 2,
  kPlaceLeft = 3,
  kPlaceRight = 4,
  kPlaceClient = 5,
  kPlaceModal = 6,
};

class DialogPanel : public QWidget, public PlacementQuery {
  Q_OBJECT
 public:
  DialogPanel(const DialogTemplate& t, int code, int help_context);
  ~DialogPanel() override;

  int PlacementCode() const override { return code_; }
  const DialogTemplate& Template() const { return template_; }
  QWidget* Control(int id) const { return controls_.Get(id); }
  template <class T>
  T* ControlAs(int id) const {
    return qobject_cast<T*>(Control(id));
  }

  // A command from one of the panel's controls (help mode first, then
  // OnCommand, then the command dispatcher hook).
  void Command(int id);

 protected:
  virtual void OnInit() {}
  virtual bool OnCommand(int id) {
    (void)id;
    return false;
  }
  // Draws the thin border of a template that asks for one.
  void paintEvent(QPaintEvent* event) override;

 private:
  friend DialogPanel* OpenPanel(std::unique_ptr<DialogPanel>, QWidget*);
  bool Build();

  const DialogTemplate& template_;
  int code_;
  BuiltControls controls_;
};

// Creates the panel in the frame that encloses `parent`: replaces the
// frame's panel of the same code, builds it, enters it in the panel
// table, fits the frame for a client panel, runs OnInit, shows it.
// On failure reports 4001 + template name and returns null.
DialogPanel* OpenPanel(std::unique_ptr<DialogPanel> panel, QWidget* parent);

// Live panels in order of registration.
std::vector<DialogPanel*> PanelTable();

// The frame side. A frame is a top-level window (`window`) whose area
// `client` holds the panels (for a QMainWindow its central widget; for a
// plain window the window itself). Installing it lays the panels out on
// every size change of `client` (restored or maximized, never while
// minimized), focuses the client panel when the frame gets the focus,
// and passes the focus through the panels when the window moves.
class DockingFrame : public QObject {
  Q_OBJECT
 public:
  DockingFrame(QWidget* window, QWidget* client, int mode = 0);

  QWidget* window() const { return window_; }
  QWidget* client() const { return client_; }

  // Lays the panels of the client area out for its present size.
  void Relayout();
  // Fits the window round `panel` (the fit-frame rule); a top-level
  // window then cannot be made smaller than that fit (maximizing and
  // growing stay free).
  void FitTo(QWidget* panel);
  // Focus to the client panel / focus pass through the panels 1 to 5.
  void FocusClientPanel();
  void PassFocus();

  // The frame that `w` lies in (walking up through panels), or null.
  static DockingFrame* Of(const QWidget* w);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QPointer<QWidget> window_;
  QPointer<QWidget> client_;
  int mode_;
};

// Panels and other coded children of a frame's client area, in child
// order, with their codes.
std::vector<std::pair<QWidget*, int>> CodedChildren(const QWidget* client);

}  // namespace zv::gui
