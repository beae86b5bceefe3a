/*
 * Cuts a file into messages through one sliding buffer. Open comes first; after that NextBytes
 * finds the first header if none is known, then the header that follows, and hands out a view of
 * the bytes between them, which Next turns into a message. Where FindHeader cannot decide from the
 * bytes at hand, ReadMore moves the kept bytes to the front of the buffer and appends more.
 * begin_, scan_ and len_ count within the buffer, and base_ turns them into file offsets.
 */
#include "export/core/stored_messages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include "foundation/core/dos_text.h"
#include "resources/core/sjis_texts.h"

namespace zv {

namespace {

constexpr std::size_t kBlock = 1 << 20;
constexpr char kEndOfFileMark = 0x1A;
constexpr std::string_view kMark = sjis::kSelectingTextMarkAsRead;

// The mark looked for with its table made once (memmem makes it anew at
// each call: per message, more than the search itself).
const char* FindMark(const char* from, const char* to) {
  static const std::boyer_moore_horspool_searcher searcher(kMark.begin(),
                                                           kMark.end());
  const char* const at = std::search(from, to, searcher);
  return at == to ? nullptr : at;
}

}  // namespace

StoredMessages::~StoredMessages() {
  if (fd_ >= 0) ::close(fd_);
}

bool StoredMessages::Open(const std::string& path) {
  if (fd_ >= 0) ::close(fd_);
  // O_NONBLOCK keeps the open of a FIFO without a writer from hanging; once the file is known to
  // be regular, the flag is taken off again.
  fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd_ < 0) return false;
  struct stat st {};
  if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode) ||
      ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd_);
    fd_ = -1;
    return false;
  }
  const auto size = static_cast<std::uint64_t>(st.st_size);
  // The spare byte leaves room for the read that meets the end: a file of 100 bytes gets a buffer
  // of 101, so that read returns 0 without the buffer being doubled first. It also keeps an empty
  // file's buffer from having size 0, which doubling could not enlarge.
  buffer_.resize(size + 1 < kBlock ? static_cast<std::size_t>(size) + 1
                                   : kBlock);
  len_ = begin_ = scan_ = 0;
  base_ = 0;
  have_header_ = at_end_ = failed_ = false;
  return true;
}

std::size_t StoredMessages::WholeEnd() const {
  // Once the file is read whole, a last line without a line feed counts as whole too.
  if (at_end_) return len_;
  const void* lf = len_ > begin_
                       ? ::memrchr(buffer_.data() + begin_, '\n', len_ - begin_)
                       : nullptr;
  return lf ? static_cast<std::size_t>(static_cast<const char*>(lf) -
                                       buffer_.data()) +
                  1
            : begin_;
}

StoredMessages::Found StoredMessages::FindHeader(std::size_t from,
                                                 std::size_t* at) const {
  const char* const data = buffer_.data();
  const std::size_t end = WholeEnd();
  std::size_t look = from;
  while (look + kMark.size() <= end) {
    const char* const hit = FindMark(data + look, data + end);
    if (!hit) break;
    const auto mark = static_cast<std::size_t>(hit - data);
    // `from` is a line start, so with no line feed between it and the mark, the line starts at
    // `from` itself.
    const void* before = ::memrchr(data + from, '\n', mark - from);
    const std::size_t line =
        before ? static_cast<std::size_t>(static_cast<const char*>(before) -
                                          data) +
                     1
               : from;
    // Within one piece of its line, as the pieces of a reader cut it.
    const std::size_t in_line = mark - line;
    // A mark whose first and last bytes fall into different pieces does not count. The search goes
    // on one byte further, since the same line may hold another mark that lies within one piece.
    if (in_line / kTextPieceLength !=
        (in_line + kMark.size() - 1) / kTextPieceLength) {
      look = mark + 1;
      continue;
    }
    const void* lf = ::memchr(data + mark, '\n', end - mark);
    if (!lf) break;  // the text's last line: no number line follows
    const std::size_t next =
        static_cast<std::size_t>(static_cast<const char*>(lf) - data) + 1;
    // The byte that decides, the first of the next line, is not in the buffer yet. The line's
    // start goes back to the caller, so the line is looked at again after more is read.
    if (next >= len_) {
      *at = line;
      return at_end_ ? Found::kNone : Found::kUndecided;
    }
    if (data[next] == '#') {
      *at = line;
      return Found::kHeader;
    }
    // Any further mark in this line would meet the same next line, so the rest of it is passed
    // over; the next line may hold a mark of its own.
    look = next;
  }
  // The lines before the last whole line's end hold no header; one
  // that a later mark may still turn up starts at that end.
  *at = std::max(from, end);
  return Found::kNone;
}

