/*
 * Shared set-up for the station tests. Station_TestReset returns the program's globals to their
 * defaults. Test_AnswerMessages answers message windows from a window timer, and CommLogText,
 * CommLogLed and CvWire read back what happened. FakeVk40 installs the fake clock and an
 * in-process transport and restores both when destroyed; UdpVk40 points the settings at a loopback
 * UDP simulator on the real clock. Both connect through open_com(2).
 */
#include "support/test_paths.h"
#include "sim/vk40_fixture.h"

#include <functional>
#include <mutex>
#include <vector>

#include "base/lang.h"
#include "frame/messages.h"
#include "gui/gui.h"
#include "base/settings.h"
#include "gui/testdriver/testdriver.h"
#include "base/settings.h"
#include "config/model/cv_set.h"
#include "station/core/commlog.h"
#include "station/core/link_rules.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "station/core/system_seam.h"
#include "station/wexacan/wexacan.h"

void Station_TestReset() {
  Settings = SettingsRecord{};
  CV_CreateTables();
  Decoder_Typ = 0;
  Tools_LoadLanguage(0, std::string(WVT_TEST_FIXTURES) + "/lang/");
  System_ResetRecord(CS_Interface);
  CS_Interface.estop[0] = CS_Interface.estop[1] = 0;
  CS_Interface.outputs = 0;
  CS_PoM = 0;
  CS_PumpEvents = 1;
  System_UserAbort = 0;
  System_TestBackend = nullptr;
  Loco_InitState(Loco_State);
  System_Decoder = DecoderMemory{};
  CommLog_On = 1;
  CommLog_Level = 2;
  CommLog_Rows[0].clear();
  CommLog_Rows[1].clear();
  WEXACAN_StationNID = 0;
  WEXACAN_SysUID = 0;
  WEXACAN_AppCode = 0;
  System_DropLogReset();
  Test_LastMessage.clear();
  Test_LastMessageTitle.clear();
  // A station test's commands start as the program's first: an event an earlier test took
  // after its wait is not theirs.
  gui::test::ForgetLastEvent();
}

std::string Test_LastMessage;
std::string Test_LastMessageTitle;
static int g_answerButton = kMessageButton1;

void Test_AnswerButton(int button) { g_answerButton = button; }

void Test_AnswerMessages(bool on) {
  // The same timer id is used to add the timer and to remove it when answering is turned off.
  constexpr int kTimer = 77;
  gui::test::ClearSteps();   // clicks asked for before and never taken
  g_answerButton = kMessageButton1;
  if (!on) {
    if (gui::IsWindow(0)) gui::RemoveWindowTimer(0, kTimer);
    gui::UnbindEvent(gui::EventKind::Timer, 0);
    return;
  }
  if (!gui::IsWindow(0)) gui::OpenWindow(0, 0, 0, 400, 300, "main", gui::WindowSystemMenu);
  // The timer fires every 20 ms, so a message that shows is answered about that long after.
  gui::AddWindowTimer(0, kTimer, 20);
  // A real click: a button a user could not reach fails the test.
  gui::BindEvent(gui::EventKind::Timer, 0, [](const gui::Event&) {
    // A message a step of the test is waiting for is that step's to read and answer.
    if (gui::test::NextStepWindow() == kMessageWindow) return;
    // The text and the title are read before the click, while the window still holds them.
    if (gui::IsWindow(kMessageWindow) && gui::IsWindowVisible(kMessageWindow)) {
      if (gui::IsGadget(kMessageText)) Test_LastMessage = gui::GetGadgetText(kMessageText);
      Test_LastMessageTitle = gui::GetWindowTitle(kMessageWindow);
      gui::test::Click(g_answerButton);
    }
  });
}

