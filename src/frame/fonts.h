#pragma once
// The program's three fonts and the default gadget font.

extern int Font_Small;   // 7 points
extern int Font_Normal;  // 8 points, also the default gadget font
extern int Font_Large;   // 10 points

void App_LoadFonts();
