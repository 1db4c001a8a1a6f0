// Beside every station dialog, against the simulated VK40 and CS2/3 (in-process, fake clock):
// while the dialog stands idle, the cab's STOP and an F-key act at once as in the main loop;
// the main window's close box, given while the dialog reads and once it stands idle, ends the
// dialog as its Cancel does and asks about unsaved changes. The same beside the update check's
// window while its installer comes from a slow server on this machine, and beside the
// loco pictures' export while its progress stands.

#include "support/test_paths.h"
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "app_fixture.h"
#include "app_stations.h"
#include "app/menu.h"
#include "config/model/cv_set.h"
#include "config/model/family.h"
#include "config/pages/cvlist.h"
#include "frame/dialog_loop.h"
#include "frame/frame_hooks.h"
#include "frame/messages.h"
#include "gui/gui.h"
#include "gui/testdriver/testdriver.h"
#include "sim/cs2_sim.h"
#include "sim/http_sim.h"
#include "sim/vk40_fixture.h"
#include "base/lang.h"
#include "base/settings.h"
#include "platform/image_pixels.h"
#include "station/cab/cab.h"
#include "station/core/commlog.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "station/cs2/cs2.h"
#include "stationdata/device_params.h"
#include "stationdata/catalogues.h"
#include "stationdata/loco_objects.h"
#include "stationdata/locoimage_window.h"
#include "support/temp_folder.h"

namespace {

constexpr int kBesideRangeWindow = 7, kBesideRangeStart = 11718, kBesideRangeCancel = 11719, kBesideRangeClose = 11720;
constexpr int kBesideUnsavedWindow = 28, kBesideUnsavedCancel = 11774;
constexpr int kBesideCVListPage = 6;

// A VK40 request of the CV, loco object or parameter groups, of a loco's name or of a class's
// object count: a dialog's read.
bool IsVk40Read(const std::string& d) {
  if (d.size() < 6) return false;
  const int group = uint8_t(d[4]), cmd = uint8_t(d[5]) >> 2;
  return (group >= 0x16 && group <= 0x18) || (group == 0x07 && (cmd == 0x21 || cmd == 0x00));
}

class DialogBesideTest : public AppDataStationsTest {
 protected:
  void SetUp() override {
    AppDataStationsTest::SetUp();
    for (int cv = 1; cv <= 8; ++cv) vk40.cvs[cv] = cv;
    // The station drives the cab's loco 3 and the decoder's (1, as its CV1 says, which the cab
    // follows after a read): the cab reads their drive.
    vk40.loco_functions[3] = 0;
    vk40.loco_functions[1] = 0;
  }
  // The station's firmware as the dialog needs it (0: the simulator's own); the menus follow.
  void UseFirmware(uint32_t firmware) {
    if (firmware) CS_Interface.firmware = firmware;
    MainWin_UpdateMenus();
  }
  // An edit the close must ask about.
  void TypeAnEdit() {
    ASSERT_TRUE(gui::test::Click(11819 + kBesideCVListPage));
    Settle();
    ASSERT_TRUE(gui::test::Focus(kCVListField + 40));
    ASSERT_TRUE(gui::test::ReplaceText(kCVListField + 40, "77"));
    ASSERT_TRUE(gui::test::Click(11819));
    Settle();
  }
};

struct BesideDialog {
  const char* name;
  int station;          // its station's interface button
  uint32_t firmware;    // the station's firmware it needs (0: the simulator's own)
  int item;             // the menu item that opens it
  int window;
  int close;            // the button that ends it
  int read;             // the button that starts its read (0: it reads as it opens)
};

const BesideDialog kBesideDialogs[] = {
    {"the range dialog", kVk40Interface, 0, 11831, kBesideRangeWindow, kBesideRangeCancel, kBesideRangeStart},
    {"the VK40 loco list", kVk40Interface, 0, 11024, kLocoListWindow, kListClose, 0},
    {"the loco editor", kVk40Interface, 0, 11029, kLocoEditorWindow, kEdOk, 0},
    {"the loco name dialog", kVk40Interface, 0x011D0011, 11024, kLocoEditorWindow, kEdOk, kEdRead},
    {"the object viewer", kVk40Interface, 0x01230006, 11031, kObjectViewerWindow, kViewerClose, 0},
    {"the parameter window", kVk40Interface, 0, 11070, kParamWindow, kParamClose, 0},
    {"the CS2/3 loco list", kMcsInterface, 0, 11074, kMcsListWindow, kMcsListCancel, kMcsListRead},
};

// The dialog stands idle (its read is over): a click on the cab's STOP and F1 pressed in the
// cab act at once, as they do beside no dialog; nothing waits for the dialog to close.
TEST_F(DialogBesideTest, TheCabActsBesideEveryIdleDialog) {
  for (const BesideDialog& d : kBesideDialogs) {
    SCOPED_TRACE(d.name);
    ASSERT_NO_FATAL_FAILURE(ConnectTo(d.station));
    UseFirmware(d.firmware);
    const uint8_t stopBefore = Loco_State.stop, f1Before = Loco_State.fn[1];
    int stopSeen = -1, f1Seen = -1;
    gui::test::StepWhenShown(d.window, [&d] {
      if (System_TransferHolds() || !gui::IsGadget(d.close)) return false;
      EXPECT_TRUE(gui::test::Click(kCabStop));
      EXPECT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyF1));
      return true;
    });
    // Once the loop took both (the dialog still stands), what they did is seen, then it closes.
    gui::test::StepWhenShown(d.window, [&] {
      if (gui::PendingEvents() > 0) return false;
      stopSeen = Loco_State.stop;
      f1Seen = Loco_State.fn[1];
      return gui::test::Click(d.close);
    });
    // The user goes to the main window's menu: it is the active window.
    gui::SetActiveWindow(0);
    ASSERT_TRUE(gui::test::ChooseMenuItem(0, d.item));
    Settle();
    gui::test::ClearSteps();
    EXPECT_FALSE(gui::IsWindow(d.window));
    EXPECT_EQ(stopSeen, stopBefore ? 0 : 1) << "STOP did not act beside the dialog";
    EXPECT_EQ(f1Seen, f1Before ? 0 : 1) << "F1 did not act beside the dialog";
    // Back to a going loco for the next dialog.
    if (Loco_State.stop) {
      ASSERT_TRUE(gui::test::Click(kCabStop));
      Settle();
    }
  }
}

