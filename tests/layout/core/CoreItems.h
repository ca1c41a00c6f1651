#pragma once
// Small layout items for the document's tests. Each stands for a stretch of text of 16-pixel
// characters (the fixed-advance fake font at 16 px), one source position per character, laid
// out as one line of SectionHeight pixels, and answers every question the document asks of an
// item, so that the document's own rules can be checked by hand.

#include <memory>
#include <string>
#include <vector>

#include "layout/IndentManager.h"
#include "layout/LayoutTypes.h"
#include "layout/TFloatingObj.h"
#include "layout/TSection.h"
#include "layout/TSectionList.h"
#include "layout/TSelTextCount.h"
#include "platform/Canvas.h"
#include "platform/fake/FakeFontSystem.h"
#include "reader/TUrlTarget.h"

namespace engine::coretest {

inline constexpr int CharW = 16;

// What the item saw of its indent manager while it was laid out.
struct TSeen {
  int Left = -1, Right = -1, ClearLeft = -1, ClearRight = -1;
};

class TTestItem : public TSectionBase {
 public:
  TTestItem(TSectionList* Doc, std::u16string AText, int Height, int ASrc = 0)
      : TSectionBase(Doc), Text(std::move(AText)), Src(ASrc) {
    SectionHeight = Height;
  }
  TTestItem(TSectionList* Doc, const TTestItem& T) : TSectionBase(Doc, T), Text(T.Text), Src(T.Src) {}

  std::u16string Text;
  int Src;                      // source position of the first character
  int MinW = 0;                 // what MinMaxWidth answers as Min
  int Overhang = 0;             // painted below the flow (DrawBot - ContentBot)
  bool Fail = false;            // layout raises a processing error
  TFontObj* Link = nullptr;     // the link run under the whole item
  TImageObj* Image = nullptr;   // the image under the whole item
  std::string Title;
  TSeen Seen;
  int Draws = 0;

  const char* ClassName() const override { return "TTestItem"; }
  std::unique_ptr<TSectionBase> CreateCopy(TSectionList* Doc) const override {
    return std::make_unique<TTestItem>(Doc, *this);
  }
  int End() const { return StartCurs + static_cast<int>(Text.size()); }
  bool Holds(int Cursor) const { return Cursor >= StartCurs && Cursor < End(); }

