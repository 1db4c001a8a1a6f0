// JPEG through libjpeg; its errors jump back here instead of ending the program.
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

}  // namespace

bool Image_DecodeJpeg(const std::string& bytes, PixelImage* out) {
  jpeg_decompress_struct info{};
  ErrorJump err{};
  info.err = jpeg_std_error(&err.mgr);
  err.mgr.error_exit = OnError;
  err.mgr.output_message = OnMessage;
  // Everything that must survive a jump lives outside this frame's locals.
  PixelImage result;
  if (setjmp(err.jump)) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK ||
      !Image_SizeAllowed(long(info.image_width), long(info.image_height))) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  result.width = int(info.output_width);
  result.height = int(info.output_height);
  result.argb.assign(size_t(result.width) * result.height, 0);
  std::vector<unsigned char> row(size_t(info.output_width) * info.output_components);
  while (info.output_scanline < info.output_height) {
    unsigned char* rows[1] = {row.data()};
    const unsigned y = info.output_scanline;
    jpeg_read_scanlines(&info, rows, 1);
    uint32_t* dst = &result.argb[size_t(y) * result.width];
    for (int x = 0; x < result.width; ++x)
      dst[x] = 0xFF000000u | row[3 * x] << 16 | row[3 * x + 1] << 8 | row[3 * x + 2];
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  *out = std::move(result);
  return true;
}
