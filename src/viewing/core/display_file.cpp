#include "viewing/core/display_file.h"

#include <algorithm>
#include <fstream>

#include "foundation/core/dos_text.h"
#include "settings/core/date_templates.h"
#include "store/core/index_file.h"

#include "foundation/core/sjis_find.h"
#include "resources/core/sjis_texts.h"
#include "store/core/title_lines.h"

namespace zv {

DisplayIndex& SharedDisplayIndex() {
  static DisplayIndex index;
  return index;
}

namespace {

// Writes the display file and keeps the start of every display line in
// it. A display line is a piece of at most 127 bytes, as read; one that
// would end on the lead byte of a double-byte character ends a byte
// earlier, and that byte begins the next display line, so no character
// is drawn in two halves. The file's bytes are the pieces as they come.
class DisplayWriter {
 public:
  bool Open(const std::string& path, WriteFaults* faults) {
    writer_.set_faults(faults);
    if (!PathFits(path) ||
        !writer_.Open(path, WriteMode::kCreate, LinkRule::kRefuse))
      return false;
    starts_.assign(1, 0);
    open_.clear();
    return true;
  }
  void Write(std::string_view piece) {
    writer_.Write(piece);
    // The common piece: a whole line, or a long line's piece that ends
    // on a character boundary.
    if (open_.empty() &&
        (piece.ends_with('\n') ||
         (piece.size() == kTextPieceLength &&
          SjisFitLength(piece, kTextPieceLength) == kTextPieceLength))) {
      AddLine(piece.size(), piece.ends_with('\n'));
      return;
    }
    open_ += piece;
    CutOpenLine();
  }
  // Closes the file and hands the new display to the target; on a failed
  // source read or write the display is empty.
  bool Finish(bool read_ok, DisplayTarget target) {
    if (!open_.empty()) AddLine(open_.size(), false);  // the file's last bytes
    const bool ok = writer_.Close() && read_ok;
    if (!ok) starts_.assign(1, 0);
    target.index->starts = std::move(starts_);
    ++target.index->builds;
    target.scroll->top = 0;
    target.scroll->length = target.index->lines();
    return ok;
  }

 private:
  // A line end goes to disk as CR LF.
  void AddLine(std::size_t bytes, bool line_end) {
    starts_.push_back(starts_.back() + bytes + (line_end ? 1 : 0));
  }
  // Ends the display lines that open_ completes; what is left waits for
  // the rest of its line.
  void CutOpenLine() {
    while (true) {
      const bool line_end = open_.ends_with('\n');
      if (line_end && open_.size() <= kTextPieceLength) {
        AddLine(open_.size(), true);
        open_.clear();
        return;
      }
      if (!line_end && open_.size() < kTextPieceLength) return;
      const std::size_t cut = SjisFitLength(open_, kTextPieceLength);
      AddLine(cut, false);
      open_.erase(0, cut);
    }
  }

