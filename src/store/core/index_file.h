// The index file of a scan and the identities it stands for: one line
// per message of the accumulation file, the 32 hexadecimal digits of its
// identity (message_identity.h), each identity once, in file order.
//
// A message of the file is what follows a header line: a line piece
// holding the mark ">>--- Selecting Text ----" counts as a header only
// when the next piece is a number line (its first byte "#"); a piece
// holding the mark inside a message is its text. The scans keep the
// identities in memory (HeldMessages) and add those of the messages they
// store, so that a message shown twice, in one log or on several days,
// is stored once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/dos_text.h"
#include "store/core/held_messages.h"
#include "store/core/message_identity.h"

namespace zv {

// The first byte of a number line, for the fast pass over the pieces.
inline constexpr PieceLeads kNumberLeads{{'#', '#', '#'}};

// Whether a piece holds the header mark.
bool HoldsHeaderMark(std::string_view piece);

// The last line piece of bytes as a DOS text holds them (CR LF), which
// end where a piece ends: from the start of their last line, in steps
// of 127 bytes of its text.
std::string_view LastPieceOf(std::string_view dos_bytes);

// The number token of a line: its text up to the first blank or "/", or
// the whole piece (line end included) when it holds neither.
std::string_view NumberToken(std::string_view piece);

// The number token without its line end: the text up to the first line
// end, blank or "/". The message display compares these whole.
std::string_view NumberTokenText(std::string_view piece);

// Fills held with the identities of the accumulation file's messages
// (by rule) and writes the index file for them. An accumulation file
// that is not there (none yet) holds nothing: no message counts as
// stored, the index file is emptied where it can be (never a stale one
// left), and the step succeeds.
// False when the index file cannot be written, or the accumulation file
// is there but cannot be opened for reading (no permission, a directory,
// a loop of links, a file that is not a regular one) or read to its end.
bool BuildIndexFile(std::string_view accumulation_path,
                    std::string_view index_path,
                    KeyRule rule = KeyRule::kFirstLines,
                    HeldMessages* held = nullptr,
                    WriteFaults* faults = nullptr);

// Fills held with the identities of the accumulation file's messages
// (by rule), as BuildIndexFile does, writing no index file: false where
// BuildIndexFile fails for the accumulation file.
bool ReadHeldMessages(std::string_view accumulation_path, KeyRule rule,
                      HeldMessages* held);

// Writes the index file of held's keys from..to-1 (to past the last:
// up to the last): false when it cannot be written.
bool WriteIndexFile(std::string_view index_path, const HeldMessages& held,
                    WriteFaults* faults = nullptr, std::size_t from = 0,
                    WriteMode mode = WriteMode::kCreate,
                    std::size_t to = SIZE_MAX);

// Reads the index file: true when one of its lines is the key's; false
// when it holds none or cannot be opened.
bool IsAlreadyStored(const MessageKey& key, std::string_view index_path);

}  // namespace zv
