// Which loco the cab drives after the decoder's address may have changed: every door that
// reads, opens, resets or re-interprets the CV set, with the simulated VK40 (the cab follows
// the decoder's address and asks the station for that loco) and the simulated CS2/3 (a loco
// chosen from the station's list stays until the user picks an address in the cab). After
// each door the loco the cab shows is the loco the next drive reaches on the wire.

#include "support/test_paths.h"
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>

#include "app/buttons.h"
#include "app_fixture.h"
#include "app_stations.h"
#include "base/lang.h"
#include "base/log.h"
#include "config/model/cv_set.h"
#include "config/model/family.h"
#include "config/pages/cvlist.h"
#include "frame/messages.h"
#include "gui/testdriver/testdriver.h"
#include "station/cab/cab.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"
#include "station/cs2/cs2.h"
#include "stationdata/loco_objects.h"

namespace {

constexpr int kVk40Button = 11762, kMcsButton = 11764;
constexpr int kCabRead = 11864;
constexpr int kRangeWindow = 7, kRangeStart = 11718, kRangeClose = 11720, kRangeFrom = 11721, kRangeTo = 11722;
constexpr int kReadCVsItem = 11831, kResetItem = 11007, kOpenCVSetItem = 11034;
constexpr int kUnsavedWindow = 28, kDontSave = 11773;
constexpr int kCVListPage = 6, kGeneralPage = 0;
constexpr int kShortAddressField = 10;
constexpr int kBitEditorBox = 11732, kBitEditorOk = 11730;
// The cab's address field: green while the cab drives the set's address; white while the set
// names no address the cab could drive.
constexpr int kCabGreen = 0xB7FF88, kCabNoSetAddress = 0xFFFFFF;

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

class CabSelectionTest : public AppStationsTest {
 protected:
  void SetUp() override {
    AppStationsTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(StartWithStations(&vk40, &cs2));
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
    AppStationsTest::TearDown();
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
  // The loco of the station's list with this name chosen in its dialog, once the list shows.
  void ChooseInList(const std::string& name) {
    const size_t count = cs2.locos.size();
    gui::test::StepWhenShown(kMcsListWindow, [name, count] {
      if (gui::CountGadgetItems(kMcsListGrid) != int(count)) return false;
      for (int row = 0; row < int(count); ++row)
        if (gui::GetGadgetItemText(kMcsListGrid, row, 1) == name) {
          EXPECT_TRUE(gui::test::ClickListLine(kMcsListGrid, row));
        }
      return true;
    });
  }
  // The loco list dialog of the CS2/3 menu, in which the steps queued before act.
  void OpenLocoList() {
    ASSERT_TRUE(gui::test::ChooseMenuItem(0, 11074));
    Settle();
    gui::test::ClearSteps();
    ASSERT_FALSE(gui::IsWindow(kMcsListWindow));
  }
  void TakeListLoco(const std::string& name) {
    ChooseInList(name);
    gui::test::ClickWhenShown(kMcsListTake);
    OpenLocoList();
  }
  // Typed into a field of the CV list, which keeps the focus.
  void TypeIntoList(int cv, const std::string& text) {
    ASSERT_TRUE(gui::test::Focus(kCVListField + cv));
    ASSERT_TRUE(gui::test::ReplaceText(kCVListField + cv, text));
    Settle();
  }
  void KeyInList(int cv, char key) {
    ASSERT_TRUE(gui::test::PressKeyInGadget(kCVListField + cv, gui::KeyLetter(key)));
    Settle();
  }
  // The CV list is left for the general page; a question about the cab, should it come,
  // is answered with `button` and its text is kept in Test_LastMessage.
  void LeaveTheList(int button = kMessageButton2) {
    Test_AnswerMessages(true);
    Test_AnswerButton(button);
    Test_LastMessage.clear();
    ShowPage(kGeneralPage);
  }
  // The read range dialog of the Decoder menu for CV1..8.
  void ReadRange() {
    gui::test::InputWhenShown(kRangeFrom, [] { gui::test::ReplaceText(kRangeFrom, "1"); });
    gui::test::InputWhenShown(kRangeTo, [] { gui::test::ReplaceText(kRangeTo, "8"); });
    gui::test::ClickWhenShown(kRangeStart);
    gui::test::ClickWhenShown(kRangeClose);
    ASSERT_TRUE(gui::test::ChooseMenuItem(0, kReadCVsItem));
    Settle();
    ASSERT_FALSE(gui::IsWindow(kRangeWindow));
  }
  // The set's short address typed on the general page (stored when the pages are collected).
  void TypeSetAddress(int address) {
    ShowPage(kGeneralPage);
    ASSERT_TRUE(gui::test::ReplaceText(kShortAddressField, std::to_string(address)));
    ASSERT_TRUE(gui::test::Leave(kShortAddressField));
    Settle();
  }

  // The doors through which the CV set, or the decoder's address in it, may change.
  std::vector<Door> Doors() {
    return {
        {"Decoder > Read CVs 1..8", [this] { ReadRange(); }},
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

  // A CV set without an address (CV1 = 0) opened: a connection has no decoder's address to
  // follow.
  void OpenSetWithoutAddress() {
    Test_WriteFile(folder + "/none.wvt", WvtWithAddress(0));
    DontSaveIfAsked();
    gui::test::QueueRequesterAnswer(gui::ResultOk, folder + "/none.wvt");
    Item(kOpenCVSetItem);
    DropUnusedAnswers();
    ASSERT_EQ(CV_GetLocoAddress(), 0);
  }
  // The next connection to the CS2/3 selects the DCC loco at this address: the cab shows it,
  // and every loco query goes to its id.
  void ExpectTheNextConnectionAsksFor(int address) {
    const size_t mark = cs2.Hex(kMcsVelocity).size();
    ASSERT_NO_FATAL_FAILURE(Connect(kMcsButton));
    EXPECT_EQ(gui::GetGadgetText(kCabAddressField), std::to_string(address));
    const std::vector<std::string> ids = Cs2LocoIds(mark);
    ASSERT_FALSE(ids.empty());
    for (const std::string& id : ids) EXPECT_EQ(id, Str_Format("00 00 C0 %.2X", {address}));
  }
  // The cab's address the settings written at exit keep.
  std::string KeptAddress() {
    std::istringstream ini(Test_ReadFile(folder + "/wvt.ini"));
    std::string line, kept;
    while (std::getline(ini, line))
      if (line.rfind("address = ", 0) == 0) kept = line.substr(10, line.find_last_not_of("\r") - 9);
    return kept;
  }

  // Up in the cab: every speed and function datagram goes to address 3 with loco 3's
  // functions (F3 on, none of loco 10's), and the cab shows loco 3. F1 toggles from
  // loco 3's state (off), not loco 10's (on).
  void ExpectTheVk40DrivesThree() {
    EXPECT_EQ(gui::GetGadgetText(kCabAddressField), "3");
    EXPECT_EQ(gui::GetGadgetText(kCabName), "Three");
    const size_t mark = Vk40Mark();
    ASSERT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyUp));
    Settle();
    const auto speeds = Vk40Sent(0x02, 0x02, mark);
    ASSERT_FALSE(speeds.empty());
    for (const auto& s : speeds) EXPECT_EQ(U16(s, 0), 3);
    for (const auto& f : Vk40Sent(0x02, 0x04, mark)) {
      EXPECT_EQ(U16(f, 0), 3);
      EXPECT_EQ(uint32_t(U16(f, 4)), (kThreeFunctions >> U16(f, 2)) & 1) << "F" << U16(f, 2);
    }
    for (int f = 0; f < 32; f++) EXPECT_EQ(ShownOn(f), ((kThreeFunctions >> f) & 1) == 1) << "F" << f;
    // Twice, so that loco 3 ends as it was.
    const size_t clicks = Vk40Mark();
    for (int i = 0; i < 2; i++) {
      ASSERT_TRUE(gui::test::Click(kCabF0 + 1));
      Settle();
    }
    const auto f1 = Vk40Sent(0x02, 0x04, clicks);
    ASSERT_EQ(f1.size(), 2u);
    for (size_t i = 0; i < 2; i++) {
      EXPECT_EQ(U16(f1[i], 0), 3);
      EXPECT_EQ(U16(f1[i], 2), 1);
      EXPECT_EQ(U16(f1[i], 4), i == 0 ? 1 : 0);
    }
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
};

// VK40: the user drives loco 10, then a door brings the decoder's address 3. The cab
// asks the station for loco 3 (name, functions): the next drive sends nothing of loco
// 10's function states to address 3, and a function key toggles from loco 3's state.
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

// The CV list shown, the set's address changes by a path that moves the cab at once (a
// write or read of CV1, a range read, another maker's family, which resets the set):
// leaving the list asks nothing, and the cab stays on the loco it took, its address field
// green now that the page shows that address too.
TEST_F(CabSelectionTest, LeavingTheCVListAsksNothingAboutTheLocoTheCabTook) {
  ASSERT_NO_FATAL_FAILURE(Connect(kVk40Button));
  vk40.AddLoco(10, "Ten");
  vk40.cvs[1] = 10;   // the decoder answers at 10
  const struct {
    const char* name;
    int setAddress;   // the set's address when the list is shown
    std::function<void()> act;
    int cab;
  } cases[] = {
      {"W on CV1", 3, [this] {
         TypeIntoList(1, "10");
         KeyInList(1, 'W');
       }, 10},
      {"R on CV1", 3, [this] {
         ASSERT_TRUE(gui::test::Focus(kCVListField + 1));
         KeyInList(1, 'R');
       }, 10},
      {"Decoder > Read CVs 1..8", 3, [this] { ReadRange(); }, 10},
      {"another maker's family chosen", 10, [this] {
         DontSaveIfAsked();
         ASSERT_TRUE(gui::test::ChooseComboEntry(kFamilyCombo, 3));
         Settle();
       }, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DontSaveIfAsked();
    Item(kResetItem);
    DropUnusedAnswers();
    ASSERT_NO_FATAL_FAILURE(TypeSetAddress(c.setAddress));
    ASSERT_NO_FATAL_FAILURE(TypeAddress(c.setAddress));
    ASSERT_NO_FATAL_FAILURE(ShowPage(kCVListPage));
    ASSERT_NO_FATAL_FAILURE(c.act());
    ASSERT_EQ(Loco_State.address, c.cab) << "the cab follows at once";
    ASSERT_NO_FATAL_FAILURE(LeaveTheList());
    EXPECT_EQ(Test_LastMessage.find(Lang(874)), std::string::npos) << Test_LastMessage;
    EXPECT_EQ(CV_GetLocoAddress(), c.cab);
    EXPECT_EQ(Loco_State.address, c.cab);
    EXPECT_EQ(gui::GetGadgetText(kCabAddressField), std::to_string(c.cab));
    EXPECT_EQ(gui::GetGadgetColor(kCabAddressField, gui::ColorBack), kCabGreen);
  }
}

// Address 0 names no loco: a long address that became 0 in the list (bit 5 of CV29 set in
// the bit editor, CV17 and CV18 at 0) is not offered to the cab, which stays on its loco;
// its address field is white, as the set holds no address the cab could drive.
TEST_F(CabSelectionTest, ALongAddressZeroInTheCVListIsNotOffered) {
  ASSERT_NO_FATAL_FAILURE(Connect(kVk40Button));
  ASSERT_EQ(Loco_State.address, 3);
  ASSERT_NO_FATAL_FAILURE(ShowPage(kCVListPage));
  ASSERT_NO_FATAL_FAILURE(TypeIntoList(17, "0"));
  ASSERT_NO_FATAL_FAILURE(TypeIntoList(18, "0"));
  ASSERT_TRUE(gui::test::Focus(kCVListField + 29));
  gui::test::ClickWhenShown(kBitEditorBox + 5);
  gui::test::ClickWhenShown(kBitEditorOk);
  ASSERT_NO_FATAL_FAILURE(KeyInList(29, 'B'));
  ASSERT_NO_FATAL_FAILURE(LeaveTheList(kMessageButton1));
  EXPECT_EQ(Test_LastMessage, "") << "nothing to ask about";
  EXPECT_EQ(CV_GetBit(29, 5), 1);
  EXPECT_EQ(CV_GetLocoAddress(), 0);
  EXPECT_EQ(Loco_State.address, 3);
  EXPECT_EQ(gui::GetGadgetText(kCabName), "Three");
  // Neither red (another decoder's loco) nor green: the set names no loco to compare with.
  EXPECT_EQ(gui::GetGadgetColor(kCabAddressField, gui::ColorBack), kCabNoSetAddress);
}

// CS2/3: a list loco is not asked about on a visit that leaves the set's address as it was;
// an address typed in the list is offered, "No" keeps the list loco, "Yes" selects the
// address in its place.
TEST_F(CabSelectionTest, TheCVListOffersItsNewAddressInPlaceOfTheListLoco) {
  ASSERT_NO_FATAL_FAILURE(Connect(kMcsButton));
  ASSERT_NO_FATAL_FAILURE(TakeTheMfxLoco());
  ASSERT_NO_FATAL_FAILURE(ShowPage(kCVListPage));
  ASSERT_NO_FATAL_FAILURE(LeaveTheList());
  EXPECT_EQ(Test_LastMessage, "") << "the set's address did not change";

  ASSERT_NO_FATAL_FAILURE(ShowPage(kCVListPage));
  ASSERT_NO_FATAL_FAILURE(TypeIntoList(1, "5"));
  ASSERT_NO_FATAL_FAILURE(LeaveTheList(kMessageButton2));
  EXPECT_NE(Test_LastMessage.find(Lang(876) + ": 5"), std::string::npos) << Test_LastMessage;
  ASSERT_NO_FATAL_FAILURE(ExpectTheCs2DrivesTheListLoco());

  ASSERT_NO_FATAL_FAILURE(ShowPage(kCVListPage));
  ASSERT_NO_FATAL_FAILURE(TypeIntoList(1, "3"));
  ASSERT_NO_FATAL_FAILURE(LeaveTheList(kMessageButton1));
  EXPECT_NE(Test_LastMessage.find(Lang(876) + ": 3"), std::string::npos) << Test_LastMessage;
  EXPECT_EQ(Loco_State.cs_uid, 0);
  EXPECT_EQ(Loco_State.address, 3);
  EXPECT_EQ(gui::GetGadgetText(kCabName), "BR 86 (DCC)");
  EXPECT_EQ(gui::GetGadgetColor(kCabAddressField, gui::ColorBack), kCabGreen);
  EXPECT_TRUE(gui::test::GrabWindow(kCabWindow, std::string(WVT_PICTURE_DIR) + "/cab_after_cvlist.png"));
}

// Closing the connection ends the list loco: the cab drives the DCC address it drove
// before, also when the set holds no address (CV1 = 0), and the next connection asks the
// station for that loco, not for the list's number.
TEST_F(CabSelectionTest, ClosingTheConnectionEndsTheListLoco) {
  ASSERT_NO_FATAL_FAILURE(OpenSetWithoutAddress());
  ASSERT_NO_FATAL_FAILURE(Connect(kMcsButton));
  ASSERT_EQ(Loco_State.address, 3);
  ASSERT_NO_FATAL_FAILURE(TakeTheMfxLoco());
  ASSERT_TRUE(gui::test::Click(kMcsButton));
  Settle();
  ASSERT_EQ(CS_Interface.online, 0);
  EXPECT_EQ(Loco_State.address, 3);
  EXPECT_EQ(Loco_State.cs_uid, 0);
  ASSERT_NO_FATAL_FAILURE(ExpectTheNextConnectionAsksFor(3));
}

// The settings written at exit keep the cab's DCC address, not the number of a loco
// chosen from the station's list (that number names no DCC decoder at the next start).
TEST_F(CabSelectionTest, TheExitKeepsTheCabsOwnAddressInTheSettings) {
  ASSERT_NO_FATAL_FAILURE(Connect(kMcsButton));
  ASSERT_EQ(Loco_State.address, 3);
  ASSERT_NO_FATAL_FAILURE(TakeTheMfxLoco());
  ASSERT_NE(Loco_State.cs_uid, 0);
  ASSERT_NE(Loco_State.address, 3);
  App_Exit();
  EXPECT_EQ(KeptAddress(), "3") << "the list loco's number was kept";
}

// One identification, one selection: the station is asked for one loco, the decoder's,
// whether the family stays or becomes another maker's (which resets the set first).
TEST_F(CabSelectionTest, IdentificationAsksTheStationForOneLoco) {
  ASSERT_NO_FATAL_FAILURE(Connect(kVk40Button));
  vk40.AddLoco(7, "Seven");
  vk40.cvs[1] = 7;
  const struct {
    const char* name;
    int maker;
  } cases[] = {{"the same family", Wexa_ManufacturerID}, {"another maker's decoder", 99}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    vk40.cvs[8] = c.maker;
    // The set's address (5), the cab's (10) and the decoder's (7) all differ.
    ASSERT_NO_FATAL_FAILURE(TypeSetAddress(5));
    ASSERT_NO_FATAL_FAILURE(TypeAddress(10));
    const size_t mark = Vk40Mark();
    DontSaveIfAsked();
    ASSERT_TRUE(gui::test::Click(kCabRead));
    Settle();
    const auto asked = Vk40Sent(0x17, 0x08, mark);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(U16(asked[0], 2), 7);
    EXPECT_EQ(gui::GetGadgetText(kCabName), "Seven");
  }
}

// VK40: a loco the station holds no object of has no name, however the cab came to it: the
// cab does not go on showing the name of the loco it drove before.
TEST_F(CabSelectionTest, ALocoTheStationDoesNotKnowHasNoName) {
  ASSERT_NO_FATAL_FAILURE(Connect(kVk40Button));
  const struct {
    const char* name;
    int address;
    std::function<void()> choose;
  } cases[] = {
      {"typed in the cab", 20, [this] { TypeAddress(20); }},
      {"Yes to the CV list's question", 20,
       [this] {
         ShowPage(kCVListPage);
         TypeIntoList(1, "20");
         LeaveTheList(kMessageButton1);
       }},
      {"the cab's Read decoder", 25,
       [this] {
         vk40.cvs[1] = 25;
         DontSaveIfAsked();
         ASSERT_TRUE(gui::test::Click(kCabRead));
         Settle();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    DropUnusedAnswers();
    ASSERT_NO_FATAL_FAILURE(TypeAddress(10));
    ASSERT_EQ(gui::GetGadgetText(kCabName), "Ten");
    ASSERT_NO_FATAL_FAILURE(c.choose());
    EXPECT_EQ(Loco_State.address, c.address);
    EXPECT_EQ(gui::GetGadgetText(kCabAddressField), std::to_string(c.address));
    EXPECT_EQ(gui::GetGadgetText(kCabName), "");
    EXPECT_EQ(Loco_State.name, "");
  }
}

// VK40: the editor of the cab's loco whose object the station leaves unanswered (at the
// opening and on Read) and whose defaults the user takes: the cab keeps the name and picture
// it shows; once the station answers, a read gives the cab the station's object.
TEST_F(CabSelectionTest, TheCabsLocoEditorChangesTheCabOnlyByWhatTheStationHolds) {
  ASSERT_NO_FATAL_FAILURE(Connect(kVk40Button));
  ASSERT_NO_FATAL_FAILURE(TypeAddress(10));
  ASSERT_EQ(gui::GetGadgetText(kCabName), "Ten");
  {
    std::lock_guard<std::mutex> lock(vk40.mu);
    vk40.silent_objects = {10};
  }
  std::vector<std::string> shown;
  const auto note = [&shown] { shown.push_back(gui::GetGadgetText(kCabName)); };
  // The status line ends in "... " while the station is asked.
  const auto answered = [] {
    const std::string t = gui::GetGadgetText(kEdStatus);
    return t.size() >= 4 && t.compare(t.size() - 4, 4, "... ") != 0;
  };
  int reads = 0;
  gui::test::StepWhenShown(kLocoEditorWindow, [&] {
    note();  // after the opening read
    reads = vk40.Count(0x17, 0x27);
    return gui::test::Click(kEdRead);
  });
  gui::test::StepWhenShown(kLocoEditorWindow, [&] {
    if (vk40.Count(0x17, 0x27) == reads || !answered()) return false;
    EXPECT_NE(gui::GetGadgetText(kEdStatus).find(Lang(1545)), std::string::npos);
    note();  // after Read
    return gui::test::ReplaceText(kEdName, "typed") && gui::test::Click(kEdDefaults);
  });
  gui::test::StepWhenShown(kLocoEditorWindow, [&] {
    if (gui::GetGadgetText(kEdName) == "typed") return false;
    note();  // after the defaults
    {
      std::lock_guard<std::mutex> lock(vk40.mu);
      vk40.silent_objects.clear();
      vk40.loco_data[10][6] = 'Z';   // the station's object now reads "Zen"
    }
    reads = vk40.Count(0x17, 0x27);
    return gui::test::Click(kEdRead);
  });
  gui::test::StepWhenShown(kLocoEditorWindow, [&] {
    if (vk40.Count(0x17, 0x27) == reads || !answered()) return false;
    note();  // after a read the station answered
    return gui::test::CloseBox(kLocoEditorWindow);
  });
  Item(11029);
  EXPECT_FALSE(gui::IsWindow(kLocoEditorWindow));
  EXPECT_EQ(shown, (std::vector<std::string>{"Ten", "Ten", "Ten", "Zen"}));
  EXPECT_EQ(Loco_State.name, "Zen");
}

// CS2/3: a DCC loco of the station's list is its address, as if typed in the cab: after an mfx
// list loco ends (the connection released) the cab drives it again, the next connection asks
// for it (the set names no address to follow) and the settings written at exit keep it.
TEST_F(CabSelectionTest, ADccLocoOfTheListIsTheAddressTheCabReturnsTo) {
  cs2.locos.push_back({"V 100", 3, 0xC004, 4, "dcc", 0});
  ASSERT_NO_FATAL_FAILURE(OpenSetWithoutAddress());
  ASSERT_NO_FATAL_FAILURE(Connect(kMcsButton));
  ASSERT_EQ(Loco_State.address, 3);
  ASSERT_NO_FATAL_FAILURE(TakeListLoco("V 100"));
  EXPECT_EQ(gui::GetGadgetText(kCabAddressField), "4");
  EXPECT_EQ(gui::GetGadgetText(kCabName), "V 100 (DCC)");
  ASSERT_NO_FATAL_FAILURE(TakeListLoco("Glaskasten"));
  ASSERT_EQ(Loco_State.cs_uid, 0x4006);
  ASSERT_TRUE(gui::test::Click(kMcsButton));
  Settle();
  ASSERT_EQ(CS_Interface.online, 0);
  EXPECT_EQ(Loco_State.address, 4);
  ASSERT_NO_FATAL_FAILURE(ExpectTheNextConnectionAsksFor(4));
  App_Exit();
  EXPECT_EQ(KeptAddress(), "4");
}

// CS2/3: a loco of the list the cab has no id for (a Motorola loco, shown "??") is refused when
// taken, with the reason; the cab stays on its loco and nothing goes to the station for it.
TEST_F(CabSelectionTest, AListLocoTheCabCannotDriveIsRefused) {
  cs2.locos.push_back({"Koef", 3, 0x0005, 5, "mm2_prg", 0});
  ASSERT_NO_FATAL_FAILURE(Connect(kMcsButton));
  ASSERT_EQ(gui::GetGadgetText(kCabName), "BR 86 (DCC)");
  const size_t mark = cs2.received.size(), speeds = cs2.Hex(kMcsVelocity).size();
  ChooseInList("Koef");
  gui::test::ClickWhenShown(kMcsListTake);
  std::string said;
  gui::test::StepWhenShown(kMessageWindow, [&said] {
    said = gui::GetGadgetText(kMessageText);
    EXPECT_TRUE(gui::test::GrabWindow(kMessageWindow, std::string(WVT_PICTURE_DIR) + "/cab_list_loco_refused.png"));
    return gui::test::Click(kMessageButton1);
  });
  gui::test::ClickWhenShown(kMcsListCancel);
  ASSERT_NO_FATAL_FAILURE(OpenLocoList());
  EXPECT_NE(said.find(Lang(1480)), std::string::npos) << said;
  EXPECT_NE(said.find("Koef"), std::string::npos) << said;
  EXPECT_EQ(cs2.received.size(), mark) << "the station was asked about a loco the cab cannot drive";
  EXPECT_EQ(Loco_State.protocol, 1);
  EXPECT_EQ(gui::GetGadgetText(kCabAddressField), "3");
  EXPECT_EQ(gui::GetGadgetText(kCabName), "BR 86 (DCC)");
  ASSERT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyUp));
  Settle();
  EXPECT_EQ(Cs2LocoIds(speeds), std::vector<std::string>{"00 00 C0 03"});
}

// CS2/3: an mfx list loco is no DCC address of the set, whatever number it shows: with the set's
// address at the list loco's number or another one, the cab's field is not green, and the CV
// list's question names the cab's loco as the cab shows it.
TEST_F(CabSelectionTest, AListLocoIsNoAddressOfTheSet) {
  ASSERT_NO_FATAL_FAILURE(Connect(kMcsButton));
  for (int setAddress : {6, 5}) {
    SCOPED_TRACE(setAddress);
    DropUnusedAnswers();
    ASSERT_NO_FATAL_FAILURE(TakeTheMfxLoco());
    ASSERT_NO_FATAL_FAILURE(ShowPage(kCVListPage));
    ASSERT_NO_FATAL_FAILURE(TypeIntoList(1, std::to_string(setAddress)));
    ASSERT_NO_FATAL_FAILURE(LeaveTheList(kMessageButton2));
    EXPECT_NE(Test_LastMessage.find(Lang(875) + ": 6 - Glaskasten (mfx)\r" + Lang(876) + ": " + std::to_string(setAddress)),
              std::string::npos)
        << Test_LastMessage;
    EXPECT_EQ(Loco_State.cs_uid, 0x4006);
    EXPECT_NE(gui::GetGadgetColor(kCabAddressField, gui::ColorBack), kCabGreen);
  }
}

}  // namespace
