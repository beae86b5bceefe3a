/*
 * Builds the boxes of the archive import as plain requests; showing them is left to the caller,
 * through UserInterface::ShowMessage. Counts are put into the UTF-8 text as decimal digits.
 */
#include "import/core/import_messages.h"

#include <string>
#include <utility>

namespace zv {

MessageBoxRequest UndatedTemplateBox(std::string_view name_template) {
  MessageBoxRequest box =
      MakeMessageBox("取込エラー", "ログファイル名に日付(yymmdd)がありません ",
                     MessageButtons::Ok, MessageIcon::Exclamation);
  // The template goes in as bytes beside the text, as it need not be UTF-8; the space that ends
  // the text sets it apart.
  box.appended = std::string(name_template);
  return box;
}

MessageBoxRequest NoCaptureLogsBox() {
  return MakeMessageBox("取込エラー", "取り込むログファイルがありません",
                        MessageButtons::Ok, MessageIcon::Exclamation);
}

MessageBoxRequest ImportQuestionBox(std::size_t log_count) {
  return MakeMessageBox(
      "実行確認", std::to_string(log_count) + "個のログファイルを取り込みます",
      MessageButtons::OkCancel, MessageIcon::Question);
}

MessageBoxRequest ImportCancelledBox() {
  return MakeMessageBox("実行確認", "ログファイルの取り込みを中止しました",
                        MessageButtons::Ok, MessageIcon::Exclamation);
}

MessageBoxRequest ImportSummaryBox(const ImportSummary& summary) {
  return MakeMessageBox(
      "実行確認",
      std::to_string(summary.logs) + "個のログファイルを取り込みました" +
          (summary.last_log_partly ? "（次の1個は途中まで）" : "") + "\n格納 " +
          std::to_string(summary.stored) + "件　既存 " +
          std::to_string(summary.skipped) + "件　除外ファイル " +
          std::to_string(summary.files_skipped) + "個",
      MessageButtons::Ok, MessageIcon::Information);
}

}  // namespace zv
