/*
 * Sends status texts to the current widget of a stack. The stack knows widgets only by address, so
 * a registry beside it keeps a QPointer for each, and IsLiveWindow uses that to tell the stack
 * which ones still exist. The status line panel pushes its text field when it is initialised and
 * removes it when it is destroyed.
 */
#include "shell/gui/status_line.h"

#include <map>
#include <memory>

#include <QLabel>
#include <QPalette>

#include "resources/core/string_table.h"
#include "shell/core/shell_templates.h"
#include "ui-support/gui/help.h"

namespace zv::gui {

namespace {

// Stack entries are widget addresses; a QPointer per entry tells
// whether the widget still lives.
std::map<WindowId, QPointer<QWidget>>& Registry() {
  static std::map<WindowId, QPointer<QWidget>> registry;
  return registry;
}

WindowId IdOf(const QWidget* w) { return reinterpret_cast<WindowId>(w); }

bool IsLiveWindow(WindowId id) {
  const auto it = Registry().find(id);
  return it != Registry().end() && !it->second.isNull();
}

StatusWindowStack& Stack() {
  // The stack gets a test for live widgets and a source for the ready text, which falls back to
  // "Ready" when the string table has none.
  static StatusWindowStack stack(IsLiveWindow, [] {
    const auto text = LoadTableString(kStrReady);
    return text ? std::string(*text) : std::string("Ready");
  });
  return stack;
}

std::string TextFor(const StatusUpdate& update) {
  switch (update.kind) {
    case StatusKind::Blank:
      return {};
    case StatusKind::Ready:
      return Stack().ready_text();
    case StatusKind::Command: {
      const auto text = CommandStatusText(update.id);
      // A command without a text blanks the field instead of leaving the last hint standing.
      return text ? CutStatusText(*text) : std::string();
    }
  }
  return {};
}

void SetWindowText(QWidget* w, const QString& text) {
  if (auto* label = qobject_cast<QLabel*>(w))
    label->setText(text);
  else
    w->setWindowTitle(text);
}

}  // namespace

bool PushStatusWindow(QWidget* w) {
  // Registered before the push, so the widget already counts as live if the stack asks. Null is
  // not registered and goes on as id 0, which CurrentStatusWindow reads as no window.
  if (w) Registry()[IdOf(w)] = w;
  return Stack().Push(IdOf(w));
}

void RemoveStatusWindow(QWidget* w) {
  Stack().Remove(IdOf(w));
  Registry().erase(IdOf(w));
}

QWidget* CurrentStatusWindow() {
  const WindowId id = Stack().Current();
  if (id == 0) return nullptr;
  return Registry()[id].data();
}

void ShowStatus(const StatusUpdate& update) {
  QWidget* w = CurrentStatusWindow();
  if (w) SetWindowText(w, QString::fromStdString(TextFor(update)));
}

StatusLinePanel::StatusLinePanel()
    : DialogPanel(StatusLineTemplate(), kPlaceBottom, kHelpStatusLine) {}

StatusLinePanel::~StatusLinePanel() {
  // Done here because the field is a child widget, destroyed only later by the base class.
  if (QWidget* field = Control(kStatusFieldId)) RemoveStatusWindow(field);
}

void StatusLinePanel::OnInit() {
  // Light grey like the toolbar, so both bars read as window furniture.
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, QColor(192, 192, 192));
  setPalette(p);
  if (QWidget* field = Control(kStatusFieldId)) PushStatusWindow(field);
}

StatusLinePanel* OpenStatusLine(QWidget* frame) {
  // A null from OpenPanel stays null through the cast.
  return static_cast<StatusLinePanel*>(
      OpenPanel(std::make_unique<StatusLinePanel>(), frame));
}

}  // namespace zv::gui
