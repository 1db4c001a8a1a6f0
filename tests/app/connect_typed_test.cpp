// Connecting takes what the user typed into the CV set and nothing else: a set opened and
// connected without an edit stays as the file had it, and an address typed into the CV
// list is the cab's first loco.

#include "support/test_paths.h"
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "app_fixture.h"
#include "app_stations.h"
#include "base/app_state.h"
#include "config/model/cv_set.h"
#include "config/pages/cvlist.h"
#include "documents/doc_state.h"
#include "frame/messages.h"
#include "gui/testdriver/testdriver.h"
#include "station/cab/cab.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"

namespace {

constexpr int kVk40Button = 11762;
constexpr int kOpenCVSetItem = 11034, kExitItem = 11012;
constexpr int kUnsavedWindow = 28, kDontSave = 11773, kCancelSave = 11774;
constexpr int kCVListPage = 6;

// A CV-set file of family 0 with the given CVs (the others have no line).
std::string WvtText(const std::map<int, std::string>& cvs) {
  const std::string sep = "//********************\r\n";
  std::string t = "// *** VK52 CV Set ***\r\n[FileInfo]\r\nContent=Config.CV\r\n[/FileInfo]\r\n" + sep +
                  "[Config]\r\nId=13\r\n" + sep;
  for (const auto& [cv, value] : cvs) t += "CV=" + std::to_string(cv) + ":" + value + "\r\n";
  return t + "[/Config]\r\n" + sep + "[WVT]\r\nTyp=0\r\n[/WVT]\r\n" + sep;
}

class ConnectTypedTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start());
    Turns(20);
    stations_ = std::make_unique<AppFakeStations>(&sim);
  }
  void TearDown() override {
    Test_AnswerMessages(false);
    AppTest::TearDown();
    stations_.reset();
  }
  void Settle() {
    for (int i = 0; i < 400 && (i < 5 || gui::PendingEvents() > 0); ++i) App_LoopTurn();
  }
  // The VK40 button: connects, or releases the connection.
  void PressVk40Button() {
    ASSERT_TRUE(gui::test::Click(kVk40Button));
    Settle();
  }
  void OpenFromMenu(const std::string& path) {
    Test_AnswerMessages(true);
    Test_ClickWhenShown(kUnsavedWindow, kDontSave);
    gui::test::QueueRequesterAnswer(gui::ResultOk, path);
    gui::PostMenuEvent(0, kOpenCVSetItem);
    Settle();
  }

  Vk40Sim sim;
  std::unique_ptr<AppFakeStations> stations_;
};

// Opened and connected without an edit, the set is the file's: a long address the general
// page would show another way (CV17 = 128) and CVs the file does not hold stay as they
// are, nothing is left to save, and a save writes the file's value.
TEST_F(ConnectTypedTest, ConnectingLeavesAnUntouchedSetAsTheFileHasIt) {
  const struct {
    const char* name;
    std::map<int, std::string> cvs;
    const char* savedLine;  // a line a save writes ("" for no save)
  } cases[] = {
      {"long address with CV17 = 128", {{1, "3"}, {17, "128"}, {18, "165"}, {29, "34"}}, "CV=17:128"},
      {"no CV17, CV18, CV29", {{1, "3"}}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = folder + "/set.wvt";
    Test_WriteFile(path, WvtText(c.cvs));
    OpenFromMenu(path);
    ASSERT_EQ(CV_Values[1], "3");
    ASSERT_FALSE(Doc_ChangeFlags().Any());
    ASSERT_NO_FATAL_FAILURE(PressVk40Button());
    ASSERT_EQ(CS_Interface.online, 1);
    for (int cv : {1, 17, 18, 29}) {
      const auto it = c.cvs.find(cv);
      EXPECT_EQ(CV_Values[size_t(cv)], it == c.cvs.end() ? "" : it->second) << "CV" << cv;
    }
    EXPECT_FALSE(Doc_ChangeFlags().Any()) << "nothing was edited";
    if (*c.savedLine) { EXPECT_TRUE(App_HasLineWith(SaveCVSetAs("saved.wvt"), c.savedLine)); }
    ASSERT_NO_FATAL_FAILURE(PressVk40Button());
    ASSERT_EQ(CS_Interface.online, 0);
  }
  Test_AnswerMessages(true);
  Test_ClickWhenShown(kUnsavedWindow, kCancelSave);
  gui::PostMenuEvent(0, kExitItem);
  Settle();
  EXPECT_EQ(App_Quit, 1) << "nothing to save, nothing asked";
}

// CV1 typed into the CV list (the list shown, the field not yet left) is the address the
// cab starts with when the user connects.
TEST_F(ConnectTypedTest, CV1TypedInTheCVListIsTheCabsFirstLoco) {
  ASSERT_TRUE(gui::test::Click(11819 + kCVListPage));
  Settle();
  ASSERT_EQ(CV_Values[1], "3");
  ASSERT_TRUE(gui::test::Focus(kCVListField + 1));
  ASSERT_TRUE(gui::test::ReplaceText(kCVListField + 1, "7"));
  ASSERT_NO_FATAL_FAILURE(PressVk40Button());
  ASSERT_EQ(CS_Interface.online, 1);
  EXPECT_EQ(CV_Values[1], "7");
  EXPECT_EQ(Loco_State.address, 7);
  EXPECT_EQ(gui::GetGadgetText(kCabAddressField), "7");
  // The station was asked for loco 7 (the address is the first data word, after 8 header bytes).
  const std::string asked = sim.LastHex(0x02, 0x01);
  ASSERT_GE(asked.size(), 29u);
  EXPECT_EQ(asked.substr(24, 5), "07 00") << asked;
  // Leaving the list asks nothing: the cab drives the address typed there already. The click
  // comes right after connecting, while the cab and the turnout panel are still coming up.
  Test_AnswerMessages(true);
  Test_AnswerButton(kMessageButton2);
  Test_LastMessage.clear();
  ASSERT_TRUE(gui::test::Click(11819));
  Settle();
  ASSERT_EQ(App_State.page_shown, 0);
  EXPECT_EQ(Test_LastMessage, "");
  EXPECT_EQ(Loco_State.address, 7);
}

}  // namespace
