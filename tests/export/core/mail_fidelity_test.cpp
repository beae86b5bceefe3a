// Exported mail as clients read it: one archive holding each case a
// client trips over, read back by Python's strict mail parser.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>

#include "archive/core/archive_fixture.h"
#include "export/core/export_run.h"
#include "export/core/mail_reader.h"

namespace zv {
namespace {

using namespace test;

std::string Repeat(std::string_view text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

// A stored mail with its own number and subject.
std::string Mail(int number, std::string_view subject, std::string_view body) {
  return StoredMail("06/12/95", std::to_string(number), "GCA01234 山田　太郎",
                    subject, body);
}

const std::string kLongSubject = "長い件名" + Repeat("あいうえお", 14);
const std::string kLongLine = Repeat("x", 600) + Repeat("あ", 200);
const std::string kOffBoard = StoredBoard(
    "---<<Message", "06/16/95", "#630 HGB01234 95/06/16 21:03 夏のオフ会",
    "山田", "【オフ会】夏のオフ会", "来月です。\n");

struct FidelityWorkspace : ArchiveWorkspace {
  FidelityWorkspace() {
    dir.Write(
        "MAIL9506.ADD",
        Mail(1, "=?UTF-8?B?abc?= ﾃｽﾄ", "一\n") +
            Mail(2, "=?UTF-8?B?abc?=", "二\n") + Mail(3, kLongSubject, "三\n") +
            Mail(4, "例会", "四\n") + Mail(5, "Re:例会", "五\n") +
            Mail(6, "ＲＥ：Ｒｅ：　例会", "六\n") +
            Mail(7, "Re: 別件", "七\n") +
            Mail(8, "長い行", kLongLine + "\n終\n") + Mail(9, "制御", "") +
            std::string("a\0b\rc\x1A"
                        "d\r\n",
                        9));
    dir.Write(
        "MSG19506.ADD",
        StoredBoard("---<<Message", "06/15/95",
                    "#615 PXA88975 95/06/15  06:29 電池", "PXA88975 山田 太郎",
                    "電池の持ち", "もちません。\n") +
            StoredBoard("---<<Message", "06/15/95",
                        "#620 MNK00321 95/06/15 07:00 RE#615", "森",
                        "RE#615 電池の持ち", "替えましょう。\n") +
            kOffBoard);
    dir.Write("MSG29506.ADD", kOffBoard);
    // An "other" entry gathers several boards: its numbers are no one's.
    dir.Write("OTH09506.ADD",
              StoredBoard("---<<Other", "06/15/95", "#615 X 95/06/15 09:00",
                          "運営", "保守", "x\n") +
                  StoredBoard("---<<Other", "06/15/95", "#616 Y 95/06/15 09:10",
                              "運営", "RE#615 別の板", "y\n"));
  }
};

// Every message of the export by its subject.
std::map<std::string, std::vector<std::string>> BySubject(
    const std::vector<std::vector<std::string>>& messages) {
  std::map<std::string, std::vector<std::string>> by;
  for (const auto& m : messages) {
    EXPECT_EQ(m.size(), std::size_t{kFieldCount});
    if (m.size() == std::size_t{kFieldCount}) by[m[kSubject]] = m;
  }
  return by;
}

// Header lines at most 78 characters, encoded words at most 75, body
// lines at most 998 octets.
void ExpectLineLimits(const std::string& mbox) {
  const std::regex word(R"(=\?[^?\s]+\?[bBqQ]\?[^?\s]*\?=)");
  bool in_header = false;
  std::size_t at = 0;
  while (at < mbox.size()) {
    std::size_t end = mbox.find('\n', at);
    if (end == std::string::npos) end = mbox.size();
    const std::string line = mbox.substr(at, end - at);
    at = end + 1;
    if (line.starts_with("From ")) {
      in_header = true;
      continue;
    }
    if (line.empty()) in_header = false;
    EXPECT_LE(line.size(), in_header ? 78u : 998u) << line;
    if (!in_header) continue;
    for (auto it = std::sregex_iterator(line.begin(), line.end(), word);
         it != std::sregex_iterator(); ++it)
      EXPECT_LE(it->length(), 75) << line;
  }
}

TEST(MailFidelity, StrictParserReadsEachHardCaseAsStored) {
  FidelityWorkspace w;
  ExportRequest request;
  request.target = w.dir.File("out.mbox");
  const ExportReport report = RunExport(w.settings, request);
  ASSERT_FALSE(report.error.has_value()) << report.error->text;
  EXPECT_EQ(report.written, 14);  // the board message of two entries once
  EXPECT_EQ(report.held, 0);
  ExpectLineLimits(w.dir.Read("out.mbox"));

  auto by = BySubject(ReadBack(w.dir, "mbox", request.target));
  ASSERT_EQ(by.size(), 14u);
  const std::string fffd = "\xEF\xBF\xBD";

  // Text shaped like an encoded word, and a subject longer than a piece.
  for (const std::string& subject :
       {std::string("=?UTF-8?B?abc?= ﾃｽﾄ"), std::string("=?UTF-8?B?abc?="),
        kLongSubject})
    EXPECT_EQ(by.count(subject), 1u) << subject;

  // Dates: a board's title line with two blanks before its time.
  EXPECT_EQ(by["電池の持ち"][kDate], "Thu, 15 Jun 1995 06:29:00 +0900");
  EXPECT_EQ(by["電池の持ち"][kName], "山田 太郎");
  EXPECT_EQ(by["電池の持ち"][kAddress], "PXA88975@bbs.invalid");
  EXPECT_EQ(by["RE#615 電池の持ち"][kDate], "Thu, 15 Jun 1995 07:00:00 +0900");

  // The long line quoted-printable, read back whole; the others 8bit.
  EXPECT_EQ(by["長い行"][kEncoding], "quoted-printable");
  EXPECT_EQ(by["長い行"][kBody],
            "#8/3 95/06/12 08:15\n受信日時：95/06/12 08:15\n"
            "発信者：GCA01234 山田　太郎\n文書名：長い行\n" +
                kLongLine + "\n終\n");
  EXPECT_EQ(by["例会"][kEncoding], "8bit");

  // NUL, a lone CR and 0x1A inside a line.
  EXPECT_TRUE(
      by["制御"][kBody].ends_with("a" + fffd + "b" + fffd + "c" + fffd + "d\n"))
      << by["制御"][kBody];

  // Threads: a board's "RE#615", and reply subjects to the latest
  // earlier message of the same base subject.
  const std::string board615 = by["電池の持ち"][kMessageId];
  EXPECT_EQ(by["RE#615 電池の持ち"][kInReplyTo], board615);
  EXPECT_EQ(by["RE#615 電池の持ち"][kReferences], board615);
  const std::string first = by["例会"][kMessageId];
  const std::string second = by["Re:例会"][kMessageId];
  EXPECT_EQ(by["例会"][kInReplyTo], "None");
  EXPECT_EQ(by["Re:例会"][kInReplyTo], first);
  EXPECT_EQ(by["ＲＥ：Ｒｅ：　例会"][kInReplyTo], second);
  EXPECT_EQ(by["ＲＥ：Ｒｅ：　例会"][kReferences], first + " " + second);
  EXPECT_EQ(by["Re: 別件"][kInReplyTo], "None");  // nothing it answers
  EXPECT_EQ(by["RE#615 別の板"][kInReplyTo], "None");

  // Stored by both board entries: one mail naming both.
  EXPECT_EQ(by["【オフ会】夏のオフ会"][kEntry], "山田さん, オフ会");
  EXPECT_EQ(by["電池の持ち"][kEntry], "山田さん");

  // A second export of the same archive into the same mbox adds nothing.
  request.append = true;
  const ExportReport again = RunExport(w.settings, request);
  ASSERT_FALSE(again.error.has_value());
  EXPECT_EQ(again.written, 0);
  EXPECT_EQ(again.held, 14);
}

// The messages of the thread that holds `id` as a mail client threads
// them (neomutt or mutt, by In-Reply-To and References only), or -1
// when it could not be asked.
int ClientThreadSize(const TempDir& dir, const std::string& client,
                     const std::string& mbox, const std::string& id) {
  dir.Write("muttrc",
            "set sort=threads\nset strict_threads=yes\nset quit=yes\n"
            "set confirmcreate=no\nset confirmappend=no\nset wait_key=no\n"
            "set mbox_type=mbox\nset charset=utf-8\nset folder='" +
                dir.path() + "'\n");
  const std::string copy = dir.File("thread.mbox");
  std::filesystem::remove(copy);
  // The id without its brackets and dot: a plain pattern.
  const std::string hex = id.substr(1, id.find('.') - 1);
  const std::string keys = "<tag-pattern>~(~i " + hex +
                           ")<enter><tag-prefix><copy-message>" + copy +
                           "<enter><quit>";
  const std::string inner = client + " -n -F '" + dir.File("muttrc") +
                            "' -R -f '" + mbox + "' -e 'push \\\"" + keys +
                            "\\\"'";
  // The client wants a terminal: script(1) gives it one.
  const std::string command = "cd '" + dir.path() + "' && HOME='" + dir.path() +
                              "' TERM=xterm timeout 60 script -qec \"" + inner +
                              "\" /dev/null >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return -1;
  if (!std::filesystem::exists(copy)) return 0;
  return static_cast<int>(ReadBack(dir, "mbox", copy).size());
}

TEST(MailFidelity, AMailClientShowsRepliesUnderTheirParents) {
  std::string client;
  for (const char* name : {"neomutt", "mutt"})
    if (client.empty() &&
        std::system(("command -v " + std::string(name) +
                     " >/dev/null && command -v script >/dev/null")
                        .c_str()) == 0)
      client = name;
  if (client.empty()) GTEST_SKIP() << "neither neomutt nor mutt installed";
  FidelityWorkspace w;
  ExportRequest request;
  request.target = w.dir.File("out.mbox");
  ASSERT_FALSE(RunExport(w.settings, request).error.has_value());
  auto by = BySubject(ReadBack(w.dir, "mbox", request.target));
  // 例会, Re:例会, ＲＥ：Ｒｅ：　例会; 電池の持ち, RE#615 電池の持ち.
  EXPECT_EQ(
      ClientThreadSize(w.dir, client, request.target, by["例会"][kMessageId]),
      3);
  EXPECT_EQ(ClientThreadSize(w.dir, client, request.target,
                             by["電池の持ち"][kMessageId]),
            2);
  EXPECT_EQ(ClientThreadSize(w.dir, client, request.target,
                             by["Re: 別件"][kMessageId]),
            1);
}

TEST(MailFidelity, RepliesFindWhatTheyAnswerInMonthsNotWritten) {
  FidelityWorkspace w;
  w.dir.Write("MSG19507.ADD",
              StoredBoard("---<<Message", "07/01/95",
                          "#700 MNK00321 95/07/01 09:00 RE#615", "森",
                          "RE#615 その後", "直りました。\n"));
  ExportRequest request;
  request.target = w.dir.File("july.mbox");
  request.query.from = ParseYymm("9507");
  const ExportReport report = RunExport(w.settings, request);
  ASSERT_FALSE(report.error.has_value()) << report.error->text;
  EXPECT_EQ(report.written, 1);
  EXPECT_EQ(report.files, 1);

  request.target = w.dir.File("june.mbox");
  request.query.from.reset();
  request.query.to = ParseYymm("9506");
  ASSERT_FALSE(RunExport(w.settings, request).error.has_value());
  auto july = BySubject(ReadBack(w.dir, "mbox", w.dir.File("july.mbox")));
  auto june = BySubject(ReadBack(w.dir, "mbox", w.dir.File("june.mbox")));
  EXPECT_EQ(july["RE#615 その後"][kInReplyTo], june["電池の持ち"][kMessageId]);
}

TEST(MailFidelity, AppendingEndsTheLastMessageFirst) {
  struct Case {
    const char* what;
    std::string old;
  };
  const std::string head =
      "From x Thu Jan  1 00:00:00 1970\nFrom: x@y.invalid\nSubject: a\n\n";
  const Case cases[] = {
      {"no line end", head + "b"},
      {"one line end, no blank line", head + "b\n"},
      {"already a blank line", head + "b\n\n"},
  };
  for (const Case& c : cases) {
    FidelityWorkspace w;
    w.dir.Write("old.mbox", c.old);
    ExportRequest request;
    request.target = w.dir.File("old.mbox");
    request.append = true;
    request.query.kind = KeywordSet::kMail;
    const ExportReport report = RunExport(w.settings, request);
    ASSERT_FALSE(report.error.has_value()) << c.what;
    const std::string text = w.dir.Read("old.mbox");
    EXPECT_TRUE(text.starts_with(head + "b\n\nFrom ")) << c.what;
    EXPECT_EQ(ReadBack(w.dir, "mbox", request.target).size(),
              static_cast<std::size_t>(report.written) + 1)
        << c.what;
  }
}

}  // namespace
}  // namespace zv
