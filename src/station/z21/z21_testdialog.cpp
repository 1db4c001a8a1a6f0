// Connection test window of the interface settings: pings the station's
// address, connects and asks the station for its serial number, step by step.

#include "base/lang.h"
#include "base/log.h"
#include "base/settings.h"
#include "frame/messages.h"
#include "gui/gui.h"
#include "station/core/system.h"
#include "station/transport/net.h"
#include "station/transport/station_clock.h"
#include "station/z21/z21.h"

namespace {

constexpr int kOkColour = 0xB7FF88, kFailColour = 0xFFC9C9;
constexpr int kTextCloseFirst = 1522;

struct TestWindow {
  int step = 0;  // 0 = not running; else the next step 1..16
  int64_t next = 0;
};

void Row(const std::string& text, const std::string& result, int ok) {
  int row = gui::AddGadgetItem(kZ21TestList, -1, text + "\n" + result);
  gui::SetGadgetItemColor(kZ21TestList, row, gui::ColorBack, ok ? kOkColour : kFailColour, 1);
  Log_Line(text + " => " + result);
}

void Stop(TestWindow& w) {
  w.step = 0;
  gui::HideGadget(kZ21TestStart, false);
  gui::HideGadget(kGadgetCancel, true);
}

void RunStep(TestWindow& w) {
  const int s = w.step;
  const std::string lan = Settings.z21_lan;
  if (s <= 4) {
    NetEchoReply r;
    std::string text = Lang(1161) + " " + std::to_string(s) + ": " + Net_GetAdapterIP(1) + " => " + lan;
    if (Net_Ping(lan, &r, nullptr, 1000))
      Row(text, std::to_string(r.rtt_ms) + "ms s=" + std::to_string(r.data_size) + " " + Net_IcmpStatusText(r.status),
          1);
    else
      Row(text, Lang(1208) + " " + Net_IcmpStatusText(r.status), 0);
  } else if (s == 5) {
    int ok = RocoZ21_Connect();
    Row(Lang(1208), ok ? "ok" : "error", ok);
    if (!ok) return Stop(w);
  } else if (s <= 15) {
    int ok = RocoZ21_Ping();
    Row("Z21 Ping " + std::to_string(s - 5) + " PC->Z21 (" + std::to_string(kZ21Port) + ")", ok ? "ok" : Lang(1162),
        ok);
  } else {
    RocoZ21_Close();
    return Stop(w);
  }
  w.step++;
  w.next = Station_NowMs() + 1000;
}

}  // namespace

void RocoZ21_TestDialog() {
  // The test opens and closes a link of its own, which would reset a live one.
  if (CS_Interface.online == 1) {
    Gui_MessageRequester("", Lang(kTextCloseFirst), 0);
    return;
  }
  // The test connects whether or not the Z21 is chosen; the setting is the
  // user's again on every way out of the window.
  const int savedUse = Settings.z21_use;
  Settings.z21_use = 1;
  int owner = gui::GetActiveWindow();
  if (owner >= 0) gui::DisableWindow(owner, true);
  TestWindow w;
  const int placement = owner >= 0 ? gui::WindowParentCentered : gui::WindowScreenCentered;
  gui::OpenWindow(kZ21TestWindow, 0, 0, 600, 340, Lang(1207),
                             gui::WindowSystemMenu | gui::WindowTitleBar | placement, owner);
  gui::ListIconGadget(kZ21TestList, 20, 20, 560, 260, "Test", 277, gui::ListFullRowSelect | gui::ListGridLines);
  gui::AddGadgetColumn(kZ21TestList, 1, Lang(1160), 277);
  gui::ButtonGadget(kZ21TestStart, 160, 300, 80, 20, Lang(533));
  gui::ButtonGadget(kGadgetCancel, 260, 300, 80, 20, Lang(558));
  gui::HideGadget(kGadgetCancel, true);
  gui::ButtonGadget(kZ21TestClose, 360, 300, 80, 20, Lang(532));
  for (bool done = false; !done;) {
    gui::Event e = gui::WaitWindowEvent(1);
    if (e.kind == gui::EventKind::CloseWindow && e.window == kZ21TestWindow) done = true;
    if (e.kind == gui::EventKind::Gadget) {
      if (e.gadget == kZ21TestClose) done = true;
      if (e.gadget == kGadgetCancel) Stop(w);
      if (e.gadget == kZ21TestStart) {
        gui::HideGadget(kZ21TestStart, true);
        gui::HideGadget(kGadgetCancel, false);
        gui::ClearGadgetItems(kZ21TestList);
        w.step = 1;
        w.next = 0;
      }
    }
    if (!done && w.step > 0 && Station_NowMs() >= w.next) RunStep(w);
  }
  // A run left open by closing the window mid-way is closed with it.
  if (w.step > 0 && CS_Interface.link_open) RocoZ21_Close();
  Settings.z21_use = savedUse;
  if (owner >= 0) gui::DisableWindow(owner, false);
  gui::CloseWindow(kZ21TestWindow);
}
