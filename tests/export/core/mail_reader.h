// Reading exported mail back as a mail client would: Python's own mail
// parser, strict policy.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/core/temp_dir.h"

namespace zv::test {

// Reads a mailbox back with Python's own mail parser, strict policy (a
// defect of the message or of any header field fails the reading), and
// prints, for every message: From name, From address, Subject, Date,
// Message-ID, X-Zorvik-Entry, charset, body, In-Reply-To, References,
// Content-Transfer-Encoding; fields separated by 0x1F, messages by 0x1E.
// mbox bodies are unquoted by the mboxrd rule first.
inline constexpr const char* kReader = R"PY(
import email, email.policy, mailbox, re, sys
kind, path = sys.argv[1], sys.argv[2]
def parse(f):
    return email.message_from_binary_file(f, policy=email.policy.strict)
box = mailbox.mbox(path, factory=parse) if kind == 'mbox' else \
      mailbox.Maildir(path, factory=parse)
out = []
for msg in sorted(box, key=lambda m: str(m['Date']) + str(m['Message-ID'])):
    assert not msg.defects, msg.defects
    for name, value in msg.items():
        assert not getattr(value, 'defects', ()), (name, value.defects)
    body = msg.get_content()
    if kind == 'mbox':
        body = re.sub(r'(?m)^>(>*From )', r'\1', body)
    sender = msg['From'].addresses[0]
    out.append('\x1f'.join([sender.display_name, sender.addr_spec,
        str(msg['Subject']), str(msg['Date']), str(msg['Message-ID']),
        str(msg['X-Zorvik-Entry']), str(msg.get_content_charset()), body,
        str(msg['In-Reply-To']), ' '.join(str(msg['References']).split()),
        str(msg['Content-Transfer-Encoding'])]))
sys.stdout.buffer.write('\x1e'.join(out).encode('utf-8'))
)PY";

enum Field {
  kName,
  kAddress,
  kSubject,
  kDate,
  kMessageId,
  kEntry,
  kCharset,
  kBody,
  kInReplyTo,
  kReferences,
  kEncoding,
  kFieldCount
};

inline std::vector<std::vector<std::string>> ReadBack(const test::TempDir& dir,
                                                      const std::string& kind,
                                                      const std::string& path) {
  dir.Write("reader.py", kReader);
  const std::string command = "python3 '" + dir.File("reader.py") + "' " +
                              kind + " '" + path + "' >'" +
                              dir.File("read.out") + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::vector<std::vector<std::string>> messages;
  const std::string text = dir.Read("read.out");
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\x1e', start);
    if (end == std::string::npos) end = text.size();
    std::vector<std::string> fields;
    std::size_t f = start;
    while (true) {
      const std::size_t g = text.find('\x1f', f);
      if (g == std::string::npos || g > end) {
        fields.push_back(text.substr(f, end - f));
        break;
      }
      fields.push_back(text.substr(f, g - f));
      f = g + 1;
    }
    messages.push_back(fields);
    start = end + 1;
  }
  return messages;
}

}  // namespace zv::test
