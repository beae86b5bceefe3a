#include "export/core/stored_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "export/core/mail_threads.h"
#include "resources/core/sjis_texts.h"
#include "support/core/temp_dir.h"

namespace zv {
namespace {

// What ArchiveReader gives of a file: every message's offset, header
// and lines.
std::vector<std::string> ReadByLines(const std::string& path) {
  std::vector<std::string> out;
  ArchiveReader reader;
  if (!reader.Open(path)) return out;
  ArchiveMessage m;
  while (reader.Next(&m)) {
    std::string text = std::to_string(m.header_offset) + "|" + m.header;
    for (const std::string& line : m.lines) text += "|" + line;
    out.push_back(text);
  }
  return out;
}

std::vector<std::string> ReadByBlocks(const std::string& path) {
  std::vector<std::string> out;
  StoredMessages reader;
  if (!reader.Open(path)) return out;
  ArchiveMessage m;
  std::string_view bytes;
  while (reader.Next(&m, &bytes)) {
    std::string text = std::to_string(m.header_offset) + "|" + m.header;
    for (const std::string& line : m.lines) text += "|" + line;
    out.push_back(text);
    EXPECT_TRUE(bytes.starts_with(m.header)) << text;
  }
  EXPECT_FALSE(reader.failed());
  return out;
}

const std::string kHeader = std::string(sjis::kBoardHeaderPrefix) + "06/12/95" +
                            std::string(sjis::kSelectingTextMark);

// The block reader finds the messages, lines and offsets the line
// reader finds, on the shapes where they could part: line ends, marks
// at the ends of pieces, header lines without a number line, a final
// run of end-of-file marks, text before the first header.
TEST(StoredMessages, GivesWhatTheLineReaderGives) {
  const std::string mark(sjis::kSelectingTextMarkAsRead);
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"no header", "text\r\nmore\r\n"},
      {"text before, CR LF",
       "junk\r\n" + kHeader + "\r\n#1 a\r\nline\r\n" + kHeader + "\r\n#2\r\n"},
      {"lone LF and lone CR", kHeader + "\n#1 a\rb\nline\r\r\n"},
      {"header without number line",
       kHeader + "\r\n#1\r\n" + kHeader + "\r\nnot a number\r\nx\r\n"},
      {"header last, no line after", kHeader + "\r\n#1\r\n" + kHeader},
      {"header then end", kHeader + "\r\n#1\r\n" + kHeader + "\r\n"},
      {"final marks", kHeader + "\r\n#1\r\nend\r\n\x1a\x1a"},
      {"final marks, no line end", kHeader + "\r\n#1\r\nend\x1a"},
      {"marks inside", kHeader + "\r\n#1\x1a\r\n\x1a" + "x\r\n"},
      {"mark across a piece", std::string(110, 'a') + mark + "\r\n#1\r\n"},
      {"mark at a piece's start", std::string(127, 'a') + mark + "\r\n#1\r\n"},
      {"mark in the second place",
       std::string(110, 'a') + mark + "b" + mark + "\r\n#1\r\n"},
      {"number line a header", kHeader + "\r\n#" + kHeader + "\r\n#2\r\n"},
      {"no line end at all", kHeader + "\r\n#1 x"},
  };
  test::TempDir dir;
  for (const auto& c : cases) {
    dir.Write("F.ADD", c.bytes);
    EXPECT_EQ(ReadByBlocks(dir.File("F.ADD")), ReadByLines(dir.File("F.ADD")))
        << c.what;
  }
}

// Files larger than a block, a message larger than a block, and a
// header line cut by a block's end: nothing lost or joined.
TEST(StoredMessages, GoesOnAcrossBlocks) {
  std::string file = "before\r\n";
  for (int i = 0; i < 30000; ++i) {
    file += kHeader + "\r\n#" + std::to_string(i) + " t\r\n";
    file += std::string(static_cast<std::size_t>(i % 97), 'x') + "\r\n";
    if (i == 777) file += std::string(3 << 20, 'y') + "\r\n";
  }
  test::TempDir dir;
  dir.Write("F.ADD", file);
  const std::vector<std::string> blocks = ReadByBlocks(dir.File("F.ADD"));
  EXPECT_EQ(blocks.size(), 30000u);
  EXPECT_EQ(blocks, ReadByLines(dir.File("F.ADD")));
}

// Every title the thread rules take for a reply is one MayBeReply
// does not pass over, wherever the marks stand in the bytes (the test
// reads them 16 bytes at a time).
TEST(MayBeReply, FindsEveryReplyMark) {
  const char* replies[] = {"Re: x",
                           "RE:x",
                           "re#12",
                           "\x82\x71\x82\x64\x81\x46 x",
                           "\x82\x92\x82\x85\x81\x94\x82\x50",
                           "R\x82\x85:x",
                           "\x82\x71"
                           "e\x81\x46"};
  for (const char* reply : replies) {
    for (std::size_t before = 0; before < 40; ++before) {
      for (std::size_t after = 0; after < 20; ++after) {
        const std::string text =
            std::string(before, 'a') + reply + std::string(after, 'b');
        EXPECT_TRUE(MayBeReply(text)) << before << " " << reply;
      }
    }
  }
  for (const char* other : {"", "Re", "Re x: y", "R e:", "12:30 #1 title",
                            "\x82\x71\x81\x46", "abc\x81"})
    EXPECT_FALSE(MayBeReply(other)) << other;
}

}  // namespace
}  // namespace zv
