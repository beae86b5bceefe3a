/*
 * Runs the three directory dialogs on one class steered by a DirectoryDialogKind record, which
 * names the controls, the settings key and the member of the settings record. Input passes from
 * OnCommand through Set, which checks the directory, to the virtual Store, which writes the file
 * through WriteKeys and changes the record and the panel after that. DefaultLogDialog overrides
 * FillExtra, DefaultsExtra and Store to add the name templates and the after-run choice. A false
 * from Set or Store leaves the dialog open with the record as it was.
 */
#include "dialogs/gui/directory_dialogs.h"

#include <QAbstractButton>
#include <QLineEdit>

#include "dialogs/core/directory_rules.h"
#include "dialogs/core/entry_checks.h"
#include "dialogs/core/settings_templates.h"
#include "dialogs/gui/limited_edit.h"
#include "foundation/core/desktop_claims.h"
#include "settings/core/date_templates.h"
#include "settings/core/profile.h"
#include "settings/core/settings.h"
#include "ui-support/gui/file_dialog.h"
#include "ui-support/gui/help.h"
#include "ui-support/gui/message_box.h"
#include "ui-support/gui/owner_drawn_buttons.h"
#include "ui-support/gui/sjis_codec.h"

namespace zv::gui {

namespace {

constexpr int kLogTemplateField = 10019;
constexpr int kBackupTemplateField = 10021;
// Runs parallel to kAfterRunValues: radio 10083 at index 1 stands for kAfterRunKeep.
// AfterRunRadioIndex must count in the same order, because its result indexes this array.
constexpr int kAfterRunRadios[] = {10082, 10083, 10084};
constexpr std::string_view kAfterRunValues[] = {kAfterRunRename, kAfterRunKeep,
                                                kAfterRunDelete};

// The default capture log dialog's "既定値" offers this backup template,
// not the first-run one.
constexpr std::string_view kDefaultsBackupTemplate = "KZmmddhh.Bff";

QLineEdit* Edit(const TemplateDialog* d, int id) {
  return d->ControlAs<QLineEdit>(id);
}

// Settings hold paths and names as bytes, the fields as QString; ReadFsField is the way back when
// the dialog stores them.
void SetFs(const TemplateDialog* d, int id, std::string_view bytes) {
  Edit(d, id)->setText(FsToQString(bytes));
}

}  // namespace

// The dialog keeps a reference to this record, so it must outlive the dialog, as a function-local
// static does. The five ids are plain ints in the order field, browse, defaults, help, fish
// button; two of them swapped would still compile. No information field is named, because
// DefaultLogDialog::Store shows the derived capture log instead.
const DirectoryDialogKind& DefaultLogKind() {
  static const DirectoryDialogKind k{DefaultLogTemplate,
                                     10018,
                                     10015,
                                     10016,
                                     10017,
                                     108,
                                     "ログ・ディレクトリ参照設定",
                                     FishKind::Bulck,
                                     kHelpSetDefLog,
                                     kHelpSetDefLogDlg,
                                     &kLogDirectoryKey,
                                     &Settings::log_directory,
                                     std::nullopt};
  return k;
}

const DirectoryDialogKind& AccumulationDirKind() {
  static const DirectoryDialogKind k{AccumulationDirTemplate,
                                     10025,
                                     10022,
                                     10023,
                                     10024,
                                     101,
                                     "累積ディレクトリ参照設定",
                                     FishKind::Amago,
                                     kHelpSetDefSmry,
                                     kHelpSetDefSmryDlg,
                                     &kAccumulationDirectoryKey,
                                     &Settings::accumulation_directory,
                                     InfoField::AccumulationDir};
  return k;
}

// The member pointer given here is also how DirectoryDialog::Store recognises the work directory
// and knows that the desktop claim has to move.
const DirectoryDialogKind& WorkDirKind() {
  static const DirectoryDialogKind k{WorkDirTemplate,
                                     10026,
                                     10027,
                                     10028,
                                     10029,
                                     101,
                                     "作業ディレクトリ参照設定",
                                     FishKind::Rainbow,
                                     kHelpSetDefWork,
                                     kHelpSetDefWorkDlg,
                                     &kWorkDirectoryKey,
                                     &Settings::work_directory,
                                     std::nullopt};
  return k;
}

int OpenDefaultLogDialog(QWidget* owner, Settings& settings,
                         UserInterface& ui) {
  DefaultLogDialog dialog(settings, ui, owner);
  return dialog.Run();
}

int OpenAccumulationDirDialog(QWidget* owner, Settings& settings,
                              UserInterface& ui) {
  DirectoryDialog dialog(AccumulationDirKind(), settings, ui, owner);
  return dialog.Run();
}

int OpenWorkDirDialog(QWidget* owner, Settings& settings, UserInterface& ui) {
  DirectoryDialog dialog(WorkDirKind(), settings, ui, owner);
  return dialog.Run();
}

// The base class is initialised before kind_, so the layout and help context are taken from the
// parameter.
DirectoryDialog::DirectoryDialog(const DirectoryDialogKind& kind,
                                 Settings& settings, UserInterface& ui,
                                 QWidget* owner)
    : TemplateDialog(kind.layout(), owner, kind.help_context),
      kind_(kind),
      settings_(settings),
      ui_(ui) {}

void DirectoryDialog::OnInit() {
  // The limit counts bytes, not characters: where file names are UTF-8, one kanji uses up three.
  LimitFieldBytes(Edit(this, kind_.field), kDirectoryLimit,
                  FieldBytes::kFileSystem);
  SetButtonIcon(this, kind_.fish_button, FishIconName(kind_.fish));
  FillExtra();
  SetFs(this, kind_.field, settings_.*kind_.directory);
}

// True means handled and keeps the dialog open, so a successful Set returns false and lets the
// base class end it. The other ids come from kind_ at run time and cannot be case labels, hence
// the chain of tests.
bool DirectoryDialog::OnCommand(int id) {
  if (id == 1) return !Set();
  if (id == kind_.browse) {
    Browse();
  } else if (id == kind_.defaults) {
    // This fills the fields and stores nothing; the values still have to pass Set.
    SetFs(this, kind_.field, settings_.start_directory);
    DefaultsExtra();
  } else if (id == kind_.help) {
    ShowHelpContext(this, kind_.help_button_context);
  } else if (id == kind_.fish_button) {
    OpenFishDialog(this, kind_.fish);
  } else {
    return false;
  }
  return true;
}

void DirectoryDialog::Browse() {
  OpenFileRequest request;
  request.title = QString::fromUtf8(kind_.browse_title);
  request.filters = {QStringLiteral("All Files (*.*)")};
  // The root is held as the empty text.
  request.start_dir = settings_.start_directory.empty()
                          ? QStringLiteral("/")
                          : FsToQString(settings_.start_directory);
  request.must_exist = true;
  const std::string chosen = GetOpenFilePath(this, request);
  // An empty path means that no file was chosen, and the field keeps its text.
  if (chosen.empty()) return;
  SetFs(this, kind_.field, DirectoryOfChosenFile(chosen));
}

// Checks the directory for both dialog classes before the virtual Store runs, so an override need
// not repeat it. The length is in bytes, and exactly kMaxDirectory still passes.
bool DirectoryDialog::Set() {
  const std::string directory = ReadFsField(Edit(this, kind_.field));
  if (!IsStorableDirectory(directory)) {
    ShowInputError(this, kLeadingStarError);
    return false;
  }
  // A browsed directory can be longer than the field takes; the settings
  // file would give it back cut, naming another directory.
  if (directory.size() > kMaxDirectory) {
    ShowInputError(this, EntryProblemText(EntryProblem::kTooLong));
    return false;
  }
  return Store(directory);
}

// The order is claim, file, record, panel. The steps that can fail come first, so a failure leaves
// the record and the panel untouched.
bool DirectoryDialog::Store(const std::string& directory) {
  // The display file lives in the work directory: one another desktop
  // program uses is refused, and this program's claim moves with it.
  const bool work = kind_.directory == &Settings::work_directory;
  // The claim moves before the file is written, so a directory in use elsewhere never reaches the
  // settings file. For other directories the test stops at the flag and no claim is touched.
  if (work && !MoveDesktopClaim(settings_.work_directory, directory)) {
    ShowMessageBox(this, WorkDirectoryInUseBox(directory));
    return false;
  }
  if (!WriteKeys({{kind_.key, directory}})) {
    // Moves the claim back. The record still holds the old directory here, because it is assigned
    // only after the write has succeeded.
    if (work) MoveDesktopClaim(directory, settings_.work_directory);
    return false;
  }
  settings_.*kind_.directory = directory;
  if (kind_.info_field) ui_.SetInfoField(*kind_.info_field, directory);
  return true;
}

bool DirectoryDialog::WriteKeys(
    const std::vector<std::pair<const SettingsKey*, std::string>>& keys) {
  // All keys go into one batch, so the four values of the log dialog are committed together and
  // one Commit result stands for them all.
  ProfileBatch batch(settings_.settings_file);
  for (const auto& [key, value] : keys)
    batch.Set(key->section, key->key, value);
  if (batch.Commit()) return true;
  ShowMessageBox(this, SettingsWriteErrorBox(settings_.settings_file));
  return false;
}

DefaultLogDialog::DefaultLogDialog(Settings& settings, UserInterface& ui,
                                   QWidget* owner)
    : DirectoryDialog(DefaultLogKind(), settings, ui, owner) {}

void DefaultLogDialog::FillExtra() {
  // Names are held to their Shift-JIS length, as the old design counted.
  LimitFieldBytes(Edit(this, kLogTemplateField), kTemplateLimit,
                  FieldBytes::kShiftJis);
  LimitFieldBytes(Edit(this, kBackupTemplateField), kTemplateLimit,
                  FieldBytes::kShiftJis);
  // A negative index means that the stored handling matches no radio. None is then checked, and
  // Store keeps that value unless the user picks one.
  const int index = AfterRunRadioIndex(settings().after_run);
  if (index >= 0)
    ControlAs<QAbstractButton>(kAfterRunRadios[index])->setChecked(true);
  SetFs(this, kLogTemplateField, settings().log_template);
  SetFs(this, kBackupTemplateField, settings().backup_template);
}

// The after-run radios stay as they are; only the two name templates get default values.
void DefaultLogDialog::DefaultsExtra() {
  SetFs(this, kLogTemplateField, kDefaultLogTemplate);
  SetFs(this, kBackupTemplateField, kDefaultsBackupTemplate);
}

// Replaces the base version altogether, since four keys have to go out in one batch. Set has
// already checked the directory.
bool DefaultLogDialog::Store(const std::string& directory) {
  const std::string log_template = ReadFsField(Edit(this, kLogTemplateField));
  const std::string backup = ReadFsField(Edit(this, kBackupTemplateField));
  // A radio click counts only now; with none selected the stored
  // handling is written back unchanged.
  std::string after_run = settings().after_run;
  // The bound is the length of both radio arrays; a further choice needs an entry in each and a
  // higher bound.
  for (int i = 0; i < 3; ++i)
    if (ControlAs<QAbstractButton>(kAfterRunRadios[i])->isChecked())
      after_run = kAfterRunValues[i];
  if (!WriteKeys({{&kLogDirectoryKey, directory},
                  {&kLogTemplateKey, log_template},
                  {&kBackupTemplateKey, backup},
                  {&kAfterRunKey, after_run}}))
    return false;
  // Reached only after the commit, so the record takes over exactly what the file now holds.
  Settings& s = settings();
  s.log_directory = directory;
  s.log_template = log_template;
  s.backup_template = backup;
  s.after_run = after_run;
  // The default log of the base date becomes the selected capture log,
  // tested again so the log commands follow it.
  DeriveCaptureLog(s);
  // Both calls use values that DeriveCaptureLog has just renewed, so they must stay after it.
  ui().SetInfoField(InfoField::CaptureLog, s.capture_log);
  ui().EnableLogCommands(s.capture_log_present);
  return true;
}

}  // namespace zv::gui
