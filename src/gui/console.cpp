// The debug console: a small tool window that mirrors the log, line by line.
#include <QPlainTextEdit>
#include <QPointer>
#include <deque>

#include "gui/internal.h"

namespace gui {
namespace {
QPointer<QPlainTextEdit> g_console;
constexpr int kMaxLines = 5000;
// Lines printed while the console is hidden. Laying out each line in a hidden
// widget costs more than the protocol exchange that logged it, so they wait here
// (the last kMaxLines of them) and go into the widget in one piece when it is shown.
std::deque<std::string> g_hidden;

void ShowHiddenLines() {
  if (g_hidden.empty()) return;
  QString text;
  for (const std::string& line : g_hidden) {
    if (!text.isEmpty()) text += QLatin1Char('\n');
    text += detail::Q(line);
  }
  g_hidden.clear();
  g_console->appendPlainText(text);
}
}  // namespace

namespace detail {
void FreeConsole() {
  delete g_console.data();
  g_hidden.clear();
}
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

void Console_Print(std::string line) {
  if (!g_console) return;
  if (g_console->isVisible()) {
    g_console->appendPlainText(detail::Q(line));
    return;
  }
  g_hidden.push_back(std::move(line));
  if (g_hidden.size() > size_t(kMaxLines)) g_hidden.pop_front();
}

void Console_Show(bool show) {
  if (!g_console) return;
  if (show) {
    ShowHiddenLines();
    g_console->show();
  } else {
    g_console->hide();
  }
}

std::string Console_Text() {
  if (!g_console) return {};
  ShowHiddenLines();
  return detail::S(g_console->toPlainText());
}

void Console_Close() { detail::FreeConsole(); }
bool Console_IsOpen() { return !g_console.isNull(); }

}  // namespace gui
