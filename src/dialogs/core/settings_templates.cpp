/*
 * Holds the layouts of the settings dialogs as constant tables and hands each one out through a
 * function. A table row gives a control's id, kind, text, position, size and, where needed, style;
 * the function joins its table with the dialog's name, caption, box and dialog style. Nothing here
 * reacts to input: the dialog classes look controls up and tell commands apart by id, so an id
 * changed here must also change in the code that uses it. Ids need to differ only within one
 * table, and many recur between dialogs.
 */
#include "dialogs/core/settings_templates.h"

namespace zv {

namespace {

constexpr ControlKind kStatic = ControlKind::StaticLeft;
constexpr ControlKind kEdit = ControlKind::Edit;
constexpr ControlKind kButton = ControlKind::PushButton;
// Each table gives this kind to the button with id 1, the one that accepts the input; id 2 is the
// plain button that cancels.
constexpr ControlKind kDefault = ControlKind::DefPushButton;
constexpr ControlKind kRadio = ControlKind::RadioButton;
constexpr ControlKind kGroup = ControlKind::GroupBox;
// Rows of this kind carry a class name in the text column instead of a caption. The base date and
// directory dialogs put a fish icon on the button at run time, finding it by its id.
constexpr ControlKind kGraphic = ControlKind::OwnerDrawn;
// Text in such a field does not scroll sideways, so the box must be wide enough for all it may
// hold: 12 units for the two characters of a date part, 28 for an entry number.
constexpr std::uint32_t kField = kBorder | kEditNoHScroll;
// Directories, names and keyword texts of any length the data takes:
// the field scrolls under its text.
constexpr std::uint32_t kScrollField = kBorder;

// Each label starts 2 units after its field: the year field covers 20 to 32 with its label at 34,
// the month 50 to 62 with 64, the day 80 to 92 with 94. The coordinates place a control, not its
// row, which is why the month label can stand before the year label.
constexpr ControlTemplate kBaseDateControls[] = {
    {10007, kEdit, "", 20, 15, 12, 11, kField},
    {10008, kEdit, "", 50, 15, 12, 11, kField},
    {10076, kEdit, "", 80, 15, 12, 11, kField},
    {1, kDefault, "変更", 10, 40, 36, 12},
    {2, kButton, "取消", 50, 40, 36, 12},
    {10006, kButton, "既定値", 90, 40, 36, 12},
    {10005, kButton, "ﾍﾙﾌﾟ", 130, 40, 36, 12},
    {104, kStatic, "月", 64, 17, 9, 8},
    {101, kStatic, "年", 34, 17, 9, 8},
    {106, kStatic, "日", 94, 17, 10, 8},
    {107, kGraphic, kClassGraphicButton, 140, 12, 16, 14},
};

// The directory dialogs share one button row: 設定, 取消, 参照, 既定値, ﾍﾙﾌﾟ.
constexpr ControlTemplate kDefaultLogControls[] = {
    {101, kStatic, "ﾛｸﾞﾌｧｲﾙ･ﾃﾞｨﾚｸﾄﾘ", 10, 6, 100, 8},
    {10018, kEdit, "", 10, 16, 230, 12, kScrollField},
    {102, kStatic, "ﾛｸﾞﾌｧｲﾙ", 10, 36, 80, 8},
    {10019, kEdit, "", 10, 46, 80, 12, kScrollField},
    {107, kStatic, "ﾊﾞｯｸｱｯﾌﾟﾌｧｲﾙ", 10, 64, 80, 8},
    {10021, kEdit, "", 10, 74, 80, 12, kScrollField},
    {112, kGroup, "抽出後の処理", 110, 34, 90, 54},
    {10082, kRadio, "変名する", 120, 46, 70, 10, kGroupStart},
    {10083, kRadio, "変名しない", 120, 58, 70, 10},
    {10084, kRadio, "削除する", 120, 70, 70, 10},
    {1, kDefault, "設定", 8, 106, 44, 14},
    {2, kButton, "取消", 58, 106, 44, 14},
    {10015, kButton, "参照", 108, 106, 44, 14},
    {10016, kButton, "既定値", 158, 106, 44, 14},
    {10017, kButton, "ﾍﾙﾌﾟ", 208, 106, 44, 14},
    {108, kGraphic, kClassGraphicButton, 222, 40, 16, 14},
};

// The buttons take ids 10022 to 10024 and the field 10025, while the work directory table numbers
// its field before its buttons. An id therefore cannot be worked out from the other table by a
// fixed offset.
constexpr ControlTemplate kAccumulationDirControls[] = {
    {102, kStatic, "累積ﾌｧｲﾙ･ﾃﾞｨﾚｸﾄﾘ", 10, 8, 100, 8},
    {10025, kEdit, "", 10, 18, 230, 12, kScrollField},
    {1, kDefault, "設定", 8, 56, 44, 14},
    {2, kButton, "取消", 58, 56, 44, 14},
    {10022, kButton, "参照", 108, 56, 44, 14},
    {10023, kButton, "既定値", 158, 56, 44, 14},
    {10024, kButton, "ﾍﾙﾌﾟ", 208, 56, 44, 14},
    {101, kGraphic, kClassGraphicButton, 224, 36, 16, 14},
};

// Positions and sizes equal those of the accumulation directory table row by row, so a change of
// layout belongs in both if the two dialogs are to stay alike.
constexpr ControlTemplate kWorkDirControls[] = {
    {102, kStatic, "作業ﾃﾞｨﾚｸﾄﾘ", 10, 8, 100, 8},
    {10026, kEdit, "", 10, 18, 230, 12, kScrollField},
    {1, kDefault, "設定", 8, 56, 44, 14},
    {2, kButton, "取消", 58, 56, 44, 14},
    {10027, kButton, "参照", 108, 56, 44, 14},
    {10028, kButton, "既定値", 158, 56, 44, 14},
    {10029, kButton, "ﾍﾙﾌﾟ", 208, 56, 44, 14},
    {101, kGraphic, kClassGraphicButton, 224, 36, 16, 14},
};

// The group box has no caption and serves as a frame: it spans 100 to 200 across and 64 to 86
// down, around radios at 106 to 150 and 152 to 196. The first radio carries kGroupStart, so a
// radio added to this choice belongs after it.
constexpr ControlTemplate kMailControls[] = {
    {101, kStatic, "表示ﾀｲﾄﾙ", 10, 6, 60, 8},
    {10031, kEdit, "", 10, 16, 150, 12, kScrollField},
    {103, kStatic, "抽出ｷｰﾜｰﾄﾞ", 10, 34, 60, 8},
    {10036, kEdit, "", 10, 44, 220, 12, kScrollField},
    {105, kStatic, "累積ﾌｧｲﾙ", 10, 62, 60, 8},
    {10037, kEdit, "", 10, 72, 80, 12, kScrollField},
    {107, kGroup, "", 100, 64, 100, 22},
    {10038, kRadio, "追加格納", 106, 72, 44, 10, kGroupStart},
    {10039, kRadio, "新規格納", 152, 72, 44, 10},
    {1, kDefault, "設定", 10, 100, 50, 14},
    {2, kButton, "取消", 70, 100, 50, 14},
    {10030, kButton, "ﾍﾙﾌﾟ", 130, 100, 50, 14},
    {108, kGraphic, kClassGraphicButton, 214, 12, 16, 14},
};

// List dialogs: the list box, then 設定, 取消, 追加, 変更, 削除, ﾍﾙﾌﾟ.
constexpr std::uint32_t kListStyle =
    kBorder | kVScroll | kListSort | kListNotify;

// The buttons are 42 wide and 4 apart, which puts them at 10, 56, 102, 148, 194 and 240. Here 変更
// has a lower id than 追加, the reverse of the other list: 追加 goes from 10043 to 10047 but 変更 from
// 10042 to 10048, so code shared by both lists needs the ids listed, not calculated.
constexpr ControlTemplate kBoardListControls[] = {
    {10045, ControlKind::ListBox, "", 10, 8, 270, 79, kListStyle},
    {1, kDefault, "設定", 10, 96, 42, 14},
    {2, kButton, "取消", 56, 96, 42, 14},
    {10043, kButton, "追加", 102, 96, 42, 14},
    {10042, kButton, "変更", 148, 96, 42, 14},
    {10044, kButton, "削除", 194, 96, 42, 14},
    {10040, kButton, "ﾍﾙﾌﾟ", 240, 96, 42, 14},
};

// The list style asks for sorting, so a row's place in the box need not be the order in which rows
// were added.
constexpr ControlTemplate kOtherListControls[] = {
    {10046, ControlKind::ListBox, "", 10, 8, 270, 79, kListStyle},
    {1, kDefault, "設定", 10, 96, 42, 14},
    {2, kButton, "取消", 56, 96, 42, 14},
    {10047, kButton, "追加", 102, 96, 42, 14},
    {10048, kButton, "変更", 148, 96, 42, 14},
    {10049, kButton, "削除", 194, 96, 42, 14},
    {10050, kButton, "ﾍﾙﾌﾟ", 240, 96, 42, 14},
};

// Detail dialogs: the mail dialog's layout with the "No." field first.
// The "No." field is 28 units wide, so that four digits of the UI face
// (10 pixels each) show whole; 20 units showed three and a half.
constexpr ControlTemplate kBoardDetailControls[] = {
    {100, kStatic, "No.", 10, 6, 20, 8},
    {10077, kEdit, "", 10, 16, 28, 12, kField},
    {101, kStatic, "表示ﾀｲﾄﾙ", 42, 6, 60, 8},
    {10051, kEdit, "", 42, 16, 150, 12, kScrollField},
    {103, kStatic, "抽出ｷｰﾜｰﾄﾞ", 10, 34, 60, 8},
    {10032, kEdit, "", 10, 44, 220, 12, kScrollField},
    {105, kStatic, "累積ﾌｧｲﾙ", 10, 62, 60, 8},
    {10033, kEdit, "", 10, 72, 80, 12, kScrollField},
    {107, kGroup, "", 100, 64, 100, 22},
    {10034, kRadio, "追加格納", 106, 72, 44, 10, kGroupStart},
    {10035, kRadio, "新規格納", 152, 72, 44, 10},
    {1, kDefault, "設定", 10, 100, 50, 14},
    {2, kButton, "取消", 70, 100, 50, 14},
    {10040, kButton, "ﾍﾙﾌﾟ", 130, 100, 50, 14},
    {109, kGraphic, kClassGraphicButton, 214, 12, 16, 14},
};

// The same layout as the board detail table with its own field and radio ids. The help button has
// id 10050 as in the other list, just as both board dialogs use 10040.
constexpr ControlTemplate kOtherDetailControls[] = {
    {100, kStatic, "No.", 10, 6, 20, 8},
    {10078, kEdit, "", 10, 16, 28, 12, kField},
    {101, kStatic, "表示ﾀｲﾄﾙ", 42, 6, 60, 8},
    {10052, kEdit, "", 42, 16, 150, 12, kScrollField},
    {103, kStatic, "抽出ｷｰﾜｰﾄﾞ", 10, 34, 60, 8},
    {10053, kEdit, "", 10, 44, 220, 12, kScrollField},
    {105, kStatic, "累積ﾌｧｲﾙ", 10, 62, 60, 8},
    {10054, kEdit, "", 10, 72, 80, 12, kScrollField},
    {107, kGroup, "", 100, 64, 100, 22},
    {10055, kRadio, "追加格納", 106, 72, 44, 10, kGroupStart},
    {10056, kRadio, "新規格納", 152, 72, 44, 10},
    {1, kDefault, "設定", 10, 100, 50, 14},
    {2, kButton, "取消", 70, 100, 50, 14},
    {10050, kButton, "ﾍﾙﾌﾟ", 130, 100, 50, 14},
    {109, kGraphic, kClassGraphicButton, 214, 12, 16, 14},
};

}  // namespace

// The template is built on the first call and then shared by all callers; C++ makes that first
// initialisation thread-safe. The returned reference stays valid until the program ends.
const DialogTemplate& BaseDateTemplate() {
  // The four numbers are the left and top position, then width and height. The controls reach 166
  // across (130 + 36) and 54 at most would still leave 6 units under them.
  static const DialogTemplate t{"SETTINGDATE",
                                "ベース日付任意指定",
                                34,
                                19,
                                175,
                                60,
                                kModalDialogStyle,
                                {},
                                kBaseDateControls};
  return t;
}

// DirectoryDialogKind stores the address of this function, not the template, and the dialog's
// constructor calls it. The signature must therefore stay the same for all three directory
// templates.
const DialogTemplate& DefaultLogTemplate() {
  static const DialogTemplate t{"SETDEFLOG",
                                "ディフォルト　ログファイル設定",
                                20,
                                20,
                                260,
                                130,
                                kModalDialogStyle,
                                {},
                                kDefaultLogControls};
  return t;
}

// This box is 50 units lower than that of the log dialog, and its button row sits 50 units higher,
// at 56 instead of 106. Both dialogs so keep 10 units free under the buttons.
const DialogTemplate& AccumulationDirTemplate() {
  static const DialogTemplate t{"SETDEFSMRY",
                                "累積ファイル格納ディレクトリ設定",
                                20,
                                20,
                                260,
                                80,
                                kModalDialogStyle,
                                {},
                                kAccumulationDirControls};
  return t;
}

const DialogTemplate& WorkDirTemplate() {
  static const DialogTemplate t{
      "SETDEFWORK", "作業ディレクトリ設定", 20, 20, 260, 80, kModalDialogStyle,
      {},           kWorkDirControls};
  return t;
}

// Width and height match the two detail dialogs, whose tables put the keyword field and the button
// row at the same places.
const DialogTemplate& MailKeywordTemplate() {
  static const DialogTemplate t{
      "SETMALKEY", "メール抽出キーワード設定", 20, 20,           247,
      125,         kModalDialogStyle,          {}, kMailControls};
  return t;
}

// The last button ends at 282 of 290 units and the row at 110 of 120. A seventh button would need
// a wider box or narrower buttons.
const DialogTemplate& BoardListTemplate() {
  static const DialogTemplate t{"SETMSGKEY",
                                "メッセージ抽出キーワード一覧",
                                20,
                                20,
                                290,
                                120,
                                kModalDialogStyle,
                                {},
                                kBoardListControls};
  return t;
}

// Placed at 30, 30 where the list dialog has 20, 20, so the two positions differ by 10 units each
// way.
const DialogTemplate& BoardDetailTemplate() {
  static const DialogTemplate t{"SETMSGDTL",
                                "メッセージ抽出キーワード設定",
                                30,
                                30,
                                247,
                                125,
                                kModalDialogStyle,
                                {},
                                kBoardDetailControls};
  return t;
}

// The box equals that of the board list, since both tables use the same coordinates.
const DialogTemplate& OtherListTemplate() {
  static const DialogTemplate t{"SETOTHKEY",
                                "任意抽出キーワード一覧",
                                20,
                                20,
                                290,
                                120,
                                kModalDialogStyle,
                                {},
                                kOtherListControls};
  return t;
}

// A change of size here also concerns the board detail box, as the two tables share their layout.
const DialogTemplate& OtherDetailTemplate() {
  static const DialogTemplate t{"SETOTHDTL",
                                "任意抽出キーワード設定",
                                30,
                                30,
                                247,
                                125,
                                kModalDialogStyle,
                                {},
                                kOtherDetailControls};
  return t;
}

}  // namespace zv
