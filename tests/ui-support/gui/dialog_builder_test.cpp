/*
 * Checks that dialogs are built from templates and behave as modal dialogs. Most tests make a
 * RecordingDialog, call Prepare to build its controls without entering a loop, and then look at
 * the controls or click them. Tests of the modal loop queue their action first and then call Run,
 * which returns the dialog's result. The hooks for message boxes, commands and help, like the
 * control factories, are shared by the whole process, so a test that sets one puts it back before
 * it ends.
 */
#include "ui-support/gui/dialog_builder.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDialog>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "ui-support/gui/help.h"
#include "ui-support/gui/message_box.h"

namespace zv::gui {
namespace {

// A base date dialog shaped like the program's: three fields, buttons, a
// label, a graphic button and a group with two radio buttons.
constexpr std::array kControls{
    ControlTemplate{10007, ControlKind::Edit, "", 20, 15, 12, 11,
                    kBorder | kEditNoHScroll},
    ControlTemplate{10008, ControlKind::Edit, "", 50, 15, 12, 11, kBorder},
    ControlTemplate{1, ControlKind::DefPushButton, "変更", 10, 40, 36, 12},
    ControlTemplate{2, ControlKind::PushButton, "取消", 50, 40, 36, 12},
    ControlTemplate{10006, ControlKind::PushButton, "既定値", 90, 40, 36, 12},
    ControlTemplate{104, ControlKind::StaticLeft, "月", 64, 17, 9, 8},
    ControlTemplate{10080, ControlKind::ListBox, "", 10, 60, 80, 30,
                    kBorder | kVScroll | kNoTabStop},
    ControlTemplate{10038, ControlKind::RadioButton, "追加格納", 100, 60, 40,
                    10, kGroupStart},
    ControlTemplate{10039, ControlKind::RadioButton, "新規格納", 100, 72, 40,
                    10},
    ControlTemplate{107, ControlKind::GroupBox, "", 95, 55, 50, 30},
    ControlTemplate{108, ControlKind::OwnerDrawn, "WMPGRAPHIC", 140, 12, 16,
                    14},
};
// Place and size are in dialog units, which these tests expect to be two pixels each: 175 x 100
// becomes 350 x 200, and the place (34, 19) becomes an offset of (68, 38) pixels.
const DialogTemplate kDialog{
    "TESTDATE", "ベース日付任意指定", 34, 19,       175,
    100,        kModalDialogStyle,    {}, kControls};

// Both controls have the id 1, and a dialog with this template is expected not to be built.
constexpr std::array kRepeated{
    ControlTemplate{1, ControlKind::PushButton, "OK", 0, 0, 10, 10},
    ControlTemplate{1, ControlKind::PushButton, "again", 0, 0, 10, 10},
};
const DialogTemplate kBroken{"BROKEN",          "", 0,        0, 50, 50,
                             kModalDialogStyle, {}, kRepeated};

// Records every command that reaches the dialog's own handler.
class RecordingDialog : public TemplateDialog {
 public:
  // The last argument of the base class is the help context; the help mode test expects to get
  // 20003 back.
  RecordingDialog(const DialogTemplate& t, bool handle_ok = false)
      : TemplateDialog(t, nullptr, 20003), handle_ok_(handle_ok) {}
  std::vector<int> commands;
  int inits = 0;

 protected:
  void OnInit() override { ++inits; }
  // True means the command has been dealt with, so the base class does not go on to end the
  // dialog. With handle_ok that holds for OK only; Cancel still closes.
  bool OnCommand(int id) override {
    commands.push_back(id);
    return handle_ok_ && id == 1;
  }

