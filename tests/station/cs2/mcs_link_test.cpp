// The CS2/3 link against the simulated station on the fake clock: connect and
// detection, the receive handler, the hash rule, the measured values, a lost
// link and the close.

#include <clocale>
#include <sstream>

#include <gtest/gtest.h>

#include "base/lang.h"
#include "base/log.h"
#include "base/settings.h"
#include "gui/gui.h"
#include "gui/testdriver/testdriver.h"
#include "sim/cs2_sim.h"
#include "sim/vk40_fixture.h"
#include "station/core/loco_state.h"
#include "station/core/station_hooks.h"
#include "station/core/system.h"
#include "station/cs2/cs2.h"
#include "station/transport/station_clock.h"
#include "support/debug_log.h"

namespace {

// True when part occurs anywhere in text, so the log checks below match a line regardless of what
// stands before or after it.
bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Builds the raw bytes of one frame with the simulator's own encoder. Response is the flag that
// marks an answer, hash fills the hash field and data sets both the length and the payload.
std::string F(int command, int response, uint16_t hash, const std::vector<uint8_t>& data) {
  return Cs2Sim::Frame(command, response, hash, data);
}

// The comm log rows are read back from the newest (index 0) to older ones, so index 3 is the open
// and index 0 the final online line.
TEST(McsLink, ConnectDetectsTheStation) {
  FakeCs2 st;
  Test_DebugLog log;
  ASSERT_EQ(st.Connect(), 1);
  EXPECT_EQ(CommLogText(1, 3), "CS2/3 127.0.0.1 open  ... ok");
  EXPECT_EQ(CommLogText(1, 2), "CS2/3 ping ... ok");
  EXPECT_EQ(CommLogText(1, 1), "Detect system ... CS2/3 found");
  // The version shows as its high byte, a point, then its low byte in decimal: firmware 0x0205
  // reads "2.5".
  EXPECT_EQ(CommLogText(1, 0), "Central Station 3 2.5  ONLINE  (IP127.0.0.1)");
  EXPECT_EQ(CommLogLed(1, 0), 1);
  EXPECT_EQ(st.tcp->ip, "127.0.0.1");
  // The link keeps the address and port it opened, here the loopback address and the station's
  // port 15731.
  EXPECT_EQ(st.tcp->port, 15731);
  const CSInterfaceRecord& c = CS_Interface;
  EXPECT_EQ(c.system, 4);
  EXPECT_EQ(c.name, "Central Station 3");
  EXPECT_EQ(c.functions, 31);
  EXPECT_EQ(c.outputs, 2);
  EXPECT_EQ(c.can_read_on_main, 0);
  EXPECT_EQ(c.output_on[0], 1);
  EXPECT_EQ(c.firmware, 0x0205u);
  EXPECT_EQ(MCS_Link.cs_uid, st.sim.cs_uid);
  EXPECT_EQ(MCS_Link.gfp_uid, st.sim.gfp_uid);
  EXPECT_EQ(MCS_Link.gfp_version, 0x0301);
  // The default simulated channels fill the MAIN, VOLT and PROG slots in order 1, 2 and 3. A slot
  // value of 0 means no channel matched.
  EXPECT_EQ(MCS_Link.slot_main, 1);
  EXPECT_EQ(MCS_Link.slot_volt, 2);
  EXPECT_EQ(MCS_Link.slot_prog, 3);
  EXPECT_EQ(MCS_Device.article, "60226");
  EXPECT_EQ(MCS_Device.serial, 123456u);
  EXPECT_EQ(MCS_Channels[2].unit, "V");
  EXPECT_EQ(MCS_Channels[2].start_value, 10.0f);
  // The factor comes from the exponent in the channel description: "s=-3" gives 10^-3 = 0.001, as
  // the configuration log line below shows.
  EXPECT_FLOAT_EQ(MCS_Channels[1].factor, 0.001f);
  // The GFP answered the connect's ping: detection sends no further one.
  EXPECT_EQ(st.sim.Count(kMcsPing), 1);
  ASSERT_EQ(MCS_LocoList.size(), 2u);
  EXPECT_EQ(MCS_LocoList[1].name, "Glaskasten");
  EXPECT_EQ(MCS_LocoList[1].uid, 0x4006);
  EXPECT_EQ(MCS_LocoList[1].typ, 2);
  const std::string text = log.Text();
  // The connect's ping goes out with command 0x18, the link's own hash 0x8312 and no data bytes.
  EXPECT_TRUE(Has(text, "-->>[P=0 C=0x18 R=0 H=0x8312 L=0]"));
  EXPECT_TRUE(Has(text, "MCS_Get_Configuration name=Central Station 3 snr=123456 a=60226 m=3 k=2"));
  EXPECT_TRUE(Has(text, "MCS_Get_MessChannel name=VOLT ch=3/2 s=-3/0.0010"));
  EXPECT_TRUE(Has(text, "                    start=10.000/10.0000 ende=27.000/27.0000 einheit=V"));
  EXPECT_TRUE(Has(text, "MCS_Locnames_Get 0x21 len="));
  EXPECT_TRUE(Has(text, "Lok i=1 nr=2 name=Glaskasten adr=6 typ=2 uid=0x4006 mfxuid=0x7FFF1234"));
  // Closing sends nothing further in this test. It closes the socket exactly once and clears
  // link_open.
  System_Close();
  EXPECT_EQ(st.tcp->closes, 1) << "closing closes the connection";
  EXPECT_EQ(CS_Interface.link_open, 0);
}

// Each row sets the simulated main unit and firmware. The online title is checked when detection
// succeeds, and the failure lines and the closed socket when it does not.
TEST(McsLink, FirmwareAndMainUnitDecideTheDetection) {
  struct Row {
    int mainUnit;
    uint16_t version;
    int online;
    const char* title;
  } rows[] = {
      {1, 0x0203, 0, nullptr},
      {1, 0x0204, 1, "Central Station 3 2.4  ONLINE  (IP127.0.0.1)"},
      {1, 0x020A, 1, "Central Station 3 2.10  ONLINE  (IP127.0.0.1)"},
      {0, 0x0300, 0, nullptr},
  };
  for (const Row& r : rows) {
    // A fresh simulated station per row, so the state of one row's connect does not carry into the
    // next.
    FakeCs2 st;
    st.sim.has_main_unit = r.mainUnit;
    st.sim.cs_version = r.version;
    // std::hex makes a failing row name its version in hex, such as 203 for 0x0203.
    EXPECT_EQ(st.Connect(), r.online) << std::hex << r.version;
    if (r.online) {
      EXPECT_EQ(CommLogText(1, 0), r.title);
    } else {
      EXPECT_EQ(CommLogText(1, 2), "Detect system ... CS2/3 firmware too old/wrong ! Update firmware !");
      EXPECT_EQ(CommLogText(1, 1), "CS2/3 not detected !");
      EXPECT_EQ(CS_Interface.link_open, 0);
      // A refused station still gets its socket closed once.
      EXPECT_EQ(st.tcp->closes, 1);
    }
  }
}

TEST(McsLink, DetectionFailures) {
  {
    FakeCs2 st;
    // Without ping answers the connect gives up before detection and ends with the generic offline
    // text Lang(537).
    st.sim.answer_pings = 0;
    EXPECT_EQ(st.Connect(), 0);
    EXPECT_EQ(CommLogText(1, 1), "CS2/3 ping ... failed !");
    EXPECT_EQ(CommLogText(1, 0), Lang(537));
  }
  {
    // No GFP: ten more pings, then the message.
    FakeCs2 st;
    st.sim.gfp_pings = 0;
    EXPECT_EQ(st.Connect(), 0);
    // The connect's own ping plus ten retries gives 11.
    EXPECT_EQ(st.sim.Count(kMcsPing), 11);
    EXPECT_EQ(CommLogText(1, 2), "Detect system ... GFP3 / GFP3-1 not found !");
    EXPECT_EQ(CommLogText(1, 1), "CS2/3 not detected !");
  }
  {
    FakeCs2 st;
    st.sim.channels.clear();
    // The device description announces two channels that never answer, so the configuration stage
    // fails.
    st.sim.announce_channels = 2;  // announced but not answered
    EXPECT_EQ(st.Connect(), 0);
    EXPECT_EQ(CommLogText(1, 2), "Detect system ... configurationn not found !");
    EXPECT_EQ(CommLogText(1, 1), "CS2/3 not detected !");
  }
}

// Twelve channels are offered, but only nine are read, and slot names must match exactly.
TEST(McsLink, AtMostNineChannelsAndExactNames) {
  FakeCs2 st;
  std::vector<Cs2SimChannel> chans(12);
  for (int i = 0; i < 12; i++) {
    chans[size_t(i)].number = i + 1;
    chans[size_t(i)].name = "X" + std::to_string(i);
  }
  chans[0].name = "main";
  chans[4].name = "VOLT";
  st.sim.channels = chans;
  ASSERT_EQ(st.Connect(), 1);
  EXPECT_EQ(MCS_Device.measure_count, 9);
  // Twelve channels are offered, but the read stops at 9, giving one description request plus nine
  // channel requests.
  EXPECT_EQ(st.sim.Count(kMcsDescription), 10) << "description and channels 1..9";
  // Name matching is case sensitive, so "main" fills no slot and slot_main stays 0.
  EXPECT_EQ(MCS_Link.slot_main, 0) << "\"main\" is not MAIN";
  // chans[4] has number 4 + 1 = 5, so the VOLT slot holds channel 5.
  EXPECT_EQ(MCS_Link.slot_volt, 5);
}

TEST(McsLink, PollAsksForMeasuredValuesAndScalesThem) {
  FakeCs2 st;
  Cs2SimChannel volt, mainCh;
  volt.number = 1;
  volt.name = "VOLT";
  volt.start = "0.0";
  volt.end = "30.0";
  // 2000 of 4000 steps over 0..30 V gives 15.0 V.
  volt.raw = 2000;
  mainCh.number = 2;
  mainCh.raw = 1000;  // 0..5 A over 4000: 1.25 A
  st.sim.channels = {volt, mainCh};
  ASSERT_EQ(st.Connect(), 1);
  const size_t before = st.sim.received.size();
  System_Poll(0, 0);
  // A poll within 2000 ms of the last frame sends no status request.
  EXPECT_EQ(st.sim.received.size(), before) << "nothing within 2000 ms of the last frame";
  // 2001 ms passes the 2000 ms threshold, so the next poll asks for values.
  FakeClock::now_ms += 2001;
  System_Poll(0, 0);
  std::vector<std::string> sys = st.sim.Hex(kMcsSystem);
  ASSERT_GE(sys.size(), 2u);
  // Two requests go out, main's channel 2 first and then VOLT's channel 1. They carry hash 0x8312,
  // dlc 6, the GFP UID bytes that the status log prints as 0x47465003, then 0x0B and the channel
  // number.
  EXPECT_EQ(sys[sys.size() - 2], "00 00 83 12 06 47 46 50 03 0B 02 00 00");
  EXPECT_EQ(sys[sys.size() - 1], "00 00 83 12 06 47 46 50 03 0B 01 00 00");
  // A later poll takes in the simulator's answers and scales them into amps[0] and volts[0].
  FakeClock::now_ms += 5;
  System_Poll(0, 0);
  EXPECT_DOUBLE_EQ(CS_Interface.amps[0], 1.25);
  EXPECT_DOUBLE_EQ(CS_Interface.volts[0], 15.0);
}

// A German locale writes decimals with a comma. The scale texts still have to parse with a point,
// or the end value would not read as 10.0.
TEST(McsLink, ScalingUnderAGermanLocale) {
  const char* saved = std::setlocale(LC_ALL, nullptr);
  const std::string keep = saved ? saved : "C";
  // The test cannot run without this locale, so it stops instead of passing by accident.
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr) << "tools/setup.sh installs locales-all";
  {
    FakeCs2 st;
    Test_DebugLog log;
    st.sim.channels[0].start = "0.0";
    st.sim.channels[0].end = "10.0";
    st.sim.channels[0].zero = 0;
    st.sim.channels[0].ends[3] = 4000;
    ASSERT_EQ(st.Connect(), 1);
    EXPECT_EQ(MCS_Channels[1].end_value, 10.0f) << "the scale texts read with a point";
    double y = 0;
    // With zero 0 and range end 4000 over 0..10, raw 2000 gives 2000 / 4000 * 10 = 5.0.
    ASSERT_EQ(MCS_Get_SystemStatus_Value(MCS_Channels[1], 2000, y), 1);
    EXPECT_DOUBLE_EQ(y, 5.0);
    EXPECT_TRUE(Has(log.Text(), "MCS_Get_SystemStatus_Value i=1 y=5.0000"));
    // An empty scale divides by nothing: 0, logged.
    MCS_Channel flat = MCS_Channels[1];
    // Setting the range end to the zero point leaves a span of 0. The value returns 0, y stays 0.0
    // and the case is logged.
    flat.range_end4 = flat.zero;
    EXPECT_EQ(MCS_Get_SystemStatus_Value(flat, 2000, y), 0);
    EXPECT_EQ(y, 0.0);
    EXPECT_TRUE(Has(log.Text(), "scale without range"));
  }
  // The saved locale is put back so later tests run under the locale they started with.
  std::setlocale(LC_ALL, keep.c_str());
}

