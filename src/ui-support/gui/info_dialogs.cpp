/*
 * Opens the fixed-text dialogs from their templates. The about and terms dialogs subclass
 * TemplateDialog to set colours and fonts in OnInit, while the fish dialogs use the plain class
 * with a template picked from the kFish table. That table also translates between fish kind, icon
 * name and template name. All the dialogs live on the stack and go through RunDialog, which
 * registers the owner-drawn buttons before running them.
 */
#include "ui-support/gui/info_dialogs.h"

#include <QColor>
#include <QStringList>

#include "ui-support/core/info_templates.h"
#include "ui-support/gui/app_setup.h"
#include "ui-support/gui/dialog_builder.h"
#include "ui-support/gui/help.h"
#include "ui-support/gui/owner_drawn_buttons.h"
#include "ui-support/gui/string_message.h"

namespace zv::gui {

namespace {

const QColor kLightGrey(192, 192, 192);
const QColor kWhite(255, 255, 255);

// The standard Mincho face (its vertical-writing variant is not needed);
// SerifFont falls back to an installed serif face.
const QStringList kMinchoFaces{"@標準明朝", "標準明朝"};
const QStringList kBookmanFaces{"Bookman Old Style"};

// Ties a fish kind to its icon and its template. The template is held as a function, so it is
// fetched only when the dialog is opened.
struct Fish {
  FishKind kind;
  const char* icon;
  const char* name;
  const DialogTemplate& (*tmpl)();
};

// Each kind, icon and name stands here once, so the lookups, which stop at the first match, are
// unambiguous. A new FishKind needs a row here, or Of() returns the first row for it.
constexpr Fish kFish[] = {
    {FishKind::Rainbow, "ZV5", "RAINBOW", &RainbowTemplate},
    {FishKind::Yamame, "ZV3", "YAMAME", &YamameTemplate},
    {FishKind::Iwana, "ZV7", "IWANA", &IwanaTemplate},
    {FishKind::Bulck, "ZV6", "BULCK", &BulckTemplate},
    {FishKind::Amago, "ZV4", "AMAGO", &AmagoTemplate},
};

// Falls back to the first row, Rainbow, for a kind without a row, so the result always refers to a
// table entry.
const Fish& Of(FishKind kind) {
  for (const Fish& f : kFish)
    if (f.kind == kind) return f;
  return kFish[0];
}

// Gives the emblem button its icon and the text lines their colours and fonts; the template
// supplies the rest.
class AboutDialog : public TemplateDialog {
 public:
  explicit AboutDialog(QWidget* owner)
      : TemplateDialog(AboutTemplate(), owner, kHelpAboutDisp) {}

 protected:
  void OnInit() override {
    SetButtonIcon(this, kAboutEmblem, "ZV1");
    // One row per text line. Only the text colour and height differ; background, faces and the
    // other font arguments are shared by the loop below.
    struct Look {
      int id;
      QColor text;
      int pixel_height;
    };
    const QColor maroon(128, 0, 0), green(0, 128, 0);
    const Look looks[] = {{kAboutName, maroon, 21},
                          {kAboutVersion, maroon, 16},
                          {kAboutCredit1, green, 13},
                          {kAboutCredit2, green, 13},
                          {kAboutCredit3, green, 13}};
    for (const Look& l : looks) {
      SetControlColors(this, l.id, l.text, kLightGrey);
      SetControlFont(this, l.id,
                     SerifFont(kMinchoFaces, l.pixel_height, 700, true));
    }
  }
  // The emblem is only a picture: clicking it does nothing.
  bool OnCommand(int id) override { return id == kAboutEmblem; }
};

class TermsDialog : public TemplateDialog {
 public:
  explicit TermsDialog(QWidget* owner)
      : TemplateDialog(TermsTemplate(), owner, kHelpSendingDisp) {}

 protected:
  void OnInit() override {
    // The controls below get the same white background, so their texts show no box of another
    // colour against the dialog.
    SetHostBackground(this, kWhite);
    const QColor navy(0, 0, 128);
    for (int id : {kTermsFree, kTermsCopies, kTermsNoWarranty})
      SetControlColors(this, id, navy, kWhite);
    SetControlColors(this, kTermsSignature, QColor(0, 0, 255), kWhite);
    SetControlFont(this, kTermsSignature,
                   SerifFont(kBookmanFaces, 13, 400, false));
  }
};

// Common way to run every dialog here, so that the button factories are in place before Run
// starts, whichever dialog is opened first.
int RunDialog(TemplateDialog& dialog) {
  InstallOwnerDrawnButtons();
  return dialog.Run();
}

}  // namespace

int OpenAboutDialog(QWidget* owner) {
  AboutDialog dialog(owner);
  return RunDialog(dialog);
}

int OpenTermsDialog(QWidget* owner) {
  TermsDialog dialog(owner);
  return RunDialog(dialog);
}

int OpenFishDialog(QWidget* owner, FishKind fish) {
  TemplateDialog dialog(Of(fish).tmpl(), owner, kHelpFish);
  return RunDialog(dialog);
}

// The name must match exactly, case included: "IWANA" finds its row and goes on to the overload
// above, while "iwana" is reported and gives -1.
int OpenFishDialog(QWidget* owner, std::string_view template_name) {
  for (const Fish& f : kFish)
    if (template_name == f.name) return OpenFishDialog(owner, f.kind);
  ReportCannotCreateDialog(owner, template_name);
  return -1;
}

// "ZV7" gives Iwana. An icon without a row, such as "ZV1", gives an empty result, which callers
// must test before use.
std::optional<FishKind> FishOfIcon(std::string_view icon_name) {
  for (const Fish& f : kFish)
    if (icon_name == f.icon) return f.kind;
  return std::nullopt;
}

const char* FishIconName(FishKind fish) { return Of(fish).icon; }
const char* FishTemplateName(FishKind fish) { return Of(fish).name; }

}  // namespace zv::gui
