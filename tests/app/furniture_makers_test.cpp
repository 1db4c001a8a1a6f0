// Gadget makers, page panels with their registers, and the image buttons, on a
// plain window of their own.
#include "support/test_paths.h"
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/buttons.h"
#include "base/lang.h"
#include "base/log.h"
#include "frame/makers.h"
#include "frame/panels.h"
#include "base/settings.h"
#include "gui/gui.h"
#include "gui/testdriver/testdriver.h"
#include "station/core/system.h"
#include "support/temp_folder.h"

namespace {

// Fixture for building gadgets through the makers on a bare main window. It uses the fixture
// language, an empty panel table and a gadget registry that posts custom event 11142 to window 0.
class MakerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gui::test::Reset();
    ASSERT_TRUE(Tools_LoadLanguage(0, std::string(WVT_TEST_FIXTURES) + "/lang/"));
    ASSERT_EQ(gui::OpenWindow(0, 100, 100, 1100, 700, "main", gui::WindowSystemMenu), 0);
    Panel_Reset();
    Gui_RegistryReset(0, 11142);
    gui::test::Pump();
    // Throws away the events of the set-up, so each test sees only the events it causes itself.
    Drain();
  }
  // Restores the interface flags that the button test changes and resets the log before the GUI is
  // reset.
  void TearDown() override {
    CS_Interface.online = 0;
    CS_Interface.can_read_on_main = 1;
    CS_PoM = 0;
    Log_ResetState();
    gui::test::Reset();
  }
  // Pumps the GUI once and then collects every queued event without waiting, stopping at the first
  // None.
  std::vector<gui::Event> Drain() {
    std::vector<gui::Event> out;
    gui::test::Pump();
    for (gui::Event e = gui::WaitWindowEvent(0); e.kind != gui::EventKind::None; e = gui::WaitWindowEvent(0))
      out.push_back(e);
    return out;
  }
  // Opens the debug log in a new scratch folder on each call and returns its path for reading
  // later.
  std::string OpenLog() {
    const std::string path = Test_MakeTempFolder() + "/wvtdebug.log";
    Log_Open("", path);
    return path;
  }
};

TEST_F(MakerTest, RightClickOnAMakerGadgetPostsOneContextEvent) {
  // The maker returns the gadget number it was given.
  ASSERT_EQ(Gui_ComboBoxGadget(50, 10, 10, 100, 20, "CV5", 0), 50);
  // A combo box made directly, not through a maker, serves as the counter-example.
  gui::ComboBoxGadget(11999, 10, 40, 100, 20);
  ASSERT_TRUE(gui::test::RightClick(50));
  int contexts = 0;
  for (const gui::Event& e : Drain()) {
    if (e.kind != gui::EventKind::Custom) continue;
    ++contexts;
    EXPECT_EQ(e.custom, 11142);
    EXPECT_EQ(e.gadget, 50);
    // A maker gadget's right click arrives as exactly one custom event. It carries the registry's
    // number 11142, the gadget and type 0x40001.
    EXPECT_EQ(e.type, 0x40001);
  }
  EXPECT_EQ(contexts, 1);
  ASSERT_TRUE(gui::test::RightClick(11999));
  for (const gui::Event& e : Drain()) EXPECT_NE(e.kind, gui::EventKind::Custom);

  // Only the maker gadget is in the registry list. Freeing it removes both the list entry and the
  // gadget.
  ASSERT_EQ(Gui_GadgetList.size(), 1u);
  EXPECT_EQ(Gui_GadgetList[0].gadget, 50);
  Gui_FreeGadget(50);
  EXPECT_TRUE(Gui_GadgetList.empty());
  EXPECT_FALSE(gui::IsGadget(50));
}

TEST_F(MakerTest, TrackBarClickJumpsToTheClickedPlace) {
  ASSERT_EQ(Gui_TrackBarGadget(20, 10, 10, 350, 30, 0, 255, "CV2", 0), 20);
  gui::test::Pump();
  struct Case {
    int from, x, expected;
  } cases[] = {{200, 5, 0}, {0, 342, 255}, {128, 2, 0}, {0, 174, 128}};
  for (const Case& c : cases) {
    gui::SetGadgetState(20, c.from);
    ASSERT_TRUE(gui::test::ClickAt(20, c.x, 15));
    EXPECT_EQ(gui::GetGadgetState(20), c.expected) << "x=" << c.x;
  }
  // A page size of 1 means a click sets the value directly rather than stepping by a page.
  EXPECT_EQ(gui::GetGadgetAttribute(20, gui::AttrTrackPageSize), 1);
}

