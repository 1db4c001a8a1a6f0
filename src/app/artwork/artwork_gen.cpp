// Build tool: draws the pictures of the img folder that the left column and the
// turnout panel show: for each of the eight pages a released and a pressed picture
// (104 x 66), and the four turnout pictures (13 x 28), written as 24-bit BMP files; and the
// menu icons that no icon set holds (16 x 16 PNG with a transparent ground).
//
// Usage: artwork_gen <picture folder> <icon folder>   (runs under any Qt platform, offscreen too)

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "gui/gui.h"

namespace {

constexpr double kPi = 3.14159265358979;
constexpr int kPageW = 104, kPageH = 66;
constexpr int kTurnW = 13, kTurnH = 28;
constexpr int kInk = 0xFF2B3A4A;      // pictogram lines (ARGB)
constexpr int kAccent = 0xFF1F6FC0;

void Put16(std::string& b, uint16_t v) { b += char(v & 255); b += char(v >> 8); }
void Put32(std::string& b, uint32_t v) { for (int i = 0; i < 4; ++i) b += char((v >> (8 * i)) & 255); }

// 24-bit bottom-up BMP of the image.
bool WriteBmp(int image, const std::string& path) {
  std::vector<uint32_t> px;
  if (!gui::GetImagePixels(image, &px)) return false;
  const int w = gui::ImageWidth(image), h = gui::ImageHeight(image);
  const int row = (w * 3 + 3) & ~3;
  std::string b;
  b += "BM";
  Put32(b, uint32_t(54 + row * h));
  Put32(b, 0);
  Put32(b, 54);
  Put32(b, 40);
  Put32(b, uint32_t(w));
  Put32(b, uint32_t(h));
  Put16(b, 1);
  Put16(b, 24);
  Put32(b, 0);
  Put32(b, uint32_t(row * h));
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, 0);
  Put32(b, 0);
  for (int y = h - 1; y >= 0; --y) {
    for (int x = 0; x < w; ++x) {
      const uint32_t p = px[size_t(y * w + x)];
      b += char(p & 255);
      b += char((p >> 8) & 255);
      b += char((p >> 16) & 255);
    }
    b.append(size_t(row - w * 3), '\0');
  }
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
  return std::fclose(f) == 0 && ok;
}

void Arc(double cx, double cy, double r, double from, double to, double width, int argb) {
  const int steps = 24;
  for (int i = 0; i < steps; ++i) {
    const double a1 = from + (to - from) * i / steps, a2 = from + (to - from) * (i + 1) / steps;
    gui::ThickLine(cx + r * std::cos(a1), cy - r * std::sin(a1), cx + r * std::cos(a2), cy - r * std::sin(a2),
                   width, argb);
  }
}

// The pictograms, drawn around the picture's centre (cx, cy).
void Gear(double cx, double cy) {
  for (int t = 0; t < 8; ++t) {
    const double a = t * kPi / 4;
    gui::ThickLine(cx + 13 * std::cos(a), cy + 13 * std::sin(a), cx + 20 * std::cos(a), cy + 20 * std::sin(a), 6, kInk);
  }
  Arc(cx, cy, 14, 0, 2 * kPi, 5, kInk);
  Arc(cx, cy, 5, 0, 2 * kPi, 3, kAccent);
}

void Speedometer(double cx, double cy) {
  cy += 10;
  Arc(cx, cy, 24, 0, kPi, 3, kInk);
  for (int t = 0; t <= 6; ++t) {
    const double a = t * kPi / 6;
    gui::ThickLine(cx + 18 * std::cos(a), cy - 18 * std::sin(a), cx + 22 * std::cos(a), cy - 22 * std::sin(a), 2, kInk);
  }
  gui::ThickLine(cx, cy, cx + 16 * std::cos(kPi / 3), cy - 16 * std::sin(kPi / 3), 3, kAccent);
  Arc(cx, cy, 2, 0, 2 * kPi, 3, kInk);
}

