// Every caption readable in the command stations' windows: the VK40's catalogue windows
// (device chooser and parameters, loco pictures with their entry editor and import preview), its loco database
// (editor in both modes, both symbol pickers, loco list, name dialog, object viewer) and the
// CS2/3's windows (information, loco list, progress, network test), in German and in English,
// each opened as the program opens it against a simulated station.
#include "layout/caption_fit.h"

#include "app/help.h"
#include "app/settings_dialog.h"
#include "frame/frame_numbers.h"
#include "config/model/cv_set.h"
#include "config/pages/konfig.h"
#include "station/cab/cab.h"

#include <memory>

#include "base/settings.h"
#include "platform/drives.h"
#include "platform/image_pixels.h"
#include "sim/cs2_sim.h"
#include "sim/vk40_sim.h"
#include "sim/z21_sim.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "station/cs2/cs2.h"
#include "station/transport/net.h"
#include "station/transport/station_clock.h"
#include "station/wexacan/wexacan.h"
#include "station/z21/z21.h"
#include "stationdata/catalogues.h"
#include "stationdata/device_params.h"
#include "stationdata/locoimage_window.h"
#include "stationdata/loco_objects.h"
#include "stationdata/stationdata.h"
#include "support/temp_folder.h"

namespace {

class StationCaptionFitTest : public caption_fit::CaptionFitTest {
 protected:
  void TearDown() override {
    if (CS_Interface.link_open) System_Close();
    if (savedVk40_) WEXACAN_Transport = savedVk40_;
    if (savedCs2_) MCS_Transport = savedCs2_;
    Net_PingOverride = nullptr;
    FakeClock::Remove();
    Drives_SetTestRoots({});
    caption_fit::CaptionFitTest::TearDown();
  }

  // The VK40 with three locos (5 deleted), the station's parameters and two devices, reached
  // through the program's connect path on the in-process transport.
  void ConnectVk40() {
    vk40_.AddLoco(3, "Lok drei", 0);
    vk40_.AddLoco(5, "Lok fuenf", 0, 0x8000);
    vk40_.AddLoco(7, "Lok sieben", 0);
    auto& t = vk40_.params[0xC001];
    t.push_back({0x100, kParamGroupHeader, 0, 0, 0, "", "Allgemein"});
    t.push_back({0x101, 0, 1, 100, 42, "ms", "Takt"});
    t.push_back({0x102, kParamReadOnly, 0, 1, 1, "", "Modus"});
    t.push_back({0x103, kParamOption, 0, 0, 0, "", "Aus"});
    t.push_back({0x104, kParamOption, 0, 0, 0, "", "Ein"});
    t.push_back({0xFFFFFFFF, 0, 0, 0, 0, "", ""});
    for (int i = 1; i <= 2; ++i) {
      vk40_.classes[0xC300].push_back({uint16_t(0xC300 + i), 0, 0});
      vk40_.device_firmware[0xC300 + i] = 0x011E0002;
    }
    FakeClock::Install();
    udp_ = std::make_unique<Vk40FakeUdp>(vk40_, "127.0.0.1");
    savedVk40_ = WEXACAN_Transport;
    WEXACAN_Transport = udp_.get();
    Settings.vk40_lan = "127.0.0.1";
    Settings.vk40_nid_auto = 0;
    Settings.vk40_nid = 1;
    Gui_WarningOff = 1;
    open_com(2);
    Turns(40);
    ASSERT_EQ(CS_Interface.online, 1);
  }

  void ConnectCs2() {
    FakeClock::Install();
    Cs2Sim_Standard(cs2_);
    tcp_ = std::make_unique<Cs2FakeTcp>(cs2_);
    savedCs2_ = MCS_Transport;
    MCS_Transport = tcp_.get();
    Net_PingOverride = Z21Test_PingOk;
    Settings.mcs_lan = "127.0.0.1";
    Settings.mcs_use = 1;
    Gui_WarningOff = 1;
    open_com(4);
    Turns(40);
    ASSERT_EQ(CS_Interface.online, 1);
  }

