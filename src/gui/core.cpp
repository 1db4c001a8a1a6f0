// Start and end of the toolkit, and its log hook.
#include <QApplication>
#include <QGuiApplication>
#include <QThreadPool>

#include <clocale>

#include "gui/internal.h"

namespace gui {
namespace {
std::function<void(const std::string&)> g_logHook;
QApplication* g_app = nullptr;
QtMessageHandler g_qtHandler = nullptr;

// The offscreen platform (tests) reports every window feature it lacks; those notes are noise.
void QtMessage(QtMsgType type, const QMessageLogContext& ctx, const QString& msg) {
  if (msg.startsWith("This plugin does not support")) return;
  if (g_qtHandler) g_qtHandler(type, ctx, msg);
}
}  // namespace

void SetLogHook(std::function<void(const std::string&)> hook) { g_logHook = std::move(hook); }

void Init(int& argc, char** argv) {
  if (QApplication::instance()) return;
  g_qtHandler = qInstallMessageHandler(QtMessage);
  g_app = new QApplication(argc, argv);
  // Qt sets the C locale from the environment. Numbers are written and read the
  // same way everywhere (files, logs, fields), whatever the user's locale: this
  // is the one place that keeps them so for the whole program.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setQuitOnLastWindowClosed(false);
  detail::InstallStyle();
  // Menus, tool-tips and requesters in the dialog font the window geometry was made for.
  QApplication::setFont(detail::MakeFont("MS Shell Dlg", 8));
  detail::InstallEventFilter();
  // Qt fills large areas of a window on a pool of helper threads, one per processor,
  // started at the first big paint and ended after 30 s idle. For windows of this size
  // one helper that stays is plenty: starting them all again whenever a window opens
  // after a pause cost more than the fills they share (several milliseconds a window).
  QThreadPool::globalInstance()->setMaxThreadCount(1);
  QThreadPool::globalInstance()->setExpiryTimeout(-1);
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
