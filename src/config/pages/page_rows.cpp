/*
 * Shared helpers for the config pages, covering slider rows, value fields, option groups and check
 * boxes, plus a record of what each CV and its gadgets showed after the CV's last show.
 * Page_AddShowCase wraps every show so that it stores the CV's text and a snapshot of its gadgets
 * afterwards. During a collect, Page_KeepOnCollect compares the present state with that record.
 * Page_CollectCVs and Page_StoreEdited then run a row's store and put back the text and gadgets of
 * the CVs that must keep theirs. The CV-to-gadget index is built from Gui_GadgetList and rebuilt
 * whenever that list's size changes.
 */
#include "config/pages/page_rows.h"

#include <string>
#include <utility>
#include <vector>

#include "base/field_number.h"
#include "frame/makers.h"
#include "frame/panels.h"
#include "config/binding/rows.h"
#include "config/model/cv_info.h"
#include "config/model/cv_set.h"
#include "config/model/gadget_number.h"
#include "gui/gui.h"

void Page_Create_SliderRow(int cv, int variant, int x, int y, int width, int minimum, int maximum,
                           const std::string& caption, const std::string& leftLabel,
                           const std::string&, const std::string& rightLabel,
                           const std::string& tooltipExtra, int ticks, int bank2) {
  // CVs above 2000 use gadgets from 20000 + (cv-2000)*10, and the variant adds 5, so CV2012 with a
  // variant starts at 20125. Bank 2 adds 50000. The slider is base, the spin base+1, the caption
  // base+2 and the labels base+3 and base+4.
  const bool secondRow = cv > 2000;
  int base = (secondRow ? 20000 + (cv - 2000) * 10 : cv * 10) + (variant ? 5 : 0);
  std::string tip;
  if (secondRow) {
    tip = tooltipExtra;
  } else if (bank2) {
    base += 50000;
    tip = CV_Bank2_Label(cv);
  } else {
    tip = CV_Label(cv);
    if (!tooltipExtra.empty()) tip += " - " + tooltipExtra;
  }
  if (!caption.empty()) gui::TextGadget(base + 2, x, y - 14, width, 17, caption, gui::TextCenter);
  // Tick marks appear only when ticks is 1 and the range tops out at 100 or below.
  const int flags = (ticks == 1 && maximum <= 100) ? gui::TrackBarTicks : 0;
  Gui_TrackBarGadget(base, x, y, width, 15, minimum, maximum, tip, flags);
  Gui_SpinGadgetNumeric(base + 1, x + width + 5, y - 6, 42, 22, minimum, maximum, tip);
  Gui_TextGadgetAligned(base + 3, x + 6, y + 14, leftLabel, 0);
  Gui_TextGadgetAligned(base + 4, x + width - 5, y + 14, rightLabel, 2);
}

void Page_Show_CVBits(int cv) {
  const long v = CV_Value(cv);
  for (int b = 0; b < 8; ++b)
    if (gui::IsGadget(cv * 10 + b)) gui::SetGadgetState(cv * 10 + b, int((v >> b) & 1));
}

int Page_ValueField(int gadget, int x, int y, int width, int height, const std::string& tooltip,
                    int flags) {
  // A negative flags value gives a centred numeric field.
  if (flags < 0) flags = gui::StringNumeric | gui::StringCenter;
  return Gui_StringGadget(gadget, x, y, width, height, "", tooltip, flags);
}

int Page_Text(int gadget, int x, int y, int width, int height, const std::string& text, int flags) {
  return gui::TextGadget(gadget, x, y, width, height, text, flags);
}

int Page_Display(int gadget, int x, int y, int width, int height, const std::string& tooltip) {
  return Gui_StringGadget(gadget, x, y, width, height, "", tooltip,
                          gui::StringReadOnly | gui::StringBorderless | gui::StringCenter);
}

void Page_EndOptionGroup() { gui::TextGadget(gui::Any, 0, 0, 0, 0, ""); }

