#include "foundation/core/dos_text.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/core/file_size_limit.h"
#include "support/core/lcg.h"
#include "support/core/temp_dir.h"
#include "support/core/write_budget.h"

namespace zv {
namespace {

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
    r.pieces.emplace_back(piece.text);
    r.offsets.push_back(piece.offset);
    r.line_ends.push_back(piece.line_end);
  }
  EXPECT_FALSE(reader.failed());
  return r;
}

using Pieces = std::vector<std::string>;
using test::Lcg;

TEST(DosTextReader, LineEndsAndEndOfFileMarks) {
  struct Case {
    const char* what;
    std::string bytes;
    std::size_t max_piece;
    Pieces expected;
  };
  const Case cases[] = {
      {"CR LF is one line end", "ab\r\ncd\r\n", 127, {"ab\n", "cd\n"}},
      {"a lone LF ends a line", "ab\ncd", 127, {"ab\n", "cd"}},
      {"a lone CR is ordinary", "a\rb\r\n", 127, {"a\rb\n"}},
      {"CR at the end stays", "ab\r", 127, {"ab\r"}},
      // Only a final run of marks ends the text; one inside is a byte.
      {"final 0x1A dropped", "ab\r\n\x1A", 127, {"ab\n"}},
      {"final 0x1A run dropped", "ab\x1A\x1A\x1A", 127, {"ab"}},
      {"0x1A before a line is ordinary",
       "ab\r\n\x1A"
       "cd\r\n",
       127,
       {"ab\n",
        "\x1A"
        "cd\n"}},
      {"0x1A inside a line is ordinary",
       "ab\x1A\x1A"
       "cd",
       127,
       {"ab\x1A\x1A"
        "cd"}},
      {"0x1A before the final line end", "ab\x1A\r\n", 127, {"ab\x1A\n"}},
      {"a file of marks only", "\x1A\x1A", 127, {}},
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
  // A CR at the last byte of the 256 KiB read buffer and its LF in the
  // next fill still make one line end.
  std::string bytes(256 * 1024 - 1, 'a');
  bytes += "\r\nnext\r\n";
  test::TempDir dir;
  dir.Write("BIG.LOG", bytes);
  const Read r = ReadAll(dir.File("BIG.LOG"), 127);
  ASSERT_GE(r.pieces.size(), 2u);
  EXPECT_EQ("next\n", r.pieces.back());
  EXPECT_EQ(bytes.size() - 6, r.offsets.back());
  EXPECT_EQ('\n', r.pieces[r.pieces.size() - 2].back());
  std::size_t total = 0;
  for (const std::string& p : r.pieces) total += p.size();
  EXPECT_EQ(bytes.size() - 2, total);  // every CR LF became one byte
}

// The rules read plainly, byte by byte: pieces, their offsets and line
// ends.
Read Model(std::string_view raw, std::size_t max_piece) {
  while (raw.ends_with('\x1A')) raw.remove_suffix(1);
  Read r;
  std::string cur;
  std::uint64_t start = 0;
  bool started = false;
  auto emit = [&](bool line_end) {
    r.pieces.push_back(cur);
    r.offsets.push_back(start);
    r.line_ends.push_back(line_end);
    cur.clear();
    started = false;
  };
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (!started) {
      start = i;
      started = true;
    }
    if (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    cur += c;
    if (c == '\n') {
      emit(true);
    } else if (cur.size() == max_piece) {
      emit(false);
    }
  }
  if (!cur.empty()) emit(false);
  return r;
}

void ExpectModel(const std::string& bytes, std::size_t max_piece,
                 const std::string& what) {
  test::TempDir dir;
  dir.Write("T.LOG", bytes);
  const Read got = ReadAll(dir.File("T.LOG"), max_piece);
  const Read want = Model(bytes, max_piece);
  if (got.pieces == want.pieces && got.offsets == want.offsets &&
      got.line_ends == want.line_ends)
    return;
  std::size_t i = 0;
  while (i < want.pieces.size() && i < got.pieces.size() &&
         want.pieces[i] == got.pieces[i] && want.offsets[i] == got.offsets[i] &&
         want.line_ends[i] == got.line_ends[i])
    ++i;
  ADD_FAILURE() << what << ": piece " << i << " of " << want.pieces.size()
                << " differs (" << got.pieces.size() << " read)";
}

TEST(DosTextReader, CrLfAndMarkAtEveryPlaceAroundTheBufferEnd) {
  // Lines of lengths near a piece's, shifted so that the end of the
  // first buffer falls before, on and after the CR and the LF, at a
  // line's start and in its middle.
  constexpr std::size_t kBuffer = 256 * 1024;
  struct Case {
    std::size_t line;  // bytes of each line before its CR LF
    std::size_t max_piece;
  };
  const Case cases[] = {{126, 127}, {127, 127}, {128, 127}, {30, 31},
                        {31, 31},   {32, 31},   {1, 1},     {0, 1}};
  for (const Case& c : cases) {
    const std::size_t period = c.line + 2;
    std::string bytes;
    while (bytes.size() < kBuffer + 3 * period) {
      bytes.append(c.line, 'x');
      bytes += "\r\n";
    }
    // Where the buffer's last byte falls in its line (CR at c.line).
    std::set<std::size_t> shifts;
    for (const std::size_t last :
         {c.line + period - 2, c.line + period - 1, c.line, c.line + 1,
          c.line + 2, c.line + 3, c.line / 2 + period})
      shifts.insert((kBuffer - 1 + period - last % period) % period);
    for (const std::size_t shift : shifts) {
      const std::string shifted = std::string(shift, 'y') + bytes;
      const std::string what = "line " + std::to_string(c.line) + ", piece " +
                               std::to_string(c.max_piece) + ", shift " +
                               std::to_string(shift);
      ExpectModel(shifted, c.max_piece, what);
      // A lone CR at the buffer's end, and the mark in the next fill.
      std::string marked = shifted;
      marked[kBuffer - 1] = '\r';
      marked[kBuffer + c.line / 2] = '\x1A';
      ExpectModel(marked, c.max_piece, what + ", marked");
      // A run of marks across the buffer's end, inside the text.
      std::string run = shifted;
      run.replace(kBuffer - 3, 6, 6, '\x1A');
      ExpectModel(run, c.max_piece, what + ", run");
    }
  }
}

TEST(DosTextReader, FinalMarksLongerThanTheBuffer) {
  // Whether marks at a buffer's end are final is known only from what
  // follows them, however far that is.
  const std::string text = "#1 a\r\nbody\r\n";
  const std::string marks(600 * 1024, '\x1A');
  const std::string cases[] = {text + marks, text + marks + "z", marks + text,
                               marks};
  for (const std::string& bytes : cases)
    for (std::size_t max_piece : {kTextPieceLength, kIndexPieceLength})
      ExpectModel(bytes, max_piece, "size " + std::to_string(bytes.size()));
}

TEST(DosTextReader, RandomLinesOverManyRefills) {
  // Refills at every kind of place: lines of random lengths with CR LF,
  // lone LFs, lone CRs, NULs and 0x1A bytes.
  Lcg next{12345};
  std::string bytes;
  while (bytes.size() < 1500 * 1000) {
    const std::uint32_t length = next(4) == 0 ? next(300) : 120 + next(16);
    for (std::uint32_t i = 0; i < length; ++i) {
      const std::uint32_t k = next(64);
      bytes += k == 0   ? '\r'
               : k == 1 ? '\0'
               : k == 2 ? '\x1A'
                        : static_cast<char>('a' + k % 26);
    }
    bytes += next(5) == 0 ? "\n" : "\r\n";
  }
  for (std::size_t max_piece : {kTextPieceLength, kIndexPieceLength})
    ExpectModel(bytes, max_piece, "max " + std::to_string(max_piece));
}

TEST(DosTextReader, SkipsThePiecesNextWouldGiveOverManyRefills) {
  // Passes over pieces between pieces read, for both kinds of leads:
  // each pass stops at a piece start of the model, returns the file's
  // own bytes and tells their lone LFs as FindLoneLf finds them.
  Lcg next{777};
  const char bytes_of[] = {'#', '\x83', '\x94', '\r', ' ', 'a', 'b'};
  std::string bytes;
  while (bytes.size() < 700 * 1000) {
    const std::uint32_t length = next(6) == 0 ? 100 + next(300) : next(60);
    for (std::uint32_t i = 0; i < length; ++i)
      bytes += i == 0 || next(8) == 0 ? bytes_of[next(7)] : 'x';
    bytes += next(5) == 0 ? "\n" : "\r\n";
  }
  test::TempDir dir;
  dir.Write("T.LOG", bytes);
  const Read want = Model(bytes, kTextPieceLength);
  std::set<std::uint64_t> starts(want.offsets.begin(), want.offsets.end());
  starts.insert(bytes.size());
  const PieceLeads number{{'#', '#', '#'}};
  const PieceLeads boundary{{'#', 0x83, 0x94}};
  DosTextReader reader(kTextPieceLength);
  ASSERT_TRUE(reader.Open(dir.File("T.LOG")));
  std::size_t passes = 0;
  for (bool more = true; more; ++passes) {
    const std::uint64_t at = reader.position();
    const std::string_view skipped =
        passes % 2 == 0 ? reader.SkipPieces(number)
                        : reader.SkipPieces(boundary, [](std::string_view r) {
                            return r.size() > 1 && r[1] == 'x';
                          });
    ASSERT_EQ(skipped, std::string_view(bytes).substr(at, skipped.size()));
    ASSERT_EQ(reader.position(), at + skipped.size());
    ASSERT_TRUE(starts.count(reader.position())) << reader.position();
    // No piece passed over is one the pass stops at.
    for (auto s = starts.lower_bound(at); *s < reader.position(); ++s) {
      const auto c = static_cast<unsigned char>(bytes[*s]);
      const bool lead =
          c == '#' || (passes % 2 == 1 && (c == 0x83 || c == 0x94));
      ASSERT_FALSE(lead && (passes % 2 == 0 || bytes[*s + 1] == 'x')) << *s;
    }
    ASSERT_EQ(reader.HasLoneLineFeed(skipped),
              FindLoneLf(skipped.data(), skipped.size()) != skipped.size())
        << at;
    TextPiece piece;
    more = reader.Next(&piece);
    if (!more) break;
    const auto i = static_cast<std::size_t>(
        std::lower_bound(want.offsets.begin(), want.offsets.end(),
                         piece.offset) -
        want.offsets.begin());
    ASSERT_EQ(piece.offset, want.offsets[i]);
    ASSERT_EQ(piece.text, want.pieces[i]);
  }
  EXPECT_FALSE(reader.failed());
}

TEST(DosTextReader, KeyFirstPassesOnlyOverPiecesWithoutTheNeedle) {
  // Jumps to a mark before the line of the next needle: every piece
  // passed over lacks the needle (as Next gives it, CR LF joined), the
  // piece landed on is a mark, and the pieces read between jumps are
  // those of the model. A needle holding a LF never jumps.
  struct Case {
    std::string needle;
    bool jumps;
  };
  const Case cases[] = {{"KEY", true}, {"K", true}, {"EY\n", false}};
  Lcg next{4242};
  std::string bytes;
  while (bytes.size() < 600 * 1000) {
    const std::uint32_t length = next(6) == 0 ? 100 + next(300) : next(60);
    std::string line;
    for (std::uint32_t i = 0; i < length; ++i)
      line += (i % kTextPieceLength == 0 && next(4) == 0) ? 'M' : 'x';
    if (next(40) == 0) line.insert(next(length + 1), next(2) ? "KEY" : "KE");
    if (next(60) == 0) line += "KEY";
    bytes += line + (next(5) == 0 ? "\n" : "\r\n");
  }
  test::TempDir dir;
  dir.Write("T.LOG", bytes);
  const Read want = Model(bytes, kTextPieceLength);
  const auto is_mark = [](std::string_view rest) { return rest[0] == 'M'; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.needle);
    DosTextReader reader(kTextPieceLength);
    ASSERT_TRUE(reader.Open(dir.File("T.LOG")));
    std::size_t i = 0;  // the model's next piece
    std::size_t jumps = 0;
    TextPiece piece;
    for (;;) {
      reader.SkipToLastMarkBefore(c.needle, is_mark);
      if (!reader.Next(&piece)) break;
      if (piece.offset != want.offsets[i]) {
        ++jumps;
        ASSERT_EQ(bytes[piece.offset], 'M') << piece.offset;
        for (; want.offsets[i] < piece.offset; ++i)
          ASSERT_EQ(want.pieces[i].find(c.needle), std::string::npos)
              << want.offsets[i];
      }
      ASSERT_EQ(piece.offset, want.offsets[i]);
      ASSERT_EQ(piece.text, want.pieces[i]);
      ++i;
    }
    EXPECT_EQ(i, want.pieces.size());
    EXPECT_EQ(jumps > 0, c.jumps) << jumps;
  }
}

