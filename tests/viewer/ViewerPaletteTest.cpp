// The viewer on a display of 8 bits per pixel: pictures are reduced to the shared palette with
// dithering and everything painted shows in the palette's colours.

#include <QImage>
#include <set>

#include "ViewerFixture.h"
#include "platform/qt/QtBitmapReader.h"

namespace engine {
namespace {

TEST_F(ViewerTest, PicturesOnAPaletteDisplayAreDitheredToThePalette) {
  UseQtBitmapReader();  // as the program does at start
  // A tint between the palette's levels (55/115, 115/165, 165/205 per channel).
  const QRgb tint = qRgb(85, 140, 185);
  QImage picture(40, 40, QImage::Format_RGB32);
  picture.fill(tint);
  const std::string file = Dir.path().toStdString() + "/tint.bmp";
  ASSERT_TRUE(picture.save(QString::fromStdString(file)));
  const std::string page = "<body bgcolor=white marginwidth=0 marginheight=0><img src=\"tint.bmp\"></body>";
  struct Case {
    int bits;
    bool dithered;
  };
  for (const Case c : {Case{24, false}, Case{8, true}}) {
    SCOPED_TRACE(c.bits);
    Viewer = std::make_unique<THTMLViewer>();
    Viewer->resize(300, 200);
    Viewer->SetColorBits(c.bits);
    Viewer->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Viewer.get()));
    Viewer->LoadFromFile(WriteFile("page.htm", page));
    const QImage painted = Viewer->PaintPanel()->PaintArea(QRect(0, 0, 60, 60), 1.0);
    ASSERT_FALSE(painted.isNull());
    // The inside of the picture, clear of its edges.
    std::set<QRgb> colours;
    double sum[3] = {};
    int n = 0;
    for (int y = 10; y < 30; ++y)
      for (int x = 10; x < 30; ++x) {
        const QRgb p = painted.pixel(x, y) & 0xFFFFFF;
        colours.insert(p);
        sum[0] += qRed(p);
        sum[1] += qGreen(p);
        sum[2] += qBlue(p);
        ++n;
      }
    if (!c.dithered) {
      EXPECT_EQ(colours, std::set<QRgb>{tint & 0xFFFFFF});
      continue;
    }
    // Several entries of the palette, none of them the tint, averaging to it.
    const auto palette = Viewer->GetPalette();
    ASSERT_NE(palette, nullptr);
    std::set<QRgb> entries;
    for (const TPaletteEntry& e : *palette) entries.insert(qRgb(e.peRed, e.peGreen, e.peBlue) & 0xFFFFFF);
    EXPECT_GE(colours.size(), 2u);  // the nearest entry alone would be one colour
    for (QRgb p : colours) EXPECT_TRUE(entries.count(p)) << std::hex << p;
    EXPECT_NEAR(sum[0] / n, qRed(tint), 4.0);
    EXPECT_NEAR(sum[1] / n, qGreen(tint), 4.0);
    EXPECT_NEAR(sum[2] / n, qBlue(tint), 4.0);
  }
}

}  // namespace
}  // namespace engine
