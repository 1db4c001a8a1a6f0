// The main window, its dialogs, menus and close boxes on the desktop (see desktop_fixture.h).
#include "desktop_fixture.h"

namespace {

TEST_F(Desktop, ConnectingShowsOnlineInTheTitle) {
  Connect(true);
  EXPECT_NE(Title(main).find("  ONLINE  (IP127.0.0.1)"), std::string::npos) << Title(main);
  // The main window, the cab and the turnout panel are windows of their own: each can be
  // minimised.
  std::vector<std::string> windows = {main};
  for (const std::string& title : {Text(kCabTitle), Text(kPanelTitle)}) {
    const std::vector<std::string> ids = Lines(X("xdotool search --onlyvisible --name '" + title + "'"));
    ASSERT_FALSE(ids.empty()) << title;
    windows.push_back(ids[0]);
  }
  for (const std::string& id : windows)
    EXPECT_NE(X("xprop -id " + id + " _NET_WM_ALLOWED_ACTIONS").find("MINIMIZE"), std::string::npos) << Title(id);
  // The whole screen: the cab and the turnout panel docked right of the main window.
  X("sh -c 'xwd -root -silent | xwdtopnm | pnmtopng > " + std::string(WVT_PICTURE_DIR) + "/desktop_cab_docked.png'");
}

// A close box closes its own window: only the main window's ends the program. The help viewer
// closes; the dialogs end as their cancel or only button does (the cab and the turnout panel:
// desktop_cab_test.cpp). The program runs on and its main window is as it was.
TEST_F(Desktop, CloseBoxesOfOtherWindowsLeaveTheProgramRunning) {
  std::string title = Title(main);
  std::vector<int> place = ScreenRect(main);
  auto unchanged = [&](const std::string& what) {
    EXPECT_TRUE(Running()) << what << ": the program ended";
    if (!Running()) return false;
    EXPECT_TRUE(Viewable(main)) << what;
    EXPECT_EQ(Title(main), title) << what;
    EXPECT_EQ(ScreenRect(main), place) << what;
    return true;
  };

  ExtrasItem(1);   // Help
  std::string help;
  ASSERT_TRUE(WaitFor([&] { return !(help = WindowTitled("Hilfe")).empty(); })) << "the help viewer did not open";
  Screenshot("desktop_help_open.png");
  CloseByWindowManager(help);
  EXPECT_TRUE(Gone(help)) << "the help viewer stays open";
  if (!unchanged("help viewer")) return;

  // Dialogs: Extras > Support message (Cancel) and Extras > About (its only button).
  for (int item : {4, 5}) {
    ExtrasItem(item);
    const std::string dialog = WaitDialog("", 20s);
    if (dialog.empty()) Screenshot("desktop_no_dialog.png");
    ASSERT_FALSE(dialog.empty()) << "item " << item << ": no dialog";
    ASSERT_TRUE(WaitFor([&] { return Viewable(dialog); }));
    CloseByWindowManager(dialog);
    EXPECT_TRUE(Gone(dialog)) << "item " << item << ": the dialog stays open";
    if (!unchanged("dialog of item " + std::to_string(item))) return;
  }
  Screenshot("desktop_after_close_boxes.png");
}

// The help viewer belongs to the main window: a click on the main window leaves it on top, and
// Esc closes it (the program runs on).
TEST_F(Desktop, HelpViewerStaysAboveTheMainWindowAndClosesOnEsc) {
  ExtrasItem(1);   // Help
  std::string help;
  ASSERT_TRUE(WaitFor([&] { return !(help = WindowTitled("Hilfe")).empty(); })) << "the help viewer did not open";
  EXPECT_NE(X("xprop -id " + help + " WM_TRANSIENT_FOR").find(Hex(main)), std::string::npos) << "not the main window's";
  // An empty point at the right end of the main window's page area, beside the viewer.
  const std::vector<int> m = ScreenRect(main), h = ScreenRect(help);
  ASSERT_EQ(m.size(), 4u);
  ASSERT_EQ(h.size(), 4u);
  ASSERT_GT(m[0] + m[2] - 30, h[0] + h[2]) << "the viewer covers the main window's right end";
  Click(main, m[2] - 30, m[3] / 2 - top);
  std::this_thread::sleep_for(300ms);
  Screenshot("desktop_help_over_main.png");
  const std::vector<std::string> order = Stacking();
  auto at = [&](const std::string& id) { return std::find(order.begin(), order.end(), Hex(id)) - order.begin(); };
  EXPECT_GT(at(help), at(main)) << "the help viewer fell behind the main window";
  X("xdotool windowactivate --sync " + help);
  std::this_thread::sleep_for(200ms);
  Keys("Escape");
  EXPECT_TRUE(Gone(help)) << "Esc leaves the help viewer open";
  EXPECT_TRUE(Running());
}

// The help viewer opened from the settings dialog belongs to the dialog and opens where it leaves
// the dialog's buttons free: a click on the dialog leaves the viewer above it, the buttons still
// free. When the dialog closes, the viewer stays open and belongs to the
// main window again.
TEST_F(Desktop, HelpFromTheSettingsStaysAboveTheSettings) {
  ExtrasItem(0);   // Settings
  const std::string settings = WaitDialog(ShownTitle(619));
  ASSERT_FALSE(settings.empty()) << "the settings dialog did not open";
  ASSERT_TRUE(WaitFor([&] { return Viewable(settings); }));
  Click(settings, 525 + 50, 530 + 10);   // Help
  std::string help;
  ASSERT_TRUE(WaitFor([&] { return !(help = WindowTitled("Hilfe")).empty(); })) << "the help viewer did not open";
  EXPECT_NE(X("xprop -id " + help + " WM_TRANSIENT_FOR").find(Hex(settings)), std::string::npos)
      << "not the settings dialog's";
  // A point of the dialog beside the viewer: a corner of its inner area the viewer leaves free.
  const std::vector<int> s = ScreenRect(settings), h = FrameRect(help);
  ASSERT_EQ(s.size(), 4u);
  ASSERT_EQ(h.size(), 5u);
  // The viewer leaves the dialog's OK, Cancel and Help free (title bar and borders included).
  auto buttonsFree = [&](const std::vector<int>& frame, const std::string& when) {
    for (int left : {305, 415, 525}) {
      const int x = s[0] + left, y = s[1] + 530;
      EXPECT_FALSE(x < frame[2] && frame[0] < x + 100 && y < frame[3] && frame[1] < y + 20)
          << when << ": the viewer (" << frame[0] << ", " << frame[1] << " - " << frame[2] << ", " << frame[3]
          << ") covers the button at " << x << ", " << y;
    }
  };
  buttonsFree(h, "opened");
  int x = -1, y = -1;
  for (const auto& [cx, cy] : {std::pair{6, 6}, {s[2] - 6, 6}, {6, s[3] - 6}, {s[2] - 6, s[3] - 6}}) {
    const int sx = s[0] + cx, sy = s[1] + cy;
    if (sx >= h[0] && sx < h[2] && sy >= h[1] && sy < h[3]) continue;
    x = cx;
    y = cy;
    break;
  }
  ASSERT_GE(x, 0) << "the viewer covers every corner of the dialog";
  Click(settings, x, y);
  std::this_thread::sleep_for(300ms);
  Screenshot("desktop_help_over_settings.png");
  std::vector<std::string> order = Stacking();
  auto at = [&](const std::string& id) { return std::find(order.begin(), order.end(), Hex(id)) - order.begin(); };
  EXPECT_GT(at(help), at(settings)) << "the help viewer fell behind the settings dialog";
  buttonsFree(FrameRect(help), "above the dialog");
  // Esc in the dialog cancels it; the viewer stays open where it was, now the main window's.
  const std::vector<int> place = ScreenRect(help);
  Keys("Escape");
  ASSERT_TRUE(Gone(settings)) << "Esc leaves the settings dialog open";
  ASSERT_TRUE(WaitFor([&] { return !(help = WindowTitled("Hilfe")).empty(); })) << "the help viewer closed with the dialog";
  EXPECT_TRUE(WaitFor([&] { return X("xprop -id " + help + " WM_TRANSIENT_FOR").find(Hex(main)) != std::string::npos; }))
      << "not the main window's after the dialog closed";
  EXPECT_TRUE(WaitFor([&] { return ScreenRect(help) == place; }))
      << "the viewer moved from " << place[0] << ", " << place[1] << " to " << ScreenRect(help)[0] << ", "
      << ScreenRect(help)[1];
  Screenshot("desktop_help_after_settings.png");
  EXPECT_TRUE(Running());
}

// The main window fills most of the screen: the viewer has no room beside it and goes over it,
// but clear of its title bar, its menu bar and its button column.
TEST_F(Desktop, HelpFromTheMainWindowLeavesItsBarsAndButtonsFree) {
  ExtrasItem(1);   // Help
  std::string help;
  ASSERT_TRUE(WaitFor([&] { return !(help = WindowTitled("Hilfe")).empty(); })) << "the help viewer did not open";
  ASSERT_TRUE(WaitFor([&] { return Viewable(help); }));
  std::this_thread::sleep_for(300ms);
  const std::vector<int> m = FrameRect(main), inner = ScreenRect(main), h = FrameRect(help);
  ASSERT_EQ(m.size(), 5u);
  ASSERT_EQ(inner.size(), 4u);
  ASSERT_EQ(h.size(), 5u);
  Screenshot("desktop_help_clear_of_bars.png");
  const int barsBottom = inner[1] + top;   // below the title bar and the menu bar
  EXPECT_FALSE(h[0] < m[2] && m[0] < h[2] && h[1] < barsBottom && m[1] < h[3])
      << "the viewer (" << h[0] << ", " << h[1] << " - " << h[2] << ", " << h[3]
      << ") covers the main window's title or menu bar (" << m[1] << " - " << barsBottom << ")";
  // The page buttons of the left column: the first and the last stay free.
  for (int y : {10, 300}) {
    const int x = inner[0] + 20, sy = barsBottom + y;
    EXPECT_FALSE(x >= h[0] && x < h[2] && sy >= h[1] && sy < h[3]) << "the viewer covers the button column at " << y;
  }
  EXPECT_TRUE(Running());
}

TEST_F(Desktop, RangeDialogFromTheMenuReadsAndWritesThroughTheSimulator) {
  Connect();
  const int objectReads = sim.Count(0x17, 0x27);
  sim.cv_answer_delay_ms = 60;
  std::string dialog = OpenRangeDialog(1, "CVs lesen");
  ASSERT_FALSE(dialog.empty()) << "the range dialog did not open";
  Field(dialog, 120, 92, "1");
  Field(dialog, 260, 92, "8");
  const int before = Reads();
  Click(dialog, 205, 272);   // Start
  WaitFor([&] { return Reads() >= before + 3; });
  Screenshot("desktop_range_read.png");
  ASSERT_TRUE(WaitFor([&] { return Reads() >= before + 8; }, 20s)) << "reads: " << Reads() - before;
  ASSERT_TRUE(ButtonShown(dialog, 370, 272)) << "the run did not end";
  Click(dialog, 415, 272);   // Close
  ASSERT_TRUE(Gone(dialog));
  // The cab then takes the loco of the address read (CV1) and asks the station for it, which
  // leaves its requests about that loco unanswered (the last waits 2 s): the cab and the panel
  // show held meanwhile, and the user waits until they are given back.
  EXPECT_TRUE(WaitFor([&] { return sim.Count(0x17, 0x27) > objectReads; }, 10s)) << "the cab did not ask for the loco";
  std::this_thread::sleep_for(2500ms);

  dialog = OpenRangeDialog(2, "CVs schreiben");
  ASSERT_FALSE(dialog.empty()) << "the write dialog did not open";
  Field(dialog, 120, 92, "3");
  Field(dialog, 260, 92, "4");
  Click(dialog, 205, 272);
  ASSERT_TRUE(WaitFor([&] { return Writes().size() >= 2; }));
  EXPECT_EQ(Writes(), (std::vector<std::pair<int, int>>{{3, 23}, {4, 24}}));   // the values read before
  ASSERT_TRUE(ButtonShown(dialog, 370, 272)) << "the run did not end";
  Click(dialog, 415, 272);
  EXPECT_TRUE(Gone(dialog));
}

TEST_F(Desktop, TabReadStopsAtEscAndAtCancel) {
  Connect();
  sim.cv_answer_delay_ms = 150;
  Click(main, 58, 24 + 36);   // page 0
  for (const char* how : {"Esc", "Cancel"}) {
    const int before = Reads();
    Click(main, 115 + 893 + 35, 1 + 9);   // the tab's read button
    const std::string progress = WaitDialog("lesen");
    ASSERT_FALSE(progress.empty()) << how << ": the progress window did not show";
    if (std::string(how) == "Esc") Keys("Escape");
    else Click(progress, 150, 72);
    EXPECT_TRUE(Gone(progress)) << how;
    std::this_thread::sleep_for(500ms);
    EXPECT_LT(Reads() - before, 4) << how << ": the read went on";
  }
}

TEST_F(Desktop, UnsavedChangesDialogStaysAboveTheMainWindow) {
  Connect();
  std::string dialog = OpenRangeDialog(1, "CVs lesen");
  ASSERT_FALSE(dialog.empty());
  Field(dialog, 120, 92, "1");
  Field(dialog, 260, 92, "8");
  Click(dialog, 205, 272);
  ASSERT_TRUE(WaitFor([&] { return Reads() >= 8; }, 20s));
  ASSERT_TRUE(ButtonShown(dialog, 370, 272)) << "the run did not end";
  Click(dialog, 415, 272);
  ASSERT_TRUE(Gone(dialog));

  Click(main, 600, 300);
  Keys("alt+F4");   // the window manager's close: the read values are unsaved
  const std::string unsaved = WaitDialog("Vantor");
  ASSERT_FALSE(unsaved.empty()) << "the unsaved-changes dialog did not show";
  Screenshot("desktop_unsaved_dialog.png");
  Click(main, 600, 300);   // the user clicks the blocked main window
  std::this_thread::sleep_for(300ms);
  const std::vector<std::string> order = Stacking();
  auto at = [&](const std::string& id) { return std::find(order.begin(), order.end(), Hex(id)) - order.begin(); };
  EXPECT_GT(at(unsaved), at(main)) << "the dialog fell behind its main window";
  Click(unsaved, 584, 184);   // Cancel
  EXPECT_TRUE(Gone(unsaved));
  EXPECT_NE(X("xwininfo -id " + main).find("IsViewable"), std::string::npos) << "Cancel keeps the program";
}

TEST_F(Desktop, PictureIsChosenByClickingIt) {
  const std::string picture = folder + "/red.png";
  const int image = gui::CreateImage(gui::Any, 200, 50, 24, 0xFF0000);
  ASSERT_TRUE(gui::SaveImage(image, picture));
  Click(main, 58, 24 + 36);            // page 0
  Click(main, 182, 52);                // into the CV1 field of the first tab
  Keys("ctrl+Tab ctrl+Tab ctrl+Tab");  // to the vehicle tab
  const int px = 115 + 2 + 15 + 385 / 2, py = 25 + 485 + 95 / 2;
  Click(main, px, py);                 // the picture
  const std::string requester = WaitDialog("Fahrzeugbild");
  ASSERT_FALSE(requester.empty()) << "no file requester";
  Type(picture);
  Keys("Return");
  EXPECT_TRUE(Gone(requester));
  int shown = -1;
  EXPECT_TRUE(WaitFor([&] {
    shown = ColourAt(main, px, py + top);
    return shown >= 0 && (shown >> 16) > 200 && ((shown >> 8) & 255) < 80 && (shown & 255) < 80;
  }, 5s)) << std::hex << shown;
  Screenshot("desktop_picture.png");
}

// A screen large enough for the main window at its own size.
class DesktopLargeScreen : public Desktop {
 protected:
  static void SetUpTestSuite() { StartDesktop("1600x1000x24"); }
};

// At its own size the main window shows its whole content: no scroll bars (their arrows would be
// dark marks at the right end of its page area and at the left end of its bottom), and the
// interface button's caption "Offline" in red (both halves of the button column), on the first
// start and after restarts with the placement it kept itself.
TEST_F(DesktopLargeScreen, MainWindowShowsItsWholeContentAtEveryStart) {
  for (int start = 1; start <= 3; ++start) {
    if (start > 1) {
      CloseByWindowManager(main);
      ASSERT_TRUE(Ended()) << "start " << start - 1 << ": the program did not end";
      StartProgram();
      if (HasFatalFailure()) return;
    }
    Picture pic;
    const std::vector<int> r = ScreenRect(main);
    ASSERT_EQ(r.size(), 4u);
    const int w = r[2], h = r[3];
    auto count = [&](int x0, int y0, int x1, int y1, bool red) {
      int n = 0;
      for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
          const int c = pic.At(x, y), cr = (c >> 16) & 255, cg = (c >> 8) & 255, cb = c & 255;
          if (c >= 0 && (red ? cr > 200 && cg < 90 && cb < 90 : cr < 0x80 && cg < 0x80 && cb < 0x80)) ++n;
        }
      return n;
    };
    // The button column at the bottom left (x 0..115) shows the caption once drawn.
    int left = 0, right = 0;
    WaitFor([&] {
      pic = WindowPicture(main);
      left = count(0, h - 100, 57, h, true);
      right = count(57, h - 100, 115, h, true);
      return left > 20 && right > 20;
    }, 20s);
    Screenshot("desktop_main_start" + std::to_string(start) + ".png");
    EXPECT_GT(left, 20) << "start " << start << ": the caption's left half is hidden";
    EXPECT_GT(right, 20) << "start " << start << ": the caption's right half is hidden";
    EXPECT_EQ(count(w - 16, top, w, top + 16, false), 0) << "start " << start << ": a vertical scroll bar";
    EXPECT_EQ(count(0, h - 60, 16, h - 20, false), 0) << "start " << start << ": a horizontal scroll bar";
  }
}

