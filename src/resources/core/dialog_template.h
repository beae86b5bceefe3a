// Dialog templates as plain data: what a window or dialog looks like
// (name, caption, frame, size, font and its controls in tab order), with
// every place and size in dialog units. The GUI builder turns one into
// widgets; each owner keeps its templates in its own files as functions
// returning `const DialogTemplate&`.
//
// Rules of the model:
// - texts are UTF-8 and used exactly as written;
// - controls are listed in template order, which is also the tab order;
// - a control id names the widget (`ctl<id>`), so ids are unique within
//   a template (the builder refuses a template that repeats one);
// - an owner-drawn button names its kind by its window text
//   ("VAZ3DBUTTON" for a 3-D button, "WMPGRAPHIC" for a graphic
//   button), as the templates do.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace zv {

enum class ControlKind {
  StaticLeft,     // static text, left-aligned, wraps at its width
  StaticCenter,   // static text, centred
  StaticRight,    // static text, right-aligned
  StaticNoWrap,   // static text, left-aligned, one line, cut at its width
  Edit,           // edit field (see the kEdit... styles)
  PushButton,     // push button, sends its id as a command
  DefPushButton,  // the default push button (Enter presses it)
  RadioButton,    // automatic radio button; kGroupStart opens a group
  CheckBox,       // automatic check box
  GroupBox,       // frame with an optional title; takes no focus
  ListBox,        // list box (see the kList... styles)
  ComboBox,       // drop-down list
  OwnerDrawn,     // owner-drawn button: kind named by its text
  ProgressBar,    // bar of a share done, 0 to 100; takes no focus
};

// Window texts that name the owner-drawn button kinds.
inline constexpr std::string_view kClass3dButton = "VAZ3DBUTTON";
inline constexpr std::string_view kClassGraphicButton = "WMPGRAPHIC";

// Control styles (bits; several may be combined).
enum ControlStyle : std::uint32_t {
  kNoTabStop = 1u << 0,      // skipped by the Tab key (focus by mouse only)
  kGroupStart = 1u << 1,     // first radio button of a new group
  kDisabled = 1u << 2,       // starts disabled
  kHidden = 1u << 3,         // starts hidden
  kBorder = 1u << 4,         // thin border (edit, list box, static)
  kVScroll = 1u << 5,        // vertical scroll bar
  kHScroll = 1u << 6,        // horizontal scroll bar
  kEditNoHScroll = 1u << 7,  // takes only as much text as its width shows
  kEditReadOnly = 1u << 8,
  kEditMultiline = 1u << 9,
  kEditPassword = 1u << 10,
  kListSort = 1u << 11,        // items kept sorted
  kListNotify = 1u << 12,      // reports selection changes and double-clicks
  kListTabStops = 1u << 13,    // expands TAB characters at its tab stops
  kStaticNoPrefix = 1u << 14,  // "&" shown as it is (default for statics)
  kListOnDemand = 1u << 15,    // a view whose model gives the lines
};

struct ControlTemplate {
  int id = 0;
  ControlKind kind = ControlKind::StaticLeft;
  std::string_view text;  // UTF-8; for OwnerDrawn the kind's window text
  int x = 0, y = 0, w = 0, h = 0;  // dialog units
  std::uint32_t style = 0;         // ControlStyle bits
};

// Frame and style of the dialog or panel itself (bits).
enum DialogStyle : std::uint32_t {
  kDlgCaption = 1u << 0,     // title bar with the caption
  kDlgSysMenu = 1u << 1,     // system menu (close button)
  kDlgModalFrame = 1u << 2,  // dialog frame
  kDlgThinBorder = 1u << 3,  // one-pixel border (toolbar, status line)
  kDlgChild = 1u << 4,       // made as a child panel, not a top level
  kDlgPopup = 1u << 5,       // top-level popup (every modal dialog)
  kDlgMinimizeBox = 1u << 6,
  kDlgMaximizeBox = 1u << 7,
  kDlgSystemModal = 1u << 8,
};

// Common frame of the program's modal dialogs.
inline constexpr std::uint32_t kModalDialogStyle =
    kDlgPopup | kDlgCaption | kDlgSysMenu | kDlgModalFrame;

struct FontTemplate {
  std::string_view face;  // empty: the system font (the UI face, 16 px)
  int point_size = 0;     // 0 with an empty face
};

struct DialogTemplate {
  std::string_view name;     // "SETTINGDATE": the dialog's object name
  std::string_view caption;  // UTF-8, may be empty
  int x = 0, y = 0;          // dialog units, from the owner's client corner
  int w = 0, h = 0;          // dialog units
  std::uint32_t style = kModalDialogStyle;  // DialogStyle bits
  FontTemplate font;
  std::span<const ControlTemplate> controls;  // template (= tab) order
};

// The control of `id`, or null.
inline const ControlTemplate* FindControl(const DialogTemplate& t, int id) {
  for (const ControlTemplate& c : t.controls)
    if (c.id == id) return &c;
  return nullptr;
}

}  // namespace zv
