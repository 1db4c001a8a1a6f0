// Canvas events, drawing on canvases and images, image files and screenshots.
#include "support/test_paths.h"
#include <algorithm>
#include <cstdio>

#include "gui_fixture.h"

TEST_F(GuiTest, CanvasReportsMouseKeysWheelAndFocus) {
  gui::CanvasGadget(59000, 10, 10, 200, 100, gui::CanvasKeyboard);
  gui::test::Pump();
  Drain();
  gui::test::MouseDown(59000, 20, 30);
  gui::test::MouseUp(59000, 20, 30);
  gui::test::PressKeyInGadget(59000, gui::KeyLetter('X'));
  gui::test::PressKeyInGadget(59000, gui::KeyLeft | gui::ModShift);
  gui::test::Wheel(0, 59000, -2);
  std::vector<gui::Event> ev;
  for (const gui::Event& e : Drain())
    if (e.kind == gui::EventKind::Gadget && e.gadget == 59000 && e.type != gui::TypeMouseMove &&
        e.type != gui::TypeMouseEnter && e.type != gui::TypeMouseLeave)
      ev.push_back(e);
  auto first = [&](int type, int64_t data = -1) -> gui::Event {
    for (auto& e : ev)
      if (e.type == type && (data < 0 || e.data == data)) return e;
    return {};
  };
  auto count = [&](int type) { return std::count_if(ev.begin(), ev.end(), [&](auto& e) { return e.type == type; }); };
  EXPECT_EQ(count(gui::TypeFocus), 1);
  EXPECT_EQ(count(gui::TypeLeftButtonDown), 1);
  EXPECT_EQ(count(gui::TypeLeftButtonUp), 1);
  gui::Event down = first(gui::TypeLeftButtonDown);
  EXPECT_EQ(down.x, 20);
  EXPECT_EQ(down.y, 30);
  EXPECT_EQ(first(gui::TypeInput).data, 'x');
  EXPECT_EQ(first(gui::TypeKeyDown, gui::KeyLetter('X')).modifiers, 0);
  EXPECT_EQ(first(gui::TypeKeyDown, gui::KeyLeft).modifiers, gui::ModShift);
  EXPECT_EQ(first(gui::TypeKeyUp, gui::KeyLeft).type, gui::TypeKeyUp);
  EXPECT_EQ(count(gui::TypeInput), 1);   // no typed character for Shift+Left
  EXPECT_EQ(first(gui::TypeMouseWheel).wheelDelta, -240);
}

TEST_F(GuiTest, DrawingOnImagesAndCanvases) {
  int img = gui::CreateImage(gui::Any, 20, 10, 24, 0x000000);
  ASSERT_TRUE(gui::StartDrawing(gui::ImageOutput(img)));
  gui::Box(0, 0, 20, 10, 0xF0F0F0);
  gui::Box(1, 1, 12, 8, 0x123456);
  gui::DrawingMode(gui::DrawOutlined);
  gui::Box(14, 0, 6, 10, 0xFF0000);
  gui::LineXY(0, 9, 0, 9, 0x00FF00);
  EXPECT_EQ(gui::Point(5, 5), 0x123456);
  EXPECT_EQ(gui::Point(0, 0), 0xF0F0F0);
  EXPECT_EQ(gui::Point(14, 5), 0xFF0000);
  EXPECT_EQ(gui::Point(16, 5), 0xF0F0F0);   // outlined: inside untouched
  EXPECT_EQ(gui::Point(0, 9), 0x00FF00);
  EXPECT_GT(gui::TextWidth("WWW"), gui::TextWidth("W"));
  gui::StopDrawing();

  int tri = gui::CreateImage(gui::Any, 20, 10, 24, 0xFFFFFF);
  ASSERT_TRUE(gui::StartDrawing(gui::ImageOutput(tri)));
  gui::FillPolygon({{2, 1}, {12, 1}, {7, 9}}, 0x0000FF, 0);   // a triangle pointing down
  EXPECT_EQ(gui::Point(7, 3), 0x0000FF);
  EXPECT_EQ(gui::Point(2, 8), 0xFFFFFF);
  gui::StopDrawing();

  gui::CanvasGadget(5, 0, 0, 50, 50);
  ASSERT_TRUE(gui::StartDrawing(gui::CanvasOutput(5)));
  gui::DrawImage(img, 0, 0);
  EXPECT_EQ(gui::Point(5, 5), 0x123456);
  gui::ClipOutput(0, 0, 10, 10);
  gui::Box(0, 0, 50, 50, 0x00FF00);
  EXPECT_EQ(gui::Point(20, 20), 0xFFFFFF);   // outside the clip: the canvas's white
  gui::StopDrawing();
  EXPECT_FALSE(gui::StartDrawing(gui::CanvasOutput(999)));
}