void Matrix(double cx, double cy) {
  for (int i = 0; i <= 4; ++i) {
    gui::ThickLine(cx - 20 + 10 * i, cy - 20, cx - 20 + 10 * i, cy + 20, 1.5, kInk);
    gui::ThickLine(cx - 20, cy - 20 + 10 * i, cx + 20, cy - 20 + 10 * i, 1.5, kInk);
  }
  const int dots[4][2] = {{0, 0}, {1, 2}, {2, 1}, {3, 3}};
  for (const auto& d : dots) Arc(cx - 15 + 10 * d[0], cy - 15 + 10 * d[1], 1.5, 0, 2 * kPi, 4, kAccent);
}

void Bulb(double cx, double cy) {
  Arc(cx, cy - 5, 12, -kPi / 4, 5 * kPi / 4, 3, kInk);
  gui::ThickLine(cx - 8, cy + 4, cx - 6, cy + 12, 3, kInk);
  gui::ThickLine(cx + 8, cy + 4, cx + 6, cy + 12, 3, kInk);
  gui::ThickLine(cx - 6, cy + 15, cx + 6, cy + 15, 3, kInk);
  gui::ThickLine(cx - 4, cy + 19, cx + 4, cy + 19, 3, kInk);
  for (int t = 0; t < 5; ++t) {
    const double a = kPi / 6 + t * kPi / 6;
    gui::ThickLine(cx + 17 * std::cos(a), cy - 5 - 17 * std::sin(a), cx + 23 * std::cos(a), cy - 5 - 23 * std::sin(a), 2, kAccent);
  }
}

void Servo(double cx, double cy) {
  gui::ThickLine(cx - 22, cy + 4, cx + 10, cy + 4, 16, kInk);
  gui::ThickLine(cx + 10, cy + 4, cx + 16, cy + 4, 6, kInk);
  Arc(cx - 10, cy - 6, 4, 0, 2 * kPi, 3, kAccent);
  gui::ThickLine(cx - 10, cy - 6, cx + 12, cy - 18, 4, kAccent);
  Arc(cx - 10, cy - 6, 22, kPi / 12, kPi / 3, 1.5, kInk);
}

void Speaker(double cx, double cy) {
  gui::ThickLine(cx - 18, cy - 6, cx - 18, cy + 6, 3, kInk);
  gui::ThickLine(cx - 18, cy - 6, cx - 10, cy - 6, 3, kInk);
  gui::ThickLine(cx - 18, cy + 6, cx - 10, cy + 6, 3, kInk);
  gui::ThickLine(cx - 10, cy - 6, cx, cy - 16, 3, kInk);
  gui::ThickLine(cx - 10, cy + 6, cx, cy + 16, 3, kInk);
  gui::ThickLine(cx, cy - 16, cx, cy + 16, 3, kInk);
  for (int w = 1; w <= 3; ++w) Arc(cx + 2, cy, 6.0 * w, -kPi / 4, kPi / 4, 2.5, kAccent);
}

void Table(double cx, double cy) {
  for (int r = 0; r < 5; ++r) {
    const double y = cy - 18 + 9 * r;
    gui::ThickLine(cx - 22, y, cx - 12, y, 4, kAccent);
    gui::ThickLine(cx - 6, y, cx + 22, y, 4, kInk);
  }
}

void Info(double cx, double cy) {
  Arc(cx, cy, 20, 0, 2 * kPi, 3, kInk);
  Arc(cx, cy - 10, 1, 0, 2 * kPi, 4, kAccent);
  gui::ThickLine(cx, cy - 2, cx, cy + 11, 5, kAccent);
}

struct Page {
  const char* file;
  std::function<void(double, double)> draw;
};

