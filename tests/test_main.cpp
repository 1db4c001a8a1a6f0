#include <gtest/gtest.h>

#include <cstdlib>

#include "gui/gui.h"

int main(int argc, char** argv) {
  // Tests never need a real display.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  testing::InitGoogleTest(&argc, argv);
  gui::Init(argc, argv);
  return RUN_ALL_TESTS();
}
