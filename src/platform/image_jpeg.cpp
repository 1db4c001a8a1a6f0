// JPEG through libjpeg; its errors jump back here instead of ending the program.
// A jump skips every frame between libjpeg and the setjmp: those frames hold no
// object with a destructor, and the row buffer comes from libjpeg's own pool,
// which jpeg_destroy_decompress frees.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "platform/image_pixels.h"

namespace {

struct ErrorJump {
  jpeg_error_mgr mgr;
  std::jmp_buf jump;
};

void OnError(j_common_ptr info) { std::longjmp(reinterpret_cast<ErrorJump*>(info->err)->jump, 1); }
void OnMessage(j_common_ptr) {}

// Reads the header and chooses the smallest reduction (1/1, 1/2, 1/4, 1/8) that
// fits the pixel budget. False for a damaged or oversized picture.
bool ReadHeader(jpeg_decompress_struct* info, ErrorJump* err, const std::string& bytes) {
  if (setjmp(err->jump)) return false;
  jpeg_create_decompress(info);
  jpeg_mem_src(info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK) return false;
  if (info->image_width > unsigned(kImageMaxSide) || info->image_height > unsigned(kImageMaxSide)) return false;
  info->out_color_space = JCS_RGB;
  info->scale_num = 1;
  for (unsigned denom = 1; denom <= 8; denom *= 2) {
    info->scale_denom = denom;
    jpeg_calc_output_dimensions(info);
    if (Image_SizeAllowed(long(info->output_width), long(info->output_height))) return true;
  }
  return false;
}

// Decodes the rows into dst, width x height pixels as the header promised.
bool ReadPixels(jpeg_decompress_struct* info, ErrorJump* err, uint32_t* dst, int width, int height) {
  if (setjmp(err->jump)) return false;
  jpeg_start_decompress(info);
  if (info->output_width != JDIMENSION(width) || info->output_height != JDIMENSION(height) ||
      info->output_components != 3)
    return false;
  JSAMPARRAY row = (*info->mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(info), JPOOL_IMAGE,
                                               JDIMENSION(width) * 3, 1);
  while (info->output_scanline < info->output_height) {
    uint32_t* line = dst + size_t(info->output_scanline) * width;
    if (jpeg_read_scanlines(info, row, 1) != 1) return false;
    const unsigned char* p = row[0];
    for (int x = 0; x < width; ++x) line[x] = 0xFF000000u | p[3 * x] << 16 | p[3 * x + 1] << 8 | p[3 * x + 2];
  }
  jpeg_finish_decompress(info);
  return true;
}

}  // namespace

bool Image_DecodeJpeg(const std::string& bytes, PixelImage* out) {
  jpeg_decompress_struct info{};
  ErrorJump err{};
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnError;
  err.mgr.output_message = OnMessage;
  PixelImage result;
  bool ok = ReadHeader(&info, &err, bytes);
  if (ok) {
    result.width = int(info.output_width);
    result.height = int(info.output_height);
    result.argb.assign(size_t(result.width) * result.height, 0);
    ok = ReadPixels(&info, &err, result.argb.data(), result.width, result.height);
  }
  jpeg_destroy_decompress(&info);
  if (ok) *out = std::move(result);
  return ok;
}
