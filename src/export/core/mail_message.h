// One stored message as an RFC 5322 message in UTF-8: the header fields
// a mail client needs (non-ASCII text RFC 2047 encoded by GMime), then
// the stored lines from the number line on, LF line ends, nothing added.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "archive/core/archive_files.h"
#include "archive/core/archive_messages.h"
#include "archive/core/message_fields.h"

namespace zv {

// The domain of the addresses and ids the export makes up.
inline constexpr std::string_view kMailDomain = "bbs.invalid";

struct MailMessage {
  std::string message_id;  // "<...>"
  std::string envelope;    // address for the mbox "From " line
  std::string asctime;     // date of the mbox "From " line
  std::string text;        // header fields, blank line, body; LF ends
};

// The same message always gets the same id, and two messages stored
// apart never share one: it is made from the file's name, the set, the
// header's date and the message's lines, its number line first (its
// identity) and its whole text.
std::string StableMessageId(std::string_view file_name,
                            std::optional<KeywordSet> kind,
                            std::string_view header_date,
                            const std::vector<std::string>& lines);

// "Mon, 12 Jun 1995 08:15:00 +0900".
std::string MailDate(const MessageTime& time);

MailMessage ComposeMail(const ArchiveFile& file, const ArchiveMessage& message,
                        const MessageFields& fields);

}  // namespace zv
