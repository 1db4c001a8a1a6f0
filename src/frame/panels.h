#pragma once
// Page panels with their read and write buttons, and the CV registers of the tabs:
// every tab has a register listing the CVs whose gadgets sit on it, so the panel's
// read and write buttons know which CVs the tab on screen shows.

#include <array>
#include <vector>

inline constexpr int kPanelMax = 19;
inline constexpr int kPanelTabMax = 9;
inline constexpr int kRegCount = 50;          // registers 0..49
inline constexpr int kRegEntryMax = 299;      // CVs per register
inline constexpr int kRegGadgetMax = 49;      // gadgets per CV entry
inline constexpr int kVisibleListMax = 300;

struct PanelTab {
  int tab = 0;
  int reg = 0;
};

struct PanelRecord {
  int panel = 0;
  int container = 0;
  int read_button = 0;
  int write_button = 0;
  std::array<PanelTab, kPanelTabMax> tabs{};
  int tab_count = 0;
};

struct PanelTableRecord {
  std::array<PanelRecord, kPanelMax> panels{};
  int count = 0;
};

struct RegEntry {
  int cv = 0;
  int bank = 0;
  std::array<int, kRegGadgetMax> gadgets{};
  std::array<int, kRegGadgetMax> hidden{};
  int gadget_count = 0;
  int visible = 0;
};

struct RegRecord {
  std::vector<RegEntry> entries;   // at most kRegEntryMax
  int visible_count = 0;
};

struct GadgetListElement {
  int window = 0;
  int gadget = 0;
};

// The CVs of a tab that are on screen now.
struct VisibleCVList {
  std::array<int, kVisibleListMax> cv{};
  std::array<int, kVisibleListMax> bank{};
  int count = 0;
};

extern PanelTableRecord Panel_Table;
extern std::array<RegRecord, kRegCount> Z_Reg_Table;
extern int Z_Reg_Current;
extern std::vector<GadgetListElement> Gui_GadgetList;

void Panel_Reset();
void Gui_RegistryReset(int window, int event);
void Panel_Create_Panel(int panel, int container, int readButton, int writeButton);
void Panel_Create_Tab(int tab);
void Z_Reg_New();
void Panel_Reg_New();
int Z_Reg_Count();
void Panel_Show_Buttons(int online);
// The button containers follow their panels' visibility.
void Panel_ShowWithPanels();
void Panel_Get_VisibleCVs(int reg, VisibleCVList& list);

// Called by every gadget maker: the gadget goes into Gui_GadgetList and is bound to
// its CV in the register that is open now.
void Z_Reg_Add_Gadget(int gadget);
void Z_Reg_Bind_CV(int gadget);
