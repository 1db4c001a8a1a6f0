// Which loco the cab drives after the decoder's address may have changed: every door that
// reads, opens, resets or re-interprets the CV set, with the simulated VK40 (the cab follows
// the decoder's address and asks the station for that loco) and the simulated CS2/3 (a loco
// chosen from the station's list stays until the user picks an address in the cab). After
// each door the loco the cab shows is the loco the next drive reaches on the wire.

#include "support/test_paths.h"
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "app/buttons.h"
#include "app_fixture.h"
#include "app_stations.h"
#include "config/model/cv_set.h"
#include "config/model/family.h"
#include "config/pages/cvlist.h"
#include "gui/testdriver/testdriver.h"
#include "station/cab/cab.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "station/cs2/cs2.h"

namespace {

constexpr int kVk40Button = 11762, kMcsButton = 11764;
constexpr int kCabRead = 11864;
constexpr int kRangeWindow = 7, kRangeStart = 11718, kRangeClose = 11720, kRangeFrom = 11721, kRangeTo = 11722;
constexpr int kReadCVsItem = 11831, kResetItem = 11007, kOpenCVSetItem = 11034;
constexpr int kUnsavedWindow = 28, kDontSave = 11773;
constexpr int kCVListPage = 6, kGeneralPage = 0;

// The VK40's locos: loco 10 as the user drives it before each door, loco 3 the decoder's.
constexpr uint32_t kTenFunctions = (1u << 0) | (1u << 1) | (1u << 2) | (1u << 13) | (1u << 23) | (1u << 26) | (1u << 28);
constexpr uint32_t kThreeFunctions = 1u << 3;

// A CV-set file of family 0 holding only CV1.
std::string WvtWithAddress(int cv1) {
  const std::string sep = "//********************\r\n";
  return "// *** VK52 CV Set ***\r\n[FileInfo]\r\nContent=Config.CV\r\n[/FileInfo]\r\n" + sep +
         "[Config]\r\nId=13\r\n" + sep + "CV=1:" + std::to_string(cv1) + "\r\n[/Config]\r\n" + sep +
         "[WVT]\r\nTyp=0\r\n[/WVT]\r\n" + sep;
}

// Whether the cab's button of Fn shows it on: its picture's ground is green (the top right
// corner, where neither the number nor a symbol is drawn).
bool ShownOn(int n) {
  std::vector<uint32_t> px;
  if (!gui::GetImagePixels(gui::GetGadgetAttribute(kCabF0 + n, gui::AttrButtonImage), &px) || px.size() < 38) return false;
  return (px[37] & 0xFFFFFF) == 0x00FF00;
}

struct Door {
  const char* name;
  std::function<void()> pass;
};

class CabSelectionTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    Test_WriteFile(folder + "/wvt.ini", kQuietIni + kCs2IniLines);
    ASSERT_TRUE(Start());
    Turns(20);
    Cs2Sim_Standard(cs2);
    stations_ = std::make_unique<AppFakeStations>(&vk40, &cs2);
    Test_WriteFile(folder + "/three.wvt", WvtWithAddress(3));

