// Picture decoding from memory: BMP and PNG round trips, Base64, and sizes
// refused before any pixel memory is taken.

#include <gtest/gtest.h>

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <jpeglib.h>
#include <openjpeg.h>
#include <png.h>

#include "platform/base64.h"
#include "platform/image_pixels.h"

namespace {

PixelImage Pattern(int w, int h) {
  PixelImage img = Image_Filled(w, h, 0);
  for (size_t i = 0; i < img.argb.size(); ++i) img.argb[i] = 0xFF000000u | uint32_t(i * 2654435761u >> 8);
  return img;
}

TEST(ImagePixels, BmpAndPngRoundTrips) {
  const PixelImage img = Pattern(7, 3);   // odd width: padded BMP rows
  PixelImage back;
  ASSERT_TRUE(Image_Decode(Image_EncodeBmp24(img), &back));
  EXPECT_EQ(back.width, 7);
  EXPECT_EQ(back.argb, img.argb);

  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = 7;
  png.height = 3;
  png.format = PNG_FORMAT_BGRA;
  png_alloc_size_t size = 0;
  ASSERT_TRUE(png_image_write_to_memory(&png, nullptr, &size, 0, img.argb.data(), 0, nullptr));
  std::string bytes(size, '\0');
  ASSERT_TRUE(png_image_write_to_memory(&png, bytes.data(), &size, 0, img.argb.data(), 0, nullptr));
  ASSERT_TRUE(Image_Decode(bytes, &back));
  EXPECT_EQ(back.argb, img.argb);
}

// The 24-bit files hold no alpha: a pixel that is not opaque is written as it shows
// over white, not with the colour its transparent bits carry.
TEST(ImagePixels, TransparentPixelsAreWrittenAsTheyShowOverWhite) {
  PixelImage img = Image_Filled(3, 1, 0x2060C0);
  img.argb[0] = 0x00000000u;   // transparent black
  img.argb[1] = 0x80FF0000u;   // red covering half
  for (const std::string& bytes : {Image_EncodeBmp24(img), Image_EncodePng24(img)}) {
    PixelImage back;
    ASSERT_TRUE(Image_Decode(bytes, &back));
    EXPECT_EQ(back.argb, (std::vector<uint32_t>{0xFFFFFFFFu, 0xFFFF7F7Fu, 0xFF2060C0u}));
  }
}

TEST(ImagePixels, DamagedAndOversizedPicturesAreRefused) {
  std::string bmp = Image_EncodeBmp24(Pattern(4, 4));
  PixelImage out;
  std::string huge = bmp;
  huge[18] = char(0x28), huge[19] = char(0x23);   // width 9000
  EXPECT_FALSE(Image_Decode(huge, &out));
  EXPECT_FALSE(Image_Decode(bmp.substr(0, 60), &out));   // rows missing
  EXPECT_FALSE(Image_Decode("\x89PNG\r\n\x1a\n garbage", &out));
  EXPECT_FALSE(Image_Decode("\xFF\xD8\xFF garbage", &out));
  EXPECT_FALSE(Image_Decode(std::string("\x00\x00\x00\x0CjP  \r\n\x87\n", 12), &out));
  EXPECT_FALSE(Image_Decode("plain text", &out));
}

TEST(Base64, KnownTextsAndRoundTrip) {
  EXPECT_EQ(Base64_Encode("Man"), "TWFu");
  EXPECT_EQ(Base64_Encode("Ma"), "TWE=");
  EXPECT_EQ(Base64_Encode("M"), "TQ==");
  std::string all;
  for (int i = 0; i < 256; ++i) all += char(i);
  std::string back;
  ASSERT_TRUE(Base64_Decode(Base64_Encode(all), &back));
  EXPECT_EQ(back, all);
  ASSERT_TRUE(Base64_Decode("TW\r\nFu", &back));
  EXPECT_EQ(back, "Man");
}

}  // namespace

