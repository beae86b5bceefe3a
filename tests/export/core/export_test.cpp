/*
 * Runs the export over small archives written into a temporary directory and checks the result
 * from three sides: the counts and error in the report, the messages ReadBack parses from the
 * target, and the raw bytes of the target file. A test writes its .ADD files through the workspace
 * first, builds a request for an mbox or a Maildir, then calls RunExport with the workspace's
 * settings; a repeated call on the same target shows what counts as held. The last two tests skip
 * the export and check message ids, line joining and "From " quoting directly.
 */
#include "export/core/export_run.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "archive/core/archive_fixture.h"
#include "export/core/mail_message.h"
#include "export/core/mail_reader.h"
#include "extraction/core/truth_logs.h"
#include "store/core/archive_messages.h"

namespace zv {
namespace {

using test::Dos;
using test::kFieldCount;
using test::kMessageId;
using test::ReadBack;
using test::Sjis;

// Archive of three messages in two files: a full mail, a mail entry without the usual fields, and
// a board message. Tests that expect counts of 3 written and 2 files rest on this content, so
// adding an entry here changes them.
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
  // Leaves the query and the append flag at their defaults: the query then covers the whole
  // archive, and an mbox that already exists is refused until a test sets append.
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
  // U+FFFD in UTF-8, expected once for the control byte 0x1B and once for the lead byte 0x8E that
  // a line end cuts off.
  const std::string fffd = "\xEF\xBF\xBD";
  // Fields stand in the order ReadBack returns them, with the message id left blank as it is
  // checked apart. The second mail has no time in its title line, so its date falls back to the
  // header's 06/13/95 at midnight. The sender "森" carries no user id, which gives the unknown
  // address although the title line names MNK00321. Both "From " and ">From " lines must come back
  // as stored, so quoting has to be reversible.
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
    // Stops before the field loop below could index past the end of a short row.
    ASSERT_EQ(messages[i].size(), std::size_t{kFieldCount}) << i;
    for (std::size_t f = 0; f < expected[i].size(); ++f) {
      if (f == kMessageId) {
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
  // Restricting the first run to mail leaves the board message out of the target, so that the
  // later append has exactly one message to add.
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
  // Appending must keep the earlier bytes as an unchanged prefix, not rewrite the mbox.
  EXPECT_TRUE(w.dir.Read("out.mbox").starts_with(first));
  EXPECT_EQ(ReadBack(w.dir, "mbox", target).size(), 3u);
}

TEST(MailExport, MaildirTwiceAddsNothingTheSecondTime) {
  ExportWorkspace w;
  const std::string target = w.dir.File("Mail");
  // No append flag is set, yet the second run succeeds: an existing Maildir is accepted where an
  // existing mbox is refused.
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
  // The readable file comes first, so the run has messages in hand when it reaches the missing
  // one.
  request.query.files = {w.dir.File("MAIL9506.ADD"), w.dir.File("GONE.ADD")};
  const ExportReport report = RunExport(w.settings, request);
  ASSERT_TRUE(report.error.has_value());
  EXPECT_EQ(report.error->appended,
            w.dir.File("GONE.ADD") + " (No such file or directory)");
  // Searches for the name as a substring, which also catches a temporary file whose name is built
  // from "new.mbox".
  for (const auto& entry : std::filesystem::directory_iterator(w.dir.path()))
    EXPECT_EQ(entry.path().filename().string().find("new.mbox"),
              std::string::npos)
        << entry.path();

  // A file that is no mbox is never appended to.
  w.dir.Write("notes.txt", "my notes\n");
  // Drops the missing file from the query, so the refusal can come from the target's content
  // alone.
  request.query.files = {w.dir.File("MAIL9506.ADD")};
  request.target = w.dir.File("notes.txt");
  request.append = true;
  const ExportReport refused = RunExport(w.settings, request);
  ASSERT_TRUE(refused.error.has_value());
  EXPECT_EQ(refused.error->text, "書出し先は mbox ファイルではありません：");
  EXPECT_EQ(w.dir.Read("notes.txt"), "my notes\n");
  // Brings the missing file back to make the append to a valid mbox fail partway.
  request.query.files = {w.dir.File("MAIL9506.ADD"), w.dir.File("GONE.ADD")};

  // An appended mbox is cut back to what it held.
  w.dir.Write("old.mbox",
              "From x Thu Jan  1 00:00:00 1970\nSubject: a\n\nb\n\n");
  request.target = w.dir.File("old.mbox");
  request.append = true;
  ASSERT_TRUE(RunExport(w.settings, request).error.has_value());
  EXPECT_EQ(w.dir.Read("old.mbox"),
            "From x Thu Jan  1 00:00:00 1970\nSubject: a\n\nb\n\n");
  // The side file next to the target must be gone too once the failed run returns.
  EXPECT_FALSE(w.dir.Exists(".old.mbox.zorvik-append"));
}

// More messages than a Maildir syncs at once and than an mbox gathers
// before a write: every one arrives once, whole, none stays in tmp/,
// and a second export finds them all held.
TEST(MailExport, ManyMessagesArriveOnceInBothFormats) {
  test::ArchiveWorkspace w;
  constexpr int kMails = 600;
  std::string file;
  // Mail numbers repeat every 40 mails (i = 1 and i = 41 both give 2), but sender and subject
  // change with i, so all 600 are different messages. Each body exceeds 500 bytes, which puts the
  // whole above 300,000 bytes.
  for (int i = 1; i <= kMails; ++i)
    file += test::StoredMail("06/12/95", std::to_string(i % 40 + 1),
                             "GCA" + std::to_string(10000 + i),
                             "件名" + std::to_string(i),
                             std::string(500, 'x') + "\n本文の行\n");
  w.dir.Write("MAIL9506.ADD", file);
  for (const MailFormat format : {MailFormat::kMaildir, MailFormat::kMbox}) {
    const bool maildir = format == MailFormat::kMaildir;
    SCOPED_TRACE(maildir ? "maildir" : "mbox");
    ExportRequest request;
    request.format = format;
    request.target = w.dir.File(maildir ? "Mail" : "all.mbox");
    const ExportReport first = RunExport(w.settings, request);
    ASSERT_FALSE(first.error.has_value()) << first.error->text;
    EXPECT_EQ(first.written, kMails);
    const auto messages =
        ReadBack(w.dir, maildir ? "maildir" : "mbox", request.target);
    ASSERT_EQ(messages.size(), static_cast<std::size_t>(kMails));
    if (maildir) {
      EXPECT_TRUE(std::filesystem::is_empty(request.target + "/tmp"));
    }
    // Set after the first run, which creates the target; without it the second mbox run would be
    // refused.
    request.append = true;
    const ExportReport second = RunExport(w.settings, request);
    ASSERT_FALSE(second.error.has_value()) << second.error->text;
    EXPECT_EQ(second.written, 0);
    EXPECT_EQ(second.held, kMails);
  }
}

// The files of a month whose messages are known: each is read back
// whole (a header-shaped line inside one is its text) and becomes one
// mail; none is taken for one the target holds.
TEST(MailExport, EveryStoredMessageOfAMonthIsReadAndExported) {
  const test::TruthLogs truth = test::MakeTruthLogs();
  test::ArchiveWorkspace w;
  ExportRequest request;
  request.format = MailFormat::kMaildir;
  request.target = w.dir.File("Mail");
  long total = 0;
  for (const auto& [file, bytes] : truth.expected) {
    SCOPED_TRACE(file);
    w.dir.Write(file, bytes);
    request.query.files.push_back(w.dir.File(file));
    const std::vector<std::string>& messages = truth.messages.at(file);
    total += static_cast<long>(messages.size());
    ArchiveReader reader;
    ASSERT_TRUE(reader.Open(w.dir.File(file)));
    ArchiveMessage m;
    std::size_t i = 0;
    // The reader hands out lines without their ends, so CR LF is put back before comparing. The
    // check on i inside the loop catches a surplus message before it is used as an index, and the
    // one after the loop catches a missing message.
    for (; reader.Next(&m); ++i) {
      std::string text;
      for (const std::string& line : m.lines) text += line + "\r\n";
      ASSERT_LT(i, messages.size());
      EXPECT_EQ(text, messages[i]);
    }
    EXPECT_EQ(i, messages.size());
  }
  const ExportReport report = RunExport(w.settings, request);
  ASSERT_FALSE(report.error.has_value()) << report.error->text;
  // Two messages given the same id would be written once and lower this count without raising
  // held, so the exact total also shows that the ids differ.
  EXPECT_EQ(report.written, total);
  EXPECT_EQ(report.held, 0);
  EXPECT_EQ(ReadBack(w.dir, "maildir", request.target).size(),
            static_cast<std::size_t>(total));
}

TEST(MailExport, StoredBytesGiveTheIdAndTextOfTheirLines) {
  // The id and the mail are made of the stored bytes where they hold
  // the lines as they are; line ends in CR LF, a lone CR, a last line
  // without its LF, blank lines and a header alone take the lines.
  const std::string header = "---<<Mail06/01/95>>--- x\n";
  // Expected text is every line followed by one LF, whatever the stored ending: "last" without its
  // LF must give "last\n", while the empty case gives no line and an empty text.
  const std::string cases[] = {
      "#1/3 95/06/12 08:15\nbody\n",
      "#1/3 95/06/12 08:15\n\nbody\n\n",
      "#1/3 95/06/12 08:15\r\nbody\r\n",
      "#1/3 95/06/12 08:15\nover\rwrite\n",
      "#1/3 95/06/12 08:15\nlast",
      "#1/3 95/06/12 08:15\nlast\r",
      "#1/3 95/06/12 08:15\r\r\nx\r\r",
      "\r",
      "#1/3 95/06/12 08:15",
      "#7\n",
      "\n",
      "",
  };
  for (const std::string& lines : cases) {
    SCOPED_TRACE(lines);
    const std::string bytes = header + lines;
    const ArchiveMessage message = MessageFromBytes(bytes, 0);
    std::string joined;
    for (const std::string& line : message.lines) joined += line + "\n";
    // The view returned by JoinedLines may point into bytes or into room, so both must stay alive
    // and unchanged while it is used; the id is therefore built in a separate scratch string.
    std::string room, scratch, id;
    const std::string_view from_bytes = JoinedLines(bytes, &room);
    EXPECT_EQ(from_bytes, joined);
    StableMessageId(message.kind, from_bytes, &scratch, &id);
    EXPECT_EQ(id, StableMessageId(message));
  }
  // Header bytes alone, without their line end.
  std::string scratch;
  EXPECT_EQ(JoinedLines("---<<Mail06/01/95>>", &scratch), "");
}

TEST(MailExport, MessageIdsComeFromTheMessageNotFromWhereItIsStored) {
  ArchiveMessage mail;
  mail.kind = KeywordSet::kMail;
  mail.header_date = "06/12/95";
  mail.lines = {"#1/3 95/06/12 08:15", "受信日時：95/06/12 08:15",
                "発信者：GCA01234 山田", "本文"};
  const std::string id = StableMessageId(mail);
  EXPECT_TRUE(id.starts_with("<") && id.ends_with(".mail@bbs.invalid>")) << id;

  // The same mail the next day, at another position, under another
  // header date: the same message.
  ArchiveMessage moved = mail;
  // Position "#1/3" becomes "#7/12" while the time after it stays, so the id must ignore the
  // position but keep the rest of that line.
  moved.lines[0] = "#7/12 95/06/12 08:15";
  moved.header_date = "06/13/95";
  EXPECT_EQ(StableMessageId(moved), id);

  struct Change {
    const char* what;
    std::size_t line;
    std::string text;
  };
  // In the last case "#1/" lacks its total, so it is not dropped as a position but counts as text
  // and changes the id.
  const Change changes[] = {
      {"another time", 0, "#1/3 95/06/12 08:16"},
      {"another sender", 2, "発信者：GCA01235 山田"},
      {"another body", 3, "本文。"},
      {"a position that is no position", 0, "#1/ 95/06/12 08:15"},
  };
  // Starts from a fresh copy of the mail each time, so a differing id is due to one changed line.
  for (const Change& c : changes) {
    ArchiveMessage other = mail;
    other.lines[c.line] = c.text;
    EXPECT_NE(StableMessageId(other), id) << c.what;
  }
  ArchiveMessage board = mail;
  // The kind goes into the id as well: identical lines stored as a board message are another
  // message.
  board.kind = KeywordSet::kBoard;
  EXPECT_NE(StableMessageId(board), id);
  // Lines are told apart: the same bytes split otherwise differ.
  ArchiveMessage joined = mail;
  // Runs the second and third lines together, so the bytes are the same and just the line boundary
  // is missing.
  joined.lines = {"#1/3 95/06/12 08:15",
                  "受信日時：95/06/12 08:15発信者：GCA01234 山田", "本文"};
  EXPECT_NE(StableMessageId(joined), id);

  // One ">" is added to a line made of any number of ">" followed by "From" and a blank; "From:x"
  // has no blank there and stays as it is.
  EXPECT_EQ(QuoteFromLine("From x"), ">From x");
  EXPECT_EQ(QuoteFromLine(">>From x"), ">>>From x");
  EXPECT_EQ(QuoteFromLine("From:x"), "From:x");
}

}  // namespace
}  // namespace zv
