// The loco-object editor (window 13): every field of one loco object, its
// picture, speedometer and 64 function symbols; read, write, defaults, import
// and export. Mode 0 edits a record of the loco list, mode 1 the cab's loco.
#include "base/field_number.h"
#include "base/lang.h"
#include "base/settings.h"
#include "config/binding/binding.h"
#include "frame/fonts.h"
#include "frame/makers.h"
#include "gui/gui.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "stationdata/catalogues.h"
#include "stationdata/loco_objects.h"
#include "stationdata/loco_windows.h"
#include "stationdata/stationdata.h"

namespace {

constexpr int kWidth = 840, kHeight = 720;
constexpr int kLabelX = 10, kLabelW = 129, kFieldX = 141;
constexpr int kGrey = 0x707070, kRed = 0xFF0000, kBlack = 0x000000, kFnLabelColour = 0xFF00CC;
constexpr int kFirstFnRowY = 308;
constexpr int kTextNumberRange = 1523;
constexpr int kTextNoAnswer = 1545;  // as the loco list says it
constexpr int kTextImport = 964, kTextExport = 965;
constexpr int kTextLinkClosed = 1743, kTextNotRead = 1744, kTextCancelled = 1953;

// Why an exchange with the station did not come about: the user ended its wait (Esc, the
// main window's close box, Exit, a stop of the locos), the link was gone, so nothing was
// sent, or the station did not answer.
std::string WhyNotDone() {
  if (System_UserAbort == 1) return Lang(kTextCancelled);
  return Lang(CS_Interface.online == 1 ? kTextNoAnswer : kTextLinkClosed);
}

struct Editor {
  int mode = 0;
  VK40_LocoObject rec;
  LocoImages images;
  // The user picked an entry of these combo boxes since the record was shown; an
  // untouched box keeps the record's code, even one the box cannot show.
  bool tracPicked = false, epocPicked = false, countryPicked = false;
  LocoFieldsOrigin<VK40_LocoObject> origin;
};

void Label(int gadget, int y, int text) {
  gui::TextGadget(gadget, kLabelX, y + 2, kLabelW, 17, Lang(text) + ":");
}
void NumberField(int gadget, int x, int y, int w) {
  gui::StringGadget(gadget, x, y, w, 20, "", gui::StringNumeric);
}
// Borderless grey number beside a combo box or a picture.
void CodeField(int gadget, int x, int y, int w) {
  gui::StringGadget(gadget, x, y, w, 20, "", gui::StringReadOnly | gui::StringBorderless | gui::StringRight);
  gui::SetGadgetColor(gadget, gui::ColorFront, kGrey);
}

void SetTitle() {
  std::string title = "VK40 " + LangTitle(942);
  if (!VK40_GuiName.empty()) title += " - " + Settings.vk40_gui_path + VK40_GuiName;
  gui::SetWindowTitle(kLocoEditorWindow, title);
}

void Status(const std::string& text, int colour) {
  gui::SetGadgetColor(kEdStatus, gui::ColorFront, colour);
  gui::SetGadgetText(kEdStatus, text);
}

void ShowTacho(Editor& ed, int number) {
  const VK40_SymbolIndexEntry& entry = VK40_TachoIndex[size_t(VK40_TachoIndex_Find(number))];
  for (int j = 0; j < kVK40SymbolFrames; ++j) {
    if (j < entry.frames) {
      gui::SetGadgetState(kEdTachoFirst + j, ed.images.Of(entry.frame_image[size_t(j)]));
      const size_t icon = size_t(entry.icon[size_t(j)]);
      gui::GadgetToolTip(kEdTachoFirst + j,
                         "vmax=" + std::to_string(icon < VK40_TachoIcons.size() ? VK40_TachoIcons[icon].VMax : 0));
    } else {
      gui::SetGadgetState(kEdTachoFirst + j, ed.images.Of(VK40_TachoIndex[0].frame_image[0]));
      gui::GadgetToolTip(kEdTachoFirst + j, "");
    }
  }
  gui::SetGadgetText(kEdTachoNumber, std::to_string(number));
}

void ShowSymbol(Editor& ed, int row) {
  const VK40_SymbolIndexEntry& entry = VK40_FxIndex[size_t(VK40_FxIndex_Find(ed.rec.fxid[size_t(row)]))];
  gui::SetGadgetState(kEdFxImage + row, ed.images.Of(entry.frame_image[0]));
  gui::SetGadgetText(kEdFxNumber + row, std::to_string(ed.rec.fxid[size_t(row)]));
}

void ShowPicture(Editor& ed) {
  gui::SetGadgetState(kEdPicture, ed.images.Of(VK40_GetLocoImage(ed.rec.fzpi)));
  gui::SetGadgetText(kEdPictureNumber, std::to_string(ed.rec.fzpi));
}

void ShowCombos(Editor& ed) {
  const VK40_LocoObject& o = ed.rec;
  gui::SetGadgetState(kEdTraction, o.trac >= 0 && o.trac <= 3 ? o.trac : -1);
  gui::SetGadgetText(kEdTractionNumber, std::to_string(o.trac));
  gui::SetGadgetState(kEdEra, o.epoc >= 0 && o.epoc <= 6 ? o.epoc : -1);
  gui::SetGadgetText(kEdEraNumber, std::to_string(o.epoc));
  gui::SetGadgetState(kEdCountry, VK40_CountryIndex(o.count));
  gui::SetGadgetText(kEdCountryNumber, std::to_string(o.count));
  ed.tracPicked = ed.epocPicked = ed.countryPicked = false;
}

void Show(Editor& ed, bool withNumber) {
  const VK40_LocoObject& o = ed.rec;
  if (withNumber) gui::SetGadgetText(kEdNumber, std::to_string(o.nid));
  gui::SetGadgetText(kEdGroup, std::to_string(o.fzgr));
  gui::SetGadgetText(kEdName, o.fzna);
  ShowPicture(ed);
  ShowTacho(ed, o.fzta);
  gui::SetGadgetText(kEdVmaxF, std::to_string(o.vmaxf));
  gui::SetGadgetText(kEdVmaxB, std::to_string(o.vmaxb));
  gui::SetGadgetText(kEdRank, std::to_string(o.rang));
  ShowCombos(ed);
  for (int i = 0; i < kLocoFunctionSymbols; ++i) ShowSymbol(ed, i);
}

void Collect(Editor& ed) {
  VK40_LocoObject& o = ed.rec;
  o.nid = LocoWin_Number(kEdNumber);
  o.fzgr = LocoWin_Number(kEdGroup);
  o.fzpi = LocoWin_Number(kEdPictureNumber);
  o.fzta = LocoWin_Number(kEdTachoNumber);
  o.vmaxf = LocoWin_Number(kEdVmaxF);
  o.vmaxb = LocoWin_Number(kEdVmaxB);
  o.rang = LocoWin_Number(kEdRank);
  for (int i = 0; i < kLocoFunctionSymbols; ++i) o.fxid[size_t(i)] = LocoWin_Number(kEdFxNumber + i);
  o.fzna = gui::GetGadgetText(kEdName);
  if (ed.tracPicked) o.trac = gui::GetGadgetState(kEdTraction);
  if (ed.epocPicked) o.epoc = gui::GetGadgetState(kEdEra);
  const int country = gui::GetGadgetState(kEdCountry);
  if (ed.countryPicked && country >= 0 && country < CountryCount) o.count = Countries[size_t(country)].number;
}

// The typed numbers travel as 16 bits: one beyond 0..65535 is refused with the
// field's name before anything is sent or exported (the fields keep what was typed).
bool NumbersFit(const std::string& head) {
  struct Field {
    int gadget, label;
  };
  constexpr Field kFields[] = {{kEdVmaxF, 948}, {kEdVmaxB, 949}, {kEdRank, 950}, {kEdGroup, 945}};
  for (const Field& f : kFields) {
    const long v = Field_Number(f.gadget);
    if (v >= 0 && v <= kLocoObjectNumberMax) continue;
    Status(head + Lang(f.label) + ": " + Lang(kTextNumberRange), kRed);
    return false;
  }
  return true;
}

// What a write sends and an export writes: the fields collected into the record,
// when the loco number and every number fit; otherwise the status says which
// field, in red, and the caller sends or writes nothing.
bool CollectChecked(Editor& ed, const std::string& head) {
  Collect(ed);
  // Fields that still show a read that did not come are not the object of the number shown:
  // they are neither sent nor exported until the user reads the loco or changes them.
  if (ed.origin.Refuses(ed.rec)) {
    Status(head + Lang(kTextNotRead), kRed);
    return false;
  }
  ed.rec.placeholder = false;
  if (!VK40_ValidObjectNumber(ed.rec.nid)) {
    Status(head + Lang(902), kRed);
    return false;
  }
  return NumbersFit(head);
}

// A symbol number box holds five digits in the small font: every number of 0..65535
// shows whole, and a line's four symbols still fit their frame.
constexpr int kFnNumberW = 31, kFnPitch = 83;

void FunctionRows(int y0) {
  Gui_TextGadgetAligned(12125, kLabelX, y0, Lang(954) + ":", 0);
  for (int b = 0; b < 6; ++b)
    gui::FrameGadget(12126 + b, kFieldX - 5 + (b % 2) * 339, y0 - 5 + (b / 2) * 113, 338, 112, "");
  for (int i = 0; i < kLocoFunctionSymbols; ++i) {
    const int block = i / 10, p = i % 10;
    const int line = p < 3 ? 0 : p < 6 ? 1 : 2, pos = p < 3 ? p : p < 6 ? p - 3 : p - 6;
    const int x = kFieldX + (block % 2) * 338 + pos * kFnPitch, y = y0 + (block / 2) * 112 + line * 34;
    gui::TextGadget(12132 + i, x, y, kFnNumberW, 16, std::to_string(i) + ":", gui::TextRight);
    gui::SetGadgetColor(12132 + i, gui::ColorFront, kFnLabelColour);
    gui::StringGadget(kEdFxNumber + i, x, y + 16, kFnNumberW, 17, "",
                      gui::StringReadOnly | gui::StringBorderless | gui::StringRight);
    gui::SetGadgetFont(kEdFxNumber + i, Font_Small);
    gui::SetGadgetColor(kEdFxNumber + i, gui::ColorFront, kGrey);
    gui::ImageGadget(kEdFxImage + i, x + kFnNumberW + 1, y, 50, 30, -1);
    if (i >= 60) {
      gui::HideGadget(12132 + i, true);
      gui::HideGadget(kEdFxNumber + i, true);
      gui::HideGadget(kEdFxImage + i, true);
    }
  }
}

void Build(Editor& ed) {
  Label(12092, 10, 150);
  gui::StringGadget(kEdNumber, kFieldX, 10, 200, 20, std::to_string(ed.rec.nid),
                    gui::StringNumeric | (ed.mode == 0 ? gui::StringReadOnly : 0));
  gui::ButtonGadget(kEdRead, 356, 10, 120, 20, "VK40 " + Lang(837));
  if (ed.mode == 0) gui::HideGadget(kEdRead, true);
  gui::ButtonGadget(kEdWrite, 486, 10, 120, 20, "VK40 " + Lang(838));
  Label(12093, 38, 149);
  gui::StringGadget(kEdName, kFieldX, 38, 150, 20, "");
  gui::ImageGadget(kEdPicture, 670, 38, 150, 50, -1, gui::ImageBorder);
  CodeField(kEdPictureNumber, 627, 38, 40);
  gui::ButtonGadget(kEdPictureButton, 670, 92, 152, 20, Lang(946));
  gui::HideGadget(kEdPictureButton, true);

  Label(12116, 66, 951);
  gui::ComboBoxGadget(kEdTraction, kFieldX, 66, 150, 20);
  for (int c = 0; c <= 3; ++c) gui::AddGadgetItem(kEdTraction, -1, VK40_TractionText(c));
  CodeField(kEdTractionNumber, 301, 66, 40);
  Label(12119, 94, 952);
  gui::ComboBoxGadget(kEdEra, kFieldX, 94, 150, 20);
  for (int c = 0; c <= 6; ++c) gui::AddGadgetItem(kEdEra, -1, VK40_EraText(c));
  CodeField(kEdEraNumber, 301, 94, 40);
  Label(12122, 122, 953);
  gui::ComboBoxGadget(kEdCountry, kFieldX, 122, 150, 20);
  for (int c = 0; c < CountryCount; ++c)
    gui::AddGadgetItem(kEdCountry, -1, Countries[size_t(c)].name);
  CodeField(kEdCountryNumber, 301, 122, 40);

  Label(12108, 150, 947);
  for (int j = 0; j < kVK40SymbolFrames; ++j) gui::ImageGadget(kEdTachoFirst + j, kFieldX + 67 * j, 150, 64, 64, -1);
  CodeField(kEdTachoNumber, 811, 150, 25);
  Label(12110, 224, 948);
  NumberField(kEdVmaxF, kFieldX, 224, 60);
  Label(12112, 252, 949);
  NumberField(kEdVmaxB, kFieldX, 252, 60);
  Label(12114, 280, 950);
  NumberField(kEdRank, kFieldX, 280, 60);
  FunctionRows(kFirstFnRowY);
  Label(12104, 10, 945);
  NumberField(kEdGroup, 700, 10, 40);
  gui::HideGadget(12104, true);
  gui::HideGadget(kEdGroup, true);

  gui::TextGadget(kEdStatus, 10, 642, kWidth - 20, 20, "");   // a status with its reason on one line
  gui::TextGadget(12102, 0, 688, kWidth, 16, VK40_CatalogueText, gui::TextCenter);
  gui::SetGadgetColor(12102, gui::ColorFront, kGrey);
  gui::TextGadget(12103, 0, 704, kWidth, 16, Lang(962), gui::TextCenter);

  struct B {
    int gadget, text;
  };
  const std::vector<B> buttons = ed.mode == 0
      ? std::vector<B>{{kEdOk, 617}, {kEdCancel, 558}, {kEdDefaults, 963}, {kEdImport, 964}, {kEdExport, 965}}
      : std::vector<B>{{kEdOk, 532}, {kEdDefaults, 963}, {kEdImport, 964}, {kEdExport, 965}};
  const int x0 = 420 - (int(buttons.size()) * 140 - 20) / 2;
  for (size_t i = 0; i < buttons.size(); ++i)
    gui::ButtonGadget(buttons[i].gadget, x0 + 140 * int(i), 660, 120, 20, Lang(buttons[i].text));
}

// Read (11754) or write (11755) through the station, reported in the status line.
void ReadOrWrite(Editor& ed, bool write) {
  const std::string head = Lang(write ? 944 : 943) + " ... ";
  Status(head, kBlack);
  if (write) {
    if (!CollectChecked(ed, head)) return;
  } else {
    ed.rec.nid = LocoWin_Number(kEdNumber);
    if (!VK40_ValidObjectNumber(ed.rec.nid)) {
      Status(head + Lang(902), kRed);
      return;
    }
  }
  if (write && !VK40_StationTakesName(ed.rec.fzna, kLocoObjectNameBytes - 1)) {
    Status("", kBlack);   // nothing written: the user changes the name first
    return;
  }
  int ok = 0;
  {
    const SystemTransfer transfer(write ? "VK40 loco object write" : "VK40 loco object read");
    if (transfer.Refused()) {
      Status("", kBlack);
      return;
    }
    ok = WEXACAN_ObjectWrite(write ? 1 : 0, ed.rec);
  }
  if (!write) {
    // A failed read leaves the fields as they were, typed ones included; they are not the
    // object of the number asked for.
    if (!ok) {
      Collect(ed);
      ed.origin.ReadFailed(ed.rec.nid, ed.rec);
    } else {
      ed.origin.Holds(ed.rec.nid);
      Show(ed, false);
      VK40_GuiName.clear();
      SetTitle();
      VK40_CabTakeOver(ed.rec);
    }
  } else if (ok) {
    // The fields show what was sent (an emptied field as the 0 that went out) and
    // the name as the station holds it, not as typed.
    ed.origin.Holds(ed.rec.nid);
    Show(ed, false);
    VK40_CabTakeOver(ed.rec);
  }
  if (ok)
    Status(head + "OK", kBlack);
  else
    Status(head + WhyNotDone(), kRed);
}

// Mode 0's first button: the record is written before it goes back to the list.
bool Confirm(Editor& ed) {
  const std::string head = Lang(944) + " ... ";
  if (!CollectChecked(ed, head)) return false;
  if (!VK40_StationTakesName(ed.rec.fzna, kLocoObjectNameBytes - 1)) return false;
  int ok = 0;
  {
    const SystemTransfer transfer("VK40 loco object write");
    if (transfer.Refused()) return false;
    ok = WEXACAN_ObjectWrite(1, ed.rec);
  }
  if (!ok) {
    Status(head + WhyNotDone(), kRed);
    return false;
  }
  VK40_CabTakeOver(ed.rec);
  return true;
}

}  // namespace

