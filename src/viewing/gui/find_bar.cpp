#include "viewing/gui/find_bar.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui-support/gui/dialog_builder.h"
#include "ui-support/gui/help.h"
#include "viewing/core/viewing_templates.h"

namespace zv::gui {

FindBar::FindBar(QWidget* parent) : QWidget(parent) {
  const DialogTemplate& t = FindBarTemplate();
  const BuiltControls built = BuildControls(t, this);
  SetHelpContext(this, kHelpDisplayFind);
  setFixedHeight(DuToPx(t.h, this));
  field_ = qobject_cast<QLineEdit*>(built.Get(kFindField));
  ConnectCommands(t, built, this, [this](int id) {
    if (HelpTakesCommand(this)) return;
    Q_EMIT FindRequested(id == kFindPreviousButton ? FindDirection::Backward
                                                   : FindDirection::Forward);
  });
  if (field_ != nullptr) {
    connect(field_, &QLineEdit::returnPressed, this,
            [this] { Q_EMIT FindRequested(FindDirection::Forward); });
    // A changed word is a new search: the old answer no longer holds.
    connect(field_, &QLineEdit::textEdited, this,
            [this] { SetMessage(QString()); });
  }
  for (int id : {kFindNextButton, kFindPreviousButton})
    if (auto* b = FindControlAs<QPushButton>(this, id))
      b->setAutoDefault(false);
  hide();
}

QString FindBar::word() const { return field_ ? field_->text() : QString(); }

void FindBar::Open() {
  show();
  if (field_ == nullptr) return;
  field_->setFocus(Qt::ShortcutFocusReason);
  field_->selectAll();
}

void FindBar::SetMessage(const QString& text) {
  if (auto* label = FindControlAs<QLabel>(this, kFindMessage))
    label->setText(text);
}

QString FindBar::message() const {
  const auto* label = FindControlAs<QLabel>(this, kFindMessage);
  return label ? label->text() : QString();
}

void FindBar::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    hide();
    Q_EMIT Closed();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace zv::gui