TEST(McsLink, HandlerKeepsTheStateInStep) {
  FakeCs2 st;
  ASSERT_EQ(st.Connect(), 1);
  Test_DebugLog log;
  std::vector<std::pair<int, int>> turnouts;
  auto savedTurnout = Station_Hooks.turnout_state;
  // The turnout hook records each call instead of acting on it. The saved hook is put back at the
  // end of the test.
  Station_Hooks.turnout_state = [&](int a, int s) { turnouts.push_back({a, s}); };
  const uint16_t cs = st.sim.CsHash();
  // Each frame is pushed into the fake socket and handled at once by the full receive loop.
  auto receive = [&](const std::string& bytes) {
    st.tcp->Push(bytes);
    MCS_Receive_All();
  };
  CSInterfaceRecord& c = CS_Interface;
  Loco_State.address = 3;
  // Frames whose UID bytes are 00 00 C0 03 count as the current loco; 00 00 C0 04 does not.
  Loco_State.protocol = 1;

  // A system frame with dlc 5 and sub-command byte 0 is stop and turns output 0 off.
  receive(F(0x00, 0, cs, {0, 0, 0, 0, 0}));
  EXPECT_EQ(c.output_on[0], 0) << "stop";
  receive(F(0x00, 0, cs, {0, 0, 0, 0, 1, 9}));
  EXPECT_EQ(c.output_on[0], 0) << "go of dlc 6 changes nothing";
  c.estop[0] = 1;
  // An answer frame with dlc 5 and byte 1 switches the output on and also clears the emergency
  // stop flag.
  receive(F(0x00, 1, cs, {0, 0, 0, 0, 1}));
  EXPECT_EQ(c.output_on[0], 1);
  EXPECT_EQ(c.estop[0], 0);

  // The speed is read big-endian from data bytes 4 and 5: 0x01, 0x20 gives 0x120.
  receive(F(0x04, 0, cs, {0, 0, 0xC0, 3, 0x01, 0x20}));
  EXPECT_EQ(Loco_State.speed, 0x120);
  receive(F(0x04, 0, cs, {0, 0, 0xC0, 3}));
  EXPECT_EQ(Loco_State.speed, 0x120) << "a speed query carries no speed";
  receive(F(0x04, 0, cs, {0, 0, 0xC0, 4, 0, 9}));
  EXPECT_EQ(Loco_State.speed, 0x120) << "another loco";
  Loco_State.direction = 1;
  Loco_State.display_dirty = 0;
  // Direction byte 3 leaves direction at 1 but marks the display for redraw; byte 1 then sets
  // direction 0.
  receive(F(0x05, 0, cs, {0, 0, 0xC0, 3, 3}));
  EXPECT_EQ(Loco_State.direction, 1);
  EXPECT_EQ(Loco_State.display_dirty, 1);
  receive(F(0x05, 0, cs, {0, 0, 0xC0, 3, 1}));
  EXPECT_EQ(Loco_State.direction, 0);
  Loco_State.display_dirty = 0;
  receive(F(0x05, 0, cs, {0, 0, 0xC0, 3}));
  EXPECT_EQ(Loco_State.direction, 0) << "a direction query carries no direction";
  EXPECT_EQ(Loco_State.display_dirty, 0);
  Loco_State.fn[4] = 1;
  // A function frame with value 2 turns function 4 off.
  receive(F(0x06, 0, cs, {0, 0, 0xC0, 3, 4, 2}));
  EXPECT_EQ(Loco_State.fn[4], 0) << "value 2 switches off";
  receive(F(0x06, 0, cs, {0, 0, 0xC0, 3, 5}));
  EXPECT_EQ(Loco_State.fn[5], 0) << "a query of another member";
  // Function numbers beyond the handled range are logged as ignored.
  receive(F(0x06, 0, cs, {0, 0, 0xC0, 3, 40, 1}));
  EXPECT_TRUE(Has(log.Text(), "fx=40 ignored"));

  // Accessory UIDs from 0x3800 map to address UID - 0x3800 + 1. 0x3800 gives 1 and 0x3804 gives 5.
  // 0x37FF and 0x4000 lie outside the range and give no hook call.
  receive(F(0x0B, 0, cs, {0, 0, 0x38, 0x00, 1, 1}));
  receive(F(0x0B, 0, cs, {0, 0, 0x38, 0x04, 0, 1}));
  receive(F(0x0B, 0, cs, {0, 0, 0x37, 0xFF, 1, 1}));
  receive(F(0x0B, 0, cs, {0, 0, 0x40, 0x00, 1, 1}));
  EXPECT_EQ(turnouts, (std::vector<std::pair<int, int>>{{1, 1}, {5, 0}}));

  // A frame of dlc 9 is dropped whole; the frame after it is read.
  // Its log line shows the eight data bytes that came.
  std::string nine = F(0x04, 0, cs, {0, 0, 0xC0, 3, 0, 7, 0xA5, 0x5A});
  // Byte 4 is the dlc. Setting it to 9, past the eight data bytes a frame holds, makes the reader
  // drop the frame and resync on the next one.
  nine[4] = 9;
  receive(nine + F(0x04, 0, cs, {0, 0, 0xC0, 3, 0, 8}));
  // The frame after the dropped one is still applied: speed 0x0008 = 8.
  EXPECT_EQ(Loco_State.speed, 8);
  EXPECT_TRUE(Has(log.Text(), "MCS_ReadFrame frame of dlc 9 dropped [P=0 C=0x04 R=0 H=0x" +
                                  Str_Format("%.4X", {int(cs)}) + " L=9 : 00,00,C0,03,00,07,A5,5A]"))
      << log.Text();

  // A measured value of a channel no slot holds is only logged.
  const double amps = c.amps[0];
  // Channel 9 sits in no slot, so its value 0x0FA0 = 4000 leaves the amps unchanged and appears
  // only in the log.
  receive(F(0x00, 1, st.sim.GfpHash(), {0x47, 0x46, 0x50, 0x03, 0x0B, 9, 0x0F, 0xA0}));
  EXPECT_EQ(c.amps[0], amps);
  EXPECT_TRUE(Has(log.Text(), "#mcs_CMD_SYSSUB_STATUS UID=0x47465003 i=9 V=0FA0/4000"));
  Station_Hooks.turnout_state = savedTurnout;
}

