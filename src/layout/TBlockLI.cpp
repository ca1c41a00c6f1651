// List items: the marker kind from the list and the style, the first line's baseline, and
// the marker painted beside it.

#include <string>

#include "layout/TBlock.h"
#include "layout/TFloatingObj.h"
#include "layout/TSectionList.h"
#include "platform/Canvas.h"
#include "reader/Symb.h"
#include "styles/TProperties.h"

namespace engine {

using enum ListBulletType;

namespace {

// The digits and any minus sign from std::to_string are ASCII, so copying each char straight into
// a char16_t keeps the text.
std::u16string Decimal(int Number) {
  std::string s = std::to_string(Number);
  return std::u16string(s.begin(), s.end());
}

// a .. z, then aa, ab, ... as columns are counted.
std::u16string Letters(int Number, char16_t First) {
  std::u16string s;
  // Counts like spreadsheet columns, in base 26 with no zero digit: decrementing before taking the
  // remainder maps 1..26 to a..z. For 28: n=27 gives 'b', then n=1 becomes 0 and gives 'a', so the
  // result is "ab". Callers pass only Number >= 1.
  for (unsigned n = static_cast<unsigned>(Number); n > 0; n /= 26) {
    --n;
    s.insert(s.begin(), static_cast<char16_t>(First + n % 26));
  }
  return s;
}

std::u16string Roman(int Number, bool Upper) {
  struct TNumeral {
    int Value;
    const char* Text;
  };
  // Descending values that include the subtractive pairs let the greedy loop below emit standard
  // numerals. For 1994 it takes m, cm, xc, iv, giving "mcmxciv". Upper shifts each lowercase
  // letter to its capital.
  static constexpr TNumeral kNumerals[] = {{1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"},
                                           {90, "xc"},  {50, "l"},   {40, "xl"},  {10, "x"},   {9, "ix"},
                                           {5, "v"},    {4, "iv"},   {1, "i"}};
  std::u16string s;
  for (const TNumeral& numeral : kNumerals)
    for (; Number >= numeral.Value; Number -= numeral.Value)
      for (const char* c = numeral.Text; *c != 0; ++c) s.push_back(static_cast<char16_t>(Upper ? *c - 'a' + 'A' : *c));
  return s;
}

// These are the styles whose marker is text built by ListMarkerText; the other styles are drawn as
// shapes or not at all.
bool TextMarker(ListBulletType Style) {
  return Style == lbDecimal || Style == lbLowerAlpha || Style == lbUpperAlpha || Style == lbLowerRoman ||
         Style == lbUpperRoman;
}

}  // namespace

std::u16string ListMarkerText(ListBulletType Style, int Number) {
  switch (Style) {
    case lbDecimal: return Decimal(Number);
    case lbLowerAlpha:
    // Zero and negative numbers have no letter form, so they fall back to decimal digits.
    case lbUpperAlpha: return Number < 1 ? Decimal(Number) : Letters(Number, Style == lbLowerAlpha ? u'a' : u'A');
    case lbLowerRoman:
    case lbUpperRoman:
      // Numbers outside 1..3999 are written in decimal instead.
      return Number < 1 || Number > 3999 ? Decimal(Number) : Roman(Number, Style == lbUpperRoman);
    // Shape styles and lbNone have no marker text.
    default: return {};
  }
}

TBlockLI::TBlockLI(TSectionList* AMasterList, TProperties& Prop, TCellBasic* AnOwnerCell, Symb Sy, bool APlain,
                   char16_t IndexType, int AListNumb, int ListLevel, TAttributeList* Attributes)
    : TBlock(AMasterList, Prop, AnOwnerCell, Attributes) {
  switch (Sy) {
    case Symb::OLSy:
      ListType = ListTypeType::Ordered;
      // Any IndexType other than these four letters gives decimal numbering.
      ListStyleType = IndexType == u'a'   ? lbLowerAlpha
                      : IndexType == u'A' ? lbUpperAlpha
                      : IndexType == u'i' ? lbLowerRoman
                      : IndexType == u'I' ? lbUpperRoman
                                          : lbDecimal;
      break;
    case Symb::ULSy:
    case Symb::DirSy:
    case Symb::MenuSy:
      ListType = ListTypeType::Unordered;
      if (APlain) {
        ListStyleType = lbNone;
      } else {
        // Adding 3 before the second modulo keeps the case in 0..2 even for a negative level.
        // Levels 1, 2 and 3 give disc, circle and square, then the cycle repeats; level -1 gives
        // (−1+3)%3 = 2, a circle.
        switch ((ListLevel % 3 + 3) % 3) {
          case 1: ListStyleType = lbDisc; break;
          case 2: ListStyleType = lbCircle; break;
          default: ListStyleType = lbSquare; break;
        }
      }
      break;
    case Symb::DLSy:
      ListType = ListTypeType::Definition;
      break;
    // An item outside any list gets a disc, and a 16-pixel left margin when none is set. The
    // marker is painted to the left of the content's X.
    default: {
      ListType = ListTypeType::liAlone;
      ListStyleType = lbDisc;
      const TPropValue& left = MargArrayO[PropIndices::MarginLeft];
      if (left.IsEmpty() || left.Is(IntNull) || left.Is(0)) MargArrayO.Edit(PropIndices::MarginLeft) = 16;
      break;
    }
  }
  ListNumb = AListNumb;
  ListBulletType fromStyle = Prop.GetListStyleType();
  // A list-style-type from the style overrides the tag-derived choice unless it is blank.
  if (fromStyle != lbBlank) ListStyleType = fromStyle;
  ListFont = Prop.Font();
  std::u16string image = Prop.GetListStyleImage();
  // When an image is created, it takes the place of the text or shape marker in DrawMarker.
  if (!image.empty()) Image = TImageObj::SimpleCreate(AMasterList, image);
}

TBlockLI::TBlockLI(TSectionList* AMasterList, const TBlockLI& T)
    : TBlock(AMasterList, T),
      ListType(T.ListType),
      ListNumb(T.ListNumb),
      ListStyleType(T.ListStyleType),
      ListFont(T.ListFont),
      FirstLineHt(T.FirstLineHt) {
  // The image is copied against the new master list rather than shared with T.
  if (T.Image) Image = std::make_unique<TImageObj>(AMasterList, *T.Image);
}

TBlockLI::~TBlockLI() = default;

std::unique_ptr<TSectionBase> TBlockLI::CreateCopy(TSectionList* AMasterList) const {
  return std::make_unique<TBlockLI>(AMasterList, *this);
}

int TBlockLI::DrawLogic(TCanvas& Canvas, int X, int Y, int XRef, int YRef, int AWidth, int AHeight, int BlHt,
                        IndentManager& IMgr, int& MaxWidth, int& Curs) {
  TSectionList& doc = *ParentSectionList;
  if (Image) {
    Image->DrawLogic(&doc, Canvas, nullptr, 100, 0);
    // Dropping a broken image makes DrawMarker fall back to the style's marker.
    if (ImageBroken(*Image)) Image.reset();
  }
  // The first text line laid out inside the item reports its baseline here.
  FirstLineHt = 0;
  // FirstLineHt is cleared so that it stays 0 if the item lays out no text line.
  doc.FirstLineHtPtr = &FirstLineHt;
  // The guard clears the document's pointer when DrawLogic returns or throws, so later text never
  // writes into this item.
  struct TClearPointer {
    TSectionList& Doc;
    ~TClearPointer() { Doc.FirstLineHtPtr = nullptr; }
  } clearPointer{doc};
  return TBlock::DrawLogic(Canvas, X, Y, XRef, YRef, AWidth, AHeight, BlHt, IMgr, MaxWidth, Curs);
}

int TBlockLI::Draw1(TCanvas& Canvas, const TRect& ARect, IndentManager& IMgr, int X, int XRef, int YRef) {
  TSectionList& doc = *ParentSectionList;
  // SkipDraw is read both before and after the content is drawn; if either reading is set, no
  // marker is painted.
  const bool skipped = doc.SkipDraw;
  const int result = TBlock::Draw1(Canvas, ARect, IMgr, X, XRef, YRef);
  // NB: an item without a line of text (FirstLineHt 0) gets no marker rather than one at
  // the top of the document.
  if (skipped || doc.SkipDraw || DisplayNone || Visibility == VisibilityType::viHidden || FirstLineHt == 0)
    return result;
  // FirstLineHt is in document coordinates; subtracting the scroll offset YOff gives the canvas Y.
  const int baseline = FirstLineHt - doc.YOff;
  // A 50-pixel slack paints markers whose baseline lies just outside the rect. With Top 100, a
  // baseline of 60 is still drawn.
  if (baseline < ARect.Top - 50 || baseline >= ARect.Bottom + 50) return result;
  // The marker goes where the content was drawn.
  int left = Positioning == PositionType::posRelative   ? X + LeftP
             : Positioning == PositionType::posAbsolute ? XRef + LeftP
                                                        : X;
  DrawMarker(Canvas, left + Indent, baseline);
  return result;
}

void TBlockLI::DrawMarker(TCanvas& Canvas, int X, int Baseline) {
  // The image's bottom sits on the baseline, and its left edge is 16 pixels left of the content.
  if (Image) {
    Image->DoDraw(Canvas, X - 16, Baseline - Image->ObjHeight, Image->Image, Image->Mask);
    return;
  }
  const TColor color = ListFont.Color;
  if (TextMarker(ListStyleType)) {
    // Text markers appear only on ordered and lone items, so an unordered list styled decimal
    // shows nothing.
    if (ListType != ListTypeType::Ordered && ListType != ListTypeType::liAlone) return;
    std::u16string text = ListMarkerText(ListStyleType, ListNumb) + u".";
    ListFont.AssignToCanvas(Canvas);
    Canvas.SetTextColor(color);
    Canvas.SetBkMode(TBkMode::bkTransparent);
    Canvas.SetTextAlign(TTextAlign::taBaseline);
    // The text's right edge ends 10 pixels left of X; for example, lbUpperRoman with number 4
    // draws "IV.".
    Canvas.TextOut(X - 10 - Canvas.TextWidth(text), Baseline, text);
    return;
  }
  switch (ListStyleType) {
    case lbCircle:
      Canvas.SetPen(TPen{color, 1, TPenStyle::psSolid});
      Canvas.SetBrush(TBrush{color, TBrushStyle::bsClear});
      // The circle fills a 7×7 box resting on the baseline. The disc and square use a 5×5 box that
      // ends one pixel above the baseline.
      Canvas.Ellipse(TRect{X - 16, Baseline - 7, X - 9, Baseline});
      break;
    case lbDisc:
      Canvas.SetPen(TPen{color, 1, TPenStyle::psSolid});
      Canvas.SetBrush(TBrush{color, TBrushStyle::bsSolid});
      Canvas.Ellipse(TRect{X - 15, Baseline - 6, X - 10, Baseline - 1});
      break;
    case lbSquare: Canvas.FillRect(TRect{X - 15, Baseline - 6, X - 10, Baseline - 1}, color); break;
    default: break;
  }
}

}  // namespace engine
