// Which entries store each message, and whether the export has taken
// it yet, learned by a first reading of the files: a message stored
// once (most of them) is kept nowhere after it, one stored several
// times (two entries, two files) as its Message-ID's hash and the
// number of its list of titles. While the files are read, 12 bytes a
// message; afterwards 12 bytes a message stored more than once.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

class MessageEntries {
 public:
  static constexpr std::uint32_t kOnce = 0xFFFFFFFFu;

  // The messages added next are of a file of the entry with this title
  // (Shift-JIS; empty for a file given by name).
  void StartFile(const std::string& entry_title);
  // A message of that file, by its Message-ID's hash.
  void Add(std::uint64_t id_hash);
  // Once every message is added.
  void Seal();

  // After Seal, while the files are read again in the same order
  // (StartFile before each): what is kept of a message, looked up on any
  // thread (nothing changes it).
  struct Stored {
    std::uint32_t several = kOnce;  // its number among those kept
  };
  Stored Find(std::uint64_t id_hash) const;
  // Find's two reads asked of the memory ahead, each a while before the
  // next step (the bucket, then its hashes, then Find), so that Find
  // need not wait for them.
  void PrefetchBucket(std::uint64_t id_hash) const {
    if (!bucket_starts_.empty())
      __builtin_prefetch(&bucket_starts_[Bucket(id_hash)]);
  }
  void PrefetchHashes(std::uint64_t id_hash) const {
    if (!bucket_starts_.empty())
      __builtin_prefetch(several_.data() + bucket_starts_[Bucket(id_hash)]);
  }
  // The titles of the entries storing the message, in the order they
  // were added, each once.
  void TitlesOf(const Stored& stored, std::vector<std::string>* titles) const;
  // True the first time it is asked for a message.
  bool Take(const Stored& stored);

 private:
  static constexpr std::uint32_t kNoTitle = 0xFFFFFFFFu;
  struct Seen {
    std::uint32_t high = 0;  // the hash's halves: 12 bytes, not 16
    std::uint32_t low = 0;
    std::uint32_t file = 0;
    std::uint64_t hash() const {
      return static_cast<std::uint64_t>(high) << 32 | low;
    }
  };
  std::uint32_t TitleNumber(const std::string& title);
  std::size_t Bucket(std::uint64_t hash) const {
    return bucket_bits_ == 0
               ? 0
               : static_cast<std::size_t>(hash >> (64 - bucket_bits_));
  }

  std::vector<std::string> titles_;
  std::vector<std::uint32_t> file_titles_;  // per file; kNoTitle for none
  std::uint32_t file_ = 0;                  // the file of StartFile
  std::uint32_t title_ = kNoTitle;          // its title
  bool sealed_ = false;
  std::deque<Seen> seen_;  // until Seal; grown without copies
  // Messages stored more than once: their hashes in order (a message's
  // number is its place there), their lists of titles (list_starts_)
  // and whether each was taken.
  std::vector<std::uint64_t> several_;
  // Where the hashes of each value of their first bucket_bits_ bits
  // start in several_ (one more at the end): a look-up reads a few
  // neighbours, not a binary search's cache lines.
  std::vector<std::uint32_t> bucket_starts_;
  int bucket_bits_ = 0;
  std::vector<std::uint32_t> several_lists_;
  std::vector<bool> taken_;
  std::vector<std::uint32_t> list_starts_;  // into list_titles_, one more
  std::vector<std::uint32_t> list_titles_;
};

}  // namespace zv