    vk40.AddLoco(10, "Ten");
    vk40.AddLoco(3, "Three");
    vk40.loco_functions[10] = kTenFunctions;
    vk40.loco_functions[3] = kThreeFunctions;
    // The decoder on the programming track answers at 3 (a maker's decoder of an unknown model).
    vk40.cvs[1] = cs2.cvs[1] = 3;
    vk40.cvs[8] = cs2.cvs[8] = Wexa_ManufacturerID;
    // The CS2/3's mfx loco has F4 on.
    cs2.drives[0x4006].fn[4] = 1;
  }
  void TearDown() override {
    Test_AnswerMessages(false);
    AppTest::TearDown();
    stations_.reset();
  }

  void Connect(int button) {
    ASSERT_TRUE(gui::test::Click(button));
    Turns(40);
    ASSERT_EQ(CS_Interface.online, 1);
    ASSERT_TRUE(gui::IsWindow(kCabWindow));
  }
  // Loop turns until every queued event is handled.
  void Settle() {
    for (int i = 0; i < 400 && (i < 5 || gui::PendingEvents() > 0); ++i) App_LoopTurn();
  }
  void Item(int item) {
    gui::PostMenuEvent(0, item);
    Settle();
  }
  // Answers prepared for a window that did not come are dropped before the next door.
  void DropUnusedAnswers() {
    Test_AnswerMessages(true);
    gui::test::ClearSteps();
  }
  // The unsaved-changes question, should it come, is answered "don't save".
  void DontSaveIfAsked() {
    Test_AnswerMessages(true);
    Test_ClickWhenShown(kUnsavedWindow, kDontSave);
  }
  void ShowPage(int page) {
    ASSERT_TRUE(gui::test::Click(11819 + page));
    Settle();
  }
  // Typed into the cab and taken with Return.
  void TypeAddress(int address) {
    ASSERT_TRUE(gui::test::ReplaceText(kCabAddressField, std::to_string(address)));
    ASSERT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyReturn));
    Settle();
  }
  void TakeTheMfxLoco() { App_TakeTheMfxLoco([this] { Settle(); }); }

  // The doors through which the CV set, or the decoder's address in it, may change.
  std::vector<Door> Doors() {
    return {
        {"Decoder > Read CVs 1..8",
         [this] {
           gui::test::InputWhenShown(kRangeFrom, [] { gui::test::ReplaceText(kRangeFrom, "1"); });
           gui::test::InputWhenShown(kRangeTo, [] { gui::test::ReplaceText(kRangeTo, "8"); });
           gui::test::ClickWhenShown(kRangeStart);
           gui::test::ClickWhenShown(kRangeClose);
           ASSERT_TRUE(gui::test::ChooseMenuItem(0, kReadCVsItem));
           Settle();
           ASSERT_FALSE(gui::IsWindow(kRangeWindow));
         }},
        {"the cab's Read decoder",
         [this] {
           ASSERT_TRUE(gui::test::Click(kCabRead));
           Settle();
         }},
        {"a family chosen",
         [this] {
           ASSERT_TRUE(gui::test::ChooseComboEntry(kFamilyCombo, Decoder_Typ == 0 ? 1 : 0));
           Settle();
         }},
        {"File > New (reset)",
         [this] {
           DontSaveIfAsked();
           Item(kResetItem);
         }},
        {"File > Open of a set for address 3",
         [this] {
           DontSaveIfAsked();
           gui::test::QueueRequesterAnswer(gui::ResultOk, folder + "/three.wvt");
           Item(kOpenCVSetItem);
         }},
        {"R on CV1 of the CV list",
         [this] {
           ShowPage(kCVListPage);
           ASSERT_TRUE(gui::test::Focus(kCVListField + 1));
           ASSERT_TRUE(gui::test::PressKeyInGadget(kCVListField + 1, gui::KeyLetter('R')));
           Settle();
           ShowPage(kGeneralPage);
         }},
    };
  }

  // The VK40's datagrams of a group and command from index `from` on, data bytes only.
  std::vector<std::vector<int>> Vk40Sent(int group, int cmd, size_t from) {
    std::vector<std::vector<int>> out;
    std::lock_guard<std::mutex> lock(vk40.mu);
    for (size_t i = from; i < vk40.received.size(); i++) {
      const std::string& d = vk40.received[i];
      if (d.size() < 8 || uint8_t(d[4]) != group || (uint8_t(d[5]) >> 2) != cmd) continue;
      std::vector<int> data;
      for (size_t k = 8; k < d.size(); k++) data.push_back(uint8_t(d[k]));
      out.push_back(data);
    }
    return out;
  }
  size_t Vk40Mark() {
    std::lock_guard<std::mutex> lock(vk40.mu);
    return vk40.received.size();
  }
  static int U16(const std::vector<int>& d, size_t at) { return d[at] | (d[at + 1] << 8); }
  // The ids of the CS2/3's speed frames (queries and drives) from index `from` on.
  std::vector<std::string> Cs2LocoIds(size_t from) {
    std::vector<std::string> ids;
    const std::vector<std::string> v = cs2.Hex(kMcsVelocity);
    for (size_t i = from; i < v.size(); i++) ids.push_back(v[i].substr(15, 11));
    return ids;
  }

  // Up in the cab: every speed and function datagram goes to address 3 with loco 3's
  // functions (F3 on, none of loco 10's), and the cab shows loco 3.
  void ExpectTheVk40DrivesThree() {
    EXPECT_EQ(gui::GetGadgetText(kCabAddressField), "3");
    EXPECT_EQ(gui::GetGadgetText(kCabName), "Three");
    const size_t mark = Vk40Mark();
    ASSERT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyUp));
    Settle();
    const auto speeds = Vk40Sent(0x02, 0x02, mark);
    ASSERT_FALSE(speeds.empty());
    for (const auto& s : speeds) EXPECT_EQ(U16(s, 0), 3);
    uint32_t on = 0;
    for (const auto& f : Vk40Sent(0x02, 0x04, mark)) {
      EXPECT_EQ(U16(f, 0), 3);
      if (U16(f, 4) == 1) on |= 1u << U16(f, 2);
    }
    EXPECT_EQ(on, kThreeFunctions);
    for (int f = 0; f < 32; f++) EXPECT_EQ(ShownOn(f), ((kThreeFunctions >> f) & 1) == 1) << "F" << f;
  }

  // Up in the cab: the drive goes to the mfx id, and the cab shows the list loco.
  void ExpectTheCs2DrivesTheListLoco() {
    EXPECT_EQ(Loco_State.cs_uid, 0x4006);
    EXPECT_EQ(gui::GetGadgetText(kCabAddressField), "6");
    EXPECT_EQ(gui::GetGadgetText(kCabName), "Glaskasten (mfx)");
    EXPECT_TRUE(ShownOn(4));
    const size_t mark = cs2.Hex(kMcsVelocity).size();
    ASSERT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyUp));
    Settle();
    const std::vector<std::string> ids = Cs2LocoIds(mark);
    ASSERT_FALSE(ids.empty());
    for (const std::string& id : ids) EXPECT_EQ(id, "00 00 40 06");
    EXPECT_GT(cs2.drives[0x4006].speed, 0);
  }

  Vk40Sim vk40;
  Cs2Sim cs2;
  std::unique_ptr<AppFakeStations> stations_;
};

