// The client area of a display window: draws the page of the display
// file from the shared top, every line that shows (the old screens never
// held more than 32), with the selected lines and the found word marked;
// the mouse selects whole lines.
#pragma once

#include <cstdint>
#include <optional>

#include <QWidget>

#include "viewing/core/display_find.h"

namespace zv::gui {

class DisplayWindow;

// Display lines from anchor to cursor, both included; none while the
// anchor is negative.
struct LineSelection {
  std::int64_t anchor = -1;
  std::int64_t cursor = -1;
  bool empty() const { return anchor < 0; }
  std::int64_t first() const { return anchor < cursor ? anchor : cursor; }
  std::int64_t last() const { return anchor < cursor ? cursor : anchor; }
};

class DisplayView : public QWidget {
 public:
  explicit DisplayView(DisplayWindow* window);

  const LineSelection& selection() const { return selection_; }
  // Clamps both ends to the display's lines and repaints.
  void Select(std::int64_t anchor, std::int64_t cursor);
  void ClearSelection();
  const std::optional<DisplayMatch>& match() const { return match_; }
  void SetMatch(const DisplayMatch& match);
  void ClearMatch();
  // The display line under y (clamped to the display), -1 when it is
  // empty; lines that show at the current height.
  std::int64_t LineAt(int y) const;
  std::int64_t ShownLines() const;
  // Forgets the selection and the match when the display file was built
  // anew since they were made.
  void ForgetOldMarks();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;

 private:
  void DrawLine(QPainter& painter, const QFontMetrics& metrics,
                std::int64_t line, const std::string& bytes, int y);
  std::int64_t LineHeight() const;

  DisplayWindow* window_;
  LineSelection selection_;
  std::optional<DisplayMatch> match_;
  std::uint64_t marks_build_ = 0;  // the build the marks belong to
};

}  // namespace zv::gui
