// The cab and the turnout panel on the desktop: their close boxes, their place beside the main
// window and their titles as the window manager draws them (see desktop_fixture.h).
#include "desktop_fixture.h"

namespace {

class DesktopCab : public Desktop {
 protected:
  bool Minimised(const std::string& id) {
    return X("xprop -id " + id + " _NET_WM_STATE").find("_NET_WM_STATE_HIDDEN") != std::string::npos;
  }
  // The window menu's sub-menu `sub` (0 the cab, 1 the turnout panel), its item `downs` (0: the
  // first), by keyboard: Left from the first title twice reaches the window menu.
  void WindowMenuItem(int sub, int downs) {
    OpenFirstMenu();
    std::string keys = "Left Left";
    for (int i = 0; i < sub; ++i) keys += " Down";
    keys += " Right";
    for (int i = 0; i < downs; ++i) keys += " Down";
    Keys(keys + " Return");
  }
  // The pixels of a window's title bar that stand out from its background (text, icon and
  // buttons), counted on the screen: per row the most common colour is the background.
  long TitleInk(const std::string& id) {
    const std::vector<int> f = FrameRect(id);
    if (f.size() != 5) return -1;
    // The title bar alone, in this test's own folder (other tests read the screen beside it).
    const Picture bar = ScreenArea(folder + "/title_bar.png", f[0], f[1], f[2] - f[0], f[4]);
    if (bar.width != f[2] - f[0] || bar.height != f[4]) return -1;
    long ink = 0;
    for (int y = 1; y < f[4] - 1; ++y) {
      std::map<int, int> count;
      for (int x = 1; x < bar.width - 1; ++x) ++count[bar.At(x, y)];
      int background = 0, most = 0;
      for (auto [colour, n] : count)
        if (n > most) most = n, background = colour;
      for (int x = 1; x < bar.width - 1; ++x) {
        const int c = bar.At(x, y);
        int diff = 0;
        for (int shift : {0, 8, 16}) diff = std::max(diff, std::abs(((c >> shift) & 255) - ((background >> shift) & 255)));
        ink += diff > 96;
      }
    }
    return ink;
  }
  // How much of `title` the window manager draws in the title bar of window `id`: its ink there
  // against the ink it has in the main window's wide title bar (1: whole, less: cut short).
  double TitleShown(const std::string& id, const std::string& title) {
    const std::string mainTitle = Title(main);
    // The title bar's ink once the window manager has drawn the new title: it changes, then holds.
    auto inkWith = [&](const std::string& window, const std::string& text) {
      const long before = TitleInk(window);
      X("xdotool set_window --name '" + text + "' " + window);
      long now = before, last = -2;
      WaitFor([&] {
        last = now;
        now = TitleInk(window);
        return now != before && now == last;
      });
      return now;
    };
    // Each window active, as a user who just clicked it sees it.
    auto inkOfTitle = [&](const std::string& window, const std::string& text) {
      X("xdotool windowactivate --sync " + window);
      std::this_thread::sleep_for(300ms);
      const long bare = inkWith(window, " ");
      return inkWith(window, text) - bare;
    };
    const long whole = inkOfTitle(main, title), shown = inkOfTitle(id, title);
    X("xdotool set_window --name '" + mainTitle + "' " + main);
    return whole > 0 ? double(shown) / double(whole) : 0;
  }
  void ExpectPanelTitleWhole(const std::string& shot) {
    Connect();
    const std::string panel = WindowTitled(Text(kPanelTitle));
    ASSERT_FALSE(panel.empty());
    EXPECT_NEAR(TitleShown(panel, Text(kPanelTitle)), 1.0, 0.03) << Text(kPanelTitle);
    Screenshot(shot);
  }
};

// A close request of the window manager (its close box, Alt+F4) does what the window's own close
// does: the turnout panel is switched off, as by its menu item; the cab, which holds the loco and
// the track power while online, is minimised and comes back with a placement chosen from the
// window menu. The program runs on, its main window as it was.
TEST_F(DesktopCab, CloseBoxesMinimiseTheCabAndSwitchThePanelOff) {
  Connect();
  const std::string title = Title(main);
  const std::vector<int> place = ScreenRect(main);
  const std::string cab = WindowTitled(Text(kCabTitle)), panel = WindowTitled(Text(kPanelTitle));
  ASSERT_FALSE(cab.empty());
  ASSERT_FALSE(panel.empty());
  const std::vector<int> docked = FrameRect(cab);

  CloseByWindowManager(panel);
  if (!Gone(panel)) {
    // On a loaded machine the station may still be busy with the connection's last requests:
    // then the close is refused, and says so in the log; given again, it closes the panel.
    const std::string log = Test_ReadFile(folder + "/wvt.log");
    EXPECT_NE(log.find(Text(1536).substr(0, 12)), std::string::npos) << "the turnout panel stays open without a word";
    CloseByWindowManager(panel);
    EXPECT_TRUE(Gone(panel)) << "the turnout panel stays open";
  }
  CloseByWindowManager(cab);
  EXPECT_TRUE(WaitFor([&] { return Minimised(cab) && !Viewable(cab); })) << "the cab is not minimised";
  Screenshot("desktop_cab_panel_closed.png");
  ASSERT_TRUE(Running()) << "the program ended";
  EXPECT_TRUE(Viewable(main));
  EXPECT_EQ(Title(main), title);
  EXPECT_EQ(ScreenRect(main), place);

  WindowMenuItem(0, 2);   // the cab docked right, as it was
  EXPECT_TRUE(WaitFor([&] { return Viewable(cab) && !Minimised(cab); })) << "the cab did not come back";
  EXPECT_TRUE(WaitFor([&] { return FrameRect(cab) == docked; })) << "the cab is not at its docked place";
  WindowMenuItem(1, 2);   // the turnout panel docked right again
  EXPECT_TRUE(WaitFor([&] { return !WindowTitled(Text(kPanelTitle)).empty(); })) << "the panel did not open again";
  Screenshot("desktop_cab_panel_back.png");
}

// The turnout panel's title stands whole in its narrow title bar, in both languages.
class DesktopCabEnglish : public DesktopCab {
 protected:
  DesktopCabEnglish() { language = 1; }
};

TEST_F(DesktopCab, PanelTitleIsShownWhole) { ExpectPanelTitleWhole("desktop_panel_title_de.png"); }
TEST_F(DesktopCabEnglish, PanelTitleIsShownWhole) { ExpectPanelTitleWhole("desktop_panel_title_en.png"); }

// At the first start the main window stands at its kept place (100, 10). When the connection
// docks the cab and the turnout panel on its right, the main window moves left as far as they
// need: from a screen 1600 pixels wide on, all three stand side by side, none over another, so
// whichever is in front the others show whole (the cab's left edge once lay under the main
// window there), and all stand on the screen.
class DesktopCabPlacement : public DesktopCab {
 protected:
  void ExpectSideBySide(int screenWidth, int screenHeight) {
    Connect();
    const std::string cab = WindowTitled(Text(kCabTitle)), panel = WindowTitled(Text(kPanelTitle));
    std::vector<int> m, c, p;
    // The windows where the window manager put them.
    WaitFor([&] {
      m = FrameRect(main), c = FrameRect(cab), p = FrameRect(panel);
      return m.size() == 5 && c.size() == 5 && p.size() == 5 && p[2] <= screenWidth && c[2] == p[0];
    });
    Screenshot("desktop_cab_placement_" + std::to_string(screenWidth) + ".png");
    ASSERT_EQ(m.size(), 5u);
    ASSERT_EQ(c.size(), 5u);
    ASSERT_EQ(p.size(), 5u);
    EXPECT_EQ(c[0], m[2]) << "main " << m[0] << ".." << m[2] << ", cab " << c[0] << ".." << c[2];
    EXPECT_EQ(p[0], c[2]) << "cab " << c[0] << ".." << c[2] << ", panel " << p[0] << ".." << p[2];
    EXPECT_EQ(p[2], screenWidth);
    EXPECT_GE(m[0], 0);
    for (const auto* w : {&m, &c, &p}) {
      EXPECT_GE((*w)[1], 0);
      EXPECT_LE((*w)[3], screenHeight);
    }
  }
};

class DesktopCab1600 : public DesktopCabPlacement {
 protected:
  static void SetUpTestSuite() { StartDesktop("1600x900x24"); }
};
class DesktopCab1680 : public DesktopCabPlacement {
 protected:
  static void SetUpTestSuite() { StartDesktop("1680x1050x24"); }
};

TEST_F(DesktopCab1600, MainWindowCabAndPanelStandSideBySide) { ExpectSideBySide(1600, 900); }
TEST_F(DesktopCab1680, DockedWindowsCoverNothingWhereAllThreeFit) { ExpectSideBySide(1680, 1050); }

}  // namespace
