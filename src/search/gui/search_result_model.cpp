/*
 * Holds the packed records of the last search and builds a row's text when the view asks for it,
 * so the list line and the chosen result come from the same record.
 */
#include "search/gui/search_result_model.h"

#include <utility>

#include "viewing/gui/list_items.h"

namespace zv::gui {

void SearchResultModel::Show(SearchRecords records) {
  beginResetModel();
  records_ = std::move(records);
  endResetModel();
}

int SearchResultModel::rowCount(const QModelIndex& parent) const {
  // The list is flat: a valid parent is itself a row and has no children.
  return parent.isValid() ? 0 : static_cast<int>(records_.size());
}

std::optional<SearchRecords::Record> SearchResultModel::At(int row) const {
  if (row < 0 || row >= rowCount()) return std::nullopt;
  return records_.At(static_cast<std::size_t>(row));
}

QVariant SearchResultModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole && role != Qt::UserRole) return {};
  const auto record = index.isValid() ? At(index.row()) : std::nullopt;
  if (!record) return {};
  return ListLineData(SearchRecords::ListLine(*record), role);
}

}  // namespace zv::gui
