// Data objects and device parameters on the wire: the request bytes, the loco
// object codec, and the answers that count as none, against the simulated VK40.

#include <gtest/gtest.h>

#include <functional>

#include "base/log.h"
#include "sim/vk40_fixture.h"
#include "station/core/system.h"
#include "station/wexacan/wexacan.h"
#include "station/wexacan/wexacan_data.h"
#include "support/debug_log.h"

namespace {

// Gives the simulator's last datagram received for this group and command, as hex text.
std::string Last(Vk40Sim& sim, int group, int cmd) { return sim.LastHex(group, cmd); }

TEST(WexacanData, RequestsAreByteExact) {
  FakeVk40 st;
  ASSERT_EQ(st.Connect(), 1);
  // Every expected datagram below carries 01 C2 after the group and command bytes, and that is
  // this nid.
  ASSERT_EQ(WEXACAN_OwnNID, 0xC201);
  WEXACAN_DataEntry e;
  VK40_LocoObject o;
  o.nid = 3;
  LocoStateRecord loco;
  loco.address = 3;
  struct Case {
    const char* what;
    std::function<void()> run;
    int group, cmd;
    const char* hex;
  } cases[] = {
      {"count of class 0", [] { WEXACAN_DataCount(0); }, 0x07, 0x00, "04 00 00 00 07 00 01 C2 01 C0 00 00"},
      {"next after 1", [&] { WEXACAN_DataListNext(1, e); }, 0x07, 0x02, "04 00 00 00 07 08 01 C2 01 C0 01 00"},
      {"delete 3, old firmware", [] { WEXACAN_DataClear(3); }, 0x07, 0x04, "04 00 00 00 07 11 01 C2 01 C0 03 00"},
      {"object read 3", [&] { WEXACAN_ObjectWrite(0, o); }, 0x17, 0x27, "06 00 00 00 17 9C 01 C2 01 C0 03 00 00 00"},
      {"name read 3", [&] { WEXACAN_LocoName(0, loco); }, 0x07, 0x21,
       "0E 00 00 00 07 84 01 C2 01 C2 03 00 00 00 00 00 00 00 00 00 00 00"},
      {"parameter read", [] { WEXACAN_ReadParameter(0, 0x00010001, 0); }, 0x18, 0x0A,
       "06 00 00 00 18 28 01 C2 01 C0 01 00 01 00"},
      {"parameter walk", [] {
         WEXACAN_ParamEntry p;
         WEXACAN_ParameterWalk(0, 0, p);
       }, 0x18, 0x0C, "08 00 00 00 18 30 01 C2 01 C0 01 00 00 00 00 00"},
  };
  // Each call is compared only to the last datagram of its own group and command, so the rows do
  // not disturb each other. The second byte is the command times 4 plus the mode: 0x11 is the
  // delete 0x04 in mode 1, and 0x9C is the object command 0x27 in mode 0.
  for (const Case& c : cases) {
    c.run();
    EXPECT_EQ(Last(st.sim, c.group, c.cmd), c.hex) << c.what;
  }
  // From firmware 01.30.0002 on the delete is command 0x1F.
  CS_Interface.firmware = 0x011E0002;
  // 0x7D is command 0x1F times 4 plus mode 1.
  WEXACAN_DataClear(3);
  EXPECT_EQ(Last(st.sim, 0x07, 0x1F), "04 00 00 00 07 7D 01 C2 01 C0 03 00");
}

TEST(WexacanData, ObjectWriteCarriesTheNameInTheStationsCodePage) {
  FakeVk40 st;
  ASSERT_EQ(st.Connect(), 1);
  VK40_LocoObject o;
  o.nid = 3;
  o.fzna = "Güterzuglok 3 €";
  o.fxid[63] = 0x1234;
  o.count = 0x10000 + 40;  // a value above 16 bits is held at 65535, never cut to its low bits
  o.rang = -5;             // one below 0 at 0
  // Mode 1 writes the object; the read rows above use mode 0.
  ASSERT_EQ(WEXACAN_ObjectWrite(1, o), 1);
  const std::string hex = Last(st.sim, 0x17, 0x27);
  // 8 header bytes plus the 182 object bytes make 190 bytes; each byte takes three characters of
  // hex text except the last, which has no trailing space.
  ASSERT_EQ(hex.size(), size_t(190 * 3 - 1));
  EXPECT_EQ(hex.substr(0, 35), "B6 00 00 00 17 9D 01 C2 03 00 00 00");
  // The name starts at object byte 6. ü goes out as 0x81, and the euro sign has no code page 850
  // byte, so "3 €" becomes 33 20 20 and the name ends with 00.
  EXPECT_EQ(hex.substr(14 * 3, 47), "47 81 74 65 72 7A 75 67 6C 6F 6B 20 33 20 20 00");
  // Object byte 52 holds count: 0x10028 is clamped to FF FF rather than sent as its low bits 28
  // 00.
  EXPECT_EQ(hex.substr((8 + 52) * 3, 5), "FF FF");
  // Object byte 46 holds rang: -5 is sent as 0.
  EXPECT_EQ(hex.substr((8 + 46) * 3, 5), "00 00");
  // The last two object bytes, 180 and 181, carry fxid[63] low byte first.
  EXPECT_EQ(hex.substr((8 + 180) * 3), "34 12");
  EXPECT_EQ(o.fzna, "Güterzuglok 3  ") << "written, the record holds the name as the station does";

  // 35 characters: the object keeps 31 and byte 37 stays 0.
  o.fzna = std::string(35, 'x');
  uint8_t bytes[kLocoObjectBytes];
  WEXACAN_EncodeLocoObject(o, bytes);
  // The name field runs from object byte 6 to byte 36, so the 31st character is at byte 36 and
  // byte 37 is its terminator.
  EXPECT_EQ(bytes[36], 'x');
  EXPECT_EQ(bytes[37], 0);
  // Read back: every field but nid and deleted from the bytes.
  VK40_LocoObject back;
  // Preset to values the bytes do not hold, which shows that decoding leaves nid and deleted as
  // they were.
  back.nid = 9;
  back.deleted = 1;
  WEXACAN_DecodeLocoObject(bytes, back);
  EXPECT_EQ(back.fzna, std::string(31, 'x'));
  EXPECT_EQ(back.count, 65535);
  EXPECT_EQ(back.fxid[63], 0x1234);
  EXPECT_EQ(back.nid, 9);
  EXPECT_EQ(back.deleted, 1);
}

TEST(WexacanData, LongLocoNameIsCutToThirtyCharacters) {
  FakeVk40 st;
  ASSERT_EQ(st.Connect(), 1);
  LocoStateRecord loco;
  loco.address = 3;
  loco.name = std::string(35, 'a');
  ASSERT_EQ(WEXACAN_LocoName(1, loco), 1);
  const std::string hex = Last(st.sim, 0x07, 0x21);
  // 0x2B is a length of 43 and 0x85 is command 0x21 in mode 1; the station keeps 30 characters,
  // and a read in mode 0 gives back exactly those 30.
  EXPECT_EQ(hex.substr(0, 17), "2B 00 00 00 07 85");  // len 43
  EXPECT_EQ(st.sim.names[3], std::string(30, 'a'));
  // And back.
  LocoStateRecord read;
  read.address = 3;
  ASSERT_EQ(WEXACAN_LocoName(0, read), 1);
  EXPECT_EQ(read.name, std::string(30, 'a'));
}

TEST(WexacanData, ParameterEntryTextsKeepPrintableBytes) {
  std::vector<uint8_t> d(20, 0);
  // The tag is read little-endian from bytes 4 to 7 (01 00 01 00), the flags as a 16-bit word
  // whose high byte is byte 9 (0xA0 gives 0xA000), and the maximum from byte 12.
  d[4] = 0x01, d[6] = 0x01;               // tag 0x00010001
  d[9] = 0xA0;                            // flags: inactive, read-only
  d[12] = 0xFF;                           // maximum 255
  d[16] = 'k', d[17] = ' ', d[18] = 'm';  // unit "km"
  for (char c : std::string("Max Speed\x7F\x01")) d.push_back(uint8_t(c));
  d.push_back(0);
  d.push_back('X');  // after the end
  WEXACAN_ParamEntry e;
  ASSERT_EQ(WEXACAN_ParseParamEntry(d.data(), int(d.size()), e), 1);
  EXPECT_EQ(e.tag, 0x00010001u);
  EXPECT_EQ(e.flags, 0xA000);
  EXPECT_EQ(e.maximum, 255);
  EXPECT_EQ(e.unit, "km");
  // Spaces and control bytes are left out of both texts: "k m" becomes "km", and "Max
  // Speed\x7F\x01" becomes "MaxSpeed". The name ends at the 0 byte, so the X after it is never
  // read.
  EXPECT_EQ(e.name, "MaxSpeed");
  // Twenty bytes is the smallest entry that parses: with no name bytes the name is empty, and at
  // 19 bytes the parse fails.
  EXPECT_EQ(WEXACAN_ParseParamEntry(d.data(), 20, e), 1);
  EXPECT_EQ(e.name, "");
  EXPECT_EQ(WEXACAN_ParseParamEntry(d.data(), 19, e), 0);

  // Over the wire, from the simulated station's table.
  FakeVk40 st;
  st.sim.params[0xC001] = {{0x00010001, 0, 0, 200, 80, "kmh", "Max Speed"}, {0x00010002, 0, 0, 1, 1, "", "On"}};
  ASSERT_EQ(st.Connect(), 1);
  WEXACAN_ParamEntry first, second;
  ASSERT_EQ(WEXACAN_ParameterWalk(0, 0, first), 1);
  EXPECT_EQ(first.name, "MaxSpeed");
  // A walk is given the tag it got last and answers with the following entry; from the last tag it
  // returns 0.
  ASSERT_EQ(WEXACAN_ParameterWalk(0, first.tag, second), 1);
  EXPECT_EQ(second.tag, 0x00010002u);
  EXPECT_EQ(WEXACAN_ParameterWalk(0, second.tag, second), 0);
  EXPECT_EQ(WEXACAN_ReadParameter(0, 0x00010001, 0), 80);
  WEXACAN_WriteParameter(0, 0x00010001, 120, 0);
  EXPECT_EQ(WEXACAN_ReadParameter(0, 0x00010001, 0), 120);
  // No answer is no value, never a value of 0.
  EXPECT_EQ(WEXACAN_ReadParameter(0, 0x00099999, 0), std::nullopt);
}

// Each request meets three faults in turn: an answer one byte below its need, no answer at all,
// and an answer 1500 ms late. Every one must end as a failure that is told apart from a real
// value.
TEST(WexacanData, ShortSilentAndLateAnswersCountAsNone) {
  struct Case {
    const char* what;
    int key, need;
    std::function<bool()> failed;
  };
  WEXACAN_DataEntry e;
  VK40_LocoObject o;
  LocoStateRecord loco;
  const Case cases[] = {
      {"count", 0x0700, 4, [] { return WEXACAN_DataCount(0) == -1; }},
      {"list next", 0x0702, 8, [&] { return WEXACAN_DataListNext(1, e) == -1 && e.id == 0xFFFF; }},
      {"list index", 0x0701, 8, [&] { return WEXACAN_DataListIndex(0, 1, e) == 0 && e.index == 0; }},
      {"delete", 0x0704, 4, [] { return WEXACAN_DataClear(3) == 0; }},
      {"object read", 0x1727, 182, [&] {
         // The record is left as it was: no placeholder stands in for the object.
         o.nid = 3;
         o.fzna = "Lok drei vorher";
         o.count = 40;
         return WEXACAN_ObjectWrite(0, o) == 0 && o.fzna == "Lok drei vorher" && o.count == 40 && !o.placeholder;
       }},
      {"function", 0x0204, 5, [] { return !WEXACAN_GetFunction(3, 0).has_value(); }},
      {"parameter value", 0x180A, 8, [] { return !WEXACAN_ReadParameter(0, 0x00010001, 0).has_value(); }},
      {"walk entry", 0x180C, 20, [] {
         WEXACAN_ParamEntry p;
         return WEXACAN_ParameterWalk(0, 0, p) == 0;
       }},
      {"name read", 0x0721, 12, [&] {
         loco.address = 3;
         return WEXACAN_LocoName(0, loco) == 0 && loco.name.empty();
       }},
  };
  for (const Case& c : cases) {
    for (int fault = 0; fault < 3; ++fault) {
      FakeVk40 st;
      st.sim.AddLoco(3, "Lok drei");
      st.sim.f0[3] = 1;
      st.sim.params[0xC001] = {{0x00010001, 0, 0, 200, 80, "kmh", "Speed"}};
      ASSERT_EQ(st.Connect(), 1);
      Test_DebugLog log;
      // A need of 4 cut to 3 bytes must also leave "answer too short" in the debug log.
      if (fault == 0) st.sim.short_len[c.key] = c.need - 1;
      if (fault == 1) st.sim.silence[c.key] = 1;
      if (fault == 2) st.sim.late_ms[c.key] = 1500;
      EXPECT_TRUE(c.failed()) << c.what << " fault " << fault;
      if (fault == 0) { EXPECT_NE(log.Text().find("answer too short"), std::string::npos) << c.what; }
      if (fault == 2) {
        // The late answer is drained before the next request and never taken for it.
        st.sim.late_ms.clear();
        // The clock moves 2000 ms, past the late answer, and the next object read asks for loco 4;
        // for the object key it must return "Lok vier" and not the loco 3 answer still queued.
        FakeClock::now_ms += 2000;
        st.sim.AddLoco(4, "Lok vier");
        VK40_LocoObject four;
        four.nid = 4;
        if (c.key == 0x1727) {
          ASSERT_EQ(WEXACAN_ObjectWrite(0, four), 1) << c.what;
          EXPECT_EQ(four.fzna, "Lok vier");
        }
      }
    }
  }
}

TEST(WexacanData, LocoObjectReachesTheCab) {
  FakeVk40 st;
  st.sim.AddLoco(3, "Lok drei", 17);
  ASSERT_EQ(st.Connect(), 1);
  LocoStateRecord loco;
  ASSERT_EQ(WEXACAN_LocoObjectToCab(3, loco), 1);
  EXPECT_EQ(loco.name, "Lok drei");
  EXPECT_EQ(loco.picture, 17);
  // Loco 5 is unknown to the station, so the call returns 0 and the record keeps loco 3's name.
  EXPECT_EQ(WEXACAN_LocoObjectToCab(5, loco), 0);
  EXPECT_EQ(loco.name, "Lok drei");  // nothing read, nothing taken
}

TEST(WexacanData, ClassNames) {
  FakeVk40 st;
  EXPECT_EQ(WEXACAN_DeviceTypeName(0x5040), "VK28");
  EXPECT_EQ(WEXACAN_DeviceTypeName(0xD000), "Kolvi");
  // A class with no known name gives empty text.
  EXPECT_EQ(WEXACAN_DeviceTypeName(0xC300), "");
  EXPECT_EQ(WEXACAN_DeviceTypeName(0x3000), "T1033");
}

}  // namespace