// The main window's close box, given while the dialog's read waits for the station and again
// once the dialog stands idle: the dialog ends as its Cancel does, and the question about the
// unsaved edit comes (answered Cancel, so the program stays for the next case).
TEST_F(DialogBesideTest, TheMainCloseBoxEndsEveryDialogAndAsks) {
  ASSERT_NO_FATAL_FAILURE(ConnectTo(kVk40Interface));
  ASSERT_NO_FATAL_FAILURE(TypeAnEdit());
  // A message that says a read was stopped is answered as a user does.
  Test_AnswerMessages(true);
  for (const BesideDialog& d : kBesideDialogs) {
    for (const bool duringRead : {true, false}) {
      SCOPED_TRACE(std::string(d.name) + (duringRead ? ", during its read" : ", idle"));
      ASSERT_NO_FATAL_FAILURE(ConnectTo(d.station));
      UseFirmware(d.firmware);
      bool asked = false, closed = false;
      auto done = std::make_shared<bool>(false);
      const auto closeBox = [done] {
        if (*done) return;
        *done = true;
        EXPECT_TRUE(gui::test::CloseBox(0));
      };
      if (duringRead) {
        if (d.station == kMcsInterface)
          tcp().while_waiting = [closeBox](const std::string&) { closeBox(); };
        else
          udp().while_waiting = [closeBox](const std::string& data) {
            if (IsVk40Read(data)) closeBox();
          };
        if (d.read) gui::test::ClickWhenShown(d.read);
      } else {
        gui::test::StepWhenShown(d.window, [&d, closeBox] {
          if (System_TransferHolds() || !gui::IsGadget(d.close)) return false;
          closeBox();
          return true;
        });
      }
      gui::test::StepWhenShown(kBesideUnsavedWindow, [&] {
        asked = true;
        closed = !gui::IsWindow(d.window);
        return gui::test::Click(kBesideUnsavedCancel);
      });
      gui::SetActiveWindow(0);
      ASSERT_TRUE(gui::test::ChooseMenuItem(0, d.item));
      Settle();
      udp().while_waiting = nullptr;
      tcp().while_waiting = nullptr;
      gui::test::ClearSteps();
      EXPECT_TRUE(*done) << "the close box was not given";
      EXPECT_FALSE(gui::IsWindow(d.window)) << "the dialog stands";
      EXPECT_TRUE(asked) << "no question about the unsaved edit";
      EXPECT_TRUE(closed) << "the question came before the dialog ended";
      EXPECT_EQ(App_Quit, 0);
    }
  }
}

}  // namespace

