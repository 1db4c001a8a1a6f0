// The test driver acts only as a user could: a gadget out of reach fails the test with the reason.
#include <gtest/gtest-spi.h>

#include "gui_fixture.h"

namespace {

TEST_F(GuiTest, DriverRefusesGadgetsAUserCannotReach) {
  gui::ButtonGadget(1, 10, 10, 80, 24, "disabled");
  gui::DisableGadget(1, true);
  gui::ButtonGadget(2, 10, 40, 80, 24, "hidden");
  gui::HideGadget(2, true);
  gui::StringGadget(3, 300, 300, 80, 24, "");      // under the dialog below
  gui::StringGadget(4, 10, 300, 80, 24, "");       // beside it
  gui::OpenWindow(5, 100 + 250, 100 + 250, 200, 120, "dialog", gui::WindowTitleBar, 0);
  gui::test::Pump();
  Drain();
  EXPECT_NONFATAL_FAILURE(gui::test::Click(1), "cannot click: gadget 1 is disabled");
  EXPECT_NONFATAL_FAILURE(gui::test::Click(2), "cannot click: gadget 2 is hidden");
  EXPECT_NONFATAL_FAILURE(gui::test::TypeText(3, "12"), "cannot type into: gadget 3 is covered by window 5");
  EXPECT_NONFATAL_FAILURE(gui::test::Click(9), "cannot click: gadget 9 does not exist");
  EXPECT_TRUE(gui::test::TypeText(4, "12"));
  gui::DisableWindow(0, true);
  EXPECT_NONFATAL_FAILURE(gui::test::TypeText(4, "3"), "gadget 4: window 0 is blocked by its dialog 5");
  EXPECT_NONFATAL_FAILURE(gui::test::PressKey(0, gui::KeyReturn), "window 0 is blocked by its dialog 5");
  EXPECT_EQ(gui::GetGadgetText(4), "12");
  EXPECT_TRUE(Drain().size() > 0);   // the typing that was allowed
  for (const gui::Event& e : Drain()) EXPECT_NE(e.gadget, 1);
}

TEST_F(GuiTest, StepsActInsideAWaitOnceTheirWindowIsShown) {
  std::vector<std::string> done;
  gui::test::StepWhenShown(5, [&] { done.push_back("check"); return true; });
  gui::test::ClickWhenShown(2);
  gui::test::Pump(30);
  EXPECT_TRUE(done.empty()) << "window 5 is not open yet";
  gui::OpenWindow(5, 150, 150, 300, 200, "dialog", gui::WindowTitleBar, 0);
  gui::ButtonGadget(2, 10, 10, 80, 24, "OK");
  gui::DisableWindow(0, true);
  gui::Event e;
  for (int i = 0; i < 200 && e.kind != gui::EventKind::Gadget; ++i) e = gui::WaitWindowEvent(5);
  EXPECT_EQ(e.gadget, 2);
  EXPECT_EQ(done, std::vector<std::string>{"check"});
  EXPECT_EQ(gui::test::PendingSteps(), 0);
}

// A hold is a second reason to be disabled: while it lasts no click reaches the gadget and
// nothing is queued; at its end each gadget shows its own state, also one the program set
// meanwhile.
TEST_F(GuiTest, AHeldGadgetTakesNoClickAndReturnsToItsOwnState) {
  const struct {
    bool before, during;   // DisableGadget before the hold and while it lasts (as set)
  } cases[] = {{false, false}, {true, true}, {true, false}, {false, true}};
  for (int n = 1; n <= 4; ++n) {
    gui::ButtonGadget(n, 10, 30 * n, 80, 24, "b");
    gui::DisableGadget(n, cases[n - 1].before);
  }
  gui::test::Pump();
  Drain();
  for (int n = 1; n <= 4; ++n) gui::HoldGadget(n, true);
  for (int n = 1; n <= 4; ++n) {
    EXPECT_NONFATAL_FAILURE(gui::test::Click(n), "is disabled");
    gui::DisableGadget(n, cases[n - 1].during);
    EXPECT_TRUE(gui::IsGadgetDisabled(n)) << n;
  }
  for (int n = 1; n <= 4; ++n) gui::HoldGadget(n, false);
  gui::test::Pump();
  EXPECT_TRUE(Drain().empty());
  for (int n = 1; n <= 4; ++n) EXPECT_EQ(gui::IsGadgetDisabled(n), cases[n - 1].during) << n;
  EXPECT_TRUE(gui::test::Click(1));
}

}  // namespace
