#include "export/core/export_run.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "archive/core/archive_fixture.h"
#include "export/core/mail_message.h"

namespace zv {
namespace {

using test::Dos;
using test::Sjis;

// Reads a mailbox back with Python's own mail parser and prints, for
// every message: From name, From address, Subject, Date, Message-ID,
// X-Zorvik-Entry, charset, body; fields separated by 0x1F, messages
// by 0x1E. mbox bodies are unquoted by the mboxrd rule first.
constexpr const char* kReader = R"PY(
import email, email.policy, mailbox, re, sys
kind, path = sys.argv[1], sys.argv[2]
def parse(f):
    return email.message_from_binary_file(f, policy=email.policy.default)
box = mailbox.mbox(path, factory=parse) if kind == 'mbox' else \
      mailbox.Maildir(path, factory=parse)
out = []
for msg in sorted(box, key=lambda m: str(m['Date']) + str(m['Message-ID'])):
    body = msg.get_content()
    if kind == 'mbox':
        body = re.sub(r'(?m)^>(>*From )', r'\1', body)
    sender = msg['From'].addresses[0]
    out.append('\x1f'.join([sender.display_name, sender.addr_spec,
        str(msg['Subject']), str(msg['Date']), str(msg['Message-ID']),
        str(msg['X-Zorvik-Entry']), msg.get_content_charset(), body]))
sys.stdout.buffer.write('\x1e'.join(out).encode('utf-8'))
)PY";

std::vector<std::vector<std::string>> ReadBack(const test::TempDir& dir,
                                               const std::string& kind,
                                               const std::string& path) {
  dir.Write("reader.py", kReader);
  const std::string command = "python3 '" + dir.File("reader.py") + "' " +
                              kind + " '" + path + "' >'" +
                              dir.File("read.out") + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::vector<std::vector<std::string>> messages;
  const std::string text = dir.Read("read.out");
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\x1e', start);
    if (end == std::string::npos) end = text.size();
    std::vector<std::string> fields;
    std::size_t f = start;
    while (true) {
      const std::size_t g = text.find('\x1f', f);
      if (g == std::string::npos || g > end) {
        fields.push_back(text.substr(f, end - f));
        break;
      }
      fields.push_back(text.substr(f, g - f));
      f = g + 1;
    }
    messages.push_back(fields);
    start = end + 1;
  }
  return messages;
}

struct ExportWorkspace : test::ArchiveWorkspace {
  ExportWorkspace() {
    dir.Write(
        "MAIL9506.ADD",
        test::StoredMail("06/12/95", "1", "GCA01234 山田　太郎",
                         "例会の「お知らせ」について",
                         "From the desk of 山田\n>From quoted\n本文の行\n") +
            Dos(test::Header("---<<Mail", "06/13/95")) +
            // A control byte and a lead byte cut off by a line end.
            "#2 no time\r\nESC\x1B[2J here\r\n\x8E\r\n");
    dir.Write(
        "MSG19506.ADD",
        test::StoredBoard("---<<Message", "06/14/95",
                          "#1201 MNK00321 95/06/14 18:20 電池", "森",
                          "ノートパソコンの電池", "電池がもちません。\n"));
  }
  ExportRequest Request(MailFormat format, const std::string& target) const {
    ExportRequest r;
    r.format = format;
    r.target = target;
    return r;
  }
};

TEST(MailExport, MboxRoundTripThroughPythonsMailParser) {
  ExportWorkspace w;
  const std::string target = w.dir.File("out.mbox");
  const ExportReport report =
      RunExport(w.settings, w.Request(MailFormat::kMbox, target));
  ASSERT_FALSE(report.error.has_value()) << report.error->text;
  EXPECT_EQ(report.written, 3);
  EXPECT_EQ(report.files, 2);

  const auto messages = ReadBack(w.dir, "mbox", target);
  ASSERT_EQ(messages.size(), 3u);
  const std::string fffd = "\xEF\xBF\xBD";
  const std::vector<std::vector<std::string>> expected = {
      {"山田 太郎", "GCA01234@bbs.invalid", "例会の「お知らせ」について",
       "Mon, 12 Jun 1995 08:15:00 +0900", "", "受信メール", "utf-8",
       "#1/3 95/06/12 08:15\n受信日時：95/06/12 08:15\n"
       "発信者：GCA01234 山田　太郎\n文書名：例会の「お知らせ」について\n"
       "From the desk of 山田\n>From quoted\n本文の行\n"},
      {"", "unknown@bbs.invalid", "", "Tue, 13 Jun 1995 00:00:00 +0900", "",
       "受信メール", "utf-8",
       "#2 no time\nESC" + fffd + "[2J here\n" + fffd + "\n"},
      {"森", "unknown@bbs.invalid", "ノートパソコンの電池",
       "Wed, 14 Jun 1995 18:20:00 +0900", "", "山田さん", "utf-8",
       "#1201 MNK00321 95/06/14 18:20 電池\n★タイトル (森)\n"
       "ノートパソコンの電池\n電池がもちません。\n"},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(messages[i].size(), 8u) << i;
    for (std::size_t f = 0; f < 8; ++f) {
      if (f == 4) {
        EXPECT_TRUE(messages[i][f].starts_with("<")) << messages[i][f];
        continue;
      }
      EXPECT_EQ(messages[i][f], expected[i][f])
          << "message " << i << " field " << f;
    }
  }
}

