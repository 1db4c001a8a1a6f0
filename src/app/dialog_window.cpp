/*
 * Opens dialog windows and web pages. App_OpenDialogWindow picks an owner and a placement before
 * opening the window. App_OpenWebPage hands an address to the desktop's opener and logs and
 * reports any failure.
 */
#include "app/dialog_window.h"

#include "frame/frame_numbers.h"
#include "base/lang.h"
#include "base/log.h"
#include "frame/messages.h"
#include "gui/gui.h"
#include "platform/process.h"

int App_OpenDialogWindow(int window, int width, int height, const std::string& title, int parent) {
  // With no owner given, the main window becomes the owner when it is open, so the dialog centres
  // on it.
  if (parent < 0 && gui::IsWindow(kMainWindow)) parent = kMainWindow;
  const int placement = parent >= 0 ? gui::WindowParentCentered : gui::WindowScreenCentered;
  return gui::OpenWindow(window, 0, 0, width, height, title,
                         gui::WindowSystemMenu | gui::WindowTitleBar | placement, parent);
}

void App_OpenWebPage(const std::string& address, const std::string& what) {
  std::string error;
  if (Process_OpenDefault(address, &error)) return;
  // Without the desktop's opener nothing would happen: say which program is missing.
  Log_Line(what + " '" + address + "' failed ! " + error);
  Gui_MessageRequester("", Lang(1980) + "\r" + Process_DefaultOpener(), 0);
}
