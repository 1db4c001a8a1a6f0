// An answer counts only for the request it names: every VK40 exchange, with an answer
// of another key (the last request's answer again, late or repeated, or another
// participant's) arriving before its own, against the simulated station.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "sim/vk40_fixture.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "station/wexacan/wexacan.h"
#include "station/wexacan/wexacan_data.h"

namespace {

// kModeTag and kCurrentTag are the two entries of the parameter table that Stock gives the
// station, and a walk from the first yields the second; kOldFirmware is written into
// CS_Interface.firmware for the rows whose requests differ on that firmware.
constexpr uint32_t kModeTag = 0x00010001;
constexpr uint32_t kCurrentTag = 0x00010002;
constexpr uint32_t kOldFirmware = 0x011C0001;  // asks a loco item by item

// Each loco, parameter, device and CV here has a twin with other values, so the earlier request's
// answer (loco 3, kModeTag, device 0xC301, CV 7) is told apart from the checked request's (loco
// 10, kCurrentTag, device 0xC302, CV 8) by the values it carries.
void Stock(Vk40Sim& sim) {
  sim.AddLoco(3, "Lok drei", 7);
  sim.AddLoco(10, "Lok zehn", 9);
  sim.f0[3] = 1;
  sim.loco_functions[3] = 0x80000001u;  // F0 and F31 on
  sim.loco_functions[10] = 0;
  sim.loco_modes[3] = 0x11;  // 14 steps
  sim.drive_words[3] = 500;
  // The fifth field is the value a read returns, so kCurrentTag reads 1500 and kModeTag reads 2;
  // the parameter-read row only passes on 1500.
  sim.params[0xC001] = {{kModeTag, 0, 0, 3, 2, "", "Mode"}, {kCurrentTag, 0, 100, 5000, 1500, "mA", "Currentlimit"}};
  sim.classes[0xC300] = {{0xC301, 0, 0}, {0xC302, 0, 0}};
  sim.device_firmware[0xC301] = 0x01020003;
  sim.device_firmware[0xC302] = 0x01050006;
  sim.cvs[7] = 70;
  sim.cvs[8] = 80;
}

// Each record starts from Loco_InitState with only its address set, so fields a read did not fill
// keep the same defaults in every row.
LocoStateRecord Loco(int address) {
  LocoStateRecord r;
  Loco_InitState(r);
  r.address = address;
  return r;
}

// Serves both as the earlier request (loco 3) and as the checked one (loco 10); the record is
// returned by value, so nothing carries over between the two.
LocoStateRecord ReadLoco(int address) {
  LocoStateRecord r = Loco(address);
  WEXACAN_Get_Fahrzeug(r);
  return r;
}

// Loco 10 has no function on while loco 3 has F0 and F31, so a count above 0 means loco 3's answer
// was taken for loco 10.
int FunctionsOn(const LocoStateRecord& r) {
  int on = 0;
  for (int f = 0; f < 32; ++f) on += r.fn[f] ? 1 : 0;
  return on;
}

// One exchange under test: prime leaves a request of the same key in the simulator's log, then
// right sends the checked request and must see only its own answer; key packs the group into the
// high byte, so 0x1727 is group 0x17, command 0x27.
struct Case {
  const char* what;
  int key;                       // (group << 8) | cmd of the request
  uint32_t firmware;             // the station's, when not the simulator's
  std::function<void(Vk40Sim&)> prime;  // the request before, of another key
  std::function<bool(Vk40Sim&)> right;  // the request: true when it took only its own answer
  // Rows set to false run only with the last answer repeated, since another participant's
  // identical request would name exactly what this request names.
  bool foreign = true;           // another participant may ask the same (else it would name the same)
};

TEST(WexacanAnswer, AnAnswerOfAnotherKeyIsNotTakenForTheRequest) {
  const Case cases[] = {
      {"loco object read", 0x1727, 0,
       [](Vk40Sim&) {
         VK40_LocoObject o;
         o.nid = 3;
         WEXACAN_ObjectWrite(0, o);
       },
       [](Vk40Sim&) {
         VK40_LocoObject o;
         o.nid = 10;
         return WEXACAN_ObjectWrite(0, o) == 1 && o.fzna == "Lok zehn" && o.fzpi == 9;
       }},
      {"loco object write, its acknowledgement lost", 0x1727, 0,
       [](Vk40Sim&) {
         VK40_LocoObject o;
         o.nid = 10;
         WEXACAN_ObjectWrite(0, o);
       },
       [](Vk40Sim& sim) {
         VK40_LocoObject o;
         o.nid = 10;
         o.fzna = "Neu";
         // With the write's acknowledgement dropped, the only answer around is the one of the
         // earlier read of loco 10; the write must return 0 rather than take that answer as its
         // acknowledgement.
         sim.drop_next[0x1727] = 1;
         return WEXACAN_ObjectWrite(1, o) == 0;
       }},
      {"loco object into the cab", 0x1727, 0, [](Vk40Sim&) { ReadLoco(3); },
       [](Vk40Sim&) {
         const LocoStateRecord r = ReadLoco(10);
         return r.name == "Lok zehn" && r.picture == 9;
       }},
      {"loco data", 0x1708, 0, [](Vk40Sim&) { ReadLoco(3); },
       [](Vk40Sim&) {
         const LocoStateRecord r = ReadLoco(10);
         // Known drive data with no function on can only come from loco 10's answer.
         return r.drive_known && FunctionsOn(r) == 0;
       }},
      {"speed-step mode", 0x0201, 0, [](Vk40Sim&) { ReadLoco(3); },
       [](Vk40Sim&) { return ReadLoco(10).steps_code == 3; }},
      {"speed asked alone", 0x0202, kOldFirmware, [](Vk40Sim&) { ReadLoco(3); },
       [](Vk40Sim&) {
         const LocoStateRecord r = ReadLoco(10);
         return r.drive_known && r.speed == 0;
       }},
      {"functions asked one by one", 0x0204, kOldFirmware, [](Vk40Sim&) { ReadLoco(3); },
       [](Vk40Sim&) { return FunctionsOn(ReadLoco(10)) == 0; }},
      {"one function (restore)", 0x0204, 0, [](Vk40Sim&) { WEXACAN_GetFunction(3, 0); },
       [](Vk40Sim&) { return WEXACAN_GetFunction(10, 0) == 0; }},
      {"loco name", 0x0721, 0,
       [](Vk40Sim&) {
         LocoStateRecord r = Loco(3);
         WEXACAN_LocoName(0, r);
       },
       [](Vk40Sim&) {
         LocoStateRecord r = Loco(10);
         return WEXACAN_LocoName(0, r) == 1 && r.name == "Lok zehn";
       }},
      {"parameter read", 0x180A, 0, [](Vk40Sim&) { WEXACAN_ReadParameter(0, kModeTag, 0); },
       [](Vk40Sim&) { return WEXACAN_ReadParameter(0, kCurrentTag, 0) == 1500; }},
      {"parameter write, its acknowledgement lost", 0x180A, 0,
       [](Vk40Sim&) { WEXACAN_ReadParameter(0, kCurrentTag, 0); },
       [](Vk40Sim& sim) {
         // The acknowledgement of the write is dropped, so the read answer of the same key from
         // the prime is the only candidate; the write must fail instead of taking it.
         sim.drop_next[0x180A] = 1;
         return WEXACAN_WriteParameter(0, kCurrentTag, 900, 0) == 0;
       }},
      {"parameter walk", 0x180C, 0,
       [](Vk40Sim&) {
         WEXACAN_ParamEntry e;
         WEXACAN_ParameterWalk(0, 0, e);
       },
       [](Vk40Sim&) {
         WEXACAN_ParamEntry e;
         return WEXACAN_ParameterWalk(0, kModeTag, e) == 1 && e.tag == kCurrentTag;
       }},
      {"object at an index", 0x0701, 0,
       [](Vk40Sim&) {
         WEXACAN_DataEntry e;
         WEXACAN_DataListIndex(0, 1, e);
       },
       [](Vk40Sim&) {
         WEXACAN_DataEntry e;
         return WEXACAN_DataListIndex(0, 2, e) == 1 && e.id == 10;
       }},
      {"next object", 0x0702, 0,
       [](Vk40Sim&) {
         WEXACAN_DataEntry e;
         WEXACAN_DataListNext(1, e);
       },
       [](Vk40Sim&) {
         WEXACAN_DataEntry e;
         return WEXACAN_DataListNext(3, e) == 1 && e.id == 10;
       }},
      {"device firmware", 0x0808, 0,
       [](Vk40Sim&) {
         uint32_t v = 0;
         WEXACAN_ReadValue(0xC301, 2, v);
       },
       [](Vk40Sim&) {
         uint32_t v = 0;
         return WEXACAN_ReadValue(0xC302, 2, v) == 1 && v == 0x01050006;
       }},
      // Another participant setting the same port names what this request names.
      {"programming-track mode", 0x1600, 0,
       [](Vk40Sim&) {
         WEXACAN_ProgTrack(1);
         // Switching on and then off leaves the request with argument 0 as the last one of key
         // 0x1600, so the repeated answer speaks of the mode being left while the checked request
         // asks for it on.
         WEXACAN_ProgTrack(0);
       },
       [](Vk40Sim&) {
         WEXACAN_ProgTrack(1);
         return CS_Interface.prog_track_active == 1;
       },
       false},
      // The information of the CV before said the station refused it.
      {"programming information of a CV read", 0x1608, 0,
       [](Vk40Sim& sim) {
         // The CV 7 read ends refused under this state; it is reset right after, so only that
         // earlier answer carries the refusal and the CV 8 read must not take it.
         sim.cv_refused_state = 0xF4;
         int value = 0, abort = 0;
         WEXACAN_ReadCV(0, 7, value, abort);
         sim.cv_refused_state = 0;
       },
       [](Vk40Sim&) {
         int value = 0, abort = 0;
         return WEXACAN_ReadCV(0, 8, value, abort) == 1 && value == 80;
       },
       false},
  };
  // Every pass builds a fresh FakeVk40 and stocks it again, so neither the prime's answers nor an
  // injected stray one reach the next pass.
  for (const Case& c : cases) {
    for (const bool foreign : {false, true}) {
      if (foreign && !c.foreign) continue;
      FakeVk40 st;
      Stock(st.sim);
      ASSERT_EQ(st.Connect(), 1);
      // A firmware of 0 leaves whatever version the simulator announced at connect.
      if (c.firmware) CS_Interface.firmware = c.firmware;
      c.prime(st.sim);
      if (foreign) {
        // Another participant asks what the request before asked.
        st.sim.foreign_first[c.key] = Unhex(st.sim.LastHex(c.key >> 8, c.key & 0xFF));
      } else {
        // Listing the key in previous_first has the simulator send its last answer of that key
        // once more before the new one, as the failure text says.
        st.sim.previous_first.insert(c.key);
      }
      EXPECT_TRUE(c.right(st.sim)) << c.what << (foreign ? ", another participant's answer first" : ", the last answer again first");
    }
  }
}

}  // namespace
