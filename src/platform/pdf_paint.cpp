// Painting a laid-out PDF document with Qt's PDF writer, and measuring texts
// with the same fonts on the same kind of device, so a cell that was measured
// to fit is painted to fit.
#include <QBuffer>
#include <QByteArray>
#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <memory>

#include "platform/pdf_kit.h"

namespace {

constexpr int kDotsPerInch = 1200;
constexpr double kLineWidthMm = 0.2;

double Dots(double mm) { return mm * kDotsPerInch / 25.4; }

// Arial is drawn as its metric twin, which Debian ships (fonts-liberation2).
QFont FontFor(const PdfFont& font) {
  const QString family = QString::fromStdString(font.family);
  const bool arial = family.compare("Arial", Qt::CaseInsensitive) == 0 ||
                     family.compare("Helvetica", Qt::CaseInsensitive) == 0;
  QFont f(arial ? QString("Liberation Sans") : family);
  if (arial) f.setFamilies({QString("Liberation Sans"), family});
  f.setPointSizeF(font.points);
  f.setBold(font.bold);
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

void Prepare(QPdfWriter& writer) {
  writer.setResolution(kDotsPerInch);
  writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                                   QPageLayout::Millimeter));
}

// A writer that is never painted on, only asked for its font metrics.
struct MeasureDevice {
  QByteArray bytes;
  QBuffer buffer{&bytes};
  QPdfWriter writer{&buffer};
  MeasureDevice() { Prepare(writer); }
};

void PaintCell(QPainter& painter, const PdfItem& item) {
  const QRectF box(Dots(item.x), Dots(item.y), Dots(item.w), Dots(item.h));
  if (item.border) {
    painter.setPen(QPen(Qt::black, Dots(kLineWidthMm)));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(box);
  }
  if (item.text.empty()) return;
  painter.setFont(FontFor(item.font));
  painter.setPen(QColor::fromRgb(QRgb(item.color)));
  const QRectF inner = box.adjusted(Dots(PdfDocument::kCellMargin), 0, -Dots(PdfDocument::kCellMargin), 0);
  const Qt::Alignment horizontal = item.align == 'R' ? Qt::AlignRight : item.align == 'C' ? Qt::AlignHCenter
                                                                                           : Qt::AlignLeft;
  painter.drawText(inner, int(horizontal | Qt::AlignVCenter) | Qt::TextSingleLine | Qt::TextDontClip,
                   QString::fromStdString(item.text));
}

}  // namespace

PdfMeasure Pdf_FontMeasure() {
  auto device = std::make_shared<MeasureDevice>();
  return [device](const PdfFont& font, const std::string& text) {
    const QFontMetricsF metrics(FontFor(font), &device->writer);
    return metrics.horizontalAdvance(QString::fromStdString(text)) * 25.4 / kDotsPerInch;
  };
}

bool Pdf_Render(const PdfDocument& doc, const std::string& title, std::string* bytes, std::string* error) {
  if (!doc.Closed() || doc.PageCount() < 1) {
    if (error) *error = "document not closed or without pages";
    return false;
  }
  QByteArray out;
  QBuffer buffer(&out);
  if (!buffer.open(QIODevice::WriteOnly)) {
    if (error) *error = "no memory buffer";
    return false;
  }
  {
    QPdfWriter writer(&buffer);
    Prepare(writer);
    writer.setCreator("WVT");
    writer.setTitle(QString::fromStdString(title));
    QPainter painter;
    if (!painter.begin(&writer)) {
      if (error) *error = "the PDF writer did not start";
      return false;
    }
    // Pictures keep their pixels (deflated) instead of being recompressed as JPEG.
    painter.setRenderHint(QPainter::LosslessImageRendering);
    int page = 1;
    for (const PdfItem& item : doc.Items()) {
      for (; page < item.page; ++page)
        if (!writer.newPage()) {
          if (error) *error = "no new page";
          return false;
        }
      if (item.kind == PdfItem::Cell) {
        PaintCell(painter, item);
      } else {
        QImage image;
        if (!image.loadFromData(reinterpret_cast<const uchar*>(item.png.data()), int(item.png.size()), "PNG")) {
          if (error) *error = "picture " + item.name + " is no PNG";
          return false;
        }
        painter.drawImage(QRectF(Dots(item.x), Dots(item.y), Dots(item.w), Dots(item.h)), image);
      }
    }
    for (; page < doc.PageCount(); ++page) writer.newPage();
    if (!painter.end()) {
      if (error) *error = "the PDF writer did not finish";
      return false;
    }
  }
  bytes->assign(out.constData(), size_t(out.size()));
  return true;
}
