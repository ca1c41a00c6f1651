// A page with pictures painted through the Qt canvas: floats on both sides with text between
// and under them, the ALT box of a picture that cannot be loaded, a framed picture, and a PNG
// with transparent parts over the page's colour. SAVE_OBJECTS_PNG=1 keeps the picture
// (ObjectsPage.png in the working folder); a failing run keeps it as ObjectsPage-actual.png.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "TFakeHost.h"
#include "images/TStringBitmapList.h"
#include "layout/IndentManager.h"
#include "layout/TFloatingObj.h"
#include "layout/TSection.h"
#include "layout/TSectionList.h"
#include "layout/objects/ObjectsTestSupport.h"
#include "platform/qt/QtBitmapReader.h"
#include "platform/qt/QtCanvas.h"
#include "platform/qt/QtFontSystem.h"
#include "reader/Symb.h"
#include "reader/TokenObj.h"
#include "styles/TProperties.h"

namespace engine {
namespace {

using enum Symb;
using test::TAttr;

constexpr int kPageWidth = 420;
constexpr int kLeft = 10, kTop = 8;
const QColor kPage(255, 244, 200);  // the page's colour
const QColor kBlue(40, 80, 200), kGreen(40, 160, 60), kRed(220, 30, 30);

// The bytes of a file of the format holding the picture.
std::string Encode(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, format);
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QImage Solid(int w, int h, const QColor& c) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(c);
  return image;
}

// A red disc on a transparent square.
QImage Disc(int size) {
  QImage image(size, size, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(Qt::NoPen);
  p.setBrush(kRed);
  p.drawEllipse(QRect(4, 4, size - 8, size - 8));
  return image;
}

bool Near(QRgb a, const QColor& b) {
  return std::abs(qRed(a) - b.red()) <= 8 && std::abs(qGreen(a) - b.green()) <= 8 && std::abs(qBlue(a) - b.blue()) <= 8;
}

class ObjectsQt : public ::testing::Test {
 protected:
  ObjectsQt() {
    UseQtBitmapReader();  // as the program does at start
    Doc.BitmapList = &Cache;
    Files[u"blue.bmp"] = Encode(Solid(60, 40, kBlue), "BMP");
    Files[u"green.bmp"] = Encode(Solid(40, 70, kGreen), "BMP");
    Files[u"disc.png"] = Encode(Disc(48), "PNG");
    Doc.GetImage = [this](const std::u16string& src, const std::string*& stream) {
      auto it = Files.find(src);
      stream = it == Files.end() ? nullptr : &it->second;
    };
  }

  // A paragraph of text pieces and pictures (a piece with attributes is a picture).
  struct TPiece {
    std::u16string Text;
    std::vector<TAttr> Picture;
  };
  TSection& Paragraph(const std::vector<TPiece>& Pieces) {
    TProperties props(Context);
    props.DefFontname = u"Arial";
    props.Props[PropIndices::FontSize] = 11.0;
    Sections.push_back(std::make_unique<TSection>(&Doc, nullptr, props, nullptr, &Doc, true));
    TSection& s = *Sections.back();
    for (const TPiece& p : Pieces) {
      if (p.Picture.empty()) {
        TokenObj t;
        for (char16_t c : p.Text) t.AddUnicodeChar(c, Source++);
        s.AddTokenObj(t);
      } else {
        auto L = test::Attributes(p.Picture);
        Pictures.push_back(s.AddImage(L.get(), &Doc, Source++));
      }
    }
    s.ProcessText(0);
    return s;
  }

  TQtFontSystem Fonts;
  TDocContext Context{&Fonts};
  TFakeHost Host;
  TStringBitmapList Cache{Context};
  TSectionList Doc{&Host, Context};
  std::map<std::u16string, std::string> Files;
  std::vector<std::unique_ptr<TSection>> Sections;  // freed before the cache and the document
  std::vector<TImageObj*> Pictures;
  int Source = 0;

  void TearDown() override { Sections.clear(); }
};

TEST_F(ObjectsQt, APageWithFloatsAnAltBoxAndATransparentPng) {
  Paragraph({{u"", {{SrcSy, "blue.bmp"}, {AlignSy, "left"}, {HSpaceSy, "6"}}},
             {u"", {{SrcSy, "green.bmp"}, {AlignSy, "right"}}},
             {u"Floats on both sides: this text runs between the two pictures and, once they end, "
              u"across the whole width of the page below them. ",
              {}}});
  Paragraph({{u"A picture that cannot be loaded shows its ALT text ", {}},
             {u"", {{SrcSy, "gone.gif"}, {AltSy, "Sales figures"}}},
             {u" and a PNG with transparent corners shows the page through them ", {}},
             {u"", {{SrcSy, "disc.png"}, {AlignSy, "middle"}}},
             {u" next to the same picture in a frame ", {}},
             {u"", {{SrcSy, "disc.png"}, {BorderSy, "3"}}},
             {u".", {}}});
  TImageObj* blue = Pictures[0];
  TImageObj* green = Pictures[1];
  TImageObj* alt = Pictures[2];
  TImageObj* disc = Pictures[3];
  TImageObj* framed = Pictures[4];

  QImage image(kPageWidth, 300, QImage::Format_RGB32);
  image.fill(kPage);
  {
    QPainter painter(&image);
    TQtCanvas canvas(painter);
    IndentManager imgr;
    imgr.Reset(kLeft, kPageWidth - kLeft);
    int y = kTop;
    for (auto& s : Sections) {
      int maxWidth = 0, curs = 0;
      y += s->DrawLogic(canvas, kLeft, y, 0, 0, kPageWidth - 2 * kLeft, 0, 0, imgr, maxWidth, curs);
    }
    ASSERT_LT(y, image.height());
    Doc.DrawList.Clear();
    for (auto& s : Sections) s->Draw1(canvas, TRect{0, 0, image.width(), image.height()}, imgr, kLeft, 0, 0);
    Doc.DrawList.DrawImages();  // the floats, over the flow
  }
  if (std::getenv("SAVE_OBJECTS_PNG")) image.save("ObjectsPage.png");

  // The floats at the page's edges: HSPACE 6 on the left, the 3 of a float on the right.
  EXPECT_EQ(blue->DrawXX, kLeft + 6);
  EXPECT_EQ(blue->DrawYY, kTop);
  EXPECT_EQ(green->DrawXX, kPageWidth - kLeft - 3 - 40);
  EXPECT_TRUE(Near(image.pixel(blue->DrawXX + 1, blue->DrawYY + 1), kBlue));
  EXPECT_TRUE(Near(image.pixel(blue->DrawXX + 58, blue->DrawYY + 38), kBlue));
  EXPECT_TRUE(Near(image.pixel(green->DrawXX + 20, green->DrawYY + 69), kGreen));
  // The lines beside the left float start after it and its space, the ones below it at the
  // page's edge.
  const auto& lines = Sections[0]->Lines;
  ASSERT_GE(lines.size(), 4u);
  EXPECT_GE(lines.back().DrawY, blue->DrawYY + 40);
  for (const LineRec& lr : lines) {
    SCOPED_TRACE(lr.DrawY);
    EXPECT_EQ(lr.DrawXX, lr.DrawY < blue->DrawYY + 40 ? kLeft + 6 + 60 + 6 : kLeft);
  }

  // The ALT box: its sunken frame in the shadow colour, the page through its clear inside.
  ASSERT_EQ(alt->Image, ErrorBitmap());
  EXPECT_FALSE(Near(image.pixel(alt->DrawXX, alt->DrawYY), kPage));
  EXPECT_TRUE(Near(image.pixel(alt->DrawXX + alt->AltWidth - 3, alt->DrawYY + alt->AltHeight - 3), kPage));

  // The PNG: red in the middle, the page at the corners it leaves transparent.
  for (TImageObj* pic : {disc, framed}) {
    SCOPED_TRACE(pic == disc ? "plain" : "framed");
    EXPECT_EQ(pic->ObjWidth, 48);
    EXPECT_TRUE(Near(image.pixel(pic->DrawXX + 24, pic->DrawYY + 24), kRed));
    EXPECT_TRUE(Near(image.pixel(pic->DrawXX + 1, pic->DrawYY + 1), kPage));
    EXPECT_TRUE(Near(image.pixel(pic->DrawXX + 46, pic->DrawYY + 46), kPage));
  }
  // The frame is drawn in the text's colour around the picture.
  EXPECT_EQ(framed->BorderSize, 3);
  EXPECT_TRUE(Near(image.pixel(framed->DrawXX - 2, framed->DrawYY + 24), Qt::black));

  if (HasFailure()) image.save("ObjectsPage-actual.png");
}

}  // namespace
}  // namespace engine
