// The find bar "FINDBAR" of a display window (Ctrl+F): "検索:", the word,
// "次" and "前", and the answer of the last search. Enter and "次" (F3)
// ask for the next match, "前" (Shift+F3) for the previous one; Escape
// closes the bar and leaves the window open.
#pragma once

#include <QWidget>

#include "viewing/core/display_find.h"

class QLineEdit;

namespace zv::gui {

class FindBar : public QWidget {
  Q_OBJECT
 public:
  explicit FindBar(QWidget* parent);

  QLineEdit* field() const { return field_; }
  QString word() const;
  // Shows the bar with the word selected and the focus in it.
  void Open();
  // The answer beside the buttons ("見つかりません"), or none.
  void SetMessage(const QString& text);
  QString message() const;

 Q_SIGNALS:
  void FindRequested(FindDirection direction);
  void Closed();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  // In a window narrower than the template the field gives way, so the
  // answer stays readable.
  void resizeEvent(QResizeEvent* event) override;

 private:
  QLineEdit* field_ = nullptr;
};

}  // namespace zv::gui
