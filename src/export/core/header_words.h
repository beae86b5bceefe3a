// Header fields of exported mail as RFC 5322 and RFC 2047 want them:
// lines folded at 78 characters, text that is not plain ASCII in
// encoded words of at most 75 characters, each holding whole
// characters. Text holding "=?" (which a client would take for an
// encoded word), a control character, a run of blanks or a blank at an
// end is encoded too, so every client decodes exactly the text given.
// Every field ends in LF.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zv {

inline constexpr std::size_t kHeaderLineMax = 78;
inline constexpr std::size_t kEncodedWordMax = 75;

// GMime set up once per process; every user of GMime calls it first.
void InitGMime();

// True when UTF-8 text cannot stand in a header as it is.
bool NeedsEncodedWords(std::string_view utf8);

// "Name: text" for an unstructured field (Subject and the like).
std::string TextField(std::string_view name, std::string_view utf8);
void AppendTextField(std::string_view name, std::string_view utf8,
                     std::string* out);

// "Name: display name <address>"; the bare address when the name is
// empty.
std::string MailboxField(std::string_view name, std::string_view display_utf8,
                         std::string_view address);
void AppendMailboxField(std::string_view name, std::string_view display_utf8,
                        std::string_view address, std::string* out);

// "Name: <id> <id> ..." for Message-ID, In-Reply-To and References.
std::string IdsField(std::string_view name,
                     const std::vector<std::string>& ids);

}  // namespace zv
