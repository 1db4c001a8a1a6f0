// Input as the window system delivers it while the program waits on the station (see
// desktop_fixture.h): what the user clicks runs when it is given or never.
#include "desktop_fixture.h"
#include "sim/http_sim.h"
#include "stationdata/device_params.h"

namespace {

class DesktopInput : public Desktop {
 protected:
  int FunctionsSent() { return sim.Count(0x02, 0x04); }
  int DrivesSent() { return sim.Count(0x02, 0x02); }
  static constexpr int kParametersTitle = 888, kLocoEditorTitle = 942;
};

// The cab's identification waits on each CV the station answers late. Clicks on the cab's
// function buttons meanwhile (one, and a quick double click) fall on buttons shown unavailable
// while it holds the station, and a function key is dropped: none goes out when the
// identification ends, and the buttons do not stay lit.
TEST_F(DesktopInput, CabClicksDuringAnIdentificationNeverRunLater) {
  Connect();
  const std::string cab = WindowTitled(Text(kCabTitle));
  ASSERT_FALSE(cab.empty());
  const int before = FunctionsSent();
  {
    std::lock_guard<std::mutex> lock(sim.mu);
    sim.cv_answer_delay_ms = 150;
  }
  const int reads = Reads();
  Click(cab, 130, 541);   // Read decoder
  ASSERT_TRUE(WaitFor([&] { return Reads() > reads; })) << "the identification did not start";
  struct Door {
    const char* name;
    std::string xdotool;   // the input, at the cab's button of the function
    int function;
  } doors[] = {
      {"a click on F1", "click 1", 1},
      {"a double click on F2", "click --repeat 2 --delay 80 1", 2},
      {"the key F3 in the cab", "key F3", 3},
  };
  for (const Door& door : doors) {
    const int k = door.function;
    const int x = 2 + 42 * ((k - 1) % 5) + 20, y = 199 + 37 * ((k - 1) / 5) + 17;
    X("xdotool mousemove --window " + cab + " " + std::to_string(x) + " " + std::to_string(y) + " " + door.xdotool);
    std::this_thread::sleep_for(300ms);
  }
  Screenshot("desktop_input_cab_held.png");
  // The identification has ended once nothing was read for two seconds.
  for (int i = 0, seen = -1; i < 40 && Reads() != seen; ++i) {
    seen = Reads();
    std::this_thread::sleep_for(2s);
  }
  Screenshot("desktop_input_cab.png");
  EXPECT_EQ(FunctionsSent(), before) << "a function went out after the identification";
  EXPECT_TRUE(Running());
}

// Doors whose command waits on the station, clicked again while the station takes half a
// second to answer: the parameter window's Write clicked three times, the loco editor's Read
// clicked twice. Each command goes out once; the clicks given during its wait are refused at
// once, not run one after the other when it ends.
TEST_F(DesktopInput, ClicksRepeatedDuringADoorsWaitRunOnce) {
  {
    std::lock_guard<std::mutex> lock(sim.mu);
    sim.params[0xC001] = {{0x100, kParamGroupHeader, 0, 0, 0, "", "Allgemein"},
                          {0x101, 0, 1, 100, 42, "ms", "Takt"},
                          {0xFFFFFFFF, 0, 0, 0, 0, "", ""}};
  }
  sim.AddLoco(3, "Three");
  Connect();
  // The requests of a group and command the station received after `clicks` clicks at (x, y),
  // 80 ms apart, each answered half a second late.
  const auto clicked = [this](const std::string& dialog, int x, int y, int clicks, int group, int cmd) {
    const int before = sim.Count(group, cmd);
    {
      std::lock_guard<std::mutex> lock(sim.mu);
      sim.late_ms[(group << 8) | cmd] = 500;
    }
    X("xdotool mousemove --window " + dialog + " " + std::to_string(x) + " " + std::to_string(y) +
      " click --repeat " + std::to_string(clicks) + " --delay 80 1");
    // The commands one after the other would take clicks x 0.5 s.
    std::this_thread::sleep_for(std::chrono::milliseconds(500 * clicks + 1000));
    {
      std::lock_guard<std::mutex> lock(sim.mu);
      sim.late_ms.clear();
    }
    return sim.Count(group, cmd) - before;
  };
  // Item `downs` (0: the first) of the Wexa menu (the fourth title), by keyboard (its disabled
  // items, the VK52's and the Kolvi's parameters, are passed over).
  const auto wexaItem = [this](int downs) {
    X("xdotool mousemove --window " + main + " 20 " + std::to_string(top / 2) + " click 1");
    std::this_thread::sleep_for(300ms);
    std::string keys = "Right Right Right";
    for (int i = 0; i < downs; ++i) keys += " Down";
    Keys(keys + " Return");
  };

  wexaItem(0);   // the station's parameters
  const std::string parameters = WaitDialog(ShownTitle(kParametersTitle));
  ASSERT_FALSE(parameters.empty()) << "the parameter window did not show";
  ASSERT_TRUE(ButtonShown(parameters, 670, 165)) << "the parameters were not read";
  Field(parameters, 720, 65, "7");
  EXPECT_EQ(clicked(parameters, 720, 165, 3, 0x18, 0x0A), 1) << "writes of the parameter";
  Screenshot("desktop_input_parameter_write.png");
  {
    std::lock_guard<std::mutex> lock(sim.mu);
    EXPECT_EQ(sim.params[0xC001][1].value, 7);
  }
  Click(parameters, 425, 450);   // Close
  ASSERT_TRUE(Gone(parameters));

  wexaItem(2);   // VK40 edit current loco
  std::string editor;
  WaitFor([&] { return !(editor = WindowTitled("VK40 " + ShownTitle(kLocoEditorTitle))).empty(); });
  ASSERT_FALSE(editor.empty()) << "the loco editor did not show";
  ASSERT_TRUE(ButtonShown(editor, 356, 20)) << "the loco editor was not built";
  EXPECT_EQ(clicked(editor, 416, 20, 2, 0x17, 0x27), 1) << "reads of the loco object";
  EXPECT_TRUE(Running());
}

// A screen wide enough for the main window, the cab and the turnout panel side by side: the
// cab's gadgets lie open to the pointer.
class DesktopInputWide : public DesktopInput {
 protected:
  // Two retries of a CV write: a write whose answer comes late waits for up to three
  // of its time-outs, long enough for a click however loaded the machine is.
  DesktopInputWide() { extraIni = "vk40_cv_prog_write_retry = 2\r\n"; }
  static void SetUpTestSuite() { StartDesktop("1680x1050x24"); }
  // Connected with the station driving loco 3, whose drive the cab reads: the cab's window.
  std::string ConnectDrivingLoco3() {
    {
      std::lock_guard<std::mutex> lock(sim.mu);
      sim.loco_functions[3] = 0;
    }
    Connect();
    return WindowTitled(Text(kCabTitle));
  }
};

// One wheel notch as the window system delivers it over the active cab is one speed step,
// wherever the pointer stands: over the speed, a function key, the loco's name and STOP.
TEST_F(DesktopInputWide, OneWheelNotchOverTheCabIsOneDrive) {
  const std::string cab = ConnectDrivingLoco3();
  ASSERT_FALSE(cab.empty());
  Click(cab, 60, 127);   // the loco's name: the cab is the active window
  const struct {
    const char* over;
    int x, y;
  } places[] = {{"the speed", 183, 30}, {"F1", 22, 216}, {"the loco's name", 60, 127}, {"STOP", 227, 440}};
  for (const auto& place : places) {
    const int before = sim.Count(0x02, 0x02);
    X("xdotool mousemove --window " + cab + " " + std::to_string(place.x) + " " + std::to_string(place.y) +
      " click 4");
    WaitFor([&] { return sim.Count(0x02, 0x02) > before; }, 5s);
    std::this_thread::sleep_for(500ms);   // time for a second drive to show
    EXPECT_EQ(sim.Count(0x02, 0x02) - before, 1) << "one notch over " << place.over;
  }
  Screenshot("desktop_input_wheel.png");
}

// Keys typed into a field stay there: a number typed with Shift ("$0A", "%1"), the letters of
// the main window's shortcuts and PageUp into a field of the CV list, the cursor keys into it
// and into the cab's address field send no drive and no function. Shift alone still turns
// the loco round, and a held Space stops it once while a held Up steps it at the key's repeat.
TEST_F(DesktopInputWide, KeysTypedIntoAFieldDriveNothing) {
  const std::string cab = ConnectDrivingLoco3();
  ASSERT_FALSE(cab.empty());
  const auto sent = [this] { return DrivesSent() + FunctionsSent(); };
  Click(main, 58, 24 + 74 * 6 + 36);   // the CV list page
  const int before = sent();
  Click(main, 164, 60);                // the field of CV3
  Keys("ctrl+a");
  Type("%1");
  Keys("ctrl+a");
  Type("$0A");
  Keys("BackSpace BackSpace");
  Type("bd lD");
  Keys("Left Right Home End Prior Next");
  Screenshot("desktop_input_cv_list_typed.png");
  Click(cab, 60, 30);                  // the cab's address field
  Keys("End Left Left Right Home");
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(sent(), before) << "typing sent a drive or a function";

  Click(main, 164, 60);
  const int drives = DrivesSent();
  Keys("shift");
  EXPECT_TRUE(WaitFor([&] { return DrivesSent() == drives + 1; }, 5s)) << "Shift alone did not turn the loco";

  Click(cab, 60, 127);   // the loco's name: the cab is the active window
  const auto held = [&](const char* key) {
    const int drives = DrivesSent();
    X(std::string("xdotool keydown ") + key + " sleep 1.5 keyup " + key);
    std::this_thread::sleep_for(500ms);
    return DrivesSent() - drives;
  };
  EXPECT_GT(held("Up"), 1) << "a held Up is one step";
  EXPECT_EQ(held("space"), 1) << "a held Space toggles the stop more than once";
  Screenshot("desktop_input_keys_held.png");
}

// A live write (a box of the page clicked while online) waits for the station as a transfer
// does: the cab is drawn held meanwhile, a click on its function key is refused with a line
// naming it, and nothing goes out when the write ends.
TEST_F(DesktopInputWide, ALiveWriteHoldsTheCabAndRefusesItsClicks) {
  Connect();
  const std::string cab = WindowTitled(Text(kCabTitle));
  ASSERT_FALSE(cab.empty());
  const int fx = 22, fy = 216;   // F1
  // How many pixels of F1's button differ between two pictures of the cab.
  const auto differing = [&](const Picture& a, const Picture& b) {
    int n = 0;
    for (int y = fy - 15; y <= fy + 15; ++y)
      for (int x = fx - 18; x <= fx + 18; ++x) n += a.At(x, y) != b.At(x, y);
    return n;
  };
  const Picture free = WindowPicture(cab);
  Click(main, 58, 24 + 36);   // page 0
  {
    std::lock_guard<std::mutex> lock(sim.mu);
    sim.cv_answer_delay_ms = 5900;   // the third try takes the first one's answer
  }
  const size_t writes = Writes().size();
  const int functions = FunctionsSent();
  Click(main, 138, 162);   // the box of CV29 bit 0: its write goes out
  ASSERT_TRUE(WaitFor([&] { return Writes().size() > writes; }, 5s)) << "no live write";
  EXPECT_TRUE(WaitFor([&] { return differing(WindowPicture(cab), free) > 200; }, 2s)) << "the cab is not drawn held";
  Screenshot("desktop_input_live_write_held.png");
  X("xdotool mousemove --window " + cab + " " + std::to_string(fx) + " " + std::to_string(fy) + " click 1");
  std::this_thread::sleep_for(300ms);
  {
    std::lock_guard<std::mutex> lock(sim.mu);
    sim.cv_answer_delay_ms = 0;
  }
  // The write has ended once the cab is given back.
  EXPECT_TRUE(WaitFor([&] { return differing(WindowPicture(cab), free) < 50; }, 15s)) << "the cab stays held";
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(FunctionsSent(), functions) << "the click ran after the write";
  const std::string log = Test_ReadFile(folder + "/wvt.log");
  EXPECT_NE(log.find("Nicht ausgef"), std::string::npos) << log;
  EXPECT_NE(log.find(": F1\r\n"), std::string::npos) << log;
}

// The loco runs and a file requester stands (Files > open a CV set): the cab's STOP clicked
// beside it goes out to the station at once, and the requester still stands for its answer.
TEST_F(DesktopInputWide, TheCabsStopGoesOutBesideAFileRequester) {
  std::string cab;
  ASSERT_NO_FATAL_FAILURE(ConnectAndDrive(cab));
  OpenFirstMenu();
  Keys("Down Return");
  const std::string requester = WaitDialog("WVT");
  ASSERT_FALSE(requester.empty()) << "the file requester did not show";
  const int drives = sim.Count(0x02, 0x02);
  X("xdotool mousemove --window " + cab + " 227 440 click 1");   // STOP
  EXPECT_TRUE(WaitFor([&] { return sim.Count(0x02, 0x02) > drives; }, 5s)) << "the stop did not go out";
  EXPECT_TRUE(Viewable(requester)) << "the requester is gone";
  Screenshot("desktop_requester_stop.png");
  X("xdotool windowactivate --sync " + requester);
  Keys("Escape");
  EXPECT_TRUE(Gone(requester));
}

// The update check of the Extras menu against a server on this machine that offers a newer
// version, whose installer it answers only after 8 s.
class DesktopDownload : public Desktop {
 protected:
  DesktopDownload() {
    server.Set("/wvt/relm.txt", {200, "420\n12\nwvt_setup.bin\n"});
    server.Set("/wvt/relb.txt", {200, "419\n6\nwvt_setup.bin\n"});
    server.Set("/wvt/wvt_setup.bin", {200, "installer", 8000});
    ::setenv("WVT_UPDATE_FOLDER", server.Url("/wvt/").c_str(), 1);
  }
  ~DesktopDownload() override { ::unsetenv("WVT_UPDATE_FOLDER"); }
  // The cab stands beside the turnout panel, not under it.
  static void SetUpTestSuite() { StartDesktop("1680x1050x24"); }
  // Extras > Check for updates (while online), then Download in the window that offers the new version, until
  // the server has the installer's request. The window's id.
  std::string StartDownload() {
    ExtrasItem(2);   // online, the settings item above it is not offered
    const std::string offer = WaitDialog(Text(kNewVersionTitle));
    if (offer.empty()) return "";
    Click(offer, 60, 140);   // Download
    WaitFor([this] { return server.Count("/wvt/wvt_setup.bin") > 0; }, 5s);
    return offer;
  }
  static constexpr int kNewVersionTitle = 1171;
  HttpSim server;
};

// The loco runs; the cab's STOP clicked while the installer comes goes out to the station at
// once, while the download still runs.
TEST_F(DesktopDownload, TheCabsStopGoesOutWhileTheInstallerComes) {
  std::string cab;
  ASSERT_NO_FATAL_FAILURE(ConnectAndDrive(cab));
  const std::string offer = StartDownload();
  ASSERT_FALSE(offer.empty()) << "no new version offered";
  ASSERT_EQ(server.Count("/wvt/wvt_setup.bin"), 1) << "the download did not start";
  const int drives = sim.Count(0x02, 0x02);
  const auto started = std::chrono::steady_clock::now();
  X("xdotool mousemove --window " + cab + " 227 440 click 1");   // STOP
  EXPECT_TRUE(WaitFor([&] { return sim.Count(0x02, 0x02) > drives; }, 5s)) << "the stop did not go out";
  EXPECT_LT(std::chrono::steady_clock::now() - started, 6s) << "the stop waited for the download";
  EXPECT_TRUE(Viewable(offer)) << "the download is over";
  Screenshot("desktop_download_stop.png");
}

// The main window's close box while the installer comes ends the download (nothing is left of
// it) and the program ends as usual, without waiting for the installer.
TEST_F(DesktopDownload, TheMainCloseBoxEndsTheDownloadAndTheProgram) {
  Connect();
  ASSERT_FALSE(StartDownload().empty()) << "no new version offered";
  ASSERT_EQ(server.Count("/wvt/wvt_setup.bin"), 1) << "the download did not start";
  // The close box at the right end of the main window's title bar.
  const std::vector<int> frame = FrameRect(main);
  ASSERT_EQ(frame.size(), 5u);
  X("xdotool mousemove " + std::to_string(frame[2] - 11) + " " + std::to_string(frame[1] + frame[4] / 2) + " click 1");
  EXPECT_TRUE(Ended(5s)) << "the program did not end during the download";
  EXPECT_EQ(Test_ListFolder(folder + "/download"), "");
}

}  // namespace