// Three frames in one read of 39 bytes are taken one by one; the log tells the
// first of a read ("<-") from those that followed it ("<-!").
TEST(McsLink, ThreeFramesOfOneReadAreLoggedInTurn) {
  // Each frame is 13 bytes: four header bytes, one dlc byte and eight data bytes, so three make a
  // single 39-byte read.
  FakeCs2 st;
  ASSERT_EQ(st.Connect(), 1);
  Test_DebugLog log;
  std::string bytes;
  std::vector<std::string> forms;
  for (uint8_t a : {0, 1, 2}) {
    const std::string f = F(0x0B, 0, st.sim.CsHash(), {0, 0, 0x38, a, 1, 1});
    MCS_Frame parsed;
    // The parser's formatted text of each frame is the exact text the log lines must carry.
    ASSERT_EQ(MCS_ParseFrame(reinterpret_cast<const uint8_t*>(f.data()), parsed), 1);
    forms.push_back(MCS_FormatFrame(parsed));
    bytes += f;
  }
  st.tcp->Push(bytes);
  MCS_Receive_All();
  std::vector<std::string> got;
  std::istringstream in(log.Text());
  for (std::string line; std::getline(in, line);) {
    // Log lines may end in CR, which would break the equality check.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Each line is kept from its marker on, so timestamps or prefixes before it do not matter.
    size_t at = line.find("MCS_ReadFrame [");
    if (at == std::string::npos) at = line.find("<-");
    if (at != std::string::npos) got.push_back(line.substr(at));
  }
  const std::vector<std::string> expected = {
      "MCS_ReadFrame [1] multi-packet-frame n=39 i=13", "<-" + forms[0],
      "MCS_ReadFrame [2] multi-packet-frame n=39 i=26", "<-!" + forms[1],
      "MCS_ReadFrame [2] multi-packet-frame n=39 DONE !", "<-!" + forms[2]};
  EXPECT_EQ(got, expected);
}

