// The event queue: order, posted events, waiting, handlers, and setters that queue nothing.
#include <chrono>

#include "gui_fixture.h"

// With nothing queued, WaitWindowEvent must return kind None and block for about its timeout: at
// least timeout - 1 ms and less than timeout + 1000 ms.
TEST_F(GuiTest, WaitReturnsNoEventWithinItsTimeOut) {
  using Clock = std::chrono::steady_clock;
  // A timeout of 0 is a poll, so its lower bound is 0; 5 and 50 check that a real wait actually
  // waits.
  for (int timeout : {0, 5, 50}) {
    auto start = Clock::now();
    gui::Event e = gui::WaitWindowEvent(timeout);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
    EXPECT_EQ(e.kind, gui::EventKind::None) << timeout;
    EXPECT_LT(ms, timeout + 1000) << timeout;
    // The one millisecond of slack allows for duration_cast truncating the elapsed time: a 5 ms
    // wait that lasts 4.9 ms reads as 4 and still passes.
    EXPECT_GE(ms, timeout > 0 ? timeout - 1 : 0) << timeout;
  }
}

TEST_F(GuiTest, PostedEventsComeOutInOrderWithTheirFields) {
  // The asserts below show the field order of PostEvent: custom number 11142, gadget 1234, type
  // TypeContext, data 7.
  gui::PostEvent(11142, 0, 1234, gui::TypeContext, 7);
  gui::PostEvent(0x10000, 0, 27, 0);
  gui::PostGadgetEvent(0, 15, gui::TypeLostFocus);
  gui::PostMenuEvent(0, 11084);
  std::vector<gui::Event> all;
  // Four polls take the four posted events in the order they were posted, and the fifth poll comes
  // back None.
  for (int i = 0; i < 4; ++i) all.push_back(gui::WaitWindowEvent(0));
  // It is read only after all four events are taken, so it must come from the menu event, not from
  // an earlier one.
  EXPECT_EQ(gui::EventMenu(), 11084);   // the last event taken
  EXPECT_EQ(gui::WaitWindowEvent(0).kind, gui::EventKind::None);
  ASSERT_EQ(all.size(), 4u);
  EXPECT_EQ(all[0].kind, gui::EventKind::Custom);
  EXPECT_EQ(all[0].custom, 11142);
  EXPECT_EQ(all[0].gadget, 1234);
  EXPECT_EQ(all[0].type, gui::TypeContext);
  EXPECT_EQ(all[0].data, 7);
  EXPECT_EQ(all[1].custom, 0x10000);
  EXPECT_EQ(all[2].kind, gui::EventKind::Gadget);
  EXPECT_EQ(all[2].type, gui::TypeLostFocus);
  EXPECT_EQ(all[3].kind, gui::EventKind::Menu);
  // A menu event carries its item number in the gadget field.
  EXPECT_EQ(all[3].gadget, 11084);
}

TEST_F(GuiTest, WaitingWakesForAnEventPostedByAWidget) {
  gui::AddWindowTimer(0, 1868, 10);
  // The 5000 ms is only an upper bound; the wait must return early once the timer's event arrives.
  gui::Event e = gui::WaitWindowEvent(5000);
  EXPECT_EQ(e.kind, gui::EventKind::Timer);
  // The timer number comes back in the gadget field, and its window in window.
  EXPECT_EQ(e.gadget, 1868);
  EXPECT_EQ(e.window, 0);
  gui::RemoveWindowTimer(0, 1868);
}

TEST_F(GuiTest, BoundHandlersRunWhenTheEventIsTakenNotWhenQueued) {
  int calls = 0;
  gui::ButtonGadget(20, 0, 0, 50, 20, "b");
  // The handler counts only events whose gadget is 20.
  gui::BindGadgetEvent(20, [&](const gui::Event& e) { calls += e.gadget == 20; });
  gui::test::Click(20);
  // Click has only queued the event, so the handler must not have run yet.
  EXPECT_EQ(calls, 0);
  // NextGadgetEvent takes events off the queue and skips any that are not gadget events; taking
  // the click is what runs the handler.
  gui::Event e = NextGadgetEvent();
  EXPECT_EQ(e.gadget, 20);
  EXPECT_EQ(calls, 1);
  gui::UnbindGadgetEvent(20);
}

