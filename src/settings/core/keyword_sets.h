// The keyword file "ZVWORD.INI": the mail set (section "Mail", entry 1
// used), the board-message set ("Message") and the other-message set
// ("Other"). Entry n has the keys SEQn (board, other), TTLn, KEYn, FILn,
// FLGn; the count of each set lives in the settings file, section
// "Count", keys "Mal", "Msg", "Oth".
//
// An entry travels as its entry line: the fields in key order joined by
// single commas. It is split again at commas, commas at its start
// skipped and a run of commas one separator; a field missing at the end
// reads as the empty text.
//
// Every read goes to the file. An entry is absent when its tested key
// (TTL for mail and other, SEQ for board) is missing or begins with
// "*"; other missing keys read as "*". Writers report success (true) or
// failure (false); storing a whole set replaces each file once.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/core/file_replacement.h"

namespace zv {

class ProfileBatch;

enum class KeywordSet { kMail, kBoard, kOther };

inline constexpr std::size_t kMaxEntryLine = 255;
inline constexpr std::size_t kMaxEntryField = 127;  // TTL, KEY, FIL
inline constexpr std::size_t kMaxShortField = 7;    // SEQ, FLG
inline constexpr std::size_t kMaxSetEntries = 999;

inline constexpr std::string_view kStoreModeAdd = "ADD";
inline constexpr std::string_view kStoreModeNew = "NEW";

std::string_view SetSection(KeywordSet set);   // "Mail", "Message", "Other"
std::string_view SetCountKey(KeywordSet set);  // "Mal", "Msg", "Oth"
std::size_t SetFieldCount(KeywordSet set);     // 4 for mail, else 5
// "mail", "board", "other": the sets' names on command lines and in ids.
std::string_view SetWord(KeywordSet set);

// The fields of an entry line by the splitting rule, exactly field_count
// of them (missing ones empty; fields beyond the last are dropped).
std::vector<std::string> SplitEntryLine(std::string_view entry_line,
                                        std::size_t field_count);
// Every field the splitting rule finds.
std::vector<std::string> SplitEntryFields(std::string_view entry_line);

// The display title (TTL) and the accumulation file template (FIL) of an
// entry line as the keyword readers give it: mail TTL, KEY, FIL, FLG;
// board and other SEQ, TTL, KEY, FIL, FLG. Empty fields when absent.
struct EntryFields {
  std::string title;
  std::string file_template;
};
EntryFields EntryFieldsOf(KeywordSet kind, std::string_view entry_line);

std::optional<std::string> ReadEntry(std::string_view keyword_file,
                                     KeywordSet set, int n);
// The same on a keyword file loaded once, for callers that read a whole
// set (up to 999 entries) in one go.
std::optional<std::string> ReadEntry(const ProfileBatch& keyword_file,
                                     KeywordSet set, int n);
std::optional<std::string> ReadMailEntry(std::string_view keyword_file, int n);
std::optional<std::string> ReadBoardEntry(std::string_view keyword_file, int n);
std::optional<std::string> ReadOtherEntry(std::string_view keyword_file, int n);

// Removes the set's whole section.
bool DeleteSet(std::string_view keyword_file, KeywordSet set);

// Writes n as the set's count key in the settings file.
bool StoreSetCount(std::string_view settings_file, KeywordSet set, int n);

// The outcome of a write that touches both files.
struct KeywordWrite {
  bool ok = true;
  std::string failed_file;  // the file that could not be written
  explicit operator bool() const { return ok; }
};

// Writes entry n's keys in key order and stores n as the count, as one
// change of the two files: when either cannot be written, both stay as
// they were. The writes of these and of StoreKeywordSet meet the disk's
// faults (none: the real disk).
KeywordWrite WriteEntry(std::string_view entry_line,
                        std::string_view settings_file,
                        std::string_view keyword_file, KeywordSet set, int n,
                        ReplacementFaults* faults = nullptr);
KeywordWrite WriteMailEntry(std::string_view entry_line,
                            std::string_view settings_file,
                            std::string_view keyword_file, int n,
                            ReplacementFaults* faults = nullptr);
KeywordWrite WriteBoardEntry(std::string_view entry_line,
                             std::string_view settings_file,
                             std::string_view keyword_file, int n,
                             ReplacementFaults* faults = nullptr);
KeywordWrite WriteOtherEntry(std::string_view entry_line,
                             std::string_view settings_file,
                             std::string_view keyword_file, int n,
                             ReplacementFaults* faults = nullptr);

// Deletes the set's section and writes entries 1 to N and the count N,
// as one change of the two files: when either cannot be written, both
// stay as they were, byte for byte (the keyword file is the one named
// when both would fail).
KeywordWrite StoreKeywordSet(std::string_view settings_file,
                             std::string_view keyword_file, KeywordSet set,
                             const std::vector<std::string>& entry_lines,
                             ReplacementFaults* faults = nullptr);

}  // namespace zv
