// The lines of the title list read on demand: one pass over the
// accumulation file notes where each listed message starts (8 bytes a
// line), and a line's fields are read again from there when the view
// shows it, the last few kept. Memory stays flat in the file's size.
#pragma once

#include <QAbstractListModel>
#include <array>
#include <optional>
#include <vector>

#include "viewing/core/browse.h"

namespace zv {
struct Settings;
}

namespace zv::gui {

class TitleListModel : public QAbstractListModel {
  Q_OBJECT
 public:
  explicit TitleListModel(QObject* parent) : QAbstractListModel(parent) {}

  // Reads the list of the chosen entry line; nullopt when the line names
  // no kind (the list stays empty), else the list without its lines.
  std::optional<TitleList> Load(const Settings& settings,
                                std::string_view entry_line, ListMode mode);

  int rowCount(const QModelIndex& parent = {}) const override;
  // DisplayRole: the line shown; Qt::UserRole: its Shift-JIS bytes.
  QVariant data(const QModelIndex& index, int role) const override;

  // The fields of a line; empty ones when its file no longer gives it.
  TitleParts Parts(int row) const;

 private:
  struct Cached {
    int row = -1;
    TitleParts parts;
  };
  // A line's cache slot is its row modulo their count.
  static constexpr std::size_t kCachedLines = 128;

  TitleList list_;
  std::vector<TitleStart> starts_;
  mutable std::array<Cached, kCachedLines> cache_;
};

}  // namespace zv::gui
