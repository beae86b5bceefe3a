/*
 * Splits archive text into messages, each a header line with its kind and date and the lines below
 * it. MessageFromBytes takes bytes already cut to one message and trusts their first line as the
 * header; ArchiveReader finds the borders itself while reading a file. A border needs two lines,
 * the header mark and then a number line, so the reader holds up to two things between calls: a
 * header already consumed and one line read ahead. Open and Seek drop both, as they belong to the
 * old position.
 */
#include "store/core/archive_messages.h"

#include "resources/core/sjis_texts.h"

namespace zv {

std::string_view HeaderPrefixOf(KeywordSet kind) {
  return kind == KeywordSet::kMail    ? sjis::kMailHeaderPrefix
         : kind == KeywordSet::kBoard ? sjis::kBoardHeaderPrefix
                                      : sjis::kOtherHeaderPrefix;
}

// The kinds rank mail, board, other, whatever their places in the header: a mail prefix wins even
// behind a board prefix. That is why the pass may stop once first[0] is set, but not at another
// kind. Up to 8 bytes after the prefix become the date, unchecked; without a prefix the date is
// emptied.
std::optional<KeywordSet> HeaderKind(std::string_view header,
                                     std::string* date) {
  // The three prefixes differ within their own length: none is found
  // inside another. They share their start, so one pass over its places
  // finds where each stands first.
  const std::pair<std::string_view, KeywordSet> prefixes[] = {
      {sjis::kMailHeaderPrefix, KeywordSet::kMail},
      {sjis::kBoardHeaderPrefix, KeywordSet::kBoard},
      {sjis::kOtherHeaderPrefix, KeywordSet::kOther}};
  constexpr std::string_view kShared = "---<<";
  static_assert(sjis::kMailHeaderPrefix.starts_with(kShared) &&
                sjis::kBoardHeaderPrefix.starts_with(kShared) &&
                sjis::kOtherHeaderPrefix.starts_with(kShared));
  std::size_t first[3] = {std::string_view::npos, std::string_view::npos,
                          std::string_view::npos};
  // Each place holds "<<" after "---"; "<" is the rarer byte.
  constexpr std::size_t kLt = 3;  // where the first "<" stands in it
  for (std::size_t q = header.find('<', kLt);
       q != std::string_view::npos && first[0] == std::string_view::npos;
       q = header.find('<', q + 1)) {
    const std::size_t at = q - kLt;
    if (header.compare(at, kShared.size(), kShared) != 0) continue;
    const std::string_view rest = header.substr(at);
    for (std::size_t k = 0; k < 3; ++k)
      if (first[k] == std::string_view::npos &&
          rest.starts_with(prefixes[k].first))
        first[k] = at;
  }
  for (std::size_t k = 0; k < 3; ++k) {
    if (first[k] == std::string_view::npos) continue;
    if (date) *date = header.substr(first[k] + prefixes[k].first.size(), 8);
    return prefixes[k].second;
  }
  if (date) date->clear();
  return std::nullopt;
}

// The mark counts only when it lies whole within one piece of the line. With 127-byte pieces and a
// 25-byte mark, one at 102 ends at 126 and counts; one at 103 ends at 127, in the next piece, and
// does not. Later marks in the line are still tried.
bool IsHeaderLine(std::string_view line) {
  const std::string_view mark = sjis::kSelectingTextMarkAsRead;
  for (std::size_t at = line.find(mark); at != std::string_view::npos;
       at = line.find(mark, at + 1)) {
    if (at / kTextPieceLength == (at + mark.size() - 1) / kTextPieceLength)
      return true;
  }
  return false;
}

ArchiveMessage MessageFromBytes(std::string_view bytes, std::uint64_t offset) {
  ArchiveMessage message;
  MessageFromBytes(bytes, offset, &message);
  return message;
}

// Strings already in message->lines are assigned over, so a message reused in a loop keeps their
// room; the resize at the end drops those left from a longer one. A final LF adds no empty line,
// and empty bytes give an empty header.
void MessageFromBytes(std::string_view bytes, std::uint64_t offset,
                      ArchiveMessage* message) {
  message->header_offset = offset;
  std::size_t lines = 0;
  bool first = true;
  while (!bytes.empty()) {
    const std::size_t lf = bytes.find('\n');
    std::string_view line = bytes.substr(0, lf);
    // CR LF is the line end; a lone CR is text.
    if (lf != std::string_view::npos && line.ends_with('\r'))
      line.remove_suffix(1);
    if (first)
      message->header = line;
    else if (lines < message->lines.size())
      message->lines[lines++] = line;
    else
      message->lines.emplace_back(line), ++lines;
    first = false;
    if (lf == std::string_view::npos) break;
    bytes.remove_prefix(lf + 1);
  }
  if (first) message->header.clear();
  message->lines.resize(lines);
  message->kind = HeaderKind(message->header, &message->header_date);
}

bool ArchiveReader::Open(const std::string& path) {
  have_header_ = have_ahead_ = false;
  return reader_.Open(path);
}

bool ArchiveReader::Seek(std::uint64_t header_offset) {
  have_header_ = have_ahead_ = false;
  return reader_.Seek(header_offset);
}

// Reads on for a target up to 65,536 bytes ahead and seeks for one behind or farther. The position
// counts from the line read ahead, if there is one, since the file itself already stands past it.
bool ArchiveReader::SeekAhead(std::uint64_t header_offset) {
  // Past this distance one new buffer costs less than reading on.
  constexpr std::uint64_t kReadOnLimit = 64 << 10;
  if (have_header_ && header_offset_ == header_offset) return true;
  const std::uint64_t at = have_ahead_ ? ahead_offset_ : reader_.position();
  if (header_offset < at || header_offset - at > kReadOnLimit)
    return Seek(header_offset);
  std::string line;
  std::uint64_t offset = 0;
  while (NextLine(&line, &offset)) {
    if (offset == header_offset) {
      header_ = line;
      header_offset_ = offset;
      have_header_ = IsHeaderLine(line);
      // The line is consumed by now, so if it is no header the reader must go back for Next to see
      // it.
      return have_header_ || Seek(header_offset);
    }
    if (offset > header_offset) break;
  }
  return Seek(header_offset);
}

// Hands out the line read ahead first, otherwise joins pieces up to the line end; the offset is
// that of the first piece.
bool ArchiveReader::NextLine(std::string* line, std::uint64_t* offset) {
  if (have_ahead_) {
    have_ahead_ = false;
    line->swap(ahead_);
    *offset = ahead_offset_;
    return true;
  }
  TextPiece piece;
  if (!reader_.Next(&piece)) return false;
  *offset = piece.offset;
  line->assign(piece.text);
  while (!piece.line_end && reader_.Next(&piece)) line->append(piece.text);
  if (!line->empty() && line->back() == '\n') line->pop_back();
  return true;
}

// Only peeks: the line stays in ahead_ and NextLine returns it next, so the number line becomes
// the message's first line. At the end of the file the answer is false.
bool ArchiveReader::NumberLineFollows() {
  if (!have_ahead_) have_ahead_ = NextLine(&ahead_, &ahead_offset_);
  return have_ahead_ && ahead_.starts_with('#');
}

bool ArchiveReader::Next(ArchiveMessage* message) {
  std::string line;
  std::uint64_t offset = 0;
  while (!have_header_) {
    if (!NextLine(&line, &offset)) return false;
    if (IsHeaderLine(line) && NumberLineFollows()) {
      header_ = line;
      header_offset_ = offset;
      have_header_ = true;
    }
  }
  message->header = header_;
  message->header_offset = header_offset_;
  message->kind = HeaderKind(header_, &message->header_date);
  message->lines.clear();
  // Cleared before the lines are read, so that after the last message the next call finds no
  // header and returns false.
  have_header_ = false;
  while (NextLine(&line, &offset)) {
    if (IsHeaderLine(line) && NumberLineFollows()) {
      header_ = line;
      header_offset_ = offset;
      have_header_ = true;
      break;
    }
    message->lines.push_back(line);
  }
  return true;
}

}  // namespace zv
