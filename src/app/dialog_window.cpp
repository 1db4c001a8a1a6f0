#include "app/dialog_window.h"

#include "frame/frame_numbers.h"
#include "base/log.h"
#include "gui/gui.h"
#include "platform/process.h"

int App_OpenDialogWindow(int window, int width, int height, const std::string& title, int parent) {
  if (parent < 0 && gui::IsWindow(kMainWindow)) parent = kMainWindow;
  const int placement = parent >= 0 ? gui::WindowParentCentered : gui::WindowScreenCentered;
  return gui::OpenWindow(window, 0, 0, width, height, title,
                         gui::WindowSystemMenu | gui::WindowTitleBar | placement, parent);
}

void App_OpenWebPage(const std::string& address, const std::string& what) {
  std::string error;
  if (!Process_OpenDefault(address, &error)) Log_Line(what + " failed ! " + error);
}
