#pragma once
// Helpers of the picture and panel tests that need a document: a document on the
// fixed-advance font with the fake host and an image cache, font runs, small pictures and GIF
// files.

#include <memory>
#include <string>

#include "images/ImageTestSupport.h"
#include "images/TStringBitmapList.h"
#include "layout/TSection.h"
#include "layout/TSectionList.h"
#include "layout/objects/ObjectsTestSupport.h"
#include "layout/support/TFakeHost.h"
#include "platform/fake/FakeFontSystem.h"

namespace engine::test {

// A document shown by the fake host, with an image cache. Objects made on it in a test must
// be freed before it (declare them after it).
struct TTestDocument {
  TFakeDocContext Context;
  TFakeHost Host;
  TStringBitmapList Cache{Context};
  TSectionList Doc{&Host, Context};
  TTestDocument() { Doc.BitmapList = &Cache; }
};

// A font run of the fixed-advance font with the given metrics, colour and link.
inline std::unique_ptr<TFontObj> Run(TTestDocument& d, int tmHeight, int descent, TColor color,
                                     const std::string& url = "") {
  TMyFont font(d.Context, TFontSpec{u"Times New Roman", -tmHeight, 0, DEFAULT_CHARSET});
  font.Color = color;
  auto fo = std::make_unique<TFontObj>(nullptr, font, 0);
  fo->tmHeight = tmHeight;
  fo->Descent = descent;
  fo->TheFont.Color = color;
  fo->UrlTarget.Edit().URL = url;
  return fo;
}

// A 2 x 2 GIF of the given number of frames, each 100 ms, alternating red and blue.
inline std::string FramesGif(int frames) {
  imagetest::TGifWriter g;
  g.Header(2, 2, 1);
  g.Colors({0xFF0000, 0x0000FF}, 2);
  g.Loop(0);
  for (int i = 0; i < frames; ++i) {
    g.Graphic(1, 10, -1);
    g.Image(0, 0, 2, 2);
    int p = i % 2;
    g.Literals(2, {p, p, p, p});
  }
  g.Trailer();
  return g.Bytes;
}

// A plain bitmap of the size, one colour.
inline std::unique_ptr<TBitmap> Picture(int w, int h, TPixelFormat format = TPixelFormat::pf24bit) {
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetSize(w, h, format);
  return bmp;
}

}  // namespace engine::test
