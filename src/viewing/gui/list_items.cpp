#include "viewing/gui/list_items.h"

#include <QByteArray>
#include <QListWidget>

#include "ui-support/gui/sjis_codec.h"

namespace zv::gui {

void FillList(QListWidget* list, const std::vector<std::string>& lines) {
  list->clear();
  for (const std::string& line : lines) {
    QString text = SjisToQString(line);
    // A number token may carry its line end; it is not shown.
    text.remove(QLatin1Char('\n'));
    auto* item = new QListWidgetItem(text, list);
    item->setData(Qt::UserRole,
                  QByteArray(line.data(), static_cast<qsizetype>(line.size())));
  }
}

std::string SelectedLine(const QListWidget* list) {
  const QListWidgetItem* item = list->currentItem();
  if (!item) return {};
  const QByteArray bytes = item->data(Qt::UserRole).toByteArray();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace zv::gui
