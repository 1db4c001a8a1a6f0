// JPEG 2000 (JP2 file or bare code stream) through OpenJPEG, read from memory.
#include <openjpeg.h>

#include <cstring>

#include "platform/image_pixels.h"

namespace {

struct MemoryStream {
  const std::string* bytes;
  size_t pos;
};

OPJ_SIZE_T Read(void* buffer, OPJ_SIZE_T n, void* user) {
  auto* m = static_cast<MemoryStream*>(user);
  if (m->pos >= m->bytes->size()) return OPJ_SIZE_T(-1);
  const size_t take = std::min<size_t>(n, m->bytes->size() - m->pos);
  std::memcpy(buffer, m->bytes->data() + m->pos, take);
  m->pos += take;
  return take;
}
OPJ_OFF_T Skip(OPJ_OFF_T n, void* user) {
  auto* m = static_cast<MemoryStream*>(user);
  if (n < 0) return -1;
  const size_t left = m->bytes->size() - m->pos;
  const size_t step = std::min<size_t>(size_t(n), left);
  m->pos += step;
  return OPJ_OFF_T(step);
}
OPJ_BOOL Seek(OPJ_OFF_T to, void* user) {
  auto* m = static_cast<MemoryStream*>(user);
  if (to < 0 || size_t(to) > m->bytes->size()) return OPJ_FALSE;
  m->pos = size_t(to);
  return OPJ_TRUE;
}
void Quiet(const char*, void*) {}

int Sample(const opj_image_comp_t& c, size_t i) {
  int v = c.data[i];
  if (c.sgnd) v += 1 << (c.prec - 1);
  if (c.prec > 8) v >>= (c.prec - 8);
  else if (c.prec < 8) v <<= (8 - c.prec);
  return v < 0 ? 0 : (v > 255 ? 255 : v);
}

// The header's promise checked before any plane is taken. The decoder holds
// every component as a plane of at most the picture's size: with at most four
// components and the picture within the pixel budget, width x height x
// components stays within four planes of the budget.
// The decoder also keeps bookkeeping for every tile, and takes it while it reads the
// header: a small picture cut into tens of thousands of tiles of a few pixels takes
// hundreds of megabytes. So the tile grid of the size marker the decoder will read is
// checked before the decoder sees the bytes (a real picture has one tile or a few dozen).
constexpr uint64_t kMaxTiles = 1024;

uint32_t Be32(const std::string& b, size_t at) {
  return uint32_t(uint8_t(b[at])) << 24 | uint32_t(uint8_t(b[at + 1])) << 16 | uint32_t(uint8_t(b[at + 2])) << 8 |
         uint32_t(uint8_t(b[at + 3]));
}

// Where the code stream the decoder reads begins: a bare code stream at its first byte; in a
// JP2 file the contents of the first code-stream box ("jp2c") among the top-level boxes, which
// are walked by their lengths as the decoder walks them (npos when there is none). Marker bytes
// elsewhere (inside another box) are never taken for the header.
size_t CodeStreamStart(const std::string& b, bool jp2) {
  if (!jp2) return 0;
  size_t at = 0;
  while (b.size() - at >= 8) {
    uint64_t length = Be32(b, at);
    size_t head = 8;
    if (length == 1) {   // the length follows in 64 bits
      if (b.size() - at < 16) return std::string::npos;
      length = uint64_t(Be32(b, at + 8)) << 32 | Be32(b, at + 12);
      head = 16;
    } else if (length == 0) {   // the last box: to the end of the file
      length = b.size() - at;
    }
    if (b.compare(at + 4, 4, "jp2c") == 0) return at + head;
    if (length < head || length > b.size() - at) return std::string::npos;
    at += size_t(length);
  }
  return std::string::npos;
}

bool TileGridAllowed(const std::string& bytes, bool jp2) {
  const size_t siz = CodeStreamStart(bytes, jp2);
  if (siz == std::string::npos || bytes.size() < siz + 4 + 2 + 2 + 8 * 4 ||
      bytes.compare(siz, 4, std::string("\xFF\x4F\xFF\x51", 4)) != 0)
    return false;
  const size_t p = siz + 4 + 2 + 2;   // past the markers, the length and the capabilities
  const uint64_t xsiz = Be32(bytes, p), ysiz = Be32(bytes, p + 4);
  const uint64_t xtsiz = Be32(bytes, p + 16), ytsiz = Be32(bytes, p + 20);
  const uint64_t xtosiz = Be32(bytes, p + 24), ytosiz = Be32(bytes, p + 28);
  if (xtsiz == 0 || ytsiz == 0 || xtosiz >= xsiz || ytosiz >= ysiz) return false;
  const uint64_t across = (xsiz - xtosiz + xtsiz - 1) / xtsiz, down = (ysiz - ytosiz + ytsiz - 1) / ytsiz;
  return across <= kMaxTiles && down <= kMaxTiles && across * down <= kMaxTiles;
}

bool HeaderAllowed(const opj_image_t* image) {
  const long w = long(image->x1) - long(image->x0), h = long(image->y1) - long(image->y0);
  return image->numcomps >= 1 && image->numcomps <= unsigned(kImageMaxComponents) && Image_SizeAllowed(w, h);
}

}  // namespace

bool Image_DecodeJp2(const std::string& bytes, PixelImage* out) {
  const bool jp2 = bytes.size() >= 4 && bytes[3] == 0x0C;
  if (!TileGridAllowed(bytes, jp2)) return false;
  MemoryStream m{&bytes, 0};
  opj_stream_t* stream = opj_stream_create(64 * 1024, OPJ_TRUE);
  if (!stream) return false;
  opj_stream_set_user_data(stream, &m, nullptr);
  opj_stream_set_user_data_length(stream, bytes.size());
  opj_stream_set_read_function(stream, Read);
  opj_stream_set_skip_function(stream, Skip);
  opj_stream_set_seek_function(stream, Seek);
  opj_codec_t* codec = opj_create_decompress(jp2 ? OPJ_CODEC_JP2 : OPJ_CODEC_J2K);
  opj_set_info_handler(codec, Quiet, nullptr);
  opj_set_warning_handler(codec, Quiet, nullptr);
  opj_set_error_handler(codec, Quiet, nullptr);
  opj_dparameters_t params;
  opj_set_default_decoder_parameters(&params);
  opj_image_t* image = nullptr;
  bool ok = opj_setup_decoder(codec, &params) && opj_read_header(stream, codec, &image) && image &&
            HeaderAllowed(image) && opj_decode(codec, stream, image) && opj_end_decompress(codec, stream);
  if (ok) {
    const opj_image_comp_t* comps = image->comps;
    const int w = int(comps[0].w), h = int(comps[0].h);
    ok = image->numcomps >= 1 && Image_SizeAllowed(w, h) && comps[0].data;
    // Colour needs three planes of the same size; fewer is grey.
    const bool colour = ok && image->numcomps >= 3 && comps[1].w == comps[0].w && comps[2].w == comps[0].w &&
                        comps[1].h == comps[0].h && comps[2].h == comps[0].h && comps[1].data && comps[2].data;
    if (ok) {
      out->width = w;
      out->height = h;
      out->argb.assign(size_t(w) * h, 0);
      for (size_t i = 0; i < out->argb.size(); ++i) {
        const int r = Sample(comps[0], i);
        const int g = colour ? Sample(comps[1], i) : r;
        const int b = colour ? Sample(comps[2], i) : r;
        out->argb[i] = 0xFF000000u | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
      }
    }
  }
  if (image) opj_image_destroy(image);
  opj_destroy_codec(codec);
  opj_stream_destroy(stream);
  return ok;
}
