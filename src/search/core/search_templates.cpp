/*
 * Lays out the message search dialog as constant data, wrapped in one DialogTemplate that callers
 * of the accessor share.
 */
#include "search/core/search_templates.h"

namespace zv {

namespace {

constexpr std::uint32_t kList =
    kBorder | kVScroll | kListNotify | kListTabStops | kNoTabStop;

// Each row is id, kind, text, x, y, width, height and, for some, a style. Positions depend on one
// another: the results start at y 42 and are 90 high, so the count line stands at 132, just below
// them.
constexpr ControlTemplate kSearchControls[] = {
    {100, ControlKind::StaticLeft, "検索語", 10, 10, 34, 8},
    {kSearchWords, ControlKind::Edit, "", 50, 8, 180, 12, kBorder},
    {kSearchRun, ControlKind::DefPushButton, "検索", 250, 8, 36, 12},
    {101, ControlKind::StaticLeft, "種別", 10, 26, 34, 8},
    {kSearchKind, ControlKind::ComboBox, "", 50, 24, 60, 12},
    {102, ControlKind::StaticLeft, "期間", 130, 26, 34, 8},
    {kSearchFrom, ControlKind::Edit, "", 166, 24, 30, 12, kBorder},
    {103, ControlKind::StaticCenter, "～", 198, 26, 12, 8},
    {kSearchTo, ControlKind::Edit, "", 212, 24, 30, 12, kBorder},
    {kSearchResults, ControlKind::ListBox, "", 10, 42, 280, 90,
     kList | kListOnDemand},
    {kSearchCount, ControlKind::StaticLeft, "", 10, 132, 280, 8},
    {1, ControlKind::PushButton, "表示", 15, 142, 36, 12},
    {2, ControlKind::PushButton, "戻る", 55, 142, 36, 12},
    {kSearchHelpButton, ControlKind::PushButton, "ﾍﾙﾌﾟ", 250, 142, 36, 12},
    {kSearchFishButton, ControlKind::OwnerDrawn, kClassGraphicButton, 226, 141,
     16, 14},
};

}  // namespace

const DialogTemplate& SearchDialogTemplate() {
  // Built on the first call and kept until exit, so callers may hold the reference.
  static const DialogTemplate t{
      "MSGSEARCH", "メッセージ検索", 0, 14, 300, 160, kModalDialogStyle,
      {},          kSearchControls};
  return t;
}

}  // namespace zv
