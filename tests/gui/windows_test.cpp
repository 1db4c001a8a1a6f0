// Windows: close box, size, placement, timers, wheel; requesters answered from the queue.
#include <algorithm>
#include <string>

#include "gui_fixture.h"

TEST_F(GuiTest, CloseBoxReportsAndLeavesTheWindowOpen) {
  ASSERT_TRUE(gui::test::CloseBox(0));
  bool closed = false;
  for (const gui::Event& e : Drain()) closed |= e.kind == gui::EventKind::CloseWindow && e.window == 0;
  EXPECT_TRUE(closed);
  EXPECT_TRUE(gui::IsWindowVisible(0));
  gui::CloseWindow(0);
  EXPECT_FALSE(gui::IsWindow(0));
}

// A dialog's close box and Esc do what its cancel button does: the first shown, enabled button
// whose caption names a cancel, else its only button; without one they report the close.
TEST_F(GuiTest, DialogCloseBoxAndEscClickItsCancelButton) {
  gui::SetCancelCaptions([] { return std::vector<std::string>{"Cancel", "Close"}; });
  constexpr int kClose = -2;   // a CloseWindow event of the dialog
  struct Case {
    const char* name;
    std::vector<std::string> captions;   // buttons 11..; "-" a hidden one
    int expected;                        // the button clicked, or kClose
  } cases[] = {
      {"OK and Cancel", {"OK", "Cancel"}, 12},
      {"only OK", {"OK"}, 11},
      {"Cancel before Close", {"Start", "Close", "Cancel"}, 13},
      {"Cancel hidden: Close", {"Start", "-Cancel", "Close"}, 13},
      {"Yes and No", {"Yes", "No"}, kClose},
      {"only button hidden", {"-OK"}, kClose},
  };
  for (const Case& c : cases)
    for (bool esc : {false, true}) {
      ASSERT_EQ(gui::OpenWindow(5, 150, 150, 400, 100, "dialog", gui::WindowSystemMenu | gui::WindowTitleBar, 0), 5);
      for (size_t i = 0; i < c.captions.size(); ++i) {
        const bool hidden = c.captions[i][0] == '-';
        gui::ButtonGadget(11 + int(i), 10 + 90 * int(i), 60, 80, 20, c.captions[i].substr(hidden ? 1 : 0));
        gui::HideGadget(11 + int(i), hidden);
      }
      gui::StringGadget(20, 10, 10, 100, 20, "typed");
      gui::test::Pump();
      Drain();
      ASSERT_TRUE(esc ? gui::test::PressKeyInGadget(20, gui::KeyEscape) : gui::test::CloseBox(5)) << c.name;
      int got = -1;
      for (const gui::Event& e : Drain()) {
        if (e.kind == gui::EventKind::Gadget && e.gadget >= 11 && e.gadget < 20) got = e.gadget;
        if (e.kind == gui::EventKind::CloseWindow && e.window == 5) got = kClose;
      }
      EXPECT_EQ(got, c.expected) << c.name << (esc ? ", Esc" : ", close box");
      EXPECT_TRUE(gui::IsWindowVisible(5)) << "the program closes the dialog";
      gui::CloseWindow(5);
    }

  // A window of its own (no owner) keeps Esc; its close box reports the close.
  gui::ButtonGadget(11, 10, 60, 80, 20, "Cancel");
  Drain();
  ASSERT_TRUE(gui::test::PressKey(0, gui::KeyEscape));
  for (const gui::Event& e : Drain())
    EXPECT_TRUE(e.kind != gui::EventKind::CloseWindow && e.kind != gui::EventKind::Gadget) << int(e.kind);
  ASSERT_TRUE(gui::test::CloseBox(0));
  const std::vector<gui::Event> events = Drain();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, gui::EventKind::CloseWindow);

  // A dialog's own Esc shortcut goes first.
  gui::OpenWindow(5, 150, 150, 400, 100, "dialog", gui::WindowSystemMenu | gui::WindowTitleBar, 0);
  gui::ButtonGadget(12, 10, 60, 80, 20, "Cancel");
  gui::AddKeyboardShortcut(5, gui::KeyEscape, 11102);
  gui::test::Pump();
  Drain();
  ASSERT_TRUE(gui::test::PressKey(5, gui::KeyEscape));
  bool menu = false, cancel = false;
  for (const gui::Event& e : Drain()) {
    menu |= e.kind == gui::EventKind::Menu && e.gadget == 11102;
    cancel |= e.kind == gui::EventKind::Gadget && e.gadget == 12;
  }
  EXPECT_TRUE(menu);
  EXPECT_FALSE(cancel);
  gui::SetCancelCaptions(nullptr);
}

