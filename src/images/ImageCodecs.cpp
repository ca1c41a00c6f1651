#include "images/ImageCodecs.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

#include "platform/BitmapReader.h"

namespace engine {

// ---- PNG ----

namespace {

void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngWarning(png_structp, png_const_charp) {}

// The decode of one PNG, as libpng's progressive reader hands it over: the header, then the
// rows, then the end of the file.
struct TPngPush {
  TBitmap* Bmp;
  bool Ended = false;
};

void PngInfo(png_structp png, png_infop info) {
  auto* push = static_cast<TPngPush*>(png_get_progressive_ptr(png));
  png_uint_32 w = 0, h = 0;
  int depth = 0, colorType = 0, interlace = 0;
  png_get_IHDR(png, info, &w, &h, &depth, &colorType, &interlace, nullptr, nullptr);
  if (w == 0 || h == 0 || std::int64_t(w) * h > MaxImagePixels) png_error(png, "image too large");
  png_set_expand(png);
  if (depth == 16) png_set_scale_16(png);
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  png_set_bgr(png);
  png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  if (png_get_rowbytes(png, info) != std::size_t(w) * 4) png_error(png, "unexpected row size");
  if (!push->Bmp->SetSize(int(w), int(h), TPixelFormat::pf32bit)) png_error(png, "image too large");
}

void PngRow(png_structp png, png_bytep row, png_uint_32 y, int) {
  auto* push = static_cast<TPngPush*>(png_get_progressive_ptr(png));
  if (row == nullptr || y >= png_uint_32(push->Bmp->Height())) return;
  png_progressive_combine_row(png, reinterpret_cast<png_bytep>(push->Bmp->Line32(int(y))), row);
}

void PngEnd(png_structp png, png_infop) { static_cast<TPngPush*>(png_get_progressive_ptr(png))->Ended = true; }

// Everything that libpng may jump over lives in the caller; this function holds no object
// with a destructor.
// NB: the progressive reader inflates only what the rows need: compressed data past the
// last row is passed over unread (a few megabytes of file can inflate to gigabytes), where
// the reading of a whole image would inflate it all to look for its end.
bool PngDecodeInto(png_structp png, png_infop info, std::string_view data, TPngPush& push) {
  if (setjmp(png_jmpbuf(png))) return false;
  // libpng's recommended limits (a system libpng may be built without them): no ancillary
  // chunk over 8 MB, at most 1000 of them, and nothing wider or taller than 1,000,000.
  png_set_chunk_malloc_max(png, 8 * 1024 * 1024);
  png_set_chunk_cache_max(png, 1000);
  png_set_user_limits(png, 1000000, 1000000);
  png_set_progressive_read_fn(png, &push, PngInfo, PngRow, PngEnd);
  auto* bytes = reinterpret_cast<png_bytep>(const_cast<char*>(data.data()));
  png_process_data(png, info, bytes, data.size());
  // Complete only when the file's end was reached after all of its image data.
  return push.Ended;
}

// False when a chunk claims more bytes than the data holds. libpng would allocate (and
// clear) a buffer of the claimed size before finding the data missing.
bool ChunksFit(std::string_view data) {
  std::size_t pos = 8;
  while (pos + 12 <= data.size()) {
    auto at = [&](std::size_t i) { return std::uint32_t(static_cast<unsigned char>(data[pos + i])); };
    std::uint32_t length = (at(0) << 24) | (at(1) << 16) | (at(2) << 8) | at(3);
    if (length > data.size() - pos - 12) return false;
    if (data.substr(pos + 4, 4) == "IEND") return true;
    pos += 12 + std::size_t(length);
  }
  return true;
}

}  // namespace

bool DecodePng(std::string_view data, TBitmap& bmp) {
  bmp.Clear();
  if (data.size() < 8 || png_sig_cmp(reinterpret_cast<png_const_bytep>(data.data()), 0, 8) != 0) return false;
  if (!ChunksFit(data)) return false;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return false;
  }
  TPngPush push{&bmp};
  bool ok = PngDecodeInto(png, info, data, push);
  png_destroy_read_struct(&png, &info, nullptr);
  if (!ok) bmp.Clear();
  return ok;
}

namespace {

void PngWrite(png_structp png, png_bytep data, png_size_t length) {
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), length);
}
void PngFlush(png_structp) {}

bool PngEncodeInto(png_structp png, png_infop info, const std::vector<std::uint8_t>& rgba, int w, int h,
                   std::vector<png_bytep>& rows, std::string& out) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, &out, PngWrite, PngFlush);
  png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  rows.resize(std::size_t(h));
  for (int y = 0; y < h; ++y) rows[y] = const_cast<png_bytep>(rgba.data() + std::size_t(y) * w * 4);
  png_set_rows(png, info, rows.data());
  png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
  return true;
}

}  // namespace

