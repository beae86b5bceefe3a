/*
 * Separates messages met more than once, which get a number and a list of entry titles, from the
 * rest, which leave no record. A first pass calls StartFile and Add, which pile up hashes with
 * their file numbers; Seal turns the pile into sorted tables. A second pass calls StartFile and
 * Find, then hands what Find returned to TitlesOf and Take. StartFile is needed again there
 * because a message met once gets its title from the current file.
 */
#include "export/core/message_entries.h"

#include <algorithm>
#include <bit>
#include <map>

namespace zv {

std::uint32_t MessageEntries::TitleNumber(const std::string& title) {
  if (title.empty()) return kNoTitle;
  const auto at = std::find(titles_.begin(), titles_.end(), title);
  if (at != titles_.end())
    return static_cast<std::uint32_t>(at - titles_.begin());
  titles_.push_back(title);
  return static_cast<std::uint32_t>(titles_.size() - 1);
}

void MessageEntries::StartFile(const std::string& entry_title) {
  title_ = TitleNumber(entry_title);
  // After Seal only title_ matters: the lists already hold the titles, and file numbers are no
  // longer used.
  if (sealed_) return;
  file_ = static_cast<std::uint32_t>(file_titles_.size());
  file_titles_.push_back(title_);
}

void MessageEntries::Add(std::uint64_t id_hash) {
  seen_.push_back({static_cast<std::uint32_t>(id_hash >> 32),
                   static_cast<std::uint32_t>(id_hash), file_});
}

void MessageEntries::Seal() {
  sealed_ = true;
  // Puts equal hashes side by side, which the runs below depend on.
  std::sort(seen_.begin(), seen_.end(), [](const Seen& a, const Seen& b) {
    return a.high != b.high ? a.high < b.high
           : a.low != b.low ? a.low < b.low
                            : a.file < b.file;
  });
  // Maps each distinct list to its number, so messages stored in the same entries share one list.
  std::map<std::vector<std::uint32_t>, std::uint32_t> lists;
  std::vector<std::uint32_t> list;
  list_starts_.assign(1, 0);
  for (auto run = seen_.begin(); run != seen_.end();) {
    const std::uint64_t hash = run->hash();
    auto end = run + 1;
    while (end != seen_.end() && end->hash() == hash) ++end;
    if (end - run > 1) {
      // Files in the order they were read: the titles in the order
      // they were added, each once.
      list.clear();
      for (auto s = run; s != end; ++s) {
        const std::uint32_t title = file_titles_[s->file];
        if (title != kNoTitle &&
            std::find(list.begin(), list.end(), title) == list.end())
          list.push_back(title);
      }
      const auto [at, added] =
          lists.emplace(list, static_cast<std::uint32_t>(lists.size()));
      if (added) {
        list_titles_.insert(list_titles_.end(), list.begin(), list.end());
        list_starts_.push_back(static_cast<std::uint32_t>(list_titles_.size()));
      }
      several_.push_back(hash);  // in order: seen_ is sorted
      several_lists_.push_back(at->second);
    }
    run = end;
  }
  // Swapping with an empty deque gives the memory back before the remaining tables are built.
  std::deque<Seen>().swap(seen_);
  several_.shrink_to_fit();
  // About four hashes a bucket.
  const int width = std::bit_width(several_.size());
  // 1000 hashes have a bit width of 10, so 8 bits make 256 buckets; up to 3 hashes share a single
  // one.
  bucket_bits_ = width > 2 ? width - 2 : 0;
  bucket_starts_.assign((std::size_t{1} << bucket_bits_) + 1, 0);
  // Counts go one place to the right, so that the running sum leaves starts: counts 2, 0, 3 become
  // 0, 2, 2, 5.
  for (const std::uint64_t hash : several_) ++bucket_starts_[Bucket(hash) + 1];
  for (std::size_t b = 1; b < bucket_starts_.size(); ++b)
    bucket_starts_[b] += bucket_starts_[b - 1];
  several_lists_.shrink_to_fit();
  taken_.assign(several_lists_.size(), false);
}

MessageEntries::Stored MessageEntries::Find(std::uint64_t id_hash) const {
  if (bucket_starts_.empty()) return {};  // not sealed: nothing kept
  const std::size_t bucket = Bucket(id_hash);
  const auto end = several_.begin() + bucket_starts_[bucket + 1];
  const auto at =
      std::lower_bound(several_.begin() + bucket_starts_[bucket], end, id_hash);
  if (at == end || *at != id_hash) return {};
  return Stored{static_cast<std::uint32_t>(at - several_.begin())};
}

void MessageEntries::TitlesOf(const Stored& stored,
                              std::vector<std::string>* titles) const {
  titles->clear();
  if (stored.several == kOnce) {
    if (title_ != kNoTitle) titles->push_back(titles_[title_]);
    return;
  }
  const std::uint32_t list = several_lists_[stored.several];
  for (std::uint32_t i = list_starts_[list]; i < list_starts_[list + 1]; ++i)
    titles->push_back(titles_[list_titles_[i]]);
}

// Changes taken_, whose flags share storage in a vector<bool>, so calls must not overlap, unlike
// those of Find.
bool MessageEntries::Take(const Stored& stored) {
  if (stored.several == kOnce) return true;  // stored once: asked for once
  if (taken_[stored.several]) return false;
  taken_[stored.several] = true;
  return true;
}

}  // namespace zv