TEST_F(GuiTest, UserResizeIsReportedAndPlacementKeepsTheNormalRectangle) {
  ASSERT_EQ(gui::OpenWindow(2, 50, 60, 300, 200, "sizeable", gui::WindowSizeGadget), 2);
  gui::test::Pump();
  Drain();
  // The placement is the outer frame: the inner area and whatever frame the platform draws.
  gui::Placement opened;
  ASSERT_TRUE(gui::GetWindowPlacement(2, &opened));
  const int frameWidth = opened.right - opened.left - 300, frameHeight = opened.bottom - opened.top - 200;
  gui::test::UserResizeWindow(2, 320, 240);
  bool sized = false;
  for (const gui::Event& e : Drain()) sized |= e.kind == gui::EventKind::SizeWindow && e.window == 2;
  EXPECT_TRUE(sized);
  EXPECT_EQ(gui::WindowWidth(2), 320);
  EXPECT_EQ(gui::WindowHeight(2), 240);
  gui::Placement p;
  ASSERT_TRUE(gui::GetWindowPlacement(2, &p));
  EXPECT_EQ(p.right - p.left, 320 + frameWidth);
  EXPECT_EQ(p.bottom - p.top, 240 + frameHeight);
  EXPECT_EQ(p.state, gui::StateNormal);
  gui::SetWindowPlacement(2, {10, 20, 410, 320, gui::StateNormal});
  EXPECT_EQ(gui::WindowWidth(2), 400 - frameWidth);
  EXPECT_EQ(gui::WindowHeight(2), 300 - frameHeight);
  EXPECT_EQ(gui::WindowX(2), 10);
  EXPECT_EQ(gui::WindowY(2), 20);
}

TEST_F(GuiTest, WheelOverGadgetReachesTheWindowAndIsKeptFromGadgetsOnRequest) {
  gui::TrackBarGadget(1, 10, 10, 200, 30, 0, 100);
  gui::SetGadgetState(1, 50);
  gui::test::Pump();
  Drain();
  gui::SetGadgetWheel(false);
  gui::test::Wheel(0, 1, 1);
  EXPECT_EQ(gui::GetGadgetState(1), 50);
  int wheels = 0;
  for (const gui::Event& e : Drain())
    if (e.kind == gui::EventKind::MouseWheel) {
      ++wheels;
      EXPECT_EQ(e.wheelDelta, 120);
    }
  EXPECT_EQ(wheels, 1);
  gui::SetGadgetWheel(true);
  gui::test::Wheel(0, 1, 1);
  EXPECT_NE(gui::GetGadgetState(1), 50);
}

// One notch is one window event wherever the pointer stands: over a gadget that leaves the
// turn to its parents, one that takes it itself, one inside a container, a list that hands it
// to its scroll bar, with the gadgets taking the wheel or not.
TEST_F(GuiTest, OneWheelNotchIsOneWindowEventOverEveryGadget) {
  gui::ButtonGadget(1, 10, 10, 100, 24, "Button");
  gui::TextGadget(2, 10, 40, 100, 24, "Text");
  gui::TrackBarGadget(3, 10, 70, 200, 30, 0, 100);
  gui::ContainerGadget(4, 10, 110, 200, 60);
  gui::StringGadget(5, 5, 5, 100, 24, "in a container");
  gui::CloseGadgetList();
  gui::ListIconGadget(6, 220, 10, 150, 100, "Column", 100);
  for (int i = 0; i < 40; i++) gui::AddGadgetItem(6, -1, "row " + std::to_string(i));
  gui::SpinGadget(7, 220, 120, 80, 24, 0, 100);
  gui::test::Pump();
  for (bool gadgetsTakeIt : {false, true}) {
    gui::SetGadgetWheel(gadgetsTakeIt);
    for (int gadget : {1, 2, 3, 5, 6, 7}) {
      Drain();
      gui::test::Wheel(0, gadget, -1);
      int wheels = 0;
      for (const gui::Event& e : Drain()) wheels += e.kind == gui::EventKind::MouseWheel;
      EXPECT_EQ(wheels, 1) << "gadget " << gadget << (gadgetsTakeIt ? ", gadgets take the wheel" : "");
    }
  }
}

