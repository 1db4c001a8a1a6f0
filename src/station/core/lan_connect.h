#pragma once
// The connect sequence the LAN stations share: open the port, ping the station,
// detect it, then show the device and ONLINE in the communication log and the
// title. Each protocol names its steps and texts; the log lines are the same.

#include <functional>
#include <string>

struct LanConnectSteps {
  std::string open_line;                     // "VK40 <ip> open port  ... "
  std::string ping_line;                     // "VK40 ping ... "
  std::string not_detected;                  // "VK40 not detected !"
  std::function<int()> open, ping, detect;
  std::function<void()> close;
  std::function<std::string()> ping_ok;      // the text after an answered ping
  std::function<std::string()> device_text;  // the device's description once detected
};

// Runs the steps; returns 1 when the station is online. The title is renewed either way.
int System_ConnectLan(const LanConnectSteps& steps, const std::string& lan);