TEST(DosTextReader, LinesToTheNeedleFoundAreThePiecesNextGivesThere) {
  // Looking ahead from where the key-first pass found the needle: the
  // lines up to it, where they are given, are whole pieces of the model
  // one after another, at or after the position, the last holding the
  // needle where it next stands; lines longer than a piece, lone LFs
  // and a needle at a line's end next to its CR are met on the way.
  Lcg next{777};
  std::string bytes;
  while (bytes.size() < 700 * 1000) {
    const std::uint32_t length = next(8) == 0 ? 120 + next(200) : next(40);
    std::string line(length, 'x');
    if (next(4) == 0) line.insert(next(length + 1), "KEY");
    if (next(9) == 0) line[0] = 'M';
    bytes += line + (next(6) == 0 ? "\n" : "\r\n");
  }
  test::TempDir dir;
  dir.Write("T.LOG", bytes);
  const Read want = Model(bytes, kTextPieceLength);
  const std::string needle = "KEY";
  const auto is_mark = [](std::string_view rest) { return rest[0] == 'M'; };
  DosTextReader reader(kTextPieceLength);
  ASSERT_TRUE(reader.Open(dir.File("T.LOG")));
  std::uint64_t looked_at = 0;
  std::size_t given = 0;
  std::size_t refused = 0;
  TextPiece piece;
  for (;;) {
    reader.SkipToLastMarkBefore(needle, is_mark);
    const std::uint64_t found = reader.NeedleFound();
    if (found != 0 && found != looked_at) {
      looked_at = found;
      ASSERT_EQ(bytes.find(needle, reader.position()), found);
      DosTextReader::LineAhead lines[3];
      if (!reader.LinesToNeedle(needle.size(), lines, 3)) {
        ++refused;
      } else {
        ++given;
        const DosTextReader::LineAhead& last = lines[2];
        ASSERT_GE(found, last.offset);
        ASSERT_LE(found + needle.size(), last.offset + last.content.size());
        std::size_t before = 0;
        for (std::size_t i = 0; i < 3; ++i) {
          SCOPED_TRACE(lines[i].offset);
          ASSERT_GE(lines[i].offset, reader.position());
          const auto at = static_cast<std::size_t>(
              std::lower_bound(want.offsets.begin(), want.offsets.end(),
                               lines[i].offset) -
              want.offsets.begin());
          ASSERT_LT(at, want.offsets.size());
          ASSERT_EQ(want.offsets[at], lines[i].offset);
          ASSERT_TRUE(want.line_ends[at]);
          ASSERT_EQ(want.pieces[at], std::string(lines[i].content) + "\n");
          if (i > 0) {
            ASSERT_EQ(at, before + 1);
          }
          before = at;
        }
      }
    }
    if (!reader.Next(&piece)) break;
  }
  EXPECT_GT(given, 1000u);
  EXPECT_GT(refused, 100u);
}

