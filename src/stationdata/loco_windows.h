#pragma once
// Shared by the loco database windows: their pictures, opening and closing a
// modal window over the main window, and the turn of their loops.

#include <map>
#include <optional>
#include <string>

#include "gui/gui.h"
#include "platform/image_pixels.h"

// Toolkit images made from catalogue pictures, freed with the window.
class LocoImages {
 public:
  ~LocoImages();
  int Of(const PixelImage& picture);

 private:
  std::map<const PixelImage*, int> made_;
};

// The window that was active, blocked while a modal window is open. A window opened after a
// file requester takes its owner before the requester: once the requester closes, the window
// system may have made another window the active one.
struct LocoWindowOwner {
  int owner = -1;
  static LocoWindowOwner Active() { return {gui::GetActiveWindow()}; }
};
// Opens the window w x h over the main window: centred, or at its top with top 1;
// blocks and belongs to the owner (the active window when none was taken).
int LocoWin_Open(int window, int width, int height, bool atMainTop, const std::string& title,
                 LocoWindowOwner& owner);
void LocoWin_Close(int window, const LocoWindowOwner& owner);
// One turn of a modal loop: an event (within 1 ms), then the connection is served.
struct LocoEvent {
  bool close = false;  // the window's close box
  int gadget = -1;     // a gadget event of the window (-1 none)
  int type = 0;
  int menu = -1;       // a shortcut of the window
};
LocoEvent LocoWin_Turn(int window);
// Digits of a field as a number (0 when it holds none).
int LocoWin_Number(int gadget);

// Whose record the fields of a loco window hold. A read of another number that does not
// come leaves them holding no record of that number (another loco's record kept from before,
// or placeholders): a write or export refuses exactly those fields until a read succeeds or
// the user changes a field, the number included (another number typed and written without a
// read is a copy the user chose). A failed read of the number the fields already hold leaves
// them the user's.
template <class Fields>
class LocoFieldsOrigin {
 public:
  // The fields hold the record of `number` as read, written or imported.
  void Holds(int number) {
    number_ = number;
    kept_.reset();
  }
  // A read of `number` did not come; `shown` is what the fields show now.
  void ReadFailed(int number, const Fields& shown) {
    if (number_ != number) kept_ = shown;
    number_ = number;
  }
  // True when `now` are still the fields a failed read left; the first change ends that.
  bool Refuses(const Fields& now) {
    if (kept_ && *kept_ == now) return true;
    kept_.reset();
    return false;
  }

 private:
  std::optional<int> number_;
  std::optional<Fields> kept_;
};
