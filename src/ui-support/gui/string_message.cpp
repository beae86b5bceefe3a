/*
 * Turns a string-table id and a name into a message box request, shows it and returns the button
 * as a number. The Report functions are fixed choices of id, owner and icon on top of
 * ShowStringMessage, and they drop its result.
 */
#include "ui-support/gui/string_message.h"

#include <string>

#include <QApplication>

#include "resources/core/string_table.h"
#include "ui-support/core/message_text.h"
#include "ui-support/gui/message_box.h"

namespace zv::gui {

int ShowStringMessage(QWidget* owner, int id, std::string_view extra,
                      MessageButtons buttons, MessageIcon icon) {
  const std::optional<MessageText> m = ComposeMessageText(id, extra);
  MessageBoxRequest r;
  r.caption = std::string(kProgramCaption);
  // The fallback text is built in, so a failing table lookup cannot lead to another one. Returning
  // 0 keeps this case apart from a pressed button.
  if (!m) {
    r.text = std::string(kCannotLoadString);
    r.icon = MessageIcon::Stop;
    ShowMessageBox(owner, r);
    return 0;
  }
  r.text = m->text;
  // Passed on separately from the text, so the message box can tell the added name from the
  // table's own words.
  r.appended = m->appended;
  r.buttons = buttons;
  r.icon = icon;
  return static_cast<int>(ShowMessageBox(owner, r));
}

void ReportCannotCreateDialog(QWidget* owner, std::string_view name) {
  ShowStringMessage(owner, kStrCannotCreateDialog, name, MessageButtons::Ok,
                    MessageIcon::Stop);
}

void ReportCannotLoadIcon(std::string_view name) {
  ShowStringMessage(QApplication::activeWindow(), kStrCannotLoadIcon, name,
                    MessageButtons::Ok, MessageIcon::Information);
}

void ReportCannotLoadBitmap(std::string_view name) {
  ShowStringMessage(QApplication::activeWindow(), kStrCannotLoadBitmap, name,
                    MessageButtons::Ok, MessageIcon::Information);
}

void ReportCannotCreateWindow(std::string_view title) {
  ShowStringMessage(QApplication::activeWindow(), kStrCannotCreateWindow, title,
                    MessageButtons::Ok, MessageIcon::Information);
}

}  // namespace zv::gui
