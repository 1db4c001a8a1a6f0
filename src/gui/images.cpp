// Numbered off-screen images: create, load, save, copy, scale, pixels.
#include <QBuffer>
#include <QImageReader>
#include <QPixmap>

#include "gui/internal.h"

namespace gui {
using namespace detail;
namespace {
// The images by number. Each entry owns its QImage, and the other tables below are keyed by the
// same numbers.
std::map<int, QImage> g_images;

// The pixmap last made of each image, with the image's cache key at the time: a
// grid or list that shows one picture in many rows converts it once, and any
// change to the image (painting, pixel writes, replacing it) changes the key.
struct MadePixmap {
  qint64 key = 0;
  QPixmap pixmap;
  QIcon icon;  // made of `pixmap` when first asked for
};
std::map<int, MadePixmap> g_pixmaps;

// Returns -1 for a null image and stores nothing. Any picks the lowest free number from
// FirstFreeNumber up. Otherwise the given number is used, and an image already stored under it is
// replaced.
int Store(int image, QImage img) {
  if (img.isNull()) return -1;
  if (image == Any) image = FreeNumber(g_images);
  g_images[image] = std::move(img);
  // A new or replaced image drops the pixmap and icon made of the old one, so they are not kept
  // alive under this number.
  g_pixmaps.erase(image);
  return image;
}

// 24-bit images keep no alpha; everything else is kept with alpha.
QImage Normal(const QImage& in) {
  // Keeps every stored image in one of two 32-bit formats: premultiplied ARGB with alpha, RGB32
  // without.
  return in.hasAlphaChannel() ? in.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                              : in.convertToFormat(QImage::Format_RGB32);
}
}  // namespace

namespace detail {
QImage* FindImage(int image) {
  auto it = g_images.find(image);
  return it == g_images.end() ? nullptr : &it->second;
}
void FreeAllImages() {
  g_images.clear();
  g_pixmaps.clear();
}
QPixmap Pixmap(int image) {
  const QImage* i = FindImage(image);
  if (!i) return QPixmap();
  MadePixmap& made = g_pixmaps[image];
  // Remakes the pixmap when there is none yet or the image's cache key moved since. Resetting the
  // icon here makes Icon rebuild it for the new pixmap.
  if (made.pixmap.isNull() || made.key != i->cacheKey()) made = {i->cacheKey(), QPixmap::fromImage(*i), QIcon()};
  return made.pixmap;
}
QIcon Icon(int image) {
  const QPixmap pixmap = Pixmap(image);
  if (pixmap.isNull()) return QIcon();
  // Pixmap has just filled this entry, so indexing here adds nothing new.
  MadePixmap& made = g_pixmaps[image];
  if (made.icon.isNull()) made.icon = QIcon(made.pixmap);
  return made.icon;
}
}  // namespace detail

int CreateImage(int image, int width, int height, int depth, int background) {
  if (width < 1 || height < 1) return -1;
  // Only a depth of 32 gives alpha. Any other depth, 24 or otherwise, gives RGB32.
  QImage img(width, height, depth == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
  // A negative background means transparent at depth 32 and white otherwise. A background of
  // 0x00FF00 fills with pure green.
  if (depth == 32 && background < 0) img.fill(Qt::transparent);
  else img.fill(Colour(background < 0 ? 0xFFFFFF : background));
  return Store(image, img);
}

int LoadImage(int image, const std::string& path) {
  QImageReader r(Q(path));
  // The file's bytes, not its extension, choose the decoder.
  r.setDecideFormatFromContent(true);
  QImage img = r.read();
  if (img.isNull()) {
    Log("gui: LoadImage " + path + " failed: " + S(r.errorString()));
    return -1;
  }
  return Store(image, Normal(img));
}

int CatchImage(int image, const void* bytes, size_t size) {
  QImage img;
  // The size is cast to int, as loadFromData takes it.
  if (!img.loadFromData(static_cast<const uchar*>(bytes), (int)size)) return -1;
  return Store(image, Normal(img));
}

bool SaveImage(int image, const std::string& path) {
  QImage* i = FindImage(image);
  // Always written as PNG, whatever extension the path has.
  return i && i->save(Q(path), "PNG");
}

bool SaveImageToMemory(int image, std::string* pngBytes) {
  QImage* i = FindImage(image);
  if (!i || !pngBytes) return false;
  QByteArray out;
  QBuffer buf(&out);
  buf.open(QIODevice::WriteOnly);
  // Encodes into the in-memory buffer; `pngBytes` is left untouched when this fails.
  if (!i->save(&buf, "PNG")) return false;
  pngBytes->assign(out.constData(), out.size());
  return true;
}

int CopyImage(int image, int newImage) {
  QImage* i = FindImage(image);
  if (!i) return -1;
  // copy() makes a deep copy, so later changes to one image do not show in the other.
  QImage copy = i->copy();
  return Store(newImage, copy);
}

int GrabImage(int image, int newImage, int x, int y, int width, int height) {
  QImage* i = FindImage(image);
  if (!i || width < 1 || height < 1) return -1;
  QImage part = i->copy(x, y, width, height);
  return Store(newImage, part);
}

bool ResizeImage(int image, int width, int height, bool smooth) {
  QImage* i = FindImage(image);
  // Assigning the scaled image changes its cache key, so Pixmap and Icon remake their copies on
  // next use.
  if (!i || width < 1 || height < 1) return false;
  *i = i->scaled(width, height, Qt::IgnoreAspectRatio,
                 smooth ? Qt::SmoothTransformation : Qt::FastTransformation);
  return true;
}

void FreeImage(int image) {
  g_images.erase(image);
  g_pixmaps.erase(image);
}
bool IsImage(int image) { return FindImage(image) != nullptr; }
int ImageWidth(int image) { QImage* i = FindImage(image); return i ? i->width() : 0; }
int ImageHeight(int image) { QImage* i = FindImage(image); return i ? i->height() : 0; }
// Reports 32 when the image has an alpha channel and 24 otherwise; an unknown number gives 0.
int ImageDepth(int image) { QImage* i = FindImage(image); return i ? (i->hasAlphaChannel() ? 32 : 24) : 0; }

bool GetImagePixels(int image, std::vector<uint32_t>* argb) {
  QImage* i = FindImage(image);
  if (!i || !argb) return false;
  // Straight, not premultiplied, ARGB, so each value reads as 0xAARRGGBB with full colour under
  // partial alpha.
  QImage c = i->convertToFormat(QImage::Format_ARGB32);
  argb->resize(size_t(c.width()) * c.height());
  for (int y = 0; y < c.height(); ++y) {
    const uint32_t* line = reinterpret_cast<const uint32_t*>(c.constScanLine(y));
    // Row y starts at y times width in the vector: in a 4-wide image, row 2 starts at index 8.
    std::copy(line, line + c.width(), argb->begin() + size_t(y) * c.width());
  }
  return true;
}

int ImageFromPixels(int image, int width, int height, const std::vector<uint32_t>& argb) {
  // A 3 by 2 image needs at least 6 values; any beyond width times height are ignored.
  if (width < 1 || height < 1 || argb.size() < size_t(width) * height) return -1;
  QImage img(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y)
    std::copy(argb.begin() + size_t(y) * width, argb.begin() + size_t(y + 1) * width,
              reinterpret_cast<uint32_t*>(img.scanLine(y)));
  // Converted to premultiplied, the format Normal gives images that have alpha.
  return Store(image, img.convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

}  // namespace gui
