/*
 * Opens the version, terms and fish dialogs for real and inspects them while they are modal. An
 * opener does not return until its dialog has closed, so WhileOpen queues a callback that finds
 * the active dialog, runs the checks on controls found by number and has to close it; the opener's
 * result is compared afterwards. Within the fixture, message boxes go through a hook into a list,
 * which makes an error report readable without anyone answering it. The icon test needs no dialog,
 * and the gallery test does its own setup because it uses another fixture.
 */
#include "ui-support/gui/info_dialogs.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include "support/gui/gallery.h"
#include "ui-support/core/info_templates.h"
#include "ui-support/gui/app_setup.h"
#include "ui-support/gui/dialog_builder.h"
#include "ui-support/gui/help.h"
#include "ui-support/gui/message_box.h"
#include "ui-support/gui/owner_drawn_buttons.h"

namespace zv::gui {
namespace {

QString Q(std::string_view s) {
  // The length is passed along because a string_view need not end in a null character.
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

class InfoDialogTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The flag keeps the application setup to a single run from here even when the suite is set up
    // again, as happens when tests are repeated in one process. The buttons are installed each
    // time.
    static bool set_up = false;
    if (!set_up) SetUpApplication(*qApp);
    set_up = true;
    InstallOwnerDrawnButtons();
  }
  void SetUp() override {
    // The hook refers to this fixture, so TearDown has to clear it before the object goes away.
    // Answering Ok at once lets the code that reported the error carry on.
    SetMessageBoxHook([this](const MessageBoxRequest& r) {
      boxes_.push_back(r);
      return MessageAnswer::Ok;
    });
  }
  void TearDown() override { SetMessageBoxHook({}); }

  // Runs `open` and, once its modal dialog is up, hands the dialog to
  // `work`, which must close it.
  int WhileOpen(const std::function<int()>& open,
                const std::function<void(QDialog*)>& work) {
    // A failed ASSERT in the callback leaves just the callback, not the test. This flag tells the
    // code after open() whether a dialog was really found and handed over.
    bool seen = false;
    // A zero timer fires when an event loop next runs, here the dialog's own. It must therefore be
    // set before open(), which stays in that loop until `work` closes the dialog.
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(dialog, nullptr);
      seen = true;
      work(dialog);
    });
    const int result = open();
    EXPECT_TRUE(seen);
    return result;
  }

  std::vector<MessageBoxRequest> boxes_;
};

// Each dialog is the modal one of its template, owned by the caller,
// with its caption, fixed size and an "OK" default button with id 1.
TEST_F(InfoDialogTest, OpenersRunTheirTemplatesOwnedByTheCaller) {
  struct Case {
    std::function<int(QWidget*)> open;
    const DialogTemplate& t;
    const char* caption;
    QSize size;
    int help;
  };
  // The table lists the pixel size and the help context expected of each dialog. The five fish
  // share both: 360 by 140 and context 20029.
  const std::vector<Case> cases = {
      {OpenAboutDialog, AboutTemplate(), "バージョン情報", {360, 190}, 20004},
      {OpenTermsDialog, TermsTemplate(), "配　布　条　件", {464, 280}, 20005},
      {[](QWidget* o) { return OpenFishDialog(o, FishKind::Rainbow); },
       RainbowTemplate(),
       "レインボウトラウト",
       {360, 140},
       20029},
      {[](QWidget* o) { return OpenFishDialog(o, FishKind::Yamame); },
       YamameTemplate(),
       "ヤマメ",
       {360, 140},
       20029},
      {[](QWidget* o) { return OpenFishDialog(o, FishKind::Iwana); },
       IwanaTemplate(),
       "岩魚",
       {360, 140},
       20029},
      {[](QWidget* o) { return OpenFishDialog(o, FishKind::Bulck); },
       BulckTemplate(),
       "ブルックトラウト",
       {360, 140},
       20029},
      {[](QWidget* o) { return OpenFishDialog(o, FishKind::Amago); },
       AmagoTemplate(),
       "アマゴ",
       {360, 140},
       20029},
  };
  QWidget owner;
  owner.show();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.t.name));
    const int result =
        WhileOpen([&] { return c.open(&owner); },
                  [&](QDialog* d) {
                    EXPECT_EQ(d->objectName(), Q(c.t.name));
                    EXPECT_EQ(d->parentWidget(), &owner);
                    EXPECT_TRUE(d->isModal());
                    EXPECT_EQ(d->windowTitle(), QString::fromUtf8(c.caption));
                    EXPECT_EQ(d->size(), c.size);
                    EXPECT_EQ(HelpContextOf(d), c.help);
                    auto* ok = FindControlAs<QPushButton>(d, 1);
                    ASSERT_NE(ok, nullptr);
                    EXPECT_EQ(ok->text(), "OK");
                    EXPECT_TRUE(ok->isDefault());
                    // The click is what ends the dialog, so it comes after the checks. The
                    // button's number becomes the result, hence the 1 expected below.
                    ok->click();
                  });
    EXPECT_EQ(result, 1);
  }
  // No opener in the table may have reported an error on the way.
  EXPECT_TRUE(boxes_.empty());
}

