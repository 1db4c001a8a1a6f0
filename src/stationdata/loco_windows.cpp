// Pictures, opening, closing and loop turns of the loco database windows;
// traction and era texts; the cab's takeover of an object.
#include "stationdata/loco_windows.h"

#include "base/field_number.h"
#include "base/lang.h"
#include "documents/doc_held.h"
#include "frame/dialog_loop.h"
#include "frame/frame_numbers.h"
#include "gui/gui.h"
#include "station/cab/cab.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "stationdata/catalogues.h"
#include "stationdata/loco_objects.h"

namespace {
// Gives the loco database windows their shared parts. LocoImages turns each catalogue picture into
// a toolkit image once and frees those images with itself. LocoWin_Open and LocoWin_Close block
// the owner window while a modal window is open and release it afterwards, and LocoWin_Turn is one
// pass of each modal loop: it keeps only the events of the given window, then serves the
// connection. The rest maps traction and era codes to texts, checks object numbers and names
// before a write, and copies an object into the cab's state and gadgets when it is the cab's loco.
constexpr int kTextStationNotHeld = 1771;  // the station cannot hold every character of the name
constexpr int kTextWriteAnyway = 1772;     // ... write it anyway?
}  // namespace

LocoImages::~LocoImages() {
  for (auto& [picture, image] : made_)
    if (image >= 0) gui::FreeImage(image);
}

// Images are kept per picture address, not per content. An invalid picture is stored as -1, so it
// is not tried again, and the destructor skips it.
int LocoImages::Of(const PixelImage& picture) {
  auto it = made_.find(&picture);
  if (it != made_.end()) return it->second;
  const int image = picture.Valid() ? gui::ImageFromPixels(gui::Any, picture.width, picture.height, picture.argb) : -1;
  made_[&picture] = image;
  return image;
}

int LocoWin_Open(int window, int width, int height, bool atMainTop, const std::string& title,
                 LocoWindowOwner& owner) {
  // An owner set by the caller is kept. Otherwise the active window is used, then the main window.
  if (owner.owner < 0) owner.owner = gui::GetActiveWindow();
  if (owner.owner < 0 && gui::IsWindow(kMainWindow)) owner.owner = kMainWindow;
  int x = 100, y = 100;
  if (gui::IsWindow(kMainWindow)) {
    x = gui::WindowX(kMainWindow) + (gui::WindowWidth(kMainWindow) - width) / 2;
    // Centred over the main window horizontally: a main window 800 wide and a window 700 wide give
    // x = main x + 50.
    y = atMainTop ? gui::WindowY(kMainWindow) : gui::WindowY(kMainWindow) + (gui::WindowHeight(kMainWindow) - height) / 2;
  }
  // The owner is disabled before the window opens, so it takes no input while the modal loop runs.
  if (owner.owner >= 0) gui::DisableWindow(owner.owner, true);
  return gui::OpenWindow(window, x, y, width, height, title, gui::WindowSystemMenu | gui::WindowTitleBar, owner.owner);
}

void LocoWin_Close(int window, const LocoWindowOwner& owner) {
  gui::CloseWindow(window);
  // The owner is enabled again only if it still exists.
  if (owner.owner >= 0 && gui::IsWindow(owner.owner)) gui::DisableWindow(owner.owner, false);
}

LocoEvent LocoWin_Turn(int window) {
  LocoEvent out;
  gui::Event e = Dialog_WaitEvent(window, 1);
  if (e.kind == gui::EventKind::CloseWindow && e.window == window) out.close = true;
  if (e.kind == gui::EventKind::Gadget && e.window == window) {
    out.gadget = e.gadget;
    out.type = e.type;
  }
  if (e.kind == gui::EventKind::Menu && e.window == window) out.menu = e.gadget;
  // The connection is served on every turn, including turns with no event for this window.
  System_Poll(0, 0);
  return out;
}

int LocoWin_Number(int gadget) { return Field_Int(gadget); }

std::string VK40_TractionText(int code) {
  switch (code) {
    case 1: return Lang(955);
    case 2: return Lang(957);
    case 3: return Lang(958);
    default: return Lang(956);
  }
}

std::string VK40_EraText(int code) {
  static const char* const kEras[7] = {"", " 1 (-1925)", " 2 (1920-1950)", " 3 (1945-1970)",
                                       " 4 (1965-1990)", " 5 (1985-2010)", " 6 (2005-)"};
  // Codes outside 1..6 get the generic text. For example, code 3 gives Lang(952) followed by " 3
  // (1945-1970)".
  if (code < 1 || code > 6) return Lang(960);
  return Lang(952) + kEras[code];
}

// 0x3FFF is 16383, so the accepted range is 1..16382.
int VK40_ValidObjectNumber(int number) { return number >= 1 && number < 0x3FFF ? 1 : 0; }

bool VK40_StationTakesName(const std::string& name, int maxChars) {
  const std::vector<DocText> texts{{Lang(149), name, WEXACAN_StationText(name, maxChars).held}};
  return Doc_AskHeldTexts(texts, kTextStationNotHeld, kTextWriteAnyway) == 1;
}

void VK40_CabTakeOver(const VK40_LocoObject& o) {
  if (o.nid != Loco_State.address) return;
  Loco_State.name = o.fzna;
  Loco_State.picture = o.fzpi;
  for (int i = 0; i < kLocoFunctionSymbols; ++i) Loco_State.fn_symbol[i] = o.fxid[size_t(i)];
  if (gui::IsGadget(kCabName)) gui::SetGadgetText(kCabName, o.fzna);
  if (gui::IsGadget(kCabPicture)) {
    const PixelImage& picture = VK40_GetLocoImage(o.fzpi);
    // The cab keeps its picture: the previous one is freed when replaced.
    static int shown = -1;
    const int image = gui::ImageFromPixels(gui::Any, picture.width, picture.height, picture.argb);
    gui::SetGadgetState(kCabPicture, image);
    if (shown >= 0 && shown != image) gui::FreeImage(shown);
    shown = image;
  }
  if (SoftCab_IsOpen) SoftCab_UpdateFunctionButtons();
}
