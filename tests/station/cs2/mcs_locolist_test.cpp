// The station's loco list read through configuration streams, and the CS2/3
// windows (loco list 31, progress 32, information 30, network test) driven as
// a user does, with their pictures in build/screenshots.

#include "support/test_paths.h"
#include <sys/stat.h>

#include <functional>

#include <gtest/gtest.h>

#include "base/lang.h"
#include "base/settings.h"
#include "gui/gui.h"
#include "gui/testdriver/testdriver.h"
#include "sim/cs2_sim.h"
#include "sim/vk40_fixture.h"
#include "station/core/commlog.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "station/cs2/cs2.h"
#include "station/transport/station_clock.h"
#include "support/debug_log.h"

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

std::string Shot(const std::string& name) {
  const std::string dir = std::string(WVT_BUILD_DIR) + "/screenshots";
  ::mkdir(dir.c_str(), 0755);
  return dir + "/" + name;
}

std::vector<std::string> Names() {
  std::vector<std::string> n;
  for (const MCS_LocoEntry& e : MCS_LocoList) n.push_back(e.name + "/" + std::to_string(e.adresse) + "/" + std::to_string(e.typ));
  return n;
}

// A user clicks once the screen has caught up with what just happened: window
// activations still pending from a window that has just closed would otherwise
// come between the press and the release, and the button would lose the press
// with its focus.
bool ClickSettled(int gadget) {
  gui::test::Pump();
  return gui::test::Click(gadget);
}

// The same as a step of the window's loop, once the gadget is shown.
void ClickSettledWhenShown(int window, int gadget) {
  gui::test::StepWhenShown(window, [gadget] {
    if (!gui::IsGadget(gadget) || gui::IsGadgetHidden(gadget)) return false;
    EXPECT_TRUE(ClickSettled(gadget));
    return true;
  });
}

struct McsList : ::testing::Test {
  FakeCs2 st;
  void SetUp() override { ASSERT_EQ(st.Connect(), 1); }
  void TearDown() override { gui::test::Reset(); }
};

TEST_F(McsList, EveryFormOfTheStreamGivesTheSameList) {
  const std::vector<std::string> expected = {"BR 86/3/1", "Glaskasten/6/2"};
  ASSERT_EQ(Names(), expected);
  struct Row {
    int ack, compressed, split, coalesce;
  } rows[] = {{0, 0, 0, 0}, {1, 1, 0, 0}, {0, 1, 0, 1}, {1, 0, 1, 0}};
  for (const Row& r : rows) {
    st.sim.cs3_ack = r.ack;
    st.sim.compressed = r.compressed;
    st.sim.split_7_6 = r.split;
    st.sim.coalesce = r.coalesce;
    Test_DebugLog log;
    EXPECT_EQ(MCS_ReadLocoList(), 1) << log.Text();
    EXPECT_EQ(Names(), expected) << r.ack << r.compressed << r.split << r.coalesce;
    EXPECT_EQ(MCS_Link.own_hash, 0x8312);
  }
}

TEST_F(McsList, StreamsThatStopOrBreak) {
  Test_DebugLog log;
  st.sim.truncate_stream = 1;
  EXPECT_EQ(MCS_Locnames_Get(), 0);
  EXPECT_TRUE(MCS_LocoList.empty());
  EXPECT_TRUE(Has(log.Text(), "MCS_Locnames_Get CMD_CFGDAT_STREAM 'loknamen' TIMEOUT ! n="));
  // A last packet of another length ends the stream: what came is parsed and stands.
  st.sim.truncate_stream = 0;
  st.sim.stream_last_dlc = 4;
  EXPECT_EQ(MCS_Locnames_Get(), 1);
  EXPECT_EQ(MCS_LocoList.size(), 2u);
  EXPECT_TRUE(Has(log.Text(), "MCS_Locnames_Get CMD_CFGDAT_STREAM short"));
  // A lokinfo that fails leaves that entry's data at 0.
  st.sim.stream_last_dlc = 8;
  st.sim.truncate_stream = 1;
  EXPECT_EQ(MCS_Loc_Get_Data(1), 0);
  EXPECT_EQ(MCS_LocoList[1].typ, 0);
  EXPECT_TRUE(Has(log.Text(), "MCS_Loc_Get_Data CMD_CFGDAT_STREAM 'lokinfo' loco=Glaskasten TIMEOUT ! j="));
  // No acknowledgement and no stream.
  st.sim.silent = 1;
  EXPECT_EQ(MCS_Locnames_Get(), 0);
  EXPECT_TRUE(Has(log.Text(), "MCS_Locnames_Get CMD_CONFIG_QUERY 'loknamen' TIMEOUT !"));
}