bool PagePicture(const Page& page, bool pressed, const std::string& folder) {
  const int image = gui::CreateImage(gui::Any, kPageW, kPageH, 24);
  if (image < 0 || !gui::StartDrawing(gui::ImageOutput(image))) return false;
  if (pressed)
    gui::GradientBox(0, 0, kPageW, kPageH, 0xFFF1B8, 0xF2C84B);
  else
    gui::GradientBox(0, 0, kPageW, kPageH, 0xF4F7FA, 0xC9D4DF);
  gui::DrawingMode(gui::DrawOutlined);
  gui::Box(0, 0, kPageW, kPageH, pressed ? 0xB8860B : 0x8A9BAD);
  page.draw(kPageW / 2.0, kPageH / 2.0);
  gui::StopDrawing();
  const std::string name = std::string(page.file) + (pressed ? "_a.bmp" : ".bmp");
  const bool ok = WriteBmp(image, folder + "/" + name);
  gui::FreeImage(image);
  return ok;
}

// A turnout seen from above, entering at the bottom: straight goes up, diverging to the right.
bool TurnoutPicture(const char* file, bool diverging, bool set, const std::string& folder) {
  const int image = gui::CreateImage(gui::Any, kTurnW, kTurnH, 24, 0xF4F4F4);
  if (image < 0 || !gui::StartDrawing(gui::ImageOutput(image))) return false;
  const int route = set ? 0xFF1E9E3A : 0xFF606060, other = 0xFFC8C8C8;
  const double x0 = 4.5, y0 = kTurnH - 1.0;
  auto straight = [&](int c, double w) { gui::ThickLine(x0, y0, x0, 1, w, c); };
  auto branch = [&](int c, double w) {
    gui::ThickLine(x0, y0, x0, 16, w, c);
    gui::ThickLine(x0, 16, kTurnW - 2.0, 2, w, c);
  };
  if (diverging) {
    straight(other, 1.5);
    branch(route, 3);
  } else {
    branch(other, 1.5);
    straight(route, 3);
  }
  gui::StopDrawing();
  const bool ok = WriteBmp(image, folder + "/" + file);
  gui::FreeImage(image);
  return ok;
}

// ---------------------------------------------------------------- menu icons (16 x 16)

constexpr int kIcon = 16;
constexpr int kIconInk = 0xFF24425E, kIconBlue = 0xFF2F7FD0, kIconSky = 0xFFBFDDF7, kIconRed = 0xFFC8372D,
              kIconBody = 0xFF3C8D3F, kIconBody2 = 0xFFD08A1E, kIconWindow = 0xFFE8F4FF;

std::vector<std::pair<double, double>> Rect(double x, double y, double w, double h) {
  return {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}};
}

void Disc(double cx, double cy, double r, int argb) {
  std::vector<std::pair<double, double>> pts;
  for (int i = 0; i < 32; ++i) pts.emplace_back(cx + r * std::cos(2 * kPi * i / 32), cy + r * std::sin(2 * kPi * i / 32));
  gui::FillPolygon(pts, argb, 0);
}

// The web: a globe with its meridians and parallels.
void WebIcon() {
  Disc(8, 8, 6.8, kIconSky);
  Arc(8, 8, 6.8, 0, 2 * kPi, 1.2, kIconBlue);
  for (double k : {0.45, 0.0}) {   // the meridians as flattened circles
    const int steps = 24;
    for (int i = 0; i < steps; ++i) {
      const double a1 = 2 * kPi * i / steps, a2 = 2 * kPi * (i + 1) / steps;
      gui::ThickLine(8 + 6.8 * k * std::cos(a1), 8 + 6.8 * std::sin(a1), 8 + 6.8 * k * std::cos(a2),
                     8 + 6.8 * std::sin(a2), 0.8, kIconBlue);
    }
  }
  gui::ThickLine(1.4, 8, 14.6, 8, 0.8, kIconBlue);
  gui::ThickLine(3, 4.2, 13, 4.2, 0.8, kIconBlue);
  gui::ThickLine(3, 11.8, 13, 11.8, 0.8, kIconBlue);
}

