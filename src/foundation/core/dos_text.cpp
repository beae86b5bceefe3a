#include "foundation/core/dos_text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "foundation/core/shared_text.h"

namespace zv {

namespace {

constexpr std::size_t kReadBuffer = 256 * 1024;
// 64 KiB: an import holds a writer for each file it stores into, and a
// larger buffer made its peak bigger without making it any faster.
constexpr std::size_t kWriteBuffer = 64 * 1024;
constexpr char kEndOfFileMark = 0x1A;

}  // namespace

DosTextReader::DosTextReader(std::size_t max_piece)
    : max_piece_(max_piece == 0 ? 1 : max_piece) {}

DosTextReader::~DosTextReader() { Close(); }

bool DosTextReader::Open(std::string_view path) {
  Close();
  const std::string name(path);
  // Opened without blocking and taken only when it is a regular file: a
  // FIFO would hang the program, a device such as /dev/full never ends.
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return false;
  }
  file_ = ::fdopen(fd, "rb");
  if (!file_) {
    ::close(fd);
    return false;
  }
  std::setvbuf(file_, nullptr, _IONBF, 0);  // the reader buffers itself
  size_ = static_cast<std::uint64_t>(st.st_size);
  // Small files get a small buffer; it must hold a piece and its CR LF
  // twice over, so that a refill always brings a whole piece.
  const std::uint64_t wanted =
      size_ + 1 < kReadBuffer ? size_ + 1 : kReadBuffer;
  const std::size_t least = 2 * (max_piece_ + 2);
  buffer_.resize(wanted < least ? least : static_cast<std::size_t>(wanted));
  lf_bits_.assign(buffer_.size() / 64 + 1, 0);
  lead_bits_.assign(buffer_.size() / 64 + 1, 0);
  UseOwnBuffer();
  pos_ = end_ = 0;
  base_ = 0;
  at_end_ = false;
  failed_ = false;
  bytes_read_ = 0;
  refills_ = 0;
  text_known_ = 0;
  quiet_until_ = clear_to_ = 0;
  found_at_clear_ = false;
  return true;
}

bool DosTextReader::Seek(std::uint64_t offset) {
  if (!file_ || ::fseeko(file_, static_cast<off_t>(offset), SEEK_SET) != 0)
    return false;
  pos_ = end_ = 0;
  base_ = offset;
  bytes_read_ = offset;
  at_end_ = false;
  failed_ = false;
  quiet_until_ = clear_to_ = 0;
  found_at_clear_ = false;
  return true;
}

void DosTextReader::Close() {
  if (shared_) return shared_->Detach(this);  // which closes it again
  if (file_) std::fclose(file_);
  file_ = nullptr;
  pos_ = end_ = 0;
  at_end_ = true;
}

void DosTextReader::Refill() {
  if (shared_) return shared_->ReadOn();
  FillBuffer();
  MarkLines(data_, end_, kMarkedLead, Marks());
}

void DosTextReader::FillBuffer() {
  if (pos_ > 0) {
    std::memmove(data_, data_ + pos_, end_ - pos_);
    end_ -= pos_;
    base_ += pos_;
    pos_ = 0;
  }
  while (!at_end_ && end_ < buffer_.size()) {
    const std::size_t got =
        std::fread(data_ + end_, 1, buffer_.size() - end_, file_);
    bytes_read_ += got;
    ++refills_;
    end_ += got;
    if (got == 0) {
      failed_ = std::ferror(file_) != 0;
      at_end_ = true;
    }
    // One read per refill is enough once a whole piece is in the buffer.
    if (end_ > max_piece_) break;
  }
  // Marks at the end of what was read end the text when nothing but
  // marks follows them in the file.
  std::size_t run = end_;
  const std::size_t known =
      text_known_ > base_ ? static_cast<std::size_t>(text_known_ - base_) : 0;
  const std::size_t floor = known > pos_ ? known : pos_;
  while (run > floor && data_[run - 1] == kEndOfFileMark) --run;
  if (run == end_ || failed_) return;
  if (!at_end_ && TextGoesOn(base_ + end_)) return;
  end_ = run;
  at_end_ = true;
}

// True when a byte other than 0x1A stands at or after offset (or the
// file cannot be read there: the reads that follow meet the error).
// Remembers how far the text goes, so that no byte is looked at twice.
bool DosTextReader::TextGoesOn(std::uint64_t offset) {
  char block[4096];
  for (;;) {
    const ssize_t got = ::pread(::fileno(file_), block, sizeof block,
                                static_cast<off_t>(offset));
    if (got < 0) return true;
    if (got == 0) return false;
    const auto n = static_cast<std::size_t>(got);
    for (std::size_t i = 0; i < n; ++i) {
      if (block[i] != kEndOfFileMark) {
        text_known_ = offset + i + 1;
        return true;
      }
    }
    offset += n;
  }
}