TEST(PieceScan, FindLastMarkedOverEveryRange) {
  const std::uint64_t bits[3] = {0x8000000000000001u, 0, 0x10u};
  auto naive = [&](std::size_t from, std::size_t limit) {
    for (std::size_t at = limit; at > from; --at)
      if ((bits[(at - 1) / 64] >> ((at - 1) % 64)) & 1) return at - 1;
    return limit;
  };
  for (std::size_t from = 0; from <= 192; ++from)
    for (std::size_t limit = 0; limit <= 192; ++limit)
      ASSERT_EQ(FindLastMarked(bits, from, limit), naive(from, limit))
          << from << " " << limit;
}

TEST(DosTextReader, SmallFilesAndTinyPieces) {
  // Files smaller than a piece get a buffer of their own size.
  const std::string cases[] = {"a",    "\r",       "\n",       "\r\n",
                               "a\r",  "a\r\r\n",  "\r\r\n\n", "ab\r\ncd",
                               "\x1A", "a\r\x1A\n"};
  for (const std::string& bytes : cases) {
    for (std::size_t max_piece :
         {std::size_t{1}, std::size_t{2}, std::size_t{3}, kTextPieceLength}) {
      ExpectModel(bytes, max_piece, "max " + std::to_string(max_piece));
    }
  }
  // A piece length of 0 reads as 1.
  test::TempDir dir;
  dir.Write("T.LOG", "ab\r\n");
  EXPECT_EQ((Pieces{"a", "b", "\n"}), ReadAll(dir.File("T.LOG"), 0).pieces);
}

