// The settings dialog (window 3): works on the Settings record directly; OK
// saves the file, Cancel restores the record as it was when the window opened.
#include "app/settings_dialog.h"

#include <string>
#include <vector>

#include "app/dialog_window.h"
#include "app/family_switch.h"
#include "base/field_number.h"
#include "frame/dialog_loop.h"
#include "frame/frame_numbers.h"
#include "app/help.h"
#include "base/lang.h"
#include "frame/messages.h"
#include "base/settings.h"
#include "base/tools.h"
#include "config/model/family.h"
#include "gui/gui.h"
#include "platform/number_text.h"
#include "station/transport/net.h"
#include "station/wexacan/wexacan.h"
#include "station/z21/z21.h"

namespace {

constexpr int kComEntries = 16;
constexpr int kTextPortRange = 1992, kTextNidRange = 1643;
constexpr int kTextMailFrame = 1993, kTextServer = 1994, kTextPort = 1995, kTextUser = 1996, kTextPassword = 1997;
constexpr int kTextStationSends = 1988, kTextStationReceives = 1989;
constexpr int kTextWholeAddress = 1955;
constexpr int kTextSpeedSteps = 1183;
constexpr int kTextNotTaken = 1966, kTextMailPort = 1967, kTextNotTakenMany = 1969;
const char* const kVk40IpLabel = "VK40 IP:";
const char* const kVk40SendLabel = "VK40 -> PC Port:";
const char* const kVk40RecvLabel = "PC -> VK40 Port:";
const char* const kZ21IpLabel = "Z21 IP:";
const char* const kNidLabel = "WVT NID:";
const char* const kSupportedHardwarePage = "2_UntersttzteHardware.htm";

const int kPageTexts[7] = {22, 172, 46, 11, 47, 48, 616};

void SetNumber(int gadget, int value) { gui::SetGadgetText(gadget, std::to_string(value)); }

int Clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }

void Label(int gadget, int x, int y, int w, const std::string& text) { gui::TextGadget(gadget, x, y + 4, w, 20, text); }

// The COM entry the record's `com` names: its number, or the entry of the device
// path it holds; -1 when there is none.
int ComEntryOf(const std::string& com) {
  if (!com.empty() && com[0] == '/') {
    for (int i = 1; i <= kComEntries; i++)
      if (ComPort_DeviceName(i) == com) return i - 1;
    return -1;
  }
  const int n = Text_LongValue(com);
  return n >= 1 && n <= kComEntries ? n - 1 : -1;
}

struct DialogState {
  SettingsRecord copy;
  int comEntryOpened = -1;
  int result = 0;
};

