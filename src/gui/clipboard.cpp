// Clipboard text.
#include <QApplication>
#include <QClipboard>

#include "gui/internal.h"

namespace gui {
// Gives an empty string when QApplication::clipboard() yields null.
std::string GetClipboardText() {
  QClipboard* c = QApplication::clipboard();
  return c ? detail::S(c->text()) : std::string();
}
// Does nothing when there is no clipboard.
void SetClipboardText(const std::string& text) {
  if (QClipboard* c = QApplication::clipboard()) c->setText(detail::Q(text));
}
}  // namespace gui