TEST(McsLink, AnswersPingsAndOnlyItsOwnDescriptionRequests) {
  FakeCs2 st;
  ASSERT_EQ(st.Connect(), 1);
  const uint16_t cs = st.sim.CsHash();
  // Any valid hash works here. The answer must carry whatever own_hash holds.
  MCS_Link.own_hash = 0x9B12;  // whatever hash is active
  st.tcp->Push(F(0x18, 0, cs, {}));
  MCS_Receive_All();
  std::vector<std::string> pings = st.sim.Hex(kMcsPing);
  // The answer command byte is 0x18 shifted left with the response bit set: (0x18 << 1) | 1 =
  // 0x31. The frame carries hash 0x9B12 and the link's UID bytes 83 12 00 99.
  EXPECT_EQ(pings.back(), "00 31 9B 12 08 83 12 00 99 04 13 EE EE");

  const int before = st.sim.Count(kMcsDescription, 1);
  st.tcp->Push(F(0x1D, 0, cs, {0x12, 0x34, 0x56, 0x78, 0}));
  MCS_Receive_All();
  // The request names UID 0x12345678, not ours, so no description frames are sent.
  EXPECT_EQ(st.sim.Count(kMcsDescription, 1), before) << "another member's description is not ours to give";
  st.tcp->Push(F(0x1D, 0, cs, {0x83, 0x12, 0x00, 0x99, 0}));
  MCS_Receive_All();
  std::vector<std::string> d = st.sim.Hex(kMcsDescription);
  ASSERT_GE(d.size(), 4u);
  // Description answers use command (0x1D << 1) | 1 = 0x3B. Three data packets carry hashes 0x0301
  // to 0x0303, and a final dlc-6 frame carries the own hash and UID.
  EXPECT_EQ(d[d.size() - 4], "00 3B 03 01 08 00 00 00 00 32 67 04 52");
  EXPECT_EQ(d[d.size() - 3], "00 3B 03 02 08 38 38 38 38 38 38 38 38");
  EXPECT_EQ(d[d.size() - 2], "00 3B 03 03 08 57 56 54 00 00 00 00 00");
  EXPECT_EQ(d[d.size() - 1], "00 3B 9B 12 06 83 12 00 99 00 03 00 00");
}

