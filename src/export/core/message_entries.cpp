#include "export/core/message_entries.h"

#include <algorithm>
#include <map>

namespace zv {

namespace {

constexpr std::uint32_t kTaken = 0x80000000u;

}  // namespace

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
  std::sort(seen_.begin(), seen_.end(), [](const Seen& a, const Seen& b) {
    return a.high != b.high ? a.high < b.high
           : a.low != b.low ? a.low < b.low
                            : a.file < b.file;
  });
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
      several_.Add(hash, at->second);
    }
    run = end;
  }
  std::deque<Seen>().swap(seen_);
}

void MessageEntries::TitlesOf(std::uint64_t id_hash,
                              std::vector<std::string>* titles) const {
  titles->clear();
  const std::uint32_t* list = several_.Find(id_hash);
  if (!list) {
    if (title_ != kNoTitle) titles->push_back(titles_[title_]);
    return;
  }
  const std::uint32_t number = *list & ~kTaken;
  for (std::uint32_t i = list_starts_[number]; i < list_starts_[number + 1];
       ++i)
    titles->push_back(titles_[list_titles_[i]]);
}

bool MessageEntries::Take(std::uint64_t id_hash) {
  const std::uint32_t* list = several_.Find(id_hash);
  if (!list) return true;  // stored once: asked for once
  if (*list & kTaken) return false;
  several_.Set(id_hash, *list | kTaken);
  return true;
}

}  // namespace zv