 private:
  bool handle_ok_;
};

// Runs `act` on the modal dialog once its loop runs.
void WhenModal(std::function<void(QWidget*)> act) {
  // Run blocks until the dialog ends, so the action has to be queued before it. The zero timer
  // fires once the dialog's own event loop handles events, and by then the dialog is the active
  // modal widget.
  QTimer::singleShot(0, [act] {
    QWidget* w = QApplication::activeModalWidget();
    ASSERT_NE(w, nullptr);
    act(w);
  });
}

TEST(DialogBuilder, ControlsNamedPlacedInPixelsAndInTemplateTabOrder) {
  RecordingDialog d(kDialog);
  ASSERT_TRUE(d.Prepare());
  EXPECT_EQ(d.objectName(), "TESTDATE");
  EXPECT_EQ(d.windowTitle(), "ベース日付任意指定");
  EXPECT_EQ(d.size(), QSize(350, 200));
  EXPECT_DOUBLE_EQ(DialogUnitPixels(&d), 2.0);
  struct Case {
    int id;
    QRect px;
  };
  // Each rectangle is the template's doubled: control 10007 at (20, 15), 12 x 11 units, stands at
  // (40, 30) and is 24 x 22 pixels.
  const Case cases[] = {{10007, {40, 30, 24, 22}},
                        {1, {20, 80, 72, 24}},
                        {104, {128, 34, 18, 16}},
                        {108, {280, 24, 32, 28}}};
  for (const Case& c : cases) {
    QWidget* w = d.findChild<QWidget*>(ControlName(c.id));
    ASSERT_NE(w, nullptr) << c.id;
    EXPECT_EQ(w->geometry(), c.px) << c.id;
    EXPECT_EQ(w, d.Control(c.id));
  }
  EXPECT_EQ(d.ControlAs<QLabel>(104)->text(), "月");
  EXPECT_TRUE(d.ControlAs<QPushButton>(1)->isDefault());
  EXPECT_FALSE(d.ControlAs<QPushButton>(2)->isDefault());
  // Tab walks the template order; statics, the group box and the list box
  // that is skipped by Tab are left out.
  std::vector<QString> order;
  // The focus chain is a ring through all the widgets, those that Tab skips included. The inner
  // loop passes over the skipped ones and also stops at the first field, so that the walk ends
  // after one round.
  QWidget* w = d.Control(10007);
  do {
    order.push_back(w->objectName());
    w = w->nextInFocusChain();
    while (w->focusPolicy() & Qt::TabFocus ? false : w != d.Control(10007))
      w = w->nextInFocusChain();
  } while (w != d.Control(10007));
  const std::vector<QString> want{"ctl10007", "ctl10008", "ctl1",     "ctl2",
                                  "ctl10006", "ctl10038", "ctl10039", "ctl108"};
  EXPECT_EQ(order, want);
  // A list without a tab stop can still get the focus by a click, whereas a label never takes it.
  EXPECT_EQ(d.Control(10080)->focusPolicy(), Qt::ClickFocus);
  EXPECT_EQ(d.Control(104)->focusPolicy(), Qt::NoFocus);
}

TEST(DialogBuilder, RadioGroupsGroupBoxesAndNarrowEdits) {
  RecordingDialog d(kDialog);
  ASSERT_TRUE(d.Prepare());
  auto* add = d.ControlAs<QRadioButton>(10038);
  auto* renew = d.ControlAs<QRadioButton>(10039);
  ASSERT_TRUE(add && renew);
  // Control 10038 carries the group start flag and 10039 does not, so the second joins the first
  // one's group and checking either clears the other.
  ASSERT_NE(add->group(), nullptr);
  EXPECT_EQ(add->group(), renew->group());
  // The group box drawn round the radio buttons never takes their clicks.
  EXPECT_TRUE(d.Control(107)->testAttribute(Qt::WA_TransparentForMouseEvents));
  d.show();
  QTest::mouseClick(renew, Qt::LeftButton);
  EXPECT_TRUE(renew->isChecked());
  QTest::mouseClick(add, Qt::LeftButton);
  EXPECT_TRUE(add->isChecked());
  EXPECT_FALSE(renew->isChecked());
  // The 24-pixel year field takes what it shows, not more; text set by
  // the program is kept whole.
  auto* year = d.ControlAs<QLineEdit>(10007);
  // This field has the flag against sideways scrolling, so typing stops when its width is full: at
  // least one of the ten digits goes in, but not all. The limit is on typing only, as setText
  // shows, and the month field without the flag takes all ten.
  year->setFocus();
  QTest::keyClicks(year, "1995060712");
  EXPECT_GE(year->text().size(), 1);
  EXPECT_LT(year->text().size(), 10);
  year->setText("1995060712");
  EXPECT_EQ(year->text(), "1995060712");
  auto* month = d.ControlAs<QLineEdit>(10008);
  QTest::keyClicks(month, "1995060712");
  EXPECT_EQ(month->text(), "1995060712");  // scrolls: no limit
}

TEST(DialogBuilder, OwnerDrawnButtonsComeFromTheRegisteredFactory) {
  int made = 0;
  // Registering returns the factory that was there before. It is put back after Prepare has made
  // the controls, because the new one refers to the local counter and must not outlive the test.
  ControlFactory kept = RegisterControlFactory(
      kClassGraphicButton, [&made](QWidget* parent, const ControlTemplate& c) {
        ++made;
        auto* b = new QPushButton("fish", parent);
        b->setProperty("made_for", c.id);
        return b;
      });
  RecordingDialog d(kDialog);
  ASSERT_TRUE(d.Prepare());
  RegisterControlFactory(kClassGraphicButton, std::move(kept));
  EXPECT_EQ(made, 1);
  auto* fish = d.ControlAs<QPushButton>(108);
  ASSERT_NE(fish, nullptr);
  EXPECT_EQ(fish->text(), "fish");
  EXPECT_EQ(fish->geometry(), QRect(280, 24, 32, 28));
  // The button was made by the factory, yet its click arrives as command 108: the connection to
  // the dialog does not depend on who made the control.
  fish->click();
  EXPECT_EQ(d.commands, std::vector<int>{108});
}

TEST(DialogBuilder, ControlFontsAndColoursBelongToTheControl) {
  RecordingDialog d(kDialog);
  ASSERT_TRUE(d.Prepare());
  // Size 13 differs from the system font's 16, so the checks can tell the one changed label from
  // its neighbours and see the old font return after the removal.
  QFont bold("IPAMincho");
  bold.setPixelSize(13);
  bold.setBold(true);
  ASSERT_TRUE(SetControlFont(&d, 104, bold));
  EXPECT_EQ(d.Control(104)->font().pixelSize(), 13);
  EXPECT_TRUE(d.Control(104)->font().bold());
  EXPECT_EQ(d.Control(10007)->font().pixelSize(), 16);  // the system font
  ASSERT_TRUE(
      SetControlColors(&d, 104, QColor(128, 0, 0), QColor(192, 192, 192)));
  const QPalette p = d.Control(104)->palette();
  EXPECT_EQ(p.color(QPalette::WindowText), QColor(128, 0, 0));
  EXPECT_EQ(p.color(QPalette::Window), QColor(192, 192, 192));
  ASSERT_TRUE(RemoveControlFont(&d, 104));
  EXPECT_EQ(d.Control(104)->font().pixelSize(), 16);
  // An id that no control has is answered with false.
  EXPECT_FALSE(SetControlFont(&d, 999, bold));
  EXPECT_FALSE(SetControlColors(&d, 999, Qt::red, Qt::white));
  // The grey background really is drawn behind the label.
  d.show();
  const QImage shot = d.Control(104)->grab().toImage();
  EXPECT_EQ(QColor(shot.pixel(shot.width() - 1, shot.height() - 1)),
            QColor(192, 192, 192));
}

// A dialog stands at its template's place from the owner's client
// corner; a main window's client area starts below its menu bar.
// A list box with tab stops frames its current line with dots while it
// has the keyboard focus, on the selection's colours as well.
TEST(DialogBuilder, ListWithTabStopsShowsItsFocusedLine) {
  // A plain QDialog is enough here, since BuildControls fills any widget it is given and reports
  // success in its result.
  QDialog d;
  ASSERT_TRUE(BuildControls(kDialog, &d).ok);
  auto* list = FindControlAs<QListWidget>(&d, 10080);
  SetListTabStops(list, {10, 20});
  list->addItems({"ﾒｰﾙ\t1:\tmail", "ﾌﾘｰ\t1:\tother"});
  list->setCurrentRow(0);
  d.show();
  QApplication::processEvents();
  const QRect line = list->visualItemRect(list->item(0));
  const auto shot = [&] { return list->viewport()->grab(line).toImage(); };
  // Dots of the selection's text colour down the line's left edge,
  // where no text is drawn.
  const auto dots = [&] {
    // Only column 0 is counted. Text pixels further right have the same colour and would be taken
    // for dots.
    const QImage image = shot();
    const QColor text = list->palette().color(QPalette::HighlightedText);
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
      n += QColor(image.pixel(0, y)) == text;
    return n;
  };
  // The dialog takes the focus first, so the selected line is seen without its frame and the count
  // must be 0.
  d.setFocus();
  EXPECT_EQ(dots(), 0);
  list->setFocus();
  // Without the focus there would be no dots to count, so this stops the test before a misleading
  // failure.
  ASSERT_TRUE(list->hasFocus());
  EXPECT_GT(dots(), line.height() / 4);
}

TEST(ModalDialog, PlacedFromTheOwnersClientCorner) {
  QMainWindow main;
  main.menuBar()->addMenu("ﾌｧｲﾙ");
  main.setCentralWidget(new QWidget);
  main.move(30, 20);
  main.resize(400, 300);
  main.show();
  // The menu bar gets its height when the window is laid out, so the events must run before the
  // client corner is measured.
  QApplication::processEvents();
  // If the client area began at the window's top, the test could not tell the client corner from
  // the window corner.
  ASSERT_GT(main.centralWidget()->y(), 0);
  TemplateDialog over_main(kDialog, &main, 20003);
  ASSERT_TRUE(over_main.Prepare());
  EXPECT_EQ(over_main.pos(),
            main.centralWidget()->mapToGlobal(QPoint(0, 0)) + QPoint(68, 38));
  QWidget plain;
  plain.move(50, 60);
  plain.show();
  TemplateDialog over_plain(kDialog, &plain, 20003);
  ASSERT_TRUE(over_plain.Prepare());
  EXPECT_EQ(over_plain.pos(), plain.mapToGlobal(QPoint(68, 38)));
}

// Enter reaches OK because it is the default button, and Escape and the close button both count as
// Cancel. Each way must send exactly one command, with the same number that Run returns.
TEST(ModalDialog, ResultsOfOkCancelEscapeAndTheCloseButton) {
  struct Case {
    const char* what;
    std::function<void(QWidget*)> act;
    int want;
  };
  const Case cases[] = {
      {"OK button",
       [](QWidget* w) { FindControlAs<QPushButton>(w, 1)->click(); }, 1},
      {"Enter", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }, 1},
      {"Cancel button",
       [](QWidget* w) { FindControlAs<QPushButton>(w, 2)->click(); }, 2},
      {"Escape", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); }, 2},
      {"close button", [](QWidget* w) { w->close(); }, 2},
  };
  for (const Case& c : cases) {
    RecordingDialog d(kDialog);
    WhenModal(c.act);
    EXPECT_EQ(d.Run(), c.want) << c.what;
    EXPECT_EQ(d.inits, 1) << c.what;
    ASSERT_EQ(d.commands.size(), 1u) << c.what;
    EXPECT_EQ(d.commands[0], c.want) << c.what;
  }
}