TEST_F(InfoDialogTest, EscapeAndTheCloseButtonGiveTwo) {
  QWidget owner;
  owner.show();
  // reject() is what Escape calls in a QDialog. It and the close button must both give 2, where a
  // plain QDialog would give 0.
  EXPECT_EQ(WhileOpen([&] { return OpenFishDialog(&owner, FishKind::Iwana); },
                      [](QDialog* d) { d->reject(); }),
            2);
  EXPECT_EQ(WhileOpen([&] { return OpenAboutDialog(&owner); },
                      [](QDialog* d) { d->close(); }),
            2);
}

TEST_F(InfoDialogTest, FishDialogsIntroduceTheirFish) {
  struct Case {
    const char* name;
    const char* line;
    const char* text;
    // In dialog units, unlike text_size, which is in pixels. The check doubles it, so 138 stands
    // for a label 276 pixels wide.
    int line_w;
    QSize text_size;
  };
  const std::vector<Case> cases = {
      {"RAINBOW",
       "私はレインボウトラウト君でぇ～す！",
       "ブルックトラウト君と同じ移民鱒だけど、皆は虹鱒って呼んでますネ。",
       138,
       {324, 34}},
      {"YAMAME",
       "私はヤマメちゃんでぇ～す！",
       "アマゴちゃんに似てるけど、朱色の点がないのよね。"
       "渓流の女王様って私のことヨ。",
       109,
       {322, 34}},
      {"IWANA",
       "私は岩魚君でぇ～す！",
       "昔はアメマスだったんだけど、知らない間に川に取り残されちゃった。",
       109,
       {324, 34}},
      {"BULCK",
       "私はブルックトラウトくんでぇ～す！",
       "移民鱒の仲間で、岩魚君とは従兄弟同士なんでぇす。",
       138,
       {322, 34}},
      {"AMAGO",
       "私はアマゴちゃんでぇ～す！",
       "ヤマメちゃんに似てるけど、よぉ～く見ると朱色の点があるでしょ。"
       "\u3000渓流の宝石って私のことヨ",
       109,
       {320, 46}},
  };
  QWidget owner;
  owner.show();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Opens by template name instead of by FishKind, so this test covers the other overload, the
    // one that can be given an unknown name.
    WhileOpen([&] { return OpenFishDialog(&owner, std::string_view(c.name)); },
              [&](QDialog* d) {
                EXPECT_EQ(d->objectName(), c.name);
                // Placed at 14,16 dialog units from the owner's corner.
                EXPECT_EQ(d->pos(), owner.mapToGlobal(QPoint(28, 32)));
                auto* line = FindControlAs<QLabel>(d, 100);
                auto* text = FindControlAs<QLabel>(d, 101);
                // Both pointers are used below, so a missing label has to stop the callback here.
                ASSERT_TRUE(line && text);
                EXPECT_EQ(line->text(), QString::fromUtf8(c.line));
                EXPECT_EQ(line->geometry(), QRect(20, 20, c.line_w * 2, 16));
                EXPECT_EQ(text->text(), QString::fromUtf8(c.text));
                EXPECT_EQ(text->geometry(), QRect(QPoint(20, 40), c.text_size));
                d->accept();
              });
  }
}

TEST_F(InfoDialogTest, UnknownFishIsReportedAsADialogThatCannotBeMade) {
  QWidget owner;
  // No dialog comes up, so the call needs no WhileOpen. The result of -1 stays apart from the 1
  // and 2 that closing a dialog gives.
  EXPECT_EQ(OpenFishDialog(&owner, std::string_view("SALMON")), -1);
  // Stops the test before the list is indexed if no box was reported.
  ASSERT_EQ(boxes_.size(), 1u);
  // The request carries its fixed text and the name added to it in separate fields. Joining them
  // checks the whole message without fixing where it is split.
  EXPECT_EQ(boxes_[0].text + boxes_[0].appended,
            "Cannot create dialog box  SALMON");
  EXPECT_EQ(boxes_[0].icon, MessageIcon::Stop);
  EXPECT_EQ(boxes_[0].caption, "ZORVIK");
}