// A user who never turned the notice at start off: it shows over the main window.
class DesktopStartNotice : public Desktop {
 protected:
  DesktopStartNotice() { startNotice = true; }
};

// The screen, as a user sees it, shows the notice's and a menu's inner areas as they were drawn
// (neither black nor covered by the window manager's frame).
TEST_F(DesktopStartNotice, ScreenShowsTheNoticeAndAMenuAsDrawn) {
  const std::string notice = WaitDialog("");
  ASSERT_FALSE(notice.empty()) << "the notice did not show";
  ASSERT_TRUE(ButtonShown(notice, 200, 80)) << "the notice was not drawn";
  Shown shown;
  EXPECT_TRUE(WaitFor([&] { return (shown = ShownOnScreen(notice, "desktop_start_notice.png")).AsDrawn(); }, 5s))
      << shown;
  Click(notice, 250, 90);   // OK
  ASSERT_TRUE(Gone(notice));

  X("xdotool mousemove --window " + main + " 20 " + std::to_string(top / 2) + " click 1");   // the first menu
  std::string menu;
  ASSERT_TRUE(WaitFor([&] { return !(menu = MenuPopup()).empty(); }, 5s)) << "no menu popped up";
  EXPECT_TRUE(WaitFor([&] { return (shown = ShownOnScreen(menu, "desktop_menu.png")).AsDrawn(); }, 5s)) << shown;
  Keys("Escape");
}

