// Where an export puts its messages: an mbox file (mboxrd: body lines
// that begin with any number of ">" and "From " get one ">" more) or a
// Maildir (cur, new, tmp; each message written in tmp, then moved to
// new). Both learn the Message-IDs they already hold when they open, so
// a message is never put in twice.
//
// An mbox written anew is built beside the target and moved there only
// when the export succeeds; an mbox appended to is cut back to its old
// length when it fails. A Maildir keeps what was delivered whole.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "export/core/mail_message.h"
#include "export/core/message_id_set.h"
#include "foundation/core/user_interface.h"

namespace zv {

enum class MailFormat { kMbox, kMaildir };

class MailTarget {
 public:
  virtual ~MailTarget() = default;
  // Whether the target held the message when it was opened (an export
  // never delivers one message twice on its own).
  bool Holds(const std::string& message_id) const {
    return ids_.Holds(message_id);
  }
  // False when the message could not be written.
  virtual bool Deliver(const MailMessage& mail) = 0;
  // The same in two steps: the parts made ready for this target (on any
  // thread: it changes nothing of the target), then delivered with
  // their context.
  virtual void PrepareParts(MailParts* /*parts*/) const {}
  virtual bool Deliver(const MailParts& parts, const MailContext& context) {
    JoinMail(parts, context, &joined_);
    return Deliver(joined_);
  }
  // Makes the export final; false when that fails.
  virtual bool Finish() = 0;
  // Takes back what a failed export left half done.
  virtual void Abandon() = 0;

 protected:
  MessageIdSet ids_;  // of a target that held messages; none for a new one

 private:
  MailMessage joined_;  // reused from message to message
};

struct OpenedTarget {
  std::unique_ptr<MailTarget> target;  // null on failure
  std::optional<MessageBoxRequest> error;
};

// mbox: an existing target is refused unless `append`, and always when
// it is neither empty nor begins with a "From " line (no mbox). Maildir:
// the folders are made where missing.
OpenedTarget OpenMailTarget(MailFormat format, const std::string& path,
                            bool append);

// The Message-IDs of the header sections of a mail text (one message,
// or an mbox of them), field names in any letter case, folded lines
// joined.
void CollectMessageIds(std::string_view text, bool mbox, MessageIdSet* ids);

// What an mbox ending in `tail` (its last bytes) lacks before a message
// is appended: nothing after a blank line, else a line end and a blank
// line.
std::string MboxEndNeeded(std::string_view tail);

// mboxrd quoting of one body line (no line end).
std::string QuoteFromLine(std::string_view line);

}  // namespace zv