  DosTextWriter writer_;
  std::vector<std::uint64_t> starts_;
  std::string open_;  // bytes of the display line not yet ended
};

bool OpenSource(DosTextReader& reader, const std::string& path) {
  return PathFits(path) && reader.Open(path);
}

}  // namespace

NextPiece ReaderPieces(DosTextReader& reader) {
  return [&reader](std::string& piece) {
    std::string_view view;
    if (!reader.Next(&view)) return false;
    piece.assign(view);
    return true;
  };
}

void SelectMessagePieces(const NextPiece& next, std::string_view key,
                         const std::function<bool(std::string_view)>& write) {
  // The key is a whole number token: #1 never selects #12 or #123.
  if (key.ends_with('\n')) key.remove_suffix(1);
  HeaderPieces pieces(next);
  bool copying = false;
  bool number_line = false;  // the piece after a header line
  bool header = false;
  std::string piece;
  while (pieces.Next(piece, &header)) {
    // Every header ends a copy and may start the next matching message.
    if (header) {
      copying = false;
      number_line = true;
      continue;
    }
    if (number_line) copying = TitleToken(piece) == key;
    number_line = false;
    if (copying && !write(piece)) return;
  }
}

bool BuildMessageDisplay(const std::string& source, const std::string& display,
                         std::string_view key, DisplayTarget target) {
  DosTextReader reader(kTextPieceLength);
  if (!OpenSource(reader, source)) return false;
  DisplayWriter out;
  if (!out.Open(display, target.faults)) return false;
  SelectMessagePieces(ReaderPieces(reader), key,
                      [&out](std::string_view piece) {
                        out.Write(piece);
                        return true;
                      });
  return out.Finish(!reader.failed(), target);
}

std::optional<std::string> CollectMessageDisplay(const std::string& source,
                                                 std::string_view key) {
  DosTextReader reader(kTextPieceLength);
  if (!OpenSource(reader, source)) return std::nullopt;
  std::string bytes;
  SelectMessagePieces(ReaderPieces(reader), key,
                      [&bytes](std::string_view piece) {
                        bytes += piece;
                        if (piece.ends_with('\n'))
                          bytes.insert(bytes.size() - 1, 1, '\r');
                        return true;
                      });
  if (reader.failed()) return std::nullopt;
  return bytes;
}

bool BuildLogDisplay(const std::string& source, const std::string& display,
                     DisplayTarget target) {
  DosTextReader reader(kTextPieceLength);
  if (!OpenSource(reader, source)) return false;
  DisplayWriter out;
  if (!out.Open(display, target.faults)) return false;
  std::string_view piece;
  while (reader.Next(&piece)) out.Write(piece);
  return out.Finish(!reader.failed(), target);
}

std::optional<std::string> ReadDisplayRange(const std::string& display,
                                            std::uint64_t begin,
                                            std::uint64_t size) {
  std::ifstream file(display, std::ios::binary);
  if (!file) return std::nullopt;
  std::string bytes(size, '\0');
  file.seekg(static_cast<std::streamoff>(begin));
  file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(std::max<std::streamsize>(
      file.gcount(), 0)));  // a file cut short gives what it still holds
  return bytes;
}

namespace {

// [first, last) within the index.
std::pair<std::int64_t, std::int64_t> LineRange(const DisplayIndex& index,
                                                std::int64_t first,
                                                std::int64_t count) {
  first = std::max<std::int64_t>(first, 0);
  const std::int64_t last =
      std::min(index.lines(), first + std::max<std::int64_t>(count, 0));
  return {first, std::max(first, last)};
}

}  // namespace

std::optional<std::string> ReadDisplayBytes(const std::string& display,
                                            const DisplayIndex& index,
                                            std::int64_t first,
                                            std::int64_t count) {
  const auto [from, to] = LineRange(index, first, count);
  if (from >= to) return ReadDisplayRange(display, 0, 0);
  return ReadDisplayRange(display, index.starts[from],
                          index.starts[to] - index.starts[from]);
}

std::optional<std::vector<std::string>> ReadDisplayLines(
    const std::string& display, const DisplayIndex& index, std::int64_t first,
    std::int64_t count) {
  const auto [from, to] = LineRange(index, first, count);
  const auto bytes = ReadDisplayBytes(display, index, from, to - from);
  if (!bytes) return std::nullopt;
  std::vector<std::string> lines;
  if (from >= to) return lines;
  const std::uint64_t begin = index.starts[from];
  for (std::int64_t i = from; i < to; ++i) {
    const std::uint64_t at = index.starts[i] - begin;
    if (at >= bytes->size()) break;
    std::string_view line = std::string_view(*bytes).substr(
        at, index.starts[i + 1] - index.starts[i]);
    if (line.ends_with("\r\n")) line.remove_suffix(2);
    lines.emplace_back(line);
  }
  return lines;
}

std::int64_t DisplayLineAt(const DisplayIndex& index, std::uint64_t offset) {
  if (index.lines() == 0) return 0;
  const auto after =
      std::upper_bound(index.starts.begin(), index.starts.end() - 1, offset);
  return std::max<std::int64_t>(after - index.starts.begin() - 1, 0);
}

}  // namespace zv
