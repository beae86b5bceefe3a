// Per-control fonts and colours, and tab stops of list boxes. Fonts and
// palettes belong to the widget, so Qt releases them with the dialog.
#include <vector>

#include <QListWidget>
#include <QPainter>
#include <QPen>
#include <QStyledItemDelegate>
#include <QTextOption>

#include "ui-support/gui/dialog_builder.h"

namespace zv::gui {

namespace {

// Draws an item's text with TAB characters expanded at fixed stops.
class TabStopDelegate : public QStyledItemDelegate {
 public:
  TabStopDelegate(QObject* parent, std::vector<qreal> stops)
      : QStyledItemDelegate(parent), stops_(std::move(stops)) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QString text = opt.text;
    opt.text.clear();
    const QWidget* view = opt.widget;
    QStyle* style = view ? view->style() : nullptr;
    if (style) style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, view);
    QTextOption to(Qt::AlignLeft | Qt::AlignVCenter);
    QList<QTextOption::Tab> tabs;
    for (qreal s : stops_)
      tabs.append(QTextOption::Tab(s, QTextOption::LeftTab));
    to.setTabs(tabs);
    to.setWrapMode(QTextOption::NoWrap);
    painter->save();
    painter->setFont(opt.font);
    painter->setPen(opt.palette.color((opt.state & QStyle::State_Selected)
                                          ? QPalette::HighlightedText
                                          : QPalette::Text));
    QRect r = opt.rect.adjusted(2, 0, 0, 0);
    painter->drawText(r, text, to);
    // The line with the keyboard focus is framed by dots, as list boxes
    // mark it (the style's own frame does not show on the selection).
    if (opt.state & QStyle::State_HasFocus) {
      painter->setPen(QPen(painter->pen().color(), 1, Qt::DotLine));
      painter->setBrush(Qt::NoBrush);
      painter->drawRect(opt.rect.adjusted(0, 0, -1, -1));
    }
    painter->restore();
  }

  const std::vector<qreal>& stops() const { return stops_; }

 private:
  std::vector<qreal> stops_;
};

}  // namespace

bool SetControlFont(QWidget* host, int id, const QFont& font) {
  QWidget* w = FindControlWidget(host, id);
  if (w == nullptr) return false;
  w->setFont(font);
  w->update();
  return true;
}

bool RemoveControlFont(QWidget* host, int id) {
  QWidget* w = FindControlWidget(host, id);
  if (w == nullptr) return false;
  w->setFont(QFont());  // an unresolved font inherits the host's again
  return true;
}

bool SetControlBackground(QWidget* host, int id, const QColor& background) {
  QWidget* w = FindControlWidget(host, id);
  if (w == nullptr) return false;
  QPalette p = w->palette();
  p.setColor(QPalette::Window, background);
  p.setColor(QPalette::Base, background);
  w->setPalette(p);
  w->setAutoFillBackground(true);
  return true;
}

bool SetControlColors(QWidget* host, int id, const QColor& text,
                      const QColor& background) {
  if (!SetControlBackground(host, id, background)) return false;
  QWidget* w = FindControlWidget(host, id);
  QPalette p = w->palette();
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::ButtonText, text);
  w->setPalette(p);
  return true;
}

void SetHostBackground(QWidget* host, const QColor& background) {
  QPalette p = host->palette();
  p.setColor(QPalette::Window, background);
  host->setPalette(p);
  host->setAutoFillBackground(true);
}

void SetListTabStops(QListView* list, std::initializer_list<int> stops) {
  if (list == nullptr) return;
  std::vector<qreal> px;
  for (int s : stops) px.push_back(DuToPx(s, list));
  if (auto* old = list->itemDelegate();
      old && old->parent() == list && dynamic_cast<TabStopDelegate*>(old))
    old->deleteLater();
  list->setItemDelegate(new TabStopDelegate(list, std::move(px)));
  list->viewport()->update();
}

}  // namespace zv::gui
