// The VK40 loco menu items by the station's firmware: 11024 opens the loco list
// from 01.29.0018 on and the name dialog before; 11031 opens the viewer from
// 01.35.0006 on and nothing before.

#include <gtest/gtest.h>

#include "app/dispatch.h"
#include "gui/gui.h"
#include "gui/testdriver/testdriver.h"
#include "sim/vk40_fixture.h"
#include "station/core/system.h"
#include "stationdata/loco_objects.h"

namespace {

TEST(LocoMenuDispatch, FirmwareChoosesTheWindow) {
  FakeVk40 st;
  st.sim.AddLoco(3, "Lok drei");
  ASSERT_EQ(st.Connect(), 1);
  struct Case {
    int item;
    uint64_t firmware;
    int window, gadget;  // the window that opens (-1: none)
  } cases[] = {
      {11024, 0x011D0011, kLocoEditorWindow, kEdOk},
      {11024, 0x011D0012, kLocoListWindow, kListClose},
      {11031, 0x01230005, -1, 0},
      {11031, 0x01230006, kObjectViewerWindow, kViewerClose},
  };
  for (const Case& c : cases) {
    CS_Interface.firmware = c.firmware;
    int opened = -1;
    if (c.window >= 0)
      Test_WhenShown(c.window, c.gadget, [&opened, c] {
        opened = c.window;
        ASSERT_TRUE(gui::test::Click(c.gadget));
      });
    Dispatch_Item(c.item);
    EXPECT_EQ(opened, c.window) << c.item << " " << std::hex << c.firmware;
    gui::test::ClearSteps();
  }
  // Another system than the VK40 gets neither the list nor the viewer; offline, the
  // name dialog that 11024 reaches opens nothing.
  CS_Interface.system = 3;
  CS_Interface.firmware = 0x7FFFFFFF;
  Dispatch_Item(11031);
  EXPECT_FALSE(gui::IsWindow(kObjectViewerWindow));
  CS_Interface.online = 0;
  Dispatch_Item(11024);
  EXPECT_FALSE(gui::IsWindow(kLocoEditorWindow));
  EXPECT_FALSE(gui::IsWindow(kLocoListWindow));
  CS_Interface.system = 2;
  CS_Interface.online = 1;
}

}  // namespace
