// The CS2/3 over real TCP: the simulated station on 127.0.0.N:15731, the
// program's whole connect path, a range read, a reset by the station, the close.

#include <gtest/gtest.h>

#include "base/lang.h"
#include "base/settings.h"
#include "config/model/cv_set.h"
#include "sim/cs2_sim.h"
#include "sim/vk40_fixture.h"
#include "sim/z21_sim.h"
#include "station/core/system.h"
#include "station/cs2/cs2.h"
#include "station/transport/net.h"
#include "station/transport/station_clock.h"
#include "station/transport/tcp.h"

namespace {

struct McsTcp : ::testing::Test {
  Cs2Sim sim;
  std::unique_ptr<Cs2TcpSim> tcp;
  void SetUp() override {
    Station_TestReset();
    Cs2Sim_Standard(sim);
    tcp = std::make_unique<Cs2TcpSim>(sim);
    ASSERT_TRUE(tcp->ok());
    Net_PingOverride = Z21Test_PingOk;
    Test_AnswerMessages(true);
    Settings.mcs_lan = tcp->ip();
    Settings.mcs_use = 1;
  }
  void TearDown() override {
    if (CS_Interface.link_open) System_Close();
    Net_PingOverride = nullptr;
    Test_AnswerMessages(false);
    tcp.reset();
  }
  // Waits (real time) until the simulator saw what the test expects.
  template <typename F>
  bool Until(F done) {
    for (int i = 0; i < 200 && !done(); i++) Station_SleepMs(10);
    return done();
  }
};

TEST_F(McsTcp, RangeReadAndClose) {
  for (int cv = 1; cv <= 8; cv++) sim.cvs[cv] = 10 + cv;
  // Replies come as three frames in one write and as frames split 7 + 6.
  sim.coalesce = 1;
  open_com(4);
  ASSERT_EQ(CS_Interface.online, 1);
  EXPECT_EQ(MCS_LocoList.size(), 2u);
  sim.coalesce = 0;
  sim.split_7_6 = 1;
  int adr = 0;
  for (int cv = 1; cv <= 8; cv++) {
    int value = 0;
    EXPECT_EQ(System_ReadCVPaged(adr, cv, value, 0, 1), 1) << cv;
  }
  for (int cv = 1; cv <= 8; cv++) {
    EXPECT_EQ(CV_Values[size_t(cv)], std::to_string(10 + cv));
    EXPECT_EQ(CV_State[size_t(cv)], kCvStateRead);
  }
  EXPECT_EQ(tcp->ClosedByPeer(), 0);
  System_Close();
  EXPECT_TRUE(Until([&] { return tcp->ClosedByPeer() == 1; })) << "closing closes the socket";
}

TEST_F(McsTcp, AResetTakesTheStationOffline) {
  open_com(4);
  ASSERT_EQ(CS_Interface.online, 1);
  tcp->ResetConnection();
  // The reset reaches the program within a few poll steps.
  for (int i = 0; i < 200 && CS_Interface.online == 1; i++) {
    System_Poll(0, 0);
    Station_SleepMs(5);
  }
  EXPECT_EQ(CS_Interface.online, 0);
  EXPECT_EQ(CS_Interface.link_open, 0);
  EXPECT_EQ(CommLogText(1, 0), Lang(537));
  EXPECT_EQ(CommLogLed(1, 0), 0);
}

TEST_F(McsTcp, NobodyListeningFailsTheConnect) {
  Settings.mcs_lan = "127.0.0.1";  // nothing listens on 15731 there in the tests
  if (tcp->ip() == "127.0.0.1") GTEST_SKIP() << "the simulator took 127.0.0.1";
  open_com(4);
  EXPECT_EQ(CS_Interface.online, 0);
  EXPECT_EQ(CommLogText(1, 1), "CS2/3 127.0.0.1 open  ... failed !");
}

// Writing to a connection the station has reset reports the link as gone, every
// time, and raises no SIGPIPE (which would end the program).
TEST(PosixTcp, SendAfterTheStationsResetReportsTheLinkGone) {
  Cs2Sim sim;
  Cs2Sim_Standard(sim);
  Cs2TcpSim server(sim);
  ASSERT_TRUE(server.ok());
  PosixTcp tcp;
  ASSERT_EQ(tcp.StartConnect(server.ip(), kMcsPort), 1);
  int state = 0;
  for (int i = 0; i < 400 && (state = tcp.ConnectState()) == 0; i++) Station_SleepMs(5);
  ASSERT_EQ(state, 1);
  for (int i = 0; i < 400 && server.Accepted() == 0; i++) Station_SleepMs(5);
  ASSERT_EQ(server.Accepted(), 1);
  server.ResetConnection();
  const uint8_t ping[13] = {0x00, 0x30, 0x83, 0x12};
  int sent = 1;
  for (int i = 0; i < 400 && (sent = tcp.Send(ping, 13)) == 1; i++) Station_SleepMs(5);
  EXPECT_EQ(sent, -1);
  EXPECT_EQ(tcp.Send(ping, 13), -1) << "and again";
  // Answers that came before the reset may still be read; then the end.
  uint8_t buffer[64];
  int got = 0;
  for (int i = 0; i < 400 && (got = tcp.Receive(buffer, sizeof buffer)) >= 0; i++)
    if (got == 0) Station_SleepMs(5);
  EXPECT_EQ(got, -1);
  tcp.Close();
  EXPECT_EQ(tcp.Send(ping, 13), 0) << "nothing is written to a closed socket";
}

TEST(PosixTcp, StationPingIsAnsweredOverTheSocket) {
  Station_TestReset();
  Cs2Sim sim;
  Cs2Sim_Standard(sim);
  Cs2TcpSim tcp(sim);
  ASSERT_TRUE(tcp.ok());
  Net_PingOverride = Z21Test_PingOk;
  Test_AnswerMessages(true);
  Settings.mcs_lan = tcp.ip();
  Settings.mcs_use = 1;
  open_com(4);
  ASSERT_EQ(CS_Interface.online, 1);
  tcp.Inject(Cs2Sim::Frame(kMcsPing, 0, sim.CsHash(), {}));
  for (int i = 0; i < 200 && sim.Count(kMcsPing, 1) == 0; i++) {
    System_Poll(0, 0);
    Station_SleepMs(5);
  }
  EXPECT_EQ(sim.Hex(kMcsPing).back(), "00 31 83 12 08 83 12 00 99 04 13 EE EE");
  System_Close();
  Net_PingOverride = nullptr;
  Test_AnswerMessages(false);
}

}  // namespace