TEST(McsLink, AnotherMemberWithOurHashMakesUsTakeANewOne) {
  FakeCs2 st;
  ASSERT_EQ(st.Connect(), 1);
  EXPECT_EQ(MCS_Link.own_hash, 0x8312) << "the CS3's acknowledgements of the loco list keep it";
  // An echo of our own frame is no collision.
  st.tcp->Push(F(0x18, 0, 0x8312, {}));
  MCS_Receive_All();
  EXPECT_EQ(MCS_Link.own_hash, 0x8312);
  // Another member's request with our hash is one.
  st.tcp->Push(F(0x04, 0, 0x8312, {0, 0, 0xC0, 9}));
  MCS_Receive_All();
  const uint16_t h = uint16_t(MCS_Link.own_hash);
  // The new hash differs from the old one and from both station hashes, and it must pass the hash
  // rule.
  EXPECT_NE(h, 0x8312);
  EXPECT_NE(h, st.sim.CsHash());
  EXPECT_NE(h, st.sim.GfpHash());
  EXPECT_TRUE(MCS_HashValid(h));
  // The loco list still reads with the new hash.
  EXPECT_EQ(MCS_ReadLocoList(), 1);
  EXPECT_EQ(MCS_LocoList.size(), 2u);
  EXPECT_EQ(MCS_LocoList[1].typ, 2);
}

