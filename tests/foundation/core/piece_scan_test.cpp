// The scanners' fast pass against the piece rule stepped plainly, in
// every build this processor runs.
#include "foundation/core/piece_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/core/lcg.h"

namespace zv {
namespace {

// Piece starts of raw text by the reader's rule, one byte at a time.
std::vector<std::size_t> PieceStarts(const std::string& raw, std::size_t max) {
  // max must be at least 1: with 0 the inner loop would break before i moves and the outer one
  // would never end. With max 127, 126 letters and CR LF are one piece and the next starts at 128.
  // After 127 letters the line end no longer fits, so it becomes a piece of its own at 127 and the
  // next starts at 129.
  std::vector<std::size_t> starts;
  std::size_t i = 0;
  while (i < raw.size()) {
    starts.push_back(i);
    std::size_t content = 0;  // bytes of the piece, the line end as one
    for (;;) {
      if (i == raw.size()) break;
      // Only CR directly before LF counts as a line end; a lone CR, also as the last byte, is
      // ordinary content.
      if (raw[i] == '\n' ||
          (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n')) {
        if (content + 1 <= max) {
          i += raw[i] == '\r' ? 2 : 1;
          break;
        }
      }
      // A line end that did not fit also leaves here, since content then equals max; i stays on
      // it, so it opens the next piece.
      if (content == max) break;
      ++content;
      ++i;
    }
  }
  return starts;
}

// What the pass should answer from piece start `from`.
std::size_t Expected(const std::string& raw,
                     const std::vector<std::size_t>& starts, std::size_t from,
                     std::size_t stop, const PieceLeads& leads) {
  // Starts are in rising order, so the first hit is the answer. Stop is tested before the lead
  // byte: the first start at or past it is returned whatever byte it holds, and may lie beyond
  // stop when stop falls inside a piece.
  for (std::size_t s : starts) {
    if (s < from) continue;
    if (s >= stop) return s;
    // Where plain char is signed, 0x83 would turn negative and not equal the lead 0x83.
    const auto c = static_cast<unsigned char>(raw[s]);
    if (c == leads.bytes[0] || c == leads.bytes[1] || c == leads.bytes[2])
      return s;
  }
  return raw.size();
}

std::string RandomText(std::uint64_t seed, std::size_t size) {
  test::Lcg next{seed};
  // About one byte in six comes from this table, which puts line ends, lone CRs and lead bytes
  // inside lines as well as at their ends.
  const char bytes[] = {'\r', '\n', '#', '\x83', '\x94', 'a', ' '};
  std::string text;
  while (text.size() < size) {
    // Short lines mostly; now and then one of about a piece or longer.
    const std::uint32_t length = next(8) == 0 ? 100 + next(300) : next(70);
    for (std::uint32_t i = 0; i < length; ++i)
      text += next(6) == 0 ? bytes[next(7)] : static_cast<char>('a' + next(26));
    text += next(4) == 0 ? "\n" : "\r\n";
  }
  return text;
}

TEST(PieceScan, StopsWhereThePieceRuleSays) {
  // Filling all three places with one byte asks for a single lead.
  const PieceLeads number{{'#', '#', '#'}};
  const PieceLeads boundary{{'#', 0x83, 0x94}};
  for (const PiecePass pass :
       {PiecePass::kBytes, PiecePass::kSse2, PiecePass::kAvx2}) {
    if (!HasPiecePass(pass)) continue;
    for (std::uint64_t seed = 1; seed <= 10; ++seed) {
      for (std::size_t max :
           {std::size_t{127}, std::size_t{66}, std::size_t{31}}) {
        const std::string raw = RandomText(seed, 20000);
        const std::vector<std::size_t> starts = PieceStarts(raw, max);
        for (const PieceLeads& leads : {number, boundary}) {
          // From every tenth piece start, to the end and to a stop
          // short of it.
          for (std::size_t k = 0; k < starts.size(); k += 10) {
            const std::size_t from = starts[k];
            // The text has at least 20000 bytes, so subtracting max cannot wrap. The shorter stop
            // mostly falls inside a piece, which tests the answer past stop.
            for (std::size_t stop : {raw.size(), raw.size() - max}) {
              if (from >= stop) continue;
              SCOPED_TRACE("pass " + std::to_string(static_cast<int>(pass)) +
                           " seed " + std::to_string(seed) + " max " +
                           std::to_string(max) + " from " +
                           std::to_string(from));
              ASSERT_EQ(SkipToLeadPiece(raw.data(), from, stop, raw.size(), max,
                                        leads, pass),
                        Expected(raw, starts, from, stop, leads));
            }
          }
        }
      }
    }
  }
}

TEST(PieceScan, EdgesOfLinesAndBlocks) {
  const PieceLeads number{{'#', '#', '#'}};
  struct Case {
    const char* what;
    std::string raw;
  };
  // Expected answers with pieces of 127 bytes: the first three give 128, 129 and 130, as the line
  // end moves from the first piece to a piece of its own and then behind a last letter. The "#"
  // inside a line is found at 127, because the full piece before it ends without a line end.
  const Case cases[] = {
      {"line of 126 bytes, CR LF", std::string(126, 'a') + "\r\n#1\r\n"},
      {"line of 127 bytes, CR LF", std::string(127, 'a') + "\r\n#1\r\n"},
      {"line of 128 bytes, CR LF", std::string(128, 'a') + "\r\n#1\r\n"},
      {"# at a piece start inside a line",
       std::string(127, 'a') + "#x" + std::string(200, 'b') + "\r\n"},
      {"# after LF at a block's end", std::string(63, 'a') + "\n#1\r\n"},
      {"# after LF at a block's start", std::string(64, 'a') + "\n#1\r\n"},
      {"# after the LF that ends a block, no LF in the next",
       std::string(63, 'a') + "\n#" + std::string(70, 'x') + "\r\n"},
      {"empty lines", std::string(200, '\n') + "#\n"},
      {"no # at all", std::string(500, 'z')},
  };
  for (const PiecePass pass :
       {PiecePass::kBytes, PiecePass::kSse2, PiecePass::kAvx2}) {
    if (!HasPiecePass(pass)) continue;
    for (const Case& c : cases) {
      SCOPED_TRACE(c.what);
      const std::vector<std::size_t> starts = PieceStarts(c.raw, 127);
      EXPECT_EQ(SkipToLeadPiece(c.raw.data(), 0, c.raw.size(), c.raw.size(),
                                127, number, pass),
                Expected(c.raw, starts, 0, c.raw.size(), number));
    }
  }
}

// Marks of raw text by MarkLines, in vectors that keep them.
struct Marks {
  std::vector<std::uint64_t> lf, lead;
  // One word more than the whole blocks leaves room for a partial block and for empty text. Words
  // start as all ones, so a bit that MarkLines fails to clear shows up. lead copies lf, so lf must
  // stay declared first.
  Marks(const std::string& raw, char mark, PiecePass pass)
      : lf(raw.size() / 64 + 1, ~std::uint64_t{0}), lead(lf) {
    MarkLines(raw.data(), raw.size(), mark, view(), pass);
  }
  // The pointers hold only while this object lives and its vectors keep their size.
  LineMarks view() { return {lf.data(), lead.data()}; }
  static bool Bit(const std::vector<std::uint64_t>& bits, std::size_t i) {
    // Byte 70 is bit 6 of word 1.
    return (bits[i / 64] >> (i % 64)) & 1;
  }
};

TEST(PieceScan, MarksLineEndsAndTheLead) {
  for (const PiecePass pass :
       {PiecePass::kBytes, PiecePass::kSse2, PiecePass::kAvx2}) {
    if (!HasPiecePass(pass)) continue;
    // Sizes about a block's, and a CR LF across each block's edge.
    for (const std::size_t size :
         std::vector<std::size_t>{0, 1, 63, 64, 65, 127, 128, 129, 5000}) {
      std::string raw = RandomText(size + 7, size + 200).substr(0, size);
      // Puts CR at 63 and LF at 64, the last byte of one block and the first of the next. At size
      // 64 the replacement would lengthen the text to 65, hence the strict comparison.
      if (size > 64) raw.replace(63, 2, "\r\n");
      Marks m(raw, '#', pass);
      SCOPED_TRACE("pass " + std::to_string(static_cast<int>(pass)) + " size " +
                   std::to_string(size));
      // Runs past the text to the end of the last word: bits there must be 0, and the size test
      // comes first so that raw is not read out of range.
      for (std::size_t i = 0; i < m.lf.size() * 64; ++i) {
        const bool lf = i < raw.size() && raw[i] == '\n';
        ASSERT_EQ(Marks::Bit(m.lf, i), lf) << i;
        ASSERT_EQ(Marks::Bit(m.lead, i), i < raw.size() && raw[i] == '#') << i;
      }
    }
  }
}

// Both passes over marks, for leads: against the piece rule stepped
// plainly, from every tenth piece start, to the end and short of it.
void ExpectMarkedPasses(const std::string& raw, std::size_t max,
                        std::size_t every, PiecePass pass) {
  const PieceLeads number{{'#', '#', '#'}};
  const PieceLeads boundary{{'#', 0x83, 0x94}};
  Marks m(raw, '#', pass);
  const std::vector<std::size_t> starts = PieceStarts(raw, max);
  for (std::size_t k = 0; k < starts.size(); k += every) {
    const std::size_t from = starts[k];
    for (std::size_t stop : {raw.size(), raw.size() - max}) {
      // Short texts make raw.size() - max wrap: 68 - 127 becomes a huge value, which the second
      // test drops.
      if (from >= stop || stop > raw.size()) continue;
      SCOPED_TRACE("max " + std::to_string(max) + " from " +
                   std::to_string(from) + " stop " + std::to_string(stop));
      for (const PieceLeads& leads : {number, boundary})
        ASSERT_EQ(SkipToLeadPieceMarked(raw.data(), m.lf.data(), from, stop,
                                        raw.size(), max, leads),
                  Expected(raw, starts, from, stop, leads));
      // The lead marks were made for '#' alone, so this pass is compared with number only, while
      // the one above takes its leads as an argument and is tried with both sets.
      ASSERT_EQ(
          SkipToMarkedPiece(raw.data(), m.view(), from, stop, raw.size(), max),
          Expected(raw, starts, from, stop, number));
    }
  }
}

TEST(PieceScan, PassesOverMarksStopWhereThePieceRuleSays) {
  // Random texts run in the kBest pass from every tenth start; the short edge texts below run from
  // every start in each pass the processor has.
  for (std::uint64_t seed = 1; seed <= 10; ++seed)
    for (std::size_t max : {std::size_t{127}, std::size_t{66}, std::size_t{31}})
      ExpectMarkedPasses(RandomText(seed, 20000), max, 10, PiecePass::kBest);
  const std::string edges[] = {
      std::string(126, 'a') + "\r\n#1\r\n",
      std::string(127, 'a') + "\r\n#1\r\n",
      std::string(128, 'a') + "\r\n#1\r\n",
      std::string(127, 'a') + "#x" + std::string(200, 'b') + "\r\n",
      std::string(63, 'a') + "\n#1\r\n",
      std::string(64, 'a') + "\n#1\r\n",
      std::string(63, 'a') + "\n#" + std::string(70, 'x') + "\r\n",
      std::string(127, 'a') + "\n#" + std::string(300, 'x') + "\n",
      std::string(200, '\n') + "#\n",
      std::string(500, 'z'),
  };
  for (const std::string& raw : edges)
    for (const PiecePass pass :
         {PiecePass::kBytes, PiecePass::kSse2, PiecePass::kAvx2})
      if (HasPiecePass(pass)) ExpectMarkedPasses(raw, 127, 1, pass);
}

}  // namespace
}  // namespace zv

namespace zv {
namespace {

TEST(PieceScan, FindNeedleAsFindOverRandomTexts) {
  // Small alphabets make first and last bytes meet often without the
  // rest; every length and place around the 16- and 32-byte steps.
  std::uint64_t state = 99;
  auto next = [&state](std::uint32_t below) {
    // Unsigned arithmetic wraps by definition, so the sequence is the same in every run. The upper
    // 31 bits are used, as the low bits of such a generator repeat quickly.
    state = state * 2862933555777941757u + 3037000493u;
    return static_cast<std::uint32_t>(state >> 33) % below;
  };
  for (int round = 0; round < 3000; ++round) {
    const std::uint32_t letters = 2 + next(3);
    // Lengths from 0 up to 89 or 299 include empty texts and texts shorter than the needle.
    std::string text(next(round % 2 == 0 ? 90 : 300), 'a');
    for (char& c : text) c = static_cast<char>('a' + next(letters));
    std::string needle(1 + next(20), 'a');
    for (char& c : needle) c = static_cast<char>('a' + next(letters));
    // This byte does not occur in the text, so such a needle must be reported as not found.
    if (next(4) == 0) needle[0] = '\x94';
    const std::size_t want = std::string_view(text).find(needle);
    // FindNeedle reports no match as the text's size, so npos is translated before comparing.
    ASSERT_EQ(
        FindNeedle(text.data(), text.size(), needle.data(), needle.size()),
        want == std::string_view::npos ? text.size() : want)
        << text << " " << needle;
  }
  // Drawn needles have at least one byte, so the empty one, which matches at 0, needs its own
  // check.
  EXPECT_EQ(FindNeedle("abc", 3, "", 0), 0u);
}

}  // namespace
}  // namespace zv
