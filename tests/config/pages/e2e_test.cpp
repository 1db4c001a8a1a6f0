// The program's connect path and a range read against the simulated VK40 on
// loopback UDP, with the real clock.

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "base/settings.h"
#include "config/model/cv_set.h"
#include "config/pages/pages.h"
#include "gui/gui.h"
#include "gui/testdriver/testdriver.h"
#include "sim/vk40_fixture.h"
#include "station/core/system.h"
#include "station/wexacan/wexacan.h"

namespace {

TEST(StationEndToEnd, ConnectAndReadCv1To8FromTheSimulator) {
  Station_TestReset();
  Vk40Sim sim;
  for (int cv = 1; cv <= 8; cv++) sim.cvs[cv] = 10 + cv;
  Vk40UdpSim udp(sim);
  Settings.vk40_lan = "127.0.0.1";
  Settings.vk40_port_recv = udp.port();
  Settings.vk40_port_send = FreeUdpPort();
  Settings.vk40_nid_auto = 0;
  Settings.cv_min = 1;
  Settings.cv_max = 8;

  open_com(2);
  ASSERT_EQ(CS_Interface.online, 1);
  EXPECT_EQ(CommLogText(1, 0), System_DeviceText + "  ONLINE  (IP127.0.0.1)");

  // A datagram from another address changes nothing.
  std::vector<uint8_t> status(14, 0);
  status[4] = 0x98;
  status[5] = 0x3A;
  udp.PushTo(Settings.vk40_port_send, sim.Datagram(0x18, 0x00, 0, 0xC001, status), "127.0.0.2");

  gui::ClearEvents();
  Test_AnswerMessages(true);
  gui::test::ClickWhenShown(11718);   // Start
  gui::test::ClickWhenShown(11720);   // Close, once the run has ended
  CV_RangeDialog(0);
  Test_AnswerMessages(false);
  for (int cv = 1; cv <= 8; cv++) {
    EXPECT_EQ(CV_Values[size_t(cv)], std::to_string(10 + cv)) << cv;
    EXPECT_EQ(CV_State[size_t(cv)], kCvStateRead) << cv;
  }
  EXPECT_DOUBLE_EQ(CS_Interface.volts[0], 0.0);
  System_Close();
  EXPECT_EQ(CS_Interface.online, 0);
  for (int i = 0; i < 100 && sim.Count(0x0A, 0x07) == 0; i++) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(sim.Count(0x0A, 0x07), 1);  // logged off
  gui::test::Reset();
}

}  // namespace
