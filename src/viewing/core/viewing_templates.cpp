/*
 * Holds the control tables of the three list dialogs and the find bar, and hands each out with its
 * frame through an accessor. An accessor builds its template on the first call and returns the
 * same constant object afterwards, so callers may keep the reference. Control ids are distinct
 * only within one dialog: 100 is the graphic button of both message lists but a plain label in the
 * title list.
 */
#include "viewing/core/viewing_templates.h"

namespace zv {

namespace {

constexpr ControlKind kGraphic = ControlKind::OwnerDrawn;
// List boxes of the browsing dialogs, first in the Tab order.
constexpr std::uint32_t kList =
    kBorder | kVScroll | kListNotify | kListTabStops;

// The list box ends at 10 + 119 = 129, clear of the button row that starts at 138. A taller list
// needs the buttons and the dialog height of 160 moved with it.
constexpr ControlTemplate kExtractedControls[] = {
    {kExtractedListBox, ControlKind::ListBox, "", 10, 10, 280, 119, kList},
    {1, ControlKind::DefPushButton, "表示", 15, 140, 36, 12},
    {2, ControlKind::PushButton, "戻る", 55, 140, 36, 12},
    {kExtractedHelpButton, ControlKind::PushButton, "ﾍﾙﾌﾟ", 250, 140, 36, 12},
    {kListFishButton, kGraphic, kClassGraphicButton, 220, 138, 16, 14},
};

constexpr ControlTemplate kAccumulatedControls[] = {
    {kAccumulatedListBox, ControlKind::ListBox, "", 10, 10, 280, 119, kList},
    {1, ControlKind::DefPushButton, "表示", 15, 140, 36, 12},
    {2, ControlKind::PushButton, "戻る", 55, 140, 36, 12},
    {kAccumulatedHelpButton, ControlKind::PushButton, "ﾍﾙﾌﾟ", 250, 140, 36, 12},
    {kListFishButton, kGraphic, kClassGraphicButton, 226, 140, 16, 14},
};

// The label row at the top pushes the list down to 26; at 103 high it still ends at 129, as in the
// message lists. There is no help button here.
constexpr ControlTemplate kTitleControls[] = {
    {kTitleListBox, ControlKind::ListBox, "", 10, 26, 280, 103,
     kList | kListOnDemand},
    {1, ControlKind::DefPushButton, "表示", 15, 140, 36, 12},
    {2, ControlKind::PushButton, "戻る", 55, 140, 36, 12},
    {100, ControlKind::StaticLeft, "一覧種別", 10, 10, 34, 8},
    {kTitleListLabel, ControlKind::StaticLeft, "", 50, 10, 240, 8},
    {kTitleFishButton, kGraphic, kClassGraphicButton, 270, 140, 16, 14},
};

// One row: the label, the word, "次" and "前", and the answer of the
// last search ("見つかりません").
constexpr ControlTemplate kFindBarControls[] = {
    {kFindLabel, ControlKind::StaticNoWrap, "検索:", 3, 3, 20, 8},
    {kFindField, ControlKind::Edit, "", 24, 2, 70, 10, kBorder},
    {kFindNextButton, ControlKind::PushButton, "次", 96, 2, 18, 10},
    {kFindPreviousButton, ControlKind::PushButton, "前", 116, 2, 18, 10},
    {kFindMessage, ControlKind::StaticNoWrap, "", 138, 3, 80, 8},
};

}  // namespace

const DialogTemplate& ExtractedListTemplate() {
  static const DialogTemplate t{
      "SELLIST", "抽出メッセージ一覧", 3, 18, 300, 160, kModalDialogStyle,
      {},        kExtractedControls};
  return t;
}

const DialogTemplate& AccumulatedListTemplate() {
  static const DialogTemplate t{
      "SMRYLIST", "累積メッセージ一覧", 0, 14, 300, 160, kModalDialogStyle,
      {},         kAccumulatedControls};
  return t;
}

const DialogTemplate& TitleListTemplate() {
  static const DialogTemplate t{"TITLELIST",
                                "メッセージ・タイトル一覧",
                                0,
                                29,
                                300,
                                160,
                                kModalDialogStyle,
                                {},
                                kTitleControls};
  return t;
}

// A bordered child strip instead of a modal dialog. The row fills it closely: the message runs
// from 138 to 218 of 220, so widening one control means shifting those to its right.
const DialogTemplate& FindBarTemplate() {
  static const DialogTemplate t{
      "FINDBAR",       "", 0, 0, 220, 14, kDlgChild | kDlgThinBorder, {},
      kFindBarControls};
  return t;
}

}  // namespace zv
