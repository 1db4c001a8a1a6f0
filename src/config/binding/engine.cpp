// The binding engine: gadget events into the CV set and the decoder, the CV set
// into the gadgets, and every gadget back into the CV set.

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "base/app_state.h"
#include "base/lang.h"
#include "frame/panels.h"
#include "config/binding/binding.h"
#include "config/binding/binding_hooks.h"
#include "config/binding/binding_cases.h"
#include "config/binding/rows.h"
#include "config/model/cv_info.h"
#include "config/model/cv_set.h"
#include "config/model/family.h"
#include "config/model/identify.h"
#include "config/model/sound_slots.h"
#include "gui/gui.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"

namespace {

void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(1)); }

// Typing into a field acts only when the field is left or Return is pressed;
// leaving a field nobody typed into is no edit (an empty CV stays empty, a value
// the field cannot show stays as it is). A dragged track bar updates the set but
// writes only when released.
bool PassesFilter(int gadget, int type, int* dragging) {
  const bool left = type == gui::TypeLostFocus && gui::GadgetTextEdited(gadget);
  switch (gui::GadgetKind(gadget)) {
    case gui::KindString:
      return left || type == gui::TypeReturn || type == gui::TypeContext;
    case gui::KindSpin:
      return type == gui::TypeUp || type == gui::TypeDown || left || type == gui::TypeReturn;
    case gui::KindTrackBar:
      *dragging = (type == gui::TypeDrag);
      return true;
    default:
      return true;
  }
}

}  // namespace

void Page_GadgetEvent(int force, int gadget, int type) {
  if (!gui::IsGadget(gadget)) return;
  int dragging = 0;
  if (!PassesFilter(gadget, type, &dragging)) return;
  const ChangeCase* change = Binding_ChangeCase(gadget);
  if (!change) return;
  BindingWrite w;
  (*change)(gadget, type, w);
  if (CS_Interface.online != 1 || dragging || w.write != 1) return;
  // A wait like every other: the window draws, the cab shows held, and what the user gives
  // meanwhile is refused with its line or, a stop, taken.
  CV_LiveWrite(force, w.cv, CV_Byte(w.value), w.bank);
  if (w.second == 1) CV_LiveWrite(force, w.cv2, CV_Byte(w.value2), w.bank);
}

// Showing a CV never changes it: a row shows what it can of the value.
void Page_SetCV(int cv, int bank) {
  const ShowCase* show = Binding_ShowCase(cv, bank);
  if (show) {
    (*show)(cv);
    return;
  }
  if (bank != 1) return;
  if (cv >= 262 && cv <= 277) {
    const long v = CV_Bank2_Values[cv - kBank2First];
    gui::SetGadgetState(50000 + cv * 10, int(v));
    gui::SetGadgetText(50001 + cv * 10, std::to_string(v));
  } else if (cv >= 281 && cv <= 284) {
    Binding_Hooks.servo_show_function(cv, 1);
  } else if (cv == 307 || cv == 501 || cv == 502 || cv == 505) {
    Page_Show_SliderRow(cv, 0, 1);
  }
}

void Set_Gadgetes_DecType() {
  const int family = Decoder_Typ;
  // Pages a family lacks, and the page that replaces each of them.
  struct Hidden {
    int page, replacement;
  };
  static const Hidden kFamily2[] = {{5, 2}};
  static const Hidden kFamily3[] = {{3, 6}, {4, 6}, {5, 6}, {7, 6}};
  for (int p = 0; p < 8; ++p) gui::HideGadget(11819 + p, false);
  const Hidden* hidden = nullptr;
  int count = 0;
  if (family == 2) hidden = kFamily2, count = 1;
  if (family == 3) hidden = kFamily3, count = 4;
  for (int i = 0; i < count; ++i) {
    gui::HideGadget(11819 + hidden[i].page, true);
    if (App_State.page == hidden[i].page) Binding_Hooks.show_replacement_page(hidden[i].replacement);
  }
  Binding_Hooks.konfig_set_family();
  // Script list and the script switches: CV843 exists for sound decoders only.
  const bool scripts = (family == 0 || family == 1);
  for (int g : {12075, 12076, 12077}) gui::HideGadget(g, !scripts);
  for (int b = 0; b < 8; ++b) {
    gui::HideGadget(8370 + b, !scripts);
    gui::HideGadget(8430 + b, family != 1);
  }
  Binding_Hooks.fahr_set_family();
  Binding_Hooks.mapping_set_family();
  Binding_Hooks.effekt_set_family();
  Binding_Hooks.servo_set_family();
  Binding_Hooks.cvlist_set_family();
  // A tab the family lacks has no title: a page that stood on one opens on its
  // first titled tab instead.
  for (int p = 0; p < 8; ++p) {
    const int panel = 11811 + p;
    if (!gui::IsGadget(panel) || !gui::GetGadgetItemText(panel, gui::GetGadgetState(panel)).empty()) continue;
    for (int tab = 0; tab < gui::CountGadgetItems(panel); ++tab)
      if (!gui::GetGadgetItemText(panel, tab).empty()) {
        gui::SetGadgetState(panel, tab);
        break;
      }
  }
}