DosTextWriter::~DosTextWriter() { Close(); }

bool DosTextWriter::Open(std::string_view path, WriteMode mode,
                         LinkRule links) {
  if (file_) Close();
  const std::string name(path);
  const bool append = mode == WriteMode::kAppend;
  int flags = O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC;
  if (append) flags |= O_APPEND;
  if (links == LinkRule::kRefuse) flags |= O_NOFOLLOW;
  failed_ = true;
  error_ = 0;
  int fd = ::open(name.c_str(), flags, 0666);
  struct stat st {};
  if (fd >= 0 && links == LinkRule::kRefuse && ::fstat(fd, &st) == 0 &&
      st.st_nlink > 1) {
    // A work file with a second name (a hard link planted in the work
    // directory) would be written through to the other file: its name
    // here is taken away and a fresh file made in its place.
    ::close(fd);
    fd = ::unlink(name.c_str()) == 0
             ? ::open(name.c_str(), flags | O_EXCL, 0666)
             : -1;
  }
  if (fd < 0) {
    error_ = errno;
    return false;
  }
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) ||
      (!append && ::ftruncate(fd, 0) != 0) ||
      ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    error_ = S_ISREG(st.st_mode) ? errno : RegularFileError(st);
    ::close(fd);
    return false;
  }
  file_ = ::fdopen(fd, append ? "ab" : "wb");
  if (!file_) {
    ::close(fd);
    return false;
  }
  failed_ = false;
  std::setvbuf(file_, nullptr, _IONBF, 0);  // the writer buffers itself
  buffer_.resize(kWriteBuffer);
  used_ = 0;
  AlignTo(append ? static_cast<std::uint64_t>(st.st_size) : 0);
  return true;
}

bool DosTextWriter::Empty() {
  if (!file_ || failed_) return false;
  Flush();
  if (!failed_ && ::ftruncate(::fileno(file_), 0) != 0) Fail();
  AlignTo(0);
  return !failed_;
}

void DosTextWriter::Flush() {
  if (used_ == 0 || failed_) return;
  if (std::fwrite(buffer_.data(), 1, used_, file_) != used_) Fail();
  // Full, it leaves the file aligned; a part leaves it where it ends.
  AlignTo(buffer_.size() - limit_ + used_);
  used_ = 0;
}

bool DosTextWriter::Put(const char* bytes, std::size_t n) {
  if (n == 0) return true;  // an empty view may have no bytes at all
  std::size_t kept = 0;
  if (faults_ && !faults_->Take(n, &kept)) {
    WriteFaults* const faults = faults_;
    if (kept > 0) {
      faults_ = nullptr;  // the kept bytes are taken already
      if (Put(bytes, kept < n ? kept : n)) Flush();
      faults_ = faults;
    }
    Flush();  // what was written before the failing write stays written
    faults->Refused();
    failed_ = true;
    return false;
  }
  // The buffer filled up and written as often as the bytes fill it.
  while (n > limit_ - used_) {
    const std::size_t part = limit_ - used_;
    std::memcpy(buffer_.data() + used_, bytes, part);
    used_ += part;
    bytes += part;
    n -= part;
    Flush();
    if (failed_) return false;
  }
  std::memcpy(buffer_.data() + used_, bytes, n);
  used_ += n;
  return true;
}

bool DosTextWriter::WriteInParts(std::string_view text) {
  if (!file_ || failed_) return false;
  const char* at = text.data();
  const char* const end = at + text.size();
  while (at != end) {
    const auto* nl = static_cast<const char*>(
        std::memchr(at, '\n', static_cast<std::size_t>(end - at)));
    if (!nl) return Put(at, static_cast<std::size_t>(end - at));
    if (!Put(at, static_cast<std::size_t>(nl - at)) || !Put("\r\n", 2))
      return false;
    at = nl + 1;
  }
  return true;
}

bool DosTextWriter::WriteRaw(std::string_view bytes) {
  if (!file_ || failed_) return false;
  // Lone LFs are rare: the bytes go out in runs between them.
  while (!bytes.empty()) {
    const std::size_t lf = FindLoneLf(bytes.data(), bytes.size());
    if (lf == bytes.size()) return Put(bytes.data(), bytes.size());
    if (!Put(bytes.data(), lf) || !Put("\r\n", 2)) return false;
    bytes.remove_prefix(lf + 1);
  }
  return true;
}

bool DosTextWriter::WriteLine(std::string_view text) {
  return Write(text) && Put("\r\n", 2);
}

bool DosTextWriter::Close() {
  if (!file_) return !failed_;
  Flush();
  if (std::fclose(file_) != 0) Fail();
  file_ = nullptr;
  used_ = 0;
  return !failed_;
}

}  // namespace zv
