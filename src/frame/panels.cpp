// Page panels, their read/write buttons and the CV registers of the tabs.
#include "frame/panels.h"

#include "base/lang.h"
#include "frame/frame_numbers.h"
#include "base/log.h"
#include "frame/makers.h"
#include "config/model/gadget_number.h"
#include "gui/gui.h"
#include "frame/frame_hooks.h"

// Panel_Create_Panel appends records here and Panel_Reset only sets count back to 0, so a reused
// slot is cleared when the next panel is created, not when the table is reset.
PanelTableRecord Panel_Table;
std::array<RegRecord, kRegCount> Z_Reg_Table;
// The register the gadget makers bind to now; Z_Reg_New moves it on, and Gui_RegistryReset sets it
// back to 0.
int Z_Reg_Current = 0;
std::vector<GadgetListElement> Gui_GadgetList;

namespace {

// The gadgets of these CVs show a pair; the partner CV is listed right behind.
int PartnerCV(int cv) {
  // 0 means no partner; for example, a gadget of CV 18 also stands for CV 17.
  switch (cv) {
    case 18: return 17;
    case 19: return 20;
    case 67: return 68;
    case 830: return 831;
    case 832: return 833;
    default: return 0;
  }
}

// Past kVisibleListMax entries, further CVs are dropped without notice.
void Append(VisibleCVList& list, int cv, int bank) {
  if (list.count >= kVisibleListMax) return;
  list.cv[size_t(list.count)] = cv;
  list.bank[size_t(list.count)] = bank;
  ++list.count;
}

// Buttons not made yet are skipped, so Panel_Show_Buttons can run before every panel has its
// buttons.
void ShowButton(int gadget, bool show) {
  if (!gui::IsGadget(gadget)) return;
  gui::HideGadget(gadget, !show);
  Tools_Redraw_Gadget(gadget);
}

}  // namespace

void Panel_Reset() { Panel_Table.count = 0; }

// Starts a window's registration afresh: right clicks post `event`, the gadget list is emptied,
// and every register loses its entries.
void Gui_RegistryReset(int window, int event) {
  gui::SetRightClickEventNumber(window, event);
  Gui_GadgetList.clear();
  Z_Reg_Current = 0;
  for (RegRecord& reg : Z_Reg_Table) {
    reg.entries.clear();
    reg.visible_count = 0;
  }
}

void Panel_Create_Panel(int panel, int container, int readButton, int writeButton) {
  if (Panel_Table.count >= kPanelMax) {
    Log_Line("Panel_Create_Panel too many panels !");
    return;
  }
  // The slot may hold an older panel's tabs, so it is reset before it is filled.
  PanelRecord& rec = Panel_Table.panels[size_t(Panel_Table.count++)];
  rec = PanelRecord{};
  rec.panel = panel;
  rec.container = container;
  rec.read_button = readButton;
  rec.write_button = writeButton;

  // A tab panel holds gadgets only on its tabs, so the container sits beside the panel in
  // the page area, over the right end of its tab row, and is shown and hidden with the
  // panel (Panel_ShowWithPanels). The gadget list the page builder has open stays open.
  const bool pageArea = gui::IsGadget(kPageArea);
  if (pageArea) gui::OpenGadgetList(kPageArea);
  // 146 x 19 fits both 70-wide buttons: the read button at 0 and the write button at 75 (75 + 70 =
  // 145).
  gui::ContainerGadget(container, gui::GadgetX(panel) + 893, gui::GadgetY(panel) + 1, 146, 19);
  gui::ButtonGadget(readButton, 0, 0, 70, 18, Lang(1211));
  gui::ButtonGadget(writeButton, 75, 0, 70, 18, Lang(1212));
  gui::CloseGadgetList();
  if (pageArea) gui::CloseGadgetList();
  // The container starts hidden or shown as its panel is.
  gui::HideGadget(container, gui::IsGadgetHidden(panel));
  Gui_SetToolTip(readButton, Lang(1213));
  Gui_SetToolTip(writeButton, Lang(1214));
}

