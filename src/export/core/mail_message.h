// One stored message as an RFC 5322 message in UTF-8: the header fields
// a mail client needs (see header_words.h), then the stored lines from
// the number line on, LF line ends, nothing added: 8bit, or
// quoted-printable when a line is longer than the 998 octets a mail
// line may hold.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "archive/core/archive_files.h"
#include "export/core/mail_threads.h"
#include "store/core/archive_messages.h"
#include "store/core/message_fields.h"

namespace zv {

// The domain of the addresses and ids the export makes up.
inline constexpr std::string_view kMailDomain = "bbs.invalid";

struct MailMessage {
  std::string message_id;  // "<...>"
  std::string envelope;    // address for the mbox "From " line
  std::string asctime;     // date of the mbox "From " line
  std::string text;        // header fields, blank line, body; LF ends
};

// The same message always gets the same id, whichever file or entry
// stores it: it is made from the set and the message's own text, its
// number line without a "#digits/digits" position (which the mailbox
// gives anew each day) and every line after it.
std::string StableMessageId(const ArchiveMessage& message);
// The same of a message of the set `kind` whose lines JoinedLines gives,
// into *id, its room kept, the text hashed built in *scratch; returned:
// 64 bits of the id's hash, as telling as the id among the export's
// messages.
std::uint64_t StableMessageId(std::optional<KeywordSet> kind,
                              std::string_view lines, std::string* scratch,
                              std::string* id);

// The lines of the message that `bytes` hold (as MessageFromBytes takes
// them), each ended by LF, as its id and its mail are made of: a view of
// the bytes where they hold them so (no CR, LF last), else the lines
// joined into *room (which the view then shows: a string of its own,
// not the scratch of StableMessageId).
std::string_view JoinedLines(std::string_view bytes, std::string* room);

// The longest line a mail body may hold as 8bit, line end not counted.
inline constexpr std::size_t kMailLineMax = 998;

// What the export knows of a message beyond its text.
struct MailContext {
  std::string message_id;
  std::vector<std::string> entry_titles;  // Shift-JIS; the entries storing it
  ThreadLinks thread;
};

// "Mon, 12 Jun 1995 08:15:00 +0900".
std::string MailDate(const MessageTime& time);

MailMessage ComposeMail(const ArchiveMessage& message,
                        const MessageFields& fields,
                        const MailContext& context);
// The same into *mail, whose strings keep their room.
void ComposeMail(const ArchiveMessage& message, const MessageFields& fields,
                 const MailContext& context, MailMessage* mail);

// ComposeMail in two steps: what the message alone decides (made on
// any thread), then the mail of those parts and the context.
struct MailParts {
  std::string envelope;
  std::string asctime;
  std::string head;  // From, Subject, Date
  std::string tail;  // the MIME fields, the blank line, the body
};
// `lines`: the message's JoinedLines.
void ComposeMailParts(std::string_view lines, const MessageFields& fields,
                      MailParts* parts);
void JoinMail(const MailParts& parts, const MailContext& context,
              MailMessage* mail);
// The fields JoinMail puts between the parts: Message-ID, In-Reply-To,
// References, X-Zorvik-Entry.
void AppendContextFields(const MailContext& context, std::string* text);

// The UTF-8 text of a header field: controls as U+FFFD, TAB and line
// ends as blanks.
std::string HeaderText(std::string_view sjis);
void HeaderText(std::string_view sjis, std::string* utf8);

}  // namespace zv