// A locomotive seen from the side, cab at the right, on its rail; `x` its left end, `w` its length.
void Loco(double x, double w, int body) {
  gui::FillPolygon({{x, 5.5}, {x + w - 1, 5.5}, {x + w, 6.5}, {x + w, 12}, {x, 12}}, body, 0.6);
  gui::FillPolygon(Rect(x + w - 4.2, 7, 2.6, 2.2), kIconWindow, 0);
  gui::FillPolygon(Rect(x + 1.2, 7, 2.2, 2.2), kIconWindow, 0);
  Disc(x + 2.6, 13, 1.6, kIconInk);
  Disc(x + w - 2.6, 13, 1.6, kIconInk);
}

void LocoIcon() {
  gui::ThickLine(0.5, 15, 15.5, 15, 1, kIconInk);
  Loco(1.5, 13, kIconBody);
  gui::FillPolygon(Rect(4.5, 3, 2, 2.5), kIconInk, 0);   // the exhaust
}

// A consist: two locomotives coupled.
void ConsistIcon() {
  gui::ThickLine(0.5, 15, 15.5, 15, 1, kIconInk);
  Loco(0.5, 6.8, kIconBody);
  Loco(8.7, 6.8, kIconBody2);
  gui::ThickLine(7.3, 10.5, 8.7, 10.5, 1.2, kIconInk);
}

// An accessory: a turnout with its diverging track set, and a signal beside it.
void AccessoryIcon() {
  gui::ThickLine(3, 15.5, 3, 0.5, 1.2, 0xFFA0A0A0);
  gui::ThickLine(3, 15.5, 3, 9, 2, kIconInk);
  gui::ThickLine(3, 9, 9.5, 1, 2, kIconInk);
  gui::ThickLine(13, 15.5, 13, 7, 1.2, kIconInk);
  gui::FillPolygon(Rect(10.8, 1.2, 4.4, 7.2), kIconInk, 0);
  Disc(13, 3.2, 1.3, kIconRed);
  Disc(13, 6.4, 1.3, 0xFF5A5A5A);
}

bool MenuIcon(const char* name, void (*draw)(), const std::string& folder) {
  const int image = gui::CreateImage(gui::Any, kIcon, kIcon, 32, -1);
  if (image < 0 || !gui::StartDrawing(gui::ImageOutput(image))) return false;
  draw();
  gui::StopDrawing();
  const bool ok = gui::SaveImage(image, folder + "/" + name + ".png");
  gui::FreeImage(image);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: artwork_gen <picture folder> <icon folder>\n");
    return 2;
  }
  const std::string folder = argv[1], icons = argv[2];
  gui::Init(argc, argv);
  const Page pages[] = {{"konfig", Gear}, {"fahr", Speedometer}, {"mapping", Matrix}, {"effekt", Bulb},
                        {"servo", Servo}, {"sound", Speaker},    {"cvlist", Table},   {"cvinfo", Info}};
  bool ok = true;
  for (const Page& page : pages) ok = PagePicture(page, false, folder) && PagePicture(page, true, folder) && ok;
  ok = TurnoutPicture("wg2.bmp", false, false, folder) && ok;
  ok = TurnoutPicture("wg1.bmp", false, true, folder) && ok;
  ok = TurnoutPicture("wa2.bmp", true, false, folder) && ok;
  ok = TurnoutPicture("wa1.bmp", true, true, folder) && ok;
  ok = MenuIcon("www", WebIcon, icons) && MenuIcon("thloco", LocoIcon, icons) &&
       MenuIcon("thcons", ConsistIcon, icons) && MenuIcon("thsec", AccessoryIcon, icons) && ok;
  gui::Shutdown();
  if (!ok) std::fprintf(stderr, "artwork_gen: could not write the pictures into %s and %s\n", folder.c_str(), icons.c_str());
  return ok ? 0 : 1;
}
