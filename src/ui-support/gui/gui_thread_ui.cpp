/*
 * Forwards user-interface calls to target_ on the application object's thread. The lambdas capture
 * locals by reference, which works because OnWindowThread returns only after the call has run.
 */
#include "ui-support/gui/gui_thread_ui.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

#include <functional>
#include <string>

namespace zv::gui {

namespace {

// Runs `call` on the window thread and waits for it (at once when the
// caller is that thread).
void OnWindowThread(const std::function<void()>& call) {
  QCoreApplication* app = QCoreApplication::instance();
  // A blocking queued call to the caller's own thread would deadlock, so it runs directly, as it
  // does when no application object exists.
  if (app == nullptr || QThread::currentThread() == app->thread()) {
    call();
    return;
  }
  QMetaObject::invokeMethod(app, call, Qt::BlockingQueuedConnection);
}

}  // namespace

MessageAnswer GuiThreadUi::ShowMessage(const MessageBoxRequest& request) {
  MessageAnswer answer = MessageAnswer::Cancel;
  OnWindowThread([&] { answer = target_.ShowMessage(request); });
  return answer;
}

void GuiThreadUi::SetWaitCursor(bool on) {
  OnWindowThread([&] { target_.SetWaitCursor(on); });
}

void GuiThreadUi::EnableLogCommands(bool enabled) {
  OnWindowThread([&] { target_.EnableLogCommands(enabled); });
}

void GuiThreadUi::SetInfoField(InfoField field, std::string_view text) {
  // Lives until the blocking call returns, so the view passed on stays valid throughout.
  const std::string copy(text);
  OnWindowThread([&] { target_.SetInfoField(field, copy); });
}

}  // namespace zv::gui
