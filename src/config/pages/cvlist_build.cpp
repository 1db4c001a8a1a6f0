// Building the CV list: tabs 0 and 1 with CV1..1024 in columns of forty, tab 2 with
// the present second-bank CVs, the fields' pop-up menu, and the family variant
// and SUSI switch that show or hide parts of it.

#include "base/lang.h"
#include "base/settings.h"
#include "config/model/cv_info.h"
#include "config/model/cv_set.h"
#include "config/model/family.h"
#include "config/pages/cvlist.h"
#include "config/pages/pages.h"
#include "frame/fonts.h"
#include "gui/gui.h"

namespace {

using std::string;
using std::to_string;

constexpr int kPerTab0 = 510;
constexpr int kFirstSusiCV = 897;
constexpr int kTop = 2, kLeft = 5, kColumnStep = 75;

void Hint(int tab) { gui::TextGadget(kCVListHint[tab], 5, 587, 990, 15, Lang(561)); }

// Label and field of one CV; fields take the small font when the settings ask for it.
// A field is made with its value: setting it afterwards would lay out its text twice.
void Entry(int label, int field, const CVListPlace& p, const string& text, const string& tip,
           const string& value) {
  gui::TextGadget(label, p.x, p.y, 25, 15, text, gui::TextRight);
  gui::StringGadget(field, p.x + 30, p.y - 1, 24, 15, value, gui::StringNumber | gui::StringRight);
  if (Settings.use_small_font == 1) gui::SetGadgetFont(field, Font_Small);
  gui::GadgetToolTip(field, tip);
  gui::SetGadgetRightClickEvent(field, kCVListContextEvent);
  // The list's own keys (read, write, the bits, the CV's number) act on the field's CV where
  // they cannot be typed (B is a digit of a hexadecimal number); every other key, the cab's
  // among them, stays in the field.
  gui::SetGadgetShortcutsFirst(field, {'R', 'W', 'B', 'H'});
}

string Bank2Title() { return Lang(1203) + " - CV257..512"; }

}  // namespace

CVListPlace CVList_Place(int cv) {
  CVListPlace p;
  p.tab = cv > kPerTab0 ? 1 : 0;
  const int first = p.tab == 0 ? 1 : kPerTab0 + 1;
  // Columns of forty CVs counted within the tab; a wider gap after every tenth CV.
  const int column = (cv - first) / 40;
  p.x = kLeft + kColumnStep * column;
  p.y = kTop;
  for (int n = first + 40 * column; n < cv; ++n) p.y += n % 10 == 0 ? 20 : 14;
  return p;
}

CVListPlace CVList_Bank2Place(int index) {
  CVListPlace p;
  p.tab = 2;
  p.x = kLeft + kColumnStep * (index / 40);
  p.y = kTop;
  for (int k = index - index % 40; k < index; ++k) p.y += k % 10 == 0 ? 20 : 14;
  return p;
}

void CVList_Create() {
  CVList_ForgetColours();
  gui::CreatePopupMenu(kCVListMenu);
  gui::MenuItem(kCVListMenuRead, Lang(676));
  gui::MenuItem(kCVListMenuWrite, Lang(677));
  gui::MenuItem(kCVListMenuBits, Lang(1446));

  gui::AddGadgetItem(kCVListPanel, -1, Lang(616) + " - CV1..510");
  gui::OpenGadgetList(kCVListPanel);
  int tab = 0;
  for (int n = 1; n <= kCvMax; ++n) {
    const CVListPlace p = CVList_Place(n);
    if (p.tab != tab) {
      Hint(tab);
      gui::AddGadgetItem(kCVListPanel, -1, Lang(616) + " - CV511..1024");
      tab = p.tab;
    }
    Entry(kCVListLabel + n, kCVListField + n, p, to_string(n) + ":", CV_Label(n), CV_NormalizeText(n));
  }
  Hint(1);

  gui::AddGadgetItem(kCVListPanel, -1, Decoder_Typ == 1 ? Bank2Title() : "");
  gui::ContainerGadget(kCVListBank2Box, 0, 0, 1040, 601);
  for (int k = 0; k < kBank2Count; ++k) {
    if (CV_Bank2_Present[size_t(k)] != 1) continue;
    const int cv = kBank2First + k;
    Entry(kCVListBank2Label + k, kCVListBank2Field + k, CVList_Bank2Place(k), to_string(cv) + ":",
          Lang(1203) + " - CV" + to_string(cv), to_string(CV_Bank2_Values[size_t(k)]));
  }
  gui::CloseGadgetList();
  // The hint line stands below the container (601 high), on the tab itself.
  Hint(2);
  gui::CloseGadgetList();
  CVList_Set_Family();
  CVList_Enable_HighCVs();
}

void CVList_Enable_HighCVs() {
  const bool hide = Settings.susi_cv != 1;
  for (int n = kFirstSusiCV; n <= kCvMax; ++n) {
    gui::HideGadget(kCVListLabel + n, hide);
    gui::HideGadget(kCVListField + n, hide);
  }
}

// Tab 2 belongs to the sound decoders only: for other families it has no title
// and its container is hidden.
void CVList_Set_Family() {
  if (!gui::IsGadget(kCVListPanel) || gui::CountGadgetItems(kCVListPanel) < 3) return;
  gui::SetGadgetItemText(kCVListPanel, 2, Decoder_Typ == 1 ? Bank2Title() : "");
  gui::HideGadget(kCVListBank2Box, Decoder_Typ != 1);
  gui::HideGadget(kCVListHint[2], Decoder_Typ != 1);
}
