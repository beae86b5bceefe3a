/*
 * Docks dialog panels along the edges and in the middle of a frame window and keeps them placed as
 * either changes. OpenPanel finds the enclosing frame, removes a panel with the same code, builds
 * the new one, enters it in a process-wide table and has the frame lay everything out.
 * DockingFrame watches its window and client area through an event filter, measures the coded
 * children and applies the computed rectangles. Both sides meet in CodedChildren, which reads the
 * child list afresh, so a frame keeps no panel list of its own. Destroying a registered panel
 * takes out its table entry and queues another layout.
 */
#include "ui-support/gui/panels.h"

#include <QEvent>
#include <QLayout>
#include <QPainter>
#include <QScreen>
#include <QTimer>

#include "ui-support/gui/help.h"
#include "ui-support/gui/string_message.h"

namespace zv::gui {

namespace {

// Holds plain pointers without owning them; the DialogPanel destructor takes out its own entry, so
// the rest stay valid.
std::vector<DialogPanel*>& Table() {
  static std::vector<DialogPanel*> table;
  return table;
}

// A QPointer turns null when its frame is destroyed, and DockingFrame::Of passes over null
// entries.
QList<QPointer<DockingFrame>>& Frames() {
  static QList<QPointer<DockingFrame>> frames;
  return frames;
}

LayoutRect ToLayout(const QRect& r) {
  return LayoutRect{r.x(), r.y(), r.width(), r.height()};
}

// Gives one entry per child in the same order, because Relayout matches rectangles to widgets by
// index.
std::vector<DockedChild> Measure(
    const std::vector<std::pair<QWidget*, int>>& children) {
  std::vector<DockedChild> out;
  out.reserve(children.size());
  for (const auto& [w, code] : children)
    out.push_back(DockedChild{code, LayoutSize{w->width(), w->height()}});
  return out;
}

// The widget that holds the panels of the frame that `w` lies in.
QWidget* PanelHost(QWidget* w) {
  if (DockingFrame* frame = DockingFrame::Of(w)) return frame->client();
  return w;
}

}  // namespace

std::vector<std::pair<QWidget*, int>> CodedChildren(const QWidget* client) {
  std::vector<std::pair<QWidget*, int>> out;
  if (client == nullptr) return out;
  for (QObject* o : client->children()) {
    auto* w = qobject_cast<QWidget*>(o);
    // Dialogs owned by the client are in its child list too, but they are windows with their own
    // place on the screen.
    if (w == nullptr || w->isWindow()) continue;
    const int code = QueryPlacement(w);
    // Codes 1 to 5 pass; 0 (no panel) and 6 (modal dialog) drop out.
    if (code >= kPlaceTop && code <= kPlaceClient) out.emplace_back(w, code);
  }
  return out;
}

DialogPanel::DialogPanel(const DialogTemplate& t, int code, int help_context)
    : template_(t), code_(code) {
  setObjectName(
      QString::fromUtf8(t.name.data(), static_cast<qsizetype>(t.name.size())));
  setAutoFillBackground(true);
  SetHelpContext(this, help_context);
}

DialogPanel::~DialogPanel() {
  auto& table = Table();
  const auto it = std::find(table.begin(), table.end(), this);
  // A panel that failed before registration is not in the table, and its frame needs no new
  // layout.
  if (it == table.end()) return;
  table.erase(it);
  // The remaining panels of the frame are laid out again.
  if (QWidget* parent = parentWidget()) {
    // Deferred to the event loop because this widget is still among the parent's children while
    // its destructor runs. With the parent as context object, the call is dropped if the parent
    // dies first.
    QTimer::singleShot(0, parent, [parent] {
      if (DockingFrame* frame = DockingFrame::Of(parent)) frame->Relayout();
    });
  }
}

bool DialogPanel::Build() {
  if (code_ < kPlaceTop || code_ > kPlaceClient) return false;
  controls_ = BuildControls(template_, this);
  if (!controls_.ok) return false;
  ConnectCommands(template_, controls_, this, [this](int id) { Command(id); });
  return true;
}

void DialogPanel::Command(int id) {
  if (HelpTakesCommand(this)) return;
  if (OnCommand(id)) return;
  DispatchToCommandDispatcher(this, id);
}

void DialogPanel::paintEvent(QPaintEvent* event) {
  QWidget::paintEvent(event);
  // A client panel has no frame at all; bars keep their thin border.
  if (code_ == kPlaceClient || !(template_.style & kDlgThinBorder)) return;
  QPainter p(this);
  p.setPen(Qt::black);
  // A one-pixel pen draws the right and bottom edges at x + width and y + height, so a 100 by 20
  // panel needs a 99 by 19 rectangle to stay inside itself.
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

DialogPanel* OpenPanel(std::unique_ptr<DialogPanel> panel, QWidget* parent) {
  if (!panel) return nullptr;
  const std::string_view name = panel->Template().name;
  // A panel asked for inside another panel lands in the enclosing frame.
  while (parent != nullptr && QueryPlacement(parent) != kPlaceNone)
    parent = parent->parentWidget();
  if (parent == nullptr) {
    ReportCannotCreateDialog(nullptr, name);
    return nullptr;
  }
  QWidget* host = PanelHost(parent);
  const int code = panel->PlacementCode();
  // Runs before the new panel gets its parent, otherwise the new panel would be found under its
  // own code. CodedChildren returns a copy, so deleting a widget does not disturb the list being
  // walked.
  for (const auto& [w, c] : CodedChildren(host)) {
    if (c == code) {
      delete w;  // at most one panel per code
      break;
    }
  }
  panel->setParent(host);
  // On failure the unique_ptr still owns the panel and deletes it on return; not being in the
  // table yet, it leaves quietly.
  if (!panel->Build()) {
    ReportCannotCreateDialog(parent, name);
    return nullptr;
  }
  // From here the host owns the panel as its Qt parent.
  DialogPanel* p = panel.release();
  Table().push_back(p);
  DockingFrame* frame = DockingFrame::Of(host);
  if (code == kPlaceClient) {
    if (frame)
      frame->FitTo(p);
    else
      p->move(0, 0);
    p->setFocus();
  }
  // Comes after the fit and the focus change, so an override sees the fitted frame and may move
  // the focus to a control.
  p->OnInit();
  p->show();
  if (frame) frame->Relayout();
  return p;
}

std::vector<DialogPanel*> PanelTable() { return Table(); }

DockingFrame::DockingFrame(QWidget* window, QWidget* client, int mode)
    : QObject(window), window_(window), client_(client), mode_(mode) {
  Frames().append(this);
  client->installEventFilter(this);
  if (window != client) window->installEventFilter(this);
}

// Tries each ancestor in turn, starting with `w` itself, so the nearest enclosing frame wins when
// frames are nested.
DockingFrame* DockingFrame::Of(const QWidget* w) {
  for (; w != nullptr; w = w->parentWidget()) {
    for (const QPointer<DockingFrame>& f : Frames())
      if (f && (f->client() == w || f->window() == w)) return f;
  }
  return nullptr;
}

void DockingFrame::Relayout() {
  if (!window_ || !client_) return;
  const SizeKind kind = window_->isMinimized()   ? SizeKind::Minimized
                        : window_->isMaximized() ? SizeKind::Maximized
                                                 : SizeKind::Restored;
  const auto children = CodedChildren(client_);
  const auto places = DockedLayout(
      Measure(children), {client_->width(), client_->height()}, kind, mode_);
  // Without a result the children keep their present geometry; an empty entry below does the same
  // for a single child.
  if (!places) return;
  for (std::size_t i = 0; i < children.size(); ++i) {
    const auto& place = (*places)[i];
    if (!place) continue;
    children[i].first->setGeometry(place->x, place->y, place->w, place->h);
    children[i].first->update();
  }
}

// Works in two passes: it sizes the window from the panel and the bars, then measures what the
// client really got and grows the window if height is missing.
void DockingFrame::FitTo(QWidget* panel) {
  if (!window_ || !client_ || panel == nullptr) return;
  const BarExtents bars = MeasureBars(Measure(CodedChildren(client_)));
  const QScreen* screen = window_->screen();
  const LayoutRect screen_rect =
      screen ? ToLayout(screen->availableGeometry()) : LayoutRect{};
  const bool is_child = !window_->isWindow();
  const auto apply = [this](const LayoutRect& outer) {
    const QRect old_outer = window_->frameGeometry();
    // The computed size includes the window frame, while resize() does not, so only the difference
    // is added. With a 410 by 330 frame round a 400 by 300 window, an outer size of 510 by 430
    // gives 500 by 400.
    const QSize inner = window_->size() + QSize(outer.w - old_outer.width(),
                                                outer.h - old_outer.height());
    if (window_->minimumSize() == window_->maximumSize()) {
      window_->setFixedSize(inner);  // a fixed frame keeps being fixed
    } else {
      window_->setMinimumSize(0, 0);  // the last fit no longer holds
      window_->resize(inner);
    }
    window_->move(outer.x, outer.y);
    // Runs the pending layout now, so that the client height read for the second pass is the new
    // one.
    if (window_->layout()) window_->layout()->activate();
  };
  FitFrameInput in;
  in.frame = ToLayout(window_->frameGeometry());
  in.client = {client_->width(), client_->height()};
  in.panel = {panel->width(), panel->height()};
  in.bars = bars;
  in.is_child = is_child;
  in.screen = screen_rect;
  apply(FitFrame(in));
  const LayoutRect place = PlaceClientPanel(in.panel, bars);
  panel->move(place.x, place.y);
  // A menu bar that wrapped to more lines took height from the client.
  const int needed = in.panel.h + bars.top + bars.bottom;
  const LayoutRect grown =
      GrowForShortfall(ToLayout(window_->frameGeometry()), client_->height(),
                       needed, is_child, screen_rect);
  if (grown != ToLayout(window_->frameGeometry())) apply(grown);
  // A frame window is never dragged smaller than its fit: the panel and
  // the bars would be cut.
  if (!is_child && window_->minimumSize() != window_->maximumSize())
    window_->setMinimumSize(window_->size());
  // Called directly because a fit that leaves the client's size unchanged brings no resize event.
  Relayout();
}

void DockingFrame::FocusClientPanel() {
  for (const auto& [w, code] : CodedChildren(client_)) {
    if (code == kPlaceClient) {
      w->setFocus();
      return;
    }
  }
}

// Each setFocus takes the focus from the one before, so it ends at the last child in child order
// that accepts it. An inactive window is left alone.
void DockingFrame::PassFocus() {
  if (!window_ || !window_->isActiveWindow()) return;
  for (const auto& [w, code] : CodedChildren(client_)) w->setFocus();
}

bool DockingFrame::eventFilter(QObject* watched, QEvent* event) {
  if (watched == client_ && event->type() == QEvent::Resize) {
    Relayout();
  } else if (watched == window_) {
    if (event->type() == QEvent::Move) PassFocus();
    if (event->type() == QEvent::FocusIn) FocusClientPanel();
  }
  // Events are only observed; returning false lets the widgets handle them as usual.
  return false;
}

}  // namespace zv::gui
