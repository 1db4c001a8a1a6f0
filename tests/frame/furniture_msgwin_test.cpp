// Message, information and wait windows, answered by clicks as a user would while
// each window waits in its own loop.
#include "support/test_paths.h"
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "base/lang.h"
#include "frame/messages.h"
#include "base/settings.h"
#include "gui/gui.h"
#include "gui/layout_query.h"
#include "gui/testdriver/testdriver.h"

namespace {

constexpr int kHelperWindow = 99;

// A hidden window whose timer lets the "user" act while a window loop waits.
class MessageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gui::test::Reset();
    ASSERT_TRUE(Tools_LoadLanguage(0, std::string(WVT_TEST_FIXTURES) + "/lang/"));
    ASSERT_EQ(gui::OpenWindow(0, 100, 100, 1000, 700, "main", gui::WindowSystemMenu), 0);
    gui::OpenWindow(kHelperWindow, 0, 0, 10, 10, "", gui::WindowInvisible);
    gui::AddWindowTimer(kHelperWindow, 1, 20);
    gui::BindEvent(gui::EventKind::Timer, kHelperWindow, [this](const gui::Event&) {
      if (user && !acted) acted = user();
    });
    gui::UseGadgetList(0);
  }
  void TearDown() override {
    gui::UnbindEvent(gui::EventKind::Timer, kHelperWindow);
    gui::test::Reset();
  }
  // The user's action, tried on every timer tick until it returns true.
  std::function<bool()> user;
  bool acted = false;
  int width = 0, height = 0;

  // Notes the message window's size and clicks `button` in it.
  void AnswerMessage(int button) {
    acted = false;
    user = [this, button] {
      if (!gui::IsWindow(kMessageWindow)) return false;
      width = gui::WindowWidth(kMessageWindow);
      height = gui::WindowHeight(kMessageWindow);
      return gui::test::Click(button);
    };
  }
};

TEST_F(MessageTest, SizesFollowTheTextAndTheButtons) {
  struct Case {
    std::string text;
    int kind, button, result, width, minWidth, height;
  } cases[] = {
      {"One short line.", 0, kMessageButton1, 6, 300, 0, 150},
      {"1\r2\r3\r4\r5\r6\r7\r8\r9\r10", 1, kMessageButton2, 7, 300, 0, 225},
      {"a\rb\rc\rd\re", 4, kMessageButton1, 6, 300, 0, 150},   // four carriage returns
      {"Save?", 3, kMessageButton3, 2, 0, 380, 150},
      {"Save?", 3, kMessageButton2, 7, 0, 380, 150},
      {"Unknown kind", 7, kMessageButton1, 6, 300, 0, 150},
  };
  for (const Case& c : cases) {
    AnswerMessage(c.button);
    EXPECT_EQ(Gui_MessageRequester("Title", c.text, c.kind), c.result) << c.text;
    if (c.width) { EXPECT_EQ(width, c.width) << c.text; }
    EXPECT_GE(width, c.minWidth) << c.text;
    EXPECT_EQ(height, c.height) << c.text;
    EXPECT_FALSE(gui::IsWindow(kMessageWindow));
  }
}

TEST_F(MessageTest, ButtonsAreCentredWithTheirTexts) {
  acted = false;
  int x1 = 0, x3 = 0, y = 0;
  std::string firstText;
  user = [&] {
    if (!gui::IsWindow(kMessageWindow)) return false;
    x1 = gui::GadgetX(kMessageButton1);
    x3 = gui::GadgetX(kMessageButton3);
    y = gui::GadgetY(kMessageButton1);
    firstText = gui::GetGadgetText(kMessageButton1);
    return gui::test::Click(kMessageButton1);
  };
  gui::SetActiveWindow(0);
  EXPECT_EQ(Gui_MessageRequester("", "x", 3), 6);
  EXPECT_EQ(x1, 380 / 2 - 170);
  EXPECT_EQ(x3, x1 + 240);
  EXPECT_EQ(y, 150 - 40);
  EXPECT_EQ(firstText, "T1232");
}

