// Frame gadgets draw their title on the top border: the border line runs half a text line
// below the frame's top edge, so a row placed a text line below it stays clear of the line.
#include "support/test_paths.h"
#include <vector>

#include "gui_fixture.h"

namespace {

// The first row from `top` down where column x is clearly darker than the window.
int FirstLineBelow(const std::vector<uint32_t>& px, int width, int x, int top, int bottom) {
  const uint32_t back = px[size_t(top * width + x)] & 0xFFFFFF;
  const int backGrey = int(((back >> 16) & 255) + ((back >> 8) & 255) + (back & 255));
  for (int y = top; y < bottom; ++y) {
    const uint32_t c = px[size_t(y * width + x)] & 0xFFFFFF;
    if (backGrey - int(((c >> 16) & 255) + ((c >> 8) & 255) + (c & 255)) > 45) return y;
  }
  return -1;
}

TEST_F(GuiTest, FrameTitleSitsOnTheTopBorder) {
  struct Case {
    std::string title;
  } cases[] = {{"Konfiguration CV29 = 14"}, {""}};
  for (const Case& c : cases) {
    gui::FrameGadget(50, 5, 115, 405, 78, c.title);
    gui::CheckBoxGadget(51, 15, 130, 390, 15, "first row");
    gui::test::Pump();
    const std::string path = std::string(WVT_PICTURE_DIR) + "/frame_title.png";
    ASSERT_TRUE(gui::test::GrabWindow(0, path));
    const int image = gui::LoadImage(gui::Any, path);
    ASSERT_GE(image, 0);
    std::vector<uint32_t> px;
    ASSERT_TRUE(gui::GetImagePixels(image, &px));
    const int width = gui::ImageWidth(image);
    // Right of any title, left of the box's own right edge.
    const int line = FirstLineBelow(px, width, 5 + 380, 115, 193);
    ASSERT_GE(line, 0) << c.title;
    EXPECT_LE(line, 115 + gui::MeasureTextHeight(-1, "Ag") / 2 + 1) << "\"" << c.title << "\"";
    EXPECT_LT(line, 130) << "the first row runs through the border";
    gui::FreeImage(image);
  }
}

}  // namespace