TEST_F(GuiTest, RequestersTakeQueuedAnswersInOrderAndNeverBlock) {
  gui::test::QueueRequesterAnswer(gui::ResultNo);
  gui::test::QueueRequesterAnswer(0, "/tmp/x.csv");
  gui::test::QueueRequesterAnswer(0, "");
  EXPECT_EQ(gui::MessageRequester("Save?", "Changes\rlost", gui::RequesterYesNoCancel), gui::ResultNo);
  EXPECT_EQ(gui::test::LastRequesterText(), "Changes\rlost");
  EXPECT_EQ(gui::SaveFileRequester("Export", "/tmp/", "WVT (*.csv)|*.csv"), "/tmp/x.csv");
  EXPECT_EQ(gui::test::LastRequesterTitle(), "Export");
  EXPECT_EQ(gui::OpenFileRequester("Open", "", "WVT (*.wvt)|*.wvt"), "");
  EXPECT_EQ(gui::test::PendingRequesterAnswers(), 0);
  // Nothing queued: the cancel answer of each kind at once.
  EXPECT_EQ(gui::MessageRequester("t", "x", gui::RequesterYesNoCancel), gui::ResultCancel);
  EXPECT_EQ(gui::MessageRequester("t", "x", gui::RequesterYesNo), gui::ResultNo);
  EXPECT_EQ(gui::MessageRequester("t", "x", gui::RequesterOk), gui::ResultOk);
  EXPECT_EQ(gui::PathRequester("t", "/tmp"), "");
}

TEST_F(GuiTest, ConsoleMirrorsLines) {
  EXPECT_TRUE(gui::Console_Open("Debug"));
  gui::Console_Print("line 1");
  gui::Console_Show(true);
  EXPECT_TRUE(gui::Console_IsOpen());
  gui::Console_Close();
  EXPECT_FALSE(gui::Console_IsOpen());
}

// Lines printed while the console is hidden are there when it is shown, at most
// the last 5000, in their order; shown, it takes each line as it comes.
TEST_F(GuiTest, HiddenConsoleKeepsItsLastLines) {
  gui::Console_Open("Debug");
  for (int i = 1; i <= 5003; ++i) gui::Console_Print("line " + std::to_string(i));
  gui::Console_Show(true);
  gui::Console_Print("shown");
  const std::string text = gui::Console_Text();
  EXPECT_EQ(text.substr(0, 7), "line 5\n");
  EXPECT_NE(text.find("line 5003\nshown"), std::string::npos);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 4999);
  gui::Console_Show(false);
  gui::Console_Print("hidden again");
  EXPECT_EQ(gui::Console_Text().substr(gui::Console_Text().size() - 18), "shown\nhidden again");
  gui::Console_Close();
  EXPECT_EQ(gui::Console_Text(), "");
}

TEST_F(GuiTest, ClipboardText) {
  gui::SetClipboardText("CV 29 = 6");
  EXPECT_EQ(gui::GetClipboardText(), "CV 29 = 6");
}

TEST_F(GuiTest, MouseAndKeyReleasesAreWindowEvents) {
  gui::ButtonGadget(1, 10, 10, 80, 24, "b");
  gui::test::Pump();
  Drain();
  gui::test::Click(1);
  gui::test::PressKey(0, gui::KeyLetter('Q'));
  int ups = 0, keyUps = 0;
  for (const gui::Event& e : Drain()) {
    ups += e.kind == gui::EventKind::LeftButtonUp && e.window == 0;
    if (e.kind == gui::EventKind::KeyUp) {
      ++keyUps;
      EXPECT_EQ(e.data, gui::KeyLetter('Q'));
    }
  }
  EXPECT_EQ(ups, 1);
  EXPECT_EQ(keyUps, 1);
}

