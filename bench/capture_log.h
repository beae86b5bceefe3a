// The synthetic capture logs of the benchmarks: mail displays (40 %),
// board messages (a third with the board keyword, every fifth an other
// message), prompts, messages read twice and long lines; and monthly
// accumulation files of stored mail.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "bench_support.h"
#include "resources/core/sjis_texts.h"

namespace zv::bench {

inline const std::string kMailKeyword(zv::sjis::kSenderMark);
inline const std::string kBoardKeyword(zv::sjis::kDefaultBoardKeyword);
inline const std::string kOtherKeyword(zv::sjis::kDefaultOtherKeyword);

inline std::string Number(std::uint64_t n) {
  std::string s = "#";
  s += std::to_string(n);
  return s;
}

inline std::string BodyLine(Random& r) {
  static const std::string words[] = {
      "\x82\xb1\x82\xf1\x82\xc9\x82\xbf\x82\xcd",
      "ZORVIK",
      "BBS",
      "\x83\x81\x83\x62\x83\x5a\x81\x5b\x83\x57",
      "capture",
      "12:30",
      "\x81\x9a",
      "log"};
  std::string line;
  const std::uint32_t count = 3 + r.Next(12);
  for (std::uint32_t i = 0; i < count; ++i) line += words[r.Next(8)] + " ";
  return line + "\r\n";
}

// Blocks until the log has size bytes. Numbers go on from number, so
// that later logs hold new messages.
inline void WriteLog(const std::string& path, std::uint64_t size, Random& r,
                     std::uint64_t& number) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::uint64_t written = 0;
  std::string last_block;
  const std::string prompt =
      std::string(zv::sjis::kPromptNumberOrCommand) + " (1-99)>\r\n";
  while (written < size) {
    std::string block;
    const std::uint32_t kind = r.Next(10);
    if (kind < 4) {  // a mail display
      block = Number(++number) + " 95/06/12 14:30 subject\r\n";
      block += "\x8c\x8f\x96\xbc\x81\x46 hello\r\n";
      block += kMailKeyword + "ZV" + std::to_string(r.Next(99999)) + "\r\n";
      for (std::uint32_t i = r.Next(8); i > 0; --i) block += BodyLine(r);
    } else if (kind < 8) {  // a board message, a third with the keyword
      block = Number(++number) + " " +
              (r.Next(3) == 0 ? kBoardKeyword : std::string("topic")) +
              " title\r\n";
      // Every fifth is an other message: its keyword in the third line.
      block += BodyLine(r);
      block += r.Next(5) == 0 ? kOtherKeyword + "\r\n" : BodyLine(r);
      for (std::uint32_t i = r.Next(9); i > 0; --i) block += BodyLine(r);
    } else if (kind == 8) {  // a long line
      block = std::string(300 + r.Next(400), 'x') + "\r\n";
    } else {  // the previous message read again
      block = last_block;
    }
    block += prompt;
    if (kind < 8) last_block = block;
    out.write(block.data(), static_cast<std::streamsize>(block.size()));
    written += block.size();
  }
}

inline void WriteLog(const std::string& path, std::uint64_t size) {
  Random r;
  std::uint64_t number = 1000000;
  WriteLog(path, size, r, number);
}

// An accumulation file of n stored mail messages of June 1995, each
// with its sender and document name (a line of the title list).
inline void WriteMailAccumulation(const std::string& path, int n) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  Random r;
  for (int i = 0; i < n; ++i) {
    out << "---<<Mail06/12/95>>--- Selecting Text ---------------\r\n"
        << Number(500000 + static_cast<std::uint64_t>(i))
        << " 95/06/01 old\r\nsubject\r\n"
        << kMailKeyword << "ZV1\r\n"
        << zv::sjis::kDocumentNameMark << "DOC" << i << "\r\n"
        << BodyLine(r) << BodyLine(r);
  }
}

}  // namespace zv::bench
