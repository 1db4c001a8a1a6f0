#pragma once
// The left column of the main window (family box, page buttons, interface buttons)
// and the image buttons: buttons whose released and pressed pictures the program
// draws with a colour gradient and a centred text.

#include "frame/frame_numbers.h"

#include <map>
#include <string>
#include <vector>

inline constexpr int kButtonImageCount = 41;
// Images of the img folder: 2p and 2p + 1 the pictures of page p, 16..19 the turnouts.
extern std::vector<int> Buttons_Images;

inline constexpr int kCommLogList1 = 11097;
inline constexpr int kCommLogList2 = 11098;
// Leaves a colour unchanged in ImageButton_SetColors.
inline constexpr int kKeepColour = -65535;

struct ImageButtonRecord {
  int width = 0, height = 0;
  std::string pressed_text;
  std::string text;
  int flags = 0;                 // bit 0 pressed, bit 1 grey look
  int font = -1;                 // -1: the drawing default
  int pressed_top = 0xFFFF68, pressed_bottom = 0xC9FF14;
  int released_top = 0xA2B3C5, released_bottom = 0x5B7693;
  int pressed_text_colour = 0x000000, released_text_colour = 0x000000;
  int pressed_image = -1, released_image = -1;
};

extern std::vector<ImageButtonRecord> ImageButton_Table;
extern std::map<int, int> ImageButton_Map;   // gadget -> index into ImageButton_Table

void Buttons_Build();
// The buttons of the left column: the page buttons and the interface buttons.
std::vector<int> Buttons_LeftColumn();
// Returns the gadget made, 0 when the place or size is refused.
int ImageButton_Create(int gadget, int x, int y, int width, int height, const std::string& text,
                       const std::string& pressedText, int flags, int font);
int ImageButton_CreateSmall(int gadget, int x, int y, int width, int height, const std::string& text,
                            int releasedColour, int pressedColour);
int ImageButton_Draw(int index);
void ImageButton_SetState(int gadget, int pressed);
void ImageButton_Toggle(int gadget);
int ImageButton_IsOn(int gadget);
// The caption the button shows now ("" for a gadget that is none of these buttons).
std::string ImageButton_Caption(int gadget);
void ImageButton_SetColors(int gadget, int releasedTop, int releasedBottom, int pressedTop, int pressedBottom);
int ImageButton_SetText(int gadget, const std::string& text, const std::string& pressedText);
