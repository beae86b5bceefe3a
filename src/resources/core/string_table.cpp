/*
 * Looks up fixed UTF-8 texts by number in one constant array. Both functions end in the same
 * search; the one for commands first limits the numbers to the command range. A number without an
 * entry gives nullopt, not an empty text. The views returned point to string literals and so stay
 * valid for the whole run.
 */
#include "resources/core/string_table.h"

#include <algorithm>
#include <array>

namespace zv {

namespace {

struct TableString {
  int id;
  std::string_view text;
};

// Status texts carry the number of their command.
constexpr std::array kStrings{
    TableString{kStrReady, "Ready"},
    TableString{kStrCannotCreateDialog, "Cannot create dialog box "},
    TableString{kStrCannotLoadIcon, "Cannot load icon "},
    TableString{kStrCannotLoadBitmap, "Cannot load bitmap "},
    TableString{kStrCannotCreateWindow, "Cannot create window "},
    TableString{10057, "ログファイルの任意指定"},
    TableString{10058, "指定されたログファイルのダンプ表示"},
    TableString{10059, "プログラムの終了"},
    TableString{10060, "ヘルプの目次を表示"},
    TableString{10061, "抽出したメッセージを表示"},
    TableString{10062, "ログファイルからのメッセージの抽出"},
    TableString{10063, "累積ログの表示"},
    TableString{10064, "処理ベース年月の変更"},
    TableString{10067, "ディフォルトのログファイルを設定"},
    TableString{10068, "累積ファイル格納ディレクトリの設定"},
    TableString{10069, "プログラムの作業ディレクトリを設定"},
    TableString{10070, "メール抽出キーワードを設定"},
    TableString{10071, "メッセージ抽出キーワードを設定"},
    TableString{10072, "任意抽出キーワードを設定"},
    TableString{10073, "ヘルプの使い方を表示"},
    TableString{10074, "バージョン情報の表示"},
    TableString{10075, "配布条件を表示"},
    TableString{10080, "複数のログファイルをまとめて取り込む"},
    TableString{10081, "累積ファイルのメッセージを検索"},
    TableString{10082, "累積ファイルのメッセージをメール形式で書き出す"},
};

}  // namespace

// Searches from the front, so the entries need no order; if a number stood there twice, the first
// would win.
std::optional<std::string_view> LoadTableString(int id) {
  const auto it =
      std::find_if(kStrings.begin(), kStrings.end(),
                   [id](const TableString& s) { return s.id == id; });
  if (it == kStrings.end()) return std::nullopt;
  return it->text;
}

std::optional<std::string_view> CommandStatusText(int command_id) {
  // Keeps the other strings of the table from passing as command texts. Gaps inside the range,
  // such as 10065, pass this test and get their nullopt from the search.
  if (command_id < 10057 || command_id > 10082) return std::nullopt;
  return LoadTableString(command_id);
}

}  // namespace zv
