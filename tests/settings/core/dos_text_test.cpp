/*
 * Checks the reader and writer of DOS text files. The reader turns CR LF into a single newline,
 * stops at the byte 0x1A and hands out lines in pieces of limited length, each with its offset in
 * the file; the writer turns newlines back into CR LF. A writer that has failed stays failed until
 * it is opened again, and an error may show only when it is closed, so the result of Close()
 * matters.
 */
#include "settings/core/dos_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/core/temp_dir.h"

namespace zv {
namespace {

// Three lists in step: index i of each belongs to the same piece.
struct Read {
  std::vector<std::string> pieces;
  std::vector<std::uint64_t> offsets;
  std::vector<bool> line_ends;
};

Read ReadAll(const std::string& path, std::size_t max_piece) {
  Read r;
  DosTextReader reader(max_piece);
  EXPECT_TRUE(reader.Open(path));
  TextPiece piece;
  while (reader.Next(&piece)) {
    // The text is copied into a string of its own, since the next call fills the same piece again.
    r.pieces.emplace_back(piece.text);
    r.offsets.push_back(piece.offset);
    r.line_ends.push_back(piece.line_end);
  }
  // Next() returns false at the end of the file and on an error alike; failed() tells them apart.
  EXPECT_FALSE(reader.failed());
  return r;
}

using Pieces = std::vector<std::string>;

TEST(DosTextReader, LineEndsAndEndOfFileMark) {
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t max_piece;
    Pieces expected;
  };
  // With a limit of 4, "abc" and its line end fill one piece, while "abcd" is full already and its
  // line end becomes a piece of its own.
  const Case cases[] = {
      {"CR LF is one line end", "ab\r\ncd\r\n", 127, {"ab\n", "cd\n"}},
      {"a lone LF ends a line", "ab\ncd", 127, {"ab\n", "cd"}},
      {"a lone CR is ordinary", "a\rb\r\n", 127, {"a\rb\n"}},
      {"CR at the end stays", "ab\r", 127, {"ab\r"}},
      {"0x1A ends the file",
       "ab\r\n\x1A"
       "cd\r\n",
       127,
       {"ab\n"}},
      {"0x1A inside a line",
       "ab\x1A"
       "cd",
       127,
       {"ab"}},
      {"NUL is ordinary",
       std::string("a\0b\r\n", 5),
       127,
       {std::string("a\0b\n", 4)}},
      {"empty lines", "\r\n\r\n", 127, {"\n", "\n"}},
      {"empty file", "", 127, {}},
      // The line end counts as one byte of its piece.
      {"line end fits the piece", "abc\r\n", 4, {"abc\n"}},
      {"line end starts a piece", "abcd\r\nef", 4, {"abcd", "\n", "ef"}},
      {"long line in pieces", "abcdefghij\r\n", 4, {"abcd", "efgh", "ij\n"}},
      {"index pieces",
       std::string(40, 'x') + "\r\n",
       kIndexPieceLength,
       {std::string(31, 'x'), std::string(9, 'x') + "\n"}},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    dir.Write("T.LOG", c.bytes);
    EXPECT_EQ(c.expected, ReadAll(dir.File("T.LOG"), c.max_piece).pieces)
        << c.what;
  }
}

TEST(DosTextReader, CrLfAcrossTheReadBufferAndOffsets) {
  // A CR at the last byte of the 64 KiB read buffer and its LF in the
  // next fill still make one line end.
  std::string bytes(64 * 1024 - 1, 'a');
  // The 65535 letters put the CR at index 65535, the last byte of the first fill.
  bytes += "\r\nnext\r\n";
  test::TempDir dir;
  dir.Write("BIG.LOG", bytes);
  const Read r = ReadAll(dir.File("BIG.LOG"), 127);
  ASSERT_GE(r.pieces.size(), 2u);
  EXPECT_EQ("next\n", r.pieces.back());
  // Offsets count bytes of the file, where the last line takes 6 bytes with its CR LF, though its
  // piece has only 5.
  EXPECT_EQ(bytes.size() - 6, r.offsets.back());
  // 65535 is 516 pieces of 127 and 3 letters over, so the piece before the last is those 3 letters
  // and the newline.
  EXPECT_EQ('\n', r.pieces[r.pieces.size() - 2].back());
  std::size_t total = 0;
  for (const std::string& p : r.pieces) total += p.size();
  EXPECT_EQ(bytes.size() - 2, total);  // every CR LF became one byte
}

TEST(DosTextReader, OffsetsLineEndsAndSeek) {
  test::TempDir dir;
  dir.Write("T.LOG", "abcdef\r\ngh\nij");
  const Read r = ReadAll(dir.File("T.LOG"), 4);
  EXPECT_EQ((Pieces{"abcd", "ef\n", "gh\n", "ij"}), r.pieces);
  // "ef" and its CR LF fill bytes 4 to 7, so the next line starts at 8; the lone LF after "gh"
  // takes one byte and puts "ij" at 11.
  EXPECT_EQ((std::vector<std::uint64_t>{0, 4, 8, 11}), r.offsets);
  EXPECT_EQ((std::vector<bool>{false, true, true, false}), r.line_ends);

  DosTextReader reader(4);
  ASSERT_TRUE(reader.Open(dir.File("T.LOG")));
  EXPECT_EQ(13u, reader.size());
  ASSERT_TRUE(reader.Seek(8));
  TextPiece piece;
  ASSERT_TRUE(reader.Next(&piece));
  EXPECT_EQ("gh\n", piece.text);
  EXPECT_EQ(8u, piece.offset);
  // The position is where the next piece starts, not the end of what has been buffered.
  EXPECT_EQ(11u, reader.position());
}

TEST(DosTextReader, RefusesMissingFilesAndDirectories) {
  test::TempDir dir;
  DosTextReader reader;
  EXPECT_FALSE(reader.Open(dir.File("NONE.LOG")));
  EXPECT_FALSE(reader.Open(dir.path()));
  TextPiece piece;
  // After a refused open the reader has no file, and reading just gives nothing.
  EXPECT_FALSE(reader.Next(&piece));
}

TEST(DosTextWriter, WritesCrLfAndAppends) {
  test::TempDir dir;
  DosTextWriter writer;
  ASSERT_TRUE(writer.Open(dir.File("A.ADD"), WriteMode::kCreate));
  EXPECT_TRUE(writer.WriteLine("---<<Mail06/12/95"));
  EXPECT_TRUE(writer.Write("one\ntwo\n"));
  EXPECT_TRUE(writer.Close());
  // The same writer is opened again after Close(); appending keeps what the file holds.
  ASSERT_TRUE(writer.Open(dir.File("A.ADD"), WriteMode::kAppend));
  EXPECT_TRUE(writer.Write("three\n"));
  EXPECT_TRUE(writer.Close());
  EXPECT_EQ("---<<Mail06/12/95\r\none\r\ntwo\r\nthree\r\n", dir.Read("A.ADD"));

  // Creating over an existing file empties it, even if nothing is written.
  ASSERT_TRUE(writer.Open(dir.File("A.ADD"), WriteMode::kCreate));
  EXPECT_TRUE(writer.Close());
  EXPECT_EQ("", dir.Read("A.ADD"));
}

TEST(DosTextWriter, ReportsFailedOpensWritesAndCloses) {
  test::TempDir dir;
  DosTextWriter writer;
  // The directory NO does not exist, and opening does not create it.
  EXPECT_FALSE(writer.Open(dir.File("NO/A.ADD"), WriteMode::kCreate));
  EXPECT_FALSE(writer.WriteLine("x"));
  EXPECT_FALSE(writer.Close());

  // A full disk: /dev/full takes the open and fails the flush.
  if (std::filesystem::exists("/dev/full")) {
    ASSERT_TRUE(writer.Open("/dev/full", WriteMode::kAppend));
    // The line may still fit the buffer and seem to succeed, so its result is not checked; the
    // error must come out at Close().
    writer.WriteLine("line");
    EXPECT_FALSE(writer.Close());
  }

  DosTextWriter::FailAfterBytesForTest(5);
  ASSERT_TRUE(writer.Open(dir.File("B.ADD"), WriteMode::kCreate));
  // Uses up the allowance exactly, so the next byte is the first to fail.
  EXPECT_TRUE(writer.WriteLine("abc"));  // 5 bytes with CR LF
  EXPECT_FALSE(writer.WriteLine("d"));
  EXPECT_FALSE(writer.WriteLine("e"));  // stays failed
  EXPECT_FALSE(writer.Close());
  // The limit is shared by all writers, so it is lifted here before the writer is used again.
  DosTextWriter::FailAfterBytesForTest(-1);
  // Opening again clears the failure of the file before.
  ASSERT_TRUE(writer.Open(dir.File("B.ADD"), WriteMode::kCreate));
  EXPECT_TRUE(writer.WriteLine("ok"));
  EXPECT_TRUE(writer.Close());
}

}  // namespace
}  // namespace zv
