// The help window "HELPWINDOW" (caption "ZORVIK ヘルプ"): a window of its
// own, owned by no other, so that the dialogs never block it; the topic
// under the button bar "HELPBAR".
//
// Rules:
// - "目次" opens the contents; "戻る" and "進む" (also Alt+Left and
//   Alt+Right) go back and forward through the topics read, and are
//   greyed where there is nothing to go to;
// - Escape and Ctrl+W close the window (the next help opens it again);
// - the window keeps the size the user gave it, from one opening to the
//   next and from one run to the next (kept with the user's settings);
// - its own help context is kHelpHelpWindow; the buttons go through help
//   mode like every other command.
#pragma once

#include <QWidget>

class QTextBrowser;

namespace zv::gui {

class HelpFrame : public QWidget {
  Q_OBJECT
 public:
  HelpFrame();
  ~HelpFrame() override;

  QTextBrowser* browser() const { return browser_; }
  // A bar button's command (101 contents, 102 back, 103 forward).
  void Command(int id);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  void RememberSize() const;

  QWidget* bar_ = nullptr;
  QTextBrowser* browser_ = nullptr;
};

}  // namespace zv::gui