namespace {

// The loco runs and a POM range read waits for the station's second CV: the cab's STOP, the
// main track's emergency stop and track power off are not refused. Each stops the read as
// Cancel does (no CV is asked after it) and then goes out, while the range dialog still stands.
TEST_F(DialogBesideTest, AStopDuringAMainTrackReadStopsItAndGoesOut) {
  constexpr int kMainTrackOption = 11873, kEStopMain = 11931, kPowerMain = 11932;
  struct Stop {
    const char* name;
    int button;
    std::function<bool()> done;  // the stop went out
  };
  const Stop stops[] = {
      {"the cab's STOP", kCabStop, [] { return Loco_State.stop == 1; }},
      {"the emergency stop", kEStopMain, [] { return CS_Interface.estop[0] == 1; }},
      {"track power off", kPowerMain, [] { return CS_Interface.output_on[0] == 0; }},
  };
  ASSERT_NO_FATAL_FAILURE(ConnectTo(kVk40Interface));
  ASSERT_TRUE(gui::test::Click(kMainTrackOption));
  Settle();
  ASSERT_EQ(CS_PoM, 1);
  Test_AnswerMessages(true);
  for (const Stop& s : stops) {
    SCOPED_TRACE(s.name);
    // The loco runs on a powered track, nothing stopped: each button looked at once the click
    // before it was handled (switching the track on ends the emergency stop).
    if (CS_Interface.output_on[0] != 1) { ASSERT_TRUE(gui::test::Click(kPowerMain)); }
    Settle();
    if (CS_Interface.estop[0] == 1) { ASSERT_TRUE(gui::test::Click(kEStopMain)); }
    Settle();
    ASSERT_TRUE(gui::test::DragTrackBar(kCabSlider, 80));
    Settle();
    ASSERT_EQ(Loco_State.stop, 0);
    ASSERT_GT(Loco_State.speed, 0);
    auto reads = std::make_shared<int>(0);
    auto readsAtStop = std::make_shared<int>(-1);
    const int button = s.button;
    udp().while_waiting = [reads, readsAtStop, button](const std::string& d) {
      if (d.size() < 6 || uint8_t(d[4]) != 0x16) return;
      if (++*reads == 2 && *readsAtStop < 0) {
        *readsAtStop = *reads;
        EXPECT_TRUE(gui::test::Click(button)) << "the stop is refused";
      }
    };
    bool wentOutBesideTheDialog = false;
    gui::test::ClickWhenShown(kBesideRangeStart);
    gui::test::StepWhenShown(kBesideRangeWindow, [&] {
      if (*readsAtStop < 0 || System_TransferHolds() || gui::PendingEvents() > 0) return false;
      wentOutBesideTheDialog = s.done();
      return gui::test::Click(kBesideRangeClose);
    });
    gui::SetActiveWindow(0);
    ASSERT_TRUE(gui::test::ChooseMenuItem(0, 11831));
    Settle();
    udp().while_waiting = nullptr;
    gui::test::ClearSteps();
    EXPECT_FALSE(gui::IsWindow(kBesideRangeWindow));
    EXPECT_EQ(*readsAtStop, 2);
    EXPECT_EQ(*reads, 2) << "the read went on after the stop";
    EXPECT_TRUE(wentOutBesideTheDialog) << "the stop did not go out while the dialog stood";
  }
}

// The main window's close box, clicked while a question stands (the update check's "discard the
// edit?"), ends the question at once as its own close box does (Cancel: nothing is discarded,
// no check runs), then asks about the unsaved edit as the close box does beside no message.
TEST_F(DialogBesideTest, TheMainCloseBoxEndsAStandingMessageAndAsks) {
  constexpr int kCheckForUpdate = 11018, kUpdateWindow = 23;
  ASSERT_NO_FATAL_FAILURE(TypeAnEdit());
  // Turns of the message's loop taken with the close box queued: the message did not end.
  int turnsWithTheClose = 0;
  const auto poll = Frame_Hooks.poll_station;
  Frame_Hooks.poll_station = [&] {
    if (gui::IsWindow(kMessageWindow) && Dialog_EndQueued()) ++turnsWithTheClose;
    poll();
  };
  bool asked = false, stood = false;
  gui::test::StepWhenShown(kMessageWindow, [] { return gui::test::CloseBox(0); });
  gui::test::StepWhenShown(0, [&] {
    if (gui::IsWindow(kBesideUnsavedWindow)) {
      asked = true;
      return gui::test::Click(kBesideUnsavedCancel);
    }
    // The message stood on: it is answered, so that the test ends.
    if (!stood && turnsWithTheClose > 2 && gui::IsWindow(kMessageWindow)) {
      stood = true;
      EXPECT_TRUE(gui::test::Click(kMessageButton2));
    }
    return false;
  });
  gui::SetActiveWindow(0);
  ASSERT_TRUE(gui::test::ChooseMenuItem(0, kCheckForUpdate));
  Settle();
  gui::test::ClearSteps();
  Frame_Hooks.poll_station = poll;
  EXPECT_FALSE(stood) << "the message stood after the main window's close box";
  EXPECT_TRUE(asked) << "no question about the unsaved edit";
  EXPECT_FALSE(gui::IsWindow(kMessageWindow));
  EXPECT_FALSE(gui::IsWindow(kUpdateWindow));
  EXPECT_EQ(App_Quit, 0);
}

// The loco runs and the loco pictures are exported into a folder: the cab's STOP, clicked
// while the export's progress stands, goes out at once, before the export ends; the export
// then writes every file.
TEST_F(DialogBesideTest, TheCabsStopGoesOutDuringTheExportsProgress) {
  ASSERT_NO_FATAL_FAILURE(ConnectTo(kVk40Interface));
  ASSERT_TRUE(gui::test::DragTrackBar(kCabSlider, 80));
  Settle();
  ASSERT_EQ(Loco_State.stop, 0);
  for (int n = 0; n < 20; ++n) {
    VK40_LocoImage mine;
    mine.Num = 100 + n;
    mine.Name = "Lok " + std::to_string(n);
    mine.user = 1;
    mine.image_large = Image_Filled(279, 92, 0x808000);
    mine.image_small = Image_Filled(150, 50, 0x808000);
    VK40_LocoImage_Append(mine);
  }
  const int entries = int(VK40_LocoImages.size()) - 1;
  const std::string folder = Test_MakeTempFolder() + "/";
  Settings.vk40_export_opt = 0;
  Settings.vk40_export_opt_path = 1;
  Settings.vk40_export_path2 = folder;
  Test_AnswerMessages(true);
  const int drives = vk40.Count(0x02, 0x02);
  int progressAtStop = -1;
  bool wentOut = false, exporting = false;
  gui::test::StepWhenShown(kLocoImageWindow, [] { return gui::test::Click(kLocoImageExport); });
  gui::test::ClickWhenShown(kEntryOk);
  gui::test::StepWhenShown(kEntryWindow, [&] {
    if (!gui::IsGadgetHidden(kEntryOk)) return false;
    progressAtStop = gui::GetGadgetState(12574);
    return gui::test::Click(kCabStop);
  });
  // Until the stop went out or the export ended.
  gui::test::StepWhenShown(kEntryWindow, [&] {
    const bool out = Loco_State.stop == 1 && vk40.Count(0x02, 0x02) > drives;
    const bool running = gui::IsGadgetHidden(kEntryOk) && gui::GetGadgetState(12574) < entries;
    if (!out && running) return false;
    wentOut = out;
    exporting = running;
    return true;
  });
  gui::test::StepWhenShown(kLocoImageWindow, [] {
    return !gui::IsWindow(kEntryWindow) && !gui::IsWindow(kMessageWindow) && gui::test::Click(kLocoImageOk);
  });
  gui::SetActiveWindow(0);
  ASSERT_TRUE(gui::test::ChooseMenuItem(0, 11030));
  Settle();
  gui::test::ClearSteps();
  EXPECT_GT(progressAtStop, 0) << "the export's progress was not seen";
  EXPECT_TRUE(exporting) << "the export had ended before the stop was looked at";
  EXPECT_TRUE(wentOut) << "the stop did not go out during the export";
  EXPECT_EQ(Loco_State.stop, 1);
  EXPECT_FALSE(gui::IsWindow(kLocoImageWindow));
  const std::string files = Test_ListFolder(folder);
  EXPECT_NE(files.find("0119.2.bmp"), std::string::npos) << files;
  EXPECT_NE(files.find(".wsc"), std::string::npos) << files;
  VK40_Catalogues_Reset();
}

}  // namespace

