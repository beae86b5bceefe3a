/*
 * Builds the message boxes of an export as plain request values; showing them is left to the
 * caller. The error boxes go through ErrorBox, which gives them one caption and the exclamation
 * icon, while the question and the two closing boxes set their own.
 */
#include "export/core/export_messages.h"

#include <string>

namespace zv {

namespace {

constexpr const char* kExportError = "書出しエラー";

MessageBoxRequest ErrorBox(std::string text, std::string_view path) {
  MessageBoxRequest r;
  r.caption = kExportError;
  r.text = std::move(text);
  r.appended = path;
  r.icon = MessageIcon::Exclamation;
  return r;
}

}  // namespace

MessageBoxRequest TargetExistsBox(std::string_view target) {
  return ErrorBox("書出し先が既にあります：", target);
}

MessageBoxRequest TargetUnwritableBox(std::string_view target) {
  return ErrorBox("書出し先に書き込めません：", target);
}

MessageBoxRequest TargetBusyBox(std::string_view target) {
  return ErrorBox("書出し先にはほかの書出しが書き込み中です：", target);
}

MessageBoxRequest TargetNotFolderBox(std::string_view target) {
  return ErrorBox("書出し先はフォルダーではありません：", target);
}

MessageBoxRequest TargetNoMboxBox(std::string_view target) {
  return ErrorBox("書出し先は mbox ファイルではありません：", target);
}

// The text ends in a line break so that the appended path starts on a line of its own.
MessageBoxRequest AppendQuestionBox(std::string_view target) {
  MessageBoxRequest r;
  r.caption = "書出し確認";
  r.text =
      "書出し先のファイルが既にあります。\nまだないメッセージを追加しますか？"
      "\n";
  r.appended = target;
  r.buttons = MessageButtons::OkCancel;
  r.icon = MessageIcon::Question;
  return r;
}

MessageBoxRequest ArchiveUnreadableBox(std::string_view path) {
  return ErrorBox("累積ファイルが読めません：", path);
}

MessageBoxRequest NoArchiveFilesBox() {
  return ErrorBox("書き出す累積ファイルがありません", {});
}

// All three counts are long, so a swapped pair compiles unnoticed: 12, 3, 1 reads as 12 written, 3
// already held, 1 archive file.
MessageBoxRequest ExportSummaryBox(long written, long held, long files) {
  MessageBoxRequest r;
  r.caption = "書出し終了";
  r.text = std::to_string(written) + " 件のメッセージを書き出しました\n" +
           "（書出し先に既にあるもの " + std::to_string(held) +
           " 件、累積ファイル " + std::to_string(files) + " 個）";
  r.icon = MessageIcon::Information;
  return r;
}

// Wraps the summary's text between a first and a last line of its own and keeps the summary's
// information icon.
MessageBoxRequest ExportStoppedBox(long written, long held, long files) {
  MessageBoxRequest r = ExportSummaryBox(written, held, files);
  r.caption = "書出し中止";
  r.text = "書出しを中止しました\n" + r.text +
           "\n次の書出しで残りのメッセージを追加します";
  return r;
}

}  // namespace zv
