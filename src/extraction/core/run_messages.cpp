/*
 * Builds the message boxes as plain values; showing them and acting on the answer is the caller's
 * part. Boxes that only inform go through Notice, while the questions call MakeMessageBox
 * themselves to get a Cancel button. A path goes into the appended field, apart from the wording,
 * and the text before it then ends with the blank or line break that separates the two.
 */
#include "extraction/core/run_messages.h"

#include <string>

namespace zv {

namespace {

MessageBoxRequest Notice(std::string caption, std::string text) {
  return MakeMessageBox(std::move(caption), std::move(text), MessageButtons::Ok,
                        MessageIcon::Exclamation);
}

constexpr const char* kConfirm = "実行確認";
constexpr const char* kScanError = "抽出エラー";
// The two-line texts begin with two full-width blanks.
constexpr const char* kFinishedLine = "　　抽出処理を終了しました\n";

}  // namespace

MessageBoxRequest NoKeywordsBox() {
  return Notice("キーワードエラー", "抽出キーワードが指定されていません");
}

MessageBoxRequest RunBusyBox() {
  return Notice(kScanError, "ほかの抽出処理が実行中です");
}

MessageBoxRequest KeywordFileUnreadableBox(std::string_view path) {
  MessageBoxRequest r =
      Notice(kScanError, "キーワードファイルを読み込めません ");
  r.appended = std::string(path);
  return r;
}

MessageBoxRequest LogUnreachableBox(int dos_error, std::string_view log) {
  const char* text;
  // Codes without a case, such as 3 or 5, get the general device error.
  switch (dos_error) {
    case 2:
      text = "ファイルが見つかりません";
      break;
    case 4:
      text = "オープンファイル数が多すぎます";
      break;
    case 8:
      text = "使用可能なメモリが不足しています";
      break;
    case 21:
      text = "ドライブの準備がてきていません";
      break;
    default:
      text = "その他のデバイスエラーです";
      break;
  }
  MessageBoxRequest r = Notice("", text);
  // Which file: a path given on a command line is nowhere else to see.
  if (!log.empty()) {
    // The blank is added only with a path, so the text alone has no trailing blank.
    r.text += ' ';
    r.appended = std::string(log);
  }
  return r;
}

MessageBoxRequest StartQuestionBox() {
  return MakeMessageBox(kConfirm, "抽出処理を開始します",
                        MessageButtons::OkCancel, MessageIcon::Question);
}

// There is no case for -4: it and any other value, even 0, give the write error, so call this only
// for a failed scan.
MessageBoxRequest ScanErrorBox(int result) {
  switch (result) {
    case -1:
      return Notice(kScanError, "ワークファイルが開けません");
    case -2:
      return Notice(kScanError, "ログファイルが開けません");
    case -3:
      return Notice(kScanError, "累積ファイルが開けません");
    default:
      return Notice(kScanError, "累積ファイルに書き込めません");
  }
}

// The path may carry a reason: the lock's box passes the lock file's path followed by its error in
// parentheses.
MessageBoxRequest ScanErrorBox(int result, std::string_view path) {
  MessageBoxRequest box = ScanErrorBox(result);
  box.text += ' ';
  box.appended = std::string(path);
  return box;
}

// Only the foreign text says that the accumulation files were not touched; the advice to check the
// journal and then delete it closes both.
MessageBoxRequest JournalNotUsedBox(bool foreign, std::string_view path) {
  MessageBoxRequest r = Notice(
      kScanError,
      std::string(foreign ? "中断された抽出処理の記録はこの作業フォルダーの"
                            "ものではありません\n累積ファイルには触れていません"
                          : "中断された抽出処理の記録が読めません") +
          "\n確かめてから削除すると抽出を続けられます ");
  r.appended = std::string(path);
  return r;
}

// The text sends the user to an extraction first, because that run holds the lock exclusively and
// can restore.
MessageBoxRequest ScanJournalLeftBox(std::string_view path) {
  MessageBoxRequest r = Notice(kScanError,
                               "中断された抽出処理の記録が残っています\n"
                               "抽出処理を実行してから書き出してください ");
  r.appended = std::string(path);
  return r;
}

MessageBoxRequest RenameQuestionBox() {
  return MakeMessageBox(
      kConfirm, std::string(kFinishedLine) + "バックアップファイルに変名します",
      MessageButtons::OkCancel, MessageIcon::Exclamation);
}

MessageBoxRequest RenameFailedBox() {
  return Notice("バックアップエラー", "ファイル名を変更できません");
}

// Written out in full, since kFinishedLine carries the leading blanks and line break of the
// two-line texts.
MessageBoxRequest FinishedBox() {
  return Notice(kConfirm, "抽出処理を終了しました");
}

MessageBoxRequest DeleteQuestionBox() {
  return MakeMessageBox(kConfirm,
                        std::string(kFinishedLine) + "ファイルを削除します",
                        MessageButtons::OkCancel, MessageIcon::Exclamation);
}

MessageBoxRequest DeleteFailedBox() {
  return Notice("削除エラー", "ファイルを削除できません");
}

MessageBoxRequest NotALogBox(std::string_view path) {
  MessageBoxRequest r =
      Notice("", "このファイルはログファイルとして使えません ");
  r.appended = std::string(path);
  return r;
}

MessageBoxRequest LogPathTooLongBox(std::string_view path) {
  // A line break instead of a blank gives the long path a line of its own.
  MessageBoxRequest r = Notice("", "ログファイルのパス名が長すぎます\n");
  r.appended = std::string(path);
  return r;
}

}  // namespace zv
