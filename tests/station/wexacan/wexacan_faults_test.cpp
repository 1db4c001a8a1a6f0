// The VK40 link under loss, floods and a vanished station, against the
// simulated station in-process on the fake clock.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "base/app_state.h"
#include "base/log.h"
#include "base/settings.h"
#include "gui/gui.h"
#include "sim/link_watch_run.h"
#include "sim/vk40_fixture.h"
#include "station/core/link_rules.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "station/wexacan/wexacan.h"
#include "support/temp_folder.h"

namespace {

constexpr int kMarkGadget = 4242;  // a gadget event standing for the user's input

int64_t Now() { return FakeClock::now_ms; }

// Pushes n datagrams the program must drop: from a foreign sender, or with
// `mixed` every other one from the station but cut short.
void Flood(FakeVk40& st, int n, bool mixed) {
  std::vector<uint8_t> status(14, 0);
  std::string foreign = st.sim.Datagram(0x18, 0x00, 0, 0xC001, status);
  for (int i = 0; i < n; i++) {
    if (!mixed || i % 2)
      st.udp->Push(foreign, 0, "127.0.0.2");
    else
      st.udp->Push(Unhex("0E 00 00 00 18 00 01 C0 00 00"));
  }
}

// Takes every pending window event; the number of marks among them.
int TakeMarks() {
  int marks = 0;
  for (gui::Event e = gui::WaitWindowEvent(0); e.kind != gui::EventKind::None; e = gui::WaitWindowEvent(0))
    if (e.kind == gui::EventKind::Gadget && e.gadget == kMarkGadget) marks++;
  return marks;
}

int CountLines(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = 0; (at = text.find(part, at)) != std::string::npos; at += part.size()) n++;
  return n;
}

TEST(WexacanFaults, ProgrammingModeIsMarkedOnlyWhenTheStationConfirmedIt) {
  FakeVk40 st;
  st.sim.require_prog_mode = 1;
  st.sim.cvs[8] = 13;
  ASSERT_EQ(st.Connect(), 1);
  int value = 0, abort = 0;
  ASSERT_EQ(WEXACAN_ReadCV(0, 8, value, abort), 1);
  EXPECT_EQ(CS_Interface.prog_track_active, 1);
  // The mode exchange is lost: the question and the setting, and both again on the repeat
  // of the refused access.
  WEXACAN_ProgTrack(0);
  st.sim.drop_next[0x1600] = 4;
  EXPECT_EQ(WEXACAN_ReadCV(0, 8, value, abort), 0);
  EXPECT_EQ(CS_Interface.prog_track_active, 0);
  // The next access asks for the mode again and goes through.
  int asked = st.sim.Count(0x16, 0x00);
  EXPECT_EQ(WEXACAN_ReadCV(0, 8, value, abort), 1);
  EXPECT_EQ(value, 13);
  EXPECT_EQ(st.sim.Count(0x16, 0x00), asked + 2);
}

// The station restarted while the program stayed connected and took the mode as still
// entered: the access it refuses as outside programming mode (0xF3) enters the mode again
// and is repeated once, so the user's one action goes through. A station that cannot be
// put into the mode gets that one repeat only.
TEST(WexacanFaults, AnAccessRefusedOutsideProgrammingModeEntersItAgainAndIsRepeatedOnce) {
  struct Row {
    const char* what;
    int cmd;              // the access's request
    int mode_lost;        // the mode settings after the restart are lost
    int result, tries;    // the access's result and its requests sent (one retry each)
  } rows[] = {
      {"read after a restart", 0x08, 0, 1, 3},  // refused, then the read and its check
      {"write after a restart", 0x09, 0, 1, 2},
      {"read, the mode not taken", 0x08, 1, 0, 2},
      {"write, the mode not taken", 0x09, 1, 0, 2},
  };
  for (const Row& row : rows) {
    FakeVk40 st;
    st.sim.require_prog_mode = 1;
    st.sim.cvs[31] = 5;
    Settings.vk40_cv_prog_read_retry = 1;
    Settings.vk40_cv_prog_write_retry = 1;
    ASSERT_EQ(st.Connect(), 1) << row.what;
    int value = 0, abort = 0;
    ASSERT_EQ(WEXACAN_ReadCV(0, 31, value, abort), 1) << row.what;
    ASSERT_EQ(CS_Interface.prog_track_active, 1) << row.what;
    st.sim.Restart();
    if (row.mode_lost) st.sim.drop_next[0x1600] = 100;
    const int before = st.sim.Count(0x16, row.cmd);
    const int result = row.cmd == 0x08 ? WEXACAN_ReadCV(0, 31, value, abort) : WEXACAN_WriteCV(0, 31, 7, abort);
    EXPECT_EQ(result, row.result) << row.what;
    EXPECT_EQ(st.sim.Count(0x16, row.cmd) - before, row.tries) << row.what;
    if (!row.result) continue;
    EXPECT_EQ(st.sim.prog_mode, 4) << row.what;
    EXPECT_EQ(CS_Interface.prog_track_active, 1) << row.what;
    if (row.cmd == 0x08) EXPECT_EQ(value, 5) << row.what;
    else EXPECT_EQ(st.sim.cvs[31], 7) << row.what;
  }
}

