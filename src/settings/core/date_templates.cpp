#include "settings/core/date_templates.h"

#include <array>
#include <vector>

#include "foundation/core/clock.h"

namespace zv {

namespace {

// The parts of a date or time text; a run of separators counts as one.
std::vector<std::string_view> SplitParts(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && text[i] == sep) ++i;
    const std::size_t begin = i;
    while (i < text.size() && text[i] != sep) ++i;
    if (i > begin) parts.push_back(text.substr(begin, i - begin));
  }
  return parts;
}

// Two characters of a part: a one-character part gets a leading zero, so
// that the name stays whole.
std::string TwoDigits(std::string_view part) {
  if (part.size() >= 2) return std::string(part.substr(0, 2));
  return "0" + std::string(part);
}

struct Pair {
  std::string_view letters;
  std::size_t part;  // index of the part of the date or time text
};

// Replaces each pair, in the given order and at its first occurrence, by
// two characters of its part of text; a missing part leaves its pair.
void ReplacePairs(std::string& name, std::string_view text, char sep,
                  const std::array<Pair, 3>& pairs) {
  const std::vector<std::string_view> parts = SplitParts(text, sep);
  for (const Pair& pair : pairs) {
    if (pair.part >= parts.size()) continue;
    const std::size_t at = name.find(pair.letters);
    if (at == std::string::npos) continue;
    name.replace(at, pair.letters.size(), TwoDigits(parts[pair.part]));
  }
}

}  // namespace

std::string ExpandDateTemplate(std::string_view name_template,
                               std::string_view date_text) {
  std::string name(name_template);
  ReplacePairs(name, date_text, '/', {{{"yy", 2}, {"mm", 0}, {"dd", 1}}});
  return name;
}

std::string ExpandBackupName(std::string_view name_template,
                             std::string_view date_text,
                             std::string_view time_text) {
  std::string name = ExpandDateTemplate(name_template, date_text);
  ReplacePairs(name, time_text, ':', {{{"hh", 0}, {"ff", 1}, {"ss", 2}}});
  return name;
}

std::string ExpandBackupTemplate(std::string_view name_template,
                                 std::string_view directory,
                                 const Clock& clock) {
  const ClockReading now = clock.Now();
  return JoinPath(directory,
                  ExpandBackupName(name_template, now.date, now.time));
}

std::string JoinPath(std::string_view directory, std::string_view name) {
  std::string path(directory);
  path += '/';
  path += name;
  return path;
}

}  // namespace zv
