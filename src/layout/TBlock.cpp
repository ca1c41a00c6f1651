// Block boxes: creation, margin collapsing, widths and layout; the body block. Painting is in
// TBlockDraw.cpp, list items in TBlockLI.cpp, rules and page breaks in THorzLine.cpp.

#include "layout/TBlock.h"

#include <algorithm>
#include <climits>

#include "layout/IndentManager.h"
#include "layout/LayoutDump.h"
#include "layout/TFloatingObj.h"
#include "layout/TSection.h"
#include "layout/TSectionList.h"
#include "layout/ThtmlTable.h"
#include "platform/Bitmap.h"
#include "platform/CodePage.h"
#include "reader/TAttribute.h"
#include "reader/TUrlTarget.h"
#include "styles/StyleUtils.h"
#include "styles/TProperties.h"

namespace engine {

using P = PropIndices;
using enum AlignmentType;
using enum PositionType;

namespace {

// NB: lengths from a style sheet are clamped to 32 bits but not below; a box adds up to a
// dozen of them, so each is cut to a million pixels to keep every sum in range.
constexpr int kMaxBoxLength = 1000000;

// NB: paddings and borders are never negative (a negative padding would pull the rest of the
// page above its top, out of sight); margins, sizes and offsets may be.
void ClampLengths(TMarginArray& m) {
  // Auto is a marker rather than a length and is left as it is; margins, sizes and position
  // offsets keep their sign within plus or minus a million.
  for (P i : {P::MarginTop, P::MarginRight, P::MarginBottom, P::MarginLeft, P::Width, P::Height, P::TopPos,
              P::BottomPos, P::RightPos, P::LeftPos})
    if (m[i] != Auto) m[i] = std::clamp(m[i], -kMaxBoxLength, kMaxBoxLength);
  // Example: a padding of -8 becomes 0.
  for (P i : {P::PaddingTop, P::PaddingRight, P::PaddingBottom, P::PaddingLeft, P::BorderTopWidth,
              P::BorderRightWidth, P::BorderBottomWidth, P::BorderLeftWidth})
    if (m[i] != Auto) m[i] = std::clamp(m[i], 0, kMaxBoxLength);
}

// Only a left or right side floats; every other alignment leaves the block in the flow.
bool Floating(AlignmentType a) { return a == ALeft || a == ARight; }

// Two adjoining vertical margins as one: the larger of two positive ones, the sum when one
// is negative, the more negative of two negative ones.
int CollapsedMargin(int T, int B) {
  // Examples: 20 and 10 give 20, -5 and 10 give 5, -5 and -10 give -10.
  if (T >= 0 && B >= 0) return std::max(T, B);
  if (T < 0 && B < 0) return std::min(T, B);
  return T + B;
}

// A string shorter than the prefix compares unequal.
bool StartsWith(const std::u16string& s, std::u16string_view prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Creation

TBlock::TBlock(TSectionList* AMasterList, TProperties& Prop, TCellBasic* AnOwnerCell, TAttributeList* Attributes,
               TBlockKind Kind)
    : TSectionBase(AMasterList),
      MyCell(std::make_unique<TBlockCell>(AMasterList, Prop.PropTag)),
      OwnerCell(AnOwnerCell),
      FKind(Kind) {
  // The cell reaches its block through Owner; CollapseMargins reads the body's top margin that
  // way.
  MyCell->Owner = this;
  {
    TVMarginArray given;
    Prop.GetVMarginArray(given);
    // Equal margin sets are shared through the document's pool; without a document the block holds
    // its own copy.
    MargArrayO = AMasterList ? AMasterList->BoxValues.Share(given) : TSharedBox(std::make_shared<const TVMarginArray>(given));
  }
  ClearAttrType clear;
  // ClearAttr and FloatLR keep their defaults unless the style gives a value, and a float value
  // other than left or right is ignored.
  if (Prop.GetClear(clear)) ClearAttr = clear;
  AlignmentType side;
  if (Prop.GetFloat(side) && Floating(side)) FloatLR = side;
  BorderStyle = Prop.GetBorderStyle();
  // Only an integer colour property is taken; anything else leaves FGColor as it was.
  if (Prop.Props[P::Color].IsInt()) FGColor = static_cast<TColor>(Prop.Props[P::Color].Int());
  EmSize = Prop.EmSize;
  ExSize = Prop.ExSize;
  DisplayNone = Prop.DisplayNone();
  BlockTitle = Prop.PropTitle;
  // The body hands its background image to the document in its own constructor, and a
  // table-with-caption block takes none here.
  if (Kind != TBlockKind::Body && Kind != TBlockKind::TableAndCaption) {
    std::u16string image;
    if (Prop.GetBackgroundImage(image) && !image.empty()) {
      BGImage = TImageObj::SimpleCreate(AMasterList, image);
      Prop.GetBackgroundPos(EmSize, ExSize, PRec);
    }
  }
  // The body keeps the default positioning whatever the style says.
  if (Kind != TBlockKind::Body) Positioning = Prop.GetPosition();
  Visibility = Prop.GetVisibility();
  Prop.GetPageBreaks(BreakBefore, BreakAfter, KeepIntact);
  // An absolute block leaves the flow, so it does not float.
  if (Positioning == posAbsolute) FloatLR = ANone;
  if (Positioning != posStatic) {
    // NB: ten times a z-index near the 32-bit limit would overflow; such values are cut.
    ZIndex = 10 * std::clamp(Prop.GetZIndex(), INT_MIN / 10, INT_MAX / 10);
    if (Positioning == posAbsolute) {
      // An absolute block stacks above the flow, and its content lays out against a manager of its
      // own, so the floats inside it stay out of the container's manager.
      ZIndex = std::max(ZIndex, 1);
      FAbsIMgr = std::make_unique<IndentManager>();
      MyCell->IMgr = FAbsIMgr.get();
    }
  }
  // A float still at z 0 stacks above the flow; DrawSort orders items by ZIndex.
  if (FloatLR != ANone && ZIndex == 0) ZIndex = 1;
  // Tag and class joined by a dot, as in ul.menu; CollapseMargins tests its prefix.
  TagClass = Prop.PropTag + u"." + Prop.PropClass;
  // The previous item is looked up in OwnerCell, which must not hold this block yet, or an in-flow
  // block would find itself.
  if (Kind == TBlockKind::Plain || Kind == TBlockKind::Body) CollapseMargins();
  if (Attributes != nullptr && AMasterList != nullptr) {
    const std::string& id = Attributes->GetID();
    // An id makes the block findable by name in the document's list.
    if (!id.empty()) AMasterList->IDNameList.AddObject(id, this);
  }
  HideOverflow = Prop.IsOverflowHidden();
  const TPropValue& align = Prop.Props[P::TextAlign];
  // Only right and center are told apart; any other text-align value, justify included, lays out
  // as left.
  Justify = align.Is(u"right") ? JustifyType::Right : align.Is(u"center") ? JustifyType::Centered : JustifyType::Left;
}

TBlock::TBlock(TSectionList* AMasterList, const TBlock& T)
    : TSectionBase(AMasterList, T),
      MargArray(T.MargArray),
      MyCell(std::make_unique<TBlockCell>(AMasterList, T.MyCell->OwnersTag)),
      EmSize(T.EmSize),
      ExSize(T.ExSize),
      FGColor(T.FGColor),
      BorderStyle(T.BorderStyle),
      FloatLR(T.FloatLR),
      ClearAttr(T.ClearAttr),
      IsListBlock(T.IsListBlock),
      PRec(T.PRec),
      Positioning(T.Positioning),
      Visibility(T.Visibility),
      BottomAuto(T.BottomAuto),
      BreakBefore(T.BreakBefore),
      BreakAfter(T.BreakAfter),
      KeepIntact(T.KeepIntact),
      DisplayNone(T.DisplayNone),
      HideOverflow(T.HideOverflow),
      Justify(T.Justify),
      Converted(T.Converted),
      MargArrayO(T.MargArrayO),
      TagClass(T.TagClass),
      NewWidth(T.NewWidth),
      ClearAddon(T.ClearAddon),
      Indent(T.Indent),
      TopP(T.TopP),
      LeftP(T.LeftP),
      BlockTitle(T.BlockTitle),
      FKind(T.FKind) {
  // NB: OwnerCell stays null: it serves only the margin collapsing at creation, which a copy
  // inherits already done.
  MyCell->Owner = this;
  // The copy takes the background settings and copies every item of the content into the new
  // document.
  MyCell->BkGnd = T.MyCell->BkGnd;
  MyCell->BkColor = T.MyCell->BkColor;
  MyCell->CopyItemsFrom(AMasterList, *T.MyCell);
  if (T.BGImage) {
    BGImage = std::make_unique<TImageObj>(AMasterList, *T.BGImage);
    // The copied image is flagged as LayoutBackgroundImage flags a freshly laid-out one.
    NeedDoImageStuff = true;
  }
  if (Positioning == posAbsolute) {
    // Each block owns its manager, so an absolute copy gets a new one and points its cell at it.
    FAbsIMgr = std::make_unique<IndentManager>();
    MyCell->IMgr = FAbsIMgr.get();
  }
}

TBlock::~TBlock() = default;

std::unique_ptr<TSectionBase> TBlock::CreateCopy(TSectionList* AMasterList) const {
  return std::make_unique<TBlock>(AMasterList, *this);
}

// ---------------------------------------------------------------------------------------------
// Margins and widths

void TBlock::CollapseMargins() {
  bool topAuto = false;
  // Converts only the vertical margins; topAuto and BottomAuto report which of them were
  // automatic.
  ConvVertMargins(ParentSectionList->Context(), MargArrayO, 400, EmSize, ExSize, MargArray, topAuto, BottomAuto);
  ClampLengths(MargArray);
  int& top = MargArray[P::MarginTop];
  // An absolute block collapses nothing, and an automatic top is 0.
  if (Positioning == posAbsolute) {
    if (topAuto) top = 0;
    return;
  }
  // Floats and blocks outside a cell keep their top margin.
  if (FloatLR != ANone || OwnerCell == nullptr) return;
  TSectionBase* prev = nullptr;
  TBlock* prevBlock = nullptr;  // prev when it is a block
  // Walks back over the cell's items to the nearest one in the flow, skipping absolute blocks; any
  // non-block item, such as a text section, counts.
  for (int i = OwnerCell->Count() - 1; i >= 0 && prev == nullptr; --i) {
    auto* block = dynamic_cast<TBlock*>(OwnerCell->Items(i));
    if (block == nullptr || block->Positioning != posAbsolute) {
      prev = OwnerCell->Items(i);
      prevBlock = block;
    }
  }
  if (prev == nullptr) {
    // An automatic top is 0 at the start of a cell. Example for the body: a top of 20 under a body
    // margin of 8 becomes 12, never below 0.
    if (topAuto) top = 0;
    // The first block of the body gives way to the body's own top margin.
    if ((OwnerCell->OwnersTag == u"default" || OwnerCell->OwnersTag == u"body") && OwnerCell->Owner != nullptr)
      top = std::max(0, top - OwnerCell->Owner->MargArray[P::MarginTop]);
    return;
  }
  if (TBlock* block = prevBlock) {
    // NB: the kind of block is asked last: a cast per block created adds up in a long list.
    const auto tableShell = [block] {
      return dynamic_cast<TTableBlock*>(block) != nullptr || dynamic_cast<TTableAndCaptionBlock*>(block) != nullptr;
    };
    // A floated table shell before a block whose top is automatic leaves no space above it.
    if (block->FloatLR != ANone && topAuto && tableShell()) {
      top = 0;
      return;
    }
    // The previous block's bottom margin moves into this top, collapsed, and is zeroed there so
    // the gap counts once: bottom 10 and top 20 leave 20 here and 0 there.
    int bottom = block->MargArray[P::MarginBottom];
    block->MargArray[P::MarginBottom] = 0;
    top = CollapsedMargin(top, bottom);
    return;
  }
  // No space before a list that starts a list item right after its text.
  if (dynamic_cast<TSection*>(prev) != nullptr && OwnerCell->OwnersTag == u"li" && topAuto &&
      (StartsWith(TagClass, u"ul.") || StartsWith(TagClass, u"ol.")))
    top = 0;
}

int TBlock::LeftExtras() const {
  return MargArray[P::MarginLeft] + MargArray[P::PaddingLeft] + MargArray[P::BorderLeftWidth];
}

int TBlock::RightExtras() const {
  return MargArray[P::MarginRight] + MargArray[P::PaddingRight] + MargArray[P::BorderRightWidth];
}

void TBlock::ContentWidths(TCanvas& Canvas, int& Min, int& Max) {
  const int cycle = ParentSectionList->CycleNumber;
  // Reuses this layout cycle's widths only when FKeepContentWidths is set; they are stored every
  // time.
  if (FKeepContentWidths && FContentWidths.Cycle == cycle) {
    Min = FContentWidths.Min;
    Max = FContentWidths.Max;
    return;
  }
  MyCell->MinMaxWidth(Canvas, Min, Max);
  FContentWidths = {cycle, Min, Max};
}

int TBlock::FindWidth(TCanvas& Canvas, int AWidth, int AHeight, int AutoCount) {
  int contentMin = 0, contentMax = 0;
  ContentWidths(Canvas, contentMin, contentMax);
  int width = MargArray[P::Width];
  // Hidden overflow holds only for a given width above 20; otherwise the content may widen the
  // block as usual.
  if (HideOverflow) HideOverflow = width != Auto && width > 20;
  int bordPad = MargArray[P::BorderLeftWidth] + MargArray[P::BorderRightWidth] + MargArray[P::PaddingLeft] +
                MargArray[P::PaddingRight];
  int& left = MargArray[P::MarginLeft];
  int& right = MargArray[P::MarginRight];
  // The width that fills the space between the margins; a float shrinks to fit its content.
  auto fill = [&] {
    int w = AWidth - bordPad - left - right;
    if (Positioning == posAbsolute) w -= LeftP;
    if (FloatLR != ANone) w = std::min(w, contentMax);
    return std::max(w, contentMin);
  };
  // The cases read AutoCount as how many of width, left margin and right margin are automatic.
  switch (AutoCount) {
    case 0:
      if (!HideOverflow) width = std::max(contentMin, width);
      // With a fixed width and margins of 0 in the flow, centred or right text spreads the
      // leftover into the margins: AWidth 600, width 400 and bordPad 20 leave 180, that is 90 on
      // each side when centred and all of it on the left for right.
      if (Positioning == posStatic && FloatLR == ANone && left == 0 && right == 0 &&
          (Justify == JustifyType::Centered || Justify == JustifyType::Right)) {
        int m = std::max(0, AWidth - width - bordPad);
        if (Justify == JustifyType::Centered) left = right = m / 2;
        else left = m;
      }
      break;
    // One of the three is automatic and takes what the others leave; when that is the right margin
    // of a float, it becomes 0 instead.
    case 1:
      if (width == Auto) {
        width = fill();
      } else {
        if (!HideOverflow) width = std::max(contentMin, width);
        if (left == Auto) {
          left = std::max(0, AWidth - bordPad - right - width);
        } else {
          right = FloatLR != ANone ? 0 : std::max(0, AWidth - bordPad - left - width);
        }
      }
      break;
    // Width and one margin automatic: the margin is 0 and the width fills. Both margins automatic:
    // the box is centred, so a space of 600 and a width of 400 with no border or padding give 100
    // on each side.
    case 2:
      if (width == Auto) {
        (left == Auto ? left : right) = 0;
        width = fill();
      } else {
        left = right = std::max(0, AWidth - width - bordPad) / 2;
      }
      break;
    // All three automatic: margins 0, and the width fills.
    default:
      left = right = 0;
      width = fill();
      break;
  }
  return width;
}

void TBlock::MinMaxWidth(TCanvas& Canvas, int& Min, int& Max) {
  // Hidden and absolute blocks add nothing to their container's widths.
  if (DisplayNone || Positioning == posAbsolute) {
    Min = Max = 0;
    return;
  }
  int autoCount = 0;
  // Converted against a width of 0 for measuring.
  ConvMargArray(ParentSectionList->Context(), MargArrayO, 0, 400, EmSize, ExSize, BorderStyle, autoCount, MargArray);
  ClampLengths(MargArray);
  auto orZero = [](int v) { return v == Auto ? 0 : v; };
  // NB: a percentage width is 0 against the width 0 used here; only a positive width
  // fixes the block's width.
  int width = orZero(MargArray[P::Width]);
  bool given = width > 0;
  int contentMin = 0, contentMax = 0;
  // With overflow hidden the content counts as exactly the given width.
  if (HideOverflow) contentMin = contentMax = width;
  else ContentWidths(Canvas, contentMin, contentMax);
  int sides = orZero(MargArray[P::MarginLeft]) + MargArray[P::BorderLeftWidth] + MargArray[P::PaddingLeft] +
              orZero(MargArray[P::MarginRight]) + MargArray[P::BorderRightWidth] + MargArray[P::PaddingRight];
  // Width 200, content 150 to 500 and sides 20 give Min and Max 220; with no width, Min 170 and
  // Max 520.
  Min = std::max(contentMin, width) + sides;
  Max = given ? Min : std::max(contentMax, width) + sides;
}

// ---------------------------------------------------------------------------------------------
// Layout

int TBlock::ClearSpace(const IndentManager& IMgr, int Y) const {
  // GetClearY answers one below the lowest bottom, so a bottom of 80 at Y 50 gives 81 - 50 - 1 =
  // 30, and the block starts at 80, where the float no longer holds.
  int clearLeft = 0, clearRight = 0;
  IMgr.GetClearY(clearLeft, clearRight);
  int left = std::max(0, clearLeft - Y - 1), right = std::max(0, clearRight - Y - 1);
  switch (ClearAttr) {
    case ClearAttrType::clLeft: return left;
    case ClearAttrType::clRight: return right;
    case ClearAttrType::clAll: return std::max(left, right);
    default: return 0;
  }
}

void TBlock::FindPositionOffsets(int AWidth, int AutoCount) {
  // Offsets start at 0 in each layout. A relative block shifts by top and left, and right is
  // ignored.
  TopP = LeftP = 0;
  int top = MargArray[P::TopPos], left = MargArray[P::LeftPos], right = MargArray[P::RightPos];
  if (Positioning == posRelative) {
    TopP = top == Auto ? 0 : top;
    LeftP = left == Auto ? 0 : left;
  } else if (Positioning == posAbsolute) {
    // Absolute: a given left wins. With right given and nothing automatic among width and margins,
    // the block is placed from the right: AWidth 800, right 10, width 200 and 20 of extras give
    // LeftP 570.
    TopP = top == Auto ? 0 : top;
    if (left != Auto) LeftP = left;
    else if (right == Auto || AutoCount > 0) LeftP = 0;
    else LeftP = AWidth - right - MargArray[P::Width] - LeftExtras() - RightExtras();
  }
}

int TBlock::FindIndent(const IndentManager& IMgr, int X, int YClear, int AWidth) const {
  switch (FloatLR) {
    // The result is relative to X. A left float at X 10 with a free left edge of 60 and extras of
    // 5 gives 55, so its content starts at 65.
    case ALeft: return std::max(X, IMgr.LeftIndent(YClear)) + LeftExtras() - X;
    case ARight:
      // NB: the right edge of the space is X + AWidth; measured from 0 instead, a float in a
      // box that does not start at 0 would overlap the floats already on the right.
      return std::min(X + AWidth, IMgr.RightSide(YClear)) - RightExtras() - NewWidth - X;
    // In the flow the content sits just inside margin, border and padding.
    default: return LeftExtras();
  }
}

int TBlock::FindClientContentBot(int CellBot) const {
  // A relative block's content was laid out TopP lower; taking that off gives the bottom in the
  // block's own place.
  int bottom = std::max(ContentTop, CellBot - (Positioning == posRelative ? TopP : 0));
  int height = MargArray[P::Height];
  // Hidden overflow with a height above 3 cuts the bottom at exactly that height; otherwise the
  // height is a minimum.
  if (HideOverflow && height > 3) bottom = ContentTop + height;
  else bottom = std::max(bottom, ContentTop + height);
  // An absolute block grows to hold the floats in its own manager.
  if (Positioning == posAbsolute && FAbsIMgr) bottom = std::max(bottom, FAbsIMgr->ImageBottom());
  return bottom;
}

int TBlock::FinishFlow(IndentManager& IMgr, int X, int Y) {
  // In the flow the block advances its container by SectionHeight, and DrawHeight reaches down to
  // floats that hang below it.
  if (FloatLR == ANone && Positioning != posAbsolute) {
    DrawHeight = std::max(SectionHeight, IMgr.ImageBottom() - Y);
    return SectionHeight;
  }
  // Floats and absolute blocks advance nothing: they return 0 and leave SectionHeight at 0. A
  // float instead enters an edge from Y to DrawBot in the container's manager; X already includes
  // Indent.
  DrawHeight = Positioning == posAbsolute ? 0 : SectionHeight;
  if (FloatLR == ALeft)
    IMgr.UpdateBlock(Y, X + NewWidth + RightExtras(), DrawBot - Y, ALeft);
  else if (FloatLR == ARight)
    IMgr.UpdateBlock(Y, NewWidth + LeftExtras() + RightExtras(), DrawBot - Y, ARight);
  SectionHeight = 0;
  return 0;
}

void TBlock::LayoutBackgroundImage(TCanvas& Canvas) {
  // Runs only when images are shown; a broken image is dropped for good.
  if (!BGImage || !ParentSectionList->ShowImages) return;
  BGImage->DrawLogic(ParentSectionList, Canvas, nullptr, 100, 0);
  if (ImageBroken(*BGImage)) {
    BGImage.reset();
    return;
  }
  BGImage->ImageKnown = true;
  NeedDoImageStuff = true;
}

int TBlock::DrawLogic(TCanvas& Canvas, int X, int Y, int XRef, int YRef, int AWidth, int AHeight, int BlHt,
                      IndentManager& IMgr, int& MaxWidth, int& Curs) {
  StartCurs = Curs;
  // A hidden block takes no room and no cursor positions; every edge sits at Y.
  if (DisplayNone) {
    SectionHeight = DrawHeight = MaxWidth = Len = 0;
    YDraw = ContentTop = ContentBot = DrawTop = DrawBot = Y;
    return 0;
  }
  YDraw = Y;
  // The space needed to clear floats above, taken from the manager before this block adds its
  // edges.
  ClearAddon = ClearSpace(IMgr, Y);
  MaxWidth = AWidth;
  int autoCount = 0;
  // Margins are converted against the space given; the offsets need the converted values and the
  // auto count.
  ConvMargArray(ParentSectionList->Context(), MargArrayO, AWidth, AHeight, EmSize, ExSize, BorderStyle, autoCount, MargArray);
  ClampLengths(MargArray);
  Converted = true;
  FindPositionOffsets(AWidth, autoCount);
  const int givenX = X;
  // An absolute block is placed at its offsets from the reference point; givenX keeps the x in the
  // flow for MaxWidth.
  if (Positioning == posAbsolute) {
    X = LeftP;
    Y = TopP + YRef;
  }
  NewWidth = FindWidth(Canvas, AWidth, AHeight, autoCount);

  // The content shares the indent manager of the block's container, or has its own.
  IndentManager* im = &IMgr;
  // The block's own manager starts empty in each layout and spans the block's width; RefIMgr keeps
  // the container's.
  if (Positioning == posAbsolute) {
    FAbsIMgr->Clear();
    FAbsIMgr->Reset(0, NewWidth);
    FAbsIMgr->Width = NewWidth;
    RefIMgr = &IMgr;
    im = FAbsIMgr.get();
  } else {
    MyCell->IMgr = &IMgr;
  }
  const auto savedID = im->CurrentID;
  // Edges set from here on belong to this block, so they stop applying while a nested block is
  // current.
  im->CurrentID = this;

  const int yClear = Y + ClearAddon;
  const int marginTop = MargArray[P::MarginTop];
  // A negative top margin draws above the cleared Y.
  DrawTop = marginTop < 0 ? yClear + marginTop : yClear;
  Indent = FindIndent(*im, X, yClear, AWidth);
  X += Indent;
  ContentTop = yClear + marginTop + MargArray[P::PaddingTop] + MargArray[P::BorderTopWidth];
  // The content box bounds its own content; these indices are freed once the content is laid out.
  int leftIndex = im->SetLeftIndent(X, ContentTop);
  int rightIndex = im->SetRightIndent(X + NewWidth, ContentTop);
  ContentLeft = X;

  const int height = MargArray[P::Height];
  int refHeight = height > 0 ? height : AHeight > 0 ? AHeight : BlHt;
  int contentY = ContentTop, xRef = XRef, yRef = YRef;
  // Relative content is laid out TopP lower; absolute content takes its reference at the block's
  // corner inside margin and border.
  if (Positioning == posRelative) {
    contentY += TopP;
    yRef = ContentTop + TopP;
  } else if (Positioning == posAbsolute) {
    xRef = XRef + LeftP + MargArray[P::MarginLeft] + MargArray[P::BorderLeftWidth];
    yRef = YRef + TopP + marginTop + MargArray[P::BorderTopWidth];
  }
  int scrollWidth = 0;
  MyCell->DoLogicX(Canvas, X, contentY, xRef, yRef, NewWidth, height, refHeight, scrollWidth, Curs);
  // Len counts the cursor positions the content used.
  Len = Curs - StartCurs;

  // In the flow the width used is indent, content and right extras; positioned blocks measure from
  // givenX and leave out the right margin.
  if (Positioning == posStatic)
    MaxWidth = Indent + scrollWidth + RightExtras();
  else
    MaxWidth = scrollWidth + LeftExtras() + RightExtras() - MargArray[P::MarginRight] + LeftP - givenX;

  // Y 100, content bottom 180, padding 5, border 1 and margin 10 give ContentBot 196 and
  // SectionHeight 96. DrawBot takes the cell's drawing bottom when the content overhangs, with no
  // margin.
  ClientContentBot = FindClientContentBot(MyCell->tcContentBot);
  const int bottomExtras = MargArray[P::PaddingBottom] + MargArray[P::BorderBottomWidth];
  ContentBot = ClientContentBot + bottomExtras + MargArray[P::MarginBottom];
  DrawBot = std::max(ClientContentBot, MyCell->tcDrawBot) + bottomExtras;
  SectionHeight = ContentBot - Y;

  // The background image is laid out once the block's size is known.
  LayoutBackgroundImage(Canvas);

  im->FreeRightIndentRec(rightIndex);
  im->FreeLeftIndentRec(leftIndex);
  // NB: the container's block is current again before a float is entered: a right float is
  // placed against the right side that the container sees.
  im->CurrentID = savedID;
  // FinishFlow enters a float into the container's manager, not the block's own.
  int result = FinishFlow(IMgr, X, Y);
  // The draw list is rebuilt only when the number of items changed.
  if (DrawList.size() != static_cast<std::size_t>(MyCell->Count())) DrawSort();
  FindPaintExtent();
  return result;
}

void TBlock::DrawSort() {
  // NB: also run when the content lost an item (one that failed in layout is dropped), so
  // that the list never points at a freed item.
  DrawList.clear();
  // Every item learns its block, and the stable sort keeps document order among equal z-indices.
  for (const auto& item : *MyCell) {
    item->MyBlock = this;
    DrawList.push_back(item.get());
  }
  std::stable_sort(DrawList.begin(), DrawList.end(),
                   [](const TSectionBase* a, const TSectionBase* b) { return a->ZIndex < b->ZIndex; });
}

// ---------------------------------------------------------------------------------------------
// Questions answered by the content

GuResultType TBlock::GetURL(TCanvas& Canvas, int X, int Y, std::unique_ptr<TUrlTarget>& UrlTarg,
                            TFormControlObj*& FormControl, std::string& ATitle) {
  // A hidden block answers nothing.
  if (DisplayNone) return 0;
  GuResultType result = MyCell->GetURL(Canvas, X, Y, UrlTarg, FormControl, ATitle);
  // The block's own title, under the content's.
  if ((result & guTitle) == 0 && !BlockTitle.empty() && MyRect.Contains(TPoint{X, Y - MyRectYOff})) {
    ATitle = WideToMultiByte(CP_UTF8, BlockTitle);
    result |= guTitle;
  }
  return result;
}

bool TBlock::PtInObject(int X, int Y, TIDObject*& Obj, int& IX, int& IY) {
  // Hidden blocks answer as if empty: false, or -1 for positions.
  return !DisplayNone && MyCell->PtInObject(X, Y, Obj, IX, IY);
}

int TBlock::FindCursor(TCanvas& Canvas, int X, int Y, int& XR, int& YR, int& CaretHt, bool& InText) {
  return DisplayNone ? -1 : MyCell->FindCursor(Canvas, X, Y, XR, YR, CaretHt, InText);
}

int TBlock::FindString(int From, const std::u16string& ToFind, bool MatchCase) {
  return DisplayNone ? -1 : MyCell->FindString(From, ToFind, MatchCase);
}

int TBlock::FindStringR(int From, const std::u16string& ToFind, bool MatchCase) {
  return DisplayNone ? -1 : MyCell->FindStringR(From, ToFind, MatchCase);
}

int TBlock::FindSourcePos(int DocPos) { return DisplayNone ? -1 : MyCell->FindSourcePos(DocPos); }

int TBlock::FindDocPos(int SourcePos, bool Prev) { return DisplayNone ? -1 : MyCell->FindDocPos(SourcePos, Prev); }

bool TBlock::CursorToXY(TCanvas* Canvas, int Cursor, int& X, int& Y) {
  return !DisplayNone && MyCell->CursorToXY(Canvas, Cursor, X, Y);
}

bool TBlock::GetChAtPos(int Pos, char16_t& Ch, TSectionBase*& Obj) {
  return !DisplayNone && MyCell->GetChAtPos(Pos, Ch, Obj);
}

void TBlock::CopyToClipboard() {
  if (!DisplayNone) MyCell->CopyToClipboard();
}

// Runs even for a hidden block.
void TBlock::AddSectionsToList() { MyCell->AddSectionsToList(); }

void TBlock::Dump(TLayoutDump& D) const {
  // Left goes through D.X, so inside a table cell it is written as a document x.
  D.Line(std::string(ClassName()) + " top=" + std::to_string(ContentTop) + " bot=" + std::to_string(ContentBot) +
         " left=" + D.X(ContentLeft) + " tag=" + WideToMultiByte(CP_UTF8, MyCell->OwnersTag));
  D.Indent();
  for (const auto& item : *MyCell) item->Dump(D);
  D.Outdent();
}

// ---------------------------------------------------------------------------------------------
// The body

TBodyBlock::TBodyBlock(TSectionList* AMasterList, TProperties& Prop, TCellBasic* AnOwnerCell,
                       TAttributeList* Attributes)
    : TBlock(AMasterList, Prop, AnOwnerCell, Attributes, TBlockKind::Body) {
  // Without a document the body keeps only what the base constructor set.
  if (AMasterList == nullptr) return;
  std::u16string image;
  if (Prop.GetBackgroundImage(image) && !image.empty()) {
    PtPositionRec position;
    Prop.GetBackgroundPos(EmSize, ExSize, position);
    // The body's image and colour go to the document, not to the block; clNone means no colour was
    // given.
    AMasterList->SetBackgroundBitmap(image, position);
  }
  TColor background = Prop.GetBackgroundColor();
  if (background != clNone) AMasterList->SetBackground(background);
}

TBodyBlock::TBodyBlock(TSectionList* AMasterList, const TBodyBlock& T) : TBlock(AMasterList, T) {}

std::unique_ptr<TSectionBase> TBodyBlock::CreateCopy(TSectionList* AMasterList) const {
  return std::make_unique<TBodyBlock>(AMasterList, *this);
}

int TBodyBlock::DrawLogic(TCanvas& Canvas, int X, int Y, int XRef, int YRef, int AWidth, int AHeight, int BlHt,
                          IndentManager& IMgr, int& MaxWidth, int& Curs) {
  // The body never clears, floats or moves by offsets. Its width comes from the manager's Width,
  // not AWidth, and X starts at its left extras whatever X was given.
  YDraw = DrawTop = Y;
  StartCurs = Curs;
  int autoCount = 0;
  ConvMargArray(ParentSectionList->Context(), MargArrayO, AWidth, AHeight, EmSize, ExSize, BorderStyle, autoCount, MargArray);
  ClampLengths(MargArray);
  Converted = true;
  // NB: the body's side margins are never automatic; "auto" counts as 0.
  for (P side : {P::MarginLeft, P::MarginRight})
    if (MargArray[side] == Auto) MargArray[side] = 0;
  NewWidth = IMgr.Width - LeftExtras() - RightExtras();
  X = LeftExtras();
  Indent = X;
  ContentLeft = X;
  const int marginTop = MargArray[P::MarginTop], marginBottom = MargArray[P::MarginBottom];
  ContentTop = Y + marginTop + MargArray[P::PaddingTop] + MargArray[P::BorderTopWidth];

  // NB: like any block, the body bounds its content by the edges of its content box.
  MyCell->IMgr = &IMgr;
  const auto savedID = IMgr.CurrentID;
  IMgr.CurrentID = this;
  int leftIndex = IMgr.SetLeftIndent(X, ContentTop);
  int rightIndex = IMgr.SetRightIndent(X + NewWidth, ContentTop);
  int scrollWidth = 0;
  // The height given is what remains after the vertical margins.
  MyCell->DoLogicX(Canvas, X, ContentTop, XRef, YRef, NewWidth, AHeight - marginTop - marginBottom, BlHt,
                   scrollWidth, Curs);
  Len = Curs - StartCurs;
  ClientContentBot = FindClientContentBot(MyCell->tcContentBot);
  const int bottomExtras = MargArray[P::PaddingBottom] + MargArray[P::BorderBottomWidth];
  ContentBot = ClientContentBot + bottomExtras + marginBottom;
  DrawBot = std::max(ClientContentBot, MyCell->tcDrawBot) + bottomExtras;
  IMgr.FreeRightIndentRec(rightIndex);
  IMgr.FreeLeftIndentRec(leftIndex);
  IMgr.CurrentID = savedID;

  // The width used is at least the manager's width.
  MaxWidth = std::max(IMgr.Width, std::max(scrollWidth, NewWidth) + MargArray[P::MarginLeft] + MargArray[P::MarginRight]);
  // Measured to DrawBot, so content that overhangs its cell still counts, plus the bottom margin.
  SectionHeight = DrawBot + marginBottom - Y;
  DrawHeight = std::max(SectionHeight, IMgr.ImageBottom() - Y);
  if (DrawList.size() != static_cast<std::size_t>(MyCell->Count())) DrawSort();
  FindPaintExtent();
  return SectionHeight;
}

int TBodyBlock::Draw1(TCanvas& Canvas, const TRect& ARect, IndentManager& IMgr, int X, int XRef, int YRef) {
  // Returns the body's bottom even when hidden; the items are painted from LfEdge plus the left
  // extras, with the body as the current owner.
  int result = YDraw + SectionHeight;
  if (DisplayNone) return result;
  const int left = IMgr.LfEdge;
  MyCell->IMgr = &IMgr;
  const auto savedID = IMgr.CurrentID;
  IMgr.CurrentID = this;
  DrawTheList(Canvas, ARect, NewWidth, left + LeftExtras(), left, 0);
  IMgr.CurrentID = savedID;
  return result;
}

}  // namespace engine