void BuildLeftColumn() {
  gui::FrameGadget(11178, 10, 10, 450, 110, Lang(121));
  Label(11979, 20, 30, 150, Lang(620));
  gui::ComboBoxGadget(kSetLanguage, 180, 30, 150, 22);
  gui::AddGadgetItem(kSetLanguage, -1, Lang(621));
  gui::AddGadgetItem(kSetLanguage, -1, Lang(622));
  gui::SetGadgetState(kSetLanguage, Settings.language == 1 ? 1 : 0);
  Label(11984, 20, 58, 150, Lang(625));
  gui::StringGadget(kSetFolder, 180, 58, 240, 20, Settings.wpath);
  gui::ButtonGadget(kSetFolderButton, 425, 58, 25, 20, ">");
  gui::CheckBoxGadget(kSetMouseWheel, 20, 88, 200, 20, Lang(123));
  gui::SetGadgetState(kSetMouseWheel, Settings.mousewheel);
  gui::CheckBoxGadget(kSetSmallFont, 230, 88, 220, 20, Lang(1222));
  gui::SetGadgetState(kSetSmallFont, Settings.use_small_font);
  gui::CheckBoxGadget(kSetRestore, 20, 100, 200, 20, Lang(127));
  gui::SetGadgetState(kSetRestore, Settings.win_restore);
  gui::HideGadget(kSetRestore, true);

  gui::FrameGadget(11180, 10, 130, 450, 80, Lang(1144));
  gui::OptionGadget(kSetLastPage, 20, 150, 420, 20, Lang(1145));
  gui::OptionGadget(kSetFixedPage, 20, 178, 200, 20, Lang(1146));
  gui::SetGadgetState(Settings.topic_mode == 0 ? kSetLastPage : kSetFixedPage, 1);
  gui::ComboBoxGadget(kSetPageCombo, 230, 177, 210, 22);
  for (int t : kPageTexts) gui::AddGadgetItem(kSetPageCombo, -1, Lang(t));
  gui::SetGadgetState(kSetPageCombo, Settings.topic_fix);

  gui::FrameGadget(11186, 10, 220, 450, 50, Lang(1205));
  gui::ComboBoxGadget(kSetFamily, 20, 240, 200, 22);
  Decoder_Fill_FamilyCombo(kSetFamily);
  gui::SetGadgetState(kSetFamily, Settings.dec_type_start);
  Label(11999, 230, 240, 220, Lang(1206));

  gui::FrameGadget(11181, 10, 280, 450, 50, Lang(124));
  gui::CheckBoxGadget(kSetWheelSpeed, 20, 300, 200, 20, Lang(123));
  gui::SetGadgetState(kSetWheelSpeed, Settings.mousewheelspeed);
  Label(11993, 230, 300, 165, Lang(kTextSpeedSteps) + " [1..10]:");
  gui::StringGadget(kSetSpeedSteps, 400, 300, 40, 20, std::to_string(Settings.speed_steps),
                    gui::StringNumeric | gui::StringCenter);

  gui::FrameGadget(11182, 10, 340, 450, 50, "VK40 " + LangTitle(972));
  gui::CheckBoxGadget(kSetCatalogue, 20, 360, 420, 20, Lang(1142));
  gui::SetGadgetState(kSetCatalogue, Settings.vk40_lpic_wexa);
  gui::FrameGadget(11183, 10, 400, 450, 50, Lang(634));
  gui::CheckBoxGadget(kSetDetect, 20, 420, 420, 20, Lang(1170));
  gui::SetGadgetState(kSetDetect, Settings.detect_cv);
  gui::FrameGadget(11184, 10, 460, 450, 50, Lang(125));
  gui::CheckBoxGadget(kSetConsole, 20, 480, 420, 20, Lang(724));
  gui::SetGadgetState(kSetConsole, Settings.console);
}

void BuildComList(DialogState& st) {
  Gui_BusyCursor(1);
  ComPort_WMIQuery();
  for (int i = 1; i <= kComEntries; i++) {
    const std::string device = ComPort_DeviceName(i);
    gui::AddGadgetItem(kSetComPort, -1, "COM" + std::to_string(i) + (device.empty() ? "" : " - " + device));
  }
  st.comEntryOpened = ComEntryOf(Settings.com);
  ComPort_WMIRelease();
  Gui_BusyCursor(0);
  gui::SetGadgetState(kSetComPort, st.comEntryOpened);
}