namespace {

// A JPEG of w x h pixels in one grey tone, written by libjpeg.
std::string EncodeJpeg(int w, int h) {
  jpeg_compress_struct info{};
  jpeg_error_mgr err{};
  info.err = jpeg_std_error(&err);
  jpeg_create_compress(&info);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &mem, &size);
  info.image_width = JDIMENSION(w);
  info.image_height = JDIMENSION(h);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_start_compress(&info, TRUE);
  std::vector<unsigned char> row(size_t(w) * 3, 0x80);
  while (info.next_scanline < info.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::string bytes(reinterpret_cast<char*>(mem), size);
  std::free(mem);
  return bytes;
}

// The offset of the baseline frame header (SOF0) segment.
size_t Sof0(const std::string& jpeg) { return jpeg.find("\xFF\xC0"); }

// A JPEG 2000 code stream of w x h pixels with `components` planes, written by OpenJPEG.
std::string EncodeJ2k(int w, int h, int components, int tile = 0) {
  std::vector<opj_image_cmptparm_t> params(static_cast<size_t>(components));
  for (auto& p : params) {
    p = opj_image_cmptparm_t{};
    p.dx = p.dy = 1;
    p.w = OPJ_UINT32(w);
    p.h = OPJ_UINT32(h);
    p.prec = 8;
  }
  opj_image_t* image = opj_image_create(OPJ_UINT32(components), params.data(), OPJ_CLRSPC_UNKNOWN);
  image->x1 = OPJ_UINT32(w);
  image->y1 = OPJ_UINT32(h);
  for (int c = 0; c < components; ++c)
    for (int i = 0; i < w * h; ++i) image->comps[c].data[i] = (i * 7 + c * 40) & 255;
  opj_cparameters_t cp;
  opj_set_default_encoder_parameters(&cp);
  cp.numresolution = 1;   // a tiny picture has no room for reductions
  if (tile > 0) {
    cp.tile_size_on = OPJ_TRUE;
    cp.cp_tdx = cp.cp_tdy = tile;
  }
  opj_codec_t* codec = opj_create_compress(OPJ_CODEC_J2K);
  opj_setup_encoder(codec, &cp, image);
  struct Sink {
    std::string bytes;
    size_t pos = 0;
  } sink;
  opj_stream_t* stream = opj_stream_create(4096, OPJ_FALSE);
  opj_stream_set_user_data(stream, &sink, nullptr);
  opj_stream_set_write_function(stream, [](void* b, OPJ_SIZE_T n, void* u) -> OPJ_SIZE_T {
    auto* s = static_cast<Sink*>(u);
    if (s->bytes.size() < s->pos + n) s->bytes.resize(s->pos + n);
    std::memcpy(&s->bytes[s->pos], b, n);
    s->pos += n;
    return n;
  });
  opj_stream_set_skip_function(stream, [](OPJ_OFF_T n, void* u) -> OPJ_OFF_T {
    static_cast<Sink*>(u)->pos += size_t(n);
    return n;
  });
  opj_stream_set_seek_function(stream, [](OPJ_OFF_T to, void* u) -> OPJ_BOOL {
    static_cast<Sink*>(u)->pos = size_t(to);
    return OPJ_TRUE;
  });
  const bool ok = opj_start_compress(codec, image, stream) && opj_encode(codec, stream) &&
                  opj_end_compress(codec, stream);
  opj_stream_destroy(stream);
  opj_destroy_codec(codec);
  opj_image_destroy(image);
  return ok ? sink.bytes : std::string();
}

}  // namespace

// A small file must not claim a huge picture: a JPEG is decoded at the reduction
// that fits the pixel budget, a PNG beyond it is refused.
TEST(ImagePixels, TinyFilesDoNotDecodeToHugePictures) {
  std::string jpeg = EncodeJpeg(16, 16);
  const size_t sof = Sof0(jpeg);
  ASSERT_NE(sof, std::string::npos);
  jpeg[sof + 5] = char(0x20), jpeg[sof + 6] = 0;   // height 8192
  jpeg[sof + 7] = char(0x20), jpeg[sof + 8] = 0;   // width 8192
  PixelImage out;
  ASSERT_TRUE(Image_Decode(jpeg, &out));
  EXPECT_EQ(out.width, 2048);   // 1/4: the first reduction within the budget
  EXPECT_EQ(out.height, 2048);
  EXPECT_LE(long(out.argb.size()), kImageMaxPixels);

  ASSERT_TRUE(Image_Decode(EncodeJpeg(40, 24), &out));   // small pictures keep their size
  EXPECT_EQ(out.width, 40);
  EXPECT_EQ(out.height, 24);
  EXPECT_EQ(out.argb[0] & 0xFFFFFF, 0x808080u);

  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = 2049;
  png.height = 2048;
  png.format = PNG_FORMAT_GRAY;
  const std::vector<unsigned char> grey(size_t(png.width) * png.height, 0);
  png_alloc_size_t size = 0;
  ASSERT_TRUE(png_image_write_to_memory(&png, nullptr, &size, 0, grey.data(), 0, nullptr));
  std::string bytes(size, '\0');
  ASSERT_TRUE(png_image_write_to_memory(&png, bytes.data(), &size, 0, grey.data(), 0, nullptr));
  bytes.resize(size);
  EXPECT_FALSE(Image_Decode(bytes, &out));
}