TEST(DosTextReader, ProgressByRefillsAndBytesRead) {
  std::string bytes;
  for (int i = 0; bytes.size() < 1000 * 1000; ++i)
    bytes += "#" + std::to_string(i) + " line of the log\r\n";
  test::TempDir dir;
  dir.Write("T.LOG", bytes);
  DosTextReader reader;
  ASSERT_TRUE(reader.Open(dir.File("T.LOG")));
  EXPECT_EQ(bytes.size(), reader.size());
  EXPECT_EQ(0u, reader.bytes_read());
  std::uint64_t last_refills = reader.refills();
  int changes = 0;
  std::string_view piece;
  std::uint64_t pieces_end = 0;
  while (reader.Next(&piece)) {
    // What has been read from the file covers every piece handed out.
    pieces_end = reader.position();
    EXPECT_LE(pieces_end, reader.bytes_read());
    if (reader.refills() != last_refills) {
      last_refills = reader.refills();
      ++changes;
    }
  }
  EXPECT_EQ(bytes.size(), pieces_end);
  EXPECT_EQ(bytes.size(), reader.bytes_read());
  EXPECT_GE(changes, 3);  // about 1 MB in 256 KiB fills
  EXPECT_FALSE(reader.failed());
}

TEST(DosTextReader, SeeksBackToEveryPieceOfALargeFile) {
  std::string bytes;
  for (int i = 0; bytes.size() < 600 * 1000; ++i) {
    bytes += "#" + std::to_string(i) + (i % 7 == 0 ? "\n" : "\r\n");
    if (i % 11 == 0) bytes += std::string(300, 'x') + "\r\n";
  }
  test::TempDir dir;
  dir.Write("T.LOG", bytes);
  const Read all = ReadAll(dir.File("T.LOG"), kTextPieceLength);
  DosTextReader reader;
  ASSERT_TRUE(reader.Open(dir.File("T.LOG")));
  // From the end backwards, so each seek goes somewhere not buffered.
  for (std::size_t i = all.pieces.size(); i-- > 0;) {
    if (i % 97 != 0 && i + 1 != all.pieces.size()) continue;
    ASSERT_TRUE(reader.Seek(all.offsets[i]));
    TextPiece piece;
    ASSERT_TRUE(reader.Next(&piece)) << i;
    EXPECT_EQ(all.pieces[i], piece.text) << i;
    EXPECT_EQ(all.offsets[i], piece.offset) << i;
    EXPECT_EQ(all.line_ends[i], piece.line_end) << i;
    if (i + 1 < all.pieces.size()) {
      ASSERT_TRUE(reader.Next(&piece)) << i;
      EXPECT_EQ(all.pieces[i + 1], piece.text) << i;
    } else {
      EXPECT_FALSE(reader.Next(&piece));
    }
  }
}

