// The decoder reset dialog (window 12): writes one chosen value into CV8 of the
// connected decoder. It reports a reset only when the decoder took the value, so
// the caller starts a new document only then.

#include <string>

#include "base/field_number.h"
#include "base/lang.h"
#include "config/model/cv_set.h"
#include "config/pages/pages.h"
#include "frame/dialog_loop.h"
#include "frame/frame_numbers.h"
#include "frame/messages.h"
#include "gui/gui.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"

namespace {

constexpr int kResetWindow = 12;
constexpr int kWidth = 450, kHeight = 360;
enum {
  kClose = 11780, kWrite = 11781, kFreeOption = 11790, kFreeValue = 11791, kWarning = 11792,
};
constexpr int kTextWriteFailed = 1936;
constexpr int kTextValueRange = 1937;

struct Option {
  int gadget;
  int value;
};
// In the order the chosen value is looked for.
constexpr Option kOptions[] = {{11786, 8}, {11787, 0}, {11782, 3}, {11783, 4}, {11784, 5},
                               {11785, 6}, {11788, 254}, {11789, 255}};

void Build() {
  int x = 100, y = 100;
  if (gui::IsWindow(kMainWindow)) {
    x = gui::WindowX(kMainWindow) + gui::WindowWidth(kMainWindow) / 2 - kWidth / 2;
    y = gui::WindowY(kMainWindow) + gui::WindowHeight(kMainWindow) / 2 - kHeight / 2;
  }
  gui::OpenWindow(kResetWindow, x, y, kWidth, kHeight, Lang(634) + " " + LangTitle(717),
                  gui::WindowSystemMenu | gui::WindowTitleBar, gui::IsWindow(kMainWindow) ? kMainWindow : -1);
  int row = 20;
  auto option = [&row](int gadget, const std::string& text) {
    gui::OptionGadget(gadget, 40, row, 370, 15, text);
    row += 30;
  };
  option(11786, "CV8 = 8 : " + Lang(719));
  option(11787, "CV8 = 0 : " + Lang(720));
  if (Decoder_Typ == 1) {
    // Function outputs by their short name in the user's language ("FA3" / "O3").
    const std::string fa = Lang(1946);
    const std::string outputs34 = fa + "3, " + fa + "4 ", outputs56 = fa + "5, " + fa + "6 ";
    option(11782, "CV8 = 3 : 21MTC-Decoder " + outputs34 + Lang(1044));
    option(11783, "CV8 = 4 : 21MTC-Decoder " + outputs34 + Lang(1045));
    option(11784, "CV8 = 5 : 21MTC-Decoder " + outputs56 + Lang(1044));
    option(11785, "CV8 = 6 : 21MTC-Decoder " + outputs56 + Lang(1045));
  }
  if (Decoder_Typ == 0) {
    option(11788, "CV8 = 254 : " + Lang(1148) + " (VK>=40.04)");
    option(11789, "CV8 = 255 : " + Lang(1149) + " (VK>=40.04)");
  }
  // The caption needs 65 pixels: the field stands a little right of its usual place.
  gui::OptionGadget(kFreeOption, 40, row, 66, 15, "CV8 =   : ");
  gui::StringGadget(kFreeValue, 108, row, 30, 15, "0", gui::StringNumeric);
  gui::SetGadgetState(11786, 1);
  gui::TextGadget(kWarning, 0, 290, kWidth, 15, Lang(722), gui::TextCenter);
  gui::SetGadgetColor(kWarning, gui::ColorFront, 0xFF0000);
  // 130 wide: the write button's text is the menu item's, dots included.
  gui::ButtonGadget(kClose, 75, 320, 130, 20, Lang(718));
  gui::ButtonGadget(kWrite, 245, 320, 130, 20, LangTitle(717));
}

// The value of the chosen option; -1 when the free value is no byte: an empty
// field holds no value, and a number beyond a byte makes the field show "0".
// Nothing may be written then, since 0 itself would reset the decoder.
int ChosenValue() {
  for (const Option& o : kOptions)
    if (gui::IsGadget(o.gadget) && gui::GetGadgetState(o.gadget) == 1) return o.value;
  bool given = false;
  const long v = Text_Number(gui::GetGadgetText(kFreeValue), &given);
  if (given && v >= 0 && v <= 255) return int(v);
  if (given) gui::SetGadgetText(kFreeValue, "0");
  Gui_MessageRequester("", Lang(kTextValueRange), 0);
  return -1;
}

// The value is checked first, then confirmed and written; 1 when the decoder took it.
int WriteChosen() {
  const int value = ChosenValue();
  if (value < 0) return 0;
  if (Gui_MessageRequester("", Lang(721), 4) != 6) return 0;
  const SystemTransfer transfer("CV8 write");
  if (transfer.Refused()) return 0;
  int address = Loco_State.address;
  // The write itself makes all the program knew of the decoder unknown.
  const int ok = System_WriteCVPaged(address, 8, value, 0);
  if (ok != 1) System_TellAfterTransfer("", Lang(kTextWriteFailed));
  return ok == 1 ? 1 : 0;
}

}  // namespace

int Decoder_CV8_Dialog() {
  Build();
  Pages_BlockForTransfer(1);
  int result = 0;
  for (bool done = false; !done;) {
    const gui::Event e = Dialog_WaitEvent(kResetWindow, 1);
    if (e.kind == gui::EventKind::CloseWindow && e.window == kResetWindow) done = true;
    if (e.kind == gui::EventKind::Gadget) {
      if (e.gadget == kFreeValue) {
        gui::SetGadgetState(kFreeOption, 1);
      } else if (e.gadget == kWrite) {
        if (WriteChosen() == 1) result = 1;
      } else if (e.gadget == kClose) {
        done = true;
      }
    }
    System_Poll(0, 0);
  }
  Pages_BlockForTransfer(0);
  gui::CloseWindow(kResetWindow);
  return result;
}