// The program started with a project of two sound sets named on its command line: the set
// dialog opens at start, while the main window is being put at its kept place.
class DesktopStartFile : public Desktop {
 protected:
  DesktopStartFile() {
    startFile = Test_MakeTempFolder() + "/desktop_two_sets.wpr";
    std::ofstream(startFile, std::ios::binary) << WprFixture().Bytes();
  }
};

// The centre of a window's outer frame (title bar and borders included): x, y.
std::vector<int> FrameCentre(const std::string& id) {
  const std::vector<int> f = FrameRect(id);
  if (f.size() != 5) return {};
  return {f[0] + (f[2] - f[0]) / 2, f[1] + (f[3] - f[1]) / 2};
}

TEST_F(DesktopStartFile, SetDialogStandsInTheMiddleOfTheMainWindow) {
  const std::string dialog = WaitDialog("Soundset");
  ASSERT_FALSE(dialog.empty()) << "the set dialog did not show";
  std::this_thread::sleep_for(500ms);   // both windows where the window manager put them
  Screenshot("desktop_start_set_dialog.png");
  const std::vector<int> owner = FrameCentre(main), shown = FrameCentre(dialog);
  ASSERT_EQ(owner.size(), 2u);
  ASSERT_EQ(shown.size(), 2u);
  // Within the difference of the two title bars.
  EXPECT_NEAR(shown[0], owner[0], 12) << "main " << owner[0] << ", dialog " << shown[0];
  EXPECT_NEAR(shown[1], owner[1], 24) << "main " << owner[1] << ", dialog " << shown[1];
}

