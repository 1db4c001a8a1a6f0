// Qt's own texts (file requesters, standard buttons, context menus of fields) in the
// program's language, from the translations Qt installs.
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include "gui/internal.h"

namespace gui {
using namespace detail;
namespace {
QTranslator* g_translator = nullptr;
QLocale g_locale = QLocale::c();
}  // namespace

QLocale detail::ToolkitLocale() { return g_locale; }

bool LoadToolkitTranslations(const std::string& language) {
  if (!QCoreApplication::instance()) return false;
  if (g_translator) {
    QCoreApplication::removeTranslator(g_translator);
    delete g_translator;
    g_translator = nullptr;
  }
  g_locale = language.empty() ? QLocale::c() : QLocale(Q(language));
  if (language.empty() || language == "en") return true;   // Qt's own texts are English
  auto* t = new QTranslator;
  if (!t->load(QLocale(Q(language)), "qtbase", "_", QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    delete t;
    Log("gui: no Qt translation for \"" + language + "\"");
    return false;
  }
  QCoreApplication::installTranslator(t);
  g_translator = t;
  return true;
}

}  // namespace gui
