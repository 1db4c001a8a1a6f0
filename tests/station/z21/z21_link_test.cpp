// The Z21 link against the simulated station: connect, detection, the receive
// handler, datagrams holding several packets or broken ones, keep-alive, close.

#include <gtest/gtest.h>

#include <vector>

#include "base/app_state.h"
#include "base/settings.h"
#include "sim/link_watch_run.h"
#include "sim/vk40_fixture.h"
#include "sim/z21_sim.h"
#include "station/core/station_hooks.h"
#include "station/core/link_rules.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "station/transport/station_clock.h"
#include "station/z21/z21.h"
#include "support/debug_log.h"

namespace {

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) n++;
  return n;
}

TEST(Z21Link, ConnectDetectsAndSubscribes) {
  FakeZ21 st;
  Test_DebugLog log;
  ASSERT_EQ(st.Connect(), 1);
  EXPECT_EQ(CommLogText(1, 3), "Z21 127.0.0.1 open  ... ok");
  EXPECT_EQ(CommLogText(1, 2), "Z21 ping ... ok");
  EXPECT_EQ(CommLogText(1, 1), "Detect system ... Z21 found");
  EXPECT_EQ(CommLogText(1, 0), "z21 weiss (ab 2013) 1.42  ONLINE  (IP127.0.0.1)");
  EXPECT_EQ(CS_Interface.system, 3);
  EXPECT_EQ(CS_Interface.outputs, 1);
  EXPECT_EQ(CS_Interface.functions, 31);
  EXPECT_EQ(st.sim.flags, 0x00040105u);
  EXPECT_EQ(st.sim.Count(0x85), 1);
  // The system state answered: currents read signed.
  RocoZ21_DrainInput();
  EXPECT_DOUBLE_EQ(CS_Interface.amps[0], 1.2);
  EXPECT_DOUBLE_EQ(CS_Interface.amps[1], -0.005);
  EXPECT_DOUBLE_EQ(CS_Interface.volts[0], 16.0);
  const std::string text = log.Text();
  EXPECT_NE(text.find("-->>[h=0010 n=4 :-]"), std::string::npos);
  EXPECT_NE(text.find("RocoZ21_DetectSys hardware=z21 weiss (ab 2013) software=1.42 142"), std::string::npos);
  System_Close();
  EXPECT_EQ(st.sim.Count(0x30), 1) << "log off";
  EXPECT_EQ(CS_Interface.link_open, 0);
}

TEST(Z21Link, HardwareAndFirmwareDecideTheDetection) {
  struct Row {
    uint32_t hw;
    uint8_t fwLow;
    int online, outputs;
    const char* name;
  } rows[] = {
      {0x203, 0x42, 1, 1, "z21 weiss (ab 2013)"},
      {0x200, 0x42, 1, 2, "Z21 schwarz (ab 2012)"},
      {0x999, 0x50, 1, 0, "Unknown"},
      {0x203, 0x41, 0, 1, ""},
  };
  for (const Row& r : rows) {
    FakeZ21 st;
    st.sim.hw_type = r.hw;
    st.sim.fw_low = r.fwLow;
    EXPECT_EQ(st.Connect(), r.online) << std::hex << r.hw;
    if (r.online) {
      EXPECT_EQ(CS_Interface.outputs, r.outputs);
      EXPECT_EQ(CS_Interface.name, r.name);
    } else {
      EXPECT_EQ(CommLogText(1, 2), "Detect system ... Z21 firmware too old/wrong ! Update firmware !");
      EXPECT_EQ(CommLogText(1, 1), "Z21 not detected !");
      EXPECT_EQ(CommLogLed(1, 1), 0);
      EXPECT_EQ(CS_Interface.link_open, 0);
      EXPECT_EQ(st.sim.Count(0x30), 1) << "the failed connect logs off";
    }
  }
}