// The handler claims OK, so the dialog stays open. It does not claim 10006, but only OK and Cancel
// end a dialog, so Run returns at the last click with 2.
TEST(ModalDialog, HandledOkKeepsTheDialogOpenAndOtherButtonsDoNotEndIt) {
  RecordingDialog d(kDialog, /*handle_ok=*/true);
  WhenModal([](QWidget* w) {
    FindControlAs<QPushButton>(w, 1)->click();
    FindControlAs<QPushButton>(w, 10006)->click();
    EXPECT_TRUE(w->isVisible());
    FindControlAs<QPushButton>(w, 2)->click();
  });
  EXPECT_EQ(d.Run(), 2);
  EXPECT_EQ(d.commands, (std::vector<int>{1, 10006, 2}));
}

// The failure comes before OnInit, so no initialisation runs, and the user gets a message box that
// names the template. The hook is cleared before the checks because it refers to the local list.
TEST(ModalDialog, TemplateThatCannotBeBuiltGivesMinusOneAndMessage4001) {
  std::vector<MessageBoxRequest> boxes;
  SetMessageBoxHook([&boxes](const MessageBoxRequest& r) {
    boxes.push_back(r);
    return MessageAnswer::Ok;
  });
  RecordingDialog d(kBroken);
  EXPECT_EQ(d.Run(), -1);
  SetMessageBoxHook({});
  EXPECT_EQ(d.inits, 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "ZORVIK");
  EXPECT_EQ(boxes[0].text + boxes[0].appended,
            "Cannot create dialog box  BROKEN");
  EXPECT_EQ(boxes[0].icon, MessageIcon::Stop);
}