// An install folder that cannot keep the turnouts: a folder stands under weichen.ini's name (a
// read-only folder would not stop root, who runs the tests). The program starts, says so once
// its main window stands, runs on after OK and ends as usual without saying it again.
class DesktopTurnoutsNotKept : public Desktop {
 protected:
  DesktopTurnoutsNotKept() { foldersAtStart = {"weichen.ini"}; }
};

TEST_F(DesktopTurnoutsNotKept, StartsAndSaysOnceWhatCannotBeKept) {
  const std::string message = WaitDialog("", 20s);
  ASSERT_FALSE(message.empty()) << "the message did not show";
  std::this_thread::sleep_for(500ms);
  Screenshot("desktop_start_turnouts_not_kept.png");
  const std::vector<int> r = ScreenRect(message);
  ASSERT_EQ(r.size(), 4u);
  Click(message, r[2] / 2, r[3] - 30);   // OK
  ASSERT_TRUE(Gone(message));
  ASSERT_TRUE(WaitFor([this] { return (top = ClientTop()) > 0; }, 10s)) << "the main window was not drawn";
  std::this_thread::sleep_for(1s);
  ASSERT_TRUE(Running()) << "the program ended after the message";
  EXPECT_TRUE(DialogOf(main, "").empty()) << "a second message";

  CloseByWindowManager(main);
  int status = -1;
  ASSERT_TRUE(WaitFor([&] { return ::waitpid(wvt, &status, WNOHANG) == wvt; }, 30s))
      << "the program did not end (a message at exit?)";
  wvt = -1;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  EXPECT_TRUE(Test_PathExists(folder + "/wvt.ini"));
}