TEST(Z21Link, PingAndSilence) {
  {
    // No echo facility on this machine: the connect goes on.
    FakeZ21 st;
    Net_PingOverride = Z21Test_PingNoFacility;
    EXPECT_EQ(st.Connect(), 1);
  }
  {
    FakeZ21 st;
    Net_PingOverride = Z21Test_PingTimeout;
    EXPECT_EQ(st.Connect(), 0);
    EXPECT_EQ(CommLogText(1, 1), "Z21 127.0.0.1 open  ... failed !");
    EXPECT_EQ(st.sim.received.size(), 0u);
  }
  {
    FakeZ21 st;
    st.sim.silent = 1;
    EXPECT_EQ(st.Connect(), 0);
    EXPECT_EQ(CommLogText(1, 1), "Z21 ping ... failed !");
  }
  {
    FakeZ21 st;
    Settings.z21_use = 0;
    EXPECT_EQ(RocoZ21_Connect(), 0);
    EXPECT_TRUE(st.sim.received.empty());
  }
}

struct Z21Online : ::testing::Test {
  FakeZ21 st;
  void SetUp() override {
    ASSERT_EQ(st.Connect(), 1);
    RocoZ21_DrainInput();
    Loco_State.address = 3;
  }
  void Receive(const std::string& hex, const std::string& from = "", int port = kZ21Port) {
    st.udp->Push(Unhex(hex), 0, from, port);
    RocoZ21_DrainInput();
  }
};

TEST_F(Z21Online, TurnoutReportsReachThePanel) {
  // The panel's report function, as the program sets it, records here.
  std::string calls;
  auto saved = Station_Hooks.turnout_state;
  Station_Hooks.turnout_state = [&](int address, int position) {
    calls += "(" + std::to_string(address) + "," + std::to_string(position) + ")";
  };
  struct Row {
    const char* hex;
    const char* call;
  } rows[] = {
      {"09 00 40 00 43 00 07 02 46", "(4,1)"},  // straight
      {"09 00 40 00 43 00 07 01 45", "(4,0)"},  // diverging
      {"09 00 40 00 43 00 07 00 44", ""},
      {"09 00 40 00 43 00 07 03 47", ""},
      {"09 00 40 00 43 00 07 02 47", ""},  // wrong checksum
  };
  for (const Row& r : rows) {
    calls.clear();
    Receive(r.hex);
    EXPECT_EQ(calls, r.call) << r.hex;
  }
  Station_Hooks.turnout_state = saved;
}

TEST_F(Z21Online, BroadcastsKeepTheRecord) {
  CSInterfaceRecord& c = CS_Interface;
  Receive("07 00 40 00 61 08 69");
  EXPECT_EQ(c.output_on[0], 2);
  Receive("07 00 40 00 61 00 61");
  EXPECT_EQ(c.output_on[0], 0);
  Receive("07 00 40 00 61 02 63");
  EXPECT_EQ(c.prog_state, 1) << "programming mode this program did not start";
  Receive("07 00 40 00 61 01 60");
  EXPECT_EQ(c.output_on[0], 1);
  EXPECT_EQ(c.prog_state, 0);
  Loco_State.speed = 80;
  c.status_dirty = 0;
  Receive("07 00 40 00 81 00 81");
  EXPECT_EQ(Loco_State.speed, 0);
  EXPECT_EQ(Loco_State.display_dirty, 1);
  EXPECT_EQ(c.status_dirty, 1);
  // System state: track off, programming mode.
  Receive("14 00 84 00 10 00 20 00 00 00 00 00 00 00 00 00 22 00 00 00");
  EXPECT_EQ(c.output_on[0], 0);
  EXPECT_DOUBLE_EQ(c.amps[0], 0.016);
  EXPECT_EQ(c.prog_state, 1);
  Receive("14 00 84 00 10 00 20 00 00 00 00 00 00 00 00 00 04 00 00 00");
  EXPECT_EQ(c.output_on[0], 2);
  EXPECT_EQ(c.prog_state, 0);
  // RailCom of the cab's loco, then of another one.
  Receive("11 00 88 00 03 00 00 00 00 00 00 00 00 00 00 2A 00");
  EXPECT_EQ(Loco_State.railcom_quality, 42);
  EXPECT_EQ(Loco_State.railcom_shown, 1);
  Receive("11 00 88 00 04 00 00 00 00 00 00 00 00 00 00 07 00");
  EXPECT_EQ(Loco_State.railcom_quality, 42);
}