TEST_F(MakerTest, ToolTipsKeepTheirLinesAndLabelsAlign) {
  Gui_CheckBoxGadget(290, 10, 10, 100, 20, "bit 0", "CV29\rbit 0");
  // The "\r" in the tooltip comes back as a line break "\n".
  EXPECT_EQ(gui::test::ToolTipText(290), "CV29\nbit 0");
  // Mode 2 puts the right edge at x. Mode 1 centres the text on x. Empty text makes no gadget and
  // returns 0.
  const int right = Gui_TextGadgetAligned(-1, 400, 50, "Right edge", 2);
  ASSERT_GT(right, 0);
  EXPECT_EQ(gui::GadgetX(right) + gui::GadgetWidth(right), 400);
  const int centre = Gui_TextGadgetAligned(-1, 400, 80, "Centred", 1);
  EXPECT_EQ(gui::GadgetX(centre), 400 - gui::GadgetWidth(centre) / 2);
  EXPECT_EQ(Gui_TextGadgetAligned(-1, 400, 110, "", 0), 0);
}

// The page-building protocol: panel, then per tab its gadgets and a new register.
TEST_F(MakerTest, VisibleCVsOfTheTabOnScreen) {
  gui::ScrollAreaGadget(11712, 0, 0, 1100, 700, 1100, 700);
  gui::PanelGadget(11811, 10, 10, 1040, 600);
  // The last two numbers are the read and write buttons checked at the end.
  Panel_Create_Panel(11811, 12593, 12581, 12582);
  Panel_Create_Tab(0);
  gui::AddGadgetItem(11811, -1, "tab 0");
  Gui_StringGadget(180, 10, 10, 60, 20, "3", "CV17/18", gui::StringNumeric);
  Gui_CheckBoxGadget(290, 10, 40, 60, 20, "b0", "");
  Gui_CheckBoxGadget(291, 10, 60, 60, 20, "b1", "");
  gui::TextGadget(11500, 10, 90, 60, 20, "not a CV");
  Panel_Reg_New();
  Panel_Create_Tab(1);
  gui::AddGadgetItem(11811, -1, "tab 1");
  Gui_SpinGadgetNumeric(21, 10, 10, 60, 20, 0, 255, "CV2");
  Panel_Reg_New();
  gui::CloseGadgetList();
  gui::test::Pump();

  ASSERT_EQ(Z_Reg_Table[0].entries.size(), 2u);
  // Tab 0's entry counts two gadgets.
  EXPECT_EQ(Z_Reg_Table[0].entries[1].gadget_count, 2);
  VisibleCVList list;
  Panel_Get_VisibleCVs(0, list);
  ASSERT_EQ(list.count, 3);
  // The field named for CV17/18 gives 18 before 17. The plain text gadget, made without a maker,
  // adds nothing.
  EXPECT_EQ(list.cv[0], 18);
  EXPECT_EQ(list.cv[1], 17);
  EXPECT_EQ(list.cv[2], 29);
  // Tab 1 exists but is not the chosen tab, so it yields nothing. Index 2 is the register still
  // open after the last Panel_Reg_New, and it has no gadgets.
  Panel_Get_VisibleCVs(1, list);   // tab 1 not on screen
  EXPECT_EQ(list.count, 0);
  Panel_Get_VisibleCVs(2, list);   // the open register
  EXPECT_EQ(list.count, 0);
  ASSERT_TRUE(gui::test::ChooseTab(11811, 1));
  Panel_Get_VisibleCVs(1, list);
  ASSERT_EQ(list.count, 1);
  EXPECT_EQ(list.cv[0], 2);

  // Read and write buttons by connection and programming mode.
  Panel_Show_Buttons(0);
  EXPECT_TRUE(gui::IsGadgetHidden(12581));
  EXPECT_TRUE(gui::IsGadgetHidden(12582));
  CS_PoM = 1;
  CS_Interface.can_read_on_main = 0;
  // Programming on the main without reading there shows only the write button 12582.
  Panel_Show_Buttons(1);
  EXPECT_TRUE(gui::IsGadgetHidden(12581));
  EXPECT_FALSE(gui::IsGadgetHidden(12582));
  // Once reading on the main is allowed, both buttons show, with the fixture texts T1211 and
  // T1214.
  CS_Interface.can_read_on_main = 1;
  Panel_Show_Buttons(1);
  EXPECT_FALSE(gui::IsGadgetHidden(12581));
  EXPECT_EQ(gui::GetGadgetText(12581), "T1211");
  EXPECT_EQ(gui::test::ToolTipText(12582), "T1214");
}

