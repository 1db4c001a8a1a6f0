// What the main window shows of the connection: the interface button, the address buttons and
// the title follow the link, not the click that asked for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/app_state.h"
#include "frame/messages.h"
#include "base/settings.h"
#include "gui/gui.h"
#include "gui/testdriver/testdriver.h"
#include "sim/vk40_fixture.h"
#include "station/core/system.h"

namespace {

constexpr int kVk40Button = 11762, kReadAddress = 11160, kWriteAddress = 11161;

struct ConnectionState : ::testing::Test {
  FakeVk40 vk40;
  void SetUp() override {
    Test_AnswerMessages(false);   // every window is answered by the steps of the test
    Gui_WarningOff = 0;
    App_State.title = "Vantor";
    App_State.connection_text.clear();
    gui::UseGadgetList(0);
    const int released = gui::CreateImage(gui::Any, 60, 40, 24, 0xF0F0F0);
    const int pressed = gui::CreateImage(gui::Any, 60, 40, 24, 0xB7FF88);
    gui::ButtonImageGadget(kVk40Button, 10, 10, 62, 42, released, gui::ButtonToggle);
    gui::SetGadgetAttribute(kVk40Button, gui::AttrButtonPressedImage, pressed);
    gui::ButtonGadget(kReadAddress, 100, 10, 60, 18, "read");
    gui::ButtonGadget(kWriteAddress, 170, 10, 60, 18, "write");
    gui::HideGadget(kReadAddress, true);
    gui::HideGadget(kWriteAddress, true);
    System_SetTitle(0, App_State.title, "", "", "");
  }
  void TearDown() override { gui::test::Reset(); }

  // The user presses the interface button; the main loop hands the click on.
  void PressInterfaceButton() {
    gui::test::Pump(50);   // the user sees the cab and the turnout panel come up first
    ASSERT_TRUE(gui::test::Click(kVk40Button));
    // Taken from the queue as the main loop takes it: a click left there would be a second one.
    ASSERT_EQ(gui::TakeMatchingEvent([](const gui::Event& e) { return e.gadget == kVk40Button; }).gadget, kVk40Button);
    System_SelectInterface(kVk40Button);
  }
  // Notes the button's state when the window shows and answers it with its first button.
  void AnswerNoting(int window, int button, std::vector<int>* states) {
    gui::test::StepWhenShown(window, [=] {
      states->push_back(gui::GetGadgetState(kVk40Button));
      return true;
    });
    gui::test::ClickWhenShown(button);
  }
};

TEST_F(ConnectionState, ConnectingShowsOnlineOnlyOnceTheLinkIsUp) {
  std::vector<int> duringWarning;
  AnswerNoting(kInfoWindow, kInfoButton1, &duringWarning);
  PressInterfaceButton();
  ASSERT_EQ(CS_Interface.online, 1);
  EXPECT_EQ(duringWarning, std::vector<int>{0});
  EXPECT_EQ(gui::GetGadgetState(kVk40Button), 1);
  EXPECT_EQ(gui::GetWindowTitle(0), "Vantor - " + System_DeviceText + "  ONLINE  (IP127.0.0.1)");
  EXPECT_EQ(gui::test::Unreachable(kReadAddress), "");
  EXPECT_EQ(gui::test::Unreachable(kWriteAddress), "");

  PressInterfaceButton();   // the user disconnects
  EXPECT_EQ(CS_Interface.online, 0);
  EXPECT_EQ(gui::GetWindowTitle(0), "Vantor");
  EXPECT_TRUE(gui::IsGadgetHidden(kReadAddress));
  EXPECT_TRUE(gui::IsGadgetHidden(kWriteAddress));
}

TEST_F(ConnectionState, FailedConnectionNeverShowsOnline) {
  vk40.sim.answer_port_open = 0;
  vk40.sim.answer_ping = 0;
  std::vector<int> states;
  AnswerNoting(kInfoWindow, kInfoButton1, &states);
  AnswerNoting(kMessageWindow, kMessageButton1, &states);   // "connection failed"
  PressInterfaceButton();
  EXPECT_EQ(CS_Interface.online, 0);
  EXPECT_EQ(states, (std::vector<int>{0, 0}));
  EXPECT_EQ(gui::GetGadgetState(kVk40Button), 0);
  EXPECT_EQ(gui::GetWindowTitle(0), "Vantor");
  EXPECT_TRUE(gui::IsGadgetHidden(kReadAddress));
}

}  // namespace