TEST_F(GuiTest, ImagesSaveLoadCopyResizeAndGrab) {
  std::string path = std::string(WVT_PICTURE_DIR) + "/gui_test_image.png";
  int img = gui::CreateImage(1, 16, 8, 32, -1);
  ASSERT_EQ(img, 1);
  ASSERT_TRUE(gui::StartDrawing(gui::ImageOutput(1)));
  gui::DrawingMode(gui::DrawAlphaBlend);
  gui::Box(0, 0, 8, 8, (int)0x80FF0000);
  gui::StopDrawing();
  ASSERT_TRUE(gui::SaveImage(1, path));
  ASSERT_EQ(gui::LoadImage(2, path), 2);
  EXPECT_EQ(gui::ImageWidth(2), 16);
  EXPECT_EQ(gui::ImageDepth(2), 32);
  std::vector<uint32_t> px;
  ASSERT_TRUE(gui::GetImagePixels(2, &px));
  EXPECT_NEAR(int(px[0] >> 24), 0x80, 1);
  EXPECT_EQ(px[15] >> 24, 0u);   // untouched: transparent
  int copy = gui::CopyImage(2, gui::Any);
  ASSERT_TRUE(gui::ResizeImage(copy, 32, 4));
  EXPECT_EQ(gui::ImageWidth(copy), 32);
  EXPECT_EQ(gui::ImageWidth(2), 16);
  int part = gui::GrabImage(2, gui::Any, 8, 0, 8, 8);
  EXPECT_EQ(gui::ImageWidth(part), 8);
  EXPECT_EQ(gui::LoadImage(3, path + ".missing"), -1);
  EXPECT_FALSE(gui::IsImage(3));
  std::remove(path.c_str());
}

TEST_F(GuiTest, GrabWindowWritesAPng) {
  gui::ButtonGadget(1, 10, 10, 100, 25, "Shot");
  std::string path = std::string(WVT_PICTURE_DIR) + "/gui_test_window.png";
  ASSERT_TRUE(gui::test::GrabWindow(0, path));
  ASSERT_EQ(gui::LoadImage(9, path), 9);
  EXPECT_EQ(gui::ImageWidth(9), 600);
  std::remove(path.c_str());
}

// A picture shown in a gadget, then painted over or replaced, shows its new
// content when it is set again: the toolkit's converted copy follows the image.
TEST_F(GuiTest, ImageShownAgainAfterAChangeShowsTheChange) {
  const std::string path = std::string(WVT_PICTURE_DIR) + "/gui_test_image_again.png";
  const int img = gui::CreateImage(gui::Any, 20, 20, 24, 0xFF0000);
  gui::ImageGadget(7, 0, 0, 20, 20, img);
  auto shown = [&] {
    gui::SetGadgetState(7, img);
    std::vector<uint32_t> px;
    if (!gui::test::GrabWindow(0, path) || gui::LoadImage(9, path) != 9 || !gui::GetImagePixels(9, &px)) return 0u;
    return px[size_t(10 * gui::ImageWidth(9) + 10)] & 0xFFFFFF;
  };
  EXPECT_EQ(shown(), 0xFF0000u);
  ASSERT_TRUE(gui::StartDrawing(gui::ImageOutput(img)));
  gui::Box(0, 0, 20, 20, 0x0000FF);
  gui::StopDrawing();
  EXPECT_EQ(shown(), 0x0000FFu);
  ASSERT_EQ(gui::CreateImage(img, 20, 20, 24, 0x00FF00), img);
  EXPECT_EQ(shown(), 0x00FF00u);
  std::remove(path.c_str());
}
