// Start-up, from the menu bar to the built pages: the page area with its eight
// hidden panels, the start screen with its progress bar, the twelve build steps.
#include "app/app_main.h"
#include "base/app_state.h"
#include "app/buttons.h"
#include "frame/frame_numbers.h"
#include "base/lang.h"
#include "frame/makers.h"
#include "app/menu.h"
#include "config/binding/binding.h"
#include "config/pages/pages.h"
#include "gui/gui.h"
#include "stationdata/stationdata.h"

namespace {

// Progress bar value: App_BuildPages sets it to 0, and each App_StartProgress call adds 9.
int g_progress = 0;

// Panels in the order they are made: page 0, 1, 3, 4, 6, 7, 5, 2.
constexpr int kPanelOrder[kPageCount] = {11811, 11812, 11814, 11815, 11817, 11818, 11816, 11813};

// One page-build step: its function and the name handed to App_StartProgress, which does not use
// it.
struct BuildStep {
  const char* name;
  void (*run)();
};

// Run in this order by App_BuildPages; the bar advances once after each step.
const BuildStep kBuildSteps[] = {
    {"Konfig_Create", Konfig_Create},
    {"Fahr_Create", Fahr_Create},
    {"Effekt_Create", Effekt_Create},
    {"Servo_Create", Servo_Create},
    {"CVList_Create", CVList_Create},
    {"CVList_Info", CVList_Info},
    {"Sound_CreateGadgets", Sound_CreateGadgets},
    {"Sound_CreateWPP_Gadgeds", Sound_CreateWPP_Gadgeds},
    {"Mapping_Create", Mapping_Create},
    {"VK40_LoadXML", VK40_LoadXML},
    {"Set_Gadgetes", [] { Set_Gadgetes(0); }},
    {"Buttons_Build", Buttons_Build},
};

// Step 36: the scroll area of the pages; its gadget list stays open.
void App_PageArea() {
  // A window taller than 717 grows both heights by the excess. A window 800 high gives excess 83,
  // so h grows by 83 and inner becomes 735 - 40 + 83 = 778.
  int h = App_State.height;
  int inner = App_State.default_height - 40;
  const int excess = gui::WindowHeight(kMainWindow) - 717;
  if (excess > 0) {
    h += excess;
    inner += excess;
  }
  // The inner area is default_width - 5 wide with a scroll step of 20. Its gadget list is left
  // open, so the panels made next land inside it.
  gui::ScrollAreaGadget(kPageArea, 0, 0, App_State.width, h, App_State.default_width - 5, inner, 20);
}

// Step 37.
void App_PagePanels() {
  // Each panel's list is closed at once so the next panel is not made inside it, and the panel
  // stays hidden until a page is shown.
  for (int panel : kPanelOrder) {
    gui::PanelGadget(panel, 115, 0, 1040, 625);
    gui::CloseGadgetList();
    gui::HideGadget(panel, true);
  }
}

// Steps 39, 40.
void App_StartScreen() {
  const int w = App_State.width, h = App_State.height;
  gui::TextGadget(kStartText, 10, h / 2 - 20, 120, 20, Lang(3));
  gui::ProgressBarGadget(kStartProgress, 10, h / 2 + 5, 90, 20, 0, 100);
  gui::SetGadgetColor(kStartProgress, gui::ColorBack, 0xEEEEEE);
  // The viewer note is coloured red only when Gui_TextGadgetAligned returns more than 0.
  if (App_State.viewer && Gui_TextGadgetAligned(kViewerNote, w / 2, h - 90, Lang(1143), 1) > 0)
    gui::SetGadgetColor(kViewerNote, gui::ColorFront, 0xFF0000);
}

}  // namespace

// Centres the picture in the area to the right of a 115-pixel column: w = 1158 and pw = 400 give x
// = 1043 / 2 - 200 + 115 = 436. Without a picture a plain text takes its place.
void App_StartPicture() {
  const int w = App_State.width, h = App_State.height;
  const int image = gui::LoadImage(gui::Any, App_State.program_folder + "img/wvt.png");
  if (image < 0) {
    gui::TextGadget(kStartPicture, w / 2, h / 2 - 20, 100, 20, "WVT ...");
    return;
  }
  const int pw = gui::ImageWidth(image), ph = gui::ImageHeight(image);
  gui::ImageGadget(kStartPicture, (w - 115) / 2 - pw / 2 + 115, 80, pw, ph, image);
}

void App_StartProgress(const std::string&) {
  g_progress += 9;
  gui::SetGadgetState(kStartProgress, g_progress);
}

// Removes the start screen once the pages are built; the viewer note is not among the gadgets
// hidden.
void App_StartHide() {
  gui::HideGadget(kStartPicture, true);
  gui::HideGadget(kStartText, true);
  gui::HideGadget(kStartProgress, true);
}

// Steps 34..42.
void App_BuildPages() {
  Menu_Build();
  g_progress = 0;
  CV_FocusGadget = -1;
  App_PageArea();
  App_PagePanels();
  App_StartPicture();
  App_StartScreen();
  for (const BuildStep& step : kBuildSteps) {
    step.run();
    App_StartProgress(step.name);
  }
  App_StartHide();
  // Closes the page area's gadget list, which App_PageArea left open for the panels and build
  // steps.
  gui::CloseGadgetList();
}
