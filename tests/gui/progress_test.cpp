// A progress bar set on every step of a fast loop: its state is the last value at
// once, and the bar shows that value once the program waits for events again.
#include "support/test_paths.h"
#include <cstdio>

#include "gui_fixture.h"

namespace {

constexpr int kBar = 1;
constexpr int kRed = 0xFF0000;

// The x of the last reddish pixel (the style shades the colour) in the bar's middle
// row as drawn now, -1 when there is none.
int FilledTo() {
  const std::string path = std::string(WVT_PICTURE_DIR) + "/gui_test_progress.png";
  std::vector<uint32_t> px;
  if (!gui::test::GrabWindow(0, path) || gui::LoadImage(9, path) != 9 || !gui::GetImagePixels(9, &px)) return -2;
  std::remove(path.c_str());
  const int w = gui::ImageWidth(9);
  int last = -1;
  for (int x = 0; x < w; ++x) {
    const uint32_t c = px[size_t(20 * w + x)];
    if (((c >> 16) & 0xFF) > 0xA0 && ((c >> 8) & 0xFF) < 0x60 && (c & 0xFF) < 0x60) last = x;
  }
  return last;
}

}  // namespace

TEST_F(GuiTest, ProgressBarEndsAtTheLastValueSet) {
  gui::ProgressBarGadget(kBar, 10, 10, 200, 20, 0, 199);
  gui::SetGadgetColor(kBar, gui::ColorFront, kRed);
  gui::test::Pump();
  // A loop that stops short of the end: the state at once, the bar soon after.
  for (int v = 0; v <= 120; ++v) gui::SetGadgetState(kBar, v);
  EXPECT_EQ(gui::GetGadgetState(kBar), 120);
  gui::test::Pump(200);
  EXPECT_NEAR(FilledTo(), 10 + 200 * 120 / 199, 4);
  // Back down and up again, ending on a middle value.
  for (int v = 120; v >= 30; --v) gui::SetGadgetState(kBar, v);
  for (int v = 30; v <= 60; ++v) gui::SetGadgetState(kBar, v);
  EXPECT_EQ(gui::GetGadgetState(kBar), 60);
  gui::test::Pump(200);
  EXPECT_NEAR(FilledTo(), 10 + 200 * 60 / 199, 4);
  // The end of the range is shown at once; values outside it are held to it.
  gui::SetGadgetState(kBar, 500);
  EXPECT_EQ(gui::GetGadgetState(kBar), 199);
  EXPECT_NEAR(FilledTo(), 10 + 200, 4);
  gui::SetGadgetState(kBar, -5);
  EXPECT_EQ(gui::GetGadgetState(kBar), 0);
  EXPECT_EQ(FilledTo(), -1);
}
