// CS2/3 loco, CV and accessory operations against the simulated station on
// the fake clock: the bytes on the wire, the answers taken, the power rule.

#include <gtest/gtest.h>

#include "base/lang.h"
#include "config/model/cv_set.h"
#include "gui/gui.h"
#include "gui/testdriver/testdriver.h"
#include "sim/cs2_sim.h"
#include "sim/vk40_fixture.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "station/cs2/cs2.h"
#include "support/debug_log.h"

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// System frames with this sub-command the station received.
int Subs(Cs2Sim& sim, int sub) {
  int n = 0;
  for (const std::string& h : sim.Hex(kMcsSystem))
    if (std::stoi(h.substr(12, 2), nullptr, 16) >= 5 && std::stoi(h.substr(27, 2), nullptr, 16) == sub) n++;
  return n;
}

struct McsOps : ::testing::Test {
  FakeCs2 st;
  void SetUp() override {
    ASSERT_EQ(st.Connect(), 1);
    Loco_InitState(Loco_State);
    Loco_State.address = 3;
  }
  void TearDown() override { gui::test::Reset(); }
};

TEST_F(McsOps, ReadOnTheProgrammingTrack) {
  st.sim.cvs[29] = 6;
  int value = 0, abort = 0;
  const int goBefore = Subs(st.sim, 1);
  ASSERT_EQ(MCS_ReadCV(3, 29, value, abort), 1);
  EXPECT_EQ(value, 6);
  EXPECT_EQ(st.sim.Hex(kMcsReadConfig).back(), "00 0E 83 12 07 00 00 C0 00 00 1D 01 00");
  EXPECT_EQ(CS_Interface.prog_track_active, 0);
  EXPECT_EQ(Subs(st.sim, 1), goBefore) << "leaving programming-track mode switches no track on";
  // The station found no value: 0, programming-track mode stays.
  st.sim.cv_no_value = 1;
  EXPECT_EQ(MCS_ReadCV(3, 29, value, abort), 0);
  EXPECT_EQ(CS_Interface.prog_track_active, 1);
  // Another device's answer and an answer for another CV come first: not ours.
  st.sim.cv_no_value = 0;
  st.sim.foreign_answer_first = 1;
  st.sim.cvs[8] = 151;
  ASSERT_EQ(MCS_ReadCV(3, 8, value, abort), 1);
  EXPECT_EQ(value, 151);
  // No answer: the 4000 ms time-out.
  st.sim.cv_answer = 0;
  Test_DebugLog log;
  EXPECT_EQ(MCS_ReadCV(3, 8, value, abort), 0);
  EXPECT_TRUE(Has(log.Text(), "MCS_ReadCV CMD_LOCO_READ_CONFIG TIMEOUT !"));
}

TEST_F(McsOps, WriteOnTheMainAndItsAnswer) {
  CS_PoM = 1;
  int abort = 0;
  ASSERT_EQ(MCS_WriteCV(3, 3, 10, abort), 1);
  EXPECT_EQ(st.sim.Hex(kMcsWriteConfig).back(), "00 10 83 12 08 00 00 C0 03 00 03 0A 80");
  CS_PoM = 0;
  ASSERT_EQ(MCS_WriteCV(3, 3, 10, abort), 1);
  EXPECT_EQ(st.sim.Hex(kMcsWriteConfig).back(), "00 10 83 12 08 00 00 C0 00 00 03 0A 00");
  struct Row {
    int control, ok;
  } rows[] = {{0xC0, 1}, {0x40, 1}, {0x80, 1}, {0x00, 0}, {0x3F, 0}};
  for (const Row& r : rows) {
    st.sim.write_result = r.control;
    EXPECT_EQ(MCS_WriteCV(3, 3, 10, abort), r.ok) << r.control;
  }
}

TEST_F(McsOps, ReadOnTheMainOnlyForAnMfxLoco) {
  CS_PoM = 1;
  const int before = st.sim.Count(kMcsReadConfig);
  int value = 0, abort = 0;
  EXPECT_EQ(MCS_ReadCV(3, 1, value, abort), 0);
  EXPECT_EQ(st.sim.Count(kMcsReadConfig), before) << "no frame for a DCC loco";
}