void BuildRightColumn(DialogState& st) {
  gui::FrameGadget(11179, 470, 10, 450, 100, "DIDAZ " + Lang(122));
  gui::CheckBoxGadget(kSetComUse, 480, 30, 420, 20, Lang(99));
  gui::SetGadgetState(kSetComUse, Settings.com_use);
  Label(11982, 480, 60, 110, Lang(623));
  gui::ComboBoxGadget(kSetComPort, 600, 60, 310, 22);
  BuildComList(st);

  gui::FrameGadget(11185, 470, 120, 450, 150, "VK40 " + Lang(126));
  gui::CheckBoxGadget(kSetVk40Use, 480, 140, 120, 20, Lang(99));
  gui::SetGadgetState(kSetVk40Use, Settings.vk40_use);
  gui::CheckBoxGadget(kSetNidAuto, 610, 140, 190, 20, Lang(1168));
  gui::SetGadgetState(kSetNidAuto, Settings.vk40_nid_auto);
  Label(12014, 805, 140, 55, kNidLabel);
  if (Settings.vk40_nid < 1 || Settings.vk40_nid > 254) Settings.vk40_nid = 1;
  gui::StringGadget(kSetNid, 865, 140, 45, 20, std::to_string(Settings.vk40_nid), gui::StringNumeric | gui::StringCenter);
  gui::DisableGadget(kSetNid, Settings.vk40_nid_auto == 1);
  Label(kSetAdapter, 480, 165, 430, Lang(1003) + ": " + Net_GetAdapterIP(0));
  Label(12001, 480, 190, 110, kVk40IpLabel);
  gui::IPAddressGadget(kSetVk40Ip, 600, 190, 150, 20);
  gui::SetGadgetText(kSetVk40Ip, Settings.vk40_lan);   // empty when the record holds no address
  gui::ButtonGadget(kSetVk40Test, 760, 190, 70, 20, "Test");
  Label(12003, 480, 215, 110, kVk40SendLabel);
  gui::StringGadget(kSetPortSend, 600, 215, 60, 20, std::to_string(Settings.vk40_port_send),
                    gui::StringNumeric | gui::StringCenter);
  Label(12004, 670, 215, 165, Lang(kTextStationSends));
  gui::ButtonGadget(kSetVk40Default, 840, 215, 70, 20, "Default");
  Label(12006, 480, 240, 110, kVk40RecvLabel);
  gui::StringGadget(kSetPortRecv, 600, 240, 60, 20, std::to_string(Settings.vk40_port_recv),
                    gui::StringNumeric | gui::StringCenter);
  Label(12007, 670, 240, 165, Lang(kTextStationReceives));

  gui::FrameGadget(11187, 470, 280, 450, 110, "Roco Z21");
  gui::CheckBoxGadget(kSetZ21Use, 480, 300, 120, 20, Lang(99));
  gui::SetGadgetState(kSetZ21Use, Settings.z21_use);
  gui::CheckBoxGadget(kSetZ21Verify, 610, 300, 300, 20, Lang(1272));
  gui::SetGadgetState(kSetZ21Verify, Settings.z21_pom_write_verify);
  Label(12016, 480, 325, 110, kZ21IpLabel);
  gui::IPAddressGadget(kSetZ21Ip, 600, 325, 150, 20);
  gui::SetGadgetText(kSetZ21Ip, Settings.z21_lan);   // empty when the record holds no address
  gui::ButtonGadget(kSetZ21Test, 760, 325, 70, 20, "Test");
  Label(12022, 480, 355, 110, Lang(1215));
  gui::TrackBarGadget(kSetZ21Track, 600, 352, 150, 26, 3, 10, gui::TrackBarTicks);
  const int seconds = Clamp(Settings.z21_prog_read / 1000, 3, 10);
  gui::SetGadgetState(kSetZ21Track, seconds);
  Label(kSetZ21Seconds, 755, 355, 40, std::to_string(seconds) + "s");
  gui::ButtonGadget(kSetZ21Default, 840, 355, 70, 20, "Default");

  // The CS2/3 keeps its values but is not offered here yet; its frame lies hidden
  // under the mail account.
  gui::FrameGadget(kSetMcsFrame, 470, 400, 450, 80, "Märklin CS2/3");
  gui::CheckBoxGadget(kSetMcsUse, 480, 420, 120, 20, Lang(99));
  gui::SetGadgetState(kSetMcsUse, Settings.mcs_use);
  Label(12025, 480, 445, 110, "CS2/3 IP:");
  gui::IPAddressGadget(kSetMcsIp, 600, 445, 150, 20);
  gui::SetGadgetText(kSetMcsIp, Settings.mcs_lan);   // empty when the record holds no address
  gui::ButtonGadget(12027, 760, 445, 70, 20, "Test");
  gui::ButtonGadget(12028, 840, 445, 70, 20, "Default");
  for (int g : {int(kSetMcsFrame), int(kSetMcsUse), 12025, int(kSetMcsIp), 12027, 12028}) gui::HideGadget(g, true);

  gui::FrameGadget(kSetMailFrame, 470, 400, 450, 80, Lang(kTextMailFrame));
  Label(12031, 480, 420, 70, Lang(kTextServer));
  gui::StringGadget(kSetMailServer, 555, 420, 225, 20, Settings.smtp_server);
  Label(12033, 790, 420, 40, Lang(kTextPort));
  gui::StringGadget(kSetMailPort, 835, 420, 75, 20, std::to_string(Settings.smtp_port),
                    gui::StringNumeric | gui::StringCenter);
  Label(12035, 480, 450, 70, Lang(kTextUser));
  gui::StringGadget(kSetMailUser, 555, 450, 150, 20, Settings.smtp_user);
  Label(12037, 715, 450, 65, Lang(kTextPassword));
  gui::StringGadget(kSetMailPassword, 785, 450, 125, 20, Settings.smtp_password, gui::StringPassword);
}

