#pragma once
// The network test window the LAN stations share (reached from the interface
// settings): four ICMP echoes to the station's address, the connect, ten pings
// of the station's own protocol, the close; one row per step, green or red.
// Each protocol names its window, gadgets, texts and steps.

#include <functional>
#include <string>

struct LanTestWindow {
  int window = 0, list = 0, start = 0, close = 0;  // the stop button is kGadgetCancel
  int title_text = 0;    // language text of the title
  int connect_text = 0;  // the connect step's row, and a failed echo's result
  std::string station;   // "Z21", "CS2/3": the ping rows name it
  int port = 0;
  int* use_flag = nullptr;  // the setting that lets the connect run; 1 while open
  std::function<std::string()> lan;
  std::function<int()> connect, ping;
  std::function<void()> close_link;
};

// Runs the window until it is closed. Refused while a station is connected.
void System_LanTestDialog(const LanTestWindow& w);