TEST_F(McsOps, AfterTheStationsStopACabMoveSendsNoGo) {
  st.tcp->Push(Cs2Sim::Frame(0x00, 1, st.sim.CsHash(), {0, 0, 0, 0, 0}));
  MCS_Receive_All();
  ASSERT_EQ(CS_Interface.output_on[0], 0);
  const int go = Subs(st.sim, 1);
  Loco_State.speed = 80;
  MCS_LocoControl(Loco_State, Loco_State);
  MCS_Switch(5, 0);
  MCS_GetLoco(Loco_State);
  // A read on the programming track neither.
  int value = 0, abort = 0;
  MCS_ReadCV(3, 29, value, abort);
  MCS_LocoControl(Loco_State, Loco_State);
  EXPECT_EQ(Subs(st.sim, 1), go);
  EXPECT_EQ(CS_Interface.output_on[0], 0);
}

TEST_F(McsOps, GetLocoReadsSpeedDirectionAndEveryFunction) {
  Cs2SimDrive& d = st.sim.drives[0xC003];
  d.speed = 400;
  d.dir = 2;
  d.fn[0] = 1;
  d.fn[31] = 1;
  const size_t before = st.sim.received.size();
  const int protocols = Subs(st.sim, kMcsSubLocoProtocol);
  System_GetLoco();
  EXPECT_EQ(st.sim.received.size() - before, 34u) << "speed, direction, F0..F31";
  EXPECT_EQ(Subs(st.sim, kMcsSubLocoProtocol), protocols) << "a read does not set the loco's protocol";
  EXPECT_EQ(Loco_State.speed, 400);
  EXPECT_EQ(Loco_State.direction, 1);
  EXPECT_EQ(Loco_State.fn[0], 1);
  EXPECT_EQ(Loco_State.fn[31], 1);
  EXPECT_EQ(Loco_State.fn_sent[31], 1);
  EXPECT_EQ(Loco_State.steps_code, 3);
  EXPECT_EQ(Loco_State.name, "BR 86 (DCC)");
}

TEST_F(McsOps, SetLocoSendsStepsSpeedDirectionAndChangedFunctions) {
  struct Row {
    int address, code, byte, back;
  } rows[] = {{3, 1, 0, 2}, {3, 0, 1, 0}, {3, 3, 2, 3}, {200, 3, 4, 3}, {200, 2, 3, 2}};
  Loco_State.drive_known = 1;  // as after a read the station answered
  for (const Row& r : rows) {
    Loco_State.address = r.address;
    Loco_State.steps_code = r.code;
    MCS_SetLoco(Loco_State, Loco_State);
    EXPECT_EQ(st.sim.drives[0xC000u + uint32_t(r.address)].protocol, r.byte) << r.address << "/" << r.code;
    EXPECT_EQ(Loco_State.steps_code, r.back);
  }
  Loco_State.address = 3;
  for (int n = 0; n < 32; n++) Loco_State.fn_sent[n] = Loco_State.fn[n];
  Loco_State.fn[7] = 1;
  Loco_State.speed = 16;
  Loco_State.direction = 1;
  const size_t before = st.sim.received.size();
  MCS_SetLoco(Loco_State, Loco_State);
  std::vector<std::string> fn = st.sim.Hex(kMcsFunction);
  EXPECT_EQ(st.sim.received.size() - before, 4u) << "steps, speed, direction and F7";
  EXPECT_EQ(fn.back(), "00 0C 83 12 06 00 00 C0 03 07 01 00 00");
  EXPECT_EQ(st.sim.Hex(kMcsVelocity).back(), "00 08 83 12 06 00 00 C0 03 00 10 00 00");
  EXPECT_EQ(st.sim.Hex(kMcsDirection).back(), "00 0A 83 12 05 00 00 C0 03 02 00 00 00");
  EXPECT_EQ(Loco_State.fn_sent[7], 1);
  // An mfx loco from the list: its id, no steps frame.
  ASSERT_EQ(MCS_TakeLoco(1), 1);
  const int protocols = Subs(st.sim, kMcsSubLocoProtocol);
  MCS_SetLoco(Loco_State, Loco_State);
  EXPECT_EQ(Subs(st.sim, kMcsSubLocoProtocol), protocols);
  EXPECT_EQ(st.sim.Hex(kMcsVelocity).back().substr(0, 26), "00 08 83 12 06 00 00 40 06");
}

TEST_F(McsOps, SwitchesAnAccessory) {
  Test_DebugLog log;
  MCS_Switch(5, 0);
  EXPECT_EQ(st.sim.Hex(kMcsAccSwitch).back(), "00 16 83 12 08 00 00 38 04 00 01 00 05");
  EXPECT_TRUE(Has(log.Text(), "MCS_Switch adr=5 s0 c1 t=5"));
  MCS_Switch(1, 1);
  EXPECT_EQ(st.sim.Hex(kMcsAccSwitch).back(), "00 16 83 12 08 00 00 38 00 01 01 00 05");
}

