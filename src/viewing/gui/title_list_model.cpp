/*
 * Fills a Qt list from one pass over stored messages, then reads a row's fields back when they are
 * asked for. Load sets the list and the start positions that Parts reads through, and data turns
 * those fields into a line. Load and Parts share one cache, so rows shown first need no second
 * read.
 */
#include "viewing/gui/title_list_model.h"

#include "viewing/gui/list_items.h"

namespace zv::gui {

std::optional<TitleList> TitleListModel::Load(const Settings& settings,
                                              std::string_view entry_line,
                                              ListMode mode) {
  beginResetModel();
  starts_.clear();
  // Slots are told apart by row number alone: one left from the former list would pass for the new
  // list's row.
  cache_.fill(Cached{});
  std::optional<TitleList> opened;
  const bool named = StreamTitleStarts(
      settings, entry_line, mode,
      [&](const TitleList& list) {
        opened = list;
        return true;
      },
      [&](const TitleParts& parts, TitleStart start) {
        // The first lines are kept at once: the view shows them next.
        const int row = static_cast<int>(starts_.size());
        if (static_cast<std::size_t>(row) < kCachedLines)
          cache_[static_cast<std::size_t>(row)] = Cached{row, parts};
        starts_.push_back(start);
        return true;
      });
  list_ = named && opened ? *opened : TitleList{};
  starts_.shrink_to_fit();
  endResetModel();
  if (!named) return std::nullopt;
  return opened;
}

int TitleListModel::rowCount(const QModelIndex& parent) const {
  // A valid parent is itself a row, and rows have no children.
  return parent.isValid() ? 0 : static_cast<int>(starts_.size());
}

TitleParts TitleListModel::Parts(int row) const {
  if (row < 0 || row >= rowCount()) return {};
  // Rows 5 and 133 share slot 5 (133 % 128), so the row kept in the slot decides whether to read
  // again.
  Cached& slot = cache_[static_cast<std::size_t>(row) % kCachedLines];
  if (slot.row != row) {
    const auto read =
        ReadTitleAt(list_, starts_[static_cast<std::size_t>(row)]);
    if (!read) return {};  // not kept: the file may come back
    slot = Cached{row, *read};
  }
  return slot.parts;
}

QVariant TitleListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  if (role != Qt::DisplayRole && role != Qt::UserRole) return {};
  return ListLineData(TitleListLine(Parts(index.row())), role);
}

}  // namespace zv::gui