TEST_F(Z21Online, ShortMessagesAreLoggedAndIgnored) {
  Test_DebugLog log;
  CS_Interface.amps[0] = 0.5;
  Receive("10 00 84 00 10 00 20 00 00 00 00 00 00 00 00 00");  // 12 bytes, CentralState missing
  EXPECT_DOUBLE_EQ(CS_Interface.amps[0], 0.5);
  Receive("0F 00 88 00 03 00 00 00 00 00 00 00 00 00 00");  // RailCom of 11 bytes
  EXPECT_EQ(Loco_State.railcom_shown, 0);
  Receive("0A 00 40 00 EF 00 03 04 90 78");  // LOCO_INFO without DB4
  EXPECT_EQ(Loco_State.speed, 0);
  EXPECT_EQ(Count(log.Text(), "too short"), 3);
}

TEST_F(Z21Online, LocoInfoOnlyForTheCabsLoco) {
  Loco_State.speed = 0;
  Receive("0E 00 40 00 EF 00 04 04 90 00 00 00 00 7F");  // loco 4
  EXPECT_EQ(Loco_State.address, 3);
  EXPECT_EQ(Loco_State.speed, 0);
  Receive("0E 00 40 00 EF 00 03 04 90 10 00 00 00 68");  // loco 3, step 15, F0
  EXPECT_EQ(Loco_State.speed, 15 * 8);
  EXPECT_EQ(Loco_State.fn[0], 1);
  EXPECT_EQ(Loco_State.display_dirty, 1);
}

TEST_F(Z21Online, DatagramsOfSeveralPacketsAndBrokenOnes) {
  Test_DebugLog log;
  // Three packets in one datagram of 60 bytes: all are handled.
  Receive("07 00 40 00 61 08 69 14 00 84 00 10 00 20 00 00 00 00 00 00 00 00 00 00 00 00 00 "
          "21 00 88 00 03 00 00 00 00 00 00 00 00 00 00 2A 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00 00");
  EXPECT_EQ(CS_Interface.output_on[0], 1) << "the system state came after the short circuit";
  EXPECT_EQ(Loco_State.railcom_quality, 42) << "the third packet";
  std::string text = log.Text();
  EXPECT_EQ(Count(text, "<-[h=0040 n=7 :61,08,69]"), 1);
  EXPECT_EQ(Count(text, "<-![h=0084"), 1);
  EXPECT_EQ(Count(text, "<-![h=0088"), 1);
  // A DataLen past the datagram: the packets before it count, the rest is dropped.
  Receive("07 00 40 00 61 00 61 30 00 40 00 61 01 60");
  EXPECT_EQ(CS_Interface.output_on[0], 0);
  EXPECT_NE(log.Text().find("DataLen does not fit at byte 7 of 14: 7 bytes dropped"), std::string::npos);
  // A wrong checksum: dropped, logged; the next packet is still taken.
  Receive("07 00 40 00 61 01 61 07 00 40 00 61 08 69");
  EXPECT_EQ(CS_Interface.output_on[0], 2);
  EXPECT_NE(log.Text().find("checksum wrong"), std::string::npos);
  // DataLen below 4.
  Receive("02 00 40 00 61 01 60");
  EXPECT_EQ(CS_Interface.output_on[0], 2);
  // Another sender, or the station's address from another port: dropped (a
  // new second, so that the drop lines are not yet summed up).
  FakeClock::now_ms += 1001;
  Receive("07 00 40 00 61 01 60", "127.0.0.9");
  Receive("07 00 40 00 61 01 60", "", 21106);
  EXPECT_EQ(CS_Interface.output_on[0], 2);
  EXPECT_EQ(Count(log.Text(), "dropped (not the station)"), 2);
  // Longer than any Z21 datagram.
  FakeClock::now_ms += 1001;
  st.udp->Push(std::string(3000, '\x07'));
  RocoZ21_DrainInput();
  EXPECT_NE(log.Text().find("datagram of 3000 bytes dropped (too long)"), std::string::npos);
}

