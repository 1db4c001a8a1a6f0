/*
 * Loads three sizes of one face and makes the 8-point font the default gadget font.
 */
#include "frame/fonts.h"

#include "gui/gui.h"

int Font_Small = -1;
int Font_Normal = -1;
int Font_Large = -1;

void App_LoadFonts() {
  const char* const kFace = "Microsoft Sans Serif";
  Font_Small = gui::LoadFont(gui::Any, kFace, 7);
  Font_Normal = gui::LoadFont(gui::Any, kFace, 8);
  Font_Large = gui::LoadFont(gui::Any, kFace, 10);
  gui::SetGadgetDefaultFont(Font_Normal);
}
