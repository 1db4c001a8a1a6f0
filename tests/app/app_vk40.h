// The simulated VK40 in-process on the fake clock, given to the started program as
// its station: the transport the program sends through, and the settings of a user
// who chose it (a fixed network id, the connect warning switched off). Made after
// the program started, undone after it ended.
#pragma once

#include <memory>

#include "base/settings.h"
#include "sim/vk40_fixture.h"
#include "station/wexacan/wexacan.h"

class AppVk40 {
 public:
  AppVk40() {
    FakeClock::Install();
    udp_ = std::make_unique<Vk40FakeUdp>(sim, "127.0.0.1");
    saved_ = WEXACAN_Transport;
    WEXACAN_Transport = udp_.get();
    Settings.vk40_lan = "127.0.0.1";
    Settings.vk40_nid_auto = 0;
    Settings.vk40_nid = 1;
    Gui_WarningOff = 1;
  }
  ~AppVk40() {
    WEXACAN_Transport = saved_;
    FakeClock::Remove();
  }
  AppVk40(const AppVk40&) = delete;
  AppVk40& operator=(const AppVk40&) = delete;

  Vk40Sim sim;

 private:
  std::unique_ptr<Vk40FakeUdp> udp_;
  UdpTransport* saved_ = nullptr;
};