// The address in an IP field; "" when the field holds no usable one (not four
// numbers 0..255, or 0.0.0.0, which names no station).
std::string TypedAddress(int gadget) {
  const std::string text = gui::GetGadgetText(gadget);
  return text == "0.0.0.0" ? "" : text;
}

// The number in a field when it lies within low..high; 0 when it does not or the field
// holds no number.
int TypedInRange(int gadget, int low, int high) {
  bool found = false;
  const long n = Text_Number(gui::GetGadgetText(gadget), &found);
  return found && n >= low && n <= high ? int(n) : 0;
}

// The port in a port field; 0 when it lies outside 1..65535 or the field is empty.
int TypedPort(int gadget) { return TypedInRange(gadget, 1, 65535); }

// The node id typed for the program; 0 when it lies outside 1..254 or the field is empty.
int TypedNid() { return TypedInRange(kSetNid, 1, 254); }

// The steps per notch of the mouse wheel; 0 when they lie outside 1..10 or the field is empty.
int TypedSpeedSteps() { return TypedInRange(kSetSpeedSteps, 1, 10); }

// A refused field: the message names it by its label.
bool Refuse(const std::string& label, int text) {
  Gui_MessageRequester("", label + " " + Lang(text), 0);
  return false;
}

bool AddressUsable(int gadget, const std::string& label) {
  return !TypedAddress(gadget).empty() || Refuse(label, kTextWholeAddress);
}
bool PortUsable(int gadget, const std::string& label) { return TypedPort(gadget) != 0 || Refuse(label, kTextPortRange); }
// The node id field counts only while the id is not chosen automatically.
bool NidTyped() { return gui::GetGadgetState(kSetNidAuto) != 1; }
bool NidUsable() { return !NidTyped() || TypedNid() != 0 || Refuse(kNidLabel, kTextNidRange); }

// The fields an interface in use (or under test) needs; the first that is not usable
// is named in a message.
bool Vk40FieldsUsable() {
  return AddressUsable(kSetVk40Ip, kVk40IpLabel) &&
         Net_CheckIPThirdByte(Net_ParseIPv4(TypedAddress(kSetVk40Ip))) &&
         PortUsable(kSetPortSend, kVk40SendLabel) && PortUsable(kSetPortRecv, kVk40RecvLabel) && NidUsable();
}
bool Z21FieldsUsable() { return AddressUsable(kSetZ21Ip, kZ21IpLabel); }
// The mail account is in use once a server is entered.
bool MailInUse() { return !Tools_TrimBlanks(gui::GetGadgetText(kSetMailServer)).empty(); }
bool MailFieldsUsable() { return !MailInUse() || PortUsable(kSetMailPort, Lang(kTextMailPort)); }

// A label as a list names its field: without the colon that leads to the field.
std::string ListedLabel(std::string label) {
  while (!label.empty() && (label.back() == ':' || label.back() == ' ')) label.pop_back();
  return label;
}

// The fields of an interface not in use that hold something they cannot take: they keep
// what the record held, and one message names them all, one a line, under a heading in
// the singular or the plural. An empty field is no such value.
void ReportNotTaken() {
  std::vector<std::string> named;
  auto note = [&](bool typed, bool usable, const std::string& label) {
    if (typed && !usable) named.push_back(ListedLabel(label));
  };
  auto address = [&](int gadget, const std::string& label) {
    note(gui::GetGadgetAttribute(gadget, gui::AttrIPAddressTyped) == 1, !TypedAddress(gadget).empty(), label);
  };
  auto port = [&](int gadget, const std::string& label) {
    note(!gui::GetGadgetText(gadget).empty(), TypedPort(gadget) != 0, label);
  };
  if (Settings.vk40_use != 1) {
    address(kSetVk40Ip, kVk40IpLabel);
    port(kSetPortSend, kVk40SendLabel);
    port(kSetPortRecv, kVk40RecvLabel);
    if (NidTyped()) note(!gui::GetGadgetText(kSetNid).empty(), TypedNid() != 0, kNidLabel);
  }
  if (Settings.z21_use != 1) address(kSetZ21Ip, kZ21IpLabel);
  if (!MailInUse()) port(kSetMailPort, Lang(kTextMailPort));
  // The steps per notch are always in use: an empty field is no number of steps either.
  note(true, TypedSpeedSteps() != 0, Lang(kTextSpeedSteps));
  if (named.empty()) return;
  std::string text = Lang(named.size() == 1 ? kTextNotTaken : kTextNotTakenMany);
  for (const std::string& label : named) text += "\r" + label;
  Gui_MessageRequester("", text, 0);
}

