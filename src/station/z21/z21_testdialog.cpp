// Connection test window of the interface settings: pings the station's
// address, connects and asks the station for its serial number, step by step.

#include "base/settings.h"
#include "station/core/lan_test_window.h"
#include "station/z21/z21.h"

void RocoZ21_TestDialog() {
  LanTestWindow w;
  w.window = kZ21TestWindow;
  w.list = kZ21TestList;
  w.start = kZ21TestStart;
  w.close = kZ21TestClose;
  w.title_text = 1207;
  w.connect_text = 1208;
  w.station = "Z21";
  w.port = kZ21Port;
  w.use_flag = &Settings.z21_use;
  w.lan = [] { return Settings.z21_lan; };
  w.connect = RocoZ21_Connect;
  w.ping = RocoZ21_Ping;
  w.close_link = RocoZ21_Close;
  System_LanTestDialog(w);
}
