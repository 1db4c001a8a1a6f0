#include <gtest/gtest.h>

#include "app/app_hooks.h"
#include "gui/gui.h"
#include "support/test_screen.h"

int main(int argc, char** argv) {
  // As CTest runs it, also when started by hand or under a debugger: in the build folder,
  // on its own screen, without a real display.
  Test_SetUpRun();
  // The calls that run upward between the layers, as the program wires them.
  App_SetHooks();
  testing::InitGoogleTest(&argc, argv);
  gui::Init(argc, argv);
  return RUN_ALL_TESTS();
}
