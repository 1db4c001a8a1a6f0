/*
 * Queues test-driver steps that act once a window or gadget is shown, and answers message windows
 * while an action runs.
 */
#include "support/when_shown.h"

#include "frame/messages.h"
#include "gui/gui.h"
#include "gui/testdriver/testdriver.h"

void Test_ClickWhenShown(int, int gadget) { gui::test::ClickWhenShown(gadget); }

void Test_WhenShown(int window, int gadget, std::function<void()> action) {
  gui::test::StepWhenShown(window, [gadget, action] {
    // Returning false keeps the step waiting; the action runs once the gadget exists and is not
    // hidden.
    if (!gui::IsGadget(gadget) || gui::IsGadgetHidden(gadget)) return false;
    action();
    return true;
  });
}

std::vector<std::string> Test_MessagesDuring(int count, const std::function<void()>& act) {
  std::vector<std::string> shown;
  for (int i = 0; i < count; ++i) {
    // Each pass queues one step that records the message text and one click on the first button,
    // so count messages are answered in turn.
    gui::test::StepWhenShown(kMessageWindow, [&shown] {
      shown.push_back(gui::GetGadgetText(kMessageText));
      return true;
    });
    gui::test::ClickWhenShown(kMessageButton1);
  }
  act();
  // Steps that act() did not use are cleared and do not carry over to what runs next.
  gui::test::ClearSteps();
  return shown;
}
