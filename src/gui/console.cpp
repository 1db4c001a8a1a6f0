// The debug console: a small tool window that mirrors the log, line by line.
#include <QPlainTextEdit>
#include <QPointer>

#include "gui/internal.h"

namespace gui {
namespace {
QPointer<QPlainTextEdit> g_console;
constexpr int kMaxLines = 5000;
}  // namespace

namespace detail {
void FreeConsole() { delete g_console.data(); }
}  // namespace detail

bool Console_Open(const std::string& title) {
  if (!g_console) {
    g_console = new QPlainTextEdit;
    g_console->setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    g_console->setReadOnly(true);
    g_console->setMaximumBlockCount(kMaxLines);
    g_console->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont f("Monospace");
    f.setStyleHint(QFont::TypeWriter);
    g_console->setFont(f);
    g_console->resize(800, 400);
  }
  g_console->setWindowTitle(detail::Q(title));
  return true;
}

void Console_Print(const std::string& line) {
  if (g_console) g_console->appendPlainText(detail::Q(line));
}

void Console_Show(bool show) {
  if (!g_console) return;
  if (show) g_console->show();
  else g_console->hide();
}

void Console_Close() { delete g_console.data(); }
bool Console_IsOpen() { return !g_console.isNull(); }

}  // namespace gui