void Panel_Create_Tab(int tab) {
  // A tab always belongs to the panel made last; a tab made before any panel is ignored.
  if (Panel_Table.count == 0) return;
  PanelRecord& rec = Panel_Table.panels[size_t(Panel_Table.count - 1)];
  if (rec.tab_count >= kPanelTabMax) {
    Log_Line("Panel_Create_Tab too many tab !");
    return;
  }
  // The tab takes the register that is current now; for example, with Z_Reg_Current at 3, the tab
  // gets register 3, and gadgets made afterwards bind to 3 until the next Z_Reg_New.
  rec.tabs[size_t(rec.tab_count++)] = PanelTab{tab, Z_Reg_Count()};
}

void Z_Reg_New() {
  // The highest index is kRegCount - 1 (49); further calls leave the current register at 49.
  if (Z_Reg_Current >= kRegCount - 1) {
    Log_Line("Z_Reg_New too many reg !");
    return;
  }
  ++Z_Reg_Current;
}

void Panel_Reg_New() { Z_Reg_New(); }

int Z_Reg_Count() { return Z_Reg_Current; }

void Panel_ShowWithPanels() {
  for (int i = 0; i < Panel_Table.count; ++i) {
    const PanelRecord& rec = Panel_Table.panels[size_t(i)];
    if (gui::IsGadget(rec.container)) gui::HideGadget(rec.container, gui::IsGadgetHidden(rec.panel));
  }
}

void Panel_Show_Buttons(int online) {
  if (Panel_Table.count == 0) return;
  // In this case only the write button appears while online.
  const bool readHidden = Frame_Hooks.pom() == 1 && Frame_Hooks.can_read_on_main() != 1;
  for (int i = 0; i < Panel_Table.count; ++i) {
    const PanelRecord& rec = Panel_Table.panels[size_t(i)];
    ShowButton(rec.write_button, online == 1);
    ShowButton(rec.read_button, online == 1 && !readHidden);
  }
}

void Panel_Get_VisibleCVs(int reg, VisibleCVList& list) {
  list.count = 0;
  // Only registers below Z_Reg_Current are read, and the list stays empty for any other number.
  if (reg < 0 || reg >= Z_Reg_Current) return;
  RegRecord& rec = Z_Reg_Table[size_t(reg)];
  if (rec.entries.empty()) return;
  // The visible flags are worked out again on each call from what is on screen now, so a tab
  // switch between calls changes the result.
  rec.visible_count = 0;
  for (RegEntry& entry : rec.entries) {
    entry.visible = 0;
    for (int k = 0; k < entry.gadget_count; ++k) {
      const bool visible = gui::IsGadgetVisible(entry.gadgets[size_t(k)]);
      entry.hidden[size_t(k)] = visible ? 0 : 1;
      if (visible) entry.visible = 1;
    }
  }
  // Entries are listed in binding order. A bank-0 entry with a partner adds two CVs; for example,
  // CV 18 gives 18, then 17, so the list can be longer than visible_count.
  for (const RegEntry& entry : rec.entries) {
    if (!entry.visible) continue;
    ++rec.visible_count;
    Append(list, entry.cv, entry.bank);
    if (const int partner = PartnerCV(entry.cv); partner && entry.bank == 0) Append(list, partner, 0);
  }
}

void Z_Reg_Add_Gadget(int gadget) {
  Gui_GadgetList.push_back(GadgetListElement{gui::GadgetWindow(gadget), gadget});
  Z_Reg_Bind_CV(gadget);
}

void Z_Reg_Bind_CV(int gadget) {
  GadgetCV where;
  // A gadget without a CV is kept in Gui_GadgetList but bound to no register.
  if (!Gadget_DecodeCV(gadget, &where)) return;
  RegRecord& reg = Z_Reg_Table[size_t(Z_Reg_Current)];
  for (RegEntry& entry : reg.entries) {
    if (entry.cv != where.cv || entry.bank != where.bank) continue;
    // A gadget freed and made again under its number is bound once.
    for (int k = 0; k < entry.gadget_count; ++k)
      if (entry.gadgets[size_t(k)] == gadget) return;
    if (entry.gadget_count >= kRegGadgetMax) return;
    entry.hidden[size_t(entry.gadget_count)] = 0;
    entry.gadgets[size_t(entry.gadget_count++)] = gadget;
    return;
  }
  // Once kRegEntryMax CVs are held, a gadget of a new CV is not bound.
  if (int(reg.entries.size()) >= kRegEntryMax) return;
  RegEntry entry;
  entry.cv = where.cv;
  entry.bank = where.bank;
  entry.gadgets[0] = gadget;
  entry.gadget_count = 1;
  reg.entries.push_back(entry);
}
