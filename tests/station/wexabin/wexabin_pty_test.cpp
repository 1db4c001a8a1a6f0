// The whole path over a real terminal device: the simulated DIDAZ behind a
// pseudo-terminal whose slave is serial port 1, on the system clock.

#include <sys/ioctl.h>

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
