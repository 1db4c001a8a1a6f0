// Network test window of the interface settings: pings the station's address,
// connects and pings the station on its bus, step by step.

#include "base/settings.h"
#include "station/core/lan_test_window.h"
#include "station/cs2/cs2.h"

void MCS_TestDialog() {
  LanTestWindow w;
  w.window = kMcsTestWindow;
  w.list = kMcsTestList;
  w.start = kMcsTestStart;
  w.close = kMcsTestClose;
  w.title_text = 1261;
  w.connect_text = 1260;
  w.station = "CS2/3";
  w.port = kMcsPort;
  w.use_flag = &Settings.mcs_use;
  w.lan = [] { return Settings.mcs_lan; };
  w.connect = MCS_Connect;
  w.ping = MCS_Ping;
  w.close_link = MCS_Close;
  System_LanTestDialog(w);
}
