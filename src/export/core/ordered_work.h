// Work on a stream of items by several threads, each item's results
// taken in the order the items came: the reading of the files and what
// must follow the order stay on the calling thread, what each message
// needs alone (its fields, its Message-ID, its text as mail) runs on
// workers. Items go in batches, a bounded number of them under way, so
// memory stays flat whatever the stream's length; an item's strings are
// reused by a later one.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zv {

// The workers for the machine: its threads but the calling one's, at
// most `most`; 0 runs everything on the calling thread.
inline std::size_t WorkersFor(std::size_t most) {
  const std::size_t threads = std::thread::hardware_concurrency();
  const std::size_t workers = threads > 1 ? threads - 1 : 0;
  return workers < most ? workers : most;
}

// produce(Item&) fills the next item and is true, or false when there
// is none; prepare(Item&) runs on a worker; take(Item&) runs on the
// calling thread in order and is false to end the work there (the
// items after it are not taken). False when take ended it.
template <typename Item, typename Produce, typename Prepare, typename Take>
bool RunOrdered(std::size_t workers, const Produce& produce,
                const Prepare& prepare, const Take& take) {
  if (workers == 0) {
    Item item;
    while (produce(item)) {
      prepare(item);
      if (!take(item)) return false;
    }
    return true;
  }
  constexpr std::size_t kBatch = 256;
  struct Batch {
    std::vector<Item> items;
    std::size_t used = 0;
    bool done = false;
  };
  std::mutex mutex;
  std::condition_variable work_ready, batch_done;
  std::deque<Batch*> waiting;  // to prepare
  bool closing = false;
  // Waking a thread costs a system call: only one that waits is woken.
  std::size_t idle = 0;
  bool front_awaited = false;
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < workers; ++i)
    threads.emplace_back([&] {
      for (;;) {
        Batch* batch = nullptr;
        {
          std::unique_lock<std::mutex> lock(mutex);
          ++idle;
          work_ready.wait(lock, [&] { return closing || !waiting.empty(); });
          --idle;
          if (waiting.empty()) return;
          batch = waiting.front();
          waiting.pop_front();
        }
        for (std::size_t i = 0; i < batch->used; ++i) prepare(batch->items[i]);
        bool awaited = false;
        {
          const std::lock_guard<std::mutex> lock(mutex);
          batch->done = true;
          awaited = front_awaited;
        }
        if (awaited) batch_done.notify_all();
      }
    });
  std::vector<std::unique_ptr<Batch>> owned;
  std::vector<Batch*> free;
  std::deque<Batch*> under_way;  // in order
  const std::size_t most_under_way = workers + 2;
  bool taking = true;
  // Takes the first batch under way once it is prepared.
  const auto take_front = [&] {
    Batch* batch = under_way.front();
    {
      std::unique_lock<std::mutex> lock(mutex);
      front_awaited = true;
      batch_done.wait(lock, [&] { return batch->done; });
      front_awaited = false;
    }
    under_way.pop_front();
    for (std::size_t i = 0; taking && i < batch->used; ++i)
      taking = take(batch->items[i]);
    free.push_back(batch);
  };
  for (bool more = true; more && taking;) {
    Batch* batch = nullptr;
    if (!free.empty()) {
      batch = free.back();
      free.pop_back();
    } else {
      owned.push_back(std::make_unique<Batch>());
      batch = owned.back().get();
      batch->items.resize(kBatch);
    }
    batch->used = 0;
    batch->done = false;
    while (batch->used < kBatch && (more = produce(batch->items[batch->used])))
      ++batch->used;
    if (batch->used == 0) {
      free.push_back(batch);
      break;
    }
    bool wake = false;
    {
      const std::lock_guard<std::mutex> lock(mutex);
      waiting.push_back(batch);
      wake = idle > 0;
    }
    if (wake) work_ready.notify_one();
    under_way.push_back(batch);
    while (taking && under_way.size() >= most_under_way) take_front();
  }
  while (!under_way.empty()) take_front();  // none taken once taking ends
  {
    const std::lock_guard<std::mutex> lock(mutex);
    closing = true;
  }
  work_ready.notify_all();
  for (std::thread& t : threads) t.join();
  return taking;
}

}  // namespace zv
