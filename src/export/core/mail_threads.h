// Threads of exported mail, so that every client shows a reply under
// what it answers. Two rules, within one keyword entry:
// - a board title "RE#615 ..." answers message #615 of the same board;
// - a subject with reply marks ("Re:", "RE:", "ＲＥ：", "Ｒｅ:", full- or
//   half-width, repeated, blanks after them) answers the latest message
//   before it with the same subject once the marks are taken off.
// The index holds, per entry, the latest Message-ID of each subject and
// the Message-ID of each number, and the parent of each reply (for
// References); never a message's text. Subjects, numbers and entries'
// keys are held as 64-bit hashes, Message-IDs of the form the export
// makes in 24 bytes each (CompactIds): a few dozen bytes a message, and
// given ThreadWants only for the messages some reply looks for.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "export/core/hash_numbers.h"

namespace zv {

// The subject without its leading reply marks; `reply` when it had one.
struct ReplySubject {
  std::string base;
  bool reply = false;
};
ReplySubject SplitReplySubject(std::string_view utf8);

// The number a title answers ("RE#615", "Re＃６１５", blanks before it
// allowed), as ASCII digits without leading zeros; nullopt for none.
std::optional<std::string> AnsweredNumber(std::string_view utf8);

struct ThreadLinks {
  // Oldest first; the last one is the parent (In-Reply-To). Empty for a
  // message that answers none.
  std::vector<std::string> references;
};

// References name at most this many ancestors, the nearest ones.
inline constexpr std::size_t kMostReferences = 20;

// Message-IDs kept by number: one of the form "<" 32 hex digits rest
// (StableMessageId's) as its 128 bits and the number of its rest in a
// small table; any other whole in that table.
class CompactIds {
 public:
  std::uint32_t Add(std::string_view id);
  std::string Text(std::uint32_t number) const;

 private:
  struct Packed {
    std::uint64_t high = 0;
    std::uint64_t low = 0;
    std::uint32_t rest = 0;  // in rests_; the whole id when !hex
    bool hex = false;
  };
  std::deque<Packed> ids_;  // grown without copies
  std::vector<std::string> rests_;
  std::unordered_map<std::string, std::uint32_t> rest_numbers_;
};

// What the thread rules read of one message, worked out apart from the
// index (on any thread): the hashes of its subject's base, its own
// number and the number it answers, and the keys of ThreadWants.
struct ThreadKeys {
  std::uint64_t entry = 0;   // the entry's hash
  bool has_subject = false;  // a base, its hash in subject
  std::uint64_t subject = 0;
  std::uint64_t subject_key = 0;
  bool has_number = false;  // a number of its own
  std::uint64_t number = 0;
  std::uint64_t number_key = 0;
  bool answers = false;      // "RE#n" of a numbered entry
  bool answers_own = false;  // n is its own number
  std::uint64_t answered = 0;
  bool reply = false;  // else: reply marks and a base
  // The key it looks its parent up by; valid when answers or reply.
  std::uint64_t wanted_key = 0;
};
ThreadKeys ReadThreadKeys(const std::string& entry, bool numbered,
                          std::string_view token, std::string_view title_utf8);

// Whether a message may be a reply by its bytes alone (Shift-JIS):
// false when none of them reads "re:" or "re#", in any letter case,
// full- or half-width; a title that answers another always does.
bool MayBeReply(std::string_view sjis);

// The keys replies look their parents up by, learned by a first
// reading of the messages: an index given them keeps only the messages
// under those keys, a few in a thousand where replies are few.
class ThreadWants {
 public:
  // The key a message looks its parent up by, if any (see
  // ThreadIndex::Links).
  void Add(const ThreadKeys& keys);
  bool Holds(std::uint64_t key) const { return keys_.Find(key) != nullptr; }

 private:
  HashNumbers keys_;
};

class ThreadIndex {
 public:
  // wants: keep only the messages under its keys; none keeps every one.
  explicit ThreadIndex(const ThreadWants* wants = nullptr) : wants_(wants) {}
  // The links of message `id` of `entry` (any text that tells entries
  // apart), from the messages added before it; never to itself.
  // `numbered`: the entry's numbers are its own (boards), so "RE#n"
  // titles are followed.
  ThreadLinks Links(const std::string& entry, bool numbered,
                    std::string_view token, std::string_view title_utf8,
                    const std::string& id) const;
  // Records the message with the links Links gave it.
  void Add(const std::string& entry, std::string_view token,
           std::string_view title_utf8, const std::string& id,
           const ThreadLinks& links);
  // The same from keys ReadThreadKeys gave.
  ThreadLinks Links(const ThreadKeys& keys, const std::string& id) const;
  void Add(const ThreadKeys& keys, const std::string& id,
           const ThreadLinks& links);

 private:
  struct Entry {
    HashNumbers by_subject;  // base -> latest id
    HashNumbers by_number;   // digits -> id
  };
  bool Wanted(std::uint64_t key) const { return !wants_ || wants_->Holds(key); }

  const ThreadWants* wants_;
  CompactIds ids_;
  std::unordered_map<std::uint64_t, Entry> entries_;
  HashNumbers parents_;  // id -> parent id
};

}  // namespace zv
