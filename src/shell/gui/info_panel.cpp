/*
 * Runs the information panel: it styles the template's controls, fills the four information fields
 * and opens a fish dialog for each picture button. The facts given to the constructor wait in
 * facts_ until OnInit, when the controls can be reached; later changes come through SetField. Each
 * field keeps its whole text in a property beside the text on display, because a long path is
 * shown shortened. Field reads the first and ShownField the second.
 */
#include "shell/gui/info_panel.h"

#include <memory>
#include <utility>

#include <QLabel>
#include <QTextDocument>

#include "foundation/core/user_interface.h"
#include "shell/core/shell_templates.h"
#include "shell/gui/shell_pictures.h"
#include "ui-support/gui/app_setup.h"
#include "ui-support/gui/help.h"
#include "ui-support/gui/info_dialogs.h"

namespace zv::gui {

namespace {

const QColor kLightGrey(192, 192, 192);
// Name of the dynamic property on each label that carries the uncut text from SetField to Field.
constexpr char kFullTextProperty[] = "zvFullText";

struct FishButton {
  int id;
  const char* icon;
  FishKind fish;
};

// Ties each button's control id to its picture and its dialog. OnInit and OnCommand both walk this
// table, so a new button needs a row here and a control with the same id in the panel's template.
constexpr FishButton kFishButtons[] = {
    {119, "ZV5", FishKind::Rainbow}, {120, "ZV3", FishKind::Yamame},
    {121, "ZV7", FishKind::Iwana},   {122, "ZV6", FishKind::Bulck},
    {123, "ZV4", FishKind::Amago},
};

}  // namespace

// The facts are only stored here and serve as opening values; SetField does not update them
// afterwards.
InfoPanel::InfoPanel(InfoFacts facts)
    : DialogPanel(InfoPanelTemplate(), kPlaceClient, kHelpInfoPanel),
      facts_(std::move(facts)) {}

void InfoPanel::OnInit() {
  const QFont label_font =
      SerifFont({"Bookman Old Style"}, 13, 700, /*italic=*/true);
  // These are the captions above the four fields.
  for (int id : {103, 107, 108, 109}) {
    SetControlColors(this, id, QColor(128, 0, 0), kLightGrey);
    SetControlFont(this, id, label_font);
  }
  for (InfoField field : {InfoField::CaptureLog, InfoField::AccumulationDir,
                          InfoField::SystemDate, InfoField::BaseDate})
    SetControlColors(this, InfoFieldControl(field), QColor(0, 0, 128),
                     kLightGrey);
  SetControlColors(this, 118, QColor(0, 128, 128), kLightGrey);
  SetControlFont(this, 118, SerifFont({"Book Antiqua"}, 16, 700, true));

  for (const FishButton& b : kFishButtons) {
    if (QWidget* button = Control(b.id)) SetFishPicture(button, b.icon);
  }

  SetField(InfoFieldControl(InfoField::CaptureLog), facts_.capture_log);
  SetField(InfoFieldControl(InfoField::AccumulationDir),
           facts_.accumulation_dir);
  SetField(InfoFieldControl(InfoField::SystemDate), facts_.system_date);
  SetField(InfoFieldControl(InfoField::BaseDate), facts_.base_date);
}

void InfoPanel::SetField(int id, const QString& text) {
  auto* label = ControlAs<QLabel>(id);
  // An id without a label is ignored, and the text is not kept, so Field gives an empty string for
  // it.
  if (label == nullptr) return;
  // Stored before any shortening, so Field returns the same text whether or not it fits.
  label->setProperty(kFullTextProperty, text);
  // Only the two paths are shortened and given a tip; the dates go to the label unchanged.
  if (id != InfoFieldControl(InfoField::CaptureLog) &&
      id != InfoFieldControl(InfoField::AccumulationDir)) {
    label->setText(text);
    return;
  }
  // A path longer than its field keeps both ends, the drive and folders
  // on the left and the file name on the right; the whole path is the
  // tip.
  label->setWordWrap(false);
  // Measured with the label's font and inner width at the time of this call. A text that fits
  // comes back unchanged.
  const QString shown = label->fontMetrics().elidedText(
      text, Qt::ElideMiddle, label->contentsRect().width());
  label->setText(shown);
  // A plain tip stays on one line; a name that looks like markup is
  // escaped, never shown as markup.
  label->setToolTip(
      Qt::mightBeRichText(text)
          ? QStringLiteral("<nobr>%1</nobr>").arg(text.toHtmlEscaped())
          : text);
}

QString InfoPanel::Field(int id) const {
  auto* label = ControlAs<QLabel>(id);
  return label ? label->property(kFullTextProperty).toString() : QString();
}

QString InfoPanel::ShownField(int id) const {
  auto* label = ControlAs<QLabel>(id);
  return label ? label->text() : QString();
}

// Returns true only for the five fish buttons; false leaves any other id to the caller.
bool InfoPanel::OnCommand(int id) {
  for (const FishButton& b : kFishButtons) {
    if (b.id == id) {
      OpenFishDialog(this, b.fish);
      return true;
    }
  }
  return false;
}

InfoPanel* OpenInfoPanel(QWidget* frame, InfoFacts facts) {
  // The cast holds because the object handed over is the InfoPanel made here. Ownership goes to
  // OpenPanel, and a null result stays null.
  return static_cast<InfoPanel*>(
      OpenPanel(std::make_unique<InfoPanel>(std::move(facts)), frame));
}

}  // namespace zv::gui
