// A user faster than the program's work, against the simulated VK40 (in-process, fake
// clock): a command that starts a CV transfer runs once per action, clicks given while a
// transfer runs do not run afterwards, what is typed meanwhile stays, and the main window's
// close box during a transfer stops it and asks before the program ends.

#include "support/test_paths.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app_fixture.h"
#include "app_stations.h"
#include "base/lang.h"
#include "base/log.h"
#include "config/model/cv_set.h"
#include "config/pages/cvlist.h"
#include "config/pages/konfig.h"
#include "frame/messages.h"
#include "gui/gui.h"
#include "gui/testdriver/testdriver.h"
#include "sim/vk40_fixture.h"
#include "station/cab/cab.h"
#include "station/core/commlog.h"
#include "station/core/loco_state.h"
#include "station/core/system.h"

namespace {

constexpr int kVk40Button = 11762, kCabRead = 11864, kAddressWrite = 11161;
constexpr int kRangeWindow = 7, kRangeStart = 11718, kRangeClose = 11720, kRangeFrom = 11721, kRangeTo = 11722;
constexpr int kReadCVsItem = 11831, kWriteCVsItem = 11832;
constexpr int kUnsavedWindow = 28, kDontSave = 11773;
constexpr int kGeneralPage = 0, kDrivingPage = 1, kCVListPage = 6;
constexpr int kSaveAsItem = 11036, kExitItem = 11012;
constexpr int kTextNotCarriedOut = 1536;
constexpr int kListField = kCVListField + 5;   // the CV list's field of CV5

class TransferOnceTest : public AppTest {
 protected:
  void SetUp() override {
    AppTest::SetUp();
    ASSERT_TRUE(Start());
    Turns(20);
    vk40_ = std::make_unique<AppVk40>();
    for (int cv = 1; cv <= 64; ++cv) vk40_->sim.cvs[cv] = cv;
    ASSERT_TRUE(gui::test::Click(kVk40Button));
    Settle();
    ASSERT_EQ(CS_Interface.online, 1);
    ShowPage(kGeneralPage);
  }
  void TearDown() override {
    Test_AnswerMessages(false);
    AppTest::TearDown();
    vk40_.reset();
  }
  Vk40Sim& sim() { return vk40_->sim; }
  Vk40FakeUdp& udp() { return vk40_->stations.udp(); }

  // Loop turns until every queued event and test step is handled.
  void Settle() {
    for (int i = 0; i < 600 && !App_Quit && (i < 5 || gui::PendingEvents() > 0 || gui::test::PendingSteps() > 0); ++i) {
      App_LoopTurn();
      gui::test::Pump();
    }
  }
  void ShowPage(int page) {
    ASSERT_TRUE(gui::test::Click(11819 + page));
    Settle();
  }
  // The CV requests the station received from `from` on ("R1 R17 W3=12").
  std::string Wire(size_t from) { return CvWire(sim(), from); }
  size_t Mark() {
    std::lock_guard<std::mutex> lock(sim().mu);
    return sim().received.size();
  }
  // The user's act while the station is asked for the n-th CV (1 = the first) from now on.
  void WhileCvRequest(int n, std::function<void()> act) {
    auto count = std::make_shared<int>(0);
    udp().while_waiting = [count, n, act](const std::string& d) {
      if (d.size() < 16 || uint8_t(d[4]) != 0x16) return;
      const int cmd = uint8_t(d[5]) >> 2;
      if ((cmd == 0x08 || cmd == 0x09) && ++*count == n) act();
    };
  }
  // The range dialog of the Decoder menu for CV1..4; `start` clicks its Start, then Close
  // is clicked when `close`.
  void RangeRun(int item, const std::function<void()>& start, bool close = true) {
    gui::test::InputWhenShown(kRangeFrom, [] { gui::test::ReplaceText(kRangeFrom, "1"); });
    gui::test::InputWhenShown(kRangeTo, [] { gui::test::ReplaceText(kRangeTo, "4"); });
    gui::test::StepWhenShown(kRangeWindow, [start] {
      start();
      return true;
    });
    if (close) gui::test::ClickWhenShown(kRangeClose);
    ASSERT_TRUE(gui::test::ChooseMenuItem(0, item));
    Settle();
  }

