// A page's read and write buttons and the speed table's presets against the simulated VK40
// (in-process, fake clock) when the station leaves one CV unanswered: every other CV is still
// transferred, and the end tells how many were not, in the program's own texts.

#include "support/test_paths.h"
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "app_fixture.h"
#include "app_stations.h"
#include "base/lang.h"
#include "gui/gui.h"
#include "gui/testdriver/testdriver.h"
#include "sim/vk40_fixture.h"
#include "station/core/system.h"

namespace {

// Gadget ids of the pages window: the VK40 connect button and the buttons the cases press; a
// page's own button is 11819 plus its number.
constexpr int kPagesVk40Button = 11762;
constexpr int kDrivingPage = 1, kMappingPage = 2;
constexpr int kMappingRead = 12585, kMappingWrite = 12586, kSpeedTableDefault = 11148;

class PageTransferTest : public AppTest {
 protected:
  // Both language files are copied from the build folder before Start so Lang texts resolve; the
  // app must be online with the simulator, and answered messages leave their text in
  // Test_LastMessage.
  void SetUp() override {
    AppTest::SetUp();
    for (const char* name : {"lang.de", "lang.en"})
      Test_WriteFile(folder + "/" + name, Test_ReadFile(std::string(WVT_BUILD_DIR) + "/" + name));
    ASSERT_TRUE(Start());
    vk40_ = std::make_unique<AppVk40>();
    ASSERT_TRUE(gui::test::Click(kPagesVk40Button));
    Settle();
    ASSERT_EQ(CS_Interface.online, 1);
    Test_AnswerMessages(true);
  }
  void TearDown() override {
    Test_AnswerMessages(false);
    AppTest::TearDown();
    // vk40_ is reset only after AppTest::TearDown, so the simulator outlives the app's teardown.
    vk40_.reset();
  }
  Vk40Sim& sim() { return vk40_->sim; }
  void Settle() {
    // At least five turns run even with nothing queued; turning then continues while events or
    // test steps remain, up to 600 turns or until the app quits.
    for (int i = 0; i < 600 && !App_Quit && (i < 5 || gui::PendingEvents() > 0 || gui::test::PendingSteps() > 0); ++i) {
      App_LoopTurn();
      gui::test::Pump();
    }
  }
  // The CV requests ("R400", "W67=4") the station received while `button` of `page` ran.
  std::vector<std::string> Run(int page, int button) {
    EXPECT_TRUE(gui::test::Click(11819 + page));
    Settle();
    size_t from;
    {
      // The simulator's request list is shared under its mutex; its size before the click lets
      // CvWire return only this button's requests.
      std::lock_guard<std::mutex> lock(sim().mu);
      from = sim().received.size();
    }
    Test_LastMessage.clear();
    EXPECT_TRUE(gui::test::Click(button));
    Settle();
    // The wire text is split on whitespace and W31=/W32= writes are dropped, so only the page's
    // own CV requests are compared.
    std::istringstream words(CvWire(sim(), from));
    std::vector<std::string> wire;
    for (std::string w; words >> w;)
      if (w.rfind("W31=", 0) != 0 && w.rfind("W32=", 0) != 0) wire.push_back(w);
    return wire;
  }

 private:
  std::unique_ptr<AppVk40> vk40_;
};

// The CV number of a request ("W67=4" -> 67).
int CvOf(const std::string& request) { return std::stoi(request.substr(1)); }

TEST_F(PageTransferTest, ACVTheStationDoesNotAnswerCostsOnlyItself) {
  struct Case {
    const char* name;
    int page, button, unanswered;
  };
  const Case cases[] = {
      {"mapping page, Read", kMappingPage, kMappingRead, 402},
      {"mapping page, Write", kMappingPage, kMappingWrite, 402},
      {"driving page, speed table preset", kDrivingPage, kSpeedTableDefault, 75},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sim().unanswered_cvs.clear();
    const std::vector<std::string> whole = Run(c.page, c.button);
    EXPECT_EQ(Test_LastMessage, "") << "a run the station answered in full says nothing";
    std::set<int> cvs;
    for (const std::string& r : whole) cvs.insert(CvOf(r));
    // The baseline must hold the chosen CV among more than ten distinct CVs, so the second run
    // shows what losing it costs.
    ASSERT_EQ(cvs.count(c.unanswered), 1u);
    ASSERT_GT(cvs.size(), 10u);

    sim().unanswered_cvs = {c.unanswered};
    const std::vector<std::string> cut = Run(c.page, c.button);
    std::multiset<int> asked;
    for (const std::string& r : cut) asked.insert(CvOf(r));
    // With the CV unanswered it is asked twice, and every other baseline CV once, compared as
    // multisets.
    EXPECT_EQ(asked.count(c.unanswered), 2u) << "tried twice";
    asked.erase(c.unanswered);
    std::multiset<int> others(cvs.begin(), cvs.end());
    others.erase(c.unanswered);
    EXPECT_EQ(asked, others) << "every other CV once";
    // The count text fills text 1458's %1 with 1 and %2 with the number of distinct CVs; the
    // message must also contain text 1444 and the CV's name.
    std::string count = Lang(1458);
    count.replace(count.find("%1"), 2, "1");
    count.replace(count.find("%2"), 2, std::to_string(cvs.size()));
    EXPECT_NE(Test_LastMessage.find(Lang(1444)), std::string::npos) << Test_LastMessage;
    EXPECT_NE(Test_LastMessage.find(count), std::string::npos) << Test_LastMessage;
    EXPECT_NE(Test_LastMessage.find("CV" + std::to_string(c.unanswered)), std::string::npos) << Test_LastMessage;
  }
}

}  // namespace