TEST(DosTextReader, AReadErrorEndsTheFileAsFailed) {
  // Offset 0 of a process's own memory is never mapped: the read fails.
  DosTextReader reader;
  ASSERT_TRUE(reader.Open("/proc/self/mem"));
  TextPiece piece;
  EXPECT_FALSE(reader.Next(&piece));
  EXPECT_TRUE(reader.failed());
  // Reopening clears it.
  test::TempDir dir;
  dir.Write("T.LOG", "ab\r\n");
  ASSERT_TRUE(reader.Open(dir.File("T.LOG")));
  EXPECT_TRUE(reader.Next(&piece));
  EXPECT_FALSE(reader.failed());
}

TEST(DosTextReader, OnlyRegularFilesOpen) {
  // A FIFO with no writer would block the open for ever; a directory or a
  // device is no text file (reading /dev/zero never ends).
  test::TempDir dir;
  ASSERT_EQ(0, ::mkfifo(dir.File("P.LOG").c_str(), 0600));
  DosTextReader reader;
  EXPECT_FALSE(reader.Open(dir.File("P.LOG")));
  EXPECT_FALSE(reader.Open(dir.path()));
  EXPECT_FALSE(reader.Open("/dev/zero"));
  EXPECT_FALSE(reader.Open(dir.File("MISSING.LOG")));
  EXPECT_FALSE(reader.is_open());
}

TEST(DosTextReader, OffsetsLineEndsAndSeek) {
  test::TempDir dir;
  dir.Write("T.LOG", "abcdef\r\ngh\nij");
  const Read r = ReadAll(dir.File("T.LOG"), 4);
  EXPECT_EQ((Pieces{"abcd", "ef\n", "gh\n", "ij"}), r.pieces);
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
  EXPECT_EQ(11u, reader.position());
}

