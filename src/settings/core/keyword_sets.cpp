/*
 * Keeps each keyword set as numbered keys in its own section of the keyword file, and the set's
 * count in section "Count" of the settings file. An entry travels as one comma-separated line:
 * ReadEntry joins the values of its keys, and SetEntry spreads the fields of a line over them,
 * both in the order KeysOf gives. WriteEntry and StoreKeywordSet gather their changes in a
 * ProfileBatch, which CommitWithCount commits together with the new count. Entries are numbered
 * from 1.
 */
#include "settings/core/keyword_sets.h"

#include <array>

#include "foundation/core/sjis_utf8.h"
#include "settings/core/profile.h"

namespace zv {

namespace {

// A file name's limit counts Shift-JIS bytes (name_limit): it is read
// whole and cut to that many on a character.
struct FieldKey {
  std::string_view prefix;
  std::size_t buffer_size;
  // 0 means that the value is not cut after reading.
  std::size_t name_limit = 0;
};

constexpr FieldKey kSeq{"SEQ", 8};
constexpr FieldKey kTtl{"TTL", 128};
constexpr FieldKey kKey{"KEY", 128};
constexpr FieldKey kFil{"FIL", NameBytesFor(kMaxEntryField) + 1,
                        kMaxEntryField};
constexpr FieldKey kFlg{"FLG", 8};

struct SetNames {
  std::string_view section;    // in the keyword file
  std::string_view count_key;  // in section "Count" of the settings file
};

// Indexed by KeywordSet.
constexpr SetNames kSetNames[] = {
    {"Mail", "Mal"}, {"Message", "Msg"}, {"Other", "Oth"}};

// The order here is the order of the fields in an entry line, so moving a key changes what
// existing lines mean. Mail has no SEQ; the other two sets share the five-key table.
constexpr std::array<FieldKey, 4> kMailKeys{kTtl, kKey, kFil, kFlg};
constexpr std::array<FieldKey, 5> kMessageKeys{kSeq, kTtl, kKey, kFil, kFlg};

// The keys of a set's entry in table order.
std::vector<FieldKey> KeysOf(KeywordSet set) {
  if (set == KeywordSet::kMail) return {kMailKeys.begin(), kMailKeys.end()};
  return {kMessageKeys.begin(), kMessageKeys.end()};
}

// The key whose absence (or leading "*") makes the entry absent.
std::string_view TestedPrefix(KeywordSet set) {
  // Only the board set is tested by SEQ. The other set has that key too, yet its entries are
  // absent by their TTL alone.
  return set == KeywordSet::kBoard ? kSeq.prefix : kTtl.prefix;
}

std::string KeyName(std::string_view prefix, int n) {
  // The prefix "TTL" with 3 gives "TTL3".
  return std::string(prefix) + std::to_string(n);
}

void SetEntry(ProfileBatch& batch, KeywordSet set, std::string_view line,
              int n) {
  const std::vector<FieldKey> keys = KeysOf(set);
  // The split returns exactly as many fields as there are keys, so fields[i] exists for each of
  // them. The mail line "a,b" sets TTL to "a" and KEY to "b", and FIL and FLG to empty text.
  const std::vector<std::string> fields = SplitEntryLine(line, keys.size());
  for (std::size_t i = 0; i < keys.size(); ++i)
    batch.Set(SetSection(set), KeyName(keys[i].prefix, n), fields[i]);
}

// The result names the file that could not be written, so that the caller can report it.
KeywordWrite Failed(std::string_view file) {
  return {false, std::string(file)};
}

// Writes the keyword file's changes and the set's count n as one change
// of the two files.
KeywordWrite CommitWithCount(ProfileBatch& keywords,
                             std::string_view settings_file, KeywordSet set,
                             int n) {
  ProfileBatch settings{std::string(settings_file)};
  // Both batches share one faults object, so it applies to either file of the pair.
  settings.set_faults(keywords.faults());
  settings.Set("Count", SetCountKey(set), std::to_string(n));
  // The order of the arguments decides the meaning of the result: kFirst is the keyword file,
  // kSecond the settings file.
  switch (CommitTogether(keywords, settings)) {
    case PairFailure::kNone:
      return {};
    case PairFailure::kFirst:
      return Failed(keywords.file());
    case PairFailure::kSecond:
      break;
  }
  return Failed(settings_file);
}

}  // namespace

std::string_view SetSection(KeywordSet set) {
  // The value of the set is the index itself, so a new KeywordSet value needs its row in kSetNames
  // at the same place.
  return kSetNames[static_cast<std::size_t>(set)].section;
}

std::string_view SetCountKey(KeywordSet set) {
  return kSetNames[static_cast<std::size_t>(set)].count_key;
}

std::string_view SetWord(KeywordSet set) {
  switch (set) {
    case KeywordSet::kMail:
      return "mail";
    case KeywordSet::kBoard:
      return "board";
    case KeywordSet::kOther:
      break;
  }
  return "other";
}

std::size_t SetFieldCount(KeywordSet set) {
  return set == KeywordSet::kMail ? kMailKeys.size() : kMessageKeys.size();
}

std::vector<std::string> SplitEntryFields(std::string_view entry_line) {
  // A run of commas counts as one separator and leading commas are skipped, so "a,,b" gives the
  // two fields "a" and "b", with no empty one between them.
  std::vector<std::string> fields;
  std::size_t i = 0;
  while (i < entry_line.size()) {
    while (i < entry_line.size() && entry_line[i] == ',') ++i;
    const std::size_t begin = i;
    while (i < entry_line.size() && entry_line[i] != ',') ++i;
    if (i > begin) fields.emplace_back(entry_line.substr(begin, i - begin));
  }
  return fields;
}

std::vector<std::string> SplitEntryLine(std::string_view entry_line,
                                        std::size_t field_count) {
  std::vector<std::string> fields = SplitEntryFields(entry_line);
  // Pads a short line with empty fields and drops those beyond field_count: "a,b" with 4 gives
  // "a", "b" and two empty texts.
  fields.resize(field_count);
  return fields;
}

std::optional<std::string> ReadEntry(std::string_view keyword_file,
                                     KeywordSet set, int n) {
  // Tested before a batch is made for the file; the overload tests again for callers that bring
  // their own batch.
  if (n < 1) return std::nullopt;
  return ReadEntry(ProfileBatch{std::string(keyword_file)}, set, n);
}

std::optional<std::string> ReadEntry(const ProfileBatch& file, KeywordSet set,
                                     int n) {
  if (n < 1) return std::nullopt;
  std::string line;
  bool first = true;
  for (const FieldKey& key : KeysOf(set)) {
    // With "*" as the default, a missing key and a value of "*" look the same. In the tested key
    // either one makes the entry absent; in another key the "*" goes into the line.
    std::string value = file.Read(SetSection(set), KeyName(key.prefix, n), "*",
                                  key.buffer_size);
    if (key.name_limit) value = CutNameToSjisLength(value, key.name_limit);
    if (key.prefix == TestedPrefix(set) && value.starts_with('*'))
      return std::nullopt;
    if (!first) line += ',';
    first = false;
    line += value;
  }
  return line;
}

std::optional<std::string> ReadMailEntry(std::string_view keyword_file, int n) {
  return ReadEntry(keyword_file, KeywordSet::kMail, n);
}
std::optional<std::string> ReadBoardEntry(std::string_view keyword_file,
                                          int n) {
  return ReadEntry(keyword_file, KeywordSet::kBoard, n);
}
std::optional<std::string> ReadOtherEntry(std::string_view keyword_file,
                                          int n) {
  return ReadEntry(keyword_file, KeywordSet::kOther, n);
}

// Removes the entries only; the set's count in the settings file stays until StoreSetCount or a
// store of the set changes it.
bool DeleteSet(std::string_view keyword_file, KeywordSet set) {
  return RemoveProfileSection(keyword_file, SetSection(set));
}

// Writes the count alone and does not compare it with the entries present.
bool StoreSetCount(std::string_view settings_file, KeywordSet set, int n) {
  return WriteProfileString(settings_file, "Count", SetCountKey(set),
                            std::to_string(n));
}

// The number n is both the entry's place and the set's new count, which fits adding at the end:
// with four entries stored, n = 5 writes the fifth and sets the count to 5. Writing n = 2 would
// set the count to 2.
KeywordWrite WriteEntry(std::string_view entry_line,
                        std::string_view settings_file,
                        std::string_view keyword_file, KeywordSet set, int n,
                        ReplacementFaults* faults) {
  ProfileBatch file{std::string(keyword_file)};
  file.set_faults(faults);
  SetEntry(file, set, entry_line, n);
  return CommitWithCount(file, settings_file, set, n);
}

KeywordWrite WriteMailEntry(std::string_view entry_line,
                            std::string_view settings_file,
                            std::string_view keyword_file, int n,
                            ReplacementFaults* faults) {
  return WriteEntry(entry_line, settings_file, keyword_file, KeywordSet::kMail,
                    n, faults);
}
KeywordWrite WriteBoardEntry(std::string_view entry_line,
                             std::string_view settings_file,
                             std::string_view keyword_file, int n,
                             ReplacementFaults* faults) {
  return WriteEntry(entry_line, settings_file, keyword_file, KeywordSet::kBoard,
                    n, faults);
}
KeywordWrite WriteOtherEntry(std::string_view entry_line,
                             std::string_view settings_file,
                             std::string_view keyword_file, int n,
                             ReplacementFaults* faults) {
  return WriteEntry(entry_line, settings_file, keyword_file, KeywordSet::kOther,
                    n, faults);
}

KeywordWrite StoreKeywordSet(std::string_view settings_file,
                             std::string_view keyword_file, KeywordSet set,
                             const std::vector<std::string>& entry_lines,
                             ReplacementFaults* faults) {
  ProfileBatch file{std::string(keyword_file)};
  file.set_faults(faults);
  // The old section goes before the new entries are set, so that none is left beyond the new end:
  // two lines stored over five leave no TTL3 to TTL5.
  file.RemoveSection(SetSection(set));
  for (std::size_t i = 0; i < entry_lines.size(); ++i)
    SetEntry(file, set, entry_lines[i], static_cast<int>(i + 1));
  // With no lines the section is just removed and the count becomes 0.
  return CommitWithCount(file, settings_file, set,
                         static_cast<int>(entry_lines.size()));
}

}  // namespace zv
