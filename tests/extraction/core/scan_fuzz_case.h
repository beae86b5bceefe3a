// One case of the scanner fuzzer, also replayed by a core test: the
// input's bytes become a capture log and an existing accumulation file;
// the piece reader, the index and the three scans are checked against a
// plain model of the rules, written for clarity rather than speed.
//
// Input: byte 0 chooses the store modes (bit 0 mail, bit 1 board, bit 2
// other: set is "NEW") and, by bits 3 and 4, the scan run again with an
// index cache, bytes 1 and 2 the length of the capture log,
// which follows; the rest is the accumulation file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "extraction/core/index_cache.h"
#include "extraction/core/index_file.h"
#include "extraction/core/scanners.h"
#include "foundation/core/dos_text.h"
#include "resources/core/sjis_texts.h"

namespace zv::test {

namespace model {

// Text-mode line reads of a whole file; its final 0x1A bytes close it.
inline std::vector<std::string> Pieces(std::string_view raw, std::size_t max) {
  while (!raw.empty() && raw.back() == '\x1a') raw.remove_suffix(1);
  std::vector<std::string> out;
  std::string cur;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const char c = raw[i];
    if (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
    cur += c;
    if (c == '\n' || cur.size() == max) {
      out.push_back(cur);
      cur.clear();
    }
  }
  if (!cur.empty()) out.push_back(cur);
  return out;
}

inline std::string Disk(std::string_view piece) {
  std::string out;
  for (char c : piece)
    out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// What goes between a file's text and a header appended to it: a line
// end when the text (before its final 0x1A bytes) ends inside a line.
inline std::string LineEndBefore(std::string_view acc) {
  while (!acc.empty() && acc.back() == '\x1a') acc.remove_suffix(1);
  return acc.empty() || acc.back() == '\n' ? "" : "\r\n";
}

inline bool Stop(char c) { return c == '\n' || c == ' ' || c == '/'; }

// The index file's bytes for an accumulation file.
inline std::string IndexBytes(std::string_view acc) {
  std::string out;
  for (const std::string& p : Pieces(acc, 127)) {
    if (p[0] != '#') continue;
    std::size_t n = 0;
    while (n < p.size() && !Stop(p[n])) ++n;
    out += p.substr(0, n) + "\r\n";
  }
  return out;
}

// The text of a line up to its first stop.
inline std::string UpToStop(std::string_view l) {
  std::string out;
  for (char c : l) {
    if (Stop(c)) break;
    out += c;
  }
  return out;
}

// Whole tokens: the first token of each index line, of which the reader
// keeps 30 bytes; a kept token of 30 bytes may have been longer.
inline bool Stored(std::string_view line, std::string_view index_bytes) {
  const std::string number = UpToStop(line);
  bool line_start = true;
  for (const std::string& p : Pieces(index_bytes, 31)) {
    const bool first = line_start;
    line_start = p.back() == '\n';
    if (!first) continue;
    std::size_t b = 0;
    while (b < p.size() && Stop(p[b])) ++b;
    std::string token = UpToStop(std::string_view(p).substr(b));
    if (token.size() > 30) token.resize(30);
    if (token.empty()) continue;
    if (token.size() == 30 ? number.starts_with(token) : number == token)
      return true;
  }
  return false;
}

// The digits after a leading "#"; false when there are none.
inline bool Digits(std::string_view l, std::string* digits) {
  digits->clear();
  for (std::size_t i = 1; i < l.size() && l[0] == '#'; ++i) {
    if (l[i] < '0' || l[i] > '9') break;
    *digits += l[i];
  }
  return !digits->empty();
}

// By value when both have digits (the shorter padded with zeros), else
// by bytes over the length of last.
inline bool Greater(std::string_view l, std::string_view last) {
  std::string a, b;
  if (Digits(l, &a) && Digits(last, &b)) {
    while (a.size() < b.size()) a.insert(0, 1, '0');
    while (b.size() < a.size()) b.insert(0, 1, '0');
    return a > b;
  }
  for (std::size_t i = 0; i < last.size(); ++i) {
    if (i == l.size()) return false;
    const auto x = static_cast<unsigned char>(l[i]);
    const auto y = static_cast<unsigned char>(last[i]);
    if (x != y) return x > y;
  }
  return false;
}

inline bool Prompt(std::string_view l) {
  return l.starts_with(sjis::kPromptCommand) ||
         l.starts_with(sjis::kPromptNumberOrCommand);
}

inline std::string Token(std::string_view l) {
  const std::size_t e = l.find_first_of(" /");
  return std::string(e == std::string_view::npos ? l : l.substr(0, e));
}

// What a scan appends, by the rules.
inline std::string Scan(std::string_view log, std::string_view kw,
                        std::string_view header, bool board,
                        const std::string* index) {
  std::string out, last = "#0", first, second;
  bool in = false, storing = false;
  int line = 0;
  for (const std::string& l : Pieces(log, 127)) {
    if (Prompt(l)) in = storing = false;
    const bool starts = l[0] == '#' && Greater(l, last);
    if (board) {
      if (starts) {
        storing = false;
        if (l.find(kw) != std::string::npos && !(index && Stored(l, *index))) {
          out += Disk(header);
          last = Token(l);
          storing = true;
        }
      }
    } else {
      if (starts) {
        storing = false;
        line = 0;
        in = true;
      }
      if (!in) continue;
      ++line;
      if (line == 1) first = l;
      if (line == 2) second = l;
      if (line == 3 && l.find(kw) != std::string::npos) {
        if (index && Stored(first, *index)) {
          in = storing = false;
        } else {
          out += Disk(header) + Disk(first) + Disk(second);
          last = Token(first);
          storing = true;
        }
      }
    }
    if (storing) out += Disk(l);
  }
  return out;
}

}  // namespace model

inline std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
inline void WriteAll(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs the case in dir (short, existing); an empty answer when every
// check held, else what failed.
inline std::string RunScanFuzzCase(const std::uint8_t* data, std::size_t size,
                                   const std::string& dir) {
  if (size < 3) return "";
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const unsigned modes = data[0];
  std::size_t log_size = data[1] | static_cast<std::size_t>(data[2]) << 8;
  if (log_size > size - 3) log_size = size - 3;
  const std::string log(all.substr(3, log_size));
  const std::string acc(all.substr(3 + log_size));
  const std::string log_path = dir + "/LOG";
  const std::string acc_path = dir + "/A.ADD";
  WriteAll(log_path, log);

  // The piece reader against the model.
  for (std::size_t max : {std::size_t{127}, std::size_t{31}}) {
    DosTextReader reader(max);
    if (!reader.Open(log_path)) return "log not opened";
    std::string_view piece;
    std::size_t n = 0;
    const std::vector<std::string> expected = model::Pieces(log, max);
    while (reader.Next(&piece)) {
      if (n >= expected.size() || piece != expected[n]) return "piece differs";
      ++n;
    }
    if (n != expected.size()) return "pieces missing";
  }

  // The index file and the tokens in memory against the model.
  WriteAll(acc_path, acc);
  IndexTokens tokens;
  if (!BuildIndexFile(acc_path, dir + "/I.IDX", &tokens)) return "no index";
  const std::string index = model::IndexBytes(acc);
  if (ReadAll(dir + "/I.IDX") != index) return "index file differs";
  for (const std::string& l : model::Pieces(log, 127)) {
    const bool stored = model::Stored(l, index);
    if (tokens.Matches(l) != stored) return "tokens differ";
    if (IsAlreadyStored(l, dir + "/I.IDX") != stored) return "index differs";
  }

  // The three scans against the model.
  ScanSetup setup{dir, dir, "06/12/95", {}};
  struct Scan {
    int (*run)(const ScanSetup&, std::string_view, std::string_view,
               ScanReport*);
    const char* fields;
    const char* prefix;
    bool board;
  };
  const Scan scans[] = {
      {&ExtractMail, "T,K,A.ADD,", "---<<Mail", false},
      {&ExtractBoardMessages, "1,T,K,A.ADD,", "---<<Message", true},
      {&ExtractOtherMessages, "1,T,K,A.ADD,", "---<<Other", false}};
  for (int i = 0; i < 3; ++i) {
    const bool fresh = (modes >> i & 1) != 0;
    WriteAll(acc_path, acc);
    const std::string entry =
        std::string(scans[i].fields) + (fresh ? "NEW" : "ADD");
    if (scans[i].run(setup, log_path, entry, nullptr) != kScanDone)
      return "scan failed";
    const std::string header = std::string(scans[i].prefix) + "06/12/95" +
                               std::string(sjis::kSelectingTextMark) + "\n";
    const std::string stored =
        model::Scan(log, "K", header, scans[i].board, fresh ? nullptr : &index);
    const std::string expected =
        fresh
            ? stored
            : acc + (stored.empty() ? "" : model::LineEndBefore(acc)) + stored;
    if (ReadAll(acc_path) != expected)
      return std::string("accumulation differs: ") + scans[i].prefix;
  }

  // One scan kind (bits 3 and 4) three times into the same file, keeping
  // the index in a cache as a run of many logs does: the same bytes as
  // rebuilding it each time.
  const Scan& again = scans[(modes >> 3 & 3) % 3];
  const bool fresh = (modes >> ((modes >> 3 & 3) % 3) & 1) != 0;
  const std::string first_entry =
      std::string(again.fields) + (fresh ? "NEW" : "ADD");
  const std::string add_entry = std::string(again.fields) + "ADD";
  const char* index_name = again.board              ? "/MSG.IDX"
                           : again.prefix[5] == 'M' ? "/MAIL.IDX"
                                                    : "/OTH.IDX";
  std::string rebuilt[2];
  for (int kept = 0; kept < 2; ++kept) {
    WriteAll(acc_path, acc);
    IndexCache cache;
    ScanSetup run = setup;
    if (kept) run.index_cache = &cache;
    for (int pass = 0; pass < 3; ++pass)
      if (again.run(run, log_path, pass == 0 ? first_entry : add_entry,
                    nullptr) != kScanDone)
        return "scan failed";
    rebuilt[kept] = ReadAll(acc_path) + ReadAll(dir + index_name);
  }
  if (rebuilt[0] != rebuilt[1])
    return std::string("index cache differs: ") + again.prefix;
  return "";
}

}  // namespace zv::test