TEST(MailExport, AnExistingMboxTakesOnlyMessagesItLacks) {
  ExportWorkspace w;
  const std::string target = w.dir.File("out.mbox");
  ExportRequest request = w.Request(MailFormat::kMbox, target);
  request.query.kind = KeywordSet::kMail;
  ASSERT_FALSE(RunExport(w.settings, request).error.has_value());
  const std::string first = w.dir.Read("out.mbox");

  // Without --append the file is refused and left alone.
  request.query.kind.reset();
  const ExportReport refused = RunExport(w.settings, request);
  ASSERT_TRUE(refused.error.has_value());
  EXPECT_EQ(refused.error->appended, target);
  EXPECT_EQ(w.dir.Read("out.mbox"), first);

  request.append = true;
  const ExportReport appended = RunExport(w.settings, request);
  ASSERT_FALSE(appended.error.has_value());
  EXPECT_EQ(appended.written, 1);  // the board message
  EXPECT_EQ(appended.held, 2);
  EXPECT_TRUE(w.dir.Read("out.mbox").starts_with(first));
  EXPECT_EQ(ReadBack(w.dir, "mbox", target).size(), 3u);
}

TEST(MailExport, MaildirTwiceAddsNothingTheSecondTime) {
  ExportWorkspace w;
  const std::string target = w.dir.File("Mail");
  const ExportRequest request = w.Request(MailFormat::kMaildir, target);
  const ExportReport first = RunExport(w.settings, request);
  ASSERT_FALSE(first.error.has_value());
  EXPECT_EQ(first.written, 3);
  const ExportReport second = RunExport(w.settings, request);
  ASSERT_FALSE(second.error.has_value());
  EXPECT_EQ(second.written, 0);
  EXPECT_EQ(second.held, 3);
  EXPECT_TRUE(std::filesystem::is_empty(target + "/tmp"));
  const auto messages = ReadBack(w.dir, "maildir", target);
  ASSERT_EQ(messages.size(), 3u);
  EXPECT_EQ(messages[2][2], "ノートパソコンの電池");
}

TEST(MailExport, AFailureLeavesNoHalfMbox) {
  ExportWorkspace w;
  // The second file cannot be read: a new mbox is not left behind.
  ExportRequest request = w.Request(MailFormat::kMbox, w.dir.File("new.mbox"));
  request.query.files = {w.dir.File("MAIL9506.ADD"), w.dir.File("GONE.ADD")};
  const ExportReport report = RunExport(w.settings, request);
  ASSERT_TRUE(report.error.has_value());
  EXPECT_EQ(report.error->appended,
            w.dir.File("GONE.ADD") + " (No such file or directory)");
  for (const auto& entry : std::filesystem::directory_iterator(w.dir.path()))
    EXPECT_EQ(entry.path().filename().string().find("new.mbox"),
              std::string::npos)
        << entry.path();

  // A file that is no mbox is never appended to.
  w.dir.Write("notes.txt", "my notes\n");
  request.query.files = {w.dir.File("MAIL9506.ADD")};
  request.target = w.dir.File("notes.txt");
  request.append = true;
  const ExportReport refused = RunExport(w.settings, request);
  ASSERT_TRUE(refused.error.has_value());
  EXPECT_EQ(refused.error->text, "書出し先は mbox ファイルではありません：");
  EXPECT_EQ(w.dir.Read("notes.txt"), "my notes\n");
  request.query.files = {w.dir.File("MAIL9506.ADD"), w.dir.File("GONE.ADD")};

  // An appended mbox is cut back to what it held.
  w.dir.Write("old.mbox",
              "From x Thu Jan  1 00:00:00 1970\nSubject: a\n\nb\n\n");
  request.target = w.dir.File("old.mbox");
  request.append = true;
  ASSERT_TRUE(RunExport(w.settings, request).error.has_value());
  EXPECT_EQ(w.dir.Read("old.mbox"),
            "From x Thu Jan  1 00:00:00 1970\nSubject: a\n\nb\n\n");
  EXPECT_FALSE(w.dir.Exists(".old.mbox.zorvik-append"));
}

TEST(MailExport, MessageIdsAreStableAndDistinct) {
  const std::string a =
      StableMessageId("MAIL9506.ADD", KeywordSet::kMail, "#1", "06/12/95");
  EXPECT_EQ(
      a, StableMessageId("MAIL9506.ADD", KeywordSet::kMail, "#1", "06/12/95"));
  EXPECT_NE(
      a, StableMessageId("MAIL9506.ADD", KeywordSet::kBoard, "#1", "06/12/95"));
  EXPECT_NE(
      a, StableMessageId("MAIL9506.ADD", KeywordSet::kMail, "#12", "06/12/95"));
  EXPECT_NE(
      a, StableMessageId("MAIL9506.ADD", KeywordSet::kMail, "#1", "06/13/95"));
  EXPECT_NE(
      a, StableMessageId("MAIL9507.ADD", KeywordSet::kMail, "#1", "06/12/95"));
  EXPECT_EQ(QuoteFromLine("From x"), ">From x");
  EXPECT_EQ(QuoteFromLine(">>From x"), ">>>From x");
  EXPECT_EQ(QuoteFromLine("From:x"), "From:x");
}

}  // namespace
}  // namespace zv
