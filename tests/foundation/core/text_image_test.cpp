#include "foundation/core/text_image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/core/dos_text.h"
#include "support/core/temp_dir.h"

namespace zv {
namespace {

struct Given {
  std::uint64_t offset;
  std::string text;
  bool line_end;
  bool operator==(const Given&) const = default;
};

// Every piece Next gives, on its own.
std::vector<Given> Pieces(DosTextReader& reader) {
  std::vector<Given> pieces;
  TextPiece piece;
  while (reader.Next(&piece))
    pieces.push_back({piece.offset, std::string(piece.text), piece.line_end});
  return pieces;
}

// A walk that passes over pieces in turn and looks ahead: every piece
// it is given must be one of the plain walk's, every look ahead the
// piece that comes next, and what it passes over the file's bytes
// between the pieces given.
void ExpectWalkAgrees(DosTextReader& reader, const std::vector<Given>& all,
                      const std::string& text) {
  const PieceLeads hash{{'#', '#', '#'}};
  const PieceLeads any{{'#', 'a', '\r'}};
  std::size_t at = 0;  // in all
  std::uint64_t covered = 0;
  for (int turn = 0;; ++turn) {
    std::string_view skipped;
    if (turn % 3 == 1) skipped = reader.SkipPieces(hash);
    if (turn % 3 == 2) skipped = reader.SkipPieces(any);
    EXPECT_EQ(skipped, std::string_view(text).substr(covered, skipped.size()));
    covered += skipped.size();
    while (at < all.size() && all[at].offset < covered) ++at;
    std::string ahead;
    const bool peeked = reader.PeekPiece(&ahead);
    TextPiece piece;
    if (!reader.Next(&piece)) break;
    ASSERT_LT(at, all.size());
    EXPECT_EQ(Given(piece.offset, std::string(piece.text), piece.line_end),
              all[at]);
    if (peeked) {
      EXPECT_EQ(ahead, piece.text);
    }
    covered = ++at < all.size() ? all[at].offset : text.size();
  }
}

TEST(TextImage, ReadersOfOneImageGiveWhatTheFileGives) {
  // CR LF, lone LF and CR, a line longer than a piece with a CR LF split
  // over two, 0x1A inside and at the end.
  const std::string cases[] = {
      "",
      "\x1a\x1a",
      "#1 a\r\nb\nc\rd\r\n\r\n#2\x1a x\r\n\x1a\x1a",
      std::string(126, 'x') + "\r\n" + std::string(127, 'y') + "\r\n" +
          std::string(300, '#') + "\r\r\n#3\r\nend",
  };
  test::TempDir dir;
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    dir.Write("T", text);
    DosTextReader file_reader;
    ASSERT_TRUE(file_reader.Open(dir.File("T")));
    const std::vector<Given> want = Pieces(file_reader);
    TextImage image;
    ASSERT_TRUE(image.Load(dir.File("T"), 1 << 20));
    EXPECT_EQ(image.file_size(), text.size());
    // Each reader reads after the one before joined its CR LFs.
    for (int reader = 0; reader < 2; ++reader) {
      SCOPED_TRACE(reader);
      DosTextReader plain;
      ASSERT_TRUE(plain.Open(image));
      EXPECT_EQ(Pieces(plain), want);
      EXPECT_EQ(plain.size(), text.size());
      DosTextReader walker;
      ASSERT_TRUE(walker.Open(image));
      ExpectWalkAgrees(walker, want, text);
    }
  }
}

TEST(TextImage, OnlyARegularFileWithinTheLimitIsLoaded) {
  test::TempDir dir;
  dir.Write("T", "#1\r\n");
  TextImage image;
  EXPECT_FALSE(image.Load(dir.File("T"), 3));
  EXPECT_FALSE(image.loaded());
  EXPECT_FALSE(image.Load(dir.path(), 1 << 20));
  EXPECT_FALSE(image.Load(dir.File("none"), 1 << 20));
  EXPECT_TRUE(image.Load(dir.File("T"), 4));
  DosTextReader reader;
  EXPECT_TRUE(reader.Open(image));
  image.Clear();
  DosTextReader refused;
  EXPECT_FALSE(refused.Open(image));
}

}  // namespace
}  // namespace zv