TEST(McsLink, ALostLinkEndsWaitsAndReleasesTheConnection) {
  FakeCs2 st;
  ASSERT_EQ(st.Connect(), 1);
  Test_DebugLog log;
  // Dropping the fake connection makes the next exchange find the link gone.
  st.tcp->Reset();
  const int64_t t0 = Station_NowMs();
  EXPECT_EQ(MCS_Ping(), 0);
  // The ping fails at once instead of running out its wait.
  EXPECT_LT(Station_NowMs() - t0, 10) << "a wait on a lost link fails at once";
  EXPECT_EQ(CS_Interface.link_open, 0);
  EXPECT_TRUE(Has(log.Text(), "connection to the CS2/3 lost !"));
  // The next poll turns the lost link into offline: generic text, LED off and one socket close.
  System_Poll(0, 0);
  EXPECT_EQ(CS_Interface.online, 0);
  EXPECT_EQ(CommLogText(1, 0), Lang(537));
  EXPECT_EQ(CommLogLed(1, 0), 0);
  EXPECT_EQ(st.tcp->closes, 1);
}

TEST(McsLink, TheConnectWaitIsBounded) {
  FakeCs2 st;
  Test_DebugLog log;
  // -1 means the fake socket never accepts, so only the connect's own time limit ends the wait.
  st.tcp->accept_after_ms = -1;
  const int64_t t0 = Station_NowMs();
  EXPECT_EQ(st.Connect(), 0);
  const int64_t waited = Station_NowMs() - t0;
  // On the fake clock the bounded wait lasts from 3000 ms up to just under 3100 ms.
  EXPECT_GE(waited, 3000);
  EXPECT_LT(waited, 3100);
  EXPECT_TRUE(Has(log.Text(), "MCS_Open_Interface LAN 127.0.0.1 ... open network connection failed !"));
  EXPECT_EQ(CommLogText(1, 1), "CS2/3 127.0.0.1 open  ... failed !");
  // The same fixture connects again once accept takes 20 ms, so a slow but successful accept still
  // counts as a connect.
  st.tcp->accept_after_ms = 20;
  EXPECT_EQ(st.Connect(), 1) << "a connect that takes a while";
}