// Return presses the focused button, or the first one (OK, Yes) while no button has the focus;
// a window that takes no Return is closed by its close box (the last button's answer).
TEST_F(MessageTest, ReturnPressesTheFocusedOrTheFirstButton) {
  struct Case {
    int kind, focused, result;   // focused: -1 none, else the button index
  } cases[] = {
      {0, -1, 6}, {1, -1, 6}, {3, -1, 6}, {1, 1, 7}, {3, 1, 7}, {3, 2, 2}, {4, 0, 6},
  };
  const int buttons[3] = {kMessageButton1, kMessageButton2, kMessageButton3};
  for (const Case& c : cases) {
    acted = false;
    int ticks = 0;
    user = [&] {
      if (!gui::IsWindow(kMessageWindow)) return false;
      if (ticks++ == 0) {
        if (c.focused >= 0) { EXPECT_TRUE(gui::test::Focus(buttons[c.focused])); }
        return !gui::test::PressKey(kMessageWindow, gui::KeyReturn);
      }
      return ticks > 10 && gui::test::CloseBox(kMessageWindow);
    };
    EXPECT_EQ(Gui_MessageRequester("Title", "Text", c.kind), c.result) << c.kind << " " << c.focused;
    EXPECT_LE(ticks, 2) << c.kind << " " << c.focused << ": Return did not answer";
  }
}

// The information window's Return is its first button, which also takes the check box.
TEST_F(MessageTest, ReturnPressesTheInfoWindowsFirstButton) {
  for (int two : {0, 1}) {
    acted = false;
    int ticks = 0;
    user = [&] {
      if (!gui::IsWindow(kInfoWindow)) return false;
      if (ticks++ == 0) return !(gui::test::Click(kInfoCheckBox) && gui::test::PressKey(kInfoWindow, gui::KeyReturn));
      return ticks > 10 && gui::test::CloseBox(kInfoWindow);
    };
    int flag = 0;
    EXPECT_EQ(Gui_InfoDialog(two, "one", "", "box", flag), 1) << two;
    EXPECT_EQ(flag, 1) << two;
  }
}

TEST_F(MessageTest, ConnectWarningRemembersItsBox) {
  Gui_WarningOff = 0;
  // First time: confirmed without the box: shown again next time.
  acted = false;
  user = [] { return gui::IsWindow(kInfoWindow) && gui::test::Click(kInfoButton1); };
  EXPECT_EQ(Gui_ConnectWarning(), 1);
  EXPECT_EQ(Gui_WarningOff, 0);
  // Cancelled.
  acted = false;
  user = [] { return gui::IsWindow(kInfoWindow) && gui::test::Click(kInfoButton2); };
  EXPECT_EQ(Gui_ConnectWarning(), 0);
  // Box ticked and confirmed: never shown again.
  acted = false;
  int height = 0;
  user = [&] {
    if (!gui::IsWindow(kInfoWindow)) return false;
    height = gui::WindowHeight(kInfoWindow);
    return gui::test::Click(kInfoCheckBox) && gui::test::Click(kInfoButton1);
  };
  EXPECT_EQ(Gui_ConnectWarning(), 1);
  EXPECT_EQ(Gui_WarningOff, 1);
  EXPECT_EQ(height, 120);
  acted = false;
  bool shown = false;
  user = [&] {
    shown = shown || gui::IsWindow(kInfoWindow);
    return shown && gui::test::Click(kInfoButton2);
  };
  EXPECT_EQ(Gui_ConnectWarning(), 1);
  EXPECT_FALSE(shown);
  Gui_WarningOff = 0;
}

TEST_F(MessageTest, InfoWindowWithSecondLineIsTaller) {
  int flag = 0, height = 0;
  std::string line2;
  acted = false;
  user = [&] {
    if (!gui::IsWindow(kInfoWindow)) return false;
    height = gui::WindowHeight(kInfoWindow);
    line2 = gui::GetGadgetText(kInfoText2);
    return gui::test::Click(kInfoButton1);
  };
  EXPECT_EQ(Gui_InfoDialog(0, "first", "second", "box", flag), 1);
  EXPECT_EQ(height, 160);
  EXPECT_EQ(line2, "second");
  EXPECT_FALSE(gui::IsGadget(kInfoButton2));
}

