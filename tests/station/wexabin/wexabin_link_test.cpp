// Connecting to the simulated DIDAZ in-process on the fake clock: detection,
// track power, the poll step, a failing port and a device that falls silent.

#include <gtest/gtest.h>

#include "base/app_state.h"
#include "base/settings.h"
#include "sim/didaz_sim.h"
#include "sim/vk40_fixture.h"
#include "station/core/system.h"
#include "station/wexabin/wexabin.h"
#include "support/debug_log.h"

namespace {

// Time in these tests is the simulation's fake clock in milliseconds.
int64_t Now() { return FakeClock::now_ms; }

using DebugLog = Test_DebugLog;

// Serves the link from the main loop for ms milliseconds of the fake clock.
void PollFor(int ms) {
  const int64_t end = Now() + ms;
  while (Now() < end) {
    // The fake clock advances in 1 ms steps, so link timers are served at millisecond resolution.
    System_Poll(0, 0);
    Station_SleepMs(1);
  }
}

TEST(WexabinLink, ConnectsDetectsAndSwitchesTheTrackOn) {
  FakeDidaz st;
  ASSERT_EQ(st.Connect(), 1);
  // Row 0 of a view's log is the newest line, and higher rows count back from it.
  EXPECT_EQ(CommLogText(1, 2), "DIDAZ COM1 open ... ok");
  EXPECT_EQ(CommLogText(1, 1), "Detect system ... VKRB found");
  EXPECT_EQ(CommLogText(1, 0), "VKRB 00.64.81 (2023-03-15)  ONLINE  (COM1)");
  EXPECT_EQ(CommLogLed(1, 0), 1);
  EXPECT_EQ(App_State.connection_text, "VKRB 00.64.81 (2023-03-15)  ONLINE  (COM1)");
  // The default com key "1" selects the first entry of the fake device list.
  EXPECT_EQ(st.port->device, "/dev/ttyFAKE0");  // port 1 of the device list
  EXPECT_EQ(st.port->params.baud, 57600);
  EXPECT_EQ(st.port->params.stop_bits, 1);
  EXPECT_EQ(st.port->params.rtscts, 1);
  // The first frame on the wire is the detect request, then track on.
  EXPECT_EQ(Hex(st.port->written.substr(0, 9)), "01 01 00 10 30 0D 00 28 17");
  EXPECT_EQ(st.sim.RequestHex(), (std::vector<std::string>{"10 0D 00", "10 02 02"}));
  EXPECT_EQ(st.sim.power, 2);
  EXPECT_EQ(CS_Interface.system, 1);
  // The firmware bytes are printed in decimal in the device text: 0x00, 0x40 and 0x51 become
  // "00.64.81".
  EXPECT_EQ(CS_Interface.firmware, 0x4051u);
  EXPECT_EQ(CS_Interface.functions, 28);
  EXPECT_EQ(CS_Interface.outputs, 1);
  EXPECT_EQ(CS_Interface.output_on[0], 1);
  // The check counts from 1000000 on the fake clock, so Connect must have spent at least 2000 ms
  // there.
  EXPECT_GE(Now() - 1000000, 2000);  // the pause before track on
  // The first poll queries the track at once.
  System_Poll(0, 0);
  EXPECT_EQ(st.sim.Count(0x0B), 1);
  // Sequence numbers 0, 1 and 2 went to detect, track on and this first query.
  EXPECT_EQ(st.sim.seqs, (std::vector<int>{0, 1, 2}));
}

TEST(WexabinLink, TheDetectAnswerAsTheDeviceSendsIt) {
  FakeDidaz st;
  // Replaces the simulator's own detect answer with the exact bytes decoded in the codec test.
  st.sim.canned[0x0D] = Unhex("01 01 00 80 0D 02 04 00 00 00 00 00 40 0F 03 14 10 37 00 51 85 B5 17");
  ASSERT_EQ(st.Connect(), 1);
  EXPECT_EQ(CommLogText(1, 2), "DIDAZ COM1 open ... ok");
  EXPECT_EQ(CommLogText(1, 1), "Detect system ... VKRB found");
  EXPECT_EQ(CommLogText(1, 0), "VKRB 00.64.81 (2023-03-15)  ONLINE  (COM1)");
}

TEST(WexabinLink, DetectionRefusesWhatIsNoUsableVkrb) {
  struct Row {
    const char* what;
    void (*setup)(DidazSim&);
    const char* detectLine;  // the "Detect system ... " line in view 1
    int online;
  } rows[] = {
      {"firmware 0x4018", [](DidazSim& s) { s.firmware = 0x4018; },
       "Detect system ... VKRB firmware too old ! Update firmware !", 0},
      {"firmware 0x4019", [](DidazSim& s) { s.firmware = 0x4019; }, "Detect system ... VKRB found", 1},
      {"another device type", [](DidazSim& s) { s.device_type = 3; }, "Detect system ... device type 3 !", 0},
      {"no answer", [](DidazSim& s) { s.silent = 1; }, "Detect system ... timeout !", 0},
      {"a bad checksum", [](DidazSim& s) { s.bad_crc = 1; }, "Detect system ... timeout !", 0},
      {"an answer cut short", [](DidazSim& s) { s.short_answer[0x0D] = 10; },
       "Detect system ... wrong answer !", 0},
      {"no device block (n < 1)", [](DidazSim& s) { s.short_answer[0x0D] = 2; }, "Detect system ... wrong answer !", 0},
  };
  for (const Row& r : rows) {
    FakeDidaz st;
    // Each row starts from a fresh FakeDidaz, so the setup of one row does not carry into the
    // next.
    r.setup(st.sim);
    EXPECT_EQ(st.Connect(), r.online) << r.what;
    const int at = r.online ? 1 : 2;  // below "DIDAZ not found !" and the failure line
    EXPECT_EQ(CommLogText(1, at), r.detectLine) << r.what;
    if (!r.online) {
      EXPECT_EQ(CommLogText(1, 1), "DIDAZ not found !") << r.what;
      EXPECT_EQ(App_State.connection_text, "") << r.what;
      // Track power only for an accepted device.
      EXPECT_EQ(st.sim.Count(0x02), 0) << r.what;
      // A refused device also leaves the port closed again.
      EXPECT_EQ(st.port->open_, 0) << r.what;
    }
  }
}

TEST(WexabinLink, DetectionOverGarbageAndSplitWrites) {
  FakeDidaz st;
  st.sim.garbage = 7;
  st.sim.split = 3;
  // Garbage and split writes from the simulator must not keep the answer from being found.
  ASSERT_EQ(st.Connect(), 1);
  EXPECT_EQ(CommLogText(1, 0), "VKRB 00.64.81 (2023-03-15)  ONLINE  (COM1)");
}

TEST(WexabinLink, TheDateKeepsTheYearAsItComes) {
  FakeDidaz st;
  st.sim.year_lo = 5;
  st.sim.month = 11;
  st.sim.day = 2;
  st.sim.firmware = 0x024105;
  ASSERT_EQ(st.Connect(), 1);
  // The version bytes 0x02, 0x41 and 0x05 print as 02.65.05, and the year is shown as 205.
  EXPECT_EQ(System_DeviceText, "VKRB 02.65.05 (205-11-02)");
}

TEST(WexabinLink, PortTextsFollowTheComKey) {
  struct {
    const char* com;
    const char* openLine;
    const char* online;
  } rows[] = {
      {"1", "DIDAZ COM1 open ... ok", "VKRB 00.64.81 (2023-03-15)  ONLINE  (COM1)"},
      {"/dev/ttyUSB7", "DIDAZ /dev/ttyUSB7 open ... ok", "VKRB 00.64.81 (2023-03-15)  ONLINE  (/dev/ttyUSB7)"},
  };
  for (const auto& r : rows) {
    FakeDidaz st;
    // A number picks an entry of the device list and is shown as "COM<n>"; a path is shown as
    // written.
    Settings.com = r.com;
    ASSERT_EQ(st.Connect(), 1) << r.com;
    EXPECT_EQ(CommLogText(1, 2), r.openLine);
    EXPECT_EQ(CommLogText(1, 0), r.online);
  }
  FakeDidaz st;
  Settings.com = "/dev/ttyUSB7";
  st.Connect();
  // A path is handed to the port unchanged as the device to open.
  EXPECT_EQ(st.port->device, "/dev/ttyUSB7");
}

TEST(WexabinLink, APortThatCannotBeOpenedSaysWhy) {
  struct {
    const char* com;
    int failOpen;
    const char* reason;
  } rows[] = {
      {"1", 1, "failed ! (/dev/ttyFAKE0: Permission denied (is the user in the group dialout?))"},
      {"2", 0, "failed ! (no serial port 2)"},  // the list holds one port
      {"x", 0, "failed ! (no serial port x)"},
  };
  for (const auto& r : rows) {
    DebugLog log;
    FakeDidaz st;
    Settings.com = r.com;
    st.port->fail_open = r.failOpen;
    EXPECT_EQ(st.Connect(), 0);
    EXPECT_EQ(CommLogText(1, 1), "DIDAZ COM" + std::string(r.com) + " open ... failed !");
    EXPECT_EQ(CommLogLed(1, 1), 0);
    EXPECT_NE(log.Text().find(r.reason), std::string::npos) << log.Text();
    // No request goes out when the open failed.
    EXPECT_EQ(st.sim.requests.size(), 0u);
  }
}

TEST(WexabinLink, PollQueriesTheTrackEveryFiveSeconds) {
  FakeDidaz st;
  ASSERT_EQ(st.Connect(), 1);
  st.sim.status_word = 0x0102;
  st.sim.volts10 = 148;
  System_Poll(0, 0);
  ASSERT_EQ(st.sim.Count(0x0B), 1);
  EXPECT_EQ(CS_Interface.status[0], 0x0102);
  // volts10 is in tenths of a volt: 148 becomes 14.8.
  EXPECT_DOUBLE_EQ(CS_Interface.volts[0], 14.8);
  EXPECT_EQ(CS_Interface.status_dirty, 1);
  PollFor(4990);
  // At 4990 ms after the first query, no second query has gone out yet.
  EXPECT_EQ(st.sim.Count(0x0B), 1);
  PollFor(20);
  // By 5010 ms the second query has gone out.
  EXPECT_EQ(st.sim.Count(0x0B), 2);
  PollFor(15000);
  // 15000 ms more gives three more queries, 5 in all.
  EXPECT_EQ(st.sim.Count(0x0B), 5);
  // The device switched the track off: the query says so.
  st.sim.power = 1;
  PollFor(5010);
  // Power code 1 reads as the track being off, while the device stays online.
  EXPECT_EQ(CS_Interface.output_on[0], 0);
  EXPECT_EQ(CS_Interface.online, 1);
}

TEST(WexabinLink, TrackPowerIsTriedFourTimes) {
  FakeDidaz st;
  ASSERT_EQ(st.Connect(), 1);
  // The track-power request goes unanswered, so every try runs to its timeout.
  st.sim.mute.insert(0x02);
  int abort = 0;
  const size_t before = st.sim.requests.size();
  int64_t t0 = Now();
  EXPECT_EQ(WEXABIN_TrackPwr(0, abort), 0);
  EXPECT_EQ(abort, 0);
  EXPECT_EQ(st.sim.requests.size() - before, 4u);
  // Four tries of 400 ms each give the bounds: at least 1600 + 3 × 30 = 1690 ms and at most 1600 +
  // 4 × 30 + 20 = 1740 ms.
  EXPECT_GE(Now() - t0, 4 * 400 + 3 * 30);
  EXPECT_LE(Now() - t0, 4 * 400 + 4 * 30 + 20);
  // Answered at the second try.
  st.sim.mute.clear();
  st.sim.bad_crc = 1;
  EXPECT_EQ(WEXABIN_TrackPwr(0, abort), 1);
  // TrackPwr(0) sends power code 1, the same code the emergency-stop table uses for off.
  EXPECT_EQ(st.sim.power, 1);
}

TEST(WexabinLink, EmergencyStopFollowsTheFlags) {
  FakeDidaz st;
  ASSERT_EQ(st.Connect(), 1);
  struct {
    int estop, on;
    const char* request;
  } rows[] = {{1, 1, "10 02 00"}, {0, 1, "10 02 02"}, {0, 0, "10 02 01"}};
  for (const auto& r : rows) {
    CS_Interface.estop[0] = r.estop;
    CS_Interface.output_on[0] = r.on;
    int abort = 0;
    EXPECT_EQ(WEXABIN_E_Stop(abort), 1);
    EXPECT_EQ(st.sim.RequestHex().back(), r.request);
  }
}

TEST(WexabinLink, AnUnpluggedAdapterEndsTheWaitAndTheConnection) {
  DebugLog log;
  FakeDidaz st;
  ASSERT_EQ(st.Connect(), 1);
  System_Poll(0, 0);
  st.port->unplugged = 1;
  int abort = 0, value = 0;
  // A retry count is set, so any retry would show up in the elapsed time.
  Settings.vkrb_cv_prog_read_retry = 3;
  int64_t t0 = Now();
  EXPECT_EQ(WEXABIN_ReadCV(0, 8, value, abort), 0);
  EXPECT_LT(Now() - t0, 50);  // neither waits nor retries on a lost port
  // link_open drops at once, while online only drops at the next poll below.
  EXPECT_EQ(CS_Interface.link_open, 0);
  EXPECT_NE(log.Text().find("WEXABIN port COM1 lost (read: Input/output error) !"), std::string::npos);
  System_Poll(0, 0);
  EXPECT_EQ(CS_Interface.online, 0);
  EXPECT_EQ(CommLogText(1, 0), "DIDAZ COM1 lost !");
  EXPECT_EQ(CommLogLed(1, 0), 0);
}

TEST(WexabinLink, ASilentDeviceIsReleased) {
  FakeDidaz st;
  ASSERT_EQ(st.Connect(), 1);
  st.sim.silent = 1;
  PollFor(14000);
  // After 14000 ms of silence the device still counts as online.
  EXPECT_EQ(CS_Interface.online, 1);
  PollFor(8000);
  // By 22000 ms it has been released.
  EXPECT_EQ(CS_Interface.online, 0);
  EXPECT_EQ(CommLogLed(1, 0), 0);
}

}  // namespace