// A field's value goes into the record when it is usable; otherwise the record
// keeps what it held (an interface not in use never blocks OK).
void KeepAddress(std::string& into, int gadget) {
  const std::string address = TypedAddress(gadget);
  if (!address.empty()) into = address;
}
void KeepPort(int32_t& into, int gadget) {
  if (const int port = TypedPort(gadget)) into = port;
}

// OK: every gadget into the record; 1 when the dialog may close.
int TakeValues(DialogState& st) {
  Settings.language = gui::GetGadgetState(kSetLanguage);
  Settings.com_use = gui::GetGadgetState(11981);
  const int comEntry = gui::GetGadgetState(kSetComPort);
  // A device path stays unless the user chose another entry.
  const bool keepPath = !Settings.com.empty() && Settings.com[0] == '/' && comEntry == st.comEntryOpened;
  if (!keepPath) Settings.com = std::to_string(comEntry + 1);
  std::string folder = gui::GetGadgetText(kSetFolder);
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  Settings.wpath = folder;
  Settings.topic_mode = gui::GetGadgetState(kSetLastPage) == 1 ? 0 : 1;
  Settings.topic_fix = gui::GetGadgetState(kSetPageCombo);
  Settings.dec_type_start = gui::GetGadgetState(kSetFamily);
  Settings.detect_cv = gui::GetGadgetState(kSetDetect);
  Settings.console = gui::GetGadgetState(kSetConsole);
  Settings.mousewheel = int8_t(gui::GetGadgetState(kSetMouseWheel));
  Settings.use_small_font = gui::GetGadgetState(kSetSmallFont);
  Settings.win_restore = int8_t(gui::GetGadgetState(kSetRestore));
  Settings.mousewheelspeed = int8_t(gui::GetGadgetState(kSetWheelSpeed));
  if (const int steps = TypedSpeedSteps()) Settings.speed_steps = steps;
  Settings.vk40_lpic_wexa = gui::GetGadgetState(kSetCatalogue);
  Settings.vk40_use = gui::GetGadgetState(kSetVk40Use);
  KeepAddress(Settings.vk40_lan, kSetVk40Ip);
  KeepPort(Settings.vk40_port_send, kSetPortSend);
  KeepPort(Settings.vk40_port_recv, kSetPortRecv);
  Settings.vk40_nid_auto = gui::GetGadgetState(kSetNidAuto);
  if (const int nid = TypedNid()) Settings.vk40_nid = nid;
  Settings.z21_use = gui::GetGadgetState(kSetZ21Use);
  KeepAddress(Settings.z21_lan, kSetZ21Ip);
  Settings.z21_prog_read = gui::GetGadgetState(kSetZ21Track) * 1000;
  Settings.z21_pom_write_verify = gui::GetGadgetState(kSetZ21Verify);
  Settings.mcs_use = gui::GetGadgetState(kSetMcsUse);
  KeepAddress(Settings.mcs_lan, kSetMcsIp);
  Settings.smtp_server = Tools_TrimBlanks(gui::GetGadgetText(kSetMailServer));
  KeepPort(Settings.smtp_port, kSetMailPort);
  Settings.smtp_user = Tools_TrimBlanks(gui::GetGadgetText(kSetMailUser));
  Settings.smtp_password = gui::GetGadgetText(kSetMailPassword);

  // Only what is in use is checked; the CS2/3's fields are not shown, so they never block.
  const int done = (Settings.vk40_use != 1 || Vk40FieldsUsable()) && (Settings.z21_use != 1 || Z21FieldsUsable()) &&
                   MailFieldsUsable();
  const SettingsRecord& c = st.copy;
  if (Settings.language != c.language || Settings.com_use != c.com_use || Settings.vk40_use != c.vk40_use ||
      Settings.z21_use != c.z21_use || Settings.mcs_use != c.mcs_use)
    st.result = 1;
  if (done) {
    ReportNotTaken();
    Settings_Save();
  }
  return done;
}

