/*
 * Moves one keyword entry between a list of fields and the controls of a dialog. The caller passes
 * a table of control ids, so the same functions serve forms with and without a seq field. Filling
 * and reading both use the order seq, title, keyword, file, so a change to one needs the same
 * change in the other.
 */
#include "dialogs/gui/entry_form.h"

#include <QAbstractButton>
#include <QLineEdit>

#include "dialogs/core/entry_checks.h"
#include "dialogs/gui/limited_edit.h"
#include "settings/core/keyword_sets.h"
#include "ui-support/gui/dialog_builder.h"
#include "ui-support/gui/sjis_codec.h"

namespace zv::gui {

namespace {

QLineEdit* Edit(TemplateDialog* d, int id) {
  return d->ControlAs<QLineEdit>(id);
}

}  // namespace

void LimitEntryForm(TemplateDialog* dialog, const EntryFormIds& ids) {
  if (ids.seq) {
    // The width rule must go before the limit goes in, because LimitFieldBytes wraps whatever
    // validator the edit holds at that moment.
    DropWidthRule(Edit(dialog, ids.seq));
    LimitFieldBytes(Edit(dialog, ids.seq), kSeqLimit, FieldBytes::kShiftJis);
  }
  LimitFieldBytes(Edit(dialog, ids.title), kEntryFieldLimit,
                  FieldBytes::kShiftJis);
  LimitFieldBytes(Edit(dialog, ids.keyword), kEntryFieldLimit,
                  FieldBytes::kShiftJis);
  // A file name is held to its Shift-JIS length, as the old design
  // counted it.
  LimitFieldBytes(Edit(dialog, ids.file), kEntryFieldLimit,
                  FieldBytes::kShiftJis);
}

void FillEntryForm(TemplateDialog* dialog, const EntryFormIds& ids,
                   const std::vector<std::string>& fields) {
  std::size_t i = 0;
  // Hands out the fields in order; once they run out it returns empty text, so a short list leaves
  // the later controls blank instead of reading past the end.
  auto next = [&]() -> const std::string& {
    static const std::string kNone;
    return i < fields.size() ? fields[i++] : kNone;
  };
  if (ids.seq) {
    // Shown from its start: the narrow field may scroll by a pixel.
    Edit(dialog, ids.seq)->setText(SjisToQString(next()));
    Edit(dialog, ids.seq)->setCursorPosition(0);
  }
  Edit(dialog, ids.title)->setText(SjisToQString(next()));
  Edit(dialog, ids.keyword)->setText(SjisToQString(next()));
  Edit(dialog, ids.file)->setText(FsToQString(next()));
  const bool new_mode = next() == kStoreModeNew;
  dialog->ControlAs<QAbstractButton>(new_mode ? ids.new_radio : ids.add_radio)
      ->setChecked(true);
}

std::optional<std::string> ReadEntryForm(TemplateDialog* dialog,
                                         const EntryFormIds& ids,
                                         std::size_t star_field) {
  std::vector<std::string> fields;
  // With seq 0 the title is index 0 of fields, otherwise index 1, and star_field has to count the
  // same way.
  for (int id : {ids.seq, ids.title, ids.keyword}) {
    if (id == 0) continue;
    auto bytes = ReadSjisField(dialog, Edit(dialog, id));
    if (!bytes) return std::nullopt;
    fields.push_back(std::move(*bytes));
  }
  fields.push_back(ReadFsField(Edit(dialog, ids.file)));
  const bool add =
      dialog->ControlAs<QAbstractButton>(ids.add_radio)->isChecked();
  const std::string_view mode = add ? kStoreModeAdd : kStoreModeNew;
  const EntryProblem problem = CheckEntryFields(fields, star_field, mode);
  if (problem != EntryProblem::kNone) {
    ShowInputError(dialog, EntryProblemText(problem));
    return std::nullopt;
  }
  return JoinEntryLine(fields, mode);
}

}  // namespace zv::gui