// Streams that take longer than their 4000 ms: what came by then is parsed,
// and the list is read on with the per-loco data of the names that came.
TEST_F(McsList, AStreamCutShortByItsTimeIsReadAsFarAsItCame) {
  Test_DebugLog log;
  // 350 ms apart: the time ends each stream after its eleventh data packet, when
  // the names (of "loknamen") and address and protocol (of each "lokinfo") have come.
  st.sim.stream_packet_ms = 350;
  EXPECT_EQ(MCS_ReadLocoList(), 1) << log.Text();
  EXPECT_EQ(Names(), (std::vector<std::string>{"BR 86/3/1", "Glaskasten/6/2"}));
  EXPECT_EQ(MCS_LocoList[1].uid, 0x4006);
  EXPECT_TRUE(Has(log.Text(), "MCS_Locnames_Get CMD_CFGDAT_STREAM short (longer than 4000ms): 88 of 101 bytes !"))
      << log.Text();
  EXPECT_TRUE(Has(log.Text(), "MCS_Loc_Get_Data CMD_CFGDAT_STREAM short (longer than 4000ms)"));
  // The rest of a stream cut short still comes: no part of the next one.
  EXPECT_TRUE(Has(log.Text(), "MCS_Loc_Get_Data CMD_CFGDAT_STREAM packets of an earlier stream skipped"));
  EXPECT_FALSE(Has(log.Text(), "MCS_Locs_Get_Name crc=")) << "logged for a whole stream only";
  // Taking a loco of that list drives its address.
  ASSERT_EQ(MCS_TakeLoco(0), 1);
  EXPECT_EQ(Loco_State.address, 3);
  EXPECT_EQ(Loco_State.protocol, 1);
}

TEST_F(McsList, LongNamesAreAskedForWithTheirFirstSixteenBytes) {
  st.sim.locos = {{"Baureihe 218 Ludmilla rot", 1, 0x4010, 16, "mfx", 0x1234}};
  EXPECT_EQ(MCS_ReadLocoList(), 1);
  ASSERT_EQ(MCS_LocoList.size(), 1u);
  EXPECT_EQ(MCS_LocoList[0].uid, 0x4010);
  std::vector<std::string> q = st.sim.Hex(kMcsConfigQuery);
  ASSERT_GE(q.size(), 3u);
  EXPECT_EQ(q[q.size() - 2], "00 40 83 12 08 42 61 75 72 65 69 68 65");  // "Baureihe"
  EXPECT_EQ(q[q.size() - 1], "00 40 83 12 08 20 32 31 38 20 4C 75 64");  // " 218 Lud"
}

TEST_F(McsList, NameSuffix) {
  LocoStateRecord loco;
  loco.protocol = 1;
  loco.address = 3;
  MCS_NameSuffix(loco);
  EXPECT_EQ(loco.name, "BR 86 (DCC)");
  loco.protocol = 2;
  loco.cs_uid = 0x4006;
  MCS_NameSuffix(loco);
  EXPECT_EQ(loco.name, "Glaskasten (mfx)");
  loco.cs_uid = 0x4007;
  MCS_NameSuffix(loco);
  EXPECT_EQ(loco.name, "");
}