// A command that comes from no control is offered to the dispatcher, and goes on to OnCommand only
// if that returns false. So 10060 ends there, while 1 passes both and sets the result to 1; the
// click on 10006 skips the dispatcher.
TEST(ModalDialog, CommandsWithoutAControlGoToTheDispatcherFirst) {
  std::vector<std::pair<QWidget*, int>> dispatched;
  SetCommandDispatcherHook([&dispatched](QWidget* receiver, int id) {
    dispatched.emplace_back(receiver, id);
    return id == 10060;
  });
  RecordingDialog d(kDialog);
  ASSERT_TRUE(d.Prepare());
  d.Command(10060, /*from_control=*/false);  // the dispatcher's command
  d.Command(1, /*from_control=*/false);      // a double-click's OK
  d.ControlAs<QPushButton>(10006)->click();  // a control: not dispatched
  SetCommandDispatcherHook({});
  EXPECT_EQ(dispatched,
            (std::vector<std::pair<QWidget*, int>>{{&d, 10060}, {&d, 1}}));
  EXPECT_EQ(d.commands, (std::vector<int>{1, 10006}));
  EXPECT_EQ(d.result(), 1);
  EXPECT_EQ(QueryPlacement(&d), 6);
}

// The first click is used up by help mode: it asks for the dialog's context, switches the mode off
// and sends no command. The second is an ordinary click, so each list ends with one entry.
TEST(ModalDialog, InHelpModeAButtonOpensTheDialogsHelpAndRunsNothing) {
  std::vector<int> contexts;
  SetHelpHook(
      [&contexts](HelpCommand, int context) { contexts.push_back(context); });
  RecordingDialog d(kDialog);
  ASSERT_TRUE(d.Prepare());
  SetHelpMode(true);
  d.ControlAs<QPushButton>(10006)->click();
  EXPECT_FALSE(HelpModeOn());
  QApplication::processEvents();
  d.ControlAs<QPushButton>(10006)->click();  // help mode is over
  SetHelpHook({});
  EXPECT_EQ(contexts, std::vector<int>{20003});
  EXPECT_EQ(d.commands, std::vector<int>{10006});
}

}  // namespace
}  // namespace zv::gui
