#include "store/core/index_file.h"

#include <cstring>

#include "foundation/core/file_system.h"
#include "resources/core/sjis_texts.h"
#include "settings/core/date_templates.h"

namespace zv {

namespace {

bool IsIndexStop(char c) { return c == '\n' || c == ' ' || c == '/'; }

}  // namespace

bool HoldsHeaderMark(std::string_view piece) {
  // Most pieces have no ">" at all.
  return std::memchr(piece.data(), '>', piece.size()) != nullptr &&
         piece.find(sjis::kSelectingTextMarkAsRead) != std::string_view::npos;
}

std::string_view LastPieceOf(std::string_view bytes) {
  if (bytes.empty()) return bytes;
  const std::size_t search =
      bytes.back() == '\n' ? bytes.size() - 1 : bytes.size();
  const void* lf =
      search == 0 ? nullptr : ::memrchr(bytes.data(), '\n', search);
  const std::size_t start =
      lf ? static_cast<std::size_t>(static_cast<const char*>(lf) -
                                    bytes.data()) +
               1
         : 0;
  const std::string_view line = bytes.substr(start);
  // CR LF is one byte of the piece's text.
  const std::size_t text = line.size() - (line.ends_with("\r\n") ? 1 : 0);
  if (text <= kTextPieceLength) return line;
  return line.substr((text - 1) / kTextPieceLength * kTextPieceLength);
}

std::string_view NumberTokenText(std::string_view piece) {
  std::size_t n = 0;
  while (n < piece.size() && !IsIndexStop(piece[n])) ++n;
  return piece.substr(0, n);
}

std::string_view NumberToken(std::string_view piece) {
  std::size_t n = 0;
  while (n < piece.size() && piece[n] != ' ' && piece[n] != '/') ++n;
  return piece.substr(0, n);
}

namespace {

// The identities of a file's messages, piece by piece: a number line
// is the piece after a header (a piece holding the mark); a mail or
// other message's key waits for the two pieces after its number line.
// They are appended as read and tested all at once at the end, in a
// table sized once for the whole file.
class KeyReader {
 public:
  KeyReader(KeyRule rule, HeldMessages* held) : rule_(rule), held_(held) {}
  // Whether pieces may be passed over: none is awaited.
  bool idle() const { return !number_[0] && !number_[1]; }
  // Pieces were passed over, the last of them `last`.
  void Passed(std::string_view last) { mark_ = HoldsHeaderMark(last); }
  void Piece(std::string_view piece) {
    const bool starts = mark_ && piece[0] == '#';
    mark_ = HoldsHeaderMark(piece);
    if (number_[1]) Add(FirstLinesKey(before_[1], before_[0], piece));
    if (starts && rule_ == KeyRule::kNumberToken) {
      Add(NumberTokenKey(piece));
      number_[1] = number_[0] = false;
      return;
    }
    number_[1] = number_[0];
    before_[1].swap(before_[0]);
    number_[0] = starts;
    if (starts || number_[1]) before_[0].assign(piece);
  }
  // The end of the file: a number line without two pieces after it.
  void End() {
    if (number_[1]) Add(FirstLinesKey(before_[1], before_[0], {}));
    if (number_[0]) Add(FirstLinesKey(before_[0], {}, {}));
    held_->Index();
  }

 private:
  void Add(const MessageKey& key) { held_->Append(key); }

  KeyRule rule_;
  HeldMessages* held_;
  bool mark_ = false;                // the previous piece holds the mark
  bool number_[2] = {false, false};  // pieces 1 and 2 back are number lines
  std::string before_[2];            // their text, where needed
};

enum class ReadResult { kWhole, kUnopened, kCutShort };

ReadResult ReadKeys(std::string_view accumulation_path, KeyRule rule,
                    HeldMessages* held) {
  held->clear();
  DosTextReader accumulation(kTextPieceLength);
  const bool has_content =
      PathFits(accumulation_path) && accumulation.Open(accumulation_path);
  // One that is there but cannot be read still holds its messages:
  // taking it as empty would store every one of them again.
  if (!has_content && PathFits(accumulation_path) &&
      FileExistenceCode(accumulation_path) != kFileNotFound)
    return ReadResult::kUnopened;
  // No accumulation file yet: nothing is stored.
  if (!has_content) return ReadResult::kWhole;
  KeyReader keys(rule, held);
  std::string_view piece;
  for (;;) {
    if (keys.idle()) {
      const std::string_view passed = accumulation.SkipPieces(kNumberLeads);
      if (!passed.empty()) keys.Passed(LastPieceOf(passed));
    }
    if (!accumulation.Next(&piece)) break;
    keys.Piece(piece);
  }
  keys.End();
  return accumulation.failed() ? ReadResult::kCutShort : ReadResult::kWhole;
}

}  // namespace

bool WriteIndexFile(std::string_view index_path, const HeldMessages& held,
                    WriteFaults* faults, std::size_t from, WriteMode mode,
                    std::size_t to) {
  DosTextWriter index;
  index.set_faults(faults);
  if (!PathFits(index_path) || !index.Open(index_path, mode, LinkRule::kRefuse))
    return false;
  std::string block;
  const bool read = held.ForEachKey(from, to, [&](const MessageKey& key) {
    AppendKeyText(key, &block);
    block += "\r\n";
    if (block.size() >= 60000) {
      index.WriteBytes(block);
      block.clear();
    }
  });
  index.WriteBytes(block);
  // Its lines cut short would be the index of no file.
  const bool closed = index.Close();
  return read && closed;
}

bool ReadHeldMessages(std::string_view accumulation_path, KeyRule rule,
                      HeldMessages* held) {
  return ReadKeys(accumulation_path, rule, held) == ReadResult::kWhole;
}

bool BuildIndexFile(std::string_view accumulation_path,
                    std::string_view index_path, KeyRule rule,
                    HeldMessages* held, WriteFaults* faults) {
  HeldMessages own;
  if (!held) held = &own;
  const ReadResult read = ReadKeys(accumulation_path, rule, held);
  if (read == ReadResult::kUnopened) return false;
  // A work file that cannot be written fails the first run already, not
  // only once the accumulation file is there.
  return WriteIndexFile(index_path, *held, faults) &&
         read == ReadResult::kWhole;
}

bool IsAlreadyStored(const MessageKey& key, std::string_view index_path) {
  DosTextReader index(kTextPieceLength);
  if (!PathFits(index_path) || !index.Open(index_path)) return false;
  const std::string line = KeyText(key) + "\n";
  std::string_view piece;
  while (index.Next(&piece))
    if (piece == line) return true;
  return false;
}

}  // namespace zv
