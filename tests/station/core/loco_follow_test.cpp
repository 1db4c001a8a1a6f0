// How the cab follows the decoder's address: held through the steps of one user action it
// selects once, the address the action ended with; a list loco ends on the cab's own DCC
// address.
#include <gtest/gtest.h>

#include <vector>

#include "station/core/loco_state.h"
#include "station/core/station_hooks.h"
#include "station/core/system.h"

namespace {

struct LocoFollow : ::testing::Test {
  std::vector<int> selected;
  StationHooksRecord saved;
  void SetUp() override {
    saved = Station_Hooks;
    Loco_InitState(Loco_State);
    Loco_TakeAddress(Loco_State, 10);
    Station_Hooks.select_loco = [this](int, int address) {
      selected.push_back(address);
      Loco_TakeAddress(Loco_State, address);
    };
  }
  void TearDown() override {
    Station_Hooks = saved;
    Loco_InitState(Loco_State);
    Loco_TakeAddress(Loco_State, 3);
  }
};

TEST_F(LocoFollow, HeldStepsSelectOnceTheAddressTheActionEndsWith) {
  const struct {
    const char* name;
    std::vector<long> steps;
    std::vector<int> selected;
  } cases[] = {
      {"old set, reset, decoder", {5, 3, 7}, {7}},
      {"ends on the cab's own address", {5, 10}, {}},
      {"ends on no address", {5, 0}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    selected.clear();
    Loco_TakeAddress(Loco_State, 10);
    Loco_HoldFollow();
    Loco_HoldFollow();   // a nested step holds too
    for (long a : c.steps) Loco_FollowDecoder(a);
    Loco_ReleaseFollow();
    EXPECT_TRUE(selected.empty()) << "still held";
    Loco_ReleaseFollow();
    EXPECT_EQ(selected, c.selected);
  }
  selected.clear();
  Loco_FollowDecoder(4);
  EXPECT_EQ(selected, std::vector<int>{4}) << "released: the cab follows at once";
}

TEST_F(LocoFollow, AListLocoEndsOnTheCabsOwnAddress) {
  Loco_State.address = 6;   // the station's list number of an mfx loco
  Loco_State.protocol = 2;
  Loco_State.cs_uid = 0x4006;
  Loco_EndListLoco(Loco_State);
  EXPECT_EQ(Loco_State.address, 10);
  EXPECT_EQ(Loco_State.protocol, 1);
  EXPECT_EQ(Loco_State.cs_uid, 0);
  Loco_TakeAddress(Loco_State, 12);
  Loco_EndListLoco(Loco_State);
  EXPECT_EQ(Loco_State.address, 12) << "no list loco: nothing changes";
}

// A list loco, of whatever protocol, is the same to every rule: the cab does not drive the
// decoder at the number it shows, does not follow the set's address, refuses CV transfers and
// returns to its own DCC address when the list loco ends.
TEST_F(LocoFollow, AListLocoIsTheSameToEveryRule) {
  const struct {
    const char* name;
    int address, protocol, uid;
  } cases[] = {
      {"mfx", 6, 2, 0x4006},
      {"another protocol without an id", 10, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Loco_TakeAddress(Loco_State, 3);
    Loco_State.address = c.address;
    Loco_State.protocol = c.protocol;
    Loco_State.cs_uid = c.uid;
    EXPECT_TRUE(Loco_IsListLoco(Loco_State));
    EXPECT_FALSE(Loco_DrivesAddress(c.address));
    EXPECT_EQ(System_CVAccessBlocked(), 1);
    selected.clear();
    Loco_FollowDecoder(5);
    EXPECT_TRUE(selected.empty()) << "the set's address replaced the list loco";
    Loco_EndListLoco(Loco_State);
    EXPECT_EQ(Loco_State.address, 3);
    EXPECT_FALSE(Loco_IsListLoco(Loco_State));
  }
}

}  // namespace