// A file-size limit (ulimit -f) below every file the program writes: each write fails as a full
// disk would. The program starts, says what it cannot keep, ends as usual; the settings file
// stays as it was and no temporary file is left.
class DesktopFileSizeLimit : public Desktop {
 protected:
  DesktopFileSizeLimit() { fileSizeLimit = 1; }
};

TEST_F(DesktopFileSizeLimit, WritesThatMeetTheLimitFailAndTheProgramEndsAsUsual) {
  const std::string iniBefore = Test_ReadFile(folder + "/wvt.ini");
  // Every message the program shows is answered with OK (at start: none expected, at exit:
  // the files it could not keep); the main window is closed once it stands.
  // A close the window manager did not pass on (the window not yet taking keys) is given again.
  bool closed = false;
  auto closedAt = std::chrono::steady_clock::now();
  int status = -1, messages = 0;
  const bool ended = WaitFor([&] {
    if (::waitpid(wvt, &status, WNOHANG) == wvt) return true;
    const std::string message = DialogOf(main, "");
    if (!message.empty()) {
      if (messages++ == 0) Screenshot("desktop_file_size_limit.png");
      X("xdotool windowactivate --sync " + message + " key Return");
      Gone(message);
    } else if ((!closed || std::chrono::steady_clock::now() - closedAt > 5s) && (top = ClientTop()) > 0) {
      std::this_thread::sleep_for(500ms);
      CloseByWindowManager(main);
      closed = true;
      closedAt = std::chrono::steady_clock::now();
    }
    return false;
  }, 60s);
  if (!ended) Screenshot("desktop_file_size_limit_end.png");
  ASSERT_TRUE(ended) << "the program did not end (" << messages << " messages, " << (closed ? "closed" : "not closed") << ")";
  wvt = -1;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "status " << status << (WIFSIGNALED(status) ? ", ended by signal " + std::to_string(WTERMSIG(status)) : "");
  EXPECT_TRUE(closed);
  EXPECT_GE(messages, 1) << "nothing said about the settings";
  EXPECT_EQ(Test_ReadFile(folder + "/wvt.ini"), iniBefore);
  EXPECT_EQ(Test_ListFolder(folder).find(".tmp"), std::string::npos) << Test_ListFolder(folder);
}

}  // namespace
