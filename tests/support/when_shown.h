#pragma once
// A user answering a window that runs its own loop (dialogs, message windows):
// the actions are queued before the call that opens it and run from inside its
// event wait, each once its gadget is shown, in the order queued.

#include <functional>
#include <string>
#include <vector>

// Clicks the gadget (a real click, by the test driver) as soon as it is shown; clicks wait
// for each other in the order asked.
void Test_ClickWhenShown(int window, int gadget);
// The same for any action (typing, a check, a screenshot): it runs once the gadget is
// shown, in the order the actions were queued, one per timer turn.
void Test_WhenShown(int window, int gadget, std::function<void()> action);
// The texts of the message windows shown while `act` runs (up to `count` of them), each
// answered with its first button as a user would.
std::vector<std::string> Test_MessagesDuring(int count, const std::function<void()>& act);
