#pragma once
// The gadgets that show the user's names of function outputs and keys: name
// combos (kind 1) and name texts whose tooltip is one name (kind 0). A name
// edited on the vehicle-information tab renews all of them at once.

#include <string>
#include <vector>

struct NameGadget {
  int gadget = 0;
  int kind = 0;      // 1 combo of names, 0 another gadget showing one name as tooltip
  int count = 0;     // numbered outputs / keys in a combo
  int flag1 = 0;     // outputs: with the first special item; keys: list begins at F0
  int flag2 = 0;     // outputs: with output 0; keys: with "MAN"
  int flag3 = 0;     // outputs: with output 1
  int flag4 = 0;     // outputs: with the last special item
  int index = 0;     // kind 0: the output or key shown
};

extern std::vector<NameGadget> VehicleInfo_OutputGadgets;
extern std::vector<NameGadget> VehicleInfo_KeyGadgets;
// Adds a name gadget to one of the lists (the next refill then renews them all).
void VehicleInfo_AddNameGadget(std::vector<NameGadget>& list, const NameGadget& e);

// Label of output i (0..14) / key j (0..28), followed by " - " and the user name when one is given.
std::string VehicleInfo_OutputCaption(int i);
std::string VehicleInfo_KeyCaption(int j);

void Gui_SetComboDropWidth(int gadget, int width);
void Gui_FillOutputCombo(int gadget, int count, int withNone, int withOut0, int withOut1, int withEnd);
// Items: "--", the keys F0 (fromF0 1) or F1 .. F(count - 1), then "MAN" when withMan is 1.
void Gui_FillKeyCombo(int gadget, int count, int fromF0, int withMan);
// Rewrites every name combo's items in place (selection kept) and every name text's tooltip;
// nothing when no name changed and no name gadget was added since the last refill.
void Gui_RefillNameCombos();

// A key combo (60 x 20) for CV cv: "--", F1 .. F28; the item index is the CV's value.
void Page_Create_KeyComboRow(int cv, int x, int y);

// Read-only borderless texts showing an output label / a key label + suffix,
// with the caption as tooltip (kind 0 of the lists); gadget may be gui::Any.
void VehicleInfo_OutputNameGadget(int gadget, int x, int y, int width, int height, int output);
void VehicleInfo_KeyNameGadget(int gadget, int x, int y, int width, int height, int key,
                               const std::string& suffix);
