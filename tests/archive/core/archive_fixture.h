// A workspace of accumulation files for the archive tests: a keyword
// file, the counts, and stored messages built from UTF-8 texts as the
// scanners write them (Shift-JIS, CR LF).
#pragma once

#include <string>
#include <string_view>

#include "settings/core/settings.h"
#include "support/core/sjis_fixture.h"
#include "support/core/temp_dir.h"

namespace zv::test {

inline std::string Header(std::string_view prefix, std::string_view date) {
  return std::string(prefix) + std::string(date) +
         ">>--- Selecting Text ---------------\n";
}

// A stored mail: header, number line, 受信日時, 発信者, 文書名, body.
inline std::string StoredMail(std::string_view date, std::string_view number,
                              std::string_view sender, std::string_view subject,
                              std::string_view body) {
  return Dos(Header("---<<Mail", date)) +
         Dos(Sjis(std::string("#") + std::string(number) +
                  "/3 95/06/12 08:15\n" + "受信日時：95/06/12 08:15\n発信者：" +
                  std::string(sender) + "\n文書名：" + std::string(subject) +
                  "\n" + std::string(body)));
}

// A stored board (or other) message: header, number line, ★タイトル, title.
inline std::string StoredBoard(std::string_view prefix, std::string_view date,
                               std::string_view number_line,
                               std::string_view word, std::string_view title,
                               std::string_view body) {
  return Dos(Header(prefix, date)) +
         Dos(Sjis(std::string(number_line) + "\n★タイトル (" +
                  std::string(word) + ")\n" + std::string(title) + "\n" +
                  std::string(body)));
}

struct ArchiveWorkspace {
  ArchiveWorkspace() {
    settings.keyword_file = dir.File("ZVWORD.INI");
    settings.settings_file = dir.File("ZVFILE.INI");
    settings.accumulation_directory = dir.path();
    settings.start_directory = dir.path();
    settings.work_directory = dir.path();
    settings.system_date = "06/12/95";
    settings.base_date = "06/12/95";
    settings.board_count = "2";
    settings.other_count = "1";
    dir.Write("ZVWORD.INI",
              Dos(Sjis("[Mail]\nTTL1=受信メール\nKEY1=発信者：\n"
                       "FIL1=MAILyymm.ADD\nFLG1=ADD\n"
                       "[Message]\nSEQ1=0001\nTTL1=山田さん\nKEY1=HGB\n"
                       "FIL1=MSG1yymm.ADD\nFLG1=ADD\n"
                       "SEQ2=0002\nTTL2=オフ会\nKEY2=【オフ会】\n"
                       "FIL2=MSG2yymm.ADD\nFLG2=ADD\n"
                       "[Other]\nSEQ1=0001\nTTL1=お知らせ\nKEY1=x\n"
                       "FIL1=OTH0yymm.ADD\nFLG1=ADD\n")));
    dir.Write("ZVFILE.INI", Dos("[DefLog]\nPath=" + dir.path() +
                                "\n[DefWok]\nPath=" + dir.path() +
                                "\n[DefOld]\nPath=" + dir.path() +
                                "\n[Count]\nMal=1\nMsg=2\nOth=1\n"));
  }
  TempDir dir;
  Settings settings;
};

}  // namespace zv::test
