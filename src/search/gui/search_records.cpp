#include "search/gui/search_records.h"

#include <algorithm>
#include <initializer_list>
#include <unordered_map>
#include <utility>

#include "archive/core/archive_files.h"
#include "store/core/title_lines.h"

namespace zv::gui {

namespace {

// A record: the file's place, then each field as its size and bytes;
// the sizes 7 bits a byte, the low ones first, the top bit set on all
// but the last.
constexpr int kFields = 4;  // header date, token, title, word
constexpr std::size_t kBlockBytes = 1 << 20;

void PutSize(std::size_t n, std::string* out) {
  for (; n >= 0x80; n >>= 7) out->push_back(static_cast<char>(n | 0x80));
  out->push_back(static_cast<char>(n));
}

// False when the bytes end before the size does.
bool GetSize(std::string_view bytes, std::size_t* at, std::size_t* n) {
  *n = 0;
  for (unsigned shift = 0; *at < bytes.size() && shift < 64; shift += 7) {
    const auto byte = static_cast<unsigned char>(bytes[(*at)++]);
    *n |= static_cast<std::size_t>(byte & 0x7f) << shift;
    if (byte < 0x80) return true;
  }
  return false;
}

// The size of the record that `bytes` start with; 0 when they end
// before it does.
std::size_t WholeRecordSize(std::string_view bytes) {
  std::size_t at = 0, n = 0;
  if (!GetSize(bytes, &at, &n)) return 0;
  for (int f = 0; f < kFields; ++f) {
    if (!GetSize(bytes, &at, &n) || bytes.size() - at < n) return 0;
    at += n;
  }
  return at;
}

// The word the find bar looks for: the first one found, as it stands.
std::string_view WordOf(const SearchResult& r) {
  if (r.matches.empty()) return {};
  return std::string_view(r.line).substr(r.matches[0].begin,
                                         r.matches[0].end - r.matches[0].begin);
}

}  // namespace

SearchReport SearchRecords::Search(const Settings& settings,
                                   const ArchiveQuery& query,
                                   const WordMatcher& words, int jobs,
                                   const SearchProgress& progress,
                                   SearchOutput sizes) {
  Clear();
  // The files listed once: a result's file is one of them, and the
  // searching threads only read their places.
  const std::vector<ArchiveFile> files = FindArchiveFiles(settings, query);
  std::unordered_map<std::string, std::size_t> places;
  for (const ArchiveFile& file : files) {
    places.emplace(file.path, paths_.size());
    paths_.push_back(file.path);
  }
  SearchOutput output = std::move(sizes);
  output.format = [&places](const SearchResult& r, std::string* out) {
    PutSize(places.at(r.file.path), out);
    for (std::string_view field :
         {std::string_view(r.header_date), std::string_view(r.token),
          std::string_view(r.title), WordOf(r)}) {
      PutSize(field.size(), out);
      out->append(field);
    }
  };
  output.write = [this](std::string_view text) { Take(text); };
  const SearchReport report =
      RunSearchIn(files, query, words, output, jobs, progress);
  carry_ = {};  // every record is whole by now
  rows_.shrink_to_fit();
  return report;
}

void SearchRecords::Clear() {
  paths_ = {};
  blocks_ = {};
  rows_ = {};
  carry_ = {};
}

void SearchRecords::Take(std::string_view output) {
  // The output comes in pieces that may cut a record: its start waits
  // for the rest.
  std::string joined;
  if (!carry_.empty()) {
    carry_.append(output);
    joined.swap(carry_);
    output = joined;
  }
  std::size_t at = 0;
  while (at < output.size()) {
    const std::size_t size = WholeRecordSize(output.substr(at));
    if (size == 0) break;
    Keep(output.substr(at, size));
    at += size;
  }
  carry_.assign(output.substr(at));
}

void SearchRecords::Keep(std::string_view record) {
  // A block never grows past its room, so that the records stay put.
  if (blocks_.empty() ||
      blocks_.back().capacity() - blocks_.back().size() < record.size()) {
    blocks_.emplace_back();
    blocks_.back().reserve(std::max(kBlockBytes, record.size()));
  }
  rows_.push_back(static_cast<std::uint64_t>(blocks_.size() - 1) << 32 |
                  blocks_.back().size());
  blocks_.back().append(record);
}

SearchRecords::Record SearchRecords::At(std::size_t row) const {
  const std::uint64_t start = rows_.at(row);
  const std::string_view bytes = blocks_[start >> 32];
  std::size_t at = start & 0xffffffffu, n = 0;
  Record record;
  GetSize(bytes, &at, &n);
  record.path = paths_[n];
  for (std::string_view* field :
       {&record.header_date, &record.token, &record.title, &record.word}) {
    GetSize(bytes, &at, &n);
    *field = bytes.substr(at, n);
    at += n;
  }
  return record;
}

std::string SearchRecords::ListLine(const Record& record) {
  std::string line(record.header_date);
  line += '\t';
  line += BlankTabs(record.token);
  line += '\t';
  line += BlankTabs(record.title);
  return line;
}

}  // namespace zv::gui