TEST_F(GuiTest, ConsecutiveOptionsFormOneGroup) {
  gui::OptionGadget(1, 10, 10, 80, 20, "a");
  gui::OptionGadget(2, 10, 30, 80, 20, "b");
  gui::TextGadget(3, 10, 50, 80, 20, "between");
  gui::OptionGadget(4, 10, 70, 80, 20, "c");   // a new group
  gui::test::Pump();
  gui::test::Click(1);
  gui::test::Click(4);
  EXPECT_EQ(gui::GetGadgetState(1), 1);
  EXPECT_EQ(gui::GetGadgetState(4), 1);
  gui::test::Click(2);
  EXPECT_EQ(gui::GetGadgetState(1), 0);
  EXPECT_EQ(gui::GetGadgetState(2), 1);
  EXPECT_EQ(gui::GetGadgetState(4), 1);
  EXPECT_EQ(TypesOf(2), std::vector<int>{gui::TypeLeftClick});
}

TEST_F(GuiTest, DialogStaysUsableWhileItsOwnerIsBlockedAndClosingGivesInputBack) {
  gui::ButtonGadget(1, 10, 10, 80, 24, "main");
  // Asked for minimise and maximise, a dialog still carries only a close box.
  ASSERT_EQ(gui::OpenWindow(5, 150, 150, 300, 200, "dialog", gui::WindowTitleBar | gui::WindowMinimizeGadget |
                                                               gui::WindowMaximizeGadget, 0), 5);
  gui::ButtonGadget(2, 10, 10, 80, 24, "OK");
  gui::DisableWindow(0, true);
  gui::test::Pump();
  Drain();
  EXPECT_EQ(gui::WindowOwner(5), 0);
  EXPECT_EQ(gui::WindowOwner(0), -1);
  EXPECT_EQ(gui::WindowButtons(5), gui::WindowSystemMenu);
  EXPECT_EQ(gui::test::Unreachable(1), "gadget 1: window 0 is blocked by its dialog 5");
  EXPECT_EQ(gui::test::Unreachable(2), "");
  ASSERT_TRUE(gui::test::Click(2));
  EXPECT_EQ(TypesOf(2), std::vector<int>{gui::TypeLeftClick});

  gui::CloseWindow(5);
  EXPECT_FALSE(gui::IsWindowDisabled(0));
  EXPECT_EQ(gui::GetActiveWindow(), 0);
  ASSERT_TRUE(gui::test::Click(1));
  EXPECT_EQ(TypesOf(1), std::vector<int>{gui::TypeLeftClick});
}

// A dialog handed to another owner keeps its place, its gadgets and its visibility; it stays
// open when its first owner closes, and closes with the new one. A window never becomes the
// owner of its own owner.
TEST_F(GuiTest, ADialogHandedToAnotherOwnerOutlivesTheFirst) {
  gui::OpenWindow(3, 100, 100, 400, 300, "settings", gui::WindowTitleBar, 0);
  gui::OpenWindow(40, 200, 120, 300, 200, "help", gui::WindowTitleBar, 3);
  gui::ButtonGadget(7, 10, 10, 80, 24, "link");
  gui::test::Pump();
  const int x = gui::WindowX(40), y = gui::WindowY(40);
  EXPECT_EQ(gui::test::TransientParent(40), 3);
  gui::SetWindowOwner(3, 40);   // would make each the other's owner
  EXPECT_EQ(gui::WindowOwner(3), 0);
  gui::SetWindowOwner(40, 0);
  gui::test::Pump();
  EXPECT_EQ(gui::WindowOwner(40), 0);
  EXPECT_EQ(gui::test::TransientParent(40), 0);
  gui::CloseWindow(3);
  ASSERT_TRUE(gui::IsWindow(40));
  EXPECT_TRUE(gui::IsWindowVisible(40));
  EXPECT_EQ(gui::WindowX(40), x);
  EXPECT_EQ(gui::WindowY(40), y);
  ASSERT_TRUE(gui::test::Click(7));
  EXPECT_EQ(TypesOf(7), std::vector<int>{gui::TypeLeftClick});
  gui::CloseWindow(0);
  EXPECT_FALSE(gui::IsWindow(40));
}

