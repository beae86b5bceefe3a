/*
 * Creates widgets from a dialog template and places them at coordinates converted from dialog
 * units. BuildControls checks the template, prepares the host, then walks the entries in template
 * order, because radio grouping and tab order depend on what came before. Its result maps ids to
 * guarded pointers, which ConnectCommands needs, so wiring follows building; FindControlWidget
 * reaches the same widgets by object name instead. Owner-drawn entries look up a shared factory
 * table, so a factory must be registered before the build that uses it.
 */
#include "ui-support/gui/dialog_builder.h"

#include <cmath>
#include <set>
#include <string>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QValidator>

namespace zv::gui {

namespace {

// The local static is created on first use, so a registration made during static initialisation
// elsewhere still finds a constructed map.
std::map<std::string, ControlFactory, std::less<>>& Factories() {
  static std::map<std::string, ControlFactory, std::less<>> factories;
  return factories;
}

QString Utf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// An edit without horizontal scrolling takes only what its width shows,
// as such fields did: a character that would not fit is refused.
class FitsWidthValidator : public QValidator {
 public:
  explicit FitsWidthValidator(QLineEdit* edit)
      : QValidator(edit), edit_(edit) {}

  // Invalid makes the line edit refuse the change. The limit follows the edit's present width and
  // font: with contents 100 pixels wide and no margins, room is 97, so text 97 wide passes and 98
  // does not.
  State validate(QString& input, int&) const override {
    QStyleOptionFrame opt;
    opt.initFrom(edit_);
    opt.lineWidth = edit_->hasFrame()
                        ? edit_->style()->pixelMetric(
                              QStyle::PM_DefaultFrameWidth, &opt, edit_)
                        : 0;
    const QRect contents = edit_->style()->subElementRect(
        QStyle::SE_LineEditContents, &opt, edit_);
    const QMargins m = edit_->textMargins();
    // Room for the text cursor after the last character.
    const int room = contents.width() - m.left() - m.right() - 3;
    return edit_->fontMetrics().horizontalAdvance(input) <= room ? Acceptable
                                                                 : Invalid;
  }

