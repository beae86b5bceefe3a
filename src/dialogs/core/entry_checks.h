// What a keyword entry's fields must be so that the keyword file can
// carry them: the entry line is split again at commas (a run of commas
// is one separator), profile values lose blanks at their ends, and an
// entry whose tested field begins with "*" reads back as absent.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "settings/core/keyword_sets.h"

namespace zv {

enum class EntryProblem {
  kNone,
  kBlankOrComma,  // empty, all blank, a comma, or ASCII blanks at an end
  kLeadingStar,   // the field that marks an entry present begins with "*"
  kSlashInName,   // the file-name template (the last field) holds "/":
                  // it would name a file outside the accumulation directory
  kTooLong,       // a field over its limit or the joined entry line over
                  // kMaxEntryLine, in Shift-JIS bytes
};

// True when the field survives a store and a read unchanged.
bool IsCarriableField(std::string_view field);

// fields: the texts in entry-line order, without the store mode;
// star_field: index of the field that is tested for "*" on reading;
// store_mode: appended as the last field of the line.
EntryProblem CheckEntryFields(std::span<const std::string> fields,
                              std::size_t star_field,
                              std::string_view store_mode);

// The fields joined by single commas, the store mode last.
std::string JoinEntryLine(std::span<const std::string> fields,
                          std::string_view store_mode);

// The message (UTF-8) shown for a problem, caption "入力エラー".
const char* EntryProblemText(EntryProblem problem);

}  // namespace zv