namespace {

constexpr int kNewVersionWindow = 23, kNewVersionDownload = 11758, kCheckForUpdateItem = 11018;

class InstallerDownloadTest : public DialogBesideTest {
 protected:
  void SetUp() override {
    DialogBesideTest::SetUp();
    char cwd[4096];
    downloads = std::string(::getcwd(cwd, sizeof cwd) ? cwd : ".") + "/download";
    ::setenv("WVT_UPDATE_FOLDER", server.Url("/wvt/").c_str(), 1);
    server.Set("/wvt/relm.txt", {200, "420\n12\nwvt_setup.bin\n"});
    server.Set("/wvt/relb.txt", {200, "419\n6\nwvt_setup.bin\n"});
    server.Set("/wvt/wvt_setup.bin", {200, "installer", 1500});
  }
  // The update check of the Help menu finds a newer version and the user clicks Download: the
  // installer comes from a slow server on this machine (answered after 1.5 s). `act` is given
  // once the server has the request; `done` is tried in every later step of the window.
  // Whether it said so while the download still ran.
  bool SeenDuringTheDownload(const std::function<void()>& act, const std::function<bool()>& done) {
    bool acted = false, seen = false;
    Test_AnswerMessages(true);
    gui::test::ClickWhenShown(kNewVersionDownload);
    gui::test::StepWhenShown(kNewVersionWindow, [&] {
      if (server.Count("/wvt/wvt_setup.bin") == 0) return false;
      act();
      acted = true;
      return true;
    });
    gui::test::StepWhenShown(kNewVersionWindow, [&] { return seen = done(); });
    gui::SetActiveWindow(0);
    EXPECT_TRUE(gui::test::ChooseMenuItem(0, kCheckForUpdateItem));
    Settle();
    gui::test::ClearSteps();
    EXPECT_TRUE(acted) << "the download was over before the user acted";
    return seen;
  }
  HttpSim server;
  std::string downloads;
};

// The cab's STOP, clicked or pressed as Space while the installer comes, goes out to the
// station at once, while the download still runs; the installer is saved afterwards.
TEST_F(InstallerDownloadTest, TheCabsStopGoesOutWhileTheInstallerComes) {
  const struct {
    const char* name;
    std::function<void()> stop;
  } stops[] = {
      {"a click on STOP", [] { EXPECT_TRUE(gui::test::Click(kCabStop)); }},
      {"Space in the cab", [] { EXPECT_TRUE(gui::test::PressKey(kCabWindow, gui::KeySpace)); }},
  };
  ASSERT_NO_FATAL_FAILURE(ConnectTo(kVk40Interface));
  for (const auto& s : stops) {
    SCOPED_TRACE(s.name);
    ASSERT_TRUE(gui::test::DragTrackBar(kCabSlider, 80));
    Settle();
    ASSERT_EQ(Loco_State.stop, 0);
    const int drives = vk40.Count(0x02, 0x02);
    EXPECT_TRUE(SeenDuringTheDownload(s.stop, [&] { return vk40.Count(0x02, 0x02) > drives; }))
        << "the stop did not go out while the installer came";
    EXPECT_EQ(Loco_State.stop, 1);
    EXPECT_FALSE(gui::IsWindow(kNewVersionWindow));
    EXPECT_EQ(Test_ListFolder(downloads), "wvt_setup.bin");
  }
}

// The main window's close box while the installer comes ends the download as a Cancel does
// (nothing is left of it, no message comes), the window closes and the program ends as the
// close box says.
TEST_F(InstallerDownloadTest, TheMainCloseBoxEndsTheInstallersDownload) {
  ASSERT_NO_FATAL_FAILURE(ConnectTo(kVk40Interface));
  Test_LastMessage.clear();
  SeenDuringTheDownload([] { EXPECT_TRUE(gui::test::CloseBox(0)); }, [] { return false; });
  EXPECT_FALSE(gui::IsWindow(kNewVersionWindow));
  EXPECT_EQ(Test_ListFolder(downloads), "");
  EXPECT_EQ(Test_LastMessage, "") << "a message came instead of the end";
  EXPECT_EQ(App_Quit, 1);
}

}  // namespace

