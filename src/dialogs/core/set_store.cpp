#include "dialogs/core/set_store.h"

#include "dialogs/core/keyword_list_model.h"
#include "foundation/core/workspace_lock.h"
#include "settings/core/profile.h"
#include "settings/core/settings.h"

namespace zv {

namespace {

const SettingsKey& CountKeyOf(KeywordSet set) {
  switch (set) {
    case KeywordSet::kMail:
      return kMailCountKey;
    case KeywordSet::kBoard:
      return kBoardCountKey;
    case KeywordSet::kOther:
      break;
  }
  return kOtherCountKey;
}

// The listed entries in file order, and where entry n is among them
// (-1 when the file does not hold it).
struct Listed {
  std::vector<std::string> lines;
  int index_of_n = -1;
};

Listed ListEntries(std::string_view keyword_file, KeywordSet set, int count,
                   int n) {
  Listed listed;
  const ProfileBatch file{std::string(keyword_file)};
  for (int i = 1; i <= count; ++i) {
    if (auto line = ReadEntry(file, set, i)) {
      if (i == n) listed.index_of_n = static_cast<int>(listed.lines.size());
      listed.lines.push_back(std::move(*line));
    }
  }
  return listed;
}

Listed ListWith(Settings& settings, KeywordSet set, int n) {
  return ListEntries(settings.keyword_file, set,
                     CountValue(CountField(settings, CountKeyOf(set))), n);
}

// The sorted model with entry n selected; nullopt when it is not listed.
std::optional<KeywordListModel> ModelAt(Settings& settings, KeywordSet set,
                                        int n) {
  Listed listed = ListWith(settings, set, n);
  if (listed.index_of_n < 0) return std::nullopt;
  // The model sorts what it is given; entry n is found again by its line
  // (equal lines are one and the same entry to the user).
  const std::string line = listed.lines[listed.index_of_n];
  KeywordListModel model(std::move(listed.lines));
  for (int i = 0; i < static_cast<int>(model.count()); ++i) {
    if (model.lines()[i] == line) {
      model.Select(i);
      break;
    }
  }
  return model;
}

// Stores the model's lines and, when written, the record's count.
SetEdit Store(Settings& settings, KeywordSet set, const KeywordListModel& model,
              int placed) {
  SetEdit edit;
  edit.written = StoreSetKeepingFilesAgreed(
      settings.settings_file, settings.keyword_file, set, model.lines());
  edit.count = static_cast<int>(model.count());
  edit.placed = placed;
  if (edit.written)
    CountField(settings, CountKeyOf(set)) = std::to_string(edit.count);
  return edit;
}

// Runs edit with the workspace lock held from the read to the store, so
// that two edits of one set never store over each other; waits as a
// settings write waits for a run, and fails as one when the run goes on.
template <typename Edit>
std::optional<SetEdit> Locked(Settings& settings, Edit edit) {
  WorkspaceLock lock;
  if (!lock.AcquireWithin(settings.start_directory, kSettingsLockWaitMs)) {
    SetEdit failed;
    failed.written = {false, settings.keyword_file};
    return failed;
  }
  return edit();
}

// Where `line` landed in the model, 1-based.
int PlaceOf(const KeywordListModel& model) { return model.selected() + 1; }

}  // namespace

KeywordWrite StoreSetKeepingFilesAgreed(
    std::string_view settings_file, std::string_view keyword_file,
    KeywordSet set, const std::vector<std::string>& entry_lines,
    ReplacementFaults* faults) {
  // Both files are written before either is put in place.
  return StoreKeywordSet(settings_file, keyword_file, set, entry_lines, faults);
}

std::vector<std::string> ReadListedSet(std::string_view keyword_file,
                                       KeywordSet set, int count) {
  return ListEntries(keyword_file, set, count, 0).lines;
}

std::optional<std::string> ListedEntry(Settings& settings, KeywordSet set,
                                       int n) {
  Listed listed = ListWith(settings, set, n);
  if (listed.index_of_n < 0) return std::nullopt;
  return listed.lines[static_cast<std::size_t>(listed.index_of_n)];
}

std::optional<SetEdit> AddSetEntry(Settings& settings, KeywordSet set,
                                   const std::string& line) {
  return Locked(settings, [&]() -> std::optional<SetEdit> {
    KeywordListModel model(ListWith(settings, set, 0).lines);
    if (!model.can_add()) return std::nullopt;
    model.Commit(line, false);
    return Store(settings, set, model, PlaceOf(model));
  });
}

std::optional<SetEdit> ChangeSetEntry(Settings& settings, KeywordSet set, int n,
                                      const std::string& line) {
  return Locked(settings, [&]() -> std::optional<SetEdit> {
    auto model = ModelAt(settings, set, n);
    if (!model) return std::nullopt;
    model->Commit(line, true);
    return Store(settings, set, *model, PlaceOf(*model));
  });
}

std::optional<SetEdit> RemoveSetEntry(Settings& settings, KeywordSet set,
                                      int n) {
  return Locked(settings, [&]() -> std::optional<SetEdit> {
    auto model = ModelAt(settings, set, n);
    if (!model) return std::nullopt;
    model->DeleteSelected();
    return Store(settings, set, *model, 0);
  });
}

}  // namespace zv
