// The "No." field of the two detail dialogs shows its default "0000"
// whole and takes about four characters when typed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>

#include "dialogs/core/settings_templates.h"
#include "ui-support/gui/dialog_builder.h"

namespace zv::gui {
namespace {

// The width the field has for its text (what QLineEdit draws into).
int TextRoom(const QLineEdit* edit) {
  QStyleOptionFrame opt;
  opt.initFrom(edit);
  opt.lineWidth =
      edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, edit);
  const QRect contents =
      edit->style()->subElementRect(QStyle::SE_LineEditContents, &opt, edit);
  return contents.width() - 4;  // the edit's own margin of 2 on each side
}

TEST(NoField, ShowsFourDigitsWhole) {
  const std::pair<const DialogTemplate& (*)(), int> fields[] = {
      {BoardDetailTemplate, 10077}, {OtherDetailTemplate, 10078}};
  for (const auto& [make, id] : fields) {
    QWidget host;
    ASSERT_TRUE(BuildControls(make(), &host).ok);
    auto* edit = FindControlAs<QLineEdit>(&host, id);
    ASSERT_NE(edit, nullptr) << id;
    host.show();
    edit->setText("0000");
    edit->setCursorPosition(4);
    EXPECT_LE(edit->fontMetrics().horizontalAdvance("0000") + 1,
              TextRoom(edit))
        << id;
    // Typed: four digits go in, the field takes no more than it shows.
    edit->clear();
    edit->setFocus();
    QTest::keyClicks(edit, "000000000");
    EXPECT_GE(edit->text().size(), 4) << id;
    EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()),
              TextRoom(edit))
        << id;
  }
}

}  // namespace
}  // namespace zv::gui
