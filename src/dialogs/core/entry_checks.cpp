#include "dialogs/core/entry_checks.h"

#include "foundation/core/sjis_utf8.h"

namespace zv {

namespace {

bool IsAsciiBlank(char c) { return c == ' ' || c == '\t'; }

// ASCII blanks and the full-width blank (0x81 0x40) only.
bool IsAllBlank(std::string_view field) {
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (IsAsciiBlank(field[i])) continue;
    if (field[i] == '\x81' && i + 1 < field.size() && field[i + 1] == '\x40') {
      ++i;
      continue;
    }
    return false;
  }
  return true;
}

}  // namespace

bool IsCarriableField(std::string_view field) {
  if (field.empty() || IsAllBlank(field)) return false;
  // Neither a comma nor an ASCII blank is ever a Shift-JIS trail byte.
  if (field.find(',') != std::string_view::npos) return false;
  return !IsAsciiBlank(field.front()) && !IsAsciiBlank(field.back());
}

std::string JoinEntryLine(std::span<const std::string> fields,
                          std::string_view store_mode) {
  std::string line;
  for (const std::string& f : fields) {
    line += f;
    line += ',';
  }
  line += store_mode;
  return line;
}

EntryProblem CheckEntryFields(std::span<const std::string> fields,
                              std::size_t star_field,
                              std::string_view store_mode) {
  for (const std::string& f : fields)
    if (!IsCarriableField(f)) return EntryProblem::kBlankOrComma;
  if (star_field < fields.size() && fields[star_field].front() == '*')
    return EntryProblem::kLeadingStar;
  if (!fields.empty() && fields.back().find('/') != std::string::npos)
    return EntryProblem::kSlashInName;
  // Lengths in Shift-JIS bytes, the file name (the last field) counted
  // so too; the No. of a board or other entry (one of four fields) holds
  // 7 bytes, the others 127.
  std::size_t line = store_mode.size();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const bool name = i + 1 == fields.size();
    const std::size_t n = name ? NameSjisLength(fields[i]) : fields[i].size();
    const bool seq = fields.size() == 4 && i == 0;
    if (n > (seq ? kMaxShortField : kMaxEntryField))
      return EntryProblem::kTooLong;
    line += n + 1;
  }
  if (line > kMaxEntryLine) return EntryProblem::kTooLong;
  return EntryProblem::kNone;
}

const char* EntryProblemText(EntryProblem problem) {
  switch (problem) {
    case EntryProblem::kBlankOrComma:
      return "空欄やカンマ（,"
             "）を含む項目、前後に空白のある項目は設定できません";
    case EntryProblem::kLeadingStar:
      return "先頭に＊は使えません";
    case EntryProblem::kSlashInName:
      return "ファイル名に / は使えません";
    case EntryProblem::kTooLong:
      return "入力が長すぎます";
    case EntryProblem::kNone:
      break;
  }
  return "";
}

}  // namespace zv