TEST_F(InfoDialogTest, EachFishIconOpensItsOwnFish) {
  struct Case {
    const char* icon;
    // Empty for an icon that belongs to no fish, as for ZV1 and ZV2 here; the lookup must say so
    // rather than pick one.
    std::optional<FishKind> fish;
    const char* name;
  };
  const std::vector<Case> cases = {
      {"ZV3", FishKind::Yamame, "YAMAME"},
      {"ZV4", FishKind::Amago, "AMAGO"},
      {"ZV5", FishKind::Rainbow, "RAINBOW"},
      {"ZV6", FishKind::Bulck, "BULCK"},
      {"ZV7", FishKind::Iwana, "IWANA"},
      {"ZV1", std::nullopt, ""},
      {"ZV2", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FishOfIcon(c.icon), c.fish) << c.icon;
    if (!c.fish) continue;
    // The way back from fish to icon must give the icon the fish was found by, so the two lookups
    // cannot drift apart.
    EXPECT_STREQ(FishIconName(*c.fish), c.icon);
    EXPECT_STREQ(FishTemplateName(*c.fish), c.name);
  }
}

// Version information: the emblem, the maroon name and version, the
// green credits, each on light grey in a bold italic serif face.
TEST_F(InfoDialogTest, AboutDialogLook) {
  QWidget owner;
  owner.show();
  WhileOpen([&] { return OpenAboutDialog(&owner); },
            [&](QDialog* d) {
              auto* emblem = FindControlAs<GraphicButton>(d, 100);
              ASSERT_NE(emblem, nullptr);
              EXPECT_EQ(emblem->icon_name(), "ZV1");
              struct Look {
                int id;
                QColor text;
                int px;
              };
              for (const Look& l : {Look{101, QColor(128, 0, 0), 21},
                                    Look{102, QColor(128, 0, 0), 16},
                                    Look{104, QColor(0, 128, 0), 13},
                                    Look{105, QColor(0, 128, 0), 13},
                                    Look{106, QColor(0, 128, 0), 13}}) {
                SCOPED_TRACE(l.id);
                auto* label = FindControlAs<QLabel>(d, l.id);
                ASSERT_NE(label, nullptr);
                EXPECT_FALSE(label->text().isEmpty());
                EXPECT_EQ(label->palette().color(QPalette::WindowText), l.text);
                // pixelSize() gives -1 for a font sized in points, so this also requires the size
                // to have been set in pixels.
                EXPECT_EQ(label->font().pixelSize(), l.px);
                EXPECT_TRUE(label->font().bold());
                EXPECT_TRUE(label->font().italic());
              }
              EXPECT_EQ(FindControlAs<QLabel>(d, 101)->text(), "ZORVIK");
              EXPECT_EQ(FindControlAs<QLabel>(d, 102)->text(), "Version 2.02");
              // Clicking the emblem does nothing: the dialog stays open.
              emblem->click();
              // Lets anything the click may have queued run first, so a dialog that closes with a
              // delay would be noticed.
              QApplication::processEvents();
              EXPECT_TRUE(d->isVisible());
              EXPECT_TRUE(boxes_.empty());
              d->accept();
            });
}

// Distribution terms: white, three navy paragraphs that fit their
// statics, and the blue signature with the date.
TEST_F(InfoDialogTest, TermsDialogLookAndParagraphsFit) {
  QWidget owner;
  owner.show();
  WhileOpen([&] { return OpenTermsDialog(&owner); },
            [&](QDialog* d) {
              EXPECT_EQ(d->palette().color(QPalette::Window),
                        QColor(Qt::white));
              for (int id : {100, 102, 103}) {
                SCOPED_TRACE(id);
                auto* p = FindControlAs<QLabel>(d, id);
                ASSERT_NE(p, nullptr);
                EXPECT_EQ(p->palette().color(QPalette::WindowText),
                          QColor(0, 0, 128));
                EXPECT_TRUE(p->wordWrap());
                // Asks how tall the wrapped text becomes at the label's present width. If that is
                // more than the label's height, the last lines would be cut off.
                EXPECT_LE(p->heightForWidth(p->width()), p->height());
                // An empty or very short text would fit in any label, so a least length keeps the
                // check above meaningful.
                EXPECT_GE(p->text().size(), 30);
              }
              auto* signature = FindControlAs<QLabel>(d, 104);
              ASSERT_NE(signature, nullptr);
              EXPECT_TRUE(signature->text().endsWith("1996.3"));
              EXPECT_EQ(signature->palette().color(QPalette::WindowText),
                        QColor(0, 0, 255));
              EXPECT_EQ(signature->font().pixelSize(), 13);
              EXPECT_FALSE(signature->font().bold());
              EXPECT_FALSE(signature->font().italic());
              // The signature is checked as a single line, so here it is the width that has to
              // suffice.
              EXPECT_LE(signature->sizeHint().width(), signature->width());
              d->accept();
            });
}