  int DrawLogic(TCanvas& Canvas, int X, int Y, int XRef, int YRef, int AWidth, int AHeight, int BlHt,
                IndentManager& IMgr, int& MaxWidth, int& Curs) override {
    if (Fail) throw EProcessError("Bad item at " + std::to_string(Y));
    Seen.Left = IMgr.LeftIndent(Y);
    Seen.Right = IMgr.RightSide(Y);
    IMgr.GetClearY(Seen.ClearLeft, Seen.ClearRight);
    int h = TSectionBase::DrawLogic(Canvas, X, Y, XRef, YRef, AWidth, AHeight, BlHt, IMgr, MaxWidth, Curs);
    ContentLeft = X;
    DrawBot += Overhang;
    Len = static_cast<int>(Text.size());
    Curs += Len;
    MaxWidth = Len * CharW;
    return h;
  }
  int Draw1(TCanvas& Canvas, const TRect& ARect, IndentManager& IMgr, int X, int XRef, int YRef) override {
    ++Draws;
    int top = YDraw - ParentSectionList->YOff;
    if (top < ARect.Bottom && top + SectionHeight > ARect.Top) Canvas.TextOut(IMgr.LfEdge, top, Text);
    return YDraw + SectionHeight;
  }
  GuResultType GetURL(TCanvas&, int, int, std::unique_ptr<TUrlTarget>& UrlTarg, TFormControlObj*&,
                      std::string& ATitle) override {
    GuResultType r = 0;
    if (Link) {
      ParentSectionList->ActiveLink = Link;
      UrlTarg = std::make_unique<TUrlTarget>();
      UrlTarg->URL = Link->UrlTarget->URL;
      r |= guUrl;
    }
    if (Image) ParentSectionList->ActiveImage = Image;
    if (!Title.empty()) {
      ATitle = Title;
      r |= guTitle;
    }
    return r;
  }
  bool PtInObject(int X, int Y, TIDObject*& Obj, int& IX, int& IY) override {
    if (!Image) return false;
    Obj = Image;
    IX = X;
    IY = Y - YDraw;
    return true;
  }
  int FindCursor(TCanvas&, int X, int Y, int& XR, int& YR, int& CaretHt, bool& InText) override {
    if (Text.empty()) return -1;
    int i = std::clamp((X - ContentLeft) / CharW, 0, static_cast<int>(Text.size()) - 1);
    XR = ContentLeft + i * CharW;
    YR = YDraw;
    CaretHt = SectionHeight;
    InText = true;
    return StartCurs + i;
  }
  int FindString(int From, const std::u16string& ToFind, bool) override {
    auto at = Text.find(ToFind, static_cast<std::size_t>(std::max(From - StartCurs, 0)));
    return at == std::u16string::npos ? -1 : StartCurs + static_cast<int>(at);
  }
  int FindStringR(int From, const std::u16string& ToFind, bool) override {
    int limit = From - StartCurs - static_cast<int>(ToFind.size());
    if (limit < 0) return -1;
    auto at = Text.rfind(ToFind, static_cast<std::size_t>(limit));
    return at == std::u16string::npos ? -1 : StartCurs + static_cast<int>(at);
  }
  int FindSourcePos(int DocPos) override { return Holds(DocPos) ? Src + DocPos - StartCurs : -1; }
  // Forwards: the first character at or after SourcePos; backwards: the last one at or before.
  int FindDocPos(int SourcePos, bool Prev) override {
    int n = static_cast<int>(Text.size());
    if (n == 0) return -1;
    if (!Prev) return SourcePos < Src + n ? StartCurs + std::max(SourcePos - Src, 0) : -1;
    return SourcePos >= Src ? StartCurs + std::min(SourcePos - Src, n - 1) : -1;
  }
  bool CursorToXY(TCanvas*, int Cursor, int& X, int& Y) override {
    if (!Holds(Cursor)) return false;
    X = ContentLeft + (Cursor - StartCurs) * CharW;
    Y = YDraw;
    return true;
  }
  bool GetChAtPos(int Pos, char16_t& Ch, TSectionBase*& Obj) override {
    if (!Holds(Pos)) return false;
    Ch = Text[Pos - StartCurs];
    Obj = this;
    return true;
  }
  void MinMaxWidth(TCanvas&, int& Min, int& Max) override {
    Min = MinW;
    Max = static_cast<int>(Text.size()) * CharW;
  }
  void CopyToClipboard() override {
    TSectionList& doc = *ParentSectionList;
    int b = std::max(doc.SelB, StartCurs) - StartCurs;
    int e = std::min(doc.SelE, End()) - StartCurs;
    if (b < e && doc.CB) doc.CB->AddText(Text.data() + b, e - b);
  }
};

// A picture that paints a 20 x 20 square at its place; it may add one more picture to the
// document's drawing list while it is drawn.
class TTestImage : public TImageObj {
 public:
  TTestImage(TSectionList* Doc, TColor AColor) : TImageObj(Doc, 0, nullptr), Color(AColor) {}
  TColor Color;
  TTestImage* AddWhenDrawn = nullptr;
  void Draw(TCanvas& Canvas, int X, int TopY, int YBaseline, TFontObj* FO) override {
    int top = TopY - ParentSectionList->YOff;
    Canvas.FillRect(TRect{X, top, X + 20, top + 20}, Color);
    if (AddWhenDrawn) {
      ParentSectionList->DrawList.AddImage(AddWhenDrawn, Canvas, X + 30, TopY, YBaseline, FO);
      AddWhenDrawn = nullptr;
    }
  }
};

// A text item followed by a floating picture, which it hands to the drawing list as text
// sections do.
class TFloatItem : public TTestItem {
 public:
  TFloatItem(TSectionList* Doc, std::u16string AText, int Height, TTestImage* AFloat)
      : TTestItem(Doc, std::move(AText), Height), Float(AFloat) {}
  TTestImage* Float;
  int Draw1(TCanvas& Canvas, const TRect& ARect, IndentManager& IMgr, int X, int XRef, int YRef) override {
    int y = TTestItem::Draw1(Canvas, ARect, IMgr, X, XRef, YRef);
    ParentSectionList->DrawList.AddImage(Float, Canvas, IMgr.LfEdge + 100, YDraw, YDraw + 13, nullptr);
    return y;
  }
};

// A float box entered into the indent manager by an item at layout.
class TTestBox : public TFloatingBox {
 public:
  TTestBox(int W, int H, AlignmentType A) : FW(W), FH(H), FA(A) {}
  int FloatWidth() const override { return FW; }
  int FloatHeight() const override { return FH; }
  int HSpaceLeft() const override { return 0; }
  int HSpaceRight() const override { return 0; }
  int VSpaceTop() const override { return 0; }
  int VSpaceBottom() const override { return 0; }
  AlignmentType FloatAlign() const override { return FA; }
  void SetFloatIndent(int indent) override { Indent = indent; }
  int FW, FH;
  AlignmentType FA;
  int Indent = -1;
};

class TFloatingTextItem : public TTestItem {
 public:
  TFloatingTextItem(TSectionList* Doc, std::u16string AText, int Height, TTestBox ABox)
      : TTestItem(Doc, std::move(AText), Height), Box(ABox) {}
  TTestBox Box;
  int DrawLogic(TCanvas& Canvas, int X, int Y, int XRef, int YRef, int AWidth, int AHeight, int BlHt,
                IndentManager& IMgr, int& MaxWidth, int& Curs) override {
    IMgr.Update(Y, Box);
    return TTestItem::DrawLogic(Canvas, X, Y, XRef, YRef, AWidth, AHeight, BlHt, IMgr, MaxWidth, Curs);
  }
};

// What a hit test answered.
struct THit {
  GuResultType Result = 0;
  std::unique_ptr<TUrlTarget> Url;
  std::string Title;
  std::string UrlText() const { return Url ? Url->URL : std::string(); }
};

inline THit HitTest(TCellBasic& List, TCanvas& Canvas, int X, int Y) {
  THit hit;
  TFormControlObj* control = nullptr;
  hit.Result = List.GetURL(Canvas, X, Y, hit.Url, control, hit.Title);
  return hit;
}

}  // namespace engine::coretest