bool StoredMessages::ReadMore(std::size_t keep) {
  if (at_end_ || failed_) return false;
  // Moving the bytes ends every view handed out before. The file position stays the same: with
  // base_ 1000, begin_ 300 and keep 300, they become 1300 and 0.
  if (keep > 0) {
    std::memmove(buffer_.data(), buffer_.data() + keep, len_ - keep);
    len_ -= keep;
    base_ += keep;
    begin_ -= std::min(begin_, keep);
    scan_ -= std::min(scan_, keep);
  }
  // Only kept bytes that fill the whole buffer, such as a message longer than it, make it grow.
  if (len_ == buffer_.size()) buffer_.resize(2 * buffer_.size());
  for (;;) {
    const ssize_t got =
        ::read(fd_, buffer_.data() + len_, buffer_.size() - len_);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      failed_ = true;
      return false;
    }
    len_ += static_cast<std::size_t>(got);
    // Reaching the end still returns true: at_end_ changes what FindHeader answers, so the caller
    // has to search once more.
    if (got == 0) {
      // A final run of end-of-file marks is no text.
      while (len_ > begin_ && buffer_[len_ - 1] == kEndOfFileMark) --len_;
      at_end_ = true;
    }
    return true;
  }
}

bool StoredMessages::Next(ArchiveMessage* message, std::string_view* bytes) {
  std::string_view whole;
  std::uint64_t offset = 0;
  if (!NextBytes(&whole, &offset)) return false;
  MessageFromBytes(whole, offset, message);
  if (bytes) *bytes = whole;
  return true;
}

bool StoredMessages::NextBytes(std::string_view* bytes, std::uint64_t* offset) {
  if (fd_ < 0) return false;
  std::size_t at = 0;
  while (!have_header_) {
    const Found found = FindHeader(begin_, &at);
    if (found == Found::kHeader) {
      begin_ = at;
      have_header_ = true;
      break;
    }
    // What lies before `at` belongs to no message.
    begin_ = at;
    if (found == Found::kNone && at_end_) return false;
    if (!ReadMore(begin_) && !at_end_) return false;
  }
  const char* data = buffer_.data();
  // The search for the next header starts after this one's line.
  for (;;) {
    const void* lf = ::memchr(data + begin_, '\n', len_ - begin_);
    if (lf) {
      scan_ = static_cast<std::size_t>(static_cast<const char*>(lf) - data) + 1;
      break;
    }
    if (!ReadMore(begin_)) {
      if (failed_) return false;
      scan_ = len_;
      break;
    }
    // ReadMore may have moved the buffer to new memory, so the pointer is taken again.
    data = buffer_.data();
  }
  std::size_t end = len_;
  for (;;) {
    const Found found = FindHeader(scan_, &at);
    if (found == Found::kHeader) {
      end = at;
      break;
    }
    // Bytes already searched are not searched again as a long message grows in the buffer.
    scan_ = at;
    if (at_end_ && found == Found::kNone) {
      end = len_;
      break;
    }
    // Kept from begin_, not from scan_: the message must lie whole in the buffer to be handed out
    // as one view.
    if (!ReadMore(begin_)) {
      if (failed_) return false;
    }
  }
  data = buffer_.data();
  *bytes = std::string_view(data + begin_, end - begin_);
  *offset = base_ + begin_;
  begin_ = end;
  // A message that ends at len_ is the last: the next call then searches from there, finds nothing
  // and returns false.
  have_header_ = end < len_;
  return true;
}

}  // namespace zv