TEST_F(MakerTest, CapacityLimitsAreLoggedAndRefused) {
  const std::string logPath = OpenLog();
  // Twenty panels are asked for and nineteen are kept. Only a kept panel makes its gadget, so
  // 22018 exists and 22019 does not.
  for (int i = 0; i < 20; ++i) Panel_Create_Panel(20000 + i, 21000 + i, 22000 + i, 23000 + i);
  EXPECT_EQ(Panel_Table.count, 19);
  EXPECT_TRUE(gui::IsGadget(22018));
  EXPECT_FALSE(gui::IsGadget(22019));
  // Ten tabs are asked for on the last kept panel, and nine are kept. Fifty registers are asked
  // for, and forty-nine are kept.
  for (int t = 0; t < 10; ++t) Panel_Create_Tab(t);
  EXPECT_EQ(Panel_Table.panels[18].tab_count, 9);
  for (int r = 0; r < 50; ++r) Z_Reg_New();
  EXPECT_EQ(Z_Reg_Count(), 49);
  // The log is closed before the file is read.
  Log_Close();
  const std::string log = Test_ReadFile(logPath);
  for (const char* line : {"Panel_Create_Panel too many panels !", "Panel_Create_Tab too many tab !",
                           "Z_Reg_New too many reg !"}) {
    const size_t at = log.find(line);
    ASSERT_NE(at, std::string::npos) << line;
    // Each limit's line appears exactly once, because each limit is crossed once.
    EXPECT_EQ(log.find(line, at + 1), std::string::npos) << line;
  }
}

// Image buttons: colours, texts and the grey look, read from the drawn pictures.
TEST_F(MakerTest, ImageButtonsDrawTheirStatesAndColours) {
  auto topLeft = [](int image) {
    std::vector<uint32_t> px;
    // Returns the top-left pixel's colour without alpha, or -1 when the image has no pixels.
    return gui::GetImagePixels(image, &px) ? int(px[0] & 0xFFFFFF) : -1;
  };
  // The first row lies half a pixel into the gradient.
  auto near = [](int colour, int expected) {
    for (int shift : {0, 8, 16})
      if (std::abs(((colour >> shift) & 255) - ((expected >> shift) & 255)) > 4) return false;
    return true;
  };
  // A left position of -1 or a width of 0 makes no button, and the call returns 0.
  EXPECT_EQ(ImageButton_Create(-1, -1, 0, 50, 20, "x", "", 0, -1), 0);
  EXPECT_EQ(ImageButton_Create(-1, 0, 0, 0, 20, "x", "", 0, -1), 0);
  const size_t before = ImageButton_Table.size();
  const int b = ImageButton_Create(-1, 10, 10, 60, 24, "Off", "On", 0, -1);
  ASSERT_GT(b, 0);
  ASSERT_EQ(ImageButton_Table.size(), before + 1);
  const ImageButtonRecord& rec = ImageButton_Table.back();
  EXPECT_TRUE(near(topLeft(rec.released_image), 0xA2B3C5));
  EXPECT_TRUE(near(topLeft(rec.pressed_image), 0xFFFF68));
  EXPECT_EQ(gui::GetGadgetAttribute(b, gui::AttrButtonImage), rec.released_image);

  // kKeepColour leaves the released colours as they were. The pressed image's corner then becomes
  // exactly 0xFF0000.
  ImageButton_SetColors(b, kKeepColour, kKeepColour, 0xFF0000, 0xFF0000);
  EXPECT_TRUE(near(topLeft(rec.released_image), 0xA2B3C5));
  EXPECT_EQ(topLeft(rec.pressed_image), 0xFF0000);

  // Toggling switches the button on and shows the pressed image in place of the released one.
  ImageButton_Toggle(b);
  EXPECT_EQ(ImageButton_IsOn(b), 1);
  EXPECT_EQ(gui::GetGadgetAttribute(b, gui::AttrButtonImage), rec.pressed_image);
  ImageButton_SetState(b, 0);
  EXPECT_EQ(ImageButton_IsOn(b), 0);

  // An empty pressed text takes the normal text, so both become "A".
  EXPECT_EQ(ImageButton_SetText(b, "A", ""), 1);
  EXPECT_EQ(rec.text, "A");
  EXPECT_EQ(rec.pressed_text, "A");

  // Mode 3 creates a button that starts switched on. Both of its images are drawn near 0xA0A0A0,
  // and the pressed one is shown.
  const int grey = ImageButton_Create(-1, 10, 40, 60, 24, "G", "", 3, -1);
  const ImageButtonRecord& g = ImageButton_Table.back();
  EXPECT_EQ(ImageButton_IsOn(grey), 1);
  EXPECT_TRUE(near(topLeft(g.pressed_image), 0xA0A0A0));
  EXPECT_TRUE(near(topLeft(g.released_image), 0xA0A0A0));
  EXPECT_EQ(gui::GetGadgetAttribute(grey, gui::AttrButtonImage), g.pressed_image);

  // The small button's corners carry the two given colours exactly.
  const int small = ImageButton_CreateSmall(-1, 10, 70, 40, 16, "S", 0x112233, 0x445566);
  const ImageButtonRecord& s = ImageButton_Table.back();
  ASSERT_GT(small, 0);
  EXPECT_EQ(topLeft(s.released_image), 0x112233);
  EXPECT_EQ(topLeft(s.pressed_image), 0x445566);
}

}  // namespace
