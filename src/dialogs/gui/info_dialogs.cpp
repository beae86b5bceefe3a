/*
 * A fixed table ties each fish kind to an icon name and a template name, and the lookups scan it
 * in both directions: from a kind through Of, from an icon name through FishOfIcon.
 */
#include "dialogs/gui/info_dialogs.h"

#include "ui-support/gui/not_built.h"

namespace zv::gui {

int OpenAboutDialog(QWidget* owner) {
  return ShowNotBuiltYet(owner, "OpenAboutDialog");
}
int OpenTermsDialog(QWidget* owner) {
  return ShowNotBuiltYet(owner, "OpenTermsDialog");
}
int OpenFishDialog(QWidget* owner, FishKind) {
  return ShowNotBuiltYet(owner, "OpenFishDialog");
}
int OpenFishDialog(QWidget* owner, std::string_view) {
  return ShowNotBuiltYet(owner, "OpenFishDialog");
}

namespace {
struct Fish {
  FishKind kind;
  const char* icon;
  const char* name;
};
constexpr Fish kFish[] = {
    {FishKind::Rainbow, "ZV5", "RAINBOW"}, {FishKind::Yamame, "ZV3", "YAMAME"},
    {FishKind::Iwana, "ZV7", "IWANA"},     {FishKind::Bulck, "ZV6", "BULCK"},
    {FishKind::Amago, "ZV4", "AMAGO"},
};
// A kind without a row falls back to the first one, Rainbow, so the returned reference is always
// valid.
const Fish& Of(FishKind kind) {
  for (const Fish& f : kFish)
    if (f.kind == kind) return f;
  return kFish[0];
}
}  // namespace

// Unlike Of, an unlisted name has no fallback row and gives nullopt.
std::optional<FishKind> FishOfIcon(std::string_view icon_name) {
  for (const Fish& f : kFish)
    if (icon_name == f.icon) return f.kind;
  return std::nullopt;
}
const char* FishIconName(FishKind fish) { return Of(fish).icon; }
const char* FishTemplateName(FishKind fish) { return Of(fish).name; }

}  // namespace zv::gui