TEST(DosTextReader, RefusesMissingFilesAndDirectories) {
  test::TempDir dir;
  DosTextReader reader;
  EXPECT_FALSE(reader.Open(dir.File("NONE.LOG")));
  EXPECT_FALSE(reader.Open(dir.path()));
  TextPiece piece;
  EXPECT_FALSE(reader.Next(&piece));
}

TEST(DosTextWriter, WritesCrLfAndAppends) {
  test::TempDir dir;
  DosTextWriter writer;
  ASSERT_TRUE(writer.Open(dir.File("A.ADD"), WriteMode::kCreate));
  EXPECT_TRUE(writer.WriteLine("---<<Mail06/12/95"));
  EXPECT_TRUE(writer.Write("one\ntwo\n"));
  EXPECT_TRUE(writer.Close());
  ASSERT_TRUE(writer.Open(dir.File("A.ADD"), WriteMode::kAppend));
  EXPECT_TRUE(writer.Write("three\n"));
  EXPECT_TRUE(writer.Close());
  EXPECT_EQ("---<<Mail06/12/95\r\none\r\ntwo\r\nthree\r\n", dir.Read("A.ADD"));

  ASSERT_TRUE(writer.Open(dir.File("A.ADD"), WriteMode::kCreate));
  EXPECT_TRUE(writer.Close());
  EXPECT_EQ("", dir.Read("A.ADD"));
}

TEST(DosTextWriter, EveryLineEndBecomesCrLfThroughTheBuffer) {
  struct Case {
    const char* what;
    std::vector<std::string> writes;
  };
  const std::string big(200 * 1000, 'b');
  std::vector<std::string> many;
  for (int i = 0; i < 20000; ++i) many.push_back(std::to_string(i) + "\n");
  const Case cases[] = {
      {"line ends inside a write", {"a\nb\n\nc", "d\n"}},
      {"a lone CR stays", {"a\rb\n", "\r"}},
      {"NUL stays", {std::string("a\0b\n", 4)}},
      {"empty writes", {"", "x", "", "\n"}},
      {"writes larger than the buffer", {"a\n", big, "\n" + big + "\n"}},
      {"many pieces over several flushes", many},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    DosTextWriter writer;
    ASSERT_TRUE(writer.Open(dir.File("A.ADD"), WriteMode::kCreate));
    std::string expected;
    for (const std::string& w : c.writes) {
      EXPECT_TRUE(writer.Write(w)) << c.what;
      for (char ch : w) {
        if (ch == '\n') expected += '\r';
        expected += ch;
      }
    }
    EXPECT_TRUE(writer.Close()) << c.what;
    EXPECT_EQ(expected, dir.Read("A.ADD")) << c.what;
  }
}

TEST(DosTextWriter, AppendsWholeBlocksFromAnyLengthAndSplitsNoByte) {
  // The buffer goes to the file full, the first time only as much as
  // brings the file to a multiple of the buffer: while the writer is
  // open the file is as long as it was, or a multiple of 64 KiB; pieces
  // cut at that boundary come out whole.
  constexpr std::uint64_t kBlock = 64 * 1024;
  const std::uint64_t starts[] = {0, 1, 4095, kBlock - 1, kBlock, kBlock + 7};
  Lcg next{2121};
  for (const std::uint64_t start : starts) {
    SCOPED_TRACE(start);
    test::TempDir dir;
    std::string expected(start, 'o');
    dir.Write("A.ADD", expected);
    DosTextWriter writer;
    ASSERT_TRUE(writer.Open(dir.File("A.ADD"), WriteMode::kAppend));
    while (expected.size() < start + 3 * kBlock) {
      const std::string text(next(150), static_cast<char>('a' + next(26)));
      switch (next(4)) {
        case 0:
          ASSERT_TRUE(writer.WritePiece(text + "\n"));
          expected += text + "\r\n";
          break;
        case 1:
          ASSERT_TRUE(writer.WriteLineOf(text));
          expected += text + "\r\n";
          break;
        case 2:
          ASSERT_TRUE(writer.WriteBytes(text + "\r\n"));
          expected += text + "\r\n";
          break;
        default:
          ASSERT_TRUE(writer.WritePiece(text));
          expected += text;
      }
      struct stat st {};
      ASSERT_EQ(0, ::stat(dir.File("A.ADD").c_str(), &st));
      const auto size = static_cast<std::uint64_t>(st.st_size);
      ASSERT_TRUE(size == start || size % kBlock == 0) << size;
      ASSERT_LE(size, expected.size());
    }
    ASSERT_TRUE(writer.Close());
    EXPECT_EQ(expected, dir.Read("A.ADD"));
  }
  // Emptied, the file is written in whole blocks from its start.
  test::TempDir dir;
  dir.Write("B.ADD", std::string(333, 'o'));
  DosTextWriter writer;
  ASSERT_TRUE(writer.Open(dir.File("B.ADD"), WriteMode::kAppend));
  ASSERT_TRUE(writer.Write("gone\n"));
  ASSERT_TRUE(writer.Empty());
  const std::string line(99, 'e');
  for (int i = 0; i < 700; ++i) ASSERT_TRUE(writer.WriteLine(line));
  struct stat st {};
  ASSERT_EQ(0, ::stat(dir.File("B.ADD").c_str(), &st));
  EXPECT_EQ(kBlock, static_cast<std::uint64_t>(st.st_size));
  ASSERT_TRUE(writer.Close());
  std::string want;
  for (int i = 0; i < 700; ++i) want += line + "\r\n";
  EXPECT_EQ(want, dir.Read("B.ADD"));
}

