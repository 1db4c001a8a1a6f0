// Start and end of the toolkit, and its log hook.
#include <QApplication>
#include <QGuiApplication>

#include "gui/internal.h"

namespace gui {
namespace {
std::function<void(const std::string&)> g_logHook;
QApplication* g_app = nullptr;
}  // namespace

void SetLogHook(std::function<void(const std::string&)> hook) { g_logHook = std::move(hook); }

void Init(int& argc, char** argv) {
  if (QApplication::instance()) return;
  g_app = new QApplication(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  detail::InstallEventFilter();
}

void Shutdown() {
  detail::FreeConsole();
  detail::FreeAllMenus();
  detail::FreeAllGadgets();
  detail::FreeAllWindows();
  detail::FreeAllImages();
  detail::FreeAllFonts();
  ClearEvents();
}

namespace detail {
void Log(const std::string& line) {
  if (g_logHook) g_logHook(line);
}
}  // namespace detail

}  // namespace gui
