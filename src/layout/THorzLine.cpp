// Horizontal rules (the rule and the block that places it) and forced page breaks.

#include <algorithm>
#include <cctype>
#include <string>

#include "layout/IndentManager.h"
#include "layout/TBlock.h"
#include "layout/TSectionList.h"
#include "layout/TSelTextCount.h"
#include "platform/Canvas.h"
#include "reader/TAttribute.h"
#include "styles/StyleUtils.h"
#include "styles/TProperties.h"

namespace engine {

using P = PropIndices;

namespace {

// Only the characters of a are lowered, so b must already be lowercase.
bool SameText(const std::string& a, const char* b) {
  std::size_t n = std::char_traits<char>::length(b);
  if (a.size() != n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
  return true;
}

std::u16string Percent(int Value) {
  // For example, 50 becomes u"50%"; each byte is widened as it stands, which is enough for digits
  // and '%'.
  std::string s = std::to_string(Value) + "%";
  return std::u16string(s.begin(), s.end());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The rule

THorzLine::THorzLine(TSectionList* AMasterList, TAttributeList* L, TProperties& Prop) : TSectionBase(AMasterList) {
  if (L != nullptr) {
    for (const auto& attribute : *L) {
      const TAttribute& a = *attribute;
      switch (a.Which) {
        case Symb::AlignSy:
          // Any other value, "center" included, keeps the default alignment.
          if (SameText(a.Name, "left")) Align = JustifyType::Left;
          else if (SameText(a.Name, "right")) Align = JustifyType::Right;
          break;
        case Symb::WidthSy:
          // A percentage is recognised either by the attribute's flag or by a '%' in its text; one
          // outside 0..100 is ignored, and the style's width stays.
          if (a.Percent || a.Name.find('%') != std::string::npos) {
            if (a.Value >= 0 && a.Value <= 100) Prop.Assign(TPropValue(Percent(a.Value)), P::Width);
          } else {
            // A pixel width is taken at any value.
            Prop.Assign(TPropValue(a.Value), P::Width);
          }
          break;
        case Symb::SizeSy:
          // A SIZE outside 1..20 keeps the default thickness.
          if (a.Value >= 1 && a.Value <= 20) VSize = a.Value;
          break;
        case Symb::ColorSy: {
          // The colour text is widened byte by byte.
          std::u16string text(a.Name.begin(), a.Name.end());
          TColor color;
          if (ColorFromString(Prop.Context(), text, false, color)) {
            Color = color;
            Prop.Assign(TPropValue(static_cast<int>(color)), P::Color);
          }
          break;
        }
        case Symb::NoShadeSy: NoShade = true; break;
        default: break;
      }
    }
  }
  // The thickness becomes the style height; THRBlock::FindWidth later copies the block's resolved
  // height back into VSize.
  Prop.Assign(TPropValue(VSize), P::Height);
  TColor styled = Prop.GetOriginalForegroundColor();
  // A colour the style gives wins over the COLOR attribute.
  if (styled != clNone) Color = styled;
  // Only the rule's own text-align counts: every element inherits one.
  if (Prop.Originals[Ord(P::TextAlign)]) {
    const TPropValue& align = Prop.Props[P::TextAlign];
    if (align.Is(u"left")) Align = JustifyType::Left;
    else if (align.Is(u"right")) Align = JustifyType::Right;
    else if (align.Is(u"center")) Align = JustifyType::Centered;
  }
}

// Copies the rule's layout state as well as its attributes, so the copy can draw without being
// laid out again.
THorzLine::THorzLine(TSectionList* AMasterList, const THorzLine& T)
    : TSectionBase(AMasterList, T),
      VSize(T.VSize),
      Color(T.Color),
      Align(T.Align),
      NoShade(T.NoShade),
      BkGnd(T.BkGnd),
      Width(T.Width),
      Indent(T.Indent) {}

std::unique_ptr<TSectionBase> THorzLine::CreateCopy(TSectionList* AMasterList) const {
  return std::make_unique<THorzLine>(AMasterList, *this);
}

// A rule in the selection ends the line of text before it.
void THorzLine::CopyToClipboard() {
  TSelTextCount* cb = ParentSectionList != nullptr ? ParentSectionList->CB : nullptr;
  // Adds a CRLF pair, two characters long.
  if (cb != nullptr) cb->AddText(u"\r\n", 2);
}

int THorzLine::DrawLogic(TCanvas&, int X, int Y, int, int, int AWidth, int, int, IndentManager& IMgr, int& MaxWidth,
                         int& Curs) {
  YDraw = ContentTop = DrawTop = Y;
  StartCurs = Curs;
  FLayoutX = X;
  // The rule starts at X or at the float's left edge at Y, whichever lies further right.
  Indent = std::max(X, IMgr.LeftIndent(Y));
  // For example, with X 10, AWidth 500 and a left indent of 40, Indent is 40 and Width is the
  // smaller of 470 and the room up to the right side.
  Width = std::min(X + AWidth - Indent, IMgr.RightSide(Y) - Indent);
  ContentLeft = Indent;
  MaxWidth = Width;
  SectionHeight = DrawHeight = VSize;
  ContentBot = DrawBot = Y + VSize;
  // The section is exactly VSize high.
  return VSize;
}

int THorzLine::Draw1(TCanvas& Canvas, const TRect& ARect, IndentManager&, int X, int, int) {
  // The same bottom is returned whether or not anything is drawn.
  const int result = YDraw + SectionHeight;
  const TSectionList& doc = *ParentSectionList;
  const int y1 = YDraw - doc.YOff;
  // YDraw is in document coordinates; subtracting YOff gives canvas coordinates to test against
  // ARect.
  if (y1 + VSize < ARect.Top || y1 >= ARect.Bottom) return result;
  // When printing, a rule at or below the page bottom waits for the next page.
  if (doc.Printing && YDraw >= doc.PageBottom) return result;
  // For example, drawn at X 0 after a layout at X 10 with Indent 40, the rule starts at 30.
  const int x1 = X + Indent - FLayoutX;  // beside a float the rule started right of X
  const int x2 = x1 + Width - 1;
  if (Width <= 0 || VSize <= 0) return result;
  if (Color != clNone) {
    // FillRect's right and bottom are exclusive, hence the +1.
    Canvas.FillRect(TRect{x1, y1, x2 + 1, y1 + VSize}, Color);
    return result;
  }
  // A sunken bar: light right and bottom edges, dark left and top edges.
  const bool black = NoShade || (doc.Printing && Canvas.NumColors() == 2);
  TColor light = black ? clBlack : doc.Printing || WhiteBackground(doc) ? clSilver : clBtnHighlight;
  TColor dark = black ? clBlack : clBtnShadow;
  const int y2 = y1 + VSize - 1;
  Canvas.SetPen(TPen{light, 1, TPenStyle::psSolid});
  // The light pen runs down the right edge and along the bottom; the dark pen then goes up the
  // left edge and along the top.
  Canvas.MoveTo(x2, y1);
  Canvas.LineTo(x2, y2);
  Canvas.LineTo(x1, y2);
  Canvas.SetPen(TPen{dark, 1, TPenStyle::psSolid});
  Canvas.LineTo(x1, y1);
  Canvas.LineTo(x2, y1);
  return result;
}

// ---------------------------------------------------------------------------------------------
// The rule's block

THRBlock::THRBlock(TSectionList* AMasterList, const THRBlock& T) : TBlock(AMasterList, T), Align(T.Align) {
  // Finds the rule in the copied cell so that FindWidth can set its thickness; if there are
  // several, the last one wins.
  for (const auto& item : *MyCell)
    if (auto* rule = dynamic_cast<THorzLine*>(item.get())) MyHRule = rule;
}

std::unique_ptr<TSectionBase> THRBlock::CreateCopy(TSectionList* AMasterList) const {
  return std::make_unique<THRBlock>(AMasterList, *this);
}

int THRBlock::FindWidth(TCanvas&, int AWidth, int, int) {
  // An absolutely positioned rule is always aligned left.
  if (Positioning == PositionType::posAbsolute) Align = JustifyType::Left;
  // NB: a rule has no automatic margins; "auto" counts as 0.
  for (P side : {P::MarginLeft, P::MarginRight})
    if (MargArray[side] == Auto) MargArray[side] = 0;
  const int available = AWidth - LeftExtras() - RightExtras();
  const int given = MargArray[P::Width];
  // With no width given, the rule takes all the room but never less than 15 pixels; a given width
  // is capped by the room. For example, 400 asked for in 300 of room gives 300.
  const int width = given != Auto ? std::min(given, available) : std::max(15, available);
  if (Align != JustifyType::Left) {
    int free = available - width;
    // For example, a width of 100 in 300 of room leaves 200 free: centring adds 100 to the left
    // margin, right alignment adds 200.
    MargArray[P::MarginLeft] += Align == JustifyType::Centered ? free / 2 : free;
  }
  // The rule's thickness follows the block's resolved height.
  if (MyHRule != nullptr) MyHRule->VSize = MargArray[P::Height];
  return width;
}

// ---------------------------------------------------------------------------------------------
// Page breaks

std::unique_ptr<TSectionBase> TPage::CreateCopy(TSectionList* AMasterList) const {
  return std::make_unique<TPage>(AMasterList, *this);
}

int TPage::Draw1(TCanvas&, const TRect& ARect, IndentManager&, int, int, int) {
  TSectionList& doc = *ParentSectionList;
  if (doc.Printing) {
    const int pageTop = ARect.Top + doc.YOff;
    // While printing, a break more than 5 pixels below the page top, inside the area drawn and
    // above the current page bottom, ends the page at the break.
    if (YDraw > pageTop + 5 && YDraw < ARect.Bottom + doc.YOff && YDraw < doc.PageBottom) doc.PageBottom = YDraw;
  }
  // The section's bottom is returned whether or not the page bottom moved.
  return YDraw + SectionHeight;
}

}  // namespace engine