TEST(WexacanFaults, StationErrorEndsTheTryAtOnce) {
  struct Row {
    const char* what;
    std::function<int()> access;
  } rows[] = {
      {"read", [] {
         Settings.vk40_cv_prog_read_retry = 1;
         int value = 0;
         return WEXACAN_ReadCV(0, 8, value, System_UserAbort);
       }},
      {"write", [] {
         Settings.vk40_cv_prog_write_retry = 1;
         return WEXACAN_WriteCV(0, 8, 3, System_UserAbort);
       }},
  };
  for (const Row& row : rows) {
    FakeVk40 st;
    ASSERT_EQ(st.Connect(), 1) << row.what;
    // The station refuses every access (0xF2: no decoder on the track).
    st.sim.cv_refused_state = 0xF2;
    int64_t t0 = Now();
    EXPECT_EQ(row.access(), 0) << row.what;
    EXPECT_LT(Now() - t0, 100) << row.what;  // not two full time-outs
    EXPECT_EQ(st.sim.Count(0x16, row.what[0] == 'r' ? 0x08 : 0x09), 2) << row.what;  // the retry still ran
    EXPECT_EQ(CS_Interface.cv_wait, 0) << row.what;
  }
}

TEST(WexacanFaults, FloodNeitherStretchesAWaitNorFillsTheLog) {
  const std::string log = Test_MakeTempFolder() + "/wvtdebug.log";
  FakeVk40 st;
  ASSERT_EQ(st.Connect(), 1);
  int adr = 0, value = 0;
  ASSERT_EQ(System_ReadCVPaged(adr, 1, value, 0, 1), 1);  // programming mode on
  st.udp->receive_cost_us = 600;  // 10,000 datagrams are 6 s of work
  Flood(st, 10000, true);
  Log_ResetState();
  Log_Open("flood", log);
  // The acknowledgement queues behind the flood: the write waits its 2000 ms.
  int64_t t0 = Now();
  EXPECT_EQ(System_WriteCV(adr, 31, 0), 0);
  EXPECT_GE(Now() - t0, 2000);
  EXPECT_LE(Now() - t0, 2100);
  EXPECT_GT(st.udp->Pending(), 5000);
  Log_ResetState();
  // A few single lines and one summary per second (about 2 s of flood).
  const std::string text = Test_ReadFile(log);
  EXPECT_GE(CountLines(text, " dropped"), kDropLinesPerSecond);
  EXPECT_LE(CountLines(text, " dropped"), 4 * (kDropLinesPerSecond + 1));
  EXPECT_GE(CountLines(text, "more datagrams dropped"), 1);
}

TEST(WexacanFaults, WindowEventsAreTakenWhileAFloodArrives) {
  FakeVk40 st;
  ASSERT_EQ(st.Connect(), 1);
  st.udp->receive_cost_us = 600;
  Flood(st, 10000, false);
  gui::ClearEvents();
  int turns = 0, marks = 0;
  int64_t longest = 0;
  // The main loop's turn: serve the link, then take the window's events.
  while (st.udp->Pending() > 0 && turns < 20000) {
    gui::PostGadgetEvent(0, kMarkGadget, 0);
    int64_t t0 = Now();
    System_Poll(0, 0);
    longest = std::max(longest, Now() - t0);
    marks += TakeMarks();
    turns++;
  }
  EXPECT_EQ(st.udp->Pending(), 0);
  EXPECT_EQ(marks, turns);
  EXPECT_GT(turns, 100);                       // the flood was spread over many turns
  EXPECT_LE(longest, kReceiveMaxMs + 1);       // none of them held the loop up
  EXPECT_EQ(CS_Interface.online, 1);
}

