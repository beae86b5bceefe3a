// A month of small capture logs whose truth is known: every message
// each log shows, which messages are the same one shown again, and so
// the exact bytes each entry's accumulation file must hold when every
// shown message is stored once, whole. The logs hold what broke
// identities by number: a mailbox numbering from #1 every day (mails
// listed again under new positions and counts), a mail display read
// twice, mails shown back to back without a prompt, bodies quoting
// numbers and a header line, two boards whose numbers fall from one to
// the other, a board read again, and a board message whose third line
// holds the sender mark.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "resources/core/sjis_texts.h"
#include "support/core/sjis_fixture.h"

namespace zv::test {

struct TruthEntry {
  std::string entry;  // the entry line
  std::string file;   // its accumulation file for June 1995
  std::string header_prefix;
};

struct TruthLogs {
  std::vector<std::string> dates;  // MM/DD/YY, one per log
  std::vector<std::string> logs;
  std::vector<TruthEntry> entries;  // mail, board, other
  // The accumulation files as they must be: file name → bytes.
  std::map<std::string, std::string> expected;
  // The messages each file holds, in order (their lines, CR LF ends).
  std::map<std::string, std::vector<std::string>> messages;
};

inline TruthLogs MakeTruthLogs() {
  const std::string sender(sjis::kSenderMark);
  const std::string prompt =
      Sjis("番号またはコマンドを入力してください（Ｎ：次　Ｅ：終了）：N") +
      "\r\n";
  const std::string board_keyword = "HGB01234";
  const std::string other_keyword = Sjis("【オフ会】");

  struct Mail {
    std::string time, id, subject;
    std::vector<std::string> body;
  };
  const std::vector<Mail> mails = {
      {"95/06/01 08:15",
       "HGB01234 " + Sjis("山田　太郎"),
       Sjis("例会"),
       {Sjis("例会の会場が変わりました。")}},
      {"95/06/01 12:40",
       "KTC05678 " + Sjis("鈴木　一郎"),
       Sjis("Re:モデム"),
       {Sjis("#1234 への返事です"), "#81518",
        "---<<Mail06/12/95>>--- Selecting Text ---",
        Sjis("本当に助かりました。")}},
      {"95/06/01 19:02",
       "HGB01234 " + Sjis("山田　太郎"),
       Sjis("資料"),
       {Sjis("資料をお送りします。")}},
      // The same sender as the first, another time.
      {"95/06/02 07:30",
       "HGB01234 " + Sjis("山田　太郎"),
       Sjis("例会"),
       {Sjis("時間も変わります。")}},
      {"95/06/02 21:11",
       "MNK00321 " + Sjis("森　花子"),
       Sjis("写真"),
       {Sjis("写真を送ります。"), Sjis("#3 の件もよろしく")}},
      {"95/06/03 10:00",
       "KTC05678 " + Sjis("鈴木　一郎"),
       Sjis("お礼"),
       {Sjis("ありがとう。")}},
  };
  auto mail_text = [&](int k, int position, int count) {
    const Mail& m = mails[static_cast<std::size_t>(k)];
    std::string text = "#" + std::to_string(position) + "/" +
                       std::to_string(count) + " " + m.time + "\r\n" +
                       Sjis("受信日時：") + m.time + "\r\n" + sender + m.id +
                       "\r\n" + Sjis("文書名：") + m.subject + "\r\n";
    for (const std::string& line : m.body) text += line + "\r\n";
    return text;
  };

  struct Board {
    std::string name;
    int number;
    std::string id, title, third;
    std::vector<std::string> body;
  };
  // Board X numbers from 26480, board Y from 23999: lower, its own.
  const std::vector<Board> boards = {
      {"X",
       26480,
       "HGB01234",
       Sjis("電池"),
       Sjis("ノートの電池"),
       {Sjis("交換用はどこで？")}},
      {"X",
       26481,
       "MNK00321",
       Sjis("オフ会"),
       other_keyword + Sjis("夏"),
       {Sjis("#1234 への返事です"), Sjis("参加します。")}},
      {"X",
       26482,
       "HGB01234",
       Sjis("案内"),
       other_keyword + Sjis("案内"),
       {"#81518", Sjis("会費は三千円。")}},
      {"Y",
       23999,
       "HGB01234",
       Sjis("転送"),
       sender + "KTC05678",
       {Sjis("メールの転送です。")}},
      {"Y",
       24000,
       "KTC05678",
       Sjis("返事"),
       other_keyword + Sjis("返事"),
       {Sjis("#23999 への返事です")}},
      {"Y",
       24001,
       "HGB01234",
       Sjis("感想"),
       Sjis("モデムの感想"),
       {Sjis("速くなりました。")}},
  };
  auto board_text = [&](int k) {
    const Board& b = boards[static_cast<std::size_t>(k)];
    std::string text = "#" + std::to_string(b.number) + " " + b.id +
                       " 95/06/01 18:20 " + b.title + "\r\n" +
                       Sjis("★タイトル (") + b.id + ")\r\n" + b.third + "\r\n";
    for (const std::string& line : b.body) text += line + "\r\n";
    return text;
  };

  // A shown message: its truth (which message it is) and its text.
  struct Shown {
    std::string truth;
    std::string text;
  };
  struct Log {
    std::string date;
    std::vector<Shown> shown;  // in log order
    std::string bytes;
  };
  std::vector<Log> logs(3);
  auto show = [](Log& log, std::string truth, std::string text,
                 const std::string& after) {
    log.bytes += text + after;
    log.shown.push_back({std::move(truth), std::move(text)});
  };
  auto mail = [&](Log& log, int k, int position, int count,
                  const std::string& after) {
    show(log, "mail" + std::to_string(k), mail_text(k, position, count), after);
  };
  auto board = [&](Log& log, int k, const std::string& after) {
    show(log, "board" + std::to_string(k), board_text(k), after);
  };
  const std::string listing =
      Sjis("＜メールサービス＞") + "\r\n" + "  1  HGB01234  list line\r\n";

  // Day 1: the mailbox #1/3 to #3/3, board X, board Y back to back.
  logs[0].date = "06/01/95";
  logs[0].bytes = "ATZ\r\nOK\r\n" + listing + prompt;
  mail(logs[0], 0, 1, 3, prompt);
  mail(logs[0], 1, 2, 3, prompt);
  mail(logs[0], 2, 3, 3, prompt);
  for (int k = 0; k < 3; ++k) board(logs[0], k, prompt);
  for (int k = 3; k < 6; ++k) board(logs[0], k, k == 5 ? prompt : "");
  // Day 2: boards first (board Y, then X read again), then the mailbox:
  // yesterday's #2 and #3 as #1/4 and #2/4, then two new ones.
  logs[1].date = "06/02/95";
  for (int k = 3; k < 6; ++k) board(logs[1], k, prompt);
  for (int k = 0; k < 3; ++k) board(logs[1], k, "");
  logs[1].bytes += prompt + listing + prompt;
  mail(logs[1], 1, 1, 4, prompt);
  mail(logs[1], 2, 2, 4, prompt);
  mail(logs[1], 3, 3, 4, prompt);
  mail(logs[1], 4, 4, 4, prompt);
  // Day 3: #1/2 and #2/2 back to back, then #2 read again; the count of
  // yesterday's #4 has changed.
  logs[2].date = "06/03/95";
  logs[2].bytes = listing + prompt;
  mail(logs[2], 4, 1, 2, "");
  mail(logs[2], 5, 2, 2, prompt);
  mail(logs[2], 5, 2, 2, prompt);

  TruthLogs truth;
  truth.entries = {
      {std::string(sjis::kDefaultMailTitle) + "," + sender +
           ",MAILyymm.ADD,ADD",
       "MAIL9506.ADD", std::string(sjis::kMailHeaderPrefix)},
      {"1,T," + board_keyword + ",MSGyymm.ADD,ADD", "MSG9506.ADD",
       std::string(sjis::kBoardHeaderPrefix)},
      {"1,T," + other_keyword + ",OTHyymm.ADD,ADD", "OTH9506.ADD",
       std::string(sjis::kOtherHeaderPrefix)},
  };
  // Which shown messages each entry takes, by its rule.
  auto third_line = [](const std::string& text) {
    std::size_t at = 0;
    for (int i = 0; i < 2; ++i) at = text.find("\r\n", at) + 2;
    return text.substr(at, text.find("\r\n", at) - at);
  };
  auto takes = [&](std::size_t e, const std::string& text) {
    if (e == 1)
      return text.substr(0, text.find("\r\n")).find(board_keyword) !=
             std::string::npos;
    return third_line(text).find(e == 0 ? sender : other_keyword) !=
           std::string::npos;
  };
  for (std::size_t e = 0; e < truth.entries.size(); ++e) {
    std::set<std::string> seen;
    std::string& bytes = truth.expected[truth.entries[e].file];
    for (const Log& log : logs) {
      for (const Shown& s : log.shown) {
        if (!takes(e, s.text) || !seen.insert(s.truth).second) continue;
        bytes += truth.entries[e].header_prefix + log.date +
                 std::string(sjis::kSelectingTextMark) + "\r\n" + s.text;
        truth.messages[truth.entries[e].file].push_back(s.text);
      }
    }
  }
  for (const Log& log : logs) {
    truth.dates.push_back(log.date);
    truth.logs.push_back(log.bytes);
  }
  return truth;
}

}  // namespace zv::test
