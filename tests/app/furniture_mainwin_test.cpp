// The main window of the running program: page buttons, page shortcuts, the title,
// the menu states, the recent-file items, the menu icons and the left column.
#include "support/test_paths.h"
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "app/buttons.h"
#include "app/mainwin.h"
#include "app/menu.h"
#include "base/settings.h"
#include "base/tools.h"
#include "app_fixture.h"
#include "station/core/system.h"

namespace {

const char* const kTitle = "Vantor (WVT) 4.19.006 230331";

// Fixture for the main-window tests. It extends the application fixture with a settings-file
// writer and two queries that read the menu and the page panels.
class FurnitureTest : public AppTest {
 protected:
  // Puts back every interface field and mode flag that the menu-state test changes. A later test
  // in the same process then starts offline, as a full program rather than a viewer, and with
  // reading on the main allowed. The base tear-down runs last.
  void TearDown() override {
    System_ResetRecord(CS_Interface);
    CS_Interface.online = 0;
    CS_Interface.system = 0;
    CS_Interface.firmware = 0;
    CS_Interface.can_read_on_main = 1;
    CS_PoM = 0;
    App_State.viewer = 0;
    AppTest::TearDown();
  }
  // Writes the scratch folder's wvt.ini as kQuietIni followed by `extra`. Each test that uses it
  // calls it before Start(), which builds the window from those settings.
  void Ini(const std::string& extra) { Test_WriteFile(folder + "/wvt.ini", std::string(kQuietIni) + extra); }
  static bool Disabled(int item) { return gui::IsMenuItemDisabled(kMainMenu, item); }
  // Returns the index of the one visible panel among gadgets 11811 to 11818. It returns -1 when
  // none is visible and -2 when more than one is. For example, only 11813 visible gives 2.
  static int ShownPanel() {
    int shown = -1;
    for (int p = 0; p < 8; ++p)
      if (!gui::IsGadgetHidden(11811 + p)) shown = shown == -1 ? p : -2;
    return shown;
  }
};

TEST_F(FurnitureTest, PageButtonsShowTheirPanelAndStayPressedAlone) {
  ASSERT_TRUE(Start());
  EXPECT_EQ(ShownPanel(), 2);
  // Page 7 is clicked twice. The second click on an already pressed button must leave it pressed
  // and its panel shown, not release it.
  for (int page : {0, 5, 6, 1, 7, 7}) {
    ASSERT_TRUE(gui::test::Click(11819 + page));
    // Gives the program turns to handle the click before the panel, the page state and the saved
    // topic are checked.
    Turns(20);
    EXPECT_EQ(ShownPanel(), page);
    EXPECT_EQ(App_State.page_shown, page);
    EXPECT_EQ(Settings.topic, page);
    // Exactly one of the eight buttons, 11819 + page, may be pressed after each click.
    for (int p = 0; p < 8; ++p) EXPECT_EQ(gui::GetGadgetState(11819 + p), p == page ? 1 : 0) << page << " " << p;
  }
}

TEST_F(FurnitureTest, PageShortcutsGoAwayOnTextTabsButEscStays) {
  ASSERT_TRUE(Start());
  ASSERT_TRUE(gui::HasKeyboardShortcut(0, 'R'));
  ASSERT_TRUE(gui::test::PressKey(0, 'W'));
  bool wItem = false;
  // The first wait allows 10 ms for the key to arrive. The later zero waits only drain what is
  // already queued, stopping at the first None.
  for (gui::Event e = gui::WaitWindowEvent(10); e.kind != gui::EventKind::None; e = gui::WaitWindowEvent(0))
    wItem = wItem || (e.kind == gui::EventKind::Menu && e.gadget == 11111);
  EXPECT_TRUE(wItem);

  // The vehicle information: tab 3 of page 0, chosen as the panel reports a tab choice.
  ASSERT_TRUE(gui::test::Click(11819));
  Turns(20);
  // Tab index 3 must exist before it is chosen.
  ASSERT_GE(gui::CountGadgetItems(11811), 4);
  gui::SetGadgetState(11811, 3);
  // Setting the state alone posts nothing, so the change event is posted by hand to make the panel
  // react as it would to a user's choice.
  gui::PostGadgetEvent(0, 11811, gui::TypeChange);
  Turns(20);
  // On this tab none of the letter, space or page keys may remain a window shortcut.
  for (int key : {int('R'), int('W'), int('B'), int('H'), int('L'), int('D'), gui::KeySpace, gui::KeyPageUp, gui::KeyPageDown})
    EXPECT_FALSE(gui::HasKeyboardShortcut(0, key)) << key;
  EXPECT_TRUE(gui::HasKeyboardShortcut(0, gui::KeyEscape));
  // Going back to tab 0 must register the page shortcuts again.
  gui::SetGadgetState(11811, 0);
  gui::PostGadgetEvent(0, 11811, gui::TypeChange);
  Turns(20);
  EXPECT_TRUE(gui::HasKeyboardShortcut(0, 'R'));
}

TEST_F(FurnitureTest, TitleJoinsTheDocumentsAndNotesReadOnlyFiles) {
  ASSERT_TRUE(Start());
  const std::string cv = folder + "/a.wvt", wpr = folder + "/b.wpr", wpp = folder + "/c.wpp";
  for (const std::string& f : {cv, wpr, wpp}) Test_WriteFile(f, "x");
  ::chmod(wpp.c_str(), 0444);
  struct Case {
    int cvset, project, sound;
    std::string expected;
  } cases[] = {
      {0, 0, 0, kTitle},
      {1, 0, 0, std::string(kTitle) + " - " + cv},
      {1, 1, 0, std::string(kTitle) + " - " + wpr + " / " + cv},
      {0, 1, 1, std::string(kTitle) + " - " + wpr},
      {1, 0, 1, std::string(kTitle) + " - " + wpp + " (T1270) / " + cv},
  };
  // The paths are set in every case, even for closed documents, so the cases also show that a
  // closed document's path never reaches the title. The project comes before the CV set, joined by
  // " / ". The sound project shows only when no project is open, as in case {0, 1, 1}.
  for (const Case& c : cases) {
    App_State.cvset_open = c.cvset;
    App_State.cvset_path = cv;
    App_State.project_open = c.project;
    App_State.project_path = wpr;
    App_State.soundproject_open = c.sound;
    App_State.soundproject_path = wpp;
    MainWin_SetTitle();
    EXPECT_EQ(gui::GetWindowTitle(0), c.expected);
  }
  // The connection text sits between the program title and the documents, and title_part4 comes
  // last. Each part is joined with " - ", and the double space in the connection text is kept as
  // given.
  App_State.connection_text = "VK40  ONLINE";
  App_State.title_part4 = "VIEWER";
  App_State.cvset_open = 0;
  App_State.project_open = 1;
  App_State.soundproject_open = 0;
  MainWin_SetTitle();
  EXPECT_EQ(gui::GetWindowTitle(0), std::string(kTitle) + " - VK40  ONLINE - " + wpr + " - VIEWER");
}

// Starts with three interface kinds switched off, so the menu shows their absence. The cab and
// points modes are set in the file so the check marks can be tested at the end.
TEST_F(FurnitureTest, MenuStatesFollowDocumentsConnectionAndMode) {
  Ini("mcs_use = 0\r\nvk40_use = 1\r\ncom_use = 0\r\ncab_mode = 1\r\nweichen_mode = 3\r\n");
  ASSERT_TRUE(Start());
  EXPECT_EQ(gui::GetMenuItemText(kMainMenu, 11073), "");   // no Maerklin menu
  EXPECT_EQ(gui::GetMenuItemText(kMainMenu, 11004), "WPR T666");

  // Documents.
  struct Doc {
    // Items 11004, 11005 and 11001 follow the project alone. Items 11016 and 11017 are enabled
    // only for a sound project with no project open: case {1, 1} leaves them disabled.
    int project, sound;
    bool projectSave, soundSave;
  } docs[] = {{0, 0, false, false}, {1, 0, true, false}, {1, 1, true, false}, {0, 1, false, true}};
  for (const Doc& d : docs) {
    App_State.project_open = d.project;
    App_State.soundproject_open = d.sound;
    MainWin_UpdateMenus();
    for (int item : {11004, 11005, 11001}) EXPECT_EQ(!Disabled(item), d.projectSave) << item;
    for (int item : {11016, 11017}) EXPECT_EQ(!Disabled(item), d.soundSave) << item;
  }

  // Offline: a sound project alone does not enable the sound loading without the DIDAZ.
  EXPECT_TRUE(Disabled(11009));
  EXPECT_FALSE(Disabled(11008));
  EXPECT_TRUE(Disabled(11831));
  EXPECT_FALSE(Disabled(11833));
  // The last document case left only the sound project open. Switching com_use on therefore
  // enables 11009 without any other change.
  Settings.com_use = 1;
  MainWin_UpdateMenus();
  EXPECT_FALSE(Disabled(11009));

  // Online to a VK40 of firmware 0x011D0011: older loco-name item, edit enabled, viewer not.
  CS_Interface.online = 1;
  CS_Interface.system = 2;
  CS_Interface.firmware = 0x011D0011;
  MainWin_UpdateMenus();
  EXPECT_EQ(gui::GetMenuItemText(kMainMenu, 11024), "VK40 T935");
  EXPECT_FALSE(Disabled(11024));
  EXPECT_FALSE(Disabled(11029));
  EXPECT_TRUE(Disabled(11031));
  EXPECT_FALSE(Disabled(11070));
  EXPECT_TRUE(Disabled(11071));
  EXPECT_TRUE(Disabled(11009));
  EXPECT_TRUE(Disabled(11833));
  EXPECT_FALSE(Disabled(11831));
  CS_Interface.firmware = 0x01230006;
  MainWin_UpdateMenus();
  EXPECT_EQ(gui::GetMenuItemText(kMainMenu, 11024), "VK40 T1021");
  EXPECT_FALSE(Disabled(11031));

  // Programming on the main with a system that cannot read there.
  CS_PoM = 1;
  CS_Interface.can_read_on_main = 0;
  MainWin_UpdateMenus();
  EXPECT_TRUE(Disabled(11831));
  EXPECT_FALSE(Disabled(11832));

  // Viewer instance and check marks.
  App_State.viewer = 1;
  MainWin_UpdateMenus();
  // A viewer instance disables these items, even those that were enabled online a moment before.
  for (int item : {11035, 11036, 11833, 11030, 11082}) EXPECT_TRUE(Disabled(item)) << item;   // 11082 restarts
  // Among 11075 to 11081, only 11076 and 11081 carry a check mark.
  for (int item = 11075; item <= 11081; ++item)
    EXPECT_EQ(gui::GetMenuItemState(kMainMenu, item), item == 11076 || item == 11081 ? 1 : 0) << item;
}

TEST_F(FurnitureTest, RecentFilesRenameTheirItems) {
  ASSERT_TRUE(Start());
  // Empties the project list first, so the slot texts depend only on the three calls below.
  for (std::string& s : Settings.lastfile_WPR) s.clear();
  Menu_Recent_WPR(folder + "/one.wpr");
  Menu_Recent_WPR(folder + "/two.wpr");
  // Adding one.wpr again moves it back to slot 1 instead of listing it twice. Two.wpr drops to
  // slot 2, and slot 3 stays "-".
  Menu_Recent_WPR(folder + "/one.wpr");
  EXPECT_EQ(gui::GetMenuItemText(kMainMenu, 11048), "1: " + folder + "/one.wpr");
  EXPECT_EQ(gui::GetMenuItemText(kMainMenu, 11049), "2: " + folder + "/two.wpr");
  EXPECT_EQ(gui::GetMenuItemText(kMainMenu, 11050), "3: -");
  EXPECT_EQ(gui::GetMenuItemText(kMainMenu, 11037), "1: -");   // the CV-set list is untouched
  // The last file's folder also becomes the remembered file path.
  EXPECT_EQ(Settings.file_path, Tools_GetPathPart(folder + "/one.wpr"));
}

TEST_F(FurnitureTest, MissingIconsAreLoggedAndShowThePlaceholder) {
  ::mkdir((folder + "/icons").c_str(), 0755);
  // Only disk.png is copied. Every other icon fails to load and logs its index and name.
  Test_WriteFile(folder + "/icons/disk.png", Test_ReadFile(std::string(WVT_BUILD_DIR) + "/icons/disk.png"));
  ASSERT_TRUE(Start());
  const auto log = DebugLog();
  EXPECT_TRUE(App_HasLineWith(log, "Tools_LoadIcons i=1 fn=application_go - LoadImage failed !"));
  EXPECT_TRUE(App_HasLineWith(log, "Tools_LoadIcons i=20 fn=thsec - LoadImage failed !"));
  // The trailing space keeps a longer icon name that starts with "disk" from matching.
  EXPECT_FALSE(App_HasLineWith(log, "fn=disk "));
  std::vector<uint32_t> px;
  ASSERT_TRUE(gui::GetImagePixels(Tools_Icons[1], &px));
  // A failed icon keeps the placeholder colour in its top-left pixel, and icon 11 still has the
  // 16-pixel width.
  EXPECT_EQ(px[0] & 0xFFFFFF, 0xF0F0F0u);
  EXPECT_EQ(gui::ImageWidth(Tools_Icons[11]), 16);
}

// The install folder holds every menu icon: those of the icon set and those drawn for the
// program (the homepage's and the cab address menu's).
TEST_F(FurnitureTest, EveryMenuIconOfTheInstallFolderLoads) {
  namespace fs = std::filesystem;
  // Copies the whole icon folder from the build folder, subfolders included, so no load may fail.
  fs::copy(fs::path(WVT_BUILD_DIR) / "icons", fs::path(folder) / "icons", fs::copy_options::recursive);
  ASSERT_TRUE(Start());
  EXPECT_FALSE(App_HasLineWith(DebugLog(), "LoadImage failed"));
  for (int icon : {6, 18, 19, 20}) {
    std::vector<uint32_t> px;
    ASSERT_TRUE(gui::GetImagePixels(Tools_Icons[size_t(icon)], &px)) << icon;
    EXPECT_EQ(px.size(), 16u * 16u) << icon;
    int drawn = 0;
    // A pixel counts as drawn when its top (alpha) byte is non-zero and its colour is not the
    // placeholder's. A 16 x 16 icon needs more than 40 such pixels.
    for (uint32_t p : px) drawn += (p >> 24) != 0 && (p & 0xFFFFFF) != 0xF0F0F0;
    EXPECT_GT(drawn, 40) << Tools_IconName(icon) << ": a picture, not the placeholder";
  }
}

// Which interfaces the settings offer decides the buttons at the bottom of the column.
TEST_F(FurnitureTest, InterfaceButtonLayouts) {
  struct Case {
    const char* ini;
    // Each row lists gadget, x, y, width and height. One interface button takes the full 110 x 72.
    // Two split the width as 54 + 54 at x 3 and 59. Three or four also split the height into two
    // 35-high rows, at y 621 and 657.
    std::vector<std::vector<int>> buttons;   // gadget, x, y, w, h
  } cases[] = {
      {"com_use = 0\r\nvk40_use = 1\r\n", {{11762, 3, 621, 110, 72}}},
      {"com_use = 1\r\nvk40_use = 0\r\nz21_use = 1\r\n", {{11761, 3, 621, 54, 72}, {11763, 59, 621, 54, 72}}},
      {"com_use = 0\r\nvk40_use = 1\r\nz21_use = 1\r\nmcs_use = 1\r\n",
       {{11762, 3, 621, 54, 72}, {11763, 59, 621, 54, 35}, {11764, 59, 657, 54, 35}}},
      {"com_use = 1\r\nvk40_use = 1\r\nz21_use = 1\r\nmcs_use = 1\r\n",
       {{11761, 3, 621, 54, 35}, {11762, 59, 621, 54, 35}, {11763, 59, 657, 54, 35}, {11764, 3, 657, 54, 35}}},
      {"com_use = 0\r\nvk40_use = 0\r\n", {}},
  };
  for (const Case& c : cases) {
    Ini(c.ini);
    ASSERT_TRUE(Start());
    int made = 0;
    for (int g = 11761; g <= 11764; ++g) made += gui::IsGadget(g) ? 1 : 0;
    EXPECT_EQ(made, int(c.buttons.size())) << c.ini;
    for (const auto& b : c.buttons) {
      EXPECT_EQ(gui::GadgetX(b[0]), b[1]) << c.ini << b[0];
      EXPECT_EQ(gui::GadgetY(b[0]), b[2]) << c.ini << b[0];
      EXPECT_EQ(gui::GadgetWidth(b[0]), b[3]) << c.ini << b[0];
      EXPECT_EQ(gui::GadgetHeight(b[0]), b[4]) << c.ini << b[0];
      EXPECT_FALSE(gui::IsGadgetHidden(b[0])) << c.ini << b[0];
    }
    // The communication log list is hidden exactly when no interface button is made.
    EXPECT_EQ(gui::IsGadgetHidden(kCommLogList1), c.buttons.empty()) << c.ini;
    // Ends the program and resets the GUI so the next case builds a new window from its own
    // settings.
    Exit();
    gui::test::Reset();
  }
}

// The Decoder menu's item of the maker's external update tool in the user's language: the
// German interface keeps its German name, the English one has its own.
class DecoderMenuLanguage : public FurnitureTest, public ::testing::WithParamInterface<int> {};

TEST_P(DecoderMenuLanguage, TheExternalUpdateItemSpeaksTheUsersLanguage) {
  for (const char* name : {"lang.de", "lang.en"})
    Test_WriteFile(folder + "/" + name, Test_ReadFile(std::string(WVT_BUILD_DIR) + "/" + name));
  Ini("language = " + std::to_string(GetParam()) + "\r\n");
  ASSERT_TRUE(Start());
  // Parameter 1 must give the English text. Parameter 0 must give the German one.
  EXPECT_EQ(gui::GetMenuItemText(kMainMenu, 11008), GetParam() == 1
                                                        ? "Start decoder firmware update (VKKIRAB) [external]"
                                                        : "Start Decoder-Firmwareupdate (VKKIRAB) [extern]");
}

INSTANTIATE_TEST_SUITE_P(GermanAndEnglish, DecoderMenuLanguage, ::testing::Values(0, 1));

TEST_F(FurnitureTest, LeftColumnWithoutPicturesUsesEmptyImages) {
  ASSERT_TRUE(Start());
  // The left column's gadget 11085 sits at x 4 with four items.
  EXPECT_EQ(gui::GadgetX(11085), 4);
  EXPECT_EQ(gui::CountGadgetItems(11085), 4);
  for (int p = 0; p < 8; ++p) {
    // Page buttons are 74 pixels apart from y 24, so page 3 lies at 24 + 74 * 3 = 246.
    EXPECT_EQ(gui::GadgetY(11819 + p), 24 + 74 * p);
    EXPECT_EQ(gui::GadgetWidth(11819 + p), 110);
  }
  // With no img folder, the button still carries an image 100 pixels wide.
  EXPECT_EQ(gui::ImageWidth(gui::GetGadgetAttribute(11823, gui::AttrButtonImage)), 100);
  EXPECT_EQ(gui::test::ToolTipText(11823), "T47");
}

// The whole window as a user sees it, with the real language texts and pictures.
TEST_F(FurnitureTest, ScreenshotOfTheMainWindow) {
  const std::string build = WVT_BUILD_DIR;
  for (const char* name : {"lang.de", "lang.en"})
    Test_WriteFile(folder + "/" + name, Test_ReadFile(build + "/" + name));
  for (const char* sub : {"/img", "/icons"}) {
    ::mkdir((folder + sub).c_str(), 0755);
    // The listing is read name by name with >>, so whitespace separates the entries.
    std::istringstream names(Test_ListFolder(build + sub));
    for (std::string name; names >> name;)
      Test_WriteFile(folder + sub + "/" + name, Test_ReadFile(build + sub + "/" + name));
  }
  ASSERT_TRUE(Start());
  // A width above zero shows that a picture from the copied img folder was loaded.
  EXPECT_GT(gui::ImageWidth(gui::GetGadgetAttribute(11823, gui::AttrButtonImage)), 0);
  // Lets the window draw before it is grabbed.
  gui::test::Pump(50);
  EXPECT_TRUE(gui::test::GrabWindow(0, WVT_PICTURE_DIR + "/furniture_mainwindow.png"));
}

}  // namespace
