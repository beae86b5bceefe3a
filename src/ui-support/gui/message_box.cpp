#include "ui-support/gui/message_box.h"

#include <QFile>
#include <QMessageBox>
#include <QPushButton>
#include <QString>
#include <QTimer>

#include "ui-support/gui/owned_windows.h"

namespace zv::gui {

namespace {
MessageBoxHook& Hook() {
  static MessageBoxHook hook;
  return hook;
}
}  // namespace

void SetMessageBoxHook(MessageBoxHook hook) { Hook() = std::move(hook); }

MessageAnswer ShowMessageBox(QWidget* parent,
                             const MessageBoxRequest& request) {
  if (Hook()) return Hook()(request);
  const QString caption = QString::fromUtf8(
      request.caption.empty() ? std::string(kProgramCaption) : request.caption);
  // Names come in file-system bytes; shown as the file system spells them.
  const QString text =
      QString::fromUtf8(request.text) +
      QFile::decodeName(QByteArray::fromStdString(request.appended));
  QMessageBox box(parent);
  MakeOwnedDialog(box);
  box.setWindowTitle(caption);
  box.setTextFormat(Qt::PlainText);  // a name is never markup
  box.setText(text);
  switch (request.icon) {
    case MessageIcon::Information:
      box.setIcon(QMessageBox::Information);
      break;
    case MessageIcon::Exclamation:
      box.setIcon(QMessageBox::Warning);
      break;
    case MessageIcon::Question:
      box.setIcon(QMessageBox::Question);
      break;
    case MessageIcon::Stop:
      box.setIcon(QMessageBox::Critical);
      break;
    case MessageIcon::None:
      break;
  }
  if (request.buttons == MessageButtons::OkCancel)
    box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
  else
    box.setStandardButtons(QMessageBox::Ok);
  // The box takes the keyboard at once, so that Enter answers it even
  // where the window that had the focus (a progress dialog) has just
  // closed and the window manager has not yet moved the focus on.
  QTimer::singleShot(0, &box, [&box] {
    box.raise();
    box.activateWindow();
    if (QAbstractButton* button = box.defaultButton()) button->setFocus();
  });
  return box.exec() == QMessageBox::Ok ? MessageAnswer::Ok
                                       : MessageAnswer::Cancel;
}

}  // namespace zv::gui