TEST(ImagePixels, Jpeg2000WithTooManyComponentsIsRefused) {
  PixelImage out;
  const std::string colour = EncodeJ2k(8, 4, 3);
  ASSERT_FALSE(colour.empty());
  ASSERT_TRUE(Image_Decode(colour, &out));
  EXPECT_EQ(out.width, 8);
  EXPECT_EQ(out.argb[1], 0xFF000000u | 7u << 16 | 47u << 8 | 87u);
  ASSERT_TRUE(Image_Decode(EncodeJ2k(8, 4, 4), &out));
  EXPECT_FALSE(Image_Decode(EncodeJ2k(8, 4, 5), &out));
  EXPECT_FALSE(Image_Decode(EncodeJ2k(8, 4, 64), &out));
}

// The decoder's bookkeeping grows with the tile count while it reads the header:
// a few tiles decode, a picture cut into thousands of tiny tiles is refused.
TEST(ImagePixels, Jpeg2000CutIntoThousandsOfTilesIsRefused) {
  PixelImage out;
  EXPECT_TRUE(Image_Decode(EncodeJ2k(64, 64, 3, 16), &out));
  EXPECT_EQ(out.width, 64);
  EXPECT_FALSE(Image_Decode(EncodeJ2k(200, 200, 1, 4), &out));   // 2,500 tiles
}

// The tile guard reads the header the decoder uses: in a JP2 file that of the code-stream box,
// whatever marker bytes another box holds before it (here a harmless one-tile header in an XML
// box), and a file whose code stream is not where the decoder looks is refused.
TEST(ImagePixels, Jpeg2000TileGuardReadsTheHeaderTheDecoderUses) {
  const auto box = [](const std::string& type, const std::string& content) {
    const uint32_t n = uint32_t(8 + content.size());
    return std::string{char(n >> 24), char(n >> 16), char(n >> 8), char(n)} + type + content;
  };
  const std::string ihdr = box("ihdr", std::string("\0\0\0\xC8\0\0\0\xC8\0\x01\x07\x07\0\0", 14));
  const std::string colr = box("colr", std::string("\x01\0\0\0\0\0\x11", 7));
  const auto jp2 = [&](const std::string& before, const std::string& stream) {
    return box("jP  ", "\r\n\x87\n") + box("ftyp", std::string("jp2 \0\0\0\0jp2 ", 12)) + before +
           box("jp2h", ihdr + colr) + box("jp2c", stream);
  };
  const std::string harmless = EncodeJ2k(200, 200, 1), tiny = EncodeJ2k(200, 200, 1, 4);
  ASSERT_FALSE(harmless.empty());
  ASSERT_FALSE(tiny.empty());
  PixelImage out;
  EXPECT_TRUE(Image_Decode(jp2("", harmless), &out));
  EXPECT_EQ(out.width, 200);
  EXPECT_FALSE(Image_Decode(jp2("", tiny), &out));
  EXPECT_FALSE(Image_Decode(jp2(box("xml ", harmless.substr(0, 60)), tiny), &out)) << "a header in another box hid the real one";
  std::string noStream = jp2("", harmless);
  noStream.replace(noStream.rfind("jp2c"), 4, "free");
  EXPECT_FALSE(Image_Decode(noStream, &out));
}

// libjpeg reports a damaged file by a jump out of its decoder; nothing the
// decoder took may be lost on the way (here: a second frame header after the
// picture data, found while the rows are finished).
TEST(ImagePixels, DamagedJpegLosesNoMemory) {
  std::string jpeg = EncodeJpeg(4000, 8);
  const size_t sof = Sof0(jpeg);
  const size_t sofLength = size_t(uint8_t(jpeg[sof + 2])) << 8 | uint8_t(jpeg[sof + 3]);
  jpeg.insert(jpeg.size() - 2, jpeg.substr(sof, sofLength + 2));
  PixelImage out;
  ASSERT_FALSE(Image_Decode(jpeg, &out));
  const size_t before = mallinfo2().uordblks;
  for (int i = 0; i < 20; ++i) EXPECT_FALSE(Image_Decode(jpeg, &out));
  EXPECT_LT(mallinfo2().uordblks, before + 4000 * 3);   // one row buffer is 12,000 bytes
}