void Cancel(const DialogState& st) {
  const int32_t nid = Settings.vk40_nid;
  Settings = st.copy;
  Settings.vk40_nid = nid;
}

// The tests run on what the fields hold, checked as OK checks an interface in use.
void Vk40Test() {
  if (!Vk40FieldsUsable()) return;
  Settings.vk40_lan = TypedAddress(kSetVk40Ip);
  Settings.vk40_port_send = TypedPort(kSetPortSend);
  Settings.vk40_port_recv = TypedPort(kSetPortRecv);
  WEXACAN_TestDialog();
  // The test may have chosen a node id.
  SetNumber(kSetNid, Settings.vk40_nid);
}

void Z21Test() {
  if (!Z21FieldsUsable()) return;
  Settings.z21_lan = TypedAddress(kSetZ21Ip);
  RocoZ21_TestDialog();
}

}  // namespace

int Settings_Dialog() {
  gui::SetActiveWindow(kMainWindow);
  gui::DisableWindow(kMainWindow, true);
  App_OpenDialogWindow(kSettingsWindow, 930, 570, LangTitle(619));
  gui::ButtonGadget(kSetOk, 305, 530, 100, 20, Lang(617));
  gui::ButtonGadget(kSetCancel, 415, 530, 100, 20, Lang(618));
  gui::ButtonGadget(kSetHelp, 525, 530, 100, 20, Lang(10));
  DialogState st;
  BuildLeftColumn();
  BuildRightColumn(st);
  st.copy = Settings;

  for (bool done = false; !done;) {
    const gui::Event e = Dialog_WaitEvent(kSettingsWindow, -1);
    if (e.kind == gui::EventKind::CloseWindow && e.window == kSettingsWindow) {
      Cancel(st);
      done = true;
    }
    if (e.kind != gui::EventKind::Gadget) continue;
    switch (e.gadget) {
      case kSetOk: done = TakeValues(st) == 1; break;
      case kSetCancel: Cancel(st); done = true; break;
      case kSetHelp: App_OpenHelp(kSupportedHardwarePage, kSettingsWindow, {kSetOk, kSetCancel, kSetHelp}); break;
      case kSetFolderButton: {
        // A cancelled folder requester keeps the folder as it was.
        const std::string chosen = Gui_PathRequester(LangTitle(625), Settings.wpath);
        if (!chosen.empty()) {
          Settings.wpath = chosen;
          gui::SetGadgetText(kSetFolder, chosen);
        }
        break;
      }
      case kSetPageCombo: gui::SetGadgetState(kSetFixedPage, 1); break;
      case kSetNidAuto:
        Settings.vk40_nid_auto = gui::GetGadgetState(kSetNidAuto);
        gui::DisableGadget(kSetNid, Settings.vk40_nid_auto == 1);
        break;
      case kSetVk40Default:
        gui::SetGadgetText(kSetVk40Ip, "192.168.1.145");
        gui::SetGadgetText(kSetPortSend, "14521");
        gui::SetGadgetText(kSetPortRecv, "14520");
        break;
      case kSetVk40Test: Vk40Test(); break;
      case kSetZ21Default:
        gui::SetGadgetText(kSetZ21Ip, "192.168.0.111");
        gui::SetGadgetState(kSetZ21Track, 4);
        gui::SetGadgetText(kSetZ21Seconds, "4s");
        gui::SetGadgetState(kSetZ21Verify, 0);
        break;
      case kSetZ21Test: Z21Test(); break;
      case kSetZ21Track:
        gui::SetGadgetText(kSetZ21Seconds, std::to_string(gui::GetGadgetState(kSetZ21Track)) + "s");
        break;
      default: break;
    }
  }
  gui::DisableWindow(kMainWindow, false);
  App_HelpOwnerCloses(kSettingsWindow);
  gui::CloseWindow(kSettingsWindow);
  return st.result;
}
