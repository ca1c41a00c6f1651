// A progressive JPEG stops being decoded after 100 scans: a file of 190 scans (one band of
// one component each) is refused, one of 64 scans decodes.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

#include "images/ImageCodecs.h"

namespace {

using namespace engine;

// A 16x16 progressive JPEG with one scan for DC and one scan per AC coefficient and component.
std::string ProgressiveJpeg(int components) {
  jpeg_compress_struct cinfo;
  jpeg_error_mgr err;
  cinfo.err = jpeg_std_error(&err);
  jpeg_create_compress(&cinfo);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &out, &size);
  cinfo.image_width = 16;
  cinfo.image_height = 16;
  cinfo.input_components = components;
  cinfo.in_color_space = components == 3 ? JCS_RGB : JCS_GRAYSCALE;
  jpeg_set_defaults(&cinfo);
  std::vector<jpeg_scan_info> scans;
  jpeg_scan_info dc{};
  dc.comps_in_scan = components;
  for (int c = 0; c < components; ++c) dc.component_index[c] = c;
  scans.push_back(dc);
  for (int c = 0; c < components; ++c)
    for (int k = 1; k < 64; ++k) {
      jpeg_scan_info ac{};
      ac.comps_in_scan = 1;
      ac.component_index[0] = c;
      ac.Ss = k;
      ac.Se = k;
      scans.push_back(ac);
    }
  cinfo.scan_info = scans.data();
  cinfo.num_scans = static_cast<int>(scans.size());
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<unsigned char> row(16 * components);
  for (int y = 0; y < 16; ++y) {
    for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<unsigned char>((i * 13 + y * 29) & 0xFF);
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&cinfo, &r, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  std::string bytes(reinterpret_cast<char*>(out), size);
  std::free(out);
  return bytes;
}

TEST(JpegLimits, ProgressiveScansAreCapped) {
  TBitmap bmp;
  EXPECT_TRUE(DecodeJpeg(ProgressiveJpeg(1), bmp));  // 64 scans
  EXPECT_EQ(bmp.Width(), 16);
  EXPECT_FALSE(DecodeJpeg(ProgressiveJpeg(3), bmp));  // 190 scans
  EXPECT_TRUE(bmp.Empty());
}

}  // namespace