TEST_F(McsOps, AnMfxPickRefusesPagedCvs) {
  ASSERT_EQ(MCS_TakeLoco(1), 1);
  EXPECT_EQ(Loco_State.protocol, 2);
  EXPECT_EQ(Loco_State.cs_uid, 0x4006);
  EXPECT_EQ(Loco_State.name, "Glaskasten (mfx)");
  const int reads = st.sim.Count(kMcsReadConfig);
  int adr = 6, value = 0;
  EXPECT_EQ(System_ReadCVPaged(adr, 1, value, 0, 1), 0);
  EXPECT_EQ(CommLogText(2, 0), Lang(1268));
  EXPECT_EQ(st.sim.Count(kMcsReadConfig), reads);
  // A DCC loco from the list: its address, no station id.
  ASSERT_EQ(MCS_TakeLoco(0), 1);
  EXPECT_EQ(Loco_State.protocol, 1);
  EXPECT_EQ(Loco_State.cs_uid, 0);
  EXPECT_EQ(Loco_State.name, "BR 86 (DCC)");
  EXPECT_EQ(MCS_Link.list_row, 0);
}

// A new connection takes the cab's address from the decoder and leaves the
// list loco chosen before: the loco read, the drive and the CV transfers reach
// the decoder again, and no transfer is refused.
TEST_F(McsOps, AReconnectLeavesTheListLoco) {
  // The decoder's set: short address 3.
  CV_SetValue(1, 3);
  CV_SetBit(29, 5, 0);
  ASSERT_EQ(MCS_TakeLoco(1), 1);
  ASSERT_EQ(Loco_State.cs_uid, 0x4006);
  System_Close();
  ASSERT_EQ(st.Connect(), 1);
  EXPECT_EQ(Loco_State.address, 3);
  EXPECT_EQ(Loco_State.protocol, 1);
  EXPECT_EQ(Loco_State.cs_uid, 0);
  System_GetLoco();
  EXPECT_EQ(st.sim.Hex(kMcsVelocity).back().substr(0, 26), "00 08 83 12 04 00 00 C0 03");
  Loco_State.speed = 16;
  MCS_LocoControl(Loco_State, Loco_State);
  EXPECT_EQ(st.sim.Hex(kMcsVelocity).back().substr(0, 26), "00 08 83 12 06 00 00 C0 03");
  st.sim.cvs[8] = 151;
  int adr = Loco_State.address, value = 0;
  EXPECT_EQ(System_ReadCVPaged(adr, 8, value, 0, 1), 1);
  EXPECT_EQ(value, 151);
  EXPECT_NE(CommLogText(2, 0), Lang(1268));
}

// A list loco the cab has no id for (neither a DCC address nor an mfx id) is not taken: the
// cab stays on its loco and nothing goes to the station, least of all to id 0.
TEST_F(McsOps, AListLocoWithoutAnIdIsNotTaken) {
  ASSERT_EQ(MCS_LocoList.size(), 2u);
  const struct {
    const char* name;
    int typ, adresse;
    int64_t uid;
  } cases[] = {
      {"another protocol", 0, 6, 0x0006},
      {"DCC without an address", 1, 0, 0xC000},
      {"mfx without an id", 2, 6, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    MCS_LocoList[1].typ = c.typ;
    MCS_LocoList[1].adresse = c.adresse;
    MCS_LocoList[1].uid = c.uid;
    const size_t before = st.sim.received.size();
    EXPECT_EQ(MCS_TakeLoco(1), 0);
    EXPECT_EQ(st.sim.received.size(), before);
    EXPECT_EQ(Loco_State.address, 3);
    EXPECT_EQ(Loco_State.protocol, 1);
    EXPECT_EQ(Loco_State.cs_uid, 0);
  }
}

TEST_F(McsOps, RangeReadThroughTheCore) {
  for (int cv = 1; cv <= 8; cv++) st.sim.cvs[cv] = 20 + cv;
  int adr = 3;
  for (int cv = 1; cv <= 8; cv++) {
    int value = 0;
    EXPECT_EQ(System_ReadCVPaged(adr, cv, value, 0, 1), 1) << cv;
    EXPECT_EQ(CV_Values[size_t(cv)], std::to_string(20 + cv));
    EXPECT_EQ(CV_State[size_t(cv)], kCvStateRead);
  }
}

}  // namespace
