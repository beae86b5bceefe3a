#include "viewing/gui/title_list_model.h"

#include <QByteArray>

#include "ui-support/gui/sjis_codec.h"

namespace zv::gui {

std::optional<TitleList> TitleListModel::Load(const Settings& settings,
                                              std::string_view entry_line,
                                              ListMode mode) {
  beginResetModel();
  starts_.clear();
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
  return parent.isValid() ? 0 : static_cast<int>(starts_.size());
}

TitleParts TitleListModel::Parts(int row) const {
  if (row < 0 || row >= rowCount()) return {};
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
  const std::string line = TitleListLine(Parts(index.row()));
  if (role == Qt::UserRole)
    return QByteArray(line.data(), static_cast<qsizetype>(line.size()));
  QString text = SjisToQString(line);
  // A number token may carry its line end; it is not shown.
  text.remove(QLatin1Char('\n'));
  return text;
}

}  // namespace zv::gui
