// Work on a stream of items by several threads, each item's results
// taken in the order the items came: the reading of the files runs on a
// thread of its own, what must follow the order on the calling thread,
// what each message needs alone (its fields, its Message-ID, its text
// as mail) on workers. Items go in batches, a bounded number of them under way,
// so memory stays flat whatever the stream's length; an item's strings are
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
// is none; it runs on a thread of its own, one item after another.
// prepare(Item&) runs on a worker; take(Item&) runs on the calling
// thread in order and is false to end the work there (the items after
// it are not taken). False when take ended it.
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
  // Waking a thread costs a system call: only one that waits is woken.
  std::condition_variable work_ready, batch_done, batch_free;
  std::deque<Batch*> waiting;    // to prepare
  std::deque<Batch*> under_way;  // produced, in order
  std::vector<Batch*> free;
  std::vector<std::unique_ptr<Batch>> owned;
  const std::size_t most_batches = workers + 2;
  std::size_t idle = 0;
  bool taker_waits = false, producer_waits = false;
  bool produced_all = false, stopping = false, closing = false;

  std::vector<std::thread> threads;
  for (std::size_t w = 0; w < workers; ++w)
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
        bool wake = false;
        {
          const std::lock_guard<std::mutex> lock(mutex);
          batch->done = true;
          // The taker waits for the first batch under way alone.
          wake = taker_waits && under_way.front() == batch;
        }
        if (wake) batch_done.notify_one();
      }
    });
  std::thread producer([&] {
    for (;;) {
      Batch* batch = nullptr;
      {
        std::unique_lock<std::mutex> lock(mutex);
        producer_waits = true;
        batch_free.wait(lock, [&] {
          return stopping || !free.empty() || owned.size() < most_batches;
        });
        producer_waits = false;
        if (stopping) break;
        if (!free.empty()) {
          batch = free.back();
          free.pop_back();
        } else {
          owned.push_back(std::make_unique<Batch>());
          batch = owned.back().get();
          batch->items.resize(kBatch);
        }
      }
      batch->used = 0;
      batch->done = false;
      bool more = true;
      while (batch->used < kBatch &&
             (more = produce(batch->items[batch->used])))
        ++batch->used;
      bool wake_worker = false;
      {
        const std::lock_guard<std::mutex> lock(mutex);
        if (batch->used == 0) {
          free.push_back(batch);
        } else {
          waiting.push_back(batch);
          under_way.push_back(batch);
          wake_worker = idle > 0;
        }
        if (!more) produced_all = true;
      }
      if (wake_worker) work_ready.notify_one();
      if (!more) break;
    }
    {
      const std::lock_guard<std::mutex> lock(mutex);
      produced_all = true;
    }
    batch_done.notify_one();
  });

  bool taking = true;
  for (;;) {
    Batch* batch = nullptr;
    {
      std::unique_lock<std::mutex> lock(mutex);
      taker_waits = true;
      batch_done.wait(lock, [&] {
        return (!under_way.empty() && under_way.front()->done) ||
               (produced_all && under_way.empty());
      });
      taker_waits = false;
      if (under_way.empty()) break;
      batch = under_way.front();
      under_way.pop_front();
    }
    for (std::size_t i = 0; taking && i < batch->used; ++i)
      taking = take(batch->items[i]);
    bool wake = false;
    {
      const std::lock_guard<std::mutex> lock(mutex);
      free.push_back(batch);
      if (!taking) stopping = true;
      wake = producer_waits || stopping;
    }
    if (wake) batch_free.notify_one();
  }
  producer.join();
  {
    const std::lock_guard<std::mutex> lock(mutex);
    closing = true;
  }
  work_ready.notify_all();
  for (std::thread& t : threads) t.join();
  return taking;
}

}  // namespace zv
