/*
 * Builds the find bar's controls from its dialog template and turns the buttons and Enter into
 * FindRequested; it searches nothing itself. The receiver of the signal reads word(), runs the
 * search and hands the answer back through SetMessage(). The bar starts hidden, Open() shows it,
 * and Escape hides it again. Positions are worked out from the template at each resize, so none is
 * remembered between resizes.
 */
#include "viewing/gui/find_bar.h"

#include <algorithm>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "ui-support/gui/dialog_builder.h"
#include "ui-support/gui/help.h"
#include "viewing/core/viewing_templates.h"

namespace zv::gui {

namespace {

// The field keeps room for a few characters (dialog units).
constexpr int kFieldMinimumWidth = 24;

}  // namespace

FindBar::FindBar(QWidget* parent) : QWidget(parent) {
  const DialogTemplate& t = FindBarTemplate();
  const BuiltControls built = BuildControls(t, this);
  SetHelpContext(this, kHelpDisplayFind);
  setFixedHeight(DuToPx(t.h, this));
  field_ = qobject_cast<QLineEdit*>(built.Get(kFindField));
  // A command that HelpTakesCommand() claims starts no search. Any id but kFindPreviousButton
  // counts as forward, so a new command control in the template needs its own case here.
  ConnectCommands(t, built, this, [this](int id) {
    if (HelpTakesCommand(this)) return;
    Q_EMIT FindRequested(id == kFindPreviousButton ? FindDirection::Backward
                                                   : FindDirection::Forward);
  });
  // textEdited comes from typing only, not from setText(), so code that sets the word must clear
  // the message itself.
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

void FindBar::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  const DialogTemplate& t = FindBarTemplate();
  const ControlTemplate* field = FindControl(t, kFindField);
  if (field_ == nullptr || field == nullptr) return;
  const int wanted = DuToPx(t.w, this);
  // With a template 400 pixels wide and a bar of 350, the field loses 50 pixels and the controls
  // to its right move left by 50; a wider bar gives 0. The upper bound keeps the field at its
  // minimum width, and std::clamp needs the template's field to be no narrower than that.
  const int narrower =
      std::clamp(wanted - width(), 0,
                 DuToPx(field->w, this) - DuToPx(kFieldMinimumWidth, this));
  for (const ControlTemplate& c : t.controls) {
    QWidget* w = FindControlWidget(this, c.id);
    if (w == nullptr) continue;
    QRect place = DuRectToPx(c.x, c.y, c.w, c.h, this);
    if (c.id == kFindField) place.setWidth(place.width() - narrower);
    if (c.x > field->x) place.translate(-narrower, 0);
    w->setGeometry(place);
  }
}

void FindBar::keyPressEvent(QKeyEvent* event) {
  // Escape is accepted so that it does not travel on to the parent window, and the bar is already
  // hidden when Closed() is emitted.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    hide();
    Q_EMIT Closed();
    event->accept();
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace zv::gui
