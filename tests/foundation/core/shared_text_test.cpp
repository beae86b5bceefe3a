// Readers of one SharedText at their own paces get the pieces a reader
// of the file alone gets: a CR LF one joins for it never changes the
// bytes the others read, and a reader that lags widens the window
// instead of losing its bytes.
#include "foundation/core/shared_text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "support/core/lcg.h"
#include "support/core/temp_dir.h"

namespace zv {
namespace {

// Lines of every length around a piece's, with CR LF, lone LF and CR CR
// LF ends, "#" lines among them, and the closing 0x1A marks.
std::string MixedText(std::uint64_t seed, std::size_t size) {
  test::Lcg next{seed};
  const char* const ends[] = {"\r\n", "\r\n", "\n", "\r\r\n"};
  std::string text;
  while (text.size() < size) {
    std::string line(next(4) == 0 ? 120 + next(20) : next(300), 'a' + next(26));
    if (!line.empty() && next(3) == 0) line[0] = '#';
    if (line.size() > 130 && next(2) == 0) line[127] = '#';
    text += line + ends[next(4)];
  }
  return text + "\x1a\x1a";
}

using Pieces = std::vector<std::pair<std::uint64_t, std::string>>;

Pieces Alone(const std::string& path) {
  DosTextReader reader;
  EXPECT_TRUE(reader.Open(path));
  Pieces pieces;
  TextPiece piece;
  while (reader.Next(&piece))
    pieces.emplace_back(piece.offset, std::string(piece.text));
  return pieces;
}

TEST(SharedText, ReadersAtTheirOwnPacesGetThePiecesOfAReaderAlone) {
  constexpr PieceLeads kHash{{'#', '#', '#'}};
  for (std::uint64_t seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE(seed);
    test::TempDir dir;
    dir.Write("T", MixedText(seed, 900 * 1000));
    const Pieces want = Alone(dir.File("T"));

    SharedText text;
    ASSERT_TRUE(text.Open(dir.File("T")));
    // 0 takes every piece; 1 passes over those without "#"; 2 takes a
    // few pieces a block only, and then whatever is there (it lags).
    DosTextReader readers[3];
    for (DosTextReader& r : readers) ASSERT_TRUE(text.Attach(&r));
    Pieces got[3];
    bool done[3] = {false, false, false};
    for (int round = 0; !(done[0] && done[1] && done[2]); ++round) {
      for (int i = 0; i < 3; ++i) {
        int taken = 0;
        while (!done[i] && !readers[i].NeedsRefill()) {
          if (i == 2 && round % 8 != 7 && ++taken > 40) break;
          if (i == 1) readers[1].SkipPieces(kHash);
          if (readers[i].NeedsRefill()) break;
          TextPiece piece;
          if (!readers[i].Next(&piece)) {
            done[i] = true;
            break;
          }
          got[i].emplace_back(piece.offset, std::string(piece.text));
        }
      }
      text.ReadOn();
    }
    EXPECT_TRUE(got[0] == want);
    EXPECT_TRUE(got[2] == want);
    // Every piece 1 took is one of them; it took every "#" piece.
    const std::map<std::uint64_t, std::string> all(want.begin(), want.end());
    std::size_t hashes = 0, found = 0;
    for (const auto& [offset, piece] : got[1]) {
      const auto it = all.find(offset);
      ASSERT_NE(it, all.end()) << offset;
      EXPECT_EQ(it->second, piece);
      if (piece[0] == '#') ++found;
    }
    for (const auto& [offset, piece] : want)
      if (piece[0] == '#') ++hashes;
    EXPECT_EQ(found, hashes);
    EXPECT_FALSE(text.failed());
    EXPECT_EQ(text.bytes_read(), text.size());
  }
}

}  // namespace
}  // namespace zv