 private:
  QLineEdit* edit_;
};

QWidget* MakeStatic(QWidget* host, const ControlTemplate& c) {
  auto* label = new QLabel(Utf8(c.text), host);
  // Without this, QLabel could take text that looks like markup for rich text.
  label->setTextFormat(Qt::PlainText);
  Qt::Alignment align = Qt::AlignTop;
  switch (c.kind) {
    case ControlKind::StaticCenter:
      align |= Qt::AlignHCenter;
      break;
    case ControlKind::StaticRight:
      align |= Qt::AlignRight;
      break;
    default:
      align |= Qt::AlignLeft;
      break;
  }
  label->setAlignment(align);
  label->setWordWrap(c.kind != ControlKind::StaticNoWrap);
  label->setMargin(0);
  // An unset indent would shift the text of a framed label by half the width of an "x".
  label->setIndent(0);
  if (c.style & kBorder) label->setFrameShape(QFrame::Box);
  return label;
}

// Multi-line edits return early, so the password and fit-to-width styles affect single-line edits
// only. For multi-line text, kHScroll also turns word wrap off.
QWidget* MakeEdit(QWidget* host, const ControlTemplate& c) {
  if (c.style & kEditMultiline) {
    auto* edit = new QPlainTextEdit(Utf8(c.text), host);
    edit->setReadOnly(c.style & kEditReadOnly);
    if (!(c.style & kBorder)) edit->setFrameShape(QFrame::NoFrame);
    edit->setVerticalScrollBarPolicy(
        (c.style & kVScroll) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    edit->setLineWrapMode((c.style & kHScroll) ? QPlainTextEdit::NoWrap
                                               : QPlainTextEdit::WidgetWidth);
    return edit;
  }
  auto* edit = new QLineEdit(Utf8(c.text), host);
  edit->setFrame(c.style & kBorder);
  edit->setReadOnly(c.style & kEditReadOnly);
  if (c.style & kEditPassword) edit->setEchoMode(QLineEdit::Password);
  if (c.style & kEditNoHScroll)
    edit->setValidator(new FitsWidthValidator(edit));
  return edit;
}

QWidget* MakeList(QWidget* host, const ControlTemplate& c) {
  // A list read on demand gets its model from the dialog.
  QListView* list = nullptr;
  // QListWidget is tied to its own item model, so a list whose model comes later has to be a plain
  // QListView; casting that one to QListWidget gives null.
  if (c.style & kListOnDemand) {
    list = new QListView(host);
  } else {
    auto* items = new QListWidget(host);
    items->setSortingEnabled(c.style & kListSort);
    list = items;
  }
  if (!(c.style & kBorder)) list->setFrameShape(QFrame::NoFrame);
  list->setVerticalScrollBarPolicy(
      (c.style & kVScroll) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  list->setHorizontalScrollBarPolicy(
      (c.style & kHScroll) ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
  list->setSelectionMode(QAbstractItemView::SingleSelection);
  // The view may reuse one item's size for the rest, so rows must share the same height.
  list->setUniformItemSizes(true);
  return list;
}

QWidget* MakeOwnerDrawn(QWidget* host, const ControlTemplate& c) {
  const auto it = Factories().find(c.text);
  // A registered slot can hold an empty function, and calling that would throw. A missing entry,
  // an empty one and a factory that returns null all end at the fallback button.
  if (it != Factories().end() && it->second) {
    if (QWidget* w = it->second(host, c)) return w;
  }
  // No picture code registered: a plain flat button keeps the dialog usable.
  auto* button = new QPushButton(host);
  button->setFlat(true);
  button->setAutoDefault(false);
  return button;
}

// Works by exclusion: a control kind not listed here joins the tab order.
bool TakesFocus(ControlKind kind) {
  return kind != ControlKind::StaticLeft && kind != ControlKind::StaticCenter &&
         kind != ControlKind::StaticRight &&
         kind != ControlKind::StaticNoWrap && kind != ControlKind::GroupBox &&
         kind != ControlKind::ProgressBar;
}

}  // namespace

// Rounds the scale to quarter steps and does not go below 1. At 120 dpi the scale is 1.25, giving
// 2.5 pixels per unit; at 100 dpi, 1.04 rounds back to 1.0, giving 2.
double DialogUnitPixels(const QWidget* w) {
  const QScreen* screen = w ? w->screen() : nullptr;
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  double scale = 1.0;
  if (screen != nullptr && screen->logicalDotsPerInchY() > 96.0)
    scale = std::round(screen->logicalDotsPerInchY() / 96.0 * 4.0) / 4.0;
  return 2.0 * scale;
}

// Halves round away from zero: 3 units at 2.5 pixels are 7.5, which becomes 8.
int DuToPx(int dialog_units, const QWidget* w) {
  return static_cast<int>(std::lround(dialog_units * DialogUnitPixels(w)));
}

QRect DuRectToPx(int x, int y, int w, int h, const QWidget* widget) {
  return QRect(DuToPx(x, widget), DuToPx(y, widget), DuToPx(w, widget),
               DuToPx(h, widget));
}

// BuildControls writes this name and FindControlWidget searches for it, so both depend on the same
// format.
QString ControlName(int id) { return QStringLiteral("ctl%1").arg(id); }

ControlFactory RegisterControlFactory(std::string_view window_text,
                                      ControlFactory factory) {
  // Indexing creates an empty slot for a new text, so the returned function is then empty. Passing
  // a returned factory back in restores the earlier state.
  ControlFactory& slot = Factories()[std::string(window_text)];
  ControlFactory previous = std::move(slot);
  slot = std::move(factory);
  return previous;
}

// Null means an unknown id or a widget destroyed since, as QPointer clears itself.
QWidget* BuiltControls::Get(int id) const {
  const auto it = by_id.find(id);
  return it == by_id.end() ? nullptr : it->second.data();
}

// Ids must be unique because they key both the result map and the object names. A template with no
// controls passes.
bool TemplateIsBuildable(const DialogTemplate& t) {
  if (t.name.empty() || t.w <= 0 || t.h <= 0) return false;
  std::set<int> ids;
  for (const ControlTemplate& c : t.controls)
    if (!ids.insert(c.id).second) return false;
  return true;
}

BuiltControls BuildControls(const DialogTemplate& t, QWidget* host) {
  BuiltControls built;
  // Returns before the host is touched, so a refused template leaves it as it was.
  if (host == nullptr || !TemplateIsBuildable(t)) return built;
  host->setObjectName(Utf8(t.name));
  if (!t.font.face.empty() && t.font.face != "System") {
    QFont f = host->font();
    // The template's face goes ahead of the host's families, which remain as fallbacks if it is
    // not installed.
    f.setFamilies(QStringList{Utf8(t.font.face)} + f.families());
    if (t.font.point_size > 0) f.setPointSize(t.font.point_size);
    host->setFont(f);
  }
  const QSize size(DuToPx(t.w, host), DuToPx(t.h, host));
  if (host->isWindow()) {
    host->setWindowTitle(Utf8(t.caption));
    host->setFixedSize(size);
  } else {
    host->resize(size);
  }
  QWidget* previous_focus = nullptr;
  QButtonGroup* radios = nullptr;
  ControlKind previous_kind = ControlKind::StaticLeft;
  for (const ControlTemplate& c : t.controls) {
    QWidget* w = nullptr;
    switch (c.kind) {
      case ControlKind::StaticLeft:
      case ControlKind::StaticCenter:
      case ControlKind::StaticRight:
      case ControlKind::StaticNoWrap:
        w = MakeStatic(host, c);
        break;
      case ControlKind::Edit:
        w = MakeEdit(host, c);
        break;
      case ControlKind::PushButton:
      case ControlKind::DefPushButton: {
        auto* b = new QPushButton(Utf8(c.text), host);
        b->setDefault(c.kind == ControlKind::DefPushButton);
        w = b;
        break;
      }
      case ControlKind::RadioButton: {
        auto* b = new QRadioButton(Utf8(c.text), host);
        // A radio button joins the group of the one directly before it unless it carries
        // kGroupStart. Three in a row with the flag on the third give groups of two and one;
        // another kind of control in between also starts a new group. Button groups are exclusive
        // by default, so this decides which buttons clear each other.
        if (radios == nullptr || (c.style & kGroupStart) ||
            previous_kind != ControlKind::RadioButton)
          radios = new QButtonGroup(host);
        radios->addButton(b);
        w = b;
        break;
      }
      case ControlKind::CheckBox:
        w = new QCheckBox(Utf8(c.text), host);
        break;
      case ControlKind::GroupBox: {
        auto* g = new QGroupBox(Utf8(c.text), host);
        // A frame drawn round its neighbours must never catch their clicks.
        g->setAttribute(Qt::WA_TransparentForMouseEvents);
        w = g;
        break;
      }
      case ControlKind::ListBox:
        w = MakeList(host, c);
        break;
      case ControlKind::ComboBox: {
        auto* combo = new QComboBox(host);
        combo->setEditable(false);
        w = combo;
        break;
      }
      case ControlKind::OwnerDrawn:
        w = MakeOwnerDrawn(host, c);
        break;
      case ControlKind::ProgressBar: {
        auto* bar = new QProgressBar(host);
        bar->setRange(0, 100);
        bar->setValue(0);
        w = bar;
        break;
      }
    }
    previous_kind = c.kind;
    w->setObjectName(ControlName(c.id));
    w->setProperty("zvControlId", c.id);
    w->setGeometry(DuRectToPx(c.x, c.y, c.w, c.h, host));
    // Siblings stack in creation order, so a box listed after its contents would otherwise be
    // drawn over them.
    if (c.kind == ControlKind::GroupBox) w->lower();
    if (!TakesFocus(c.kind)) {
      w->setFocusPolicy(Qt::NoFocus);
    } else if (c.style & kNoTabStop) {
      w->setFocusPolicy(Qt::ClickFocus);
    } else {
      w->setFocusPolicy(Qt::StrongFocus);
      // Links to the last control that Tab can reach, skipping others: for A, B with kNoTabStop,
      // then C, the link made is A to C.
      if (previous_focus != nullptr) QWidget::setTabOrder(previous_focus, w);
      previous_focus = w;
    }
    if (c.style & kDisabled) w->setEnabled(false);
    // Children added to a host already on screen stay hidden until shown explicitly; under a
    // hidden host they appear together with it.
    w->setVisible(!(c.style & kHidden));
    built.by_id[c.id] = w;
  }
  built.ok = true;
  return built;
}

// Call after BuildControls: ids without a live button are skipped, as are owner-drawn widgets that
// are not buttons. The connection copies `send`, so the caller's function object need not outlive
// this call. Changing a check state in code does not emit clicked and so sends no command.
void ConnectCommands(const DialogTemplate& t, const BuiltControls& built,
                     QObject* context, const std::function<void(int)>& send) {
  for (const ControlTemplate& c : t.controls) {
    const bool commands = c.kind == ControlKind::PushButton ||
                          c.kind == ControlKind::DefPushButton ||
                          c.kind == ControlKind::RadioButton ||
                          c.kind == ControlKind::CheckBox ||
                          c.kind == ControlKind::OwnerDrawn;
    auto* button = qobject_cast<QAbstractButton*>(built.Get(c.id));
    if (!commands || button == nullptr) continue;
    const int id = c.id;
    QObject::connect(button, &QAbstractButton::clicked, context,
                     [send, id] { send(id); });
  }
}

// The search is recursive, so controls of a panel nested inside the host are found too.
QWidget* FindControlWidget(const QWidget* host, int id) {
  if (host == nullptr) return nullptr;
  return host->findChild<QWidget*>(ControlName(id));
}

// PlacementQuery is not a QObject, hence dynamic_cast; a null widget also gives 0.
int QueryPlacement(const QWidget* w) {
  const auto* q = dynamic_cast<const PlacementQuery*>(w);
  return q ? q->PlacementCode() : 0;
}

}  // namespace zv::gui
