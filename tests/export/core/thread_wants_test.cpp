#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "export/core/mail_threads.h"
#include "foundation/core/sjis_utf8.h"

namespace zv {
namespace {

// An index that keeps only the messages under the keys a first reading
// found (from the titles whose bytes MayBeReply passes) links every
// message as the index that keeps them all: random threads of two
// entries, replies of every width, numbers answered before and after
// they stand, messages stored twice.
TEST(ThreadWants, KeepingOnlyWhatRepliesLookForChangesNoLink) {
  const std::vector<std::string> titles = {
      "例会",    "Re:例会",   "ＲＥ：例会", "Ｒｅ:例会", "re: 例会 ", "電池",
      "Re:電池", "RE#3 電池", "Re＃１２",   "re#7",      "Re :例会",  "ボード"};
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    struct Message {
      std::string entry, token, title, id;
      bool numbered;
    };
    std::vector<Message> messages;
    for (int i = 0; i < 300; ++i) {
      const bool board = random() % 2 == 0;
      Message m;
      m.entry = board ? "board:1" : "mail:1";
      m.numbered = board;
      m.token = "#" + std::to_string(random() % 20);
      m.title = titles[random() % titles.size()];
      // Now and then the same message again.
      m.id = "<" + std::to_string(i % 7 == 6 ? i - 3 : i) + ">";
      messages.push_back(m);
    }
    ThreadWants wants;
    for (const Message& m : messages) {
      const std::string sjis = Utf8ToSjis(m.title).value_or("");
      ASSERT_FALSE(sjis.empty()) << m.title;
      if (MayBeReply(sjis))
        wants.Add(ReadThreadKeys(m.entry, m.numbered, m.token, m.title));
    }
    ThreadIndex all;
    ThreadIndex kept(&wants);
    for (const Message& m : messages) {
      const ThreadKeys keys =
          ReadThreadKeys(m.entry, m.numbered, m.token, m.title);
      const ThreadLinks whole = all.Links(keys, m.id);
      const ThreadLinks part = kept.Links(keys, m.id);
      ASSERT_EQ(part.references, whole.references)
          << round << " " << m.title << " " << m.id;
      all.Add(keys, m.id, whole);
      kept.Add(keys, m.id, part);
    }
  }
}

}  // namespace
}  // namespace zv