TEST_F(Z21Online, KeepAliveAfterTwoSecondsOfSilence) {
  int asked = st.sim.Count(0x89);
  FakeClock::now_ms += 1900;
  System_Poll(0, 0);
  EXPECT_EQ(st.sim.Count(0x89), asked);
  FakeClock::now_ms += 200;
  System_Poll(0, 0);
  EXPECT_EQ(st.sim.Count(0x89), asked + 1) << "RailCom request for the cab's loco";
  EXPECT_EQ(st.sim.received.back(), Unhex("07 00 89 00 01 03 00"));
  // A station that has gone is noticed by the shared link watch.
  st.sim.silent = 1;
  for (int i = 0; i < 5 && CS_Interface.online; i++) {
    FakeClock::now_ms += 2100;
    System_Poll(0, 0);
  }
  EXPECT_EQ(CS_Interface.online, 0);
  EXPECT_EQ(CommLogText(1, 0), "z21 weiss (ab 2013) link lost (no answer) !");
}

// A link that loses a share of the answers is kept: each keep-alive has a whole period for
// its answer, and while none is answered more go out. A frozen station is still lost three
// periods after it was last heard, by the third unanswered keep-alive once that has waited
// its whole period.
TEST(Z21Link, ALossyLinkIsKeptAFrozenStationIsLost) {
  Test_ForEachLinkFault([](int lossPercent, bool frozen) {
    FakeZ21 st;
    ASSERT_EQ(st.Connect(), 1);
    Loco_State.address = 3;
    st.udp->loss = {lossPercent, 7};
    st.sim.silent = frozen;
    Test_RunLinkWatch(frozen, kZ21KeepAliveMs, [&] { return st.sim.Count(0x89); });
    if (!frozen) {
      EXPECT_GT(st.udp->loss.lost, 100);
    }
  });
}

TEST_F(Z21Online, PowerAndStopAreConfirmed) {
  int abort = 0;
  EXPECT_EQ(RocoZ21_TrackPwr(0, 0, abort), 1);
  EXPECT_EQ(CS_Interface.output_on[0], 0);
  EXPECT_EQ(RocoZ21_TrackPwr(0, 1, abort), 1);
  EXPECT_EQ(CS_Interface.output_on[0], 1);
  EXPECT_EQ(st.sim.received.back(), Unhex("07 00 40 00 21 81 A0"));
  Loco_State.speed = 40;
  EXPECT_EQ(RocoZ21_E_Stop(0, abort), 1);
  EXPECT_EQ(Loco_State.speed, 0);
  st.sim.silent = 1;
  int64_t t0 = Station_NowMs();
  EXPECT_EQ(RocoZ21_E_Stop(0, abort), 0);
  EXPECT_GE(Station_NowMs() - t0, 1000);
}

}  // namespace

namespace {

// A CV read sent just before the station would be held for gone, answered 180 ms late once
// the station speaks again: the answer is taken and the link kept.
TEST(Z21Link, ARequestSentJustBeforeTheLossLimitTakesItsLateAnswer) {
  FakeZ21 st;
  st.sim.cvs[8] = 13;
  ASSERT_EQ(st.Connect(), 1);
  int value = 0, abort = 0;
  ASSERT_EQ(RocoZ21_ReadCV(0, 8, value, abort), 1);
  Test_ReadAtTheLossLimit(
      kZ21KeepAliveMs, [&](int frozen) { st.sim.silent = frozen; }, [&] { st.sim.cv_delay_ms = 180; },
      [&](int& read) { return RocoZ21_ReadCV(0, 8, read, abort); });
}

}  // namespace
