// The lines of the search dialog's result list, made from the search's
// short records when the view shows them: the date, token and title of
// each message found, as the title list shows its lines.
#pragma once

#include <QAbstractListModel>
#include <optional>

#include "search/gui/search_records.h"

namespace zv::gui {

class SearchResultModel : public QAbstractListModel {
  Q_OBJECT
 public:
  explicit SearchResultModel(QObject* parent) : QAbstractListModel(parent) {}

  // The list of these records from now on (none: an empty list).
  void Show(SearchRecords records);

  int rowCount(const QModelIndex& parent = {}) const override;
  // DisplayRole: the line shown; Qt::UserRole: its Shift-JIS bytes.
  QVariant data(const QModelIndex& index, int role) const override;

  // The result of a row; nullopt for none.
  std::optional<SearchRecords::Record> At(int row) const;

 private:
  SearchRecords records_;
};

}  // namespace zv::gui
