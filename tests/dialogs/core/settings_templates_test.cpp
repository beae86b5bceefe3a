/*
 * Checks the templates of the settings dialogs against tables written out here. kTemplates drives
 * the checks of a dialog as a whole: name, caption, size, unique ids and the buttons each one
 * needs. kNamed drives those of single controls, found by their id. The remaining tests look at
 * the layout of the base date fields and at the list box styles. The tables hold pointers to the
 * getter functions, so a template is fetched only when its row is checked.
 */
#include "dialogs/core/settings_templates.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zv {
namespace {

// One row for each template. graphic is the id of the graphic button, and 0, as in the two list
// dialogs, skips that check. Ids need to be unique only within one dialog: 101 and 108 each occur
// in two rows.
struct Expect {
  const DialogTemplate& (*get)();
  const char* name;
  const char* caption;
  int w, h;
  int help_button, graphic;
};

// A list dialog and its detail dialog share the id of their help button, 10040 for one pair and
// 10050 for the other.
const Expect kTemplates[] = {
    {BaseDateTemplate, "SETTINGDATE", "ベース日付任意指定", 175, 60, 10005,
     107},
    {DefaultLogTemplate, "SETDEFLOG", "ディフォルト　ログファイル設定", 260,
     130, 10017, 108},
    {AccumulationDirTemplate, "SETDEFSMRY", "累積ファイル格納ディレクトリ設定",
     260, 80, 10024, 101},
    {WorkDirTemplate, "SETDEFWORK", "作業ディレクトリ設定", 260, 80, 10029,
     101},
    {MailKeywordTemplate, "SETMALKEY", "メール抽出キーワード設定", 247, 125,
     10030, 108},
    {BoardListTemplate, "SETMSGKEY", "メッセージ抽出キーワード一覧", 290, 120,
     10040, 0},
    {BoardDetailTemplate, "SETMSGDTL", "メッセージ抽出キーワード設定", 247, 125,
     10040, 109},
    {OtherListTemplate, "SETOTHKEY", "任意抽出キーワード一覧", 290, 120, 10050,
     0},
    {OtherDetailTemplate, "SETOTHDTL", "任意抽出キーワード設定", 247, 125,
     10050, 109},
};

TEST(SettingsTemplates, NamesCaptionsSizesAndTheirButtons) {
  for (const Expect& e : kTemplates) {
    const DialogTemplate& t = e.get();
    SCOPED_TRACE(e.name);
    EXPECT_EQ(e.name, t.name);
    EXPECT_EQ(e.caption, t.caption);
    EXPECT_EQ(e.w, t.w);
    EXPECT_EQ(e.h, t.h);
    EXPECT_EQ(kModalDialogStyle, t.style);
    // insert() reports false for an id it already holds, so a duplicate fails. Labels count too,
    // since FindControl looks controls up by id alone.
    std::set<int> ids;
    for (const ControlTemplate& c : t.controls) {
      EXPECT_TRUE(ids.insert(c.id).second) << c.id;
      // Every control lies inside the dialog.
      EXPECT_LE(c.x + c.w, t.w) << c.id;
      EXPECT_LE(c.y + c.h, t.h) << c.id;
    }
    // Ids 1 and 2 are needed in each template, as the dialogs use them to store and to cancel. Id
    // 1 must also be the default push button, the one that Enter presses.
    ASSERT_NE(nullptr, FindControl(t, 1));
    EXPECT_EQ(ControlKind::DefPushButton, FindControl(t, 1)->kind);
    ASSERT_NE(nullptr, FindControl(t, 2));
    ASSERT_NE(nullptr, FindControl(t, e.help_button));
    // The std::string makes this a comparison of characters rather than of pointers. The label is
    // half-width katakana, so the full-width spelling would not match.
    EXPECT_EQ(std::string("ﾍﾙﾌﾟ"), FindControl(t, e.help_button)->text);
    if (e.graphic) {
      ASSERT_NE(nullptr, FindControl(t, e.graphic));
      // A graphic button has no label of its own: its text member holds the class marker instead.
      EXPECT_EQ(kClassGraphicButton, FindControl(t, e.graphic)->text);
    }
  }
}

// The controls the dialogs' tables name: id, kind, text and, where the
// table gives one, the width.
struct Named {
  const DialogTemplate& (*get)();
  int id;
  ControlKind kind;
  const char* text;
  int w;  // 0: not given
};

// The two list dialogs number their buttons differently, so one set of ids cannot be had from the
// other by adding an offset: 追加 and 変更 are 10043 and 10042 in the first, but 10047 and 10048 in
// the second.
const Named kNamed[] = {
    {DefaultLogTemplate, 10018, ControlKind::Edit, "", 230},
    {DefaultLogTemplate, 10019, ControlKind::Edit, "", 80},
    {DefaultLogTemplate, 10021, ControlKind::Edit, "", 80},
    {DefaultLogTemplate, 102, ControlKind::StaticLeft, "ﾛｸﾞﾌｧｲﾙ", 0},
    {DefaultLogTemplate, 107, ControlKind::StaticLeft, "ﾊﾞｯｸｱｯﾌﾟﾌｧｲﾙ", 0},
    {DefaultLogTemplate, 112, ControlKind::GroupBox, "抽出後の処理", 0},
    {DefaultLogTemplate, 10082, ControlKind::RadioButton, "変名する", 0},
    {DefaultLogTemplate, 10083, ControlKind::RadioButton, "変名しない", 0},
    {DefaultLogTemplate, 10084, ControlKind::RadioButton, "削除する", 0},
    {DefaultLogTemplate, 1, ControlKind::DefPushButton, "設定", 0},
    {DefaultLogTemplate, 2, ControlKind::PushButton, "取消", 0},
    {DefaultLogTemplate, 10015, ControlKind::PushButton, "参照", 0},
    {DefaultLogTemplate, 10016, ControlKind::PushButton, "既定値", 0},
    {AccumulationDirTemplate, 10025, ControlKind::Edit, "", 230},
    {AccumulationDirTemplate, 10022, ControlKind::PushButton, "参照", 0},
    {AccumulationDirTemplate, 10023, ControlKind::PushButton, "既定値", 0},
    {WorkDirTemplate, 10026, ControlKind::Edit, "", 230},
    {WorkDirTemplate, 10027, ControlKind::PushButton, "参照", 0},
    {WorkDirTemplate, 10028, ControlKind::PushButton, "既定値", 0},
    {MailKeywordTemplate, 10031, ControlKind::Edit, "", 150},
    {MailKeywordTemplate, 10036, ControlKind::Edit, "", 220},
    {MailKeywordTemplate, 10037, ControlKind::Edit, "", 80},
    {MailKeywordTemplate, 101, ControlKind::StaticLeft, "表示ﾀｲﾄﾙ", 0},
    {MailKeywordTemplate, 103, ControlKind::StaticLeft, "抽出ｷｰﾜｰﾄﾞ", 0},
    {MailKeywordTemplate, 105, ControlKind::StaticLeft, "累積ﾌｧｲﾙ", 0},
    {MailKeywordTemplate, 107, ControlKind::GroupBox, "", 0},
    {MailKeywordTemplate, 10038, ControlKind::RadioButton, "追加格納", 0},
    {MailKeywordTemplate, 10039, ControlKind::RadioButton, "新規格納", 0},
    {BoardListTemplate, 10043, ControlKind::PushButton, "追加", 0},
    {BoardListTemplate, 10042, ControlKind::PushButton, "変更", 0},
    {BoardListTemplate, 10044, ControlKind::PushButton, "削除", 0},
    {OtherListTemplate, 10047, ControlKind::PushButton, "追加", 0},
    {OtherListTemplate, 10048, ControlKind::PushButton, "変更", 0},
    {OtherListTemplate, 10049, ControlKind::PushButton, "削除", 0},
    {BoardDetailTemplate, 10077, ControlKind::Edit, "", 28},
    {BoardDetailTemplate, 10051, ControlKind::Edit, "", 150},
    {BoardDetailTemplate, 10032, ControlKind::Edit, "", 220},
    {BoardDetailTemplate, 10033, ControlKind::Edit, "", 80},
    {BoardDetailTemplate, 10034, ControlKind::RadioButton, "追加格納", 0},
    {BoardDetailTemplate, 10035, ControlKind::RadioButton, "新規格納", 0},
    {OtherDetailTemplate, 10078, ControlKind::Edit, "", 28},
    {OtherDetailTemplate, 10052, ControlKind::Edit, "", 150},
    {OtherDetailTemplate, 10053, ControlKind::Edit, "", 220},
    {OtherDetailTemplate, 10054, ControlKind::Edit, "", 80},
    {OtherDetailTemplate, 10055, ControlKind::RadioButton, "追加格納", 0},
    {OtherDetailTemplate, 10056, ControlKind::RadioButton, "新規格納", 0},
};

TEST(SettingsTemplates, ControlsOfTheTablesWithTheirTextsAndWidths) {
  for (const Named& n : kNamed) {
    const DialogTemplate& t = n.get();
    SCOPED_TRACE(std::string(t.name) + " " + std::to_string(n.id));
    const ControlTemplate* c = FindControl(t, n.id);
    // An ASSERT leaves the whole test function, so the rows after a missing control are not
    // checked in that run.
    ASSERT_NE(nullptr, c);
    EXPECT_EQ(n.kind, c->kind);
    EXPECT_EQ(std::string(n.text), c->text);
    if (n.w) {
      EXPECT_EQ(n.w, c->w);
    }
    // Fields have a border; the short ones (dates, the No.) do not
    // scroll sideways, those of directories, names and texts do.
    if (n.kind == ControlKind::Edit) {
      // The Edit rows all give a width, either 28 or at least 80, so 28 parts the two groups. A
      // new Edit row with width 0 would count as short.
      const bool short_field = n.w <= 28;
      // The conditional binds more loosely than |, so a short field expects both bits and a longer
      // one kBorder alone. The mask leaves other style bits out of the comparison.
      EXPECT_EQ(short_field ? kBorder | kEditNoHScroll : kBorder,
                c->style & (kBorder | kEditNoHScroll));
    }
  }
}

// The base date reads as it is written, 95年06月12日: each field with
// its unit just right of it on its line, before the next field, and no
// control drawn over another.
TEST(SettingsTemplates, BaseDateFieldsStandEachBeforeItsUnit) {
  const DialogTemplate& t = BaseDateTemplate();
  const struct {
    int field, unit;
    const char* text;
  } pairs[] = {{10007, 101, "年"}, {10008, 104, "月"}, {10076, 106, "日"}};
  // The right edge of the previous unit, below which the next field may not start; 0 lets the
  // first field begin anywhere in the dialog.
  int left = 0;
  for (const auto& p : pairs) {
    SCOPED_TRACE(p.text);
    const ControlTemplate* field = FindControl(t, p.field);
    const ControlTemplate* unit = FindControl(t, p.unit);
    ASSERT_NE(nullptr, field);
    ASSERT_NE(nullptr, unit);
    EXPECT_EQ(std::string(p.text), unit->text);
    EXPECT_GE(field->x, left);
    EXPECT_GE(unit->x, field->x + field->w);
    // On the field's line: the unit's middle within the field's height.
    EXPECT_GE(unit->y + unit->h / 2, field->y);
    EXPECT_LE(unit->y + unit->h / 2, field->y + field->h);
    left = unit->x + unit->w;
  }
  for (const ControlTemplate& a : t.controls) {
    for (const ControlTemplate& b : t.controls) {
      if (&a == &b) continue;
      // Two rectangles are apart if one ends at or before the start of the other on either axis,
      // so touching edges pass: a control ending at x 50 may have a neighbour starting at 50. Each
      // pair is visited in both orders, so one overlap is reported twice.
      EXPECT_TRUE(a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y ||
                  b.y + b.h <= a.y)
          << a.id << " overlaps " << b.id;
    }
  }
}

TEST(SettingsTemplates, ListBoxesAreSortedAndNotify) {
  for (const DialogTemplate* t : {&BoardListTemplate(), &OtherListTemplate()}) {
    // The list box is taken by position and not by id, so it has to stay the first control of both
    // templates.
    const ControlTemplate& list = t->controls.front();
    EXPECT_EQ(ControlKind::ListBox, list.kind);
    EXPECT_EQ(270, list.w);
    EXPECT_EQ(79, list.h);
    EXPECT_TRUE(list.style & kListSort);
    EXPECT_TRUE(list.style & kListNotify);
    EXPECT_TRUE(list.style & kVScroll);
  }
}

}  // namespace
}  // namespace zv