void Page_ShowNumber(int gadget, long value) {
  gui::SetGadgetText(gadget, std::to_string(value));
  Gui_CaretToEnd(gadget);
}

long Page_SliderProjection(int gadget, long value) {
  const long lo = gui::GetGadgetAttribute(gadget, gui::AttrMinimum);
  const long hi = gui::GetGadgetAttribute(gadget, gui::AttrMaximum);
  // Clamps to the gadget's own minimum and maximum: 70 on a 0..63 slider gives 63.
  return value < lo ? lo : (value > hi ? hi : value);
}

// A gadget that does not exist counts as not ticked.
int Page_Ticked(int gadget) { return gui::IsGadget(gadget) && gui::GetGadgetState(gadget) != 0; }

int Page_ChosenOption(int first, int last) {
  for (int g = first; g <= last; ++g)
    if (Page_Ticked(g)) return g - first;
  return -1;
}

void Page_ChooseOption(int first, int last, int index) {
  // Ticks only the gadget at index. An index outside the group, such as -1, clears every gadget.
  for (int g = first; g <= last; ++g)
    if (gui::IsGadget(g)) gui::SetGadgetState(g, g - first == index ? 1 : 0);
}

namespace {

// The gadgets of every CV, from the gadgets the makers registered.
std::vector<std::vector<int>> g_cvGadgets;
// size_t(-1) never matches a list size, so the first GadgetsOf call builds the index. Later
// rebuilds happen only when the list's size changes.
size_t g_indexedCount = size_t(-1);
std::vector<std::string> g_shown(kCvMax + 1);       // gadgets after the last show
std::vector<std::string> g_shownValue(kCvMax + 1);  // the CV's text after the last show

const std::vector<int>& GadgetsOf(int cv) {
  if (g_indexedCount != Gui_GadgetList.size()) {
    g_cvGadgets.assign(kCvMax + 1, {});
    for (const GadgetListElement& e : Gui_GadgetList) {
      GadgetCV where;
      // Only bank-0 CV gadgets are indexed.
      if (Gadget_DecodeCV(e.gadget, &where) && where.bank == 0) g_cvGadgets[size_t(where.cv)].push_back(e.gadget);
    }
    g_indexedCount = Gui_GadgetList.size();
  }
  return g_cvGadgets[size_t(cv)];
}

// String and spin gadgets are compared by text, others by state.
bool ShowsText(int kind) { return kind == gui::KindString || kind == gui::KindSpin; }

// What one gadget shows: its text, or its state.
std::string Shown(int g, int kind) {
  return ShowsText(kind) ? gui::GetGadgetText(g) : std::to_string(gui::GetGadgetState(g));
}

// What the CV's gadgets show now, gadget by gadget.
std::vector<std::pair<int, std::string>> GadgetsShown(int cv) {
  std::vector<std::pair<int, std::string>> shown;
  for (int g : GadgetsOf(cv)) {
    const int kind = gui::GadgetKind(g);
    if (kind != 0) shown.push_back({g, Shown(g, kind)});   // 0: no such gadget
  }
  return shown;
}

// The same as one text.
std::string Snapshot(int cv) {
  std::string s;
  for (const auto& [g, text] : GadgetsShown(cv)) s += text + '\n';
  return s;
}

// Puts back what the gadgets showed (setting a gadget queues no event).
void ShowAgain(const std::vector<std::pair<int, std::string>>& shown) {
  for (const auto& [g, text] : shown) {
    const int kind = gui::GadgetKind(g);
    // Gadgets that are gone, or already show the recorded text, are left untouched. State gadgets
    // get their number back through CV_TextValue.
    if (kind == 0 || Shown(g, kind) == text) continue;
    if (ShowsText(kind))
      gui::SetGadgetText(g, text);
    else
      gui::SetGadgetState(g, int(CV_TextValue(text)));
  }
}

// Neither the CV nor its gadgets changed since the CV was last shown.
bool Unchanged(int cv) {
  // CVs out of range count as unchanged, so a collect keeps them.
  if (cv < 1 || cv > kCvMax) return true;
  return CV_Values[size_t(cv)] == g_shownValue[size_t(cv)] && Snapshot(cv) == g_shown[size_t(cv)];
}

// Runs a row's store; the CVs of `keep` keep their values, and their gadgets show
// what they showed before.
void StoreKeeping(const std::vector<int>& keep, const std::function<void()>& get) {
  struct Kept {
    int cv;
    std::string text;
    std::vector<std::pair<int, std::string>> shown;
  };
  std::vector<Kept> kept;
  // Records text and gadgets before get runs. Afterwards the text is restored and any gadget get
  // changed is shown again.
  for (int cv : keep) kept.push_back({cv, CV_Values[size_t(cv)], GadgetsShown(cv)});
  get();
  for (const Kept& k : kept) {
    CV_Values[size_t(k.cv)] = k.text;
    ShowAgain(k.shown);
  }
}

}  // namespace

