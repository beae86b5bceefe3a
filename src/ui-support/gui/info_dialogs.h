// The information dialogs: version information ("ABOUTDISP"), the
// distribution terms ("SENDINGDISP") and the five fish dialogs. They
// show fixed texts, change nothing and run by the modal dialog
// convention (1 for OK, 2 otherwise, -1 after message 4001).
#pragma once

#include <optional>
#include <string_view>

class QWidget;

namespace zv::gui {

enum class FishKind { Rainbow, Yamame, Iwana, Bulck, Amago };

int OpenAboutDialog(QWidget* owner);
int OpenTermsDialog(QWidget* owner);

// The fish dialog owned by `owner` (the panel or dialog that holds the
// graphic button).
int OpenFishDialog(QWidget* owner, FishKind fish);
// By template name ("RAINBOW", "YAMAME", "IWANA", "BULCK", "AMAGO");
// any other name is reported with message 4001 and gives -1.
int OpenFishDialog(QWidget* owner, std::string_view template_name);

// A graphic button opens the fish dialog of the icon it shows: "ZV3"
// yamame, "ZV4" amago, "ZV5" rainbow trout, "ZV6" brook trout, "ZV7"
// iwana; the emblems "ZV1" and "ZV2" open nothing.
std::optional<FishKind> FishOfIcon(std::string_view icon_name);
const char* FishIconName(FishKind fish);
const char* FishTemplateName(FishKind fish);

}  // namespace zv::gui