  // The windows of each station, opened as the program opens them, checked and pictured.
  void VisitVk40CatalogueWindows();
  void VisitVk40LocoDatabaseWindows();
  void VisitCs2Windows();

  Vk40Sim vk40_;
  std::unique_ptr<Vk40FakeUdp> udp_;
  UdpTransport* savedVk40_ = nullptr;
  Cs2Sim cs2_;
  std::unique_ptr<Cs2FakeTcp> tcp_;
  TcpTransport* savedCs2_ = nullptr;
};

// Each wait of the station code also takes a little real time, so the window's turns come.
void SlowSleep(int ms) {
  FakeClock::now_ms += ms;
  gui::test::Pump(1);
}

void StationCaptionFitTest::VisitVk40CatalogueWindows() {
  // Window 17: the device chooser, then the station's parameters.
  LookWhenShown(kParamWindow, kChooserCancel, "vk40_device_chooser", [] { return gui::test::Click(kChooserCancel); });
  EXPECT_EQ(VK40_Device_Choose(0xC300, 0x011E0002), -1);
  // The first value goes unanswered, so its status line says it was not read.
  vk40_.drop_next[0x180A] = 1;
  LookWhenShown(kParamWindow, kParamClose, "vk40_parameters", [] { return gui::test::Click(kParamClose); });
  VK40_ParameterWindow(0, 0);
  // A walk the station leaves unanswered after its last parameter: the table is cut short.
  vk40_.params[0xC001].pop_back();
  LookWhenShown(kParamWindow, kParamClose, "vk40_parameters_cut", [] { return gui::test::Click(kParamClose); });
  VK40_ParameterWindow(0, 0);
  vk40_.params[0xC001].push_back({0xFFFFFFFF, 0, 0, 0, 0, "", ""});

  // Window 18 managing the loco pictures, window 21 as a new, a shown and an export entry.
  const std::string drive = Test_MakeTempFolder() + "/";
  Drives_SetTestRoots({drive});
  LookWhenShown(kLocoImageWindow, kLocoImageNew, "vk40_locoimages", [] { return gui::test::Click(kLocoImageNew); });
  LookWhenShown(kEntryWindow, kEntryOk, "vk40_locoimage_new", [] { return gui::test::CloseBox(kEntryWindow); });
  gui::test::StepWhenShown(kLocoImageWindow, [] {
    return !gui::IsWindow(kEntryWindow) && gui::test::ClickListLine(kLocoImageGrid, 1) &&
           gui::test::Click(kLocoImageEdit);
  });
  LookWhenShown(kEntryWindow, kEntryOk, "vk40_locoimage_entry", [] { return gui::test::CloseBox(kEntryWindow); });
  gui::test::StepWhenShown(kLocoImageWindow,
                           [] { return !gui::IsWindow(kEntryWindow) && gui::test::Click(kLocoImageExport); });
  LookWhenShown(kEntryWindow, kEntryOk, "vk40_locoimage_export", [] { return gui::test::CloseBox(kEntryWindow); });
  // The import's preview of a picture list.
  Test_WriteFile(drive + "lok.bmp", Image_EncodeBmp24(Image_Filled(279, 92, 0x3366CC)));
  Test_WriteFile(drive + "liste.wsc", "[Image]\r\nId=1\r\nName=BR 218\r\nFile=2|lok.bmp\r\n[/Image]\r\n");
  gui::test::StepWhenShown(kLocoImageWindow, [drive] {
    if (gui::IsWindow(kEntryWindow)) return false;
    gui::test::QueueRequesterAnswer(0, drive + "liste.wsc");
    return gui::test::Click(kLocoImageImport);
  });
  LookWhenShown(kEntryWindow, kEntryOk, "vk40_locoimage_import", [] { return gui::test::Click(kEntryCancel); });
  gui::test::StepWhenShown(kLocoImageWindow,
                           [] { return !gui::IsWindow(kEntryWindow) && gui::test::Click(kLocoImageOk); });
  VK40_LocoImage_Manager();
  // Window 18 choosing the picture of a loco object.
  VK40_LocoObject object;
  LookWhenShown(kLocoImageWindow, kLocoImageCancel, "vk40_locoimage_choose",
                [] { return gui::test::Click(kLocoImageCancel); });
  VK40_LocoImage_Window(1, object);
  for (const char* name : {"vk40_device_chooser", "vk40_parameters", "vk40_parameters_cut", "vk40_locoimages",
                           "vk40_locoimage_new", "vk40_locoimage_entry", "vk40_locoimage_export", "vk40_locoimage_import",
                           "vk40_locoimage_choose"})
    EXPECT_TRUE(Seen(name)) << name;
}

void StationCaptionFitTest::VisitVk40LocoDatabaseWindows() {
  Loco_State.address = 3;
  // The editor in mode 0 on a given object.
  VK40_LocoObject record;
  record.nid = 7;
  record.fzna = "Lok sieben";
  // Symbol numbers take five digits: each shows whole in its box.
  for (size_t i = 0; i < 60; i += 7) record.fxid[i] = 65535;
  LookWhenShown(kLocoEditorWindow, kEdOk, "vk40_editor_mode0", [] { return gui::test::Click(kEdCancel); });
  VK40_LocoObject_Dialog(0, record);
  // A number beyond 16 bits refused: the status line names the field.
  gui::test::StepWhenShown(kLocoEditorWindow, [] {
    return gui::test::ReplaceText(kEdVmaxB, "99999999999") && gui::test::Click(kEdOk);
  });
  gui::test::StepWhenShown(kLocoEditorWindow, [] { return !gui::GetGadgetText(kEdStatus).empty(); });
  LookWhenShown(kLocoEditorWindow, kEdOk, "vk40_editor_refused", [] { return gui::test::Click(kEdCancel); });
  VK40_LocoObject_Dialog(0, record);
  // The editor in mode 1 on the cab's loco, with its two symbol pickers.
  LookWhenShown(kLocoEditorWindow, kEdRead, "vk40_editor_mode1", [] { return gui::test::Click(kEdFxImage + 4); });
  LookWhenShown(kSymbolPickerWindow, kPickerOk, "vk40_picker_function", [] { return gui::test::Click(kPickerCancel); });
  gui::test::StepWhenShown(kLocoEditorWindow,
                           [] { return !gui::IsWindow(kSymbolPickerWindow) && gui::test::Click(kEdTachoFirst); });
  LookWhenShown(kSymbolPickerWindow, kPickerOk, "vk40_picker_tacho", [] { return gui::test::Click(kPickerCancel); });
  gui::test::StepWhenShown(kLocoEditorWindow,
                           [] { return !gui::IsWindow(kSymbolPickerWindow) && gui::test::CloseBox(kLocoEditorWindow); });
  VK40_LocoObject unused;
  VK40_LocoObject_Dialog(1, unused);
  LookWhenShown(kLocoListWindow, kListClose, "vk40_loco_list", [] { return gui::test::Click(kListClose); });
  VK40_LocoList_Dialog();
  LookWhenShown(kLocoEditorWindow, kEdRead, "vk40_loco_name", [] { return gui::test::CloseBox(kLocoEditorWindow); });
  VK40_LocoName_Dialog();
  LookWhenShown(kObjectViewerWindow, kViewerClose, "vk40_object_viewer", [] { return gui::test::Click(kViewerClose); });
  VK40_ObjectViewer();
  for (const char* name : {"vk40_editor_mode0", "vk40_editor_refused", "vk40_editor_mode1", "vk40_picker_function", "vk40_picker_tacho",
                           "vk40_loco_list", "vk40_loco_name", "vk40_object_viewer"})
    EXPECT_TRUE(Seen(name)) << name;
}

void StationCaptionFitTest::VisitCs2Windows() {
  LookWhenShown(kMcsInfoWindow, kMcsInfoClose, "cs2_information", [] { return gui::test::Click(kMcsInfoClose); });
  MCS_InfoWindow();
  LookWhenShown(kMcsListWindow, kMcsListCancel, "cs2_loco_list", [] { return gui::test::Click(kMcsListCancel); });
  MCS_LocoListDialog();
  // The progress window stays while a longer list is read on a slow clock.
  for (int i = 0; i < 6; i++)
    cs2_.locos.push_back({"Lok " + std::to_string(i), 10 + i, 0xC010u + uint32_t(i), 16 + i, "dcc", 0});
  StationClock slow{FakeClock::clock.now, SlowSleep};
  Station_ClockOverride = &slow;
  LookWhenShown(kMcsProgressWindow, kMcsProgressBar, "cs2_progress", [] { return true; });
  MCS_ReadLocoList();
  Station_ClockOverride = &FakeClock::clock;
  // The network test runs on a link of its own: the user disconnects first.
  System_Close();
  LookWhenShown(kMcsTestWindow, kMcsTestClose, "cs2_network_test", [] { return gui::test::Click(kMcsTestClose); });
  MCS_TestDialog();
  for (const char* name : {"cs2_information", "cs2_loco_list", "cs2_progress", "cs2_network_test"})
    EXPECT_TRUE(Seen(name)) << name;
}

TEST_P(StationCaptionFitTest, Vk40CatalogueWindows) {
  ConnectVk40();
  VisitVk40CatalogueWindows();
  ExpectNoOffenders();
}

TEST_P(StationCaptionFitTest, Vk40LocoDatabaseWindows) {
  ConnectVk40();
  VisitVk40LocoDatabaseWindows();
  ExpectNoOffenders();
}

// The cab and the turnout panel as the connection opens them, every field of the panel holding
// the highest address it takes.
TEST_P(StationCaptionFitTest, CabAndTurnoutPanel) {
  ConnectVk40();
  for (int i = 1; i <= kTurnoutCount; ++i) Weichen_Table[i].address = kTurnoutAddressMax;
  SoftCab_Create(0, 0, 0, 0);
  Weichen_Create();
  Turn();
  ASSERT_TRUE(gui::IsWindow(kCabWindow));
  ASSERT_TRUE(gui::IsWindow(kTurnoutWindow));
  Look(kCabWindow, "cab");
  Look(kTurnoutWindow, "turnout_panel");
  Weichen_Defaults();
  ExpectNoOffenders();
}

TEST_P(StationCaptionFitTest, Cs2Windows) {
  ConnectCs2();
  VisitCs2Windows();
  ExpectNoOffenders();
}

// Every gadget number belongs to one window: a number made in a second window takes the gadget
// away from the first (a label of the mapping page vanished once the about window had opened).
// Every window is built as a user opens it: every dialog, the test windows of the interface
// settings, the pages of every family, the help viewer, the cab and the turnout panel, the
// windows of both stations and a page's group transfer. The one number
// shared by design is the Cancel of the transfer windows, which every transfer's wait watches.
class GadgetNumberTest : public StationCaptionFitTest {
 protected:
  void SetUp() override {
    gui::test::RecordGadgetNumbers();
    StationCaptionFitTest::SetUp();
    looking_ = false;   // the caption tests check and picture these views
  }

