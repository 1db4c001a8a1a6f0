/*
 * Tests the VK40 station link against a simulated station: connecting and identity, the byte
 * layout of sent datagrams, keep-alive timing, dropping of bad or foreign input, dispatch of
 * reports, and the CV, switch, loco and power operations. Most tests build a FakeVk40, connect it,
 * then drive the link through System_Poll or the WEXACAN_ calls and compare what the simulator
 * received, read back as hex by Last. System_Close logs off and clears the online state, so a test
 * that checks the log-off calls it itself.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "base/log.h"
#include "base/settings.h"
#include "gui/gui.h"
#include "sim/vk40_fixture.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "station/wexacan/wexacan.h"
#include "support/temp_folder.h"

namespace {

// The last datagram the station received of a group and command, as hex.
std::string Last(Vk40Sim& sim, int group, int cmd) {
  // sim.received is guarded by sim.mu, and the lock is held for the whole scan.
  std::lock_guard<std::mutex> lock(sim.mu);
  // The scan runs newest first, so the latest match wins. Byte 4 is the group and the upper six
  // bits of byte 5 the command: "0A 1D" gives group 0x0A and 0x1D >> 2 = 7, which matches the
  // log-off checked further down. The size check keeps bytes 4 and 5 inside the buffer.
  for (auto it = sim.received.rbegin(); it != sim.received.rend(); ++it)
    if (it->size() >= 8 && uint8_t((*it)[4]) == group && (uint8_t((*it)[5]) >> 2) == cmd) return Hex(*it);
  // An empty result makes any expected hex comparison fail.
  return "";
}

// The station's log lies beside the program's debug log, and only while one is kept: without
// a debug log (a viewer keeps none) the connection writes no station log, wherever the
// program stands, so it never starts another instance's station log anew.
TEST(WexacanLink, TheStationLogLiesBesideTheDebugLogAndOnlyWhileOneIsKept) {
  // The working folder is changed per round and must be restored, or later tests would run in a
  // removed temp folder.
  char cwd[4096];
  ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
  for (const bool debugLog : {true, false}) {
    SCOPED_TRACE(debugLog ? "debug log kept" : "no debug log");
    const std::string here = Test_MakeTempFolder(), logs = Test_MakeTempFolder();
    ASSERT_EQ(::chdir(here.c_str()), 0);
    // State from earlier tests must not leave a debug log open before the case decides whether to
    // keep one.
    Log_ResetState();
    if (debugLog) Log_Open("", logs + "/wvtdebug.log");
    {
      FakeVk40 st;
      ASSERT_EQ(st.Connect(), 1);
      EXPECT_EQ(WEXACAN_DebugLogIsOpen(), debugLog ? 1 : 0);
      // Closed while the fake station still exists, so the log-off has somewhere to go.
      System_Close();
    }
    Log_ResetState();
    // In both cases nothing is written into the program's working folder.
    EXPECT_EQ(Test_ListFolder(here), "");
    EXPECT_EQ(Test_ListFolder(logs), debugLog ? "wvtdebug.log wvtdebug_vk40.log" : "");
    ASSERT_EQ(::chdir(cwd), 0);
  }
}

TEST(WexacanLink, ConnectWritesTheConnectionLinesAndGoesOnline) {
  FakeVk40 st;
  ASSERT_EQ(st.Connect(), 1);
  EXPECT_EQ(CS_Interface.system, 2);
  EXPECT_EQ(CS_Interface.name, "VK40");
  EXPECT_EQ(CS_Interface.functions, 31);
  EXPECT_EQ(CS_Interface.outputs, 2);
  // 0xC201 is what WEXACAN_ComputeOwnNID(0, 1, ...) yields in OwnNetworkId; it appears as "01 C2"
  // in bytes 6 and 7 of each sent datagram.
  EXPECT_EQ(WEXACAN_StationNID, 0xC001);
  EXPECT_EQ(WEXACAN_OwnNID, 0xC201);
  EXPECT_EQ(CommLogText(1, 3), "VK40 127.0.0.1 open port  ... ok");
  EXPECT_EQ(CommLogText(1, 2), "VK40 ping ... ok (VK40 UID=0x5678)");  // "%4X" shows a word
  EXPECT_EQ(CommLogText(1, 1), "Detect system ... VK40 found");
  EXPECT_EQ(CommLogText(1, 0), System_DeviceText + "  ONLINE  (IP127.0.0.1)");
  // The firmware word 0x011D0300 is shown byte by byte: 0x01, 0x1D = 29, and 0x0300 = 768.
  EXPECT_NE(System_DeviceText.find("01.29.0768 (31.12.2023)"), std::string::npos);
  for (int row = 0; row < 4; row++) EXPECT_EQ(CommLogLed(1, row), 1) << row;
  // The datagrams of the way there.
  EXPECT_EQ(Last(st.sim, 0x1A, 0x06), "11 00 00 00 1A 19 01 C2 00 01 00 00 67 04 32 52 57 56 54 20 34 2E 31 39 00");
  EXPECT_EQ(Last(st.sim, 0x0A, 0x00), "00 00 00 00 0A 02 01 C2");
  EXPECT_EQ(Last(st.sim, 0x08, 0x08).substr(0, 23), "08 00 00 00 08 21 01 C2");  // the time, set last
  // Closing logs off.
  System_Close();
  // The log-off carries the station's id 0xC001 as "01 C0", hence a payload length of 2.
  EXPECT_EQ(Last(st.sim, 0x0A, 0x07), "02 00 00 00 0A 1D 01 C2 01 C0");
  EXPECT_EQ(CS_Interface.online, 0);
}

TEST(WexacanLink, StationAddressWithLeadingZerosIsTheSameStation) {
  FakeVk40 st;
  Settings.vk40_lan = "127.000.000.001";
  ASSERT_EQ(st.Connect(), 1);  // its answers come from 127.0.0.1
}

TEST(WexacanLink, OwnNetworkId) {
  // With the first argument 1, the low byte is the address's last octet (20 = 0x14). With 0, it is
  // the second argument (1).
  EXPECT_EQ(WEXACAN_ComputeOwnNID(1, 7, "192.168.1.20"), 0xC214);
  EXPECT_EQ(WEXACAN_ComputeOwnNID(0, 1, "192.168.1.20"), 0xC201);
}

TEST(WexacanLink, FailedConnectionsReportInTheLog) {
  {
    FakeVk40 st;
    st.sim.answer_ping = 0;
    EXPECT_EQ(st.Connect(), 0);
    EXPECT_EQ(CommLogText(1, 0), "T537");
    EXPECT_EQ(CommLogLed(1, 0), 0);
    EXPECT_EQ(CommLogText(1, 1), "VK40 ping ... failed !");
    EXPECT_EQ(CommLogLed(1, 1), 0);
    EXPECT_EQ(CS_Interface.link_open, 0);
  }
  {
    FakeVk40 st;
    // 0x011B0009 is older than the 0x011D0300 the simulator reports in
    // PortOpenUnansweredReadsFirmwareByValue, so detection rejects it.
    st.sim.firmware = 0x011B0009;
    EXPECT_EQ(st.Connect(), 0);
    EXPECT_EQ(CommLogText(1, 1), "VK40 not detected !");
    EXPECT_EQ(CommLogText(1, 2), "Detect system ... VK40 firmware too old/wrong ! Update firmware !");
  }
  {
    FakeVk40 st;
    Settings.vk40_lan = "192.168.1.300";  // not an IPv4 address: nothing is opened
    EXPECT_EQ(st.Connect(), 0);
    EXPECT_EQ(CommLogText(1, 1), "VK40 192.168.1.300 open port  ... failed !");
    // The address is refused before any socket is used, so the simulator hears nothing.
    EXPECT_TRUE(st.sim.received.empty());
  }
}

TEST(WexacanLink, PortOpenUnansweredReadsFirmwareByValue) {
  FakeVk40 st;
  st.sim.answer_port_open = 0;
  ASSERT_EQ(st.Connect(), 1);
  // Payload length 0: the short form of the open-port message.
  EXPECT_EQ(Last(st.sim, 0x0A, 0x06), "00 00 00 00 0A 19 01 C2");  // short open-port message
  EXPECT_EQ(Last(st.sim, 0x08, 0x08).substr(0, 23), "08 00 00 00 08 21 01 C2");
  EXPECT_EQ(System_DeviceText, "VK40 01.29.0768 (31.12.2023)");
  EXPECT_EQ(CS_Interface.firmware, 0x011D0300u);
}

TEST(WexacanLink, KeepAliveFollows3000msAfterTheLastSend) {
  FakeVk40 st;
  ASSERT_EQ(st.Connect(), 1);
  int pings = st.sim.Count(0x0A, 0x00);
  int64_t last = WEXACAN_LastSend;
  // At exactly 3000 ms no ping goes out; the next millisecond sends one, so the limit is strictly
  // greater than 3000.
  FakeClock::now_ms = last + 3000;
  System_Poll(0, 0);
  EXPECT_EQ(st.sim.Count(0x0A, 0x00), pings);
  FakeClock::now_ms = last + 3001;
  System_Poll(0, 0);
  EXPECT_EQ(st.sim.Count(0x0A, 0x00), pings + 1);
  EXPECT_EQ(Last(st.sim, 0x0A, 0x00), "08 00 00 00 0A 02 01 C2 78 56 34 12 00 30 00 00");
  // The ping's answer is taken within the same poll that sent it.
  EXPECT_EQ(WEXACAN_SysUID, 0x12345678u);  // the answer was dispatched
}

TEST(WexacanLink, MalformedAndForeignDatagramsAreDropped) {
  FakeVk40 st;
  ASSERT_EQ(st.Connect(), 1);
  Vk40Sim& s = st.sim;
  // Builds a state report with the main and programming voltages in millivolts, little-endian, at
  // bytes 4-5 and 10-11.
  auto both = [&](int mainMv, int progMv) {
    std::vector<uint8_t> d(14, 0);
    d[4] = uint8_t(mainMv);
    d[5] = uint8_t(mainMv >> 8);
    d[10] = uint8_t(progMv);
    d[11] = uint8_t(progMv >> 8);
    return s.Datagram(0x18, 0x00, 0, 0xC001, d);
  };
  st.udp->Push(Unhex("0E 00 00 00 18"));                        // shorter than the header
  st.udp->Push(Unhex("0E 00 00 00 18 00 01 C0 00 00"));          // truncated
  st.udp->Push(s.Datagram(0x18, 0x00, 0, 0xC001, {0, 0, 0, 0}));  // too short for its handler
  st.udp->Push(both(9000, 9000), 0, "127.0.0.2");               // not the station
  st.udp->Push(s.Datagram(0x02, 0x04, 0, 0xC001, {3, 0, 40, 0, 1}));  // F40: beyond F31
  st.udp->Push(both(15000, 12000));                             // the one that counts
  // A single poll takes all six queued datagrams.
  System_Poll(0, 0);
  // Only the last datagram is long enough, comes from the station and has a valid handler length:
  // 15000 mV gives 15.0 V.
  EXPECT_DOUBLE_EQ(CS_Interface.volts[0], 15.0);
  EXPECT_DOUBLE_EQ(CS_Interface.volts[1], 12.0);
  EXPECT_EQ(CS_Interface.output_on[0], 1);
  // F40 lies beyond the 31 functions, so no function state changes.
  for (int f = 0; f < 32; f++) EXPECT_EQ(Loco_State.fn[f], 0);
}

TEST(WexacanLink, DispatcherAppliesReportsAndIdentity) {
  FakeVk40 st;
  ASSERT_EQ(st.Connect(), 1);
  Vk40Sim& s = st.sim;
  Loco_State.address = 3;
  st.udp->Push(s.Datagram(0x02, 0x02, 0, 0xC001, {3, 0, 0xF0, 0x87}));   // speed 1008 backward, stop
  // Only loco 3, the cab's loco, is applied; this report for loco 4 leaves Loco_State alone.
  st.udp->Push(s.Datagram(0x02, 0x02, 0, 0xC001, {4, 0, 0x10, 0x00}));   // another loco
  st.udp->Push(s.Datagram(0x02, 0x04, 0, 0xC001, {3, 0, 5, 0, 1}));      // F5 on
  st.udp->Push(s.Datagram(0x0A, 0x00, 2, 0xC105, {1, 2, 3, 4, 1, 0x10}));  // not a station id
  System_Poll(0, 0);
  EXPECT_EQ(Loco_State.speed, 1008);
  EXPECT_EQ(Loco_State.direction, 1);
  EXPECT_EQ(Loco_State.stop, 1);
  EXPECT_EQ(Loco_State.fn[5], 1);
  EXPECT_EQ(Loco_State.display_dirty, 1);
  EXPECT_EQ(WEXACAN_AppCode, 0x1000);  // still the station's own
  EXPECT_EQ(WEXACAN_StationNID, 0xC001);
  EXPECT_EQ(WEXACAN_SysUID, 0x12345678u);
  EXPECT_EQ(System_StatusText(0x0021), "off/SSPe");
  EXPECT_EQ(System_StatusText(0x0010), "on/SSPo");
  EXPECT_EQ(System_StatusText(0x0066), "UNT/SND");
  EXPECT_EQ(System_StatusText(0x0036), "UNT");
}

TEST(WexacanOps, DatagramsOfTheOperations) {
  FakeVk40 st;
  ASSERT_EQ(st.Connect(), 1);
  Vk40Sim& s = st.sim;
  int abort = 0, value = 0;
  uint32_t v = 0;

  // Reads index 1 of node 0xC001; the request carries the id and the index as "01 C0 01 00".
  ASSERT_EQ(WEXACAN_ReadValue(0xC001, 1, v), 1);
  EXPECT_EQ(v, s.hardware);
  EXPECT_EQ(Last(s, 0x08, 0x08), "04 00 00 00 08 20 01 C2 01 C0 01 00");

  ASSERT_EQ(WEXACAN_ReadCV(0, 8, value, abort), 1);
  EXPECT_EQ(Last(s, 0x16, 0x00), "08 00 00 00 16 01 01 C2 01 C0 01 04 00 00 00 00");  // set: enable
  // The ask for the programming track state lies third from the end, ahead of the enable and the
  // read.
  EXPECT_EQ(Hex(s.received[s.received.size() - 3]), "03 00 00 00 16 00 01 C2 01 C0 01");  // ask
  // The read carries the loco address and then the CV, each little-endian: address 0, CV 8 as "08
  // 00".
  EXPECT_EQ(Last(s, 0x16, 0x08), "08 00 00 00 16 21 01 C2 01 C0 00 00 08 00 00 00");
  int before = s.Count(0x16, 0x00);
  ASSERT_EQ(WEXACAN_WriteCV(0, 1, 3, abort), 1);
  EXPECT_EQ(s.Count(0x16, 0x00), before);  // the programming track is still on: not asked again
  EXPECT_EQ(Last(s, 0x16, 0x09), "0A 00 00 00 16 25 01 C2 01 C0 00 00 01 00 00 00 03 00");

  WEXACAN_Switch(1, 1);
  EXPECT_EQ(Last(s, 0x01, 0x04), "04 00 00 00 01 11 01 C2 01 30 00 01");
  // A switch command first leaves programming mode: the track-state byte is 00 here, where the
  // enable sent 04.
  EXPECT_EQ(Last(s, 0x16, 0x00), "08 00 00 00 16 01 01 C2 01 C0 01 00 00 00 00 00");  // left again
  WEXACAN_Switch(8, 2);
  EXPECT_EQ(Last(s, 0x01, 0x04), "04 00 00 00 01 11 01 C2 02 30 06 02");

  LocoStateRecord loco;
  Loco_InitState(loco);
  loco.speed = 1008;
  loco.direction = 1;
  loco.man = 1;
  loco.drive_known = 1;
  loco.drive_set = kDriveSpeed | kDriveDirection | kDriveMan;  // the user set it
  // fn_sent equal to fn means no function is pending, so only the speed word is expected.
  for (int f = 0; f < 32; f++) loco.fn_sent[f] = loco.fn[f];
  int functions = s.Count(0x02, 0x04);
  WEXACAN_LocoControl(loco, loco);
  EXPECT_EQ(Last(s, 0x02, 0x02), "06 00 00 00 02 09 01 C2 03 00 F0 4F 00 00");
  EXPECT_EQ(s.Count(0x02, 0x04), functions);  // nothing changed: speed only
  loco.speed = 1020;
  loco.direction = 0;
  loco.man = 0;
  loco.fn[2] = 1;
  WEXACAN_LocoControl(loco, loco);
  EXPECT_EQ(Last(s, 0x02, 0x02), "06 00 00 00 02 09 01 C2 03 00 F7 03 00 00");
  EXPECT_EQ(Last(s, 0x02, 0x04), "06 00 00 00 02 11 01 C2 03 00 02 00 01 00");
  // A function pressed alone goes out without the speed word, which did not change.
  const int words = s.Count(0x02, 0x02);
  loco.drive_set = 0;
  loco.fn[2] = 0;
  WEXACAN_LocoControl(loco, loco);
  EXPECT_EQ(s.Count(0x02, 0x02), words);
  EXPECT_EQ(Last(s, 0x02, 0x04), "06 00 00 00 02 11 01 C2 03 00 02 00 00 00");

  CS_Interface.output_on[0] = 1;
  WEXACAN_TrackPwr(0, 0, abort);
  // Output 0 appears as 01 here and output 1 as 02 in the emergency stop below.
  EXPECT_EQ(Last(s, 0x00, 0x00), "04 00 00 00 00 01 01 C2 01 C0 01 04");
  CS_Interface.estop[1] = 1;
  WEXACAN_E_Stop(1, abort);
  EXPECT_EQ(Last(s, 0x00, 0x00), "04 00 00 00 00 01 01 C2 01 C0 02 03");
}

TEST(WexacanOps, CvReadRetriesTakeTheLastValue) {
  FakeVk40 st;
  ASSERT_EQ(st.Connect(), 1);
  int abort = 0, value = 0;
  CS_PoM = 1;
  Settings.vk40_cv_pom_read_retry = 1;
  st.sim.read_script = {3, 5};
  // With one retry there are two reads, and the value of the last (5) is kept, not the first (3).
  EXPECT_EQ(WEXACAN_ReadCV(3, 1, value, abort), 1);
  EXPECT_EQ(value, 5);
  EXPECT_EQ(st.sim.reads, 2);
  // Address 3, CV 1: the POM read names the loco, where the programming track read names address
  // 0.
  EXPECT_EQ(Last(st.sim, 0x16, 0x08), "08 00 00 00 16 21 01 C2 01 C0 03 00 01 00 00 00");

  CS_PoM = 0;
  Settings.vk40_cv_prog_read_retry = 2;
  st.sim.reads = 0;
  st.sim.read_script = {7, 8, 9};
  // Two retries give three reads; the script's last value, 9, is the result.
  EXPECT_EQ(WEXACAN_ReadCV(0, 29, value, abort), 1);
  EXPECT_EQ(value, 9);
  EXPECT_EQ(st.sim.reads, 3);

  // An answer for another CV is skipped; the right one follows.
  Settings.vk40_cv_prog_read_retry = 0;
  st.sim.cv_other_first = 1;
  st.sim.cvs[8] = 13;
  EXPECT_EQ(WEXACAN_ReadCV(0, 8, value, abort), 1);
  EXPECT_EQ(value, 13);
}

TEST(WexacanOps, CvReadFailures) {
  FakeVk40 st;
  ASSERT_EQ(st.Connect(), 1);
  int abort = 0, value = 0;
  Settings.vk40_cv_prog_read_retry = 2;
  // No programming information: fails at once, without the further attempts.
  st.sim.cv_info = 0;
  int64_t t0 = FakeClock::now_ms;
  // Without programming information the read gives up after its wait of at least 4000 ms and makes
  // no further attempts.
  EXPECT_EQ(WEXACAN_ReadCV(0, 1, value, abort), 0);
  EXPECT_EQ(st.sim.reads, 1);
  EXPECT_GE(FakeClock::now_ms - t0, 4000);
  // The station reports an error: every attempt fails.
  st.sim.cv_info = 1;
  st.sim.cv_info_state = 0xF2;
  st.sim.reads = 0;
  // An error state fails each attempt, so all 1 + 2 reads are made.
  EXPECT_EQ(WEXACAN_ReadCV(0, 1, value, abort), 0);
  EXPECT_EQ(st.sim.reads, 3);
  // An answer later than the time-out.
  Settings.vk40_cv_prog_read_retry = 0;
  st.sim.cv_info_state = 0;
  st.sim.cv_answer_delay_ms = 5000;
  st.sim.reads = 0;
  // The 5000 ms answer comes after the time-out, and cv_wait is cleared once the read gives up.
  EXPECT_EQ(WEXACAN_ReadCV(0, 1, value, abort), 0);
  EXPECT_EQ(st.sim.reads, 1);
  EXPECT_EQ(CS_Interface.cv_wait, 0);
}

TEST(WexacanOps, UserAbortEndsTheWholeAccess) {
  FakeVk40 st;
  ASSERT_EQ(st.Connect(), 1);
  int value = 0;
  Settings.vk40_cv_prog_read_retry = 3;
  st.sim.cv_answer = 0;  // information only: the wait for the value runs on
  gui::ClearEvents();
  // The Esc event is queued beforehand, so the first wait inside the read sees it.
  gui::PostMenuEvent(0, kShortcutEscRange);
  EXPECT_EQ(WEXACAN_ReadCV(0, 1, value, System_UserAbort), 0);
  EXPECT_EQ(System_UserAbort, 1);
  // The abort ends the access after its first read, despite three retries being allowed.
  EXPECT_EQ(st.sim.reads, 1);
  // Through the CV access: the line ends in the abort word.
  gui::PostMenuEvent(0, kShortcutEscMain);
  int address = 3;
  EXPECT_EQ(System_ReadCVPaged(address, 8, value, 0, 1), 0);
  EXPECT_EQ(CommLogText(2, 0), "Read  CV=  8 ... user abort !");
  EXPECT_EQ(CommLogLed(2, 0), 0);
}

TEST(WexacanOps, CvWriteAcknowledgements) {
  FakeVk40 st;
  ASSERT_EQ(st.Connect(), 1);
  int abort = 0;
  st.sim.write_ack_len7 = 1;
  // A 7-byte acknowledgement also counts as a confirmed write.
  EXPECT_EQ(WEXACAN_WriteCV(0, 3, 20, abort), 1);
  EXPECT_EQ(st.sim.cvs[3], 20);
  st.sim.cv_answer = 0;
  Settings.vk40_cv_prog_write_retry = 1;
  EXPECT_EQ(WEXACAN_WriteCV(0, 3, 21, abort), 0);
  // One command for the first write and two for the unanswered second (one retry) make three.
  EXPECT_EQ(st.sim.Count(0x16, 0x09), 3);
}

}  // namespace