int VK40_LocoObject_Dialog(int mode, VK40_LocoObject& record) {
  if (CS_Interface.online != 1) return 0;
  Editor ed;
  ed.mode = mode;
  int readOk = 1;
  if (mode == 1) {
    ed.rec.nid = Loco_State.address;
    const SystemTransfer transfer("VK40 loco object read");
    if (transfer.Refused()) return 0;
    readOk = WEXACAN_ObjectWrite(0, ed.rec);
    // The cab shows what the station holds of its loco; a failed read changes nothing there,
    // and the fields show placeholders that nothing writes or exports.
    if (readOk)
      VK40_CabTakeOver(ed.rec);
    else
      WEXACAN_ResetLocoObject(ed.rec);
  } else {
    ed.rec = record;
  }
  LocoWindowOwner owner;
  if (LocoWin_Open(kLocoEditorWindow, kWidth, kHeight, false, "VK40 " + LangTitle(942), owner) < 0) return 0;
  Build(ed);
  if (mode == 1) {
    if (readOk)
      Status(Lang(943) + " ... OK", kBlack);
    else
      Status(Lang(943) + " ... " + WhyNotDone(), kRed);
  }
  Show(ed, false);
  if (ed.rec.placeholder) {
    Collect(ed);
    ed.origin.ReadFailed(ed.rec.nid, ed.rec);
  } else {
    ed.origin.Holds(ed.rec.nid);
  }
  SetTitle();
  int result = 0;
  for (bool done = false; !done;) {
    const LocoEvent e = LocoWin_Turn(kLocoEditorWindow);
    if (e.close) break;
    switch (e.gadget) {
      case kEdTraction:
        ed.tracPicked = true;
        gui::SetGadgetText(kEdTractionNumber, std::to_string(gui::GetGadgetState(kEdTraction)));
        break;
      case kEdEra:
        ed.epocPicked = true;
        gui::SetGadgetText(kEdEraNumber, std::to_string(gui::GetGadgetState(kEdEra)));
        break;
      case kEdCountry: {
        ed.countryPicked = true;
        const int c = gui::GetGadgetState(kEdCountry);
        if (c >= 0) gui::SetGadgetText(kEdCountryNumber, std::to_string(Countries[size_t(c)].number));
        break;
      }
      case kEdOk:
        if (mode == 1 || Confirm(ed)) {
          if (mode == 0) record = ed.rec;
          result = 1;
          done = true;
        }
        break;
      case kEdCancel: done = true; break;
      case kEdPicture:
      case kEdPictureButton:
        Collect(ed);
        if (VK40_LocoImage_Window(1, ed.rec) == 1) {
          gui::SetGadgetText(kEdName, ed.rec.fzna);
          ShowPicture(ed);
          ShowCombos(ed);
        }
        break;
      case kEdDefaults:
        VK40_LocoObject_Init(ed.rec);
        Show(ed, false);
        break;
      case kEdImport:
        Collect(ed);
        if (VK40_Import_GuiFile(ed.rec) == 1) {
          ed.origin.Holds(ed.rec.nid);
          Show(ed, true);
          // What an earlier read or write said no longer describes the fields.
          Status(Lang(kTextImport) + " OK", kBlack);
        }
        SetTitle();
        break;
      case kEdExport:
        // The file gets what a write would send, or nothing.
        if (!CollectChecked(ed, Lang(kTextExport) + " ")) break;
        if (VK40_Export_GuiFile(ed.rec) == 1) Status(Lang(kTextExport) + " OK", kBlack);
        SetTitle();
        break;
      case kEdRead:
        if (mode == 1) ReadOrWrite(ed, false);
        break;
      case kEdWrite: ReadOrWrite(ed, true); break;
      default:
        if (e.gadget >= kEdTachoFirst && e.gadget < kEdTachoFirst + kVK40SymbolFrames) {
          Collect(ed);
          if (VK40_Tacho_Choose(ed.rec) == 1) ShowTacho(ed, ed.rec.fzta);
        } else if (e.gadget >= kEdFxImage && e.gadget < kEdFxImage + kLocoFunctionSymbols) {
          const int row = e.gadget - kEdFxImage;
          Collect(ed);
          if (VK40_Fx_Choose(ed.rec, row) == 1) ShowSymbol(ed, row);
        }
        break;
    }
  }
  LocoWin_Close(kLocoEditorWindow, owner);
  return result;
}

void VK40_EditCurrentLoco() {
  if (CS_Interface.online != 1) return;
  VK40_LocoObject unused;
  VK40_LocoObject_Dialog(1, unused);
  Set_Gadgetes(0);
}