TEST(WexacanFaults, ClosingWaitsOnlyForAStationThatStillAnswers) {
  struct Row {
    const char* what;
    int readFirst;    // a CV access set the programming mode
    int vanish;       // the station went silent 7 s before the close
    int leavesMode;   // the close asks the station to leave the mode
  } rows[] = {
      {"mode set, station answers", 1, 0, 1},
      {"mode set, station gone", 1, 1, 0},
      {"mode never set", 0, 0, 0},
  };
  for (const Row& row : rows) {
    FakeVk40 st;
    ASSERT_EQ(st.Connect(), 1) << row.what;
    int adr = 0, value = 0;
    if (row.readFirst) { ASSERT_EQ(System_ReadCVPaged(adr, 1, value, 0, 1), 1) << row.what; }
    if (row.vanish) {
      st.sim.silent = 1;
      FakeClock::now_ms += 7000;
    }
    gui::ClearEvents();
    gui::PostGadgetEvent(0, kMarkGadget, 0);
    int modes = st.sim.Count(0x16, 0x00);
    int64_t t0 = Now();
    System_Close();
    EXPECT_EQ(st.sim.Count(0x16, 0x00) - modes, row.leavesMode ? 2 : 0) << row.what;
    if (!row.leavesMode) { EXPECT_LT(Now() - t0, 10) << row.what; }
    EXPECT_EQ(st.sim.Count(0x0A, 0x07), 1) << row.what;  // logged off
    EXPECT_EQ(TakeMarks(), 1) << row.what;               // the user's input is still there
  }
}

TEST(WexacanFaults, FailedPingSendsNothingToStationIdZero) {
  FakeVk40 st;
  st.sim.answer_ping = 0;  // PORT OPEN is answered, the ping is not
  EXPECT_EQ(st.Connect(), 0);
  EXPECT_EQ(WEXACAN_StationNID, 0);
  EXPECT_EQ(st.sim.Count(0x0A, 0x07), 0);
  EXPECT_EQ(st.sim.Count(0x16, 0x00), 0);
  EXPECT_EQ(CS_Interface.link_open, 0);
}

// A link that loses a share of the station's answers is kept: each keep-alive has a whole
// period for its answer, and while none is answered more go out. A frozen station is still
// lost three periods after it was last heard, by the third unanswered keep-alive once that
// has waited its whole period.
TEST(WexacanFaults, ALossyLinkIsKeptAFrozenStationIsLost) {
  Test_ForEachLinkFault([](int lossPercent, bool frozen) {
    FakeVk40 st;
    ASSERT_EQ(st.Connect(), 1);
    st.udp->loss = {lossPercent, 7};
    st.sim.silent = frozen;
    Test_RunLinkWatch(frozen, kWexacanKeepAliveMs, [&] { return st.sim.Count(0x0A, 0x00); });
    if (!frozen) {
      EXPECT_GT(st.udp->loss.lost, 100);
    }
  });
}

TEST(WexacanFaults, SilentStationIsReportedLostAndReleased) {
  struct Row {
    const char* what;
    int silent;
    int unservedMs;  // the program did not serve the link this long first (a dialog without polls)
  } rows[] = {{"station gone", 1, 0}, {"station answers", 0, 0}, {"station answers, link unserved", 0, 20000}};
  for (const Row& row : rows) {
    FakeVk40 st;
    ASSERT_EQ(st.Connect(), 1) << row.what;
    EXPECT_NE(gui::GetWindowTitle(0).find("ONLINE"), std::string::npos) << row.what;
    st.sim.silent = row.silent;
    FakeClock::now_ms += row.unservedMs;
    int64_t t0 = Now();
    while (CS_Interface.online == 1 && Now() - t0 < 30000) {
      FakeClock::now_ms += 100;
      System_Poll(0, 0);
    }
    if (!row.silent) {
      EXPECT_EQ(CS_Interface.online, 1) << row.what;
      continue;
    }
    // Three keep-alive periods without a word from the station since the connect.
    EXPECT_GT(Now() - t0, 3 * kWexacanKeepAliveMs - 100) << row.what;
    EXPECT_LE(Now() - t0, 3 * kWexacanKeepAliveMs + 300) << row.what;
    EXPECT_EQ(CommLogText(1, 0), "VK40 link lost (no answer) !");
    EXPECT_EQ(CommLogLed(1, 0), 0);
    EXPECT_EQ(CS_Interface.link_open, 0);
    EXPECT_EQ(CS_Interface.system, 0);
    EXPECT_EQ(gui::GetWindowTitle(0).find("ONLINE"), std::string::npos);
    EXPECT_EQ(System_Poll(0, 0), 0);  // nothing left to serve
  }
}