TEST_F(GuiTest, SettersQueueNoEvent) {
  gui::StringGadget(1, 0, 0, 80, 20, "");
  gui::SpinGadget(2, 0, 25, 80, 20, 0, 255, gui::SpinNumeric);
  gui::TrackBarGadget(3, 0, 50, 200, 30, 0, 255);
  gui::CheckBoxGadget(4, 0, 85, 80, 20, "c");
  gui::OptionGadget(5, 0, 110, 80, 20, "o1");
  gui::OptionGadget(6, 0, 135, 80, 20, "o2");
  gui::ComboBoxGadget(7, 100, 0, 80, 20);
  gui::AddGadgetItem(7, -1, "a");
  gui::AddGadgetItem(7, -1, "b");
  gui::ListIconGadget(8, 300, 0, 200, 100, "col", 100);
  gui::AddGadgetItem(8, 0, "line");
  gui::ButtonGadget(9, 100, 30, 80, 20, "t", gui::ButtonToggle);
  gui::PanelGadget(10, 300, 150, 200, 100);
  gui::AddGadgetItem(10, -1, "t0");
  gui::AddGadgetItem(10, -1, "t1");
  gui::CloseGadgetList();
  gui::EditorGadget(11, 100, 200, 150, 60);
  gui::ProgressBarGadget(12, 100, 300, 100, 10, 0, 100);
  // The events from creating the gadgets are drained first, so anything found later can only come
  // from the setters.
  Drain();

  gui::SetGadgetText(1, "abc");
  // 300 is above the spin's maximum of 255, and even that must queue nothing.
  gui::SetGadgetText(2, "300");
  gui::SetGadgetState(3, 200);
  gui::SetGadgetState(4, 1);
  gui::SetGadgetState(6, 1);
  // Options 5 and 6 are one group: setting 6 and then 5 must leave only 5 set, as checked below.
  gui::SetGadgetState(5, 1);
  gui::SetGadgetState(7, 1);
  gui::SetGadgetState(8, 0);
  gui::SetGadgetState(9, 1);
  gui::SetGadgetState(10, 1);
  gui::SetGadgetText(11, "text");
  gui::SetGadgetState(12, 50);
  gui::SetGadgetItemText(7, 0, "A");
  gui::RemoveGadgetItem(8, 0);
  // Drain runs only after pumping, so an event the setters caused that surfaced late would still
  // be caught.
  gui::test::Pump(20);
  EXPECT_TRUE(Drain().empty());
  EXPECT_EQ(gui::GetGadgetState(6), 0);   // options of one group: one set at a time
  EXPECT_EQ(gui::GetGadgetState(5), 1);
}

// A button clicked twice before its dialog closed must not answer the next dialog
// opened under the same number: closing a window drops its queued events.
TEST_F(GuiTest, ClosingAWindowDropsItsQueuedEvents) {
  gui::OpenWindow(15, 10, 10, 200, 100, "dialog", gui::WindowSystemMenu, 0);
  gui::ButtonGadget(1, 10, 10, 80, 20, "OK");
  // Two gadget events for button 1 of window 15 are queued, followed by a menu event of window 0.
  gui::PostGadgetEvent(15, 1, 0);
  gui::PostGadgetEvent(15, 1, 0);
  gui::PostMenuEvent(0, 11084);
  // The first click is taken, and the second stays queued for window 15.
  EXPECT_EQ(gui::WaitWindowEvent(0).gadget, 1);
  // Closing window 15 must drop its remaining queued click, so the menu event of window 0 comes
  // next.
  gui::CloseWindow(15);
  const gui::Event next = gui::WaitWindowEvent(0);
  EXPECT_EQ(next.kind, gui::EventKind::Menu) << "only the other window's event is left";
  EXPECT_EQ(gui::WaitWindowEvent(0).kind, gui::EventKind::None);
}
