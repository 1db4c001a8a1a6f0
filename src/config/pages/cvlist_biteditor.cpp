// The CV list's bit editor (window 35): the focused field's value as eight check
// boxes. OK stores the value in the CV set and the field; nothing is written to
// the decoder. The editor runs its own loop and serves the connection meanwhile.

#include <string>

#include "base/app_state.h"
#include "base/lang.h"
#include "config/model/cv_set.h"
#include "config/pages/cvlist.h"
#include "config/pages/pages.h"
#include "frame/dialog_loop.h"
#include "frame/frame_numbers.h"
#include "frame/messages.h"
#include "gui/gui.h"
#include "station/core/system.h"

namespace {

constexpr int kBitWindow = 35;
enum {
  kOk = 11730, kCancel = 11731, kBitBox = 11732, kBitLabel = 11741, kValueLabel = 11750, kValue = 11751,
};

// Opens the editor just below its field: the window's left edge is 150 left of the field, so a
// 300-wide window is centred on the field's left edge, and its top is 15 below the field. Without
// the main window it has no parent (-1).
void Build(int cv, int bank, int field, int value) {
  std::string title = "CV" + std::to_string(cv);
  if (bank == 1) title += " (" + Lang(1203) + ")";
  const int parent = gui::IsWindow(kMainWindow) ? kMainWindow : -1;
  gui::OpenWindow(kBitWindow, gui::GadgetScreenX(field) - 150, gui::GadgetScreenY(field) + 15, 300, 90, title,
                  gui::WindowSystemMenu | gui::WindowTitleBar, parent);
  // Bit 7 takes the leftmost column: x = 20 + 30 * (7 - b) puts bit 7 at 20 and bit 0 at 230, so
  // the value field at 260 stands right of bit 0.
  for (int b = 7; b >= 0; --b) {
    const int x = 20 + 30 * (7 - b);
    gui::TextGadget(kBitLabel + b, x + 2, 15, 20, 15, std::to_string(b));
    gui::CheckBoxGadget(kBitBox + b, x, 35, 20, 15, "");
    // Each box starts as its bit of the value: 5 (binary 101) checks the boxes of bits 0 and 2.
    gui::SetGadgetState(kBitBox + b, (value >> b) & 1);
  }
  gui::TextGadget(kValueLabel, 260, 15, 30, 15, Lang(897));
  gui::StringGadget(kValue, 260, 35, 30, 15, std::to_string(value), gui::StringReadOnly);
  gui::ButtonGadget(kOk, 80, 65, 60, 20, Lang(617));
  gui::ButtonGadget(kCancel, 160, 65, 60, 20, Lang(558));
}

// A second-bank CV stores the number at index cv - kBank2First, a first-bank CV its decimal text
// in CV_Values. The field then shows the same text, and the label's colour follows the changed
// state.
void Store(int cv, int bank, int field, int value) {
  if (bank == 1)
    CV_Bank2_Values[size_t(cv - kBank2First)] = value;
  else
    CV_Values[size_t(cv)] = std::to_string(value);
  gui::SetGadgetText(field, std::to_string(value));
  CVList_Mark_Changed(bank, cv);
}

}  // namespace

void CVList_BitEditor() {
  // Only works while the CV list is the shown page and a field has the focus.
  if (App_State.page_shown != kPageCVList || CV_FocusGadget == -1) return;
  const int cv = CVList_CurrentCV, bank = CVList_CurrentBank;
  const int field = CVList_FieldOf(bank, cv);
  if (field < 0) return;
  // -1 means the field holds no byte, so no value can be taken as the starting state of the boxes.
  const int start = CVList_FieldValue(field);
  if (start < 0) {
    // As W does: the editor would start from another value than the one typed.
    CVList_RefuseTyped(bank, cv);
    return;
  }
  int value = start;
  Build(cv, bank, field, value);
  // The main window stays disabled while the loop runs. It is enabled again before the editor is
  // closed, whichever way the loop ends.
  if (gui::IsWindow(kMainWindow)) gui::DisableWindow(kMainWindow, true);
  for (bool done = false; !done;) {
    const gui::Event e = Dialog_WaitEvent(kBitWindow, 1);
    // Closing the window ends the loop like Cancel: nothing is stored.
    if (e.kind == gui::EventKind::CloseWindow && e.window == kBitWindow) done = true;
    if (e.kind == gui::EventKind::Gadget) {
      if (e.gadget >= kBitBox && e.gadget < kBitBox + 8) {
        // One box toggles one bit: from 5, checking bit 3 gives 5 | 8 = 13, and then unchecking
        // bit 0 gives 13 & ~1 = 12.
        const int bit = 1 << (e.gadget - kBitBox);
        value = gui::GetGadgetState(e.gadget) ? (value | bit) : (value & ~bit);
        gui::SetGadgetText(kValue, std::to_string(value));
        // The value turns red while it differs from the starting value and black again once the
        // boxes match it.
        gui::SetGadgetColor(kValue, gui::ColorFront, value == start ? 0x000000 : 0xFF0000);
      } else if (e.gadget == kOk) {
        Store(cv, bank, field, value);
        done = true;
      } else if (e.gadget == kCancel) {
        done = true;
      }
    }
    System_Poll(0, 0);
  }
  if (gui::IsWindow(kMainWindow)) gui::DisableWindow(kMainWindow, false);
  gui::CloseWindow(kBitWindow);
}