TEST_F(McsList, DialogTakesTheChosenLoco) {
  ASSERT_TRUE(Tools_LoadLanguage(1, std::string(WVT_BUILD_DIR) + "/"));
  gui::OpenWindow(0, 0, 0, 800, 600, "main", gui::WindowSystemMenu);
  Loco_InitState(Loco_State);
  Test_WhenShown(kMcsListWindow, kMcsListTake, [] {
    EXPECT_EQ(gui::GetGadgetState(kMcsListGrid), 0) << "the last row chosen";
    EXPECT_EQ(gui::GetGadgetItemText(kMcsListGrid, 1, 3), "MFX");
    EXPECT_EQ(gui::GetGadgetItemText(kMcsListGrid, 1, 4), "0x4006");
    EXPECT_EQ(gui::GetGadgetItemText(kMcsListGrid, 1, 5), "0x7FFF1234");
    EXPECT_TRUE(gui::IsWindowDisabled(0));
    gui::test::Pump(50);
    EXPECT_TRUE(gui::test::GrabWindow(kMcsListWindow, Shot("cs2_loco_list.png")));
    EXPECT_TRUE(gui::test::PressKeyInGadget(kMcsListGrid, gui::KeyDown));
  });
  gui::test::ClickWhenShown(kMcsListTake);
  EXPECT_EQ(MCS_LocoListDialog(), 1);
  EXPECT_EQ(Loco_State.protocol, 2);
  EXPECT_EQ(Loco_State.cs_uid, 0x4006);
  EXPECT_EQ(Loco_State.address, 6);
  EXPECT_EQ(MCS_Link.list_row, 1);
  EXPECT_FALSE(gui::IsWindowDisabled(0));

  // Read again: the station has a third loco by now. The user waits until the
  // list shows it (a click while the list is being read would be lost), then
  // cancels: nothing changes.
  const int queries = st.sim.Count(kMcsConfigQuery);
  st.sim.locos.push_back({"V 200", 3, 0xC00A, 10, "dcc", 0});
  ClickSettledWhenShown(kMcsListWindow, kMcsListRead);
  gui::test::StepWhenShown(kMcsListWindow, [] {
    if (gui::CountGadgetItems(kMcsListGrid) != 3) return false;
    EXPECT_EQ(gui::GetGadgetItemText(kMcsListGrid, 2, 1), "V 200");
    EXPECT_EQ(gui::GetGadgetState(kMcsListGrid), 1) << "the row taken last stays chosen";
    EXPECT_TRUE(gui::IsWindowDisabled(0)) << "the read keeps the main window blocked";
    EXPECT_TRUE(ClickSettled(kMcsListCancel));
    return true;
  });
  EXPECT_EQ(MCS_LocoListDialog(), 0);
  EXPECT_GT(st.sim.Count(kMcsConfigQuery), queries);
  EXPECT_EQ(Loco_State.cs_uid, 0x4006);
  EXPECT_EQ(MCS_Link.list_row, 1);
  EXPECT_FALSE(gui::IsWindowDisabled(0));
}

// A list whose reading was cut short says so in its title, as the VK40's tables do; the next
// whole reading takes the word away.
TEST_F(McsList, TheListSaysWhenItsReadingWasCutShort) {
  ASSERT_TRUE(Tools_LoadLanguage(1, std::string(WVT_BUILD_DIR) + "/"));
  const std::string whole = Lang(1021), cut = Lang(1021) + " (" + Lang(1553) + ")";
  std::vector<std::string> titles;
  const auto readAgain = [&](int lastDlc) {
    // Each look waits for the reading before it to end: a step may run inside its waits.
    gui::test::StepWhenShown(kMcsListWindow, [&, lastDlc] {
      if (System_TransferRuns()) return false;
      titles.push_back(gui::GetWindowTitle(kMcsListWindow));
      st.sim.stream_last_dlc = lastDlc;   // 4: the names' stream ends short
      return ClickSettled(kMcsListRead);
    });
  };
  readAgain(4);
  readAgain(8);
  gui::test::StepWhenShown(kMcsListWindow, [&] {
    if (System_TransferRuns()) return false;
    titles.push_back(gui::GetWindowTitle(kMcsListWindow));
    return ClickSettled(kMcsListCancel);
  });
  EXPECT_EQ(MCS_LocoListDialog(), 0);
  EXPECT_EQ(titles, (std::vector<std::string>{whole, cut, whole}));
}

TEST_F(McsList, AnEmptyListOffersNothingToTake) {
  MCS_LocoList.clear();
  Test_WhenShown(kMcsListWindow, kMcsListCancel, [] {
    EXPECT_TRUE(gui::IsGadgetDisabled(kMcsListTake));
    gui::test::Click(kMcsListCancel);
  });
  EXPECT_EQ(MCS_LocoListDialog(), 0);
}

// Each wait step also takes a little real time, so the window's timer turns come.
void SlowSleep(int ms) {
  FakeClock::now_ms += ms;
  gui::test::Pump(1);
}

