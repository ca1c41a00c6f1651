// A progressive JPEG stops being decoded after 100 scans: a file of 190 scans (one band of
// one component each) is refused, one of 64 scans decodes.

#include <gtest/gtest.h>

#include <vector>

#include "JpegTestSupport.h"
#include "images/ImageCodecs.h"

namespace {

using namespace engine;

// A 16x16 progressive JPEG with one scan for DC and one scan per AC coefficient and component.
std::string ProgressiveJpeg(int components) {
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
  return imagetest::Jpeg16(components, scans);
}

TEST(JpegLimits, ProgressiveScansAreCapped) {
  TBitmap bmp;
  EXPECT_TRUE(DecodeJpeg(ProgressiveJpeg(1), bmp));  // 64 scans
  EXPECT_EQ(bmp.Width(), 16);
  EXPECT_FALSE(DecodeJpeg(ProgressiveJpeg(3), bmp));  // 190 scans
  EXPECT_TRUE(bmp.Empty());
}

}  // namespace
