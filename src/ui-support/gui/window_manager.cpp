/*
 * Finds out whether the window manager can maximize windows and shows a window at full size either
 * way. On X11 it reads the properties that EWMH managers leave on the root window; on other
 * platforms, or without an X connection, it assumes that maximizing works. The caller passes the
 * answer of WindowManagerMaximizes to ShowMaximizedWindow.
 */
#include "ui-support/gui/window_manager.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#ifdef ZORVIK_HAVE_XCB
#include <xcb/xcb.h>

#include <QtGui/qguiapplication_platform.h>

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>
#endif

namespace zv::gui {

namespace {

#ifdef ZORVIK_HAVE_XCB
// The 1 means "only if it exists": a name nobody has interned gives XCB_ATOM_NONE instead of
// creating an atom. The reply is malloc'ed by xcb and must be freed here.
xcb_atom_t Atom(xcb_connection_t* c, std::string_view name) {
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
      c,
      xcb_intern_atom(c, 1, static_cast<std::uint16_t>(name.size()),
                      name.data()),
      nullptr);
  const xcb_atom_t atom =
      reply ? reply->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
  std::free(reply);
  return atom;
}

// The atoms of a 32-bit property of `window`.
std::vector<xcb_atom_t> AtomList(xcb_connection_t* c, xcb_window_t window,
                                 xcb_atom_t property, xcb_atom_t type) {
  std::vector<xcb_atom_t> atoms;
  if (property == XCB_ATOM_NONE) return atoms;
  xcb_get_property_reply_t* reply = xcb_get_property_reply(
      c, xcb_get_property(c, 0, window, property, type, 0, 4096), nullptr);
  if (reply && reply->format == 32) {
    const auto* data =
        static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
    // The length comes in bytes, so 12 bytes are 3 atoms.
    const int count = xcb_get_property_value_length(reply) / 4;
    atoms.assign(data, data + count);
  }
  std::free(reply);
  return atoms;
}

// An EWMH window manager names its check window on the root window and
// on the check window itself, and lists the maximized states it knows.
bool XcbManagerMaximizes(xcb_connection_t* c) {
  const xcb_setup_t* setup = xcb_get_setup(c);
  const xcb_screen_iterator_t it = xcb_setup_roots_iterator(setup);
  if (it.rem == 0) return true;
  const xcb_window_t root = it.data->root;
  const xcb_atom_t check = Atom(c, "_NET_SUPPORTING_WM_CHECK");
  const auto on_root = AtomList(c, root, check, XCB_ATOM_WINDOW);
  if (on_root.empty()) return false;
  const auto on_itself = AtomList(c, on_root[0], check, XCB_ATOM_WINDOW);
  // A manager that has ended can leave its property on the root window. Only a living check window
  // still names itself, so a mismatch counts as no manager.
  if (on_itself.empty() || on_itself[0] != on_root[0]) return false;
  const xcb_atom_t maximized = Atom(c, "_NET_WM_STATE_MAXIMIZED_VERT");
  for (xcb_atom_t a :
       AtomList(c, root, Atom(c, "_NET_SUPPORTED"), XCB_ATOM_ATOM))
    if (a == maximized) return true;
  return false;
}
#endif

}  // namespace

bool WindowManagerMaximizes() {
#ifdef ZORVIK_HAVE_XCB
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return true;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  if (x11 == nullptr || x11->connection() == nullptr) return true;
  return XcbManagerMaximizes(x11->connection());
#else
  return true;
#endif
}

void ShowMaximizedWindow(QWidget* window, bool manager_maximizes) {
  if (manager_maximizes) {
    window->showMaximized();
    return;
  }
  // Falls back to the primary screen; with no screen at all the window is just shown at its normal
  // size.
  const QScreen* screen = window->screen();
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  window->show();
  if (screen != nullptr) window->setGeometry(screen->availableGeometry());
}

}  // namespace zv::gui