TEST_F(McsList, ProgressWindowWhileTheListIsRead) {
  StationClock slow{FakeClock::clock.now, SlowSleep};
  Station_ClockOverride = &slow;
  ASSERT_TRUE(Tools_LoadLanguage(1, std::string(WVT_BUILD_DIR) + "/"));
  gui::OpenWindow(0, 0, 0, 800, 600, "main", gui::WindowSystemMenu);
  for (int i = 0; i < 6; i++) st.sim.locos.push_back({"Lok " + std::to_string(i), 10 + i, 0xC010u + uint32_t(i), 16 + i, "dcc", 0});
  std::string title;
  int maximum = -1;
  gui::test::StepWhenShown(kMcsProgressWindow, [&] {
    if (!gui::IsGadget(kMcsProgressBar) || gui::GetGadgetState(kMcsProgressBar) < 3) return false;
    title = gui::GetWindowTitle(kMcsProgressWindow);
    maximum = gui::GetGadgetAttribute(kMcsProgressBar, gui::AttrMaximum);
    gui::test::Pump(20);
    gui::test::GrabWindow(kMcsProgressWindow, Shot("cs2_progress.png"));
    return true;
  });
  EXPECT_EQ(MCS_ReadLocoList(), 1);
  Station_ClockOverride = &FakeClock::clock;
  EXPECT_EQ(title, Lang(1267) + " ...");
  EXPECT_EQ(maximum, 7);
  EXPECT_FALSE(gui::IsWindow(kMcsProgressWindow));
}

// The list's close box (which clicks its Cancel, as in the program) and its Cancel, clicked
// while "Read again" reads the locos' data, end the reading as a stop does (no loco is asked
// for after it) and close the list; nothing is refused.
TEST_F(McsList, TheCloseBoxDuringTheReadingEndsItAndClosesTheList) {
  const struct {
    const char* name;
    std::function<bool()> give;
  } ends[] = {
      {"the close box", [] { return gui::test::CloseBox(kMcsListWindow); }},
      {"Cancel", [] { return gui::test::Click(kMcsListCancel); }},
  };
  StationClock slow{FakeClock::clock.now, SlowSleep};
  Station_ClockOverride = &slow;
  ASSERT_TRUE(Tools_LoadLanguage(1, std::string(WVT_BUILD_DIR) + "/"));
  gui::OpenWindow(0, 0, 0, 800, 600, "main", gui::WindowSystemMenu);
  for (int i = 0; i < 6; i++) st.sim.locos.push_back({"Lok " + std::to_string(i), 10 + i, 0xC010u + uint32_t(i), 16 + i, "dcc", 0});
  // The waits act on the stops and a dialog's close box clicks its Cancel, as in the program.
  gui::SetStopInput(System_IsStopInput);
  gui::SetCancelCaptions([] { return std::vector<std::string>{Lang(558), Lang(618)}; });
  for (const auto& end : ends) {
    SCOPED_TRACE(end.name);
    CommLog_Rows[0].clear();
    int queriesAtClose = -1;
    ClickSettledWhenShown(kMcsListWindow, kMcsListRead);
    gui::test::StepWhenShown(kMcsProgressWindow, [&] {
      if (!gui::IsGadget(kMcsProgressBar) || gui::GetGadgetState(kMcsProgressBar) < 1) return false;
      queriesAtClose = st.sim.Count(kMcsConfigQuery);
      EXPECT_TRUE(end.give());
      return true;
    });
    // The list stood on once the reading was over: Cancel ends it, so that the test ends.
    bool stood = false;
    gui::test::StepWhenShown(kMcsListWindow, [&] {
      if (System_TransferRuns()) return false;
      stood = true;
      return ClickSettled(kMcsListCancel);
    });
    EXPECT_EQ(MCS_LocoListDialog(), 0);
    gui::test::ClearSteps();
    EXPECT_FALSE(stood) << "the list stood after the reading";
    EXPECT_GT(queriesAtClose, 0) << "not given during the reading";
    EXPECT_FALSE(gui::IsWindow(kMcsListWindow));
    EXPECT_FALSE(gui::IsWindow(kMcsProgressWindow));
    // The query in flight may end; no loco is asked for after it.
    EXPECT_LE(st.sim.Count(kMcsConfigQuery), queriesAtClose + 2);
    for (const CommLogRow& r : CommLog_Rows[0]) EXPECT_FALSE(Has(r.text, Lang(kTextNotCarriedOut))) << r.text;
  }
  Station_ClockOverride = &FakeClock::clock;
  gui::SetStopInput(nullptr);
  gui::SetCancelCaptions(nullptr);
}

