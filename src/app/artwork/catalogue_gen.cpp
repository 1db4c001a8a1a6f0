// Build tool: draws the command station's catalogues of the install folder:
//   xml/WexaSymbole.wsx  speedometers (frames moving the needle, each with its top
//                        speed) and function symbols (frame 0 released, 1 pressed);
//   xml/WxaLocoImg.wsx   loco pictures (steam, electric, diesel) in both sizes.
// Pictures are PNG in Base64 inside the XML, as the catalogue reader expects.
//
// Usage: catalogue_gen <xml folder>   (runs under any Qt platform, offscreen too)

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "gui/gui.h"
#include "platform/atomic_file.h"
#include "platform/base64.h"

namespace {

constexpr double kPi = 3.14159265358979;
constexpr int kInk = 0xFF303840;
constexpr int kLit = 0xFFE8A000;

std::string PngBase64(int image) {
  std::string png;
  gui::SaveImageToMemory(image, &png);
  gui::FreeImage(image);
  return Base64_Encode(png);
}

void Arc(double cx, double cy, double r, double from, double to, double width, int argb) {
  const int steps = 24;
  for (int i = 0; i < steps; ++i) {
    const double a1 = from + (to - from) * i / steps, a2 = from + (to - from) * (i + 1) / steps;
    gui::ThickLine(cx + r * std::cos(a1), cy - r * std::sin(a1), cx + r * std::cos(a2), cy - r * std::sin(a2), width,
                   argb);
  }
}

void Disc(double cx, double cy, double r, int argb) {
  std::vector<std::pair<double, double>> p;
  for (int i = 0; i < 24; ++i) p.emplace_back(cx + r * std::cos(i * kPi / 12), cy + r * std::sin(i * kPi / 12));
  gui::FillPolygon(p, argb, 0);
}

void Rect(double x, double y, double w, double h, int argb) {
  gui::FillPolygon({{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, argb, 0);
}

// ------------------------------------------------------------------ speedometers
// 128 x 128: a dial from 0 to vmax, the needle at `fraction` of it.
std::string Speedometer(int vmax, double fraction) {
  const int image = gui::CreateImage(gui::Any, 128, 128, 24, 0x202428);
  gui::StartDrawing(gui::ImageOutput(image));
  const double cx = 64, cy = 68;
  Disc(cx, cy, 58, 0xFFF4F4EE);
  Arc(cx, cy, 58, 0, 2 * kPi, 3, 0xFF8090A0);
  const double from = 1.25 * kPi, span = 1.5 * kPi;  // clockwise from lower left to lower right
  for (int t = 0; t <= 10; ++t) {
    const double a = from - span * t / 10;
    const double inner = t % 2 == 0 ? 40 : 46;
    gui::ThickLine(cx + inner * std::cos(a), cy - inner * std::sin(a), cx + 52 * std::cos(a), cy - 52 * std::sin(a),
                   t % 2 == 0 ? 3 : 1.5, kInk);
  }
  Arc(cx, cy, 49, from - span * 0.8, from - span, 4, 0xFFD02020);
  gui::DrawingMode(gui::DrawTransparent);
  const std::string label = std::to_string(vmax);
  gui::DrawText(int(cx) - gui::TextWidth(label) / 2, int(cy) + 18, label, 0x303840);
  const double a = from - span * fraction;
  gui::ThickLine(cx, cy, cx + 44 * std::cos(a), cy - 44 * std::sin(a), 3, 0xFFD02020);
  Disc(cx, cy, 6, kInk);
  gui::StopDrawing();
  return PngBase64(image);
}

// ------------------------------------------------------------------ function symbols
// Drawn at 50 x 30; `on` lights the symbol's accent (the pressed frame).
using Glyph = std::function<void(bool on)>;

void Headlight(bool on) {
  Arc(18, 15, 9, kPi / 2, 3 * kPi / 2, 3, kInk);
  gui::ThickLine(18, 6, 18, 24, 3, kInk);
  for (int i = -1; i <= 1; ++i) gui::ThickLine(24, 15 + 6 * i, 38, 15 + 8 * i, 2.5, on ? kLit : 0xFFB0B0B0);
}
void RearLight(bool on) {
  Rect(12, 8, 26, 14, kInk);
  Disc(19, 15, 4, on ? 0xFFE02020 : 0xFF808080);
  Disc(31, 15, 4, on ? 0xFFE02020 : 0xFF808080);
}
void HighBeam(bool on) {
  Headlight(false);
  for (int i = -1; i <= 1; ++i) gui::ThickLine(24, 15 + 6 * i, 44, 15 + 6 * i, 2.5, on ? kLit : 0xFFB0B0B0);
}
void CabLight(bool on) {
  gui::ThickLine(10, 25, 25, 6, 2.5, kInk);
  gui::ThickLine(25, 6, 40, 25, 2.5, kInk);
  gui::ThickLine(10, 25, 40, 25, 2.5, kInk);
  Disc(25, 17, 4, on ? kLit : 0xFFB0B0B0);
}
void InteriorLight(bool on) {
  Rect(8, 9, 34, 14, kInk);
  for (int w = 0; w < 4; ++w) Rect(11 + 8 * w, 12, 5, 6, on ? kLit : 0xFFB0B0B0);
}
void Horn(bool on) {
  gui::FillPolygon({{12, 12}, {20, 12}, {34, 5}, {34, 25}, {20, 18}, {12, 18}}, kInk, 0);
  if (on) for (int w = 1; w <= 2; ++w) Arc(36, 15, 4.0 * w, -kPi / 4, kPi / 4, 2, kLit);
}
void Whistle(bool on) {
  Rect(14, 12, 22, 8, kInk);
  Rect(20, 6, 4, 6, kInk);
  if (on) for (int i = 0; i < 3; ++i) Arc(22 + 4 * i, 4, 2.5, 0, kPi, 1.5, kLit);
}
void Bell(bool on) {
  gui::FillPolygon({{17, 22}, {19, 10}, {25, 6}, {31, 10}, {33, 22}}, kInk, 0);
  Disc(25, 24, 2.5, on ? kLit : kInk);
  if (on) {
    Arc(25, 15, 13, -kPi / 6, kPi / 6, 1.5, kLit);
    Arc(25, 15, 13, 5 * kPi / 6, 7 * kPi / 6, 1.5, kLit);
  }
}
void Coupler(bool on) {
  Rect(6, 12, 14, 6, kInk);
  Rect(30, 12, 14, 6, kInk);
  gui::ThickLine(20, 15, on ? 23 : 30, 15, 3, on ? kLit : kInk);
}
void Smoke(bool on) {
  Rect(20, 18, 10, 8, kInk);
  const int c = on ? 0xFF909090 : 0xFFC8C8C8;
  Disc(25, 12, 4, c);
  Disc(30, 7, 5, c);
  Disc(37, 5, 4, c);
}
void Shunting(bool on) {
  gui::ThickLine(8, 22, 42, 22, 2, kInk);
  Rect(14, 10, 20, 10, on ? kLit : kInk);
  gui::ThickLine(20, 5, 28, 5, 2, kInk);
}
void MomentumOff(bool on) {
  gui::ThickLine(8, 24, 28, 8, 3, kInk);
  gui::ThickLine(28, 8, 42, 8, 3, kInk);
  if (on) gui::ThickLine(10, 6, 40, 26, 3, 0xFFD02020);
}
void Fan(bool on) {
  for (int b = 0; b < 3; ++b) {
    const double a = b * 2 * kPi / 3 + (on ? 0.5 : 0);
    gui::ThickLine(25, 15, 25 + 11 * std::cos(a), 15 + 11 * std::sin(a), 5, on ? kLit : kInk);
  }
  Disc(25, 15, 3, kInk);
}
void Pantograph(bool on) {
  const double top = on ? 4 : 12;
  gui::ThickLine(14, 26, 40, 26, 3, kInk);
  gui::ThickLine(20, 24, 30, top + 6, 2, kInk);
  gui::ThickLine(30, top + 6, 22, top, 2, kInk);
  gui::ThickLine(14, top, 36, top, 2.5, on ? kLit : kInk);
}
void BrakeSqueal(bool on) {
  Arc(25, 15, 9, 0, 2 * kPi, 3, kInk);
  Rect(35, 10, 4, 10, kInk);
  if (on) for (int i = 0; i < 3; ++i) gui::ThickLine(42, 8 + 7 * i, 47, 6 + 7 * i, 1.5, kLit);
}
void SoundOnOff(bool on) {
  gui::FillPolygon({{10, 11}, {16, 11}, {24, 4}, {24, 26}, {16, 19}, {10, 19}}, kInk, 0);
  if (on) for (int w = 1; w <= 3; ++w) Arc(26, 15, 4.0 * w, -kPi / 4, kPi / 4, 2, kLit);
  else gui::ThickLine(30, 8, 42, 22, 2.5, 0xFFD02020);
}
void Mute(bool on) {
  gui::FillPolygon({{10, 11}, {16, 11}, {24, 4}, {24, 26}, {16, 19}, {10, 19}}, kInk, 0);
  gui::ThickLine(30, 9, 40, 21, 2.5, on ? 0xFFD02020 : 0xFF909090);
  gui::ThickLine(40, 9, 30, 21, 2.5, on ? 0xFFD02020 : 0xFF909090);
}
void Door(bool on) {
  Rect(16, 4, 18, 24, kInk);
  Rect(19, 7, 12, 18, on ? kLit : 0xFFD8D8D8);
  Disc(28, 16, 1.5, kInk);
}
void Compressor(bool on) {
  Rect(12, 10, 18, 14, kInk);
  Arc(36, 15, 6, 0, 2 * kPi, 2.5, on ? kLit : kInk);
  gui::ThickLine(30, 15, 30, 15, 2, kInk);
}
void Announcement(bool on) {
  Rect(20, 5, 10, 14, kInk);
  Arc(25, 14, 9, kPi, 2 * kPi, 2, kInk);
  gui::ThickLine(25, 23, 25, 27, 2, kInk);
  if (on) Arc(25, 12, 14, -kPi / 5, kPi / 5, 1.5, kLit);
}
void Pump(bool on) {
  Rect(14, 6, 10, 20, kInk);
  gui::ThickLine(24, 10, 38, 10, 3, kInk);
  if (on) for (int i = 0; i < 3; ++i) Disc(40, 14 + 5 * i, 1.8, 0xFF3080E0);
}
void Steam(bool on) {
  Rect(10, 14, 26, 10, kInk);
  if (on) for (int i = 0; i < 3; ++i) Disc(38 + 3 * i, 12 - 2 * i, 3, 0xFFC8C8C8);
}

std::string Symbol(const Glyph& glyph, bool on) {
  const int image = gui::CreateImage(gui::Any, 50, 30, 24, on ? 0xF2F2C0 : 0xFFFFFF);
  gui::StartDrawing(gui::ImageOutput(image));
  glyph(on);
  gui::StopDrawing();
  return PngBase64(image);
}

// ------------------------------------------------------------------ loco pictures
struct Loco {
  int num;
  const char* name;
  const char* group;
  int era;
  const char* engine;
  const char* part;
  int body;
  int trim;
};

void Wheel(double x, double y, double r) {
  Disc(x, y, r, kInk);
  Disc(x, y, r * 0.45, 0xFF9098A0);
}

void DrawLoco(const Loco& l) {
  gui::GradientBox(0, 0, 279, 92, 0xDCEBF7, 0xF7F7F2);
  Rect(0, 80, 279, 3, 0xFF7A6A58);
  Rect(0, 86, 279, 6, 0xFF9A8A78);
  const int body = int(0xFF000000u | unsigned(l.body)), trim = int(0xFF000000u | unsigned(l.trim));
  if (l.engine[0] == 'S') {
    Rect(60, 36, 140, 30, body);               // boiler
    Rect(200, 20, 46, 46, body);               // cab
    Rect(206, 26, 16, 14, 0xFFDCEBF7);         // cab window
    Rect(78, 16, 14, 20, body);                // chimney
    Rect(120, 26, 18, 10, trim);               // dome
    Rect(40, 62, 210, 8, trim);                // running board
    gui::FillPolygon({{40, 70}, {56, 70}, {56, 78}, {30, 78}}, kInk, 0);
    for (int w = 0; w < 3; ++w) Wheel(110 + 36 * w, 72, 12);
    Wheel(70, 75, 8);
    Wheel(230, 75, 8);
    gui::ThickLine(110, 74, 182, 74, 3, 0xFFB0B0B0);
  } else {
    const bool electric = l.engine[0] == 'E';
    Rect(34, 28, 212, 36, body);
    Rect(34, 56, 212, 6, trim);
    for (int w = 0; w < 4; ++w) Rect(64 + 42 * w, 34, 22, 12, 0xFFDCEBF7);
    gui::FillPolygon({{34, 28}, {22, 40}, {22, 64}, {34, 64}}, body, 0);
    gui::FillPolygon({{246, 28}, {258, 40}, {258, 64}, {246, 64}}, body, 0);
    Rect(24, 40, 8, 10, 0xFFDCEBF7);
    Rect(248, 40, 8, 10, 0xFFDCEBF7);
    if (electric) {
      gui::ThickLine(90, 28, 110, 12, 2, kInk);
      gui::ThickLine(110, 12, 96, 6, 2, kInk);
      gui::ThickLine(84, 6, 108, 6, 3, kInk);
      gui::ThickLine(190, 28, 170, 12, 2, kInk);
      gui::ThickLine(170, 12, 184, 6, 2, kInk);
      gui::ThickLine(172, 6, 196, 6, 3, kInk);
    } else {
      Rect(120, 20, 40, 8, trim);   // exhaust hood
      Rect(136, 14, 6, 6, kInk);
    }
    for (double bx : {70.0, 210.0}) {
      Rect(bx - 28, 66, 56, 8, kInk);
      Wheel(bx - 16, 75, 8);
      Wheel(bx + 16, 75, 8);
    }
  }
}

std::string LocoPicture(const Loco& l, int w, int h) {
  const int image = gui::CreateImage(gui::Any, 279, 92, 24, 0xFFFFFF);
  gui::StartDrawing(gui::ImageOutput(image));
  DrawLoco(l);
  gui::StopDrawing();
  if (w != 279 || h != 92) gui::ResizeImage(image, w, h);
  return PngBase64(image);
}

bool Write(const std::string& path, const std::string& text) {
  std::string error;
  if (WriteFileAtomic(path, text, &error)) return true;
  std::fprintf(stderr, "catalogue_gen: %s: %s\n", path.c_str(), error.c_str());
  return false;
}

std::string SymbolCatalogue() {
  std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<WexaSymbols>\n";
  x += "  <FileInfo Num=\"1\" Code=\"WXA.Symbols\" Name=\"Vantor Symbole\" Date=\"14.12.2026\" Version=\"03.01.0001\"/>\n";
  const int speeds[] = {80, 120, 160, 200, 250};
  for (int i = 0; i < 5; ++i) {
    x += "  <Icon Num=\"" + std::to_string(i + 1) + "\" Type=\"Tacho\" Group=\"Tacho\" Mode=\"0\">\n";
    const int frames = 6;
    for (int f = 0; f < frames; ++f) {
      x += "    <Frame Idx=\"" + std::to_string(f) + "\" VMax=\"" + std::to_string(speeds[i]) + "\"><File Name=\"tacho" +
           std::to_string(speeds[i]) + "_" + std::to_string(f) + "\" Type=\"png\"><Image Png64=\"" +
           Speedometer(speeds[i], double(f) / (frames - 1)) + "\"/></File></Frame>\n";
    }
    x += "  </Icon>\n";
  }
  const struct {
    const char* name;
    Glyph glyph;
  } symbols[] = {{"headlight", Headlight}, {"rearlight", RearLight},   {"highbeam", HighBeam},
                 {"cablight", CabLight},   {"interior", InteriorLight}, {"horn", Horn},
                 {"whistle", Whistle},     {"bell", Bell},             {"coupler", Coupler},
                 {"smoke", Smoke},         {"shunting", Shunting},     {"momentum", MomentumOff},
                 {"fan", Fan},             {"pantograph", Pantograph}, {"brake", BrakeSqueal},
                 {"sound", SoundOnOff},    {"mute", Mute},             {"door", Door},
                 {"compressor", Compressor}, {"announce", Announcement}, {"pump", Pump},
                 {"steam", Steam}};
  int num = 1;
  for (const auto& s : symbols) {
    x += "  <Icon Num=\"" + std::to_string(num++) + "\" Type=\"Fx\" Group=\"Fx\" Mode=\"1\">\n";
    for (int f = 0; f < 2; ++f)
      x += "    <Frame Idx=\"" + std::to_string(f) + "\"><File Name=\"" + s.name + "_" + std::to_string(f) +
           "\" Type=\"png\"><Image Png64=\"" + Symbol(s.glyph, f == 1) + "\"/></File></Frame>\n";
    x += "  </Icon>\n";
  }
  x += "</WexaSymbols>\n";
  return x;
}

std::string LocoCatalogue() {
  std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<WexaLocoImages>\n";
  x += "  <FileInfo Num=\"1\" Code=\"WXA.LocoImg\" Name=\"Vantor Lokbilder\" Date=\"14.12.2026\" Version=\"03.01.0003\"/>\n";
  const Loco locos[] = {
      {1, "Dampflok schwarz", "Dampf", 3, "S", "V-1001", 0x2A2A2A, 0xB02020},
      {2, "Dampflok grün", "Dampf", 2, "S", "V-1002", 0x2E5E3A, 0xC8A040},
      {3, "Ellok rot", "Elektro", 4, "E", "V-2001", 0xB82828, 0xE8E8E8},
      {4, "Ellok blau", "Elektro", 3, "E", "V-2002", 0x2850A0, 0xD8D8D8},
      {5, "Diesellok rot-weiß", "Diesel", 4, "D", "V-3001", 0xC03030, 0xF0F0F0},
      {6, "Diesellok gelb", "Diesel", 5, "D", "V-3002", 0xE8C020, 0x404040},
  };
  for (const Loco& l : locos) {
    const std::string id = std::to_string(l.num);
    x += "  <LocoImg Num=\"" + id + "\" Name=\"" + l.name + "\" Group=\"" + l.group + "\" Epoche=\"" +
         std::to_string(l.era) + "\" Engine=\"" + l.engine + "\" PartNum=\"" + l.part + "\" Source=\"Vantor\">\n";
    x += "    <Image Type=\"Png279x092\" File=\"img\\loco" + id + ".2.png\" Png64=\"" + LocoPicture(l, 279, 92) + "\"/>\n";
    x += "    <Image Type=\"Png150x050\" File=\"img\\loco" + id + ".1.png\" Png64=\"" + LocoPicture(l, 150, 50) + "\"/>\n";
    x += "  </LocoImg>\n";
  }
  x += "</WexaLocoImages>\n";
  return x;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: catalogue_gen <xml folder>\n");
    return 2;
  }
  const std::string folder = argv[1];
  gui::Init(argc, argv);
  const bool ok = Write(folder + "/WexaSymbole.wsx", SymbolCatalogue()) &&
                  Write(folder + "/WxaLocoImg.wsx", LocoCatalogue());
  gui::Shutdown();
  return ok ? 0 : 1;
}