void Test_SetPoM(int pom) {
  if (!gui::IsWindow(0)) gui::OpenWindow(0, 0, 0, 400, 300, "main", gui::WindowSystemMenu);
  gui::UseGadgetList(0);
  // The two option gadgets are made only once on window 0's gadget list; later calls just set
  // their states.
  if (!gui::IsGadget(11872)) {
    gui::OptionGadget(11872, 10, 10, 100, 20, "track");
    gui::OptionGadget(11873, 10, 30, 100, 20, "main");
  }
  // The chosen gadget is set and the other cleared, so exactly one is on, and CS_PoM is set to
  // match.
  gui::SetGadgetState(pom ? 11873 : 11872, 1);
  gui::SetGadgetState(pom ? 11872 : 11873, 0);
  CS_PoM = pom;
}

std::string CommLogText(int view, int row) {
  // View 1 reads row list 0, and any other view reads list 1.
  const auto& rows = CommLog_Rows[view == 1 ? 0 : 1];
  return size_t(row) < rows.size() ? rows[size_t(row)].text : "";
}

int CommLogLed(int view, int row) {
  const auto& rows = CommLog_Rows[view == 1 ? 0 : 1];
  // Returns -9 when the row does not exist.
  return size_t(row) < rows.size() ? rows[size_t(row)].led : -9;
}

std::string CvWire(Vk40Sim& sim, size_t from) {
  std::lock_guard<std::mutex> lock(sim.mu);
  std::string s;
  for (size_t i = from; i < sim.received.size(); i++) {
    const std::string& d = sim.received[i];
    // Only datagrams of group 0x16 with at least 16 bytes are taken. The command is the upper six
    // bits of byte 5, and the CV is little-endian in bytes 12-13 (data offset 4).
    if (d.size() < 16 || uint8_t(d[4]) != 0x16) continue;
    auto byte = [&](size_t at) { return int(uint8_t(d[at])); };
    int cmd = byte(5) >> 2, cv = byte(12) | (byte(13) << 8);
    // Command 0x08 is a read, and 0x09 a write whose value is in bytes 16-17. For example, a write
    // of 13 to CV31 adds "W31=13".
    if (cmd == 0x08) s += (s.empty() ? "R" : " R") + std::to_string(cv);
    if (cmd == 0x09 && d.size() >= 18)
      s += (s.empty() ? "W" : " W") + std::to_string(cv) + "=" + std::to_string(byte(16) | (byte(17) << 8));
  }
  return s;
}

// Holds the transport in place before FakeVk40 installed its own, for the destructor to put back.
static UdpTransport* g_savedTransport = nullptr;

FakeVk40::FakeVk40() {
  Station_TestReset();
  FakeClock::Install();
  udp = std::make_unique<Vk40FakeUdp>(sim, "127.0.0.1");
  g_savedTransport = WEXACAN_Transport;
  WEXACAN_Transport = udp.get();
  Test_AnswerMessages(true);
  Settings.vk40_lan = "127.0.0.1";
  Settings.vk40_nid_auto = 0;
  Settings.vk40_nid = 1;
}

FakeVk40::~FakeVk40() {
  // Closes the link only when it is open, and resets the record before the transport and the clock
  // it used are restored.
  if (CS_Interface.link_open) WEXACAN_Close();
  System_ResetRecord(CS_Interface);
  WEXACAN_Transport = g_savedTransport;
  FakeClock::Remove();
  Test_AnswerMessages(false);
}

int FakeVk40::Connect() {
  open_com(2);
  return CS_Interface.online;
}

UdpVk40::UdpVk40() {
  Station_TestReset();
  Test_AnswerMessages(true);
  udp = std::make_unique<Vk40UdpSim>(sim);
  Settings.vk40_lan = "127.0.0.1";
  // The program sends to the simulator's bound port and receives on a second port.
  Settings.vk40_port_recv = udp->port();
  // The port is free when it is probed, since FreeUdpPort closes its socket before returning.
  Settings.vk40_port_send = FreeUdpPort();
  Settings.vk40_nid_auto = 0;
}

UdpVk40::~UdpVk40() {
  System_Close();
  Test_AnswerMessages(false);
  gui::test::Reset();
}

int UdpVk40::Connect() {
  open_com(2);
  return CS_Interface.online;
}
