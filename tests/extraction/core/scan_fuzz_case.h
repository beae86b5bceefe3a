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

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "extraction/core/index_cache.h"
#include "extraction/core/scanners.h"
#include "foundation/core/dos_text.h"
#include "resources/core/sjis_texts.h"
#include "store/core/index_file.h"
#include "store/core/message_identity.h"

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

// The text of a line up to its first stop.
inline std::string UpToStop(std::string_view l) {
  std::string out;
  for (char c : l) {
    if (Stop(c)) break;
    out += c;
  }
  return out;
}

inline bool IsDigit(char c) { return c >= '0' && c <= '9'; }

inline bool Mark(std::string_view p) {
  return p.find(sjis::kSelectingTextMarkAsRead) != std::string_view::npos;
}

// The number line without "#digits/digits" at its start.
inline std::string PastPosition(std::string_view l) {
  std::size_t d = 1;
  while (!l.empty() && l[0] == '#' && d < l.size() && IsDigit(l[d])) ++d;
  if (d == 1 || d + 1 >= l.size() || l[d] != '/' || !IsDigit(l[d + 1]))
    return std::string(l);
  std::size_t e = d + 1;
  while (e < l.size() && IsDigit(l[e])) ++e;
  return std::string(l.substr(e));
}

inline std::string NoEnd(std::string s) {
  if (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}

// A message's identity: a board's number token, a mail's or other's
// first three lines (lines missing at the file's end
// are empty).
inline MessageKey Key(bool board, const std::vector<std::string>& lines) {
  if (board) return TokenTextKey(UpToStop(lines[0]));
  auto at = [&](std::size_t i) {
    return i < lines.size() ? NoEnd(lines[i]) : std::string();
  };
  return LinePartsKey(NoEnd(PastPosition(lines[0])), at(1), at(2));
}

// The identities of a file's messages: of each piece that follows a
// piece holding the mark and begins with "#", with the two pieces after
// it; each once, in file order.
inline std::vector<MessageKey> FileKeys(std::string_view acc, bool board) {
  const std::vector<std::string> p = Pieces(acc, 127);
  std::vector<MessageKey> keys;
  for (std::size_t i = 1; i < p.size(); ++i) {
    if (!Mark(p[i - 1]) || p[i][0] != '#') continue;
    const std::vector<std::string> lines(
        p.begin() + static_cast<std::ptrdiff_t>(i),
        p.begin() + static_cast<std::ptrdiff_t>(std::min(i + 3, p.size())));
    const MessageKey k = Key(board, lines);
    if (std::find(keys.begin(), keys.end(), k) == keys.end()) keys.push_back(k);
  }
  return keys;
}

inline std::string IndexBytes(const std::vector<MessageKey>& keys) {
  std::string out;
  for (const MessageKey& k : keys) out += KeyText(k) + "\r\n";
  return out;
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

// The kinds of byte a shape tells apart.
inline char Kind(char c) {
  if (IsDigit(c)) return 'D';
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return 'A';
  return static_cast<unsigned char>(c) >= 0x80 ? 'J' : c;
}

// The first word's runs of kinds (seven at most), then "_" when a
// blank follows it, else "$".
inline std::string Shape(std::string_view l) {
  std::string word;
  std::size_t i = 1;
  char run = 0;
  for (; i < l.size() && l[i] != ' ' && l[i] != '\n'; ++i) {
    const char k = Kind(l[i]);
    if (!(k == run && (k == 'D' || k == 'A' || k == 'J'))) word += k;
    run = k;
  }
  if (word.size() > 7) word.resize(7);
  return word + (i < l.size() && l[i] == ' ' ? "_" : "$");
}

inline bool Prompt(std::string_view l) {
  return l.starts_with(sjis::kPromptCommand) ||
         l.starts_with(sjis::kPromptNumberOrCommand);
}

inline std::string Token(std::string_view l) {
  const std::size_t e = l.find_first_of(" /");
  return std::string(e == std::string_view::npos ? l : l.substr(0, e));
}

// What a scan appends, by the rules; held: the identities held before,
// to which those of the messages stored are added.
inline std::string Scan(std::string_view log, std::string_view kw,
                        std::string_view header, bool board,
                        std::vector<MessageKey>* held) {
  auto holds = [&](const MessageKey& k) {
    return std::find(held->begin(), held->end(), k) != held->end();
  };
  std::string out, current = "#0", shape, first, second;
  bool in = false, storing = false;
  int line = 0;
  for (const std::string& l : Pieces(log, 127)) {
    if (Prompt(l)) {
      in = storing = false;
      current = "#0";
      continue;
    }
    // A number line greater than the message being read ("#0" outside
    // one); inside a message, of its shape too.
    const bool starts =
        l[0] == '#' && Greater(l, current) && (!in || Shape(l) == shape);
    if (starts) {
      storing = false;
      in = true;
      line = 0;
      current = Token(l);
      shape = Shape(l);
      if (board && l.find(kw) != std::string::npos && !holds(Key(true, {l}))) {
        out += Disk(header);
        held->push_back(Key(true, {l}));
        storing = true;
      }
    }
    if (!board && in) {
      ++line;
      if (line == 1) first = l;
      if (line == 2) second = l;
      if (line == 3 && l.find(kw) != std::string::npos &&
          !holds(Key(false, {first, second, l}))) {
        out += Disk(header) + Disk(first) + Disk(second);
        held->push_back(Key(false, {first, second, l}));
        storing = true;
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

  // The index file and the identities in memory against the model.
  WriteAll(acc_path, acc);
  for (const bool board : {false, true}) {
    HeldMessages held;
    const KeyRule rule = board ? KeyRule::kNumberToken : KeyRule::kFirstLines;
    if (!BuildIndexFile(acc_path, dir + "/I.IDX", rule, &held))
      return "no index";
    const std::vector<MessageKey> keys = model::FileKeys(acc, board);
    if (held.keys() != keys) return "held messages differ";
    if (ReadAll(dir + "/I.IDX") != model::IndexBytes(keys))
      return "index file differs";
    for (const MessageKey& k : keys)
      if (!IsAlreadyStored(k, dir + "/I.IDX")) return "index misses a key";
    for (const std::string& l : model::Pieces(log, 127)) {
      const MessageKey k = model::Key(board, {l, l, l});
      if (held.Holds(k) !=
          (std::find(keys.begin(), keys.end(), k) != keys.end()))
        return "held test differs";
    }
  }

  // The three scans against the model; a second run of the same log
  // adds nothing.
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
    std::vector<MessageKey> held;
    if (!fresh) held = model::FileKeys(acc, scans[i].board);
    const std::string stored =
        model::Scan(log, "K", header, scans[i].board, &held);
    const std::string expected =
        fresh
            ? stored
            : acc + (stored.empty() ? "" : model::LineEndBefore(acc)) + stored;
    const std::string got = ReadAll(acc_path);
    if (got != expected)
      return std::string("accumulation differs: ") + scans[i].prefix;
    ScanReport again;
    if (scans[i].run(setup, log_path, std::string(scans[i].fields) + "ADD",
                     &again) != kScanDone)
      return "scan failed";
    if (again.stored != 0 || ReadAll(acc_path) != got)
      return std::string("a second run stored more: ") + scans[i].prefix;
  }

  // One scan kind (bits 3 and 4) three times into the same file (the
  // log, the file's own bytes as a log, the log again), keeping the
  // index in a cache as a run of many logs does: the same bytes as
  // rebuilding it each time.
  const Scan& again = scans[(modes >> 3 & 3) % 3];
  const bool fresh = (modes >> ((modes >> 3 & 3) % 3) & 1) != 0;
  const std::string first_entry =
      std::string(again.fields) + (fresh ? "NEW" : "ADD");
  const std::string add_entry = std::string(again.fields) + "ADD";
  const char* index_name = again.board              ? "/MSG.IDX"
                           : again.prefix[5] == 'M' ? "/MAIL.IDX"
                                                    : "/OTH.IDX";
  const std::string acc_log_path = dir + "/ACCLOG";
  WriteAll(acc_log_path, acc);
  std::string rebuilt[2];
  for (int kept = 0; kept < 2; ++kept) {
    WriteAll(acc_path, acc);
    IndexCache cache;
    ScanSetup run = setup;
    if (kept) run.index_cache = &cache;
    for (int pass = 0; pass < 3; ++pass)
      if (again.run(run, pass == 1 ? acc_log_path : log_path,
                    pass == 0 ? first_entry : add_entry, nullptr) != kScanDone)
        return "scan failed";
    rebuilt[kept] = ReadAll(acc_path) + ReadAll(dir + index_name);
  }
  if (rebuilt[0] != rebuilt[1])
    return std::string("index cache differs: ") + again.prefix;
  return "";
}

}  // namespace zv::test
