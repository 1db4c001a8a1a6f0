#pragma once
// Shared by the loco database windows: their pictures, opening and closing a
// modal window over the main window, and the turn of their loops.

#include <map>
#include <string>

#include "platform/image_pixels.h"

// Toolkit images made from catalogue pictures, freed with the window.
class LocoImages {
 public:
  ~LocoImages();
  int Of(const PixelImage& picture);

 private:
  std::map<const PixelImage*, int> made_;
};

// The window that was active, blocked while a modal window is open.
struct LocoWindowOwner {
  int owner = -1;
};
// Opens the window w x h over the main window: centred, or at its top with top 1;
// blocks the active window.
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