TEST_F(McsList, InformationWindow) {
  ASSERT_TRUE(Tools_LoadLanguage(1, std::string(WVT_BUILD_DIR) + "/"));
  gui::OpenWindow(0, 0, 0, 800, 600, "main", gui::WindowSystemMenu);
  std::vector<std::string> rows;
  Test_WhenShown(kMcsInfoWindow, kMcsInfoClose, [&] {
    for (int i = 0; i < gui::CountGadgetItems(kMcsInfoGrid); i++)
      rows.push_back(gui::GetGadgetItemText(kMcsInfoGrid, i, 0) + "=" + gui::GetGadgetItemText(kMcsInfoGrid, i, 1));
    gui::test::Pump(50);
    EXPECT_TRUE(gui::test::GrabWindow(kMcsInfoWindow, Shot("cs2_info_window.png")));
    gui::test::Click(kMcsInfoClose);
  });
  MCS_InfoWindow();
  ASSERT_EQ(rows.size(), 7u);
  EXPECT_EQ(rows[0], Lang(1262) + "=Central Station 3");
  EXPECT_EQ(rows[1], Lang(1263) + "=60226");
  EXPECT_EQ(rows[2], Lang(1264) + "=123456");
  EXPECT_EQ(rows[3], "CS " + Lang(932) + "=2.5");
  EXPECT_EQ(rows[4], "CS UID=0x63733301");
  EXPECT_EQ(rows[5], "GFP " + Lang(932) + "=3.1");
  EXPECT_EQ(rows[6], "GFP UID=0x47465003");
}

struct McsTestWindow : ::testing::Test {
  FakeCs2 st;
  void SetUp() override {
    gui::OpenWindow(0, 0, 0, 800, 600, "main", gui::WindowSystemMenu);
    Settings.mcs_use = 0;
  }
  void TearDown() override { gui::test::Reset(); }
  static bool RunOn() {
    FakeClock::now_ms += 250;
    return !gui::IsGadgetHidden(kMcsTestStart) && gui::CountGadgetItems(kMcsTestList) > 0;
  }
};

TEST_F(McsTestWindow, RunsAllStepsAndRestoresTheSetting) {
  ASSERT_TRUE(Tools_LoadLanguage(1, std::string(WVT_BUILD_DIR) + "/"));
  std::vector<std::string> rows;
  int useDuringRun = -1;
  gui::test::ClickWhenShown(kMcsTestStart);
  gui::test::StepWhenShown(kMcsTestWindow, [&] {
    useDuringRun = Settings.mcs_use;
    return RunOn();
  });
  Test_WhenShown(kMcsTestWindow, kMcsTestClose, [&] {
    for (int i = 0; i < gui::CountGadgetItems(kMcsTestList); i++)
      rows.push_back(gui::GetGadgetItemText(kMcsTestList, i, 0) + " | " + gui::GetGadgetItemText(kMcsTestList, i, 1));
    gui::test::Pump(50);
    EXPECT_TRUE(gui::test::GrabWindow(kMcsTestWindow, Shot("cs2_test_window.png")));
    gui::test::Click(kMcsTestClose);
  });
  MCS_TestDialog();
  ASSERT_EQ(rows.size(), 15u);
  EXPECT_EQ(rows[4], "Connection to the CS2/3 | ok");
  EXPECT_EQ(rows[5], "CS2/3 Ping 1 PC->CS2/3 (15731) | ok");
  EXPECT_EQ(rows[14], "CS2/3 Ping 10 PC->CS2/3 (15731) | ok");
  EXPECT_EQ(useDuringRun, 1);
  EXPECT_EQ(Settings.mcs_use, 0);
  EXPECT_EQ(CS_Interface.link_open, 0) << "the run closes its link";
  EXPECT_EQ(st.tcp->closes, 1);
}