 private:
  std::unique_ptr<AppVk40> vk40_;
};

// How often a request ("R1", "W3=12") is in a wire text.
int Count(const std::string& wire, const std::string& request) {
  std::istringstream words(wire);
  int n = 0;
  for (std::string w; words >> w;) n += w == request;
  return n;
}

// The log lines (connection view) that say a command was not carried out.
int RefusalLines() {
  int n = 0;
  for (const CommLogRow& row : CommLog_Rows[0]) n += row.text.rfind(Lang(kTextNotCarriedOut), 0) == 0;
  return n;
}

// Each case: what the user does (quickly, or while the first transfer waits for the
// station), and the wire of the first command alone, which is all that may go out.
TEST_F(TransferOnceTest, ACommandGivenWhileATransferRunsDoesNotRunAfterwards) {
  ShowPage(kCVListPage);
  ASSERT_TRUE(gui::test::Focus(kListField));
  struct Case {
    const char* name;
    std::function<void()> first;   // the command given first, alone
    std::function<void()> more;    // the same with the further clicks
  };
  const Case cases[] = {
      {"three quick clicks on the cab's Read decoder", [] { ASSERT_TRUE(gui::test::Click(kCabRead)); },
       [] {
         for (int i = 0; i < 3; ++i) ASSERT_TRUE(gui::test::Click(kCabRead));
       }},
      {"R in the CV list pressed while the cab identifies", [] { ASSERT_TRUE(gui::test::Click(kCabRead)); },
       [this] {
         WhileCvRequest(2, [] { EXPECT_TRUE(gui::test::PressKeyInGadget(kListField, gui::KeyLetter('R'))); });
         ASSERT_TRUE(gui::test::Click(kCabRead));
       }},
      {"R in the CV list pressed again while the CV list reads (the cab's Read decoder is held)",
       [] { ASSERT_TRUE(gui::test::PressKeyInGadget(kListField, gui::KeyLetter('R'))); },
       [this] {
         WhileCvRequest(1, [] { EXPECT_TRUE(gui::test::PressKeyInGadget(kListField, gui::KeyLetter('R'))); });
         ASSERT_TRUE(gui::test::PressKeyInGadget(kListField, gui::KeyLetter('R')));
       }},
      {"two quick clicks on the range dialog's Start",
       [this] { RangeRun(kReadCVsItem, [] { EXPECT_TRUE(gui::test::Click(kRangeStart)); }); },
       [this] {
         RangeRun(kReadCVsItem, [] {
           EXPECT_TRUE(gui::test::Click(kRangeStart));
           EXPECT_TRUE(gui::test::Click(kRangeStart));
         });
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.first();   // once before, so the bank and the track are as they will be
    Settle();
    size_t from = Mark();
    c.first();
    Settle();
    const std::string alone = Wire(from);
    ASSERT_FALSE(alone.empty());
    from = Mark();
    c.more();
    Settle();
    udp().while_waiting = nullptr;
    EXPECT_EQ(Wire(from), alone);
    EXPECT_FALSE(gui::IsWindow(kRangeWindow));
  }
  // A click given after the work has ended runs as ever.
  const size_t from = Mark();
  ASSERT_TRUE(gui::test::Click(kCabRead));
  Settle();
  EXPECT_EQ(Count(Wire(from), "R1"), 1) << Wire(from);
}

// Keys typed into a CV-list field while a CV of the list is written stay in the field, to be
// taken when the list is left. A W pressed meanwhile is refused at that moment with a line in
// the log, and its field shows what its CV holds again: the typing was not written, and the set
// keeps the value the decoder holds.
TEST_F(TransferOnceTest, TypingDuringACVListWriteStaysAndARefusedWriteShowsTheCV) {
  constexpr int kWritten = 3, kOther = 5;
  sim().cvs[kOther] = 7;
  struct Case {
    const char* name;
    int cv;             // the field typed into while CV3 is written
    const char* typed;
    bool w;             // W pressed there too
    const char* shown;  // the field afterwards, and the set once the list is left
  };
  const Case cases[] = {
      {"9 typed into CV5, W", kOther, "9", true, "7"},
      {"34 typed into the field written, W", kWritten, "34", true, nullptr},
      {"9 typed into CV5", kOther, "9", false, "9"},
      {"34 typed into the field written", kWritten, "34", false, "34"},
  };
  int value = 11;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int field = kCVListField + c.cv;
    const std::string sent = std::to_string(++value);
    ShowPage(kCVListPage);
    // CV5 as the decoder holds it, in the set and the field.
    ASSERT_TRUE(gui::test::Focus(kCVListField + kOther));
    ASSERT_TRUE(gui::test::PressKeyInGadget(kCVListField + kOther, gui::KeyLetter('R')));
    Settle();
    ASSERT_EQ(CV_Values[kOther], "7");
    ASSERT_TRUE(gui::test::Focus(kCVListField + kWritten));
    ASSERT_TRUE(gui::test::ReplaceText(kCVListField + kWritten, sent));
    Settle();
    const int refusals = RefusalLines();
    const size_t from = Mark();
    WhileCvRequest(1, [&c, field] {
      if (c.cv != kWritten) {
        EXPECT_TRUE(gui::test::Focus(field));
      }
      EXPECT_TRUE(gui::test::ReplaceText(field, c.typed));
      if (c.w) {
        EXPECT_TRUE(gui::test::PressKeyInGadget(field, gui::KeyLetter('W')));
      }
    });
    ASSERT_TRUE(gui::test::PressKeyInGadget(kCVListField + kWritten, gui::KeyLetter('W')));
    Settle();
    udp().while_waiting = nullptr;
    const std::string shown = c.shown ? c.shown : sent;
    EXPECT_EQ(Wire(from), "W3=" + sent);
    EXPECT_EQ(gui::GetGadgetText(field), shown);
    EXPECT_EQ(RefusalLines(), refusals + (c.w ? 1 : 0));
    EXPECT_EQ(sim().cvs[kWritten], value);
    EXPECT_EQ(sim().cvs[kOther], 7);
    ShowPage(kGeneralPage);
    EXPECT_EQ(CV_Values[size_t(c.cv)], shown);
    EXPECT_EQ(CV_Values[kWritten], c.cv == kWritten ? shown : sent);
  }
}

// The main window's close box while a transfer runs stops it as Cancel does, then the exit
// path asks about the unsaved changes and the program ends.
TEST_F(TransferOnceTest, TheCloseBoxDuringATransferStopsItAndAsksBeforeTheEnd) {
  struct Case {
    const char* name;
    std::function<void()> start;
    const char* sent;   // all that reached the station (nullptr: not checked)
    const char* typed;  // an edit to save, other than the case before
    bool message = false;  // the transfer ends with a message, answered OK
  };
  // The identification reads CV1..256 only: no CV bank is selected before them.
  const Case cases[] = {
      {"a range write",
       [this] { RangeRun(kWriteCVsItem, [] { EXPECT_TRUE(gui::test::Click(kRangeStart)); }, false); }, "W1=3 W2=1", "77"},
      {"the cab's identification", [] { ASSERT_TRUE(gui::test::Click(kCabRead)); }, "R1 R17", "78"},
      // "The address CVs could not be written": the close waits for its OK.
      {"the address write",
       [this] {
         ShowPage(kGeneralPage);
         ASSERT_TRUE(gui::test::ChooseTab(kKonfigPanel, 0));
         ASSERT_TRUE(gui::test::Click(kAddressWrite));
       },
       nullptr, "79", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    App_Quit = 0;
    // Something to save: the question must come.
    ShowPage(kCVListPage);
    ASSERT_TRUE(gui::test::Focus(kCVListField + 40));
    ASSERT_TRUE(gui::test::ReplaceText(kCVListField + 40, c.typed));
    Settle();
    bool asked = false;
    const size_t from = Mark();
    WhileCvRequest(2, [&asked, &c] {
      EXPECT_TRUE(gui::test::CloseBox(0));
      if (c.message) gui::test::ClickWhenShown(kMessageButton1);
      gui::test::StepWhenShown(kUnsavedWindow, [&asked] {
        asked = true;
        return gui::test::Click(kDontSave);
      });
    });
    c.start();
    Settle();
    udp().while_waiting = nullptr;
    gui::test::ClearSteps();
    const std::string wire = Wire(from);
    // The close came during the second request: nothing after the stop.
    if (c.sent) {
      EXPECT_EQ(wire, c.sent);
    }
    EXPECT_TRUE(asked);
    EXPECT_EQ(App_Quit, 1);
    EXPECT_FALSE(gui::IsWindow(kRangeWindow));
  }
}

// Doors clicked while the cab's identification waits for the station's second CV: a command is
// dropped at that moment with a line in the log and never runs later (a toggle shows its old
// state again); a stop (Exit, the interface button) ends the identification as the close box
// does, then does what it says.
TEST_F(TransferOnceTest, InputDuringATransferRunsAtOnceOrNever) {
  struct Door {
    const char* name;
    std::function<void()> act;
    bool stops;                       // the identification ends after the second request
    std::function<void()> afterwards; // what must hold once it is over
  };
  const std::string title = gui::test::LastRequesterTitle();
  const Door doors[] = {
      {"the cab's F1 key in the main window", [] { EXPECT_TRUE(gui::test::PressKey(0, gui::KeyF1)); }, false,
       [] {
         EXPECT_EQ(Loco_State.fn[1], 0);
         EXPECT_EQ(gui::GetGadgetState(kCabF0 + 1), 0);
       }},
      {"File > Save As", [] { EXPECT_TRUE(gui::test::ChooseMenuItem(0, kSaveAsItem)); }, false,
       [title] { EXPECT_EQ(gui::test::LastRequesterTitle(), title) << "the requester opened afterwards"; }},
      {"the interface button (disconnect)", [] { EXPECT_TRUE(gui::test::Click(kVk40Button)); }, true,
       [] { EXPECT_EQ(CS_Interface.online, 0); }},
      {"File > Exit",
       [] {
         EXPECT_TRUE(gui::test::ChooseMenuItem(0, kExitItem));
         gui::test::StepWhenShown(kUnsavedWindow, [] { return gui::test::Click(kDontSave); });
       },
       true, [] { EXPECT_EQ(App_Quit, 1); }},
  };
  for (const Door& door : doors) {
    SCOPED_TRACE(door.name);
    App_Quit = 0;
    if (CS_Interface.online == 0) {
      ASSERT_TRUE(gui::test::Click(kVk40Button));
      Settle();
      ASSERT_EQ(CS_Interface.online, 1);
    }
    const int refusals = RefusalLines();
    const size_t from = Mark();
    WhileCvRequest(2, door.act);
    ASSERT_TRUE(gui::test::Click(kCabRead));
    Settle();
    udp().while_waiting = nullptr;
    gui::test::ClearSteps();
    const std::string wire = Wire(from);
    if (door.stops) {
      EXPECT_EQ(Count(wire, "R8"), 0) << wire;
      EXPECT_EQ(RefusalLines(), refusals);
    } else {
      EXPECT_GT(Count(wire, "R8"), 0) << wire;
      EXPECT_EQ(RefusalLines(), refusals + 1);
    }
    door.afterwards();
  }
}

// What of the cab and the turnout panel reaches the station ("" each when a user can click it).
std::string Reach(const std::vector<int>& gadgets) {
  std::string why;
  for (int g : gadgets) why += gui::test::Unreachable(g).empty() ? "." : "x";
  return why;
}

// While a CV transfer holds the station the cab and the panel show every gadget that reaches
// the station unavailable (a click fails) but STOP and the track power, its keys are dropped
// with a line in the log, and what only shows stays as it is; afterwards each gadget is as
// before, a track option blocked by the open range dialog for its own reason still blocked
// until the dialog closes.
TEST_F(TransferOnceTest, TheCabIsHeldWhileATransferHoldsTheStation) {
  constexpr int kProgTrack = 11872, kMainTrack = 11873, kMainPower = 11932;
  ASSERT_TRUE(gui::IsWindow(kTurnoutWindow));
  const std::vector<int> station = {kCabF0,        kCabF0 + 1,       kCabSlider, kCabStop,    kCabDirection,
                                    kCabMan,       kCabAddressField, kCabStepsCombo, kCabRead, kMainPower,
                                    kMainTrack,    kTurnoutStraight + 1, kTurnoutDiverging + 50};
  const std::string none(station.size(), '.');
  // STOP and the track's power stay usable: a stop of the locos is never refused (it stops the
  // transfer and goes out); what they would do otherwise is refused with its line.
  std::string all(station.size(), 'x');
  all[3] = all[9] = '.';
  struct Case {
    const char* name;
    std::function<void(std::function<void()> whileHeld)> run;
  };
  const Case cases[] = {
      {"the cab's identification",
       [this](std::function<void()> whileHeld) {
         WhileCvRequest(2, whileHeld);
         ASSERT_TRUE(gui::test::Click(kCabRead));
         Settle();
       }},
      {"a range read, the dialog still open",
       [this](std::function<void()> whileHeld) {
         WhileCvRequest(2, whileHeld);
         bool checked = false;
         RangeRun(
             kReadCVsItem,
             [&checked] {
               EXPECT_TRUE(gui::test::Click(kRangeStart));
               // The run has ended: the cab is given back, the options stay blocked by the dialog.
               gui::test::StepWhenShown(kRangeWindow, [&checked] {
                 if (System_TransferHolds()) return false;
                 checked = true;
                 EXPECT_EQ(gui::test::Unreachable(kCabF0 + 1), "");
                 EXPECT_TRUE(gui::IsGadgetDisabled(kMainTrack));
                 EXPECT_TRUE(gui::IsGadgetDisabled(kProgTrack));
                 return true;
               });
               gui::test::ClickWhenShown(kRangeClose);
             },
             false);
         EXPECT_TRUE(checked);
       }},
      {"the live write of an edit (the driving page's CV3)",
       [this](std::function<void()> whileHeld) {
         constexpr int kCV3Field = 32;
         ShowPage(kDrivingPage);
         WhileCvRequest(1, whileHeld);
         ASSERT_TRUE(gui::test::ReplaceText(kCV3Field, "21"));
         ASSERT_TRUE(gui::test::Leave(kCV3Field));
         Settle();
         EXPECT_EQ(sim().cvs[3], 21);
         ShowPage(kGeneralPage);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Reach(station), none);
    const int refusals = RefusalLines();
    const int speed = Loco_State.speed;
    std::string during;
    bool seen = false;
    c.run([&] {
      seen = true;
      during = Reach(station);
      EXPECT_FALSE(gui::IsGadgetDisabled(kCabSpeedDisplay));   // it only shows
      EXPECT_TRUE(gui::test::PressKey(kCabWindow, gui::KeyUp));
      EXPECT_TRUE(gui::test::GrabWindow(kCabWindow, std::string(WVT_PICTURE_DIR) + "/cab_held.png"));
    });
    udp().while_waiting = nullptr;
    gui::test::ClearSteps();
    EXPECT_TRUE(seen);
    EXPECT_EQ(during, all);
    EXPECT_EQ(Reach(station), none);
    EXPECT_EQ(Loco_State.speed, speed);   // the Up was dropped
    EXPECT_EQ(RefusalLines(), refusals + 1);
    EXPECT_FALSE(gui::IsWindow(kRangeWindow));
  }
  EXPECT_TRUE(gui::test::GrabWindow(kCabWindow, std::string(WVT_PICTURE_DIR) + "/cab_given_back.png"));
  // Given back, the cab drives as ever.
  ASSERT_TRUE(gui::test::Click(kCabF0 + 1));
  Settle();
  EXPECT_EQ(Loco_State.fn[1], 1);
}

// A transfer that ends with a message shows it once the station is released: while it waits for
// OK, the cab can drive and stop a loco. A double click on the interface button, whose second
// click logs off, says so in the log.
TEST_F(TransferOnceTest, ATransfersClosingMessageComesAfterTheStationIsReleased) {
  ShowPage(kGeneralPage);
  ASSERT_TRUE(gui::test::ChooseTab(kKonfigPanel, 0));
  WhileCvRequest(1, [] { EXPECT_TRUE(gui::test::PressKey(0, gui::KeyEscape)); });
  bool shown = false;
  gui::test::StepWhenShown(kMessageWindow, [&shown] {
    shown = true;
    EXPECT_FALSE(System_TransferHolds());
    EXPECT_FALSE(gui::IsGadgetDisabled(kCabF0 + 1));
    EXPECT_TRUE(gui::test::Click(kMessageButton1));
    return true;
  });
  ASSERT_TRUE(gui::test::Click(kAddressWrite));
  Settle();
  udp().while_waiting = nullptr;
  EXPECT_TRUE(shown) << "no message";
  EXPECT_FALSE(gui::IsWindow(kMessageWindow));
}

TEST_F(TransferOnceTest, ADoubleClickOnTheInterfaceButtonSaysItLoggedOff) {
  ASSERT_TRUE(gui::test::Click(kVk40Button));   // off
  Settle();
  ASSERT_EQ(CS_Interface.online, 0);
  // The second click while the connect waits for the station: refused with its line.
  bool again = false;
  udp().while_waiting = [&again](const std::string&) {
    if (again) return;
    again = true;
    EXPECT_TRUE(gui::test::Click(kVk40Button));
  };
  ASSERT_TRUE(gui::test::Click(kVk40Button));
  Settle();
  udp().while_waiting = nullptr;
  ASSERT_TRUE(again);
  EXPECT_EQ(CS_Interface.online, 1);
  EXPECT_EQ(CommLogText(1, 0), Lang(kTextNotCarriedOut) + ": Connect");
  // The second click once the connection stands: it logs off, and the log says so.
  ASSERT_TRUE(gui::test::Click(kVk40Button));
  Settle();
  EXPECT_EQ(CS_Interface.online, 0);
  EXPECT_EQ(CommLogText(1, 0), Lang(1533));
}

// Esc in the pause after a CV went through, on every path that runs over CVs: the transfer
// ends there, and the log's abort line names the CV it was at (the last one asked).
TEST_F(TransferOnceTest, AStopBetweenTwoCVsNamesTheCVInItsLine) {
  constexpr int kMappingPage = 2, kMappingRead = 12585, kGroupWindow = 26;
  struct Case {
    const char* name;
    int escWindow;                 // the window Esc is pressed in
    std::function<void()> start;   // begins the transfer
  };
  const Case cases[] = {
      {"a range read", kRangeWindow,
       [this] { RangeRun(kReadCVsItem, [] { EXPECT_TRUE(gui::test::Click(kRangeStart)); }); }},
      {"a page's read", kGroupWindow,
       [this] {
         ShowPage(kMappingPage);
         ASSERT_TRUE(gui::test::Click(kMappingRead));
       }},
      {"the address write", 0,
       [this] {
         ShowPage(kGeneralPage);
         ASSERT_TRUE(gui::test::ChooseTab(kKonfigPanel, 0));
         ASSERT_TRUE(gui::test::Click(kAddressWrite));
       }},
      {"the cab's identification", 0, [] { ASSERT_TRUE(gui::test::Click(kCabRead)); }},
  };
  Test_AnswerMessages(true);   // the address write says it could not write them
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const size_t from = Mark();
    const int window = c.escWindow;
    WhileCvRequest(2, [window] { EXPECT_TRUE(gui::test::PressKey(window, gui::KeyEscape)); });
    c.start();
    Settle();
    udp().while_waiting = nullptr;
    gui::test::ClearSteps();
    // The CV numbers asked, without the page registers the decoder's bank may need.
    std::istringstream words(Wire(from));
    std::vector<int> asked;
    for (std::string w; words >> w;)
      if (w.rfind("W31=", 0) != 0 && w.rfind("W32=", 0) != 0) asked.push_back(std::stoi(w.substr(1)));
    // Esc came with the second request (a page register counts): nothing was asked after it.
    ASSERT_FALSE(asked.empty());
    EXPECT_LE(asked.size(), 2U) << Wire(from);
    EXPECT_EQ(CommLogText(2, 0), "After CV=" + Str_Format("%3l", {asked.back()}) + ": user abort !");
    EXPECT_EQ(CommLogLed(2, 0), 0);
    EXPECT_FALSE(gui::IsWindow(kRangeWindow));
    EXPECT_FALSE(gui::IsWindow(kGroupWindow));
  }
}

}  // namespace