  void VisitGroupTransfer();
  void VisitInterfaceTests();

  static constexpr int kKonfigWriteButton = 12582, kGroupWindow = 26, kGroupProgress = 11857;
};

// The group transfer of a page's write button, with the decoder online.
void GadgetNumberTest::VisitGroupTransfer() {
  ASSERT_TRUE(gui::test::Click(kPageButtonFirst));
  for (int i = 0; i < 200 && !gui::IsGadgetVisible(kKonfigWriteButton); ++i) Turn();
  ASSERT_TRUE(gui::test::ChooseTab(kKonfigPanel, 0));   // its first tab shows CVs in every family
  Turn();
  ASSERT_TRUE(gui::test::Click(kKonfigWriteButton));
  Turn();
  EXPECT_EQ(gui::test::RecordedGadgetNumbers()[kGroupProgress], std::set<int>{kGroupWindow});
}

// The test windows of the interface settings, each opened with its button and closed unused.
void GadgetNumberTest::VisitInterfaceTests() {
  bool vk40Seen = false, z21Seen = false;
  gui::test::StepWhenShown(kSettingsWindow, [] {
    return gui::test::ReplaceText(kSetVk40Ip, "127.0.0.1") && gui::test::ReplaceText(kSetZ21Ip, "127.0.0.1") &&
           gui::test::Click(kSetVk40Test);
  });
  // The VK40's window takes a free number: the user knows it as the one with the stop button.
  gui::test::StepWhenShown(kSettingsWindow, [&vk40Seen] {
    const int window = gui::IsGadget(kGadgetCancel) ? gui::GadgetWindow(kGadgetCancel) : -1;
    if (window < 0 || !gui::IsWindowVisible(window)) return false;
    vk40Seen = true;
    return gui::test::CloseBox(window);
  });
  gui::test::StepWhenShown(kSettingsWindow,
                           [] { return !gui::IsGadget(kGadgetCancel) && gui::test::Click(kSetZ21Test); });
  gui::test::StepWhenShown(kZ21TestWindow, [&z21Seen] {
    z21Seen = true;
    return gui::test::Click(kZ21TestClose);
  });
  gui::test::StepWhenShown(kSettingsWindow,
                           [] { return !gui::IsWindow(kZ21TestWindow) && gui::test::Click(kSetCancel); });
  Settings_Dialog();
  EXPECT_TRUE(vk40Seen);
  EXPECT_TRUE(z21Seen);
}

TEST_P(GadgetNumberTest, EveryGadgetNumberBelongsToOneWindow) {
  VisitEveryDialog();
  FakeStation::Remove();
  VisitInterfaceTests();
  Decoder_Typ = 0;   // the family the combo still shows (the dialogs of each family set it)
  VisitEveryTab();
  App_OpenHelp("");
  Turn();
  EXPECT_EQ(App_HelpIsOpen(), 1);
  App_CloseHelp();
  ConnectVk40();
  // What the interface button opens with the connection.
  SoftCab_Create(0, 0, 0, 0);
  Weichen_Create();
  Turn();
  EXPECT_TRUE(gui::IsWindow(kCabWindow));
  EXPECT_TRUE(gui::IsWindow(kTurnoutWindow));
  VisitVk40CatalogueWindows();
  VisitVk40LocoDatabaseWindows();
  System_Close();
  Turn();
  ConnectCs2();
  VisitCs2Windows();
  FakeStation::Install();
  VisitGroupTransfer();
  std::string twice;
  for (const auto& [number, windows] : gui::test::RecordedGadgetNumbers())
    if (windows.size() > 1 && number != kGadgetCancel) {
      twice += "  gadget " + std::to_string(number) + " in windows";
      for (int w : windows) twice += " " + std::to_string(w);
      twice += "\n";
    }
  EXPECT_TRUE(twice.empty()) << "numbers made in more than one window:\n" << twice;
}

INSTANTIATE_TEST_SUITE_P(German, GadgetNumberTest, ::testing::Values(0));

INSTANTIATE_TEST_SUITE_P(Languages, StationCaptionFitTest, ::testing::Values(0, 1),
                         [](const auto& info) { return info.param == 1 ? "English" : "German"; });

}  // namespace
