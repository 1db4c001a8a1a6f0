#include <gtest/gtest.h>

#include <cstdlib>

#include "app/app_hooks.h"
#include "gui/gui.h"

int main(int argc, char** argv) {
  // Tests never need a real display.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // The calls that run upward between the layers, as the program wires them.
  App_SetHooks();
  testing::InitGoogleTest(&argc, argv);
  gui::Init(argc, argv);
  return RUN_ALL_TESTS();
}
