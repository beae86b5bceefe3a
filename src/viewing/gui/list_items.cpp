#include "viewing/gui/list_items.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPointer>

#include "ui-support/gui/sjis_codec.h"

namespace zv::gui {

namespace {

bool MovesSelection(int key) {
  switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
      return true;
    default:
      return false;
  }
}

// A move key pressed on the dialog itself or on one of its buttons (a
// button would move the focus with the arrows) goes to the list.
class MoveKeysToList : public QObject {
 public:
  MoveKeysToList(QWidget* dialog, QAbstractItemView* list)
      : QObject(dialog), list_(list) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress || list_ == nullptr) return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers mods =
        key->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    if (!MovesSelection(key->key()) || mods != Qt::NoModifier ||
        list_->hasFocus() || forwarding_)
      return false;
    // A key the list lets go (the selection stands at its end) comes back
    // up to the dialog: it is not sent on again.
    forwarding_ = true;
    QKeyEvent copy(QEvent::KeyPress, key->key(), Qt::NoModifier);
    QCoreApplication::sendEvent(list_, &copy);
    forwarding_ = false;
    return true;
  }

 private:
  QPointer<QAbstractItemView> list_;
  bool forwarding_ = false;
};

}  // namespace

QString ListLineText(const std::string& line) {
  QString text = SjisToQString(line);
  // A number token may carry its line end; it is not shown.
  text.remove(QLatin1Char('\n'));
  return text;
}

QVariant ListLineData(const std::string& line, int role) {
  if (role == Qt::UserRole)
    return QByteArray(line.data(), static_cast<qsizetype>(line.size()));
  if (role == Qt::DisplayRole) return ListLineText(line);
  return {};
}

void FillList(QListWidget* list, const std::vector<std::string>& lines) {
  list->clear();
  for (const std::string& line : lines) {
    // Made whole before it joins the list: every change to an item in a
    // list looks the item up row by row, which made a month of many
    // thousand messages take minutes to list.
    auto* item = new QListWidgetItem(ListLineText(line));
    item->setData(Qt::UserRole, ListLineData(line, Qt::UserRole));
    list->addItem(item);
  }
}

std::string SelectedLine(const QAbstractItemView* list) {
  const QModelIndex current = list->currentIndex();
  if (!current.isValid()) return {};
  const QByteArray bytes = current.data(Qt::UserRole).toByteArray();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

void LetListTakeMoveKeys(QWidget* dialog, QAbstractItemView* list) {
  if (dialog == nullptr || list == nullptr) return;
  auto* filter = new MoveKeysToList(dialog, list);
  dialog->installEventFilter(filter);
  for (QAbstractButton* button : dialog->findChildren<QAbstractButton*>())
    button->installEventFilter(filter);
}

}  // namespace zv::gui