TEST_F(MessageTest, WaitWindowIsAtLeast200Wide) {
  Gui_WaitWindow_Open("x");
  EXPECT_EQ(gui::WindowWidth(kWaitWindow), 200);
  const int textHeight = Gui_TextHeightMain("x") + 30;
  EXPECT_EQ(gui::WindowHeight(kWaitWindow), textHeight < 40 ? 46 : textHeight);
  EXPECT_EQ(gui::GetGadgetText(kWaitText), "x");
  Gui_WaitWindow_Close();
  EXPECT_FALSE(gui::IsWindow(kWaitWindow));
  const std::string longText(80, 'W');
  Gui_WaitWindow_Open(longText);
  EXPECT_EQ(gui::WindowWidth(kWaitWindow), Gui_TextWidthMain(longText) + 50);
  Gui_WaitWindow_Close();
}

TEST_F(MessageTest, LongestLineIsMeasured) {
  const auto measure = [](const std::string& s) { return gui::MeasureLineWidth(gui::GetGadgetDefaultFont(), s); };
  EXPECT_EQ(Gui_TextMaxWidth("abc"), measure("abc"));
  // Every line whole, the line behind the last return too; the widest in pixels, not the one
  // with the most characters.
  EXPECT_EQ(Gui_TextMaxWidth("ab\rWWWWWWWW\rc"), measure("WWWWWWWW"));
  EXPECT_EQ(Gui_TextMaxWidth("\rWWWWW"), measure("WWWWW"));
  EXPECT_EQ(Gui_TextMaxWidth("iiiiiiiiiiii\r\nWWWWW"), measure("WWWWW"));
  EXPECT_EQ(Gui_TextMaxWidth(""), 0);
}

// The words `word` repeated until the line is at least `wide` pixels in the message's font.
std::string LineOf(int wide, const std::string& word) {
  std::string line = word;
  while (gui::MeasureTextWidth(gui::GetGadgetDefaultFont(), line) < wide) line += " " + word;
  return line;
}

// Each line of a message shows on a line of its own: the text field holds the widest line
// whole, and the window holds the field (a line of 220 to 260 pixels once wrapped in a window
// sized for it). A text that fitted keeps its 300-pixel window.
TEST_F(MessageTest, EveryLineShowsWhole) {
  const std::string inRange = LineOf(232, "Wort");
  const std::string narrowLong = LineOf(100, "ii"), wideShort = LineOf(232, "WWWW");
  ASSERT_LE(gui::MeasureTextWidth(gui::GetGadgetDefaultFont(), inRange), 258);
  ASSERT_GT(narrowLong.size(), wideShort.size());
  const struct {
    const char* what;
    std::string text;
    int width;   // the window's width; 0: the widest line + 80
  } cases[] = {
      {"one line of 232 pixels or more", inRange, 0},
      {"that line among shorter ones", "Kurz\r" + inRange + "\rOK", 0},
      {"the widest line has fewer characters", narrowLong + "\r" + wideShort, 0},
      {"a line wider than the smallest window", LineOf(400, "Wort"), 0},
      {"a short line", "Kurzer Satz", 300},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string picture = std::string(WVT_PICTURE_DIR) + "/msgwin_line_whole_" + std::to_string(n++) + ".png";
    gui::test::Caption shown;
    int lineHeight = 0;
    acted = false;
    user = [&] {
      if (!gui::IsWindow(kMessageWindow)) return false;
      width = gui::WindowWidth(kMessageWindow);
      const auto captions = gui::test::CaptionsOf(kMessageText);
      if (!captions.empty()) shown = captions[0];
      lineHeight = gui::test::FontLineHeight(kMessageText);
      gui::test::GrabWindow(kMessageWindow, picture);
      return gui::test::Click(kMessageButton1);
    };
    EXPECT_EQ(Gui_MessageRequester("", c.text, 0), 6) << c.what;
    const int lines = int(std::count(c.text.begin(), c.text.end(), '\r')) + 1;
    EXPECT_LE(shown.needWidth, shown.width) << c.what;
    EXPECT_EQ(shown.needHeight, lines * lineHeight) << c.what << ": a line wrapped";
    EXPECT_EQ(width, c.width ? c.width : Gui_TextMaxWidth(c.text) + 80) << c.what;
  }
}

