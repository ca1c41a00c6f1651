#pragma once
// A document with the fixed-advance fake font (every glyph as wide as its pixel size; 12 points
// are 16 pixels, ascent 13, descent 3), a fake host, a recording canvas and an indent manager,
// and helpers that build text sections the way the builder feeds them.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "TFakeHost.h"
#include "layout/IndentManager.h"
#include "layout/LayoutDump.h"
#include "layout/TFloatingObj.h"
#include "layout/TFormControlObj.h"
#include "layout/TSection.h"
#include "layout/TSectionList.h"
#include "platform/fake/FakeCanvas.h"
#include "platform/fake/FakeFontSystem.h"
#include "reader/Symb.h"
#include "reader/TokenObj.h"
#include "styles/TProperties.h"

namespace engine {

// A picture-like object of a fixed size (the picture lane's sizing is not needed here).
class TBoxObj : public TFloatingObj {
 public:
  TBoxObj(int W, int H, AlignmentType Align, int HSpace = 0, int VSpace = 0) : W(W), H(H) {
    ObjAlign = Align;
    HSpaceL = HSpaceR = HSpace;
    VSpaceT = VSpaceB = VSpace;
    ImageWidth = W;
    ImageHeight = H;
  }
  void DrawLogic(TSectionList*, TCanvas&, TFontObj*, int, int) override {
    ImageWidth = W;
    ImageHeight = H;
    ++Layouts;
  }
  std::unique_ptr<TFloatingObj> CreateCopy(TSectionList*) const override {
    return std::make_unique<TBoxObj>(W, H, ObjAlign, HSpaceL, VSpaceT);
  }
  int W, H;
  int Layouts = 0;
};

class TTextFixture {
 public:
  TTextFixture() { IMgr.Reset(0, 800); }

  // Properties of text in the default face at Points (16 pixels at 12 points).
  std::unique_ptr<TProperties> Props(double Points = 12.0) {
    auto p = std::make_unique<TProperties>(Context);
    p->DefFontname = u"Arial";
    p->Props[PropIndices::FontSize] = Points;
    return p;
  }

  template <class T = TSection>
  std::unique_ptr<T> NewSection(TProperties* P = nullptr, TUrlTarget* Link = nullptr) {
    auto base = Props();
    auto s = std::make_unique<T>(&Doc, nullptr, P ? *P : *base, Link, &Doc, true);
    s->BuildNoBreak = &NoBreak;
    return s;
  }

  // Appends text as one token whose characters came from consecutive source positions.
  void Add(TSection& S, std::u16string_view Text) {
    TokenObj t;
    for (char16_t c : Text) t.AddUnicodeChar(c, Source++);
    S.AddTokenObj(t);
  }

  // A section of Before, a link to Url over LinkText in the font of LinkProp, and After (the
  // link's run is Fonts[1]); closed unless Open.
  std::unique_ptr<TSection> WithLink(std::u16string_view Before, std::u16string_view LinkText,
                                     std::u16string_view After, TUrlTarget& Url, TProperties& LinkProp,
                                     bool Open = false) {
    auto s = NewSection();
    Add(*s, Before);
    s->HRef(Symb::HRefSy, &Doc, &Url, nullptr, LinkProp);
    Add(*s, LinkText);
    TUrlTarget none;
    s->HRef(Symb::AEndSy, &Doc, &none, nullptr, *Props());
    Add(*s, After);
    if (!Open) s->ProcessText(0);
    return s;
  }

  TBoxObj* AddBox(TSection& S, int W, int H, AlignmentType Align, int HSpace = 0, int VSpace = 0) {
    auto box = std::make_unique<TBoxObj>(W, H, Align, HSpace, VSpace);
    box->Pos = S.Len;
    TBoxObj* raw = box.get();
    S.Images.Add(std::move(box));
    S.AddChar(ImgPan, Source++);
    return raw;
  }

  TFormControlObj* AddControl(TSection& S, int W, int H, AlignmentType Align = AlignmentType::ABottom) {
    auto c = std::make_unique<TFormControlObj>(&Doc, S.Len);
    c->FControl = Host.CreateEdit();
    c->FControl->SetBounds(-4000, 0, W, H);
    c->FormAlign = Align;
    TFormControlObj* raw = c.get();
    Controls.push_back(std::move(c));
    S.AddFormControlChar(raw, Source++, false);
    return raw;
  }

  // Lays S out at (X, Y) for Width; the height.
  int Layout(TSection& S, int Width, int X = 0, int Y = 0) {
    int maxWidth = 0, curs = 0;
    int h = S.DrawLogic(Canvas, X, Y, 0, 0, Width, 0, 0, IMgr, maxWidth, curs);
    MaxWidth = maxWidth;
    return h;
  }

  std::string Dump(const TSection& S) {
    TLayoutDump d;
    S.Dump(d);
    return d.Text();
  }

  TFakeDocContext Context;
  TFakeHost Host;
  TSectionList Doc{&Host, Context};
  TFakeCanvas Canvas;
  IndentManager IMgr;
  bool NoBreak = false;
  int Source = 100;
  int MaxWidth = 0;
  std::vector<std::unique_ptr<TFormControlObj>> Controls;
};

}  // namespace engine