void Set_Gadgetes(int takeAddress) {
  gui::SetBusyCursor(true);
  Set_Gadgetes_DecType();
  for (int n = 1; n <= kCvMax; ++n) {
    Page_SetCV(n, 0);
    if (n % 100 == 0) Pause();
  }
  for (int n = kBank2First; n <= 513; ++n) {
    Page_SetCV(n, 1);
    if (n % 100 == 0) Pause();
  }
  Binding_Hooks.cvlist_refresh();
  Binding_Hooks.show_decoder_id_on_page();
  if (takeAddress == 1) Loco_FollowDecoder(CV_GetLocoAddress());
  Sound_Set_SamplesChanged(0);
  Panel_Show_Buttons(CS_Interface.online);
  Binding_Hooks.vehicle_info_show();
  Binding_Hooks.refill_name_combos();
  Binding_Hooks.sample_grid_fill();
  gui::SetBusyCursor(false);
}

void Page_GetCVs() {
  gui::SetBusyCursor(true);
  Page_Collecting = 1;
  const std::vector<std::string> before = CV_Values;
  const std::vector<int> bank2Before = CV_Bank2_Values;
  Binding_RunCollectSteps();
  // What a step stored is a byte; a value no step touched stays as the set
  // holds it (beyond a byte too), and an empty text (no value held) stays empty.
  for (int n = 1; n <= kCvMax; ++n) {
    if (CV_Values[n].empty() || CV_Values[n] == before[size_t(n)]) continue;
    const long v = CV_Value(n);
    if (v != CV_Byte(v)) CV_Values[n] = std::to_string(CV_Byte(v));
  }
  // A second-bank value is a byte too, also when a larger number was typed.
  auto fieldNumber = [](int field, int cv) {
    if (gui::IsGadget(field)) Page_StoreBank2Field(cv, field);
  };
  for (int cv = 262; cv <= 277; ++cv) fieldNumber(50001 + cv * 10, cv);
  for (int cv = 281; cv <= 284; ++cv) fieldNumber(50000 + cv * 10, cv);
  for (int cv : {307, 501, 502, 505})
    if (gui::IsGadget(50001 + cv * 10)) Page_Get_SpinRow(cv, 0, 1);
  Page_Collecting = 0;
  // What the collection stored, every gadget of the CV shows (a value typed into
  // a field but not yet confirmed also sets the row's bit boxes). A show stores
  // nothing and queues no event.
  for (int n = 1; n <= kCvMax; ++n)
    if (CV_Values[size_t(n)] != before[size_t(n)]) Page_SetCV(n, 0);
  for (int i = 0; i < kBank2Count; ++i)
    if (CV_Bank2_Values[size_t(i)] != bank2Before[size_t(i)]) Page_SetCV(kBank2First + i, 1);
  gui::SetBusyCursor(false);
}

namespace {

struct ReadTarget {
  int first = 0, second = 0, bank = 0;
};

bool Within(int g, int lo, int hi) { return g >= lo && g <= hi; }

ReadTarget ReadTargetOf(int g) {
  ReadTarget t;
  if (g == 180) return {17, 18, 0};
  if (g == 190 || g == 197 || g == 207) return {19, 20, 0};
  if (Within(g, 620, 629)) return {Decoder_Typ == 2 ? 83 : 62, 0, 0};
  if (Within(g, 1070, 1079) || Within(g, 1090, 1099)) return {107, 109, 0};
  if (Within(g, 1080, 1089) || Within(g, 1100, 1109)) return {108, 110, 0};
  if (Within(g, 8300, 8302)) return {830, 831, 0};
  if (Within(g, 8320, 8322)) return {832, 833, 0};
  if (Within(g, 20100, 20103)) return {10, 0, 0};
  if (g == 20640) return {64, 0, 0};
  if (g == 20670) return {67, 68, 0};
  if (Within(g, 20690, 20829) || g == 21120 || g == 21121 || Within(g, 21780, 21789))
    return {(g - 20000) / 10, 0, 0};
  if (g == 42940 || g == 42941 || g == 42950 || g == 42951) return {29, 0, 0};
  if (Within(g, 52620, 52779) || Within(g, 52810, 52849) || Within(g, 53070, 53079) ||
      Within(g, 55010, 55029) || Within(g, 55050, 55059))
    return {(g - 50000) / 10, 0, 1};
  if (g >= 10 && g / 10 <= kCvMax) return {g / 10, 0, 0};
  return t;
}

}  // namespace

void GadgetToCV_Read(int gadget, int) {
  if (!gui::IsGadget(gadget)) return;
  const ReadTarget t = ReadTargetOf(gadget);
  if (t.first == 0) return;
  const SystemTransfer transfer("CV read");
  if (transfer.Refused()) return;
  int value = 0;
  if (System_ReadCVPaged(Loco_State.address, t.first, value, t.bank, 1) != 1) return;
  // The first CV is in the set now: it is shown even when the second read
  // fails (which leaves the second CV as it was), so no collection puts the
  // old gadget state back over it.
  if (t.second) System_ReadCVPaged(Loco_State.address, t.second, value, t.bank, 1);
  Page_SetCV(t.first, t.bank);
  if (t.second) Page_SetCV(t.second, t.bank);
}
