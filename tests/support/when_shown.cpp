#include "support/when_shown.h"

#include "gui/gui.h"
#include "gui/testdriver/testdriver.h"

void Test_ClickWhenShown(int, int gadget) { gui::test::ClickWhenShown(gadget); }

void Test_WhenShown(int window, int gadget, std::function<void()> action) {
  gui::test::StepWhenShown(window, [gadget, action] {
    if (!gui::IsGadget(gadget) || gui::IsGadgetHidden(gadget)) return false;
    action();
    return true;
  });
}
