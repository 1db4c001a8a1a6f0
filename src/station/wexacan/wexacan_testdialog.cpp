// Connection test window of the interface settings: pings the station's
// address, opens the link and pings the station through it, step by step.

#include "base/lang.h"
#include "base/log.h"
#include "frame/dialog_loop.h"
#include "frame/messages.h"
#include "base/settings.h"
#include "gui/gui.h"
#include "station/core/system.h"
#include "station/transport/net.h"
#include "station/transport/station_clock.h"
#include "station/wexacan/wexacan.h"

namespace {

// The stop button is created with this fixed id rather than gui::Any, so Stop and the event loop
// refer to it by this constant.
constexpr int kStop = 11719;
constexpr int kTextCloseFirst = 1522;
constexpr int kOkColour = 0xB7FF88, kFailColour = 0xFFC9C9;

// Holds the gadget handles and the run state. next is the clock time in milliseconds before which
// the next step waits.
struct TestWindow {
  int window = -1, list = -1, start = -1, close = -1;
  int step = 0;  // 0 = not running; else the next step 1..16
  int64_t next = 0;
};

// Adds a row with the step text in the first column and the result in the second. The row's
// background shows success or failure, and the same line goes to the log.
void Row(TestWindow& w, const std::string& text, const std::string& result, int ok) {
  int row = gui::AddGadgetItem(w.list, -1, text + "\n" + result);
  gui::SetGadgetItemColor(w.list, row, gui::ColorBack, ok ? kOkColour : kFailColour, 1);
  Log_Line(text + " => " + result);
}

// Setting step to 0 stops the event loop from calling RunStep, and the start button takes the stop
// button's place again.
void Stop(TestWindow& w) {
  w.step = 0;
  gui::HideGadget(w.start, false);
  gui::HideGadget(kStop, true);
}

// Steps 1 to 4 ping the configured LAN address. Step 5 opens the link, and a failure ends the run
// there. Steps 6 to 15 make ten station pings through the link. Step 16 closes the link and ends
// the run.
void RunStep(TestWindow& w) {
  int s = w.step;
  if (s <= 4) {
    NetEchoReply r;
    std::string text = Lang(1161) + " " + std::to_string(s) + ": " + Net_GetAdapterIP(1) + " => " + Settings.vk40_lan;
    if (Net_Ping(Settings.vk40_lan, &r, nullptr, 1000))
      Row(w, text,
          std::to_string(r.rtt_ms) + "ms s=" + std::to_string(r.data_size) + " " + Net_IcmpStatusText(r.status), 1);
    else
      Row(w, text, Lang(1162) + " " + Net_IcmpStatusText(r.status), 0);
  } else if (s == 5) {
    int ok = WEXACAN_Open();
    Row(w, Lang(1163), ok ? "ok" : "error", ok);
    if (!ok) return Stop(w);
  } else if (s <= 15) {
    std::string text = "VK40 Ping " + std::to_string(s - 5) + " PC->VK40(" + std::to_string(Settings.vk40_port_recv) +
                       ") VK40(" + std::to_string(Settings.vk40_port_send) + ")->PC NID=0x" +
                       Str_Format("%4X", {Settings.vk40_nid});
    int ok = WEXACAN_Ping();
    Row(w, text, ok ? "ok" : Lang(1162), ok);
    // After a failed station ping the nid moves on, 10 to 11 or 253 back to 1, so the next ping
    // tries another id. The new value stays in Settings.
    if (!ok) Settings.vk40_nid = Settings.vk40_nid >= 253 ? 1 : Settings.vk40_nid + 1;
  } else {
    WEXACAN_Close();
    return Stop(w);
  }
  w.step++;
  // Steps run about a second apart. The first runs at once because start sets next to 0.
  w.next = Station_NowMs() + 1001;
}

}  // namespace

void WEXACAN_TestDialog() {
  // The test opens and closes a link of its own, which would reset a live one.
  if (CS_Interface.online == 1) {
    Gui_MessageRequester("", Lang(kTextCloseFirst), 0);
    return;
  }
  // The test needs the VK40 link enabled whatever the user chose; the setting is restored when the
  // window closes.
  int savedUse = Settings.vk40_use;
  Settings.vk40_use = 1;
  int owner = gui::GetActiveWindow();
  if (owner >= 0) gui::DisableWindow(owner, true);
  TestWindow w;
  int x = 100, y = 100;
  if (owner >= 0) {
    // Centres the 600×340 window on the owner window when there is one.
    x = gui::WindowX(owner) + (gui::WindowWidth(owner) - 600) / 2;
    y = gui::WindowY(owner) + (gui::WindowHeight(owner) - 340) / 2;
  }
  w.window = gui::OpenWindow(gui::Any, x, y, 600, 340, Lang(1159), gui::WindowSystemMenu | gui::WindowTitleBar, owner);
  w.list = gui::ListIconGadget(gui::Any, 20, 20, 560, 260, "Test", 369, gui::ListFullRowSelect | gui::ListGridLines);
  gui::AddGadgetColumn(w.list, 1, Lang(1160), 184);
  w.start = gui::ButtonGadget(gui::Any, 160, 300, 80, 20, Lang(533));
  gui::ButtonGadget(kStop, 260, 300, 80, 20, Lang(558));
  gui::HideGadget(kStop, true);
  w.close = gui::ButtonGadget(gui::Any, 360, 300, 80, 20, Lang(532));
  for (bool done = false; !done;) {
    gui::Event e = Dialog_WaitEvent(w.window, 1);
    if (e.kind == gui::EventKind::CloseWindow && e.window == w.window) done = true;
    if (e.kind == gui::EventKind::Gadget) {
      if (e.gadget == w.close) done = true;
      if (e.gadget == kStop) Stop(w);
      if (e.gadget == w.start) {
        gui::HideGadget(w.start, true);
        gui::HideGadget(kStop, false);
        gui::ClearGadgetItems(w.list);
        w.step = 1;
        w.next = 0;
      }
    }
    // The timer is checked on every pass of the loop, so steps advance without user input.
    if (w.step > 0 && Station_NowMs() >= w.next) RunStep(w);
  }
  Settings.vk40_use = savedUse;
  if (owner >= 0) gui::DisableWindow(owner, false);
  gui::CloseWindow(w.window);
}