TEST_F(GuiTest, NestedDialogsGiveInputBackOneOwnerAtATime) {
  gui::OpenWindow(5, 150, 150, 300, 200, "range", gui::WindowTitleBar, 0);
  gui::DisableWindow(0, true);
  gui::OpenWindow(6, 200, 200, 200, 100, "message", gui::WindowTitleBar, 5);
  gui::ButtonGadget(3, 10, 10, 80, 24, "OK");
  gui::DisableWindow(5, true);
  gui::test::Pump();
  EXPECT_TRUE(gui::test::Click(3));
  gui::CloseWindow(6);
  EXPECT_FALSE(gui::IsWindowDisabled(5));
  EXPECT_TRUE(gui::IsWindowDisabled(0)) << "the range dialog is still open";
  gui::CloseWindow(5);
  EXPECT_FALSE(gui::IsWindowDisabled(0));
}

TEST_F(GuiTest, BlockedWindowKeepsItsShortcutsForLater) {
  gui::AddKeyboardShortcut(0, gui::KeyEscape, 11102);
  gui::OpenWindow(5, 150, 150, 300, 200, "dialog", gui::WindowTitleBar, 0);
  gui::DisableWindow(0, true);
  gui::CloseWindow(5);
  gui::test::Pump();
  Drain();
  ASSERT_TRUE(gui::test::PressKey(0, gui::KeyEscape));
  bool menu = false;
  for (const gui::Event& e : Drain()) menu |= e.kind == gui::EventKind::Menu && e.gadget == 11102;
  EXPECT_TRUE(menu);
}

TEST_F(GuiTest, UntitledWindowsShowTheProgramsTitle) {
  gui::SetUntitledWindowTitle("Vantor 1.0");
  gui::OpenWindow(5, 150, 150, 300, 200, "", gui::WindowTitleBar, 0);
  gui::OpenWindow(6, 150, 150, 300, 200, "Range", gui::WindowTitleBar, 0);
  EXPECT_EQ(gui::GetWindowTitle(5), "Vantor 1.0");
  EXPECT_EQ(gui::GetWindowTitle(6), "Range");
  gui::SetWindowTitle(6, "");
  EXPECT_EQ(gui::GetWindowTitle(6), "Vantor 1.0");
  gui::SetUntitledWindowTitle("");
}

TEST_F(GuiTest, ToolkitTextsFollowTheChosenLanguage) {
  ASSERT_TRUE(gui::LoadToolkitTranslations("de"));
  EXPECT_EQ(gui::test::ToolkitText("QPlatformTheme", "Cancel"), "Abbrechen");
  ASSERT_TRUE(gui::LoadToolkitTranslations("en"));
  EXPECT_EQ(gui::test::ToolkitText("QPlatformTheme", "Cancel"), "Cancel");
  EXPECT_FALSE(gui::LoadToolkitTranslations("xx"));
  EXPECT_EQ(gui::test::ToolkitText("QPlatformTheme", "Cancel"), "Cancel");
}

// A dialog centred on its owner stands in the owner's middle; an owner not shown yet has no
// place, and then the dialog stands in the middle of the screen.
TEST_F(GuiTest, ParentCentredDialogsStandOnTheOwnerOrOnTheScreen) {
  ASSERT_EQ(gui::OpenWindow(2, 100, 50, 600, 400, "owner", gui::WindowSystemMenu), 2);
  ASSERT_EQ(gui::OpenWindow(3, 0, 0, 200, 100, "hidden owner", gui::WindowSystemMenu | gui::WindowInvisible), 3);
  auto centre = [](int window) {
    gui::Placement p;
    EXPECT_TRUE(gui::GetWindowPlacement(window, &p));
    return std::make_pair((p.left + p.right) / 2, (p.top + p.bottom) / 2);
  };
  const std::pair<int, int> owner = centre(2), screen = {gui::DesktopWidth() / 2, gui::DesktopHeight() / 2};
  for (int o : {2, 3}) {
    ASSERT_EQ(gui::OpenWindow(4, 0, 0, 200, 100, "dialog", gui::WindowTitleBar | gui::WindowParentCentered, o), 4);
    gui::test::Pump();
    const std::pair<int, int> shown = centre(4), expected = o == 2 ? owner : screen;
    // Within what the frames' borders differ by.
    EXPECT_NEAR(shown.first, expected.first, 4) << o;
    EXPECT_NEAR(shown.second, expected.second, 4) << o;
    gui::CloseWindow(4);
  }
}
