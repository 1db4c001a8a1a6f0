// Drawing on a canvas gadget or an off-screen image: one target at a time.
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>

#include "gui/canvas_widget.h"

namespace gui {
using namespace detail;
namespace {
// State of the one drawing session. The painter is begun on target. canvas is set only when target
// is a canvas buffer, so StopDrawing knows to repaint it. A new Drawing resets mode and colours to
// these defaults.
struct Drawing {
  QPainter painter;
  QImage* target = nullptr;
  CanvasWidget* canvas = nullptr;
  int mode = DrawDefault;
  int front = 0xFFFFFF;
  int back = 0x000000;
  QFont font;
};
// Null while nothing is being drawn; every public call checks it before touching the painter.
Drawing* g_draw = nullptr;

// With DrawAlphaBlend the colour's top byte is its opacity; otherwise colours are opaque.
QColor C(int colour) {
  QColor c = Colour(colour);
  // For example, 0x80FF0000 draws red at alpha 128 under DrawAlphaBlend; without the flag, the
  // alpha from Colour is kept.
  if (g_draw && (g_draw->mode & DrawAlphaBlend)) c.setAlpha((uint32_t(colour) >> 24) & 255);
  return c;
}
// Callers test g_draw first, so this never returns null where it is used.
QPainter* P() { return g_draw ? &g_draw->painter : nullptr; }
// 0xAARRGGBB for the vector calls; an alpha byte of 0 means opaque.
QColor Argb(int argb) {
  QColor c = Colour(argb);
  int a = (uint32_t(argb) >> 24) & 255;
  // An alpha byte of 0 becomes 255, so a plain 0xRRGGBB value draws opaque, while 0x80RRGGBB draws
  // at about half opacity.
  c.setAlpha(a == 0 ? 255 : a);
  return c;
}
}  // namespace

// StartDrawing dispatches on the kind: 1 means a canvas gadget and 2 means an image.
Output CanvasOutput(int gadget) { return Output{1, gadget}; }
Output ImageOutput(int image) { return Output{2, image}; }

bool StartDrawing(Output out) {
  // Only one painter may be active, so any open session is ended first.
  if (g_draw) StopDrawing();
  QImage* target = nullptr;
  CanvasWidget* canvas = nullptr;
  if (out.kind == 1) {
    canvas = CanvasOf(out.number);
    if (canvas) {
      // After a resize, the buffer is re-cut to the widget's size from its top-left corner. An
      // empty widget keeps its old buffer, so it can still be drawn on.
      if (canvas->buffer.size() != canvas->size() && !canvas->size().isEmpty())
        canvas->buffer = canvas->buffer.copy(0, 0, canvas->width(), canvas->height());
      target = &canvas->buffer;
    }
  } else if (out.kind == 2) {
    target = FindImage(out.number);
  }
  // Returns false, with no session left open, for an unknown number or a null image; a painter
  // that fails to begin below has the same result.
  if (!target || target->isNull()) return false;
  g_draw = new Drawing;
  g_draw->target = target;
  g_draw->canvas = canvas;
  g_draw->font = DefaultGadgetFont();
  if (!g_draw->painter.begin(target)) {
    delete g_draw;
    g_draw = nullptr;
    return false;
  }
  g_draw->painter.setFont(g_draw->font);
  return true;
}

void StopDrawing() {
  if (!g_draw) return;
  // The painter ends before update so that the repaint shows the finished buffer.
  g_draw->painter.end();
  if (g_draw->canvas) g_draw->canvas->update();
  delete g_draw;
  g_draw = nullptr;
}

// Replaces every flag at once; the flags are not added one at a time.
void DrawingMode(int mode) { if (g_draw) g_draw->mode = mode; }
void DrawingFont(int font) {
  if (!g_draw) return;
  g_draw->font = FontOf(font);
  g_draw->painter.setFont(g_draw->font);
}
void FrontColor(int colour) { if (g_draw) g_draw->front = colour; }
void BackColor(int colour) { if (g_draw) g_draw->back = colour; }

void Plot(int x, int y, int colour) {
  if (!g_draw) return;
  if (g_draw->mode & DrawAlphaBlend) {
    P()->setPen(C(colour));
    P()->drawPoint(x, y);
  } else if (g_draw->target->rect().contains(x, y)) {
    // A direct pixel write with alpha forced to 0xFF. It is bounded only by the target rectangle
    // and is not limited by ClipOutput.
    g_draw->target->setPixel(x, y, 0xFF000000u | uint32_t(colour & 0xFFFFFF));
  }
}

int Point(int x, int y) {
  // Returns 0 outside the target or without a session, the same as a black pixel.
  if (!g_draw || !g_draw->target->rect().contains(x, y)) return 0;
  return int(g_draw->target->pixel(x, y) & 0xFFFFFF);
}

void Line(int x, int y, int width, int height, int colour) {
  if (!g_draw || (width == 0 && height == 0)) return;
  // The extents are signed and count the start pixel. Line(10,5,4,0) ends at x=13, and a width of
  // -4 ends at x=7.
  int x2 = x + width + (width > 0 ? -1 : width < 0 ? 1 : 0);
  int y2 = y + height + (height > 0 ? -1 : height < 0 ? 1 : 0);
  LineXY(x, y, x2, y2, colour);
}

void LineXY(int x1, int y1, int x2, int y2, int colour) {
  if (!g_draw) return;
  // Antialiasing is off so lines land on exact pixels.
  P()->setRenderHint(QPainter::Antialiasing, false);
  P()->setPen(QPen(C(colour), 1));
  P()->drawLine(x1, y1, x2, y2);
}

void Box(int x, int y, int width, int height, int colour) {
  if (!g_draw || width <= 0 || height <= 0) return;
  P()->setRenderHint(QPainter::Antialiasing, false);
  if (g_draw->mode & DrawOutlined) {
    P()->setPen(QPen(C(colour), 1));
    P()->setBrush(Qt::NoBrush);
    // A 1-pixel pen on a (width-1, height-1) rectangle keeps the outline inside width×height,
    // matching the filled case.
    P()->drawRect(x, y, width - 1, height - 1);
  } else {
    P()->fillRect(x, y, width, height, C(colour));
  }
}

void RoundBox(int x, int y, int width, int height, int rx, int ry, int colour) {
  if (!g_draw || width <= 0 || height <= 0) return;
  P()->setRenderHint(QPainter::Antialiasing, true);
  if (g_draw->mode & DrawOutlined) {
    P()->setPen(QPen(C(colour), 1));
    P()->setBrush(Qt::NoBrush);
    // The half-pixel offset centres the antialiased 1-pixel stroke on pixel centres.
    P()->drawRoundedRect(QRectF(x + 0.5, y + 0.5, width - 1, height - 1), rx, ry);
  } else {
    P()->setPen(Qt::NoPen);
    P()->setBrush(C(colour));
    P()->drawRoundedRect(QRectF(x, y, width, height), rx, ry);
  }
}

void Ellipse(int x, int y, int radiusX, int radiusY, int colour) {
  if (!g_draw) return;
  P()->setRenderHint(QPainter::Antialiasing, true);
  if (g_draw->mode & DrawOutlined) {
    P()->setPen(QPen(C(colour), 1));
    P()->setBrush(Qt::NoBrush);
  } else {
    P()->setPen(Qt::NoPen);
    P()->setBrush(C(colour));
  }
  // x and y give the centre, and the radii extend from it.
  P()->drawEllipse(QPointF(x, y), radiusX, radiusY);
}

void Circle(int x, int y, int radius, int colour) { Ellipse(x, y, radius, radius, colour); }

void GradientBox(int x, int y, int width, int height, int topColour, int bottomColour) {
  if (!g_draw || width <= 0 || height <= 0) return;
  // A vertical gradient from y to y+height. The colours come straight from Colour, so
  // DrawAlphaBlend does not apply.
  QLinearGradient grad(0, y, 0, y + height);
  grad.setColorAt(0, Colour(topColour));
  grad.setColorAt(1, Colour(bottomColour));
  P()->fillRect(x, y, width, height, grad);
}

// y is the top of the text box and the baseline sits at y+ascent. A negative backColour uses
// BackColor. The return is the x after the text, for example 10 plus an advance of 42 gives 52, so
// calls can be chained.
int DrawText(int x, int y, const std::string& text, int colour, int backColour) {
  if (!g_draw) return x;
  QString t = Q(text);
  QFontMetrics fm(g_draw->font);
  int w = fm.horizontalAdvance(t);
  if (!(g_draw->mode & DrawTransparent))
    P()->fillRect(x, y, w, fm.height(), C(backColour < 0 ? g_draw->back : backColour));
  P()->setPen(C(colour));
  P()->drawText(x, y + fm.ascent(), t);
  return x + w;
}

int TextWidth(const std::string& text) {
  // Without a session, the text is measured with font -1 through MeasureTextWidth.
  return g_draw ? QFontMetrics(g_draw->font).horizontalAdvance(Q(text)) : MeasureTextWidth(-1, text);
}
int TextHeight(const std::string& text) {
  return g_draw ? QFontMetrics(g_draw->font).height() : MeasureTextHeight(-1, text);
}

void DrawImage(int image, int x, int y, int width, int height) {
  QImage* i = FindImage(image);
  if (!g_draw || !i) return;
  P()->setRenderHint(QPainter::SmoothPixmapTransform, true);
  // A negative width or height takes the image's own; other sizes scale the image smoothly.
  QRect r(x, y, width < 0 ? i->width() : width, height < 0 ? i->height() : height);
  P()->drawImage(r, *i);
}

void DrawAlphaImage(int image, int x, int y, int alpha) {
  QImage* i = FindImage(image);
  if (!g_draw || !i) return;
  // Alpha is clamped to 0..255, so 128 gives about 0.5. Opacity is restored to 1 afterwards so
  // later calls are unaffected.
  P()->setOpacity(std::clamp(alpha, 0, 255) / 255.0);
  P()->drawImage(x, y, *i);
  P()->setOpacity(1.0);
}

void ClipOutput(int x, int y, int width, int height) {
  // The clip lasts until UnclipOutput or the end of the painter in StopDrawing.
  if (g_draw) P()->setClipRect(x, y, width, height);
}
void UnclipOutput() {
  if (g_draw) P()->setClipping(false);
}
int OutputWidth() { return g_draw ? g_draw->target->width() : 0; }
int OutputHeight() { return g_draw ? g_draw->target->height() : 0; }

void FillPolygon(const std::vector<std::pair<double, double>>& points, int argb, double outline) {
  if (!g_draw || points.size() < 3) return;
  QColor c = Argb(argb);
  QPolygonF poly;
  for (const auto& [x, y] : points) poly << QPointF(x, y);
  P()->setRenderHint(QPainter::Antialiasing, true);
  P()->setPen(outline > 0 ? QPen(c, outline, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin) : QPen(Qt::NoPen));
  P()->setBrush(c);
  // drawPolygon uses odd-even fill by default. The outline, when wanted, is the pen's round-joined
  // stroke in the same colour.
  P()->drawPolygon(poly);
  // Only the brush is reset, and the pen stays as set here.
  P()->setBrush(Qt::NoBrush);
}

void ThickLine(double x1, double y1, double x2, double y2, double width, int argb) {
  if (!g_draw) return;
  QColor c = Argb(argb);
  P()->setRenderHint(QPainter::Antialiasing, true);
  // Round caps extend each end by half the width.
  P()->setPen(QPen(c, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  P()->drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

}  // namespace gui
