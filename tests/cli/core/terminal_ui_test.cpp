/*
 * Checks the text the command-line interface writes for message boxes and progress, and how it
 * reads answers and the --now time. Questions and progress go through a TerminalUi over temporary
 * files, with flags saying which stream counts as a terminal, so no real terminal is needed and
 * the output can be compared byte for byte. The other tests call the formatting and parsing
 * functions directly.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "cli/cli_clock.h"
#include "cli/terminal_ui.h"

namespace zv::cli {
namespace {

TEST(BoxLine, CaptionTextAndAppendedOnOneLine) {
  MessageBoxRequest r;
  r.caption = "実行確認";
  r.text = "　　抽出処理を終了しました\nファイルを削除します";
  EXPECT_EQ(FormatBoxLine(r),
            "実行確認: 　　抽出処理を終了しました ファイルを削除します");

  // Without a caption the line starts with ZORVIK, and the appended path follows the text with no
  // space between.
  MessageBoxRequest none;
  none.text = "ファイルが見つかりません";
  none.appended = "/tmp/x/KZ950612.LOG";
  EXPECT_EQ(FormatBoxLine(none),
            "ZORVIK: ファイルが見つかりません/tmp/x/KZ950612.LOG");

  // A path is file data: its control characters cannot steer the
  // terminal or break the line.
  none.appended = "/tmp/\x1B[2J\nx\t.LOG";
  // Each control byte turns into its own U+FFFD (EF BF BD in UTF-8): ESC, newline and tab give
  // three marks, while the printable [2J stays.
  EXPECT_EQ(FormatBoxLine(none),
            "ZORVIK: ファイルが見つかりません/tmp/\xEF\xBF\xBD[2J\xEF\xBF\xBDx"
            "\xEF\xBF\xBD.LOG");
}

TEST(BoxLine, ConsentWords) {
  for (const char* yes : {"y", "Y", "yes", "YeS", "ok", "OK", " ok \r"}) {
    EXPECT_TRUE(IsConsent(yes)) << yes;
  }
  // The whole word has to match once the blanks around it are dropped, so okay and y e s are
  // refused, and an empty answer counts as no.
  for (const char* no : {"", "n", "no", "cancel", "okay", "y e s", "はい"}) {
    EXPECT_FALSE(IsConsent(no)) << no;
  }
}

// A question read from a scripted terminal input.
MessageAnswer AskWith(bool assume_yes, bool in_terminal, const char* input,
                      std::string* err_out) {
  std::FILE* in = std::tmpfile();
  std::FILE* err = std::tmpfile();
  std::fputs(input, in);
  std::rewind(in);
  // The first flag is for err and the second for in; with the first false, only the input side
  // varies here.
  TerminalStreams s{err, in, false, in_terminal};
  MessageAnswer answer;
  {
    // The inner scope destroys ui before err is read back and both files are closed.
    TerminalUi ui(assume_yes, s);
    MessageBoxRequest r;
    r.caption = "実行確認";
    r.text = "抽出処理を開始します";
    r.buttons = MessageButtons::OkCancel;
    answer = ui.ShowMessage(r);
  }
  std::rewind(err);
  err_out->clear();
  int c;
  while ((c = std::fgetc(err)) != EOF) *err_out += static_cast<char>(c);
  std::fclose(in);
  std::fclose(err);
  return answer;
}

TEST(TerminalQuestion, AnsweredByYesPromptOrCancel) {
  std::string err;
  EXPECT_EQ(AskWith(true, false, "", &err), MessageAnswer::Ok);
  EXPECT_EQ(err, "実行確認: 抽出処理を開始します\n");

  // A yes waiting on input that is no terminal does not count: no prompt is written and the answer
  // is Cancel.
  EXPECT_EQ(AskWith(false, false, "yes\n", &err), MessageAnswer::Cancel);
  EXPECT_EQ(err, "実行確認: 抽出処理を開始します\n");

  EXPECT_EQ(AskWith(false, true, "Yes\n", &err), MessageAnswer::Ok);
  EXPECT_EQ(err, "実行確認: 抽出処理を開始します\n[OK/Cancel] ");

  EXPECT_EQ(AskWith(false, true, "nope\n", &err), MessageAnswer::Cancel);
  EXPECT_EQ(AskWith(false, true, "", &err), MessageAnswer::Cancel);
  EXPECT_EQ(AskWith(false, true, "ok", &err), MessageAnswer::Cancel)
      << "an answer cut off by the end of input is no consent";
}

std::string ReadBack(std::FILE* f) {
  std::rewind(f);
  std::string out;
  int c;
  while ((c = std::fgetc(f)) != EOF) out += static_cast<char>(c);
  return out;
}

TEST(TerminalProgress, DrawnOnATerminalOnlyAndErasedBeforeABox) {
  MessageBoxRequest box;
  box.caption = "抽出エラー";
  box.text = "累積ファイルが開けません";

  // A redirected standard error gets the box lines and nothing else.
  std::FILE* file = std::tmpfile();
  {
    TerminalUi ui(true, TerminalStreams{file, stdin, false, false});
    ui.ShowProgress("mail 1", 40);
    ui.ShowMessage(box);
  }
  EXPECT_EQ(ReadBack(file), "抽出エラー: 累積ファイルが開けません\n");
  std::fclose(file);

  // On a terminal: drawn once per change, erased before the box line,
  // after the last entry, and when the interface goes away.
  std::FILE* tty = std::tmpfile();
  {
    TerminalUi ui(true, TerminalStreams{tty, stdin, true, false});
    ui.ShowProgress("mail 1", 40);
    // Same label and percentage as the call before, so it writes nothing: 40% appears once in the
    // expected bytes.
    ui.ShowProgress("mail 1", 40);
    ui.ShowProgress("mail 1", 41);
    ui.ShowMessage(box);
    ui.ShowProgress("board 2", 0);
    ui.EndProgress();
    // Nothing is drawn any more, so this second call adds no further erase sequence.
    ui.EndProgress();
    // Left on the line on purpose: the last erase sequence expected below comes from the
    // destructor.
    ui.ShowProgress("other 1", 100);
  }
  EXPECT_EQ(ReadBack(tty),
            "\r\033[Kmail 1 40%\r\033[Kmail 1 41%\r\033[K"
            "抽出エラー: 累積ファイルが開けません\n"
            "\r\033[Kboard 2 0%\r\033[K"
            "\r\033[Kother 1 100%\r\033[K");
  std::fclose(tty);
}

TEST(NowOption, ExactFormOnly) {
  const auto ok = ParseNowOption("06/12/95 14:30:05");
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->date, "06/12/95");
  EXPECT_EQ(ok->time, "14:30:05");
  // The last day of each month, and 02/29 of leap years (00 is 2000).
  for (const char* good :
       {"12/31/00 23:59:59", "01/31/95 00:00:00", "02/28/95 00:00:00",
        "02/29/96 00:00:00", "02/29/00 00:00:00", "03/31/95 00:00:00",
        "04/30/95 00:00:00", "06/30/95 00:00:00", "09/30/95 00:00:00",
        "11/30/95 00:00:00", "02/29/04 00:00:00"}) {
    EXPECT_TRUE(ParseNowOption(good)) << good;
  }
  // Every field has exactly two digits and nothing may follow the seconds, so one trailing space
  // is enough to refuse.
  for (const char* bad :
       {"", "06/12/95", "6/12/95 14:30:05", "06/12/1995 14:30:05",
        "06-12-95 14:30:05", "06/12/95T14:30:05", "06/12/95 14:30:05 ",
        "13/12/95 14:30:05", "00/12/95 14:30:05", "06/32/95 14:30:05",
        "06/00/95 14:30:05", "06/12/95 24:00:00", "06/12/95 14:60:00",
        "06/12/95 14:30:60", "0a/12/95 14:30:05",
        // Days the month does not have.
        "02/31/95 00:00:00", "02/30/96 00:00:00", "02/29/95 00:00:00",
        "02/29/99 00:00:00", "02/29/01 00:00:00", "04/31/95 00:00:00",
        "06/31/95 00:00:00", "09/31/95 00:00:00", "11/31/95 00:00:00"}) {
    EXPECT_FALSE(ParseNowOption(bad)) << bad;
  }
}

}  // namespace
}  // namespace zv::cli
