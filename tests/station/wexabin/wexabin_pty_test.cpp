// The whole path over a real terminal device: the simulated DIDAZ behind a
// pseudo-terminal whose slave is serial port 1, on the system clock.

#include <sys/ioctl.h>

#include <functional>

#include <gtest/gtest.h>

#include "base/settings.h"
#include "gui/testdriver/testdriver.h"
#include "sim/didaz_sim.h"
#include "sim/vk40_fixture.h"
#include "station/core/system.h"
#include "station/transport/net.h"
#include "station/wexabin/wexabin.h"

namespace {

TEST(WexabinPty, ConnectsReadsAndWritesThroughATerminal) {
  Station_TestReset();
  Test_AnswerMessages(true);
  DidazSim sim;
  sim.cvs[8] = 62;
  DidazPtySim pty(sim);
  ASSERT_FALSE(pty.slave_path().empty());
  const std::vector<std::string> devices = {pty.slave_path()};
  ComPort_TestDevices = &devices;
  Settings.com = "1";

  open_com(1);
  ASSERT_EQ(CS_Interface.online, 1) << CommLogText(1, 1);
  EXPECT_EQ(CommLogText(1, 0), "VKRB 00.64.81 (2023-03-15)  ONLINE  (COM1)");
  int address = 3, value = 0;
  EXPECT_EQ(System_ReadCVPaged(address, 8, value, 0, 1), 1);
  EXPECT_EQ(value, 62);
  EXPECT_EQ(System_WriteCVPaged(address, 29, 34, 0), 1);
  EXPECT_EQ(sim.cvs[29], 34);
  {
    // Acknowledgement and result in one write, after noise, in pieces.
    std::lock_guard<std::mutex> lock(sim.mu);
    sim.cv_one_write = 1;
    sim.garbage = 5;
    sim.split = 4;
  }
  value = 0;
  EXPECT_EQ(System_ReadCVPaged(address, 29, value, 0, 1), 1);
  EXPECT_EQ(value, 34);

  // The adapter is pulled: the next access fails at once, the poll lets go.
  pty.Unplug();
  EXPECT_EQ(System_ReadCVPaged(address, 8, value, 0, 1), 0);
  System_Poll(0, 0);
  EXPECT_EQ(CS_Interface.online, 0);
  EXPECT_EQ(CommLogText(1, 0), "DIDAZ COM1 lost !");

  ComPort_TestDevices = nullptr;
  Test_AnswerMessages(false);
  gui::test::Reset();
}

// A device that answers the track query with something else (another command's answer, a
// cut answer) has not answered it: the query counts as unanswered, and the track keeps what
// the device told last (power on, its volts and status word); nothing is sent after it.
TEST(WexabinPty, AWrongAnswerToTheTrackQueryIsNoAnswer) {
  Station_TestReset();
  Test_AnswerMessages(true);
  DidazSim sim;
  sim.status_word = 0x0102;
  sim.volts10 = 155;
  DidazPtySim pty(sim);
  Settings.com = pty.slave_path();
  open_com(1);
  ASSERT_EQ(CS_Interface.online, 1);
  int abort = 0;
  ASSERT_EQ(WEXABIN_TrackPwrQuery(abort), 1);
  ASSERT_EQ(CS_Interface.output_on[0], 1);
  const struct {
    const char* what;
    std::string canned;  // the device's whole answer to the query
    int cut;             // or the right answer cut to this many data bytes
  } rows[] = {
      {"the answer of a drive", DidazFrame(0, {0x10, 0x03, 0x00}), 0},
      {"the answer of a power request", DidazFrame(0, {0x10, 0x02, 0x01}), 0},
      {"cut short", "", 6},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    size_t sent = 0;
    {
      std::lock_guard<std::mutex> lock(sim.mu);
      sim.canned.clear();
      sim.short_answer.clear();
      if (!r.canned.empty()) sim.canned[0x0B] = r.canned;
      if (r.cut) sim.short_answer[0x0B] = r.cut;
      sim.power = 1;  // the track is off now: a wrong answer must not say either way
      sim.volts10 = 0;
      sent = sim.requests.size();
    }
    EXPECT_EQ(WEXABIN_TrackPwrQuery(abort), 0);
    pty.WaitIdle();
    std::lock_guard<std::mutex> lock(sim.mu);
    EXPECT_EQ(sim.requests.size(), sent + 1);
    EXPECT_EQ(CS_Interface.output_on[0], 1);
    EXPECT_EQ(CS_Interface.status[0], 0x0102);
    EXPECT_DOUBLE_EQ(CS_Interface.volts[0], 15.5);
    EXPECT_EQ(CS_Interface.online, 1);
  }
  System_Close();
  Test_AnswerMessages(false);
  gui::test::Reset();
}

// A frame of the right kind that answers another request (a late answer to the request before,
// one that came twice, another loco's, another power state's) is not this request's answer:
// the request takes its own, or fails where its own never comes.
TEST(WexabinPty, AnAnswerCountsOnlyForTheRequestItNames) {
  Station_TestReset();
  Test_AnswerMessages(true);
  DidazSim sim;
  sim.cvs[6] = 6;
  sim.loco_speed = 0x0A;  // loco 3 at step 10
  DidazPtySim pty(sim);
  Settings.com = pty.slave_path();
  open_com(1);
  ASSERT_EQ(CS_Interface.online, 1);
  using Data = std::vector<uint8_t>;
  const Data ack = {0x10, 0x13, 0x00};
  auto result = [](int cv, int value) {
    return Data{0x20, 0x13, 0x80, 0x00, 0x00, uint8_t(cv), 0x00, uint8_t(value), 0x00};
  };
  auto readCv6 = [] {
    int value = -1, abort = 0;
    return WEXABIN_ReadCV(0, 6, value, abort) ? value : -1;
  };
  const struct {
    const char* what;
    int cmd;
    std::vector<Data> stray;  // before the device's own answer
    Data instead;             // the device's only answer, where it does not take the request
    int cvError;
    std::function<int()> act;
    int expected;
  } rows[] = {
      {"the CV before's late result", 0x13, {ack, result(5, 255)}, {}, 0, readCv6, 6},
      {"the CV before's result twice", 0x13, {ack, result(5, 255), result(5, 255)}, {}, 0, readCv6, 6},
      {"a late read of the CV before a write the decoder refuses", 0x13, {ack, result(6, 255)}, {}, 5,
       [] {
         int abort = 0;
         return WEXABIN_WriteCV(0, 6, 9, abort);
       },
       0},
      {"another loco's answer", 0x08, {{0x10, 0x08, 0x80, 0x04, 0, 0, 0x85, 0x0C, 0, 0, 0, 0, 0, 0}}, {}, 0,
       [] {
         LocoStateRecord loco;
         return WEXABIN_GetLoco(loco) ? loco.speed / 8 : -1;
       },
       10},
      {"power on's answer to power off", 0x02, {}, {0x10, 0x02, 0x02}, 0,
       [] {
         int abort = 0;
         return WEXABIN_TrackPwr(0, abort);
       },
       0},
      {"a power answer before the track query's", 0x0B, {{0x10, 0x02, 0x01}}, {}, 0,
       [] {
         int abort = 0;
         return WEXABIN_TrackPwrQuery(abort) ? int(CS_Interface.volts[0] * 10 + 0.5) : -1;
       },
       160},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    {
      std::lock_guard<std::mutex> lock(sim.mu);
      sim.power = 2;
      sim.cv_error = r.cvError;
      sim.stray.clear();
      sim.canned.clear();
      if (!r.stray.empty()) sim.stray[r.cmd] = r.stray;
      if (!r.instead.empty()) sim.canned[r.cmd] = DidazFrame(0, r.instead);
    }
    EXPECT_EQ(r.act(), r.expected);
  }
  EXPECT_EQ(sim.cvs[6], 6) << "the refused write left the CV";
  System_Close();
  Test_AnswerMessages(false);
  gui::test::Reset();
}

TEST(WexabinPty, TheConnectionHoldsThePortExclusively) {
  Station_TestReset();
  Test_AnswerMessages(true);
  DidazSim sim;
  DidazPtySim pty(sim);
  Settings.com = pty.slave_path();  // a device path in the key
  open_com(1);
  ASSERT_EQ(CS_Interface.online, 1);
  EXPECT_EQ(CommLogText(1, 0), "VKRB 00.64.81 (2023-03-15)  ONLINE  (" + pty.slave_path() + ")");
  // A second opener (the update dialog, another program) is turned away
  // unless it is privileged; the flag on the terminal says so either way.
  PosixSerial other;
  if (other.Open(pty.slave_path(), SerialParams{})) {
    int exclusive = 0;
    ioctl(other.Fd(), TIOCGEXCL, &exclusive);
    EXPECT_EQ(exclusive, 1);
    other.Close();
  } else {
    EXPECT_NE(other.Error().find("busy"), std::string::npos) << other.Error();
  }
  System_Close();
  Test_AnswerMessages(false);
  gui::test::Reset();
}

}  // namespace