// The copyright line of LICENSE ("Copyright (c) YEAR HOLDER").
QString LicenceNotice() {
  QFile licence(ZORVIK_SOURCE_DIR "/LICENSE");
  // An empty result stands for a file that cannot be opened, and equally for one without such a
  // line.
  if (!licence.open(QIODevice::ReadOnly)) return {};
  while (!licence.atEnd()) {
    // readLine keeps the line's end. It has to be trimmed off, or the notice could not be found
    // inside the dialog's paragraph.
    const QString line = QString::fromUtf8(licence.readLine()).trimmed();
    if (line.startsWith("Copyright (c) ")) return line;
  }
  return {};
}

// The three paragraphs say what LICENSE says: the rights of the MIT
// licence, its notice word for word, and no warranty.
TEST_F(InfoDialogTest, TermsDialogSaysTheLicence) {
  const QString notice = LicenceNotice();
  // Also guards the search below: every string contains the empty string, so an empty notice would
  // be found in the dialog whatever it said.
  EXPECT_EQ(notice, "Copyright (c) 2026 The ZORVIK developers");
  QWidget owner;
  owner.show();
  WhileOpen(
      [&] { return OpenTermsDialog(&owner); },
      [&](QDialog* d) {
        const QString rights = FindControlAs<QLabel>(d, 100)->text();
        EXPECT_TRUE(rights.contains("MIT ライセンス"));
        EXPECT_TRUE(rights.contains("改変"));
        EXPECT_TRUE(rights.contains("販売"));
        EXPECT_TRUE(FindControlAs<QLabel>(d, 102)->text().contains(notice));
        EXPECT_TRUE(
            FindControlAs<QLabel>(d, 103)->text().contains("保証もありません"));
        d->accept();
      });
}

TEST_F(InfoDialogTest, FishDialogFromADialogReturnsToItUnchanged) {
  QDialog detail;
  detail.setObjectName("SETOTHDTL");
  auto* field = new QLabel("keyword", &detail);
  // Shown without being modal, so the test goes on and can open the fish dialog over it.
  detail.show();
  WhileOpen([&] { return OpenFishDialog(&detail, FishKind::Yamame); },
            [&](QDialog* d) {
              EXPECT_EQ(d->parentWidget(), &detail);
              d->accept();
            });
  // Closing the inner dialog must neither hide its owner nor touch the owner's controls.
  EXPECT_TRUE(detail.isVisible());
  EXPECT_EQ(field->text(), "keyword");
}

// Gallery: every information dialog as it opens over an owner.
TEST_F(Gallery, InformationDialogs) {
  // This test does not use InfoDialogTest, so it has to set up the application and the drawn
  // buttons itself.
  SetUpApplication(*qApp);
  InstallOwnerDrawnButtons();
  QWidget owner;
  owner.resize(600, 300);
  owner.show();
  const std::vector<std::pair<const char*, std::function<int(QWidget*)>>>
      dialogs = {
          {"dialog-ABOUTDISP", OpenAboutDialog},
          {"dialog-SENDINGDISP", OpenTermsDialog},
          {"dialog-RAINBOW",
           [](QWidget* o) { return OpenFishDialog(o, FishKind::Rainbow); }},
          {"dialog-YAMAME",
           [](QWidget* o) { return OpenFishDialog(o, FishKind::Yamame); }},
          {"dialog-IWANA",
           [](QWidget* o) { return OpenFishDialog(o, FishKind::Iwana); }},
          {"dialog-BULCK",
           [](QWidget* o) { return OpenFishDialog(o, FishKind::Bulck); }},
          {"dialog-AMAGO",
           [](QWidget* o) { return OpenFishDialog(o, FishKind::Amago); }},
      };
  for (const auto& [name, open] : dialogs) {
    // Each round queues its own callback before the opener blocks. The picture is taken while the
    // dialog is up, and accept() then ends it with 1, the result checked below.
    QTimer::singleShot(0, [name = name] {
      auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      SaveGalleryShot(d, name);
      d->accept();
    });
    EXPECT_EQ(open(&owner), 1) << name;
  }
}

}  // namespace
}  // namespace zv::gui
