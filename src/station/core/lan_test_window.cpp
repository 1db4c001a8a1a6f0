/*
 * Runs a LAN test in a window of its own: Start sets the run to step 1, and the event loop runs
 * one step at a time, each due a second after the one before. Steps 1 to 4 ping the station's
 * address, step 5 connects, steps 6 to 15 ping the station over that link, and step 16 closes the
 * link and ends the run. Each step adds a coloured row to the list and a line to the log.
 */
#include "station/core/lan_test_window.h"

#include "base/lang.h"
#include "base/log.h"
#include "frame/dialog_loop.h"
#include "frame/messages.h"
#include "gui/gui.h"
#include "station/core/system.h"
#include "station/transport/net.h"
#include "station/transport/station_clock.h"

namespace {

constexpr int kOkColour = 0xB7FF88, kFailColour = 0xFFC9C9;
constexpr int kTextCloseFirst = 1522;

// A run's progress; next is the Station_NowMs time from which the current step may run.
struct Run {
  int step = 0;  // 0 = not running; else the next step 1..16
  int64_t next = 0;
};

// Only column 1, the result, gets the green or red background.
void Row(const LanTestWindow& w, const std::string& text, const std::string& result, int ok) {
  int row = gui::AddGadgetItem(w.list, -1, text + "\n" + result);
  gui::SetGadgetItemColor(w.list, row, gui::ColorBack, ok ? kOkColour : kFailColour, 1);
  Log_Line(text + " => " + result);
}

// Shows Start again and hides Cancel; the link itself is left as it is.
void Stop(const LanTestWindow& w, Run& r) {
  r.step = 0;
  gui::HideGadget(w.start, false);
  gui::HideGadget(kGadgetCancel, true);
}

void RunStep(const LanTestWindow& w, Run& r) {
  const int s = r.step;
  const std::string lan = w.lan();
  if (s <= 4) {
    NetEchoReply e;
    std::string text = Lang(1161) + " " + std::to_string(s) + ": " + Net_GetAdapterIP(1) + " => " + lan;
    // A ping waits up to 1000 ms for the echo.
    if (Net_Ping(lan, &e, nullptr, 1000))
      Row(w, text, std::to_string(e.rtt_ms) + "ms s=" + std::to_string(e.data_size) + " " + Net_IcmpStatusText(e.status),
          1);
    else
      Row(w, text, Lang(w.connect_text) + " " + Net_IcmpStatusText(e.status), 0);
  } else if (s == 5) {
    int ok = w.connect();
    Row(w, Lang(w.connect_text), ok ? "ok" : "error", ok);
    // A failed connect ends the run, so steps 6 to 15 never try to use the link.
    if (!ok) return Stop(w, r);
  } else if (s <= 15) {
    int ok = w.ping();
    // Steps 6 to 15 are numbered 1 to 10 in the row text (s - 5).
    Row(w, w.station + " Ping " + std::to_string(s - 5) + " PC->" + w.station + " (" + std::to_string(w.port) + ")",
        ok ? "ok" : Lang(1162), ok);
  } else {
    w.close_link();
    return Stop(w, r);
  }
  r.step++;
  r.next = Station_NowMs() + 1000;
}

}  // namespace

void System_LanTestDialog(const LanTestWindow& w) {
  // The test opens and closes a link of its own, which would reset a live one.
  if (CS_Interface.online == 1) {
    Gui_MessageRequester("", Lang(kTextCloseFirst), 0);
    return;
  }
  // The test connects whether or not the station is chosen; the setting is the
  // user's again on every way out of the window.
  const int savedUse = *w.use_flag;
  *w.use_flag = 1;
  // The owner window is disabled so the test window is the only one taking input.
  int owner = gui::GetActiveWindow();
  if (owner >= 0) gui::DisableWindow(owner, true);
  Run r;
  const int placement = owner >= 0 ? gui::WindowParentCentered : gui::WindowScreenCentered;
  gui::OpenWindow(w.window, 0, 0, 600, 340, Lang(w.title_text), gui::WindowSystemMenu | gui::WindowTitleBar | placement,
                  owner);
  gui::ListIconGadget(w.list, 20, 20, 560, 260, "Test", 277, gui::ListFullRowSelect | gui::ListGridLines);
  gui::AddGadgetColumn(w.list, 1, Lang(1160), 277);
  gui::ButtonGadget(w.start, 160, 300, 80, 20, Lang(533));
  gui::ButtonGadget(kGadgetCancel, 260, 300, 80, 20, Lang(558));
  gui::HideGadget(kGadgetCancel, true);
  gui::ButtonGadget(w.close, 360, 300, 80, 20, Lang(532));
  for (bool done = false; !done;) {
    gui::Event e = Dialog_WaitEvent(w.window, 1);
    if (e.kind == gui::EventKind::CloseWindow && e.window == w.window) done = true;
    if (e.kind == gui::EventKind::Gadget) {
      if (e.gadget == w.close) done = true;
      if (e.gadget == kGadgetCancel) Stop(w, r);
      if (e.gadget == w.start) {
        gui::HideGadget(w.start, true);
        gui::HideGadget(kGadgetCancel, false);
        gui::ClearGadgetItems(w.list);
        r.step = 1;
        // With next at 0, step 1 runs on the loop's next pass.
        r.next = 0;
      }
    }
    // Example: if step 5 ran at time t, step 6 runs on the first pass at or after t + 1000.
    if (!done && r.step > 0 && Station_NowMs() >= r.next) RunStep(w, r);
  }
  // A run left open by closing the window mid-way is closed with it.
  if (r.step > 0 && CS_Interface.link_open) w.close_link();
  *w.use_flag = savedUse;
  if (owner >= 0) gui::DisableWindow(owner, false);
  gui::CloseWindow(w.window);
}
