// Layout of a PDF document: pages, positions, cells and pictures as items.
#include "platform/pdf_kit.h"

#include <utility>

namespace {

// Byte offsets where the characters of a UTF-8 text end (a continuation byte
// never ends one).
std::vector<size_t> CharacterEnds(const std::string& text) {
  std::vector<size_t> ends;
  for (size_t i = 1; i <= text.size(); ++i)
    if (i == text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) ends.push_back(i);
  return ends;
}

void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
  if (from.empty()) return;
  for (size_t pos = text.find(from); pos != std::string::npos; pos = text.find(from, pos + to.size()))
    text.replace(pos, from.size(), to);
}

}  // namespace

PdfDocument::PdfDocument(PdfMeasure measure) : measure_(std::move(measure)) {}

void PdfDocument::SetFont(const std::string& family, const std::string& style, double points) {
  font_.family = family;
  font_.bold = style.find('B') != std::string::npos;
  font_.points = points;
}

void PdfDocument::SetTextColor(int red, int green, int blue) {
  color_ = (uint32_t(red & 255) << 16) | (uint32_t(green & 255) << 8) | uint32_t(blue & 255);
}

void PdfDocument::RunPageProcedure(const std::function<void()>& procedure) {
  if (!procedure) return;
  const PdfFont font = font_;
  const uint32_t color = color_;
  procedure();
  font_ = font;
  color_ = color;
}

void PdfDocument::AddPage() {
  if (closed_) return;
  if (page_ > 0) RunPageProcedure(footer_);
  ++page_;
  x_ = kLeftMargin;
  y_ = kTopMargin;
  RunPageProcedure(header_);
}

void PdfDocument::SetXY(double x, double y) {
  x_ = x;
  y_ = y < 0 ? kPageHeight + y : y;
}

PdfItem* PdfDocument::NewItem(PdfItem::Kind kind, double x, double y, double w, double h) {
  if (closed_ || page_ == 0) return nullptr;
  PdfItem& item = items_.emplace_back();
  item.kind = kind;
  item.page = page_;
  item.x = x;
  item.y = y;
  item.w = w;
  item.h = h;
  return &item;
}

void PdfDocument::Cell(const std::string& text, double w, double h, bool border, int next, char align) {
  PdfItem* item = NewItem(PdfItem::Cell, x_, y_, w, h);
  if (!item) return;
  item->text = text;
  item->font = font_;
  item->color = color_;
  item->border = border;
  item->align = align;
  if (next == 0) {
    x_ += w;
  } else {
    y_ += h;
    if (next == 1) x_ = kLeftMargin;
  }
}

size_t PdfDocument::FitLength(const std::string& text, double w) const {
  const std::vector<size_t> ends = CharacterEnds(text);
  const double room = w - 2 * kCellMargin;
  // Widths grow with every character: find the longest fitting beginning by halving.
  size_t lo = 0, hi = ends.size();
  while (lo < hi) {
    const size_t mid = (lo + hi + 1) / 2;
    if (measure_(font_, text.substr(0, ends[mid - 1])) <= room) lo = mid;
    else hi = mid - 1;
  }
  if (lo == 0 && !ends.empty()) lo = 1;
  return lo == 0 ? 0 : ends[lo - 1];
}

std::string PdfDocument::FitCell(const std::string& text, double w, double h, bool border, int next, char align) {
  const size_t cut = FitLength(text, w);
  Cell(text.substr(0, cut), w, h, border, next, align);
  return text.substr(cut);
}

void PdfDocument::Picture(const std::string& name, const std::string& png, double x, double y, double w,
                          double h) {
  if (PdfItem* item = NewItem(PdfItem::Picture, x, y, w, h)) {
    item->name = name;
    item->png = png;
  }
}

void PdfDocument::Close() {
  if (closed_) return;
  if (page_ > 0) RunPageProcedure(footer_);
  closed_ = true;
  const std::string count = std::to_string(page_);
  for (PdfItem& item : items_)
    if (item.kind == PdfItem::Cell) ReplaceAll(item.text, alias_, count);
}

PdfMeasure Pdf_FixedMeasure() {
  return [](const PdfFont& font, const std::string& text) {
    return double(CharacterEnds(text).size()) * font.points / 5.0;
  };
}
