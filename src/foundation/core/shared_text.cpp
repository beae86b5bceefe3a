/*
 * Lets several DosTextReaders read one file through a single buffer, that of source_, each at its
 * own position. Attach lends a reader the buffer's pointers and counters; ReadOn moves the window
 * on for all of them and lends again. Open must come first, then Attach before any refill. Detach
 * closes a reader and puts it back on its own buffer.
 */
#include "foundation/core/shared_text.h"

#include <algorithm>

namespace zv {

SharedText::SharedText(std::size_t max_piece) : source_(max_piece) {}

SharedText::~SharedText() {
  while (!readers_.empty()) Detach(readers_.back());
}

bool SharedText::Open(std::string_view path) {
  while (!readers_.empty()) Detach(readers_.back());
  return source_.Open(path);
}

bool SharedText::Attach(DosTextReader* reader) {
  // A reader begins at position 0, so it cannot join once a refill has moved the window. ReadOn
  // makes room for one piece length, so the lengths must agree.
  if (!source_.is_open() || source_.refills_ != 0 ||
      reader->max_piece_ != source_.max_piece_)
    return false;
  reader->Close();
  reader->shared_ = this;
  reader->line_.resize(reader->max_piece_ + 1);
  reader->pos_ = 0;
  reader->quiet_until_ = reader->clear_to_ = 0;
  reader->found_at_clear_ = false;
  Lend(reader);
  readers_.push_back(reader);
  return true;
}

void SharedText::Detach(DosTextReader* reader) {
  const auto it = std::find(readers_.begin(), readers_.end(), reader);
  if (it == readers_.end()) return;
  readers_.erase(it);
  reader->shared_ = nullptr;
  reader->UseOwnBuffer();
  reader->Close();
}

void SharedText::ReadOn() {
  std::size_t lo = source_.end_;
  for (const DosTextReader* reader : readers_) lo = std::min(lo, reader->pos_);
  // A whole piece and its CR LF must fit beyond the bytes kept: a
  // reader that lags (one that did not wait for the others) widens the
  // window instead of losing its bytes.
  const std::size_t kept = source_.end_ - lo;
  const std::size_t room = 2 * (source_.max_piece_ + 2);
  if (kept + room > source_.buffer_.size()) {
    const std::size_t size = 2 * (kept + room);
    source_.buffer_.resize(size);
    source_.lf_bits_.resize(size / 64 + 1);
    source_.lead_bits_.resize(size / 64 + 1);
    // resize can move the arrays, which leaves old pointers stale, the readers' too until Lend
    // below.
    source_.UseOwnBuffer();
  }
  const std::uint64_t base = source_.base_;
  source_.pos_ = lo;
  source_.Refill();
  const std::size_t shift = static_cast<std::size_t>(source_.base_ - base);
  for (DosTextReader* reader : readers_) {
    // base_ has grown by the shift: if that is 400, position 450 becomes 50 and still names the
    // same byte of the file.
    reader->pos_ -= shift;
    Lend(reader);
  }
}

void SharedText::Lend(DosTextReader* reader) const {
  reader->data_ = source_.data_;
  reader->lf_ = source_.lf_;
  reader->lead_ = source_.lead_;
  reader->end_ = source_.end_;
  reader->base_ = source_.base_;
  reader->at_end_ = source_.at_end_;
  reader->failed_ = source_.failed_;
  reader->bytes_read_ = source_.bytes_read_;
  reader->size_ = source_.size_;
  reader->refills_ = source_.refills_;
}

}  // namespace zv