// The link at its limit. A station that freezes just before a drive that waits for it is
// given up three periods after it was last heard: the keep-alive goes out while the drive
// waits. A station that answers a request sent just before that limit, 180 ms late, is kept
// and its answer taken.
TEST(WexacanFaults, AtTheLossLimitTheStationIsProbedWhileCommandsWaitAndALateAnswerIsTaken) {
  {
    FakeVk40 st;
    ASSERT_EQ(st.Connect(), 1);
    const int64_t heard = CS_Interface.heard_tick;
    st.sim.silent = 1;
    while (Now() - heard < kWexacanKeepAliveMs - 100) {
      FakeClock::now_ms += 10;
      System_Poll(0, 0);
    }
    LocoStateRecord command = Loco_State;
    command.speed = 200;
    command.drive_known = 1;
    WEXACAN_LocoControl(command, Loco_State);  // waits for the programming-mode answers
    while (CS_Interface.online == 1 && Now() - heard < 30000) {
      FakeClock::now_ms += 10;
      System_Poll(0, 0);
    }
    EXPECT_EQ(CS_Interface.online, 0);
    EXPECT_LE(Now() - heard, kLinkLostPeriods * kWexacanKeepAliveMs + 100);
  }
  {
    FakeVk40 st;
    st.sim.cvs[8] = 13;
    ASSERT_EQ(st.Connect(), 1);
    int value = 0, abort = 0;
    ASSERT_EQ(WEXACAN_ReadCV(0, 8, value, abort), 1);  // in programming mode from here on
    Test_ReadAtTheLossLimit(
        kWexacanKeepAliveMs, [&](int frozen) { st.sim.silent = frozen; }, [&] { st.sim.late_ms[0x1608] = 180; },
        [&](int& read) { return WEXACAN_ReadCV(0, 8, read, abort); });
  }
}

TEST(WexacanFaults, IdentityOfAnotherDeviceLeavesTheStationsOutputs) {
  FakeVk40 st;
  st.sim.app_code = 0x1001;  // a VK40EC: main output only
  // Another device on the station's bus announces itself after every answer.
  st.sim.also_send = {st.sim.Datagram(0x0A, 0x00, 2, 0x2005, {9, 9, 9, 9, 0x00, 0x10})};
  ASSERT_EQ(st.Connect(), 1);
  EXPECT_EQ(CS_Interface.name, "VK40EC");
  EXPECT_EQ(CS_Interface.outputs, 1);
  EXPECT_EQ(WEXACAN_AppCode, 0x1001);
}

TEST(WexacanFaults, DescriptionNamesTheStation) {
  struct Row {
    int portOpen;
    uint16_t appCode;
    const char* text;
  } rows[] = {
      {1, 0x1000, "VK40 01.29.0768 (31.12.2023)"},
      {0, 0x1000, "VK40 01.29.0768 (31.12.2023)"},
      {1, 0x1001, "VK40EC 01.29.0768 (31.12.2023)"},
      {0, 0x1001, "VK40EC 01.29.0768 (31.12.2023)"},
  };
  for (const Row& row : rows) {
    FakeVk40 st;
    st.sim.answer_port_open = row.portOpen;
    st.sim.app_code = row.appCode;
    ASSERT_EQ(st.Connect(), 1);
    EXPECT_EQ(System_DeviceText, row.text) << row.portOpen;
    EXPECT_EQ(App_State.connection_text, std::string(row.text) + "  ONLINE  (IP127.0.0.1)") << row.portOpen;
  }
}

TEST(WexacanFaults, ConnectionTestRefusesWhileOnline) {
  FakeVk40 st;
  ASSERT_EQ(st.Connect(), 1);
  size_t sent = st.sim.received.size();
  WEXACAN_TestDialog();
  EXPECT_EQ(Test_LastMessage, "T1522");
  EXPECT_EQ(CS_Interface.online, 1);
  EXPECT_EQ(CS_Interface.link_open, 1);
  EXPECT_EQ(st.sim.received.size(), sent);
}

}  // namespace