// The user starts a run and presses the stop button while the connect is still
// pending: the wait ends at once, the connect fails and its socket is closed.
TEST_F(McsTestWindow, CancelEndsTheConnectWait) {
  ASSERT_TRUE(Tools_LoadLanguage(1, std::string(WVT_BUILD_DIR) + "/"));
  Test_DebugLog log;
  st.tcp->accept_after_ms = -1;
  st.tcp->act_after_ms = 500;
  int64_t pressed = 0;
  st.tcp->act = [&] {
    pressed = Station_NowMs();
    EXPECT_TRUE(gui::test::Click(kGadgetCancel));
  };
  std::vector<std::string> rows;
  ClickSettledWhenShown(kMcsTestWindow, kMcsTestStart);
  // The echo rows come a second apart; the clock stands still once the connect has begun.
  gui::test::StepWhenShown(kMcsTestWindow, [&] {
    if (!st.tcp->ip.empty()) return true;
    FakeClock::now_ms += 250;
    return false;
  });
  // Once the run has stopped the user reads the rows and closes the window.
  gui::test::StepWhenShown(kMcsTestWindow, [&] {
    if (gui::IsGadgetHidden(kMcsTestStart)) return false;
    for (int i = 0; i < gui::CountGadgetItems(kMcsTestList); i++)
      rows.push_back(gui::GetGadgetItemText(kMcsTestList, i, 0) + " | " + gui::GetGadgetItemText(kMcsTestList, i, 1));
    EXPECT_TRUE(gui::IsGadgetHidden(kGadgetCancel));
    EXPECT_TRUE(ClickSettled(kMcsTestClose));
    return true;
  });
  MCS_TestDialog();
  ASSERT_GT(pressed, 0) << "the connect waited";
  EXPECT_LE(Station_NowMs() - pressed, 2) << "the wait ends at the next step";
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[4], "Connection to the CS2/3 | error");
  EXPECT_EQ(System_UserAbort, 1);
  EXPECT_EQ(st.tcp->open, 0);
  EXPECT_EQ(st.tcp->closes, 1) << "the socket of the abandoned connect is closed";
  EXPECT_EQ(CS_Interface.online, 0);
  EXPECT_EQ(CS_Interface.link_open, 0);
  EXPECT_EQ(Settings.mcs_use, 0);
  EXPECT_TRUE(Has(log.Text(), "MCS_Open_Interface LAN 127.0.0.1 ... open network connection user abort !"));
  EXPECT_TRUE(Has(log.Text(), "Connection to the CS2/3 => error"));
  EXPECT_FALSE(Has(log.Text(), "-->>")) << "nothing is sent";
  EXPECT_EQ(CommLogText(1, 0), "CS2/3 127.0.0.1 open  ... user abort !");
  EXPECT_EQ(CommLogLed(1, 0), 0);
}

// Whichever way the user leaves the window, before or during a run, the setting
// is theirs again and a link the run opened is closed.
TEST_F(McsTestWindow, EveryWayOutRestoresTheSetting) {
  struct Row {
    int use, run;
    bool closeBox;
    const char* what;
  } rows[] = {
      {0, 0, true, "close box, no run"},
      {1, 0, false, "close button, no run, the station chosen"},
      {0, 1, true, "close box during the pings"},
      {0, 1, false, "close button during the pings"},
  };
  for (const Row& r : rows) {
    Settings.mcs_use = r.use;
    const int closes = st.tcp->closes;
    if (r.run) {
      ClickSettledWhenShown(kMcsTestWindow, kMcsTestStart);
      gui::test::StepWhenShown(kMcsTestWindow, [] {
        FakeClock::now_ms += 250;
        return gui::CountGadgetItems(kMcsTestList) >= 7;
      });
    }
    if (r.closeBox)
      gui::test::CloseBoxWhenShown(kMcsTestWindow);
    else
      ClickSettledWhenShown(kMcsTestWindow, kMcsTestClose);
    MCS_TestDialog();
    EXPECT_EQ(Settings.mcs_use, r.use) << r.what;
    EXPECT_EQ(CS_Interface.link_open, 0) << r.what;
    EXPECT_EQ(st.tcp->open, 0) << r.what;
    EXPECT_EQ(st.tcp->closes - closes, r.run) << r.what;
    EXPECT_FALSE(gui::IsWindow(kMcsTestWindow)) << r.what;
    EXPECT_FALSE(gui::IsWindowDisabled(0)) << r.what;
  }
}

TEST_F(McsTestWindow, FailedConnectEndsTheRunWithoutPings) {
  st.sim.answer_pings = 0;
  std::vector<std::string> rows;
  gui::test::ClickWhenShown(kMcsTestStart);
  gui::test::StepWhenShown(kMcsTestWindow, [] { return RunOn(); });
  Test_WhenShown(kMcsTestWindow, kMcsTestClose, [&] {
    for (int i = 0; i < gui::CountGadgetItems(kMcsTestList); i++) rows.push_back(gui::GetGadgetItemText(kMcsTestList, i, 1));
    gui::test::Click(kMcsTestClose);
  });
  MCS_TestDialog();
  ASSERT_EQ(rows.size(), 5u);
  EXPECT_EQ(rows[4], "error");
  EXPECT_EQ(Settings.mcs_use, 0);
}

}  // namespace
