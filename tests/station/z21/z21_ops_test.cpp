// Z21 loco, CV, programming-track and turnout operations against the simulated
// station.

#include <gtest/gtest.h>

#include <functional>

#include "base/settings.h"
#include "station/core/station_hooks.h"
#include "config/model/cv_set.h"
#include "gui/testdriver/testdriver.h"
#include "sim/vk40_fixture.h"
#include "sim/z21_sim.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "station/transport/station_clock.h"
#include "station/z21/z21.h"
#include "support/debug_log.h"

namespace {

struct Z21Ops : ::testing::Test {
  FakeZ21 st;
  void SetUp() override {
    ASSERT_EQ(st.Connect(), 1);
    RocoZ21_DrainInput();
    Loco_State.address = 3;
  }
  void TearDown() override { gui::test::Reset(); }
  // Packets of LAN_X messages sent from index `from` on, as hex.
  std::vector<std::string> SentX(size_t from, uint8_t xheader) {
    std::vector<std::string> out;
    for (size_t i = from; i < st.sim.received.size(); i++) {
      const std::string& p = st.sim.received[i];
      if (p.size() > 4 && uint8_t(p[2]) == 0x40 && uint8_t(p[4]) == xheader) out.push_back(Hex(p));
    }
    return out;
  }
};

TEST_F(Z21Ops, ProgrammingTrackReadSkipsAStaleResult) {
  Test_DebugLog log;
  st.sim.cvs[1] = 3;
  st.sim.cv_other_first = 1;  // a late result for CV2 arrives first
  size_t from = st.sim.received.size();
  int adr = 0, value = 0;
  ASSERT_EQ(System_ReadCV(adr, 1, value), 1);
  EXPECT_EQ(value, 3);
  EXPECT_EQ(SentX(from, 0x23), std::vector<std::string>{"09 00 40 00 23 11 00 00 32"});
  EXPECT_EQ(CS_Interface.prog_track_active, 1);
  EXPECT_NE(log.Text().find("result for cv=2 while waiting for cv=1 skipped"), std::string::npos);
  EXPECT_NE(log.Text().find("-> cv=1 v=3 r=0 ok !!!!!!!!!!"), std::string::npos);
}

TEST_F(Z21Ops, ProgrammingTrackIsLeftFourSecondsAfterItsLastUse) {
  int adr = 0, value = 0;
  ASSERT_EQ(System_ReadCV(adr, 8, value), 1);
  size_t from = st.sim.received.size();
  FakeClock::now_ms += 3900;
  System_Poll(0, 0);
  EXPECT_EQ(CS_Interface.prog_track_active, 1);
  FakeClock::now_ms += 200;
  System_Poll(0, 0);
  EXPECT_EQ(CS_Interface.prog_track_active, 0);
  EXPECT_EQ(RocoZ21_ProgUse, 0);
  EXPECT_TRUE(SentX(from, 0x21).empty()) << "leaving switches no track power";
}

// After a read on the programming track the program never switches the track on by itself:
// not when the user switched it off, nor when another client did, nor when the mode times out,
// nor before a loco command. A power off, the user's or the station's, ends the mode at once.
TEST_F(Z21Ops, TheTrackIsNeverSwitchedOnByTheProgram) {
  const struct {
    const char* name;
    std::function<void()> after;
    bool modeEnds;  // the programming mode has ended right after it
  } cases[] = {
      {"the user's power off", [] { System_TrackPwr(0); }, true},
      {"another client's power off", [this] { st.udp->Push(Z21Sim::X({0x61, 0x00})); System_Poll(0, 0); }, true},
      {"a stop of the cab's loco",
       [] {
         LocoStateRecord stop = Loco_State;
         stop.stop = 1;
         stop.speed = 0;
         stop.drive_set = kDriveSpeed;
         RocoZ21_LocoControl(stop, Loco_State);
       },
       true},
      {"nothing", [] {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int adr = 0, value = 0;
    ASSERT_EQ(System_ReadCV(adr, 8, value), 1);
    ASSERT_EQ(CS_Interface.prog_track_active, 1);
    const size_t from = st.sim.received.size();
    c.after();
    EXPECT_EQ(CS_Interface.prog_track_active, c.modeEnds ? 0 : 1);
    for (int i = 0; i < 10; i++) {
      FakeClock::now_ms += 1000;
      System_Poll(0, 0);
    }
    EXPECT_EQ(CS_Interface.prog_track_active, 0);
    for (const std::string& p : SentX(from, 0x21)) EXPECT_NE(p, "07 00 40 00 21 81 A0") << "track on";
  }
}

// The time to leave the programming mode counts from the end of an access: a read that waited
// its whole time-out stays in the mode for the next try of the same CV.
TEST_F(Z21Ops, ATimedOutReadStaysInProgrammingModeForTheNextTry) {
  st.sim.cv_answer = 0;
  Settings.z21_prog_read = kZ21ProgLeaveMs;
  int adr = 0, value = 0;
  EXPECT_EQ(System_ReadCV(adr, 7, value), 0);
  const size_t from = st.sim.received.size();
  System_Poll(0, 0);
  EXPECT_TRUE(SentX(from, 0x21).empty()) << "the mode was left";
  EXPECT_EQ(CS_Interface.prog_track_active, 1);
}

// A station restarted within the keep-alive's period no longer holds the client's broadcasts
// nor the cab's loco: the next keep-alive finds it out, the program logs on again, and the cab
// reads its loco anew and shows what the fresh station holds.
TEST_F(Z21Ops, ARestartedStationIsNoticedAndTheLocoReadAgain) {
  st.sim.locos[3].drive = 0x90;  // forward, step 15
  st.sim.locos[3].fn[0] = 0x10;  // F0 on
  System_GetLoco();
  ASSERT_EQ(Loco_State.speed, 15 * 8);
  ASSERT_EQ(Loco_State.fn[0], 1);
  st.sim.Restart();
  for (int i = 0; i < 3; i++) {
    FakeClock::now_ms += kZ21KeepAliveMs + 10;
    System_Poll(0, 0);
  }
  EXPECT_EQ(st.sim.flags, kZ21BroadcastFlags) << "logged on again";
  EXPECT_EQ(Loco_State.speed, 0);
  EXPECT_EQ(Loco_State.fn[0], 0);
  EXPECT_FALSE(Loco_FunctionUnknown(Loco_State, 0));
}

TEST_F(Z21Ops, NackFailsTheAccess) {
  Test_DebugLog log;
  st.sim.cv_nack = 1;
  int adr = 0, value = 99;
  int64_t t0 = Station_NowMs();
  EXPECT_EQ(System_ReadCV(adr, 1, value), 0);
  EXPECT_LT(Station_NowMs() - t0, 1000) << "the station's error ends the wait";
  EXPECT_NE(log.Text().find("-> error ! (t="), std::string::npos);
  EXPECT_NE(log.Text().find("-> abort !"), std::string::npos);
  EXPECT_EQ(System_WriteCV(adr, 1, 3), 0);
  EXPECT_EQ(CS_Interface.cv_wait, 0);
}

TEST_F(Z21Ops, SilenceTimesOut) {
  Test_DebugLog log;
  st.sim.cv_answer = 0;
  Settings.z21_prog_read = 1500;
  int adr = 0, value = 0;
  int64_t t0 = Station_NowMs();
  EXPECT_EQ(System_ReadCV(adr, 7, value), 0);
  EXPECT_GE(Station_NowMs() - t0, 1500);
  EXPECT_LT(Station_NowMs() - t0, 1700);
  EXPECT_NE(log.Text().find("-> timeout ! (cv=7)"), std::string::npos);
}

TEST_F(Z21Ops, MainReadsTwiceAndTheLastCounts) {
  Test_DebugLog log;
  Test_SetPoM(1);
  st.sim.read_script = {5, 6};
  size_t from = st.sim.received.size();
  int adr = 3, value = 0;
  ASSERT_EQ(System_ReadCV(adr, 29, value), 1);
  EXPECT_EQ(value, 6);
  EXPECT_EQ(SentX(from, 0xE6), (std::vector<std::string>{"0C 00 40 00 E6 30 C0 03 E4 1C 00 ED",
                                                         "0C 00 40 00 E6 30 C0 03 E4 1C 00 ED"}));
  EXPECT_NE(log.Text().find("-> adr=3 cv=29 v=6 r=1 ok !!!!!!!!!! (t="), std::string::npos);
  EXPECT_NE(log.Text().find(" ==>> 5 <> 6??????????????"), std::string::npos);
  EXPECT_EQ(CS_Interface.prog_track_active, 0) << "the main never enters service mode";
}

TEST_F(Z21Ops, MainWriteNeedsNoAnswerUnlessVerified) {
  Test_DebugLog log;
  Test_SetPoM(1);
  st.sim.silent = 1;
  int adr = 3;
  EXPECT_EQ(System_WriteCV(adr, 29, 6), 1);
  EXPECT_EQ(Hex(st.sim.received.back()), "0C 00 40 00 E6 30 C0 03 EC 1C 06 E3");
  EXPECT_NE(log.Text().find("done ! adr=3 cv=29 v=6)"), std::string::npos);
  st.sim.silent = 0;
  Settings.z21_pom_write_verify = 1;
  EXPECT_EQ(System_WriteCV(adr, 29, 6), 1) << "read back as written";
  st.sim.read_script = {6, 7};  // the decoder did not take it
  EXPECT_EQ(System_WriteCV(adr, 29, 6), 0);
}

TEST_F(Z21Ops, ProgrammingTrackWrite) {
  Test_DebugLog log;
  size_t from = st.sim.received.size();
  int adr = 0;
  ASSERT_EQ(System_WriteCV(adr, 1, 3), 1);
  EXPECT_EQ(SentX(from, 0x24), std::vector<std::string>{"0A 00 40 00 24 12 00 00 03 35"});
  EXPECT_EQ(st.sim.cvs[1], 3);
  EXPECT_NE(log.Text().find("-> ok (cv=1 v=3)"), std::string::npos);
}

// A result for the CV with another value (a late read of it, once or repeated) is not the
// write's answer: the write counts only with its own result, and fails where the station
// refuses it.
TEST_F(Z21Ops, AProgrammingTrackWriteTakesOnlyItsOwnResult) {
  const struct {
    const char* what;
    std::vector<int> stale;
    int nack, expected;
  } rows[] = {
      {"a late read before the refusal", {200}, 1, 0},
      {"a late read twice before the refusal", {200, 200}, 1, 0},
      {"a late read before the write's own result", {200}, 0, 1},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    st.sim.cv_stale_first = r.stale;
    st.sim.cv_nack = r.nack;
    int adr = 0;
    EXPECT_EQ(System_WriteCV(adr, 1, 3), r.expected);
    RocoZ21_DrainInput();
  }
}

// Another loco's report does not end the wait for the driven loco's: the functions follow the
// drive once the station reported this loco.
TEST_F(Z21Ops, ADriveWaitsForItsOwnLocosReport) {
  Loco_State.drive_known = 1;
  for (int f = 0; f < 32; f++) Loco_State.fn_sent[f] = 0;
  st.sim.loco_info_other_first = 1;
  st.sim.loco_info_delay_ms = 300;
  const int64_t t0 = Station_NowMs();
  RocoZ21_SetLoco(Loco_State, Loco_State);
  EXPECT_GE(Station_NowMs() - t0, 600) << "the drive's and the functions' reports awaited";
}

TEST_F(Z21Ops, DriveKeepsTheStepInsideTheMode) {
  // As after a read the station answered: the drive and every function known.
  Loco_State.drive_known = 1;
  for (int f = 0; f < 32; f++) Loco_State.fn_sent[f] = 0;
  Loco_State.steps_code = 2;
  Loco_State.speed = 29 * 8;
  Loco_State.fn[0] = Loco_State.fn[4] = 1;
  size_t from = st.sim.received.size();
  RocoZ21_SetLoco(Loco_State, Loco_State);
  EXPECT_EQ(SentX(from, 0xE4).size(), 7u);
  EXPECT_EQ(SentX(from, 0xE4)[0], "0A 00 40 00 E4 12 00 03 9F 6A");
  EXPECT_EQ(SentX(from, 0xE4)[1], "0A 00 40 00 E4 20 00 03 18 DF");
  EXPECT_EQ(Loco_State.speed, 29 * 8) << "the station's echo is not copied while driving";
  EXPECT_EQ(RocoZ21_DriveBusy, 0);
}

TEST_F(Z21Ops, LocoReadTakesOnlyTheLocoAsked) {
  st.sim.loco_info_other_first = 1;
  st.sim.locos[3].drive = 0x90;  // forward, step 15 of 128
  st.sim.locos[4].drive = 0x05;
  System_GetLoco();
  EXPECT_EQ(Loco_State.address, 3);
  EXPECT_EQ(Loco_State.speed, 15 * 8);
  EXPECT_EQ(Loco_State.direction, 0);
}

TEST_F(Z21Ops, TurnoutPulseAndReport) {
  size_t from = st.sim.received.size();
  int64_t t0 = Station_NowMs();
  std::string calls;
  auto saved = Station_Hooks.turnout_state;
  Station_Hooks.turnout_state = [&](int address, int position) {
    calls += "(" + std::to_string(address) + "," + std::to_string(position) + ")";
  };
  RocoZ21_Switch(1, 1);
  EXPECT_EQ(SentX(from, 0x53), (std::vector<std::string>{"09 00 40 00 53 00 04 89 DE", "09 00 40 00 53 00 04 81 D6"}));
  EXPECT_EQ(Station_NowMs() - t0, kZ21TurnoutPulseMs);
  RocoZ21_DrainInput();
  EXPECT_EQ(calls, "(1,1)");
  Station_Hooks.turnout_state = saved;
}

TEST_F(Z21Ops, ProgrammingModeStartedElsewhereIsTakenOver) {
  Test_DebugLog log;
  st.udp->Push(Unhex("07 00 40 00 61 02 63"));
  RocoZ21_DrainInput();
  ASSERT_EQ(CS_Interface.prog_state, 1);
  int adr = 0, value = 0;
  EXPECT_EQ(System_ReadCV(adr, 1, value), 1);
  EXPECT_NE(log.Text().find("=> prog track blocked by other !"), std::string::npos);
}

TEST(Z21Udp, RangeReadOverLoopback) {
  Station_TestReset();
  Z21Sim sim;
  for (int cv = 1; cv <= 8; cv++) sim.cvs[cv] = 10 + cv;
  Z21UdpSim udp(sim);
  ASSERT_TRUE(udp.ok());
  Net_PingOverride = Z21Test_PingOk;
  Test_AnswerMessages(true);
  Settings.z21_lan = udp.ip();
  Settings.z21_use = 1;
  open_com(3);
  ASSERT_EQ(CS_Interface.online, 1);
  int adr = 0;
  for (int cv = 1; cv <= 8; cv++) {
    int value = 0;
    EXPECT_EQ(System_ReadCVPaged(adr, cv, value, 0, 1), 1) << cv;
  }
  for (int cv = 1; cv <= 8; cv++) {
    EXPECT_EQ(CV_Values[size_t(cv)], std::to_string(10 + cv));
    EXPECT_EQ(CV_State[size_t(cv)], kCvStateRead);
  }
  System_Close();
  // The simulator takes the log off in its own thread.
  for (int i = 0; i < 100 && sim.Count(0x30) == 0; i++) Station_SleepMs(10);
  Net_PingOverride = nullptr;
  Test_AnswerMessages(false);
  std::lock_guard<std::mutex> lock(sim.mu);
  EXPECT_EQ(Hex(sim.received.back()), "04 00 30 00");
}

}  // namespace