bool EncodePng(const TBitmap& bmp, const TBitmap* mask, std::string& out) {
  out.clear();
  if (bmp.Empty()) return false;
  const int w = bmp.Width(), h = bmp.Height();
  std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint32_t p = bmp.PixelARGB(x, y);
      if (mask && !mask->Empty() && y < mask->Height() && x < mask->Width() && (mask->PixelARGB(x, y) & 0xFFFFFF) != 0)
        p &= 0x00FFFFFF;
      std::uint8_t* o = rgba.data() + (std::size_t(y) * w + x) * 4;
      o[0] = (p >> 16) & 0xFF;
      o[1] = (p >> 8) & 0xFF;
      o[2] = p & 0xFF;
      o[3] = p >> 24;
    }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngError, PngWarning);
  if (!png) return false;
  png_infop info = png_create_info_struct(png);
  std::vector<png_bytep> rows;
  bool ok = info && PngEncodeInto(png, info, rgba, w, h, rows, out);
  png_destroy_write_struct(&png, info ? &info : nullptr);
  return ok;
}

// ---- JPEG ----

namespace {

struct TJpegError {
  jpeg_error_mgr pub;
  std::jmp_buf jump;
};

void JpegErrorExit(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<TJpegError*>(cinfo->err)->jump, 1); }
void JpegOutputMessage(j_common_ptr) {}

// Stops a progressive image with too many scans (each scan may cost a full pass).
void JpegProgress(j_common_ptr common) {
  auto* cinfo = reinterpret_cast<j_decompress_ptr>(common);
  if (cinfo->progressive_mode && cinfo->input_scan_number > JpegMaxScans)
    std::longjmp(reinterpret_cast<TJpegError*>(cinfo->err)->jump, 1);
}

struct TJpegBuffers {
  std::vector<JSAMPLE> row;
  std::vector<JSAMPLE> map[3];
  JSAMPROW mapRows[3];
};

// No object with a destructor is created below the setjmp; all of them live in the caller.
bool JpegDecodeInto(jpeg_decompress_struct& cinfo, TJpegError& err, std::string_view data, TBitmap& bmp,
                    const TPalette* palette, TJpegBuffers& buffers) {
  if (setjmp(err.jump)) return false;
  jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(data.data()), static_cast<unsigned long>(data.size()));
  jpeg_read_header(&cinfo, TRUE);
  if (cinfo.image_width == 0 || cinfo.image_height == 0 ||
      std::int64_t(cinfo.image_width) * cinfo.image_height > MaxImagePixels)
    return false;
  bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  bool quantize = palette && !cmyk && !palette->empty();
  if (quantize) {
    int n = static_cast<int>(std::min<std::size_t>(palette->size(), 256));
    for (int c = 0; c < 3; ++c) {
      buffers.map[c].resize(std::size_t(n));
      buffers.mapRows[c] = buffers.map[c].data();
    }
    for (int i = 0; i < n; ++i) {
      buffers.map[0][i] = (*palette)[i].peRed;
      buffers.map[1][i] = (*palette)[i].peGreen;
      buffers.map[2][i] = (*palette)[i].peBlue;
    }
    cinfo.quantize_colors = TRUE;
    cinfo.colormap = buffers.mapRows;
    cinfo.actual_number_of_colors = n;
    cinfo.dither_mode = JDITHER_FS;
  }
  jpeg_start_decompress(&cinfo);
  const int w = int(cinfo.output_width), h = int(cinfo.output_height);
  if (!bmp.SetSize(w, h, quantize ? TPixelFormat::pf8bit : TPixelFormat::pf24bit)) return false;
  buffers.row.resize(std::size_t(w) * std::max(1, cinfo.output_components));
  while (cinfo.output_scanline < cinfo.output_height) {
    int y = int(cinfo.output_scanline);
    if (quantize) {
      JSAMPROW out = bmp.Line8(y);
      jpeg_read_scanlines(&cinfo, &out, 1);
      continue;
    }
    JSAMPROW row = buffers.row.data();
    jpeg_read_scanlines(&cinfo, &row, 1);
    std::uint32_t* out = bmp.Line32(y);
    if (cmyk) {
      // Adobe writes CMYK inverted; the colour is each ink's complement times black's.
      for (int x = 0; x < w; ++x) {
        const JSAMPLE* p = row + x * 4;
        unsigned k = p[3];
        out[x] = ARGB(255, p[0] * k / 255, p[1] * k / 255, p[2] * k / 255);
      }
    } else {
      for (int x = 0; x < w; ++x) out[x] = ARGB(255, row[x * 3], row[x * 3 + 1], row[x * 3 + 2]);
    }
  }
  jpeg_finish_decompress(&cinfo);
  return true;
}

}  // namespace

bool DecodeJpeg(std::string_view data, TBitmap& bmp, const std::shared_ptr<const TPalette>& palette) {
  bmp.Clear();
  if (data.size() < 4) return false;
  jpeg_decompress_struct cinfo;
  TJpegError err;
  cinfo.err = jpeg_std_error(&err.pub);
  err.pub.error_exit = JpegErrorExit;
  err.pub.output_message = JpegOutputMessage;
  jpeg_create_decompress(&cinfo);
  jpeg_progress_mgr progress;
  progress.progress_monitor = JpegProgress;
  cinfo.progress = &progress;
  cinfo.mem->max_memory_to_use = 512L * 1024 * 1024;
  TJpegBuffers buffers;
  bool ok = JpegDecodeInto(cinfo, err, data, bmp, palette.get(), buffers);
  jpeg_destroy_decompress(&cinfo);
  if (!ok) bmp.Clear();
  else if (bmp.PixelFormat() == TPixelFormat::pf8bit) bmp.SetPalette(palette);
  return ok;
}

}  // namespace engine
