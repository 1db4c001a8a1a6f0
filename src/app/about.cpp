// The about window: our start picture, the version, the bitness of the system
// and of the program, and a link to our home page.
#include <sys/utsname.h>

#include "base/app_state.h"
#include "app/dialog_window.h"
#include "frame/dialog_loop.h"
#include "frame/frame_numbers.h"
#include "app/help.h"
#include "base/lang.h"
#include "app/web_addresses.h"
#include "gui/gui.h"
#include "station/core/system.h"

namespace {

// Window number passed to App_OpenDialogWindow, Dialog_WaitEvent and gui::CloseWindow, and
// compared with each event's window.
constexpr int kAboutWindow = 5;
enum { kPicture = 11474, kClose = 12883, kVersion = 12877, kNotice1 = 12878, kNotice2 = 12879, kDecoders = 12880,
       kBits = 12881, kLink = 12882 };
constexpr int kTextNotice1 = 1986, kTextNotice2 = 1987;

// Reads the machine name from uname. A name in this list counts as 64bit and any other as 32bit,
// so "x86_64" gives "64bit" and "i686" gives "32bit". A failed uname gives "?".
std::string SystemBits() {
  utsname u{};
  if (::uname(&u) != 0) return "?";
  const std::string m = u.machine;
  const bool wide = m == "x86_64" || m == "aarch64" || m == "ppc64le" || m == "ppc64" || m == "s390x" ||
                    m == "riscv64" || m == "loongarch64" || m == "mips64" || m == "sparc64";
  return wide ? "64bit" : "32bit";
}

}  // namespace

// The program's bitness comes from its pointer size: 8-byte pointers give 8 * 8 = 64, so a typical
// result is "OS=64bit Program=64bit".
std::string App_BitnessText() {
  return "OS=" + SystemBits() + " Program=" + std::to_string(sizeof(void*) * 8) + "bit";
}

// The main window stays disabled while this window is open and is enabled again after the loop.
void App_About() {
  gui::SetActiveWindow(kMainWindow);
  gui::DisableWindow(kMainWindow, true);
  const int image = gui::LoadImage(gui::Any, App_State.program_folder + "img/splash.png");
  // Without a picture the layout takes w = 300 and h = 0, so the window is 340 by 240 and the
  // texts start near its top.
  const int w = image >= 0 ? gui::ImageWidth(image) : 300;
  const int h = image >= 0 ? gui::ImageHeight(image) : 0;
  // A 20-pixel margin on each side; W / 2 is the centre that every gadget below is placed around.
  const int W = w + 40;
  App_OpenDialogWindow(kAboutWindow, W, h + 240, "");
  if (image >= 0) gui::ImageGadget(kPicture, 20, 20, w, h, image);
  gui::ButtonGadget(kClose, W / 2 - 50, h + 200, 100, 20, Lang(617));
  gui::TextGadget(kVersion, W / 2 - 125, h + 35, 250, 20, "WVT " + App_State.version, gui::TextCenter);
  gui::TextGadget(kNotice1, W / 2 - 125, h + 60, 250, 20, Lang(kTextNotice1), gui::TextCenter);
  gui::TextGadget(kNotice2, W / 2 - 125, h + 85, 250, 20, Lang(kTextNotice2), gui::TextCenter);
  gui::TextGadget(kDecoders, W / 2 - 250, h + 110, 500, 20, Lang(360) + " VK:40.18 / VS:4.227 " + Lang(779),
                  gui::TextCenter);
  gui::TextGadget(kBits, W / 2 - 125, h + 135, 250, 20, App_BitnessText(), gui::TextCenter);
  const int font = gui::LoadFont(gui::Any, "Arial", 12, gui::FontUnderline);
  const int width = gui::MeasureTextWidth(font, kAppHomePage);
  // Its x comes from the underlined font's measured text width, so the link text sits centred.
  gui::HyperLinkGadget(kLink, W / 2 - width / 2, h + 160, 250, 20, kAppHomePage, 0xFF0000);
  gui::SetGadgetFont(kLink, font);
  gui::SetGadgetColor(kLink, gui::ColorFront, 0x0000FF);

  // The close box or the close button ends the loop. A link click opens the page and keeps the
  // window open. System_Poll runs on every pass.
  for (bool done = false; !done;) {
    const gui::Event e = Dialog_WaitEvent(kAboutWindow, 1);
    if (e.kind == gui::EventKind::CloseWindow && e.window == kAboutWindow) done = true;
    if (e.kind == gui::EventKind::Gadget && e.gadget == kClose) done = true;
    if (e.kind == gui::EventKind::Gadget && e.gadget == kLink) App_OpenWebPage(kAppHomePage, "App_About link");
    System_Poll(0, 0);
  }
  gui::DisableWindow(kMainWindow, false);
  gui::CloseWindow(kAboutWindow);
  // The font and the image are freed only after the window that shows them is closed.
  gui::FreeFont(font);
  if (image >= 0) gui::FreeImage(image);
}