// A line too wide for the screen (a file name of 300 bytes in a deep folder, a long sentence)
// is broken into lines that fit a window no wider than the screen allows: a path after a
// slash, a sentence after a blank, a name without either anywhere. Nothing is left out, and
// the reason below the path stays whole on its line.
TEST_F(MessageTest, ALineTooWideForTheScreenWrapsWhole) {
  const std::string name = "Lok " + std::string(150, 'x') + "ä" + std::string(146, 'y') + ".wvt";
  const std::string path = "/home/benutzer/Dokumente/Modellbahn/Sammlung/" + name;
  const std::string sentence = LineOf(1500, "Wort");
  const std::string reason = "der Dateiname ist zu lang";
  const int widest = std::max(std::min(800, gui::DesktopWidth() - 40), 300);
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"a path of 300 bytes", "Die Datei konnte nicht geladen werden.\r" + path + "\r" + reason},
      {"a long sentence", sentence},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string picture = std::string(WVT_PICTURE_DIR) + "/msgwin_long_line_" + std::to_string(n++) + ".png";
    gui::test::Caption shown;
    std::string text;
    acted = false;
    user = [&] {
      if (!gui::IsWindow(kMessageWindow)) return false;
      width = gui::WindowWidth(kMessageWindow);
      const auto captions = gui::test::CaptionsOf(kMessageText);
      if (!captions.empty()) shown = captions[0];
      text = gui::GetGadgetText(kMessageText);
      gui::test::GrabWindow(kMessageWindow, picture);
      return gui::test::Click(kMessageButton1);
    };
    EXPECT_EQ(Gui_MessageRequester("", c.text, 0), 6) << c.what;
    EXPECT_LE(width, widest) << c.what;
    EXPECT_LE(shown.needWidth, shown.width) << c.what;
    EXPECT_GT(std::count(text.begin(), text.end(), '\r'), std::count(c.text.begin(), c.text.end(), '\r'))
        << c.what;
    // Every character is shown; only the blanks at which a line broke are gone.
    std::string joined, original;
    for (char ch : text) joined += ch == '\r' ? ' ' : ch;
    for (char ch : c.text) original += ch == '\r' ? ' ' : ch;
    joined.erase(std::remove(joined.begin(), joined.end(), ' '), joined.end());
    original.erase(std::remove(original.begin(), original.end(), ' '), original.end());
    EXPECT_EQ(joined, original) << c.what;
    if (n == 1) {
      EXPECT_NE(text.find("\r" + reason), std::string::npos) << text;
      EXPECT_EQ(text.substr(text.size() - reason.size() - 1), "\r" + reason);
    }
  }
}

TEST_F(MessageTest, MissingPictureIsAnEmpty100Square) {
  const int image = Gui_LoadImage("no-such-picture.bmp");
  EXPECT_EQ(gui::ImageWidth(image), 100);
  EXPECT_EQ(gui::ImageHeight(image), 100);
  std::vector<uint32_t> px;
  ASSERT_TRUE(gui::GetImagePixels(Gui_ColorSwatch(0xFF0000), &px));
  ASSERT_EQ(px.size(), 14u * 14u);
  EXPECT_EQ(px[0] & 0xFFFFFF, 0xF0F0F0u);
  EXPECT_EQ(px[14 + 1] & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(px[14 * 13 + 13] & 0xFFFFFF, 0xF0F0F0u);
}

}  // namespace