TEST(DosTextWriter, AFailedWriteKeepsWhatCameBeforeItAndNothingAfter) {
  test::TempDir dir;
  DosTextWriter writer;
  // A budget beyond the buffer: the failure comes after some flushes.
  const std::string line(998, 'z');  // 1000 bytes with CR LF
  test::WriteBudget budget(150 * 1000 + 500);
  writer.set_faults(&budget);
  ASSERT_TRUE(writer.Open(dir.File("B.ADD"), WriteMode::kCreate));
  int written = 0;
  while (writer.WriteLine(line)) ++written;
  EXPECT_EQ(150, written);
  EXPECT_FALSE(writer.WriteLine("z"));
  EXPECT_FALSE(writer.Close());
  writer.set_faults(nullptr);
  const std::string bytes = dir.Read("B.ADD");
  EXPECT_EQ(150u * 1000u, bytes.size());
  EXPECT_EQ(line + "\r\n", bytes.substr(0, 1000));

  // A full disk is noticed at the flush, before the close.
  {
    const test::FileSizeLimit limit(1000);
    ASSERT_TRUE(limit.set());
    ASSERT_TRUE(writer.Open(dir.File("C.ADD"), WriteMode::kAppend));
    bool failed_early = false;
    // More than the writer's buffer holds, so a flush must happen.
    for (int i = 0; i < 600 && !failed_early; ++i)
      failed_early = !writer.WriteLine(line);
    EXPECT_TRUE(failed_early);
    EXPECT_TRUE(writer.failed());
    EXPECT_FALSE(writer.Close());
  }
}

TEST(DosTextWriter, ReportsFailedOpensWritesAndCloses) {
  test::TempDir dir;
  DosTextWriter writer;
  EXPECT_FALSE(writer.Open(dir.File("NO/A.ADD"), WriteMode::kCreate));
  EXPECT_FALSE(writer.WriteLine("x"));
  EXPECT_FALSE(writer.Close());

  {  // a full disk fails the flush at the close
    const test::FileSizeLimit limit(3);
    ASSERT_TRUE(writer.Open(dir.File("C.ADD"), WriteMode::kCreate));
    EXPECT_TRUE(writer.WriteLine("line"));
    EXPECT_FALSE(writer.Close());
  }

  test::WriteBudget budget(5);
  writer.set_faults(&budget);
  ASSERT_TRUE(writer.Open(dir.File("B.ADD"), WriteMode::kCreate));
  EXPECT_TRUE(writer.WriteLine("abc"));  // 5 bytes with CR LF
  EXPECT_FALSE(writer.WriteLine("d"));
  EXPECT_FALSE(writer.WriteLine("e"));  // stays failed
  EXPECT_FALSE(writer.Close());
  writer.set_faults(nullptr);
  ASSERT_TRUE(writer.Open(dir.File("B.ADD"), WriteMode::kCreate));
  EXPECT_TRUE(writer.WriteLine("ok"));
  EXPECT_TRUE(writer.Close());
}

}  // namespace
}  // namespace zv