void Page_AddShowCase(int cv, ShowCase show) {
  // The snapshot is taken after show has run, so it holds what the show set.
  Binding_SetShowCase(cv, 0, [cv, show](int n) {
    show(n);
    g_shown[size_t(cv)] = Snapshot(cv);
    g_shownValue[size_t(cv)] = CV_Values[size_t(cv)];
  });
}

void Page_ComposeShowCase(int cv, ShowCase show) {
  // The earlier show case runs first and the new show after it. The wrapper takes its snapshot
  // after both.
  const ShowCase* now = Binding_ShowCase(cv, 0);
  ShowCase before = now ? *now : ShowCase();
  Page_AddShowCase(cv, [before, show](int n) {
    if (before) before(n);
    show(n);
  });
}

int Page_KeepOnCollect(int cv, int cv2) {
  // Outside a collect nothing is kept.
  if (!Page_Collecting) return 0;
  return Unchanged(cv) && (cv2 == 0 || Unchanged(cv2));
}

void Page_FillEmptyAsWritten(int cv) {
  if (cv < 1 || cv > kCvMax || !CV_Values[size_t(cv)].empty()) return;
  CV_Values[size_t(cv)] = "0";
  // An empty recorded value becomes "0" too, so a CV shown while empty still counts as unchanged.
  if (g_shownValue[size_t(cv)].empty()) g_shownValue[size_t(cv)] = "0";
}

void Page_CollectCVs(std::initializer_list<int> cvs, const std::function<void()>& get,
                     int together) {
  // Together, one changed CV runs the store for all of them with nothing kept. If all are
  // unchanged, the store does not run.
  if (together) {
    for (int cv : cvs)
      if (!Page_KeepOnCollect(cv)) {
        get();
        return;
      }
    return;
  }
  // A kept CV keeps its value and its gadgets: a read-back that limits what it
  // reads (a volume beyond a byte shown as 0) must not leave the row showing
  // the limited value, or the next collect would take it as the user's edit.
  std::vector<int> keep;
  for (int cv : cvs)
    if (Page_KeepOnCollect(cv)) keep.push_back(cv);
  StoreKeeping(keep, get);
}

void Page_StoreEdited(int edited, std::initializer_list<int> cvs, const std::function<void()>& get) {
  // Every listed CV except the edited one keeps its value and gadgets.
  std::vector<int> keep;
  for (int cv : cvs)
    if (cv != edited) keep.push_back(cv);
  StoreKeeping(keep, get);
}

void Page_SpinStep(int gadget, int type) {
  // Only up and down events step. The field's number moves by one within the gadget's minimum and
  // maximum, so 31 stepped up with a top of 31 stays at 31.
  if (type != gui::TypeUp && type != gui::TypeDown) return;
  long v = Field_Number(gadget) + (type == gui::TypeUp ? 1 : -1);
  const long lo = gui::GetGadgetAttribute(gadget, gui::AttrMinimum);
  const long hi = gui::GetGadgetAttribute(gadget, gui::AttrMaximum);
  v = v < lo ? lo : (v > hi ? hi : v);
  Page_ShowNumber(gadget, v);
}
