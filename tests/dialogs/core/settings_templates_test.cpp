#include "dialogs/core/settings_templates.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace zv {
namespace {

struct Expect {
  const DialogTemplate& (*get)();
  const char* name;
  const char* caption;
  int w, h;
  int help_button, graphic;
};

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
    std::set<int> ids;
    for (const ControlTemplate& c : t.controls) {
      EXPECT_TRUE(ids.insert(c.id).second) << c.id;
      // Every control lies inside the dialog.
      EXPECT_LE(c.x + c.w, t.w) << c.id;
      EXPECT_LE(c.y + c.h, t.h) << c.id;
    }
    ASSERT_NE(nullptr, FindControl(t, 1));
    EXPECT_EQ(ControlKind::DefPushButton, FindControl(t, 1)->kind);
    ASSERT_NE(nullptr, FindControl(t, 2));
    ASSERT_NE(nullptr, FindControl(t, e.help_button));
    EXPECT_EQ(std::string("ﾍﾙﾌﾟ"), FindControl(t, e.help_button)->text);
    if (e.graphic) {
      ASSERT_NE(nullptr, FindControl(t, e.graphic));
      EXPECT_EQ(kClassGraphicButton, FindControl(t, e.graphic)->text);
    }
  }
}

TEST(SettingsTemplates, BaseDateDialogFollowsItsTableExactly) {
  const DialogTemplate& t = BaseDateTemplate();
  const int order[] = {10007, 10008, 10076, 1,   2,  10006,
                       10005, 104,   101,   106, 107};
  ASSERT_EQ(std::size(order), t.controls.size());
  for (std::size_t i = 0; i < t.controls.size(); ++i)
    EXPECT_EQ(order[i], t.controls[i].id);
  const ControlTemplate* day = FindControl(t, 10076);
  EXPECT_EQ(80, day->x);
  EXPECT_EQ(15, day->y);
  EXPECT_EQ(12, day->w);
  EXPECT_EQ(11, day->h);
  EXPECT_TRUE(day->style & kEditNoHScroll);
  const ControlTemplate* graphic = FindControl(t, 107);
  EXPECT_EQ(140, graphic->x);
  EXPECT_EQ(16, graphic->w);
  EXPECT_EQ(34, t.x);
  EXPECT_EQ(19, t.y);
}

TEST(SettingsTemplates, ListBoxesAreSortedAndNotify) {
  for (const DialogTemplate* t : {&BoardListTemplate(), &OtherListTemplate()}) {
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
