// The fields of one keyword entry as the mail dialog and the detail
// dialogs show them: an optional "No.", the display title, the
// extraction keyword, the accumulation file and the two store-mode
// radio buttons. Titles, keywords and the No. are Shift-JIS; the
// accumulation file is a file name (file-system bytes).
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace zv::gui {

class TemplateDialog;

struct EntryFormIds {
  int seq;  // 0: no "No." field (mail)
  int title, keyword, file;
  int add_radio, new_radio;
};

// Byte limits on the fields.
void LimitEntryForm(TemplateDialog* dialog, const EntryFormIds& ids);

// fields: the entry line's fields (No. first when the form has one),
// the store mode last; "NEW" exactly selects "新規格納", anything else
// "追加格納".
void FillEntryForm(TemplateDialog* dialog, const EntryFormIds& ids,
                   const std::vector<std::string>& fields);

// The entry line of the form, or nullopt after an input error box when
// a field cannot be carried. star_field: the index of the field an entry
// is read as absent by when it begins with "*".
std::optional<std::string> ReadEntryForm(TemplateDialog* dialog,
                                         const EntryFormIds& ids,
                                         std::size_t star_field);

}  // namespace zv::gui