// VK40: the user drives loco 10, then a door brings the decoder's address 3. The cab
// asks the station for loco 3 (name, functions), and the next drive sends loco 3's
// function states to address 3, not loco 10's.
TEST_F(CabSelectionTest, AfterEachDoorTheVk40DrivesTheDecodersLoco) {
  ASSERT_NO_FATAL_FAILURE(Connect(kVk40Button));
  for (const Door& door : Doors()) {
    SCOPED_TRACE(door.name);
    DropUnusedAnswers();
    ASSERT_NO_FATAL_FAILURE(TypeAddress(10));
    ASSERT_EQ(gui::GetGadgetText(kCabName), "Ten");
    ASSERT_TRUE(ShownOn(1));
    ASSERT_NO_FATAL_FAILURE(door.pass());
    ASSERT_NO_FATAL_FAILURE(ExpectTheVk40DrivesThree());
  }
}

// CS2/3: the mfx loco chosen from the list stays the cab's loco through every door (a
// refused transfer reads nothing and changes nothing): the cab shows it and drives it.
TEST_F(CabSelectionTest, AfterEachDoorTheCs2DrivesTheListLoco) {
  ASSERT_NO_FATAL_FAILURE(Connect(kMcsButton));
  for (const Door& door : Doors()) {
    SCOPED_TRACE(door.name);
    DropUnusedAnswers();
    ASSERT_NO_FATAL_FAILURE(TakeTheMfxLoco());
    ASSERT_NO_FATAL_FAILURE(door.pass());
    ASSERT_NO_FATAL_FAILURE(ExpectTheCs2DrivesTheListLoco());
  }
  // An address chosen in the cab leaves the list loco.
  ASSERT_NO_FATAL_FAILURE(TypeAddress(3));
  EXPECT_EQ(Loco_State.cs_uid, 0);
  EXPECT_EQ(gui::GetGadgetText(kCabName), "BR 86 (DCC)");
  EXPECT_EQ(Cs2LocoIds(0).back(), "00 00 C0 03");
}

// A door that leaves the decoder's address as the cab has it leaves the cab as it is: the
// station is not asked again, and the function the user switched on stays on.
TEST_F(CabSelectionTest, TheSameAddressLeavesTheCabAsItIs) {
  ASSERT_NO_FATAL_FAILURE(Connect(kVk40Button));
  ASSERT_EQ(gui::GetGadgetText(kCabAddressField), "3");
  ASSERT_TRUE(gui::test::Click(kCabF0 + 5));
  Settle();
  ASSERT_EQ(Loco_State.fn[5], 1);
  // The station forgets F5 (another cab switched it off): only a new query would show that.
  vk40.loco_functions[3] = kThreeFunctions;
  const std::vector<Door> doors = Doors();
  for (const Door& door : {doors[2], doors[4]}) {
    SCOPED_TRACE(door.name);
    DropUnusedAnswers();
    const size_t mark = Vk40Mark();
    ASSERT_NO_FATAL_FAILURE(door.pass());
    EXPECT_TRUE(Vk40Sent(0x17, 0x08, mark).empty()) << "the station was asked for the loco again";
    EXPECT_TRUE(ShownOn(5));
    EXPECT_EQ(Loco_State.fn[5], 1);
  }
}

// CS2/3: the click that leaves the cab's address field with a new number lands on F1. The
// loco is selected (the station's answers take a moment, as on a network) and F1 goes out.
TEST_F(CabSelectionTest, TheClickThatLeavesTheAddressFieldIsNotLost) {
  ASSERT_NO_FATAL_FAILURE(Connect(kMcsButton));
  stations_->tcp().reply_ms = 3;
  ASSERT_TRUE(gui::test::ReplaceText(kCabAddressField, "5"));
  ASSERT_TRUE(gui::test::Leave(kCabAddressField, kCabF0 + 1));
  ASSERT_TRUE(gui::test::Click(kCabF0 + 1));
  Settle();
  EXPECT_EQ(Loco_State.address, 5);
  EXPECT_EQ(Loco_State.fn[1], 1);
  EXPECT_EQ(cs2.drives[0xC005].fn[1], 1);
}

}  // namespace