namespace {

constexpr int kReadDecoderButton = 11864, kProgTrackOption = 11872, kMainTrackOption = 11873;
constexpr int kAddressToCVsItem = 11095, kReadAddressItem = 11094;
constexpr int kBitEditorWindow = 35, kBitEditorCancel = 11731, kUpdateCheckCancel = 11759;

class DecoderCommandsBesideTest : public InstallerDownloadTest {
 protected:
  // The cab's input waits for the dialog's loop to take it.
  static bool CabEventQueued() {
    return gui::IsEventQueued([](const gui::Event& e) { return e.window == kCabWindow; });
  }
  int Reads() { return int(std::count_if(vk40.received.begin(), vk40.received.end(), IsVk40Read)); }
  int Refusals(const std::string& name) {
    return int(std::count_if(CommLog_Rows[0].begin(), CommLog_Rows[0].end(), [&name](const CommLogRow& r) {
      return r.text == Lang(kTextNotCarriedOut) + ": " + name;
    }));
  }
};

// Beside a dialog that may hold the decoder's set (the update check's window, the question about
// the unsaved edit, the bit editor), the cab's commands that would read the decoder into the set,
// write the set's address or change the track are refused, each with its line: the station is
// asked nothing, the set keeps what the user gave it, the cab stays on its track.
TEST_F(DecoderCommandsBesideTest, TheCabsDecoderCommandsAreRefusedBesideADialog) {
  struct Command {
    const char* name;
    int caption;     // the text of its button or item, which its line names
    bool popup;      // an item of the address pop-up
    std::function<bool()> give;
  };
  const Command commands[] = {
      {"Read decoder", 638, false, [] { return gui::test::Click(kReadDecoderButton); }},
      {"the main track", 685, false, [] { return gui::test::Click(kMainTrackOption); }},
      {"the pop-up's read", 678, true, [] { return gui::test::ChoosePopupItem(kCabAddressMenu, kReadAddressItem); }},
      {"the pop-up's address to the CVs", 679, true,
       [] { return gui::test::ChoosePopupItem(kCabAddressMenu, kAddressToCVsItem); }},
  };
  struct Dialog {
    const char* name;
    std::function<void()> open;
    int window, close;
  };
  const Dialog dialogs[] = {
      {"the update check's window", [] { EXPECT_TRUE(gui::test::ChooseMenuItem(0, kCheckForUpdateItem)); },
       kNewVersionWindow, kUpdateCheckCancel},
      {"the update check's question about the edit",
       [] { EXPECT_TRUE(gui::test::ChooseMenuItem(0, kCheckForUpdateItem)); }, kMessageWindow, kMessageButton2},
      {"the question about the unsaved edit", [] { EXPECT_TRUE(gui::test::CloseBox(0)); }, kBesideUnsavedWindow,
       kBesideUnsavedCancel},
      {"the bit editor",
       [] { EXPECT_TRUE(gui::test::PressKeyInGadget(kCVListField + 29, gui::KeyLetter('B'))); },
       kBitEditorWindow, kBitEditorCancel},
  };
  ASSERT_NO_FATAL_FAILURE(ConnectTo(kVk40Interface));
  ASSERT_EQ(CS_PoM, 0);
  for (const Dialog& d : dialogs) {
    // The first dialog comes without an edit; the others stand over one.
    if (d.window != kNewVersionWindow && CV_Values[41] != "77") { ASSERT_NO_FATAL_FAILURE(TypeAnEdit()); }
    if (d.window == kBitEditorWindow) {
      ASSERT_TRUE(gui::test::Click(11819 + kBesideCVListPage));
      Settle();
      ASSERT_TRUE(gui::test::Focus(kCVListField + 29));
    }
    for (const Command& c : commands) {
      SCOPED_TRACE(std::string(c.name) + " beside " + d.name);
      const auto cvs = CV_Values;
      const int family = Decoder_Typ, reads = Reads();
      bool given = false, stood = false;
      // The pop-up is opened by a right click on the cab's address first, as a user does.
      gui::test::StepWhenShown(d.window, [&] {
        if (!gui::IsGadget(d.close)) return false;
        if (c.popup) { EXPECT_TRUE(gui::test::RightClick(kCabAddressField)); }
        return true;
      });
      gui::test::StepWhenShown(d.window, [&] {
        if (CabEventQueued() || System_TransferHolds()) return false;
        gui::test::Pump();
        given = c.give();
        return true;
      });
      gui::test::StepWhenShown(d.window, [&] {
        if (CabEventQueued() || System_TransferHolds()) return false;
        stood = true;
        return gui::test::Click(d.close);
      });
      // A second window of the same dialog, opened by the command under the first, is closed too.
      bool again = false, told = false;
      gui::test::StepWhenShown(d.window, [&] {
        again = true;
        return gui::test::Click(d.close);
      });
      // So is a message the command would bring.
      gui::test::StepWhenShown(kMessageWindow, [&] {
        told = true;
        return gui::test::Click(kMessageButton2);
      });
      const int refusals = Refusals(Lang(c.caption));
      d.open();
      // Until the dialog was closed and what it left is handled (the safety step stays pending).
      for (int i = 0; i < 600 && (i < 5 || CabEventQueued() || !stood); ++i) {
        App_LoopTurn();
        gui::test::Pump();
      }
      gui::test::ClearSteps();
      EXPECT_TRUE(given) << "the command could not be given";
      EXPECT_TRUE(stood);
      EXPECT_FALSE(again) << "the dialog opened a second time";
      EXPECT_FALSE(told) << "a message came";
      EXPECT_FALSE(gui::IsWindow(d.window));
      EXPECT_EQ(Refusals(Lang(c.caption)), refusals + 1) << "no line says it was refused";
      EXPECT_EQ(Reads(), reads) << "the station was asked";
      EXPECT_EQ(CV_Values, cvs) << "the set changed under the dialog";
      EXPECT_EQ(Decoder_Typ, family);
      EXPECT_EQ(CS_PoM, 0);
      EXPECT_EQ(gui::GetGadgetState(kProgTrackOption), 1);
      EXPECT_EQ(gui::GetGadgetState(kMainTrackOption), 0);
      EXPECT_EQ(App_Quit, 0);
    }
  }
}

}  // namespace