// The user connects with the main window's button and gives up half a second
// into the connect: Esc ends the wait at once, and the connect ends cleanly as his abort.
TEST(McsLink, EscEndsTheConnectWait) {
  FakeCs2 st;
  Test_DebugLog log;
  // Esc is bound as the main window binds it, so the key reaches the connect wait.
  gui::AddKeyboardShortcut(0, gui::KeyEscape, kShortcutEscMain);  // as the main window has it
  st.tcp->accept_after_ms = -1;
  // At 500 ms into the never-ending connect, the fake socket runs act, which presses Esc.
  st.tcp->act_after_ms = 500;
  int64_t pressed = 0;
  st.tcp->act = [&] {
    pressed = Station_NowMs();
    EXPECT_TRUE(gui::test::PressKey(0, gui::KeyEscape));
  };
  Test_LastMessage.clear();
  EXPECT_EQ(st.Connect(), 0);
  ASSERT_GT(pressed, 0) << "the connect waited";
  // The wait notices the key on its next step, within 2 ms of the press.
  EXPECT_LE(Station_NowMs() - pressed, 2) << "the wait ends at the next step";
  EXPECT_EQ(System_UserAbort, 1);
  EXPECT_EQ(st.tcp->open, 0);
  EXPECT_EQ(st.tcp->closes, 1) << "the socket of the abandoned connect is closed";
  EXPECT_EQ(CS_Interface.online, 0);
  EXPECT_EQ(CS_Interface.link_open, 0);
  EXPECT_TRUE(Has(log.Text(), "MCS_Open_Interface LAN 127.0.0.1 ... open network connection user abort !"));
  EXPECT_FALSE(Has(log.Text(), "-->>")) << "nothing is sent";
  // The user ended the connect: no failure of the station is told, nor its address blamed.
  EXPECT_EQ(CommLogText(1, 0), "CS2/3 127.0.0.1 open  ... user abort !");
  EXPECT_EQ(CommLogLed(1, 0), 0);
  // A user abort does not show the station's offline message.
  EXPECT_FALSE(Has(Test_LastMessage, Lang(537))) << Test_LastMessage;
  gui::test::Reset();
}

}  // namespace
