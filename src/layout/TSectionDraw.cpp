// Painting a text section: the lines the last layout left, with fonts and colours, links and
// their focus, selection, sub- and superscripts, soft hyphens, justification, pictures, panels
// and form controls at their places, and the borders and backgrounds of inline elements.

#include <algorithm>

#include "layout/Borders.h"
#include "layout/IndentManager.h"
#include "layout/TBlock.h"
#include "layout/TFormControlObj.h"
#include "layout/TSection.h"
#include "layout/TSectionList.h"
#include "platform/Canvas.h"
#include "platform/DocContext.h"

namespace engine {

// The state of one paint of the section.
struct TSection::TDrawState {
  TDrawState(IndentManager& AIMgr, const TRect& AClip) : IMgr(AIMgr), Clip(AClip) {}
  IndentManager& IMgr;
  const TRect& Clip;
  int X = 0;
  int Y = 0;     // document Y: the bottom of the current line's text while it is drawn
  int YOff = 0;  // the document's scroll offset
  int MySelB = 0, MySelE = 0;  // the selection in section positions
};

namespace {

// NB: the platform has no table of system colours; they are taken as the canvas shows them
// (silver), so that an inverted system colour is still a colour.
TColor Resolved(TColor C) { return IsSystemColor(C) ? RGB(192, 192, 192) : (C & 0xFFFFFF); }

void SetTextColors(TCanvas& Canvas, TColor Text, TBkMode Mode, TColor Back) {
  if (Canvas.TextColor() != Text) Canvas.SetTextColor(Text);
  if (Canvas.BkMode() != Mode) Canvas.SetBkMode(Mode);
  if (Mode == TBkMode::bkOpaque && Canvas.BkColor() != Back) Canvas.SetBkColor(Back);
}

}  // namespace

void TSection::SetLineJustification(TCanvas& Canvas, const LineRec& LR) const {
  int extra = LR.Spaces > 0 ? LR.Extra : 0, spaces = LR.Spaces > 0 ? LR.Spaces : 0;
  if (Canvas.JustificationExtra() != extra || Canvas.JustificationBreaks() != spaces)
    Canvas.SetTextJustification(extra, spaces);
}

int TSection::Draw1(TCanvas& Canvas, const TRect& ARect, IndentManager& IMgr, int X, int, int) {
  int result = YDraw + SectionHeight;
  TSectionList* doc = ParentSectionList;
  int yoff = doc->YOff;
  // 1. Nothing to draw, or nothing near the clip rectangle.
  if (Len == 0 || YDraw - yoff + DrawHeight + 40 < ARect.Top || YDraw - yoff - 40 >= ARect.Bottom) return result;
  // 2.
  if (Canvas.TextAlign() != TTextAlign::taBaseline) Canvas.SetTextAlign(TTextAlign::taBaseline);
  TDrawState d(IMgr, ARect);
  d.X = X;
  d.Y = YDraw;
  d.YOff = yoff;
  d.MySelB = doc->SelB - StartCurs;
  d.MySelE = doc->SelE - StartCurs;
  for (LineRec& lr : Lines) {
    bool draw;
    if (doc->Printing) {
      // 4. A line is printed on the page where it fits whole.
      if (d.Y + lr.LineImgHt <= doc->PageBottom) {
        draw = d.Y + lr.LineImgHt - 1 > ARect.Top + yoff;  // not printed on an earlier page
      } else if (lr.LineImgHt >= ARect.Height() || doc->PageShortened ||
                 (MyBlock && MyBlock->Positioning == PositionType::posAbsolute)) {
        draw = true;
      } else {
        if (d.Y < doc->PageBottom) doc->PageBottom = d.Y;  // the page ends above this line
        draw = false;
      }
    } else {
      // 3.
      draw = d.Y - yoff + lr.LineImgHt + 40 >= ARect.Top && d.Y - yoff - 40 < ARect.Bottom;
    }
    if (draw) DrawLine(Canvas, d, lr);
    else d.Y += lr.SpaceBefore + lr.LineHt + lr.SpaceAfter;
  }
  return result;
}

// 5. One line, with the borders of the inline elements that cross it under its text.
void TSection::DrawLine(TCanvas& Canvas, TDrawState& D, LineRec& LR) {
  D.Y += LR.LineHt + LR.SpaceBefore;
  if (LR.FirstDraw) {
    CollectInlineBorders(LR);
    if (LR.FirstDraw) {
      // The borders' rectangles are found by going through the text once without painting.
      LR.FirstX = D.X;
      DrawTheText(Canvas, D, LR, false);
    }
  }
  LR.FirstDraw = false;
  if (LR.BorderList)
    for (const BorderRec& br : *LR.BorderList)
      DrawTheBorder(Canvas, br, D.X - LR.FirstX, -D.YOff, ParentSectionList->Printing);
  DrawTheText(Canvas, D, LR, true);
  D.Y += LR.SpaceAfter;
  ParentSectionList->FirstPageItem = false;
}

void TSection::CollectInlineBorders(LineRec& LR) {
  LR.FirstDraw = false;
  TInlineList* list = ParentSectionList->InlineList;
  if (!list) return;
  int lineStart = StartCurs + LR.Start;
  int first = 0, last = 0;
  list->Crossing(lineStart, lineStart + LR.Ln, first, last);
  for (int i = first; i < last; ++i) {
    int b = list->GetStartB(i), e = list->GetEndB(i);
    if (!(lineStart < e && b < lineStart + LR.Ln)) continue;
    if (!LR.BorderList) LR.BorderList = std::make_unique<std::vector<BorderRec>>();
    LR.FirstDraw = true;
    BorderRec& br = LR.BorderList->emplace_back();
    br.MargArray = list->Items[i].MargArray;
    br.OpenStart = b < lineStart;
    br.BStart = br.OpenStart ? LR.Start : b - StartCurs;
    br.OpenEnd = lineStart + LR.Ln < e;
    br.BEnd = br.OpenEnd ? LR.Start + LR.Ln : e - StartCurs;
  }
}

void TSection::DrawTheBorder(TCanvas& Canvas, const BorderRec& BR, int XOff, int YOff, bool Print) {
  using enum PropIndices;
  const TMarginArray& m = BR.MargArray;
  TRect r = BR.BRect;
  r.Offset(XOff, YOff);
  // The sides in the order DrawBorder takes them: left, top, right, bottom.
  BorderStyleType styles[4];
  const PropIndices styleOf[4] = {BorderLeftStyle, BorderTopStyle, BorderRightStyle, BorderBottomStyle};
  const PropIndices colorOf[4] = {BorderLeftColor, BorderTopColor, BorderRightColor, BorderBottomColor};
  TColor colors[4];
  for (int i = 0; i < 4; ++i) {
    int s = m[styleOf[i]];
    styles[i] = s >= 0 && s <= static_cast<int>(BorderStyleType::bssDouble) ? static_cast<BorderStyleType>(s)
                                                                             : BorderStyleType::bssNone;
    colors[i] = static_cast<TColor>(m[colorOf[i]]);
  }
  // A piece that goes on from the line before has no left side, one that goes on to the next
  // line no right side.
  if (BR.OpenStart) styles[bsLeft] = BorderStyleType::bssNone;
  if (BR.OpenEnd) styles[bsRight] = BorderStyleType::bssNone;
  TColor back = static_cast<TColor>(m[BackgroundColor]);
  if (back != clNone) Canvas.FillRect(r, ParentSectionList->Context().PaletteRelative(back));
  TRect outer{r.Left - m[BorderLeftWidth], r.Top - m[BorderTopWidth], r.Right + m[BorderRightWidth],
              r.Bottom + m[BorderBottomWidth]};
  DrawBorder(Canvas, outer, r, colors, styles, back, Print);
}

// Drawing the text of one line (or, with Paint false, going through it to find the borders'
// rectangles). D.Y is the bottom of the line's text.
void TSection::DrawTheText(TCanvas& Canvas, TDrawState& D, LineRec& LR, bool Paint) {
  TSectionList* doc = ParentSectionList;
  const int Y = D.Y;
  const int end = LR.Start + LR.Ln;
  const bool first = LR.FirstDraw && LR.BorderList;
  const bool pre = IsPreformatted();
  // 1.
  int cpx = D.X + LR.LineIndent;
  LR.DrawY = Y - LR.LineHt;
  LR.DrawXX = cpx;
  bool onlyFloats = true;
  TFontObj* fo = nullptr;
  for (int pos = LR.Start; pos < end;) {
    // 2. The run, and the borders that start, go on or end here.
    fo = Fonts.GetFontObjAt(pos);
    if (first) {
      int top = Y - fo->tmHeight - LR.Descent + fo->Descent + 1, bottom = Y - LR.Descent + fo->Descent;
      for (BorderRec& br : *LR.BorderList) {
        if (pos == br.BStart) {
          br.BRect.Top = top;
          br.BRect.Left = cpx;
          br.BRect.Bottom = bottom;
        } else if (pos > br.BStart && pos < br.BEnd) {
          br.BRect.Top = std::min(br.BRect.Top, top);
          br.BRect.Bottom = std::max(br.BRect.Bottom, bottom);
        }
        if (pos == br.BEnd && br.BRect.Right == 0) br.BRect.Right = cpx;
      }
    }
    // 3.
    SelectRunFont(Canvas, *fo);
    char16_t c = BuffS[pos];
    if (c == ImgPan || c == FmCtl) {
      // 4 to 6.
      cpx = DrawObjectAt(Canvas, D, LR, pos, cpx, *fo, onlyFloats, Paint);
      ++pos;
      continue;
    }
    if (c == BrkCh) {  // takes no room and is not drawn
      ++pos;
      continue;
    }
    // 7. A piece of text: up to the next font change, object, border edge or selection edge.
    int n = TextRunEnd(pos, end) - pos;
    if (first)
      for (const BorderRec& br : *LR.BorderList)
        for (int edge : {br.BStart, br.BEnd})
          if (edge > pos && edge < pos + n) n = edge - pos;
    bool inverted = false;
    bool noSelection = doc->IsCopy || D.MySelE < D.MySelB || (D.MySelE == D.MySelB && !doc->ShowDummyCaret);
    if (!noSelection) {
      if (pos >= D.MySelB && pos < D.MySelE) {
        inverted = true;
        n = std::min(n, D.MySelE - pos);
      } else if (pos < D.MySelB) {
        n = std::min(n, D.MySelB - pos);
      }
    }
    n = std::min(n, 32000);
    bool endsLine = pos + n == end;
    cpx = DrawPiece(Canvas, D, LR, pos, n, cpx, *fo, inverted, endsLine, pre, Paint);
    onlyFloats = false;  // a float after text was placed below this line
    pos += n;
  }
  // The caret after the last character of the document.
  if (Paint && fo && doc->ShowDummyCaret && &LR == &Lines.back() && D.MySelB == Len && doc->SelB >= doc->Len)
    DrawCaret(Canvas, cpx, Y - LR.Descent - D.YOff, *fo);
  // 8.
  if (Canvas.JustificationBreaks() != 0) Canvas.SetTextJustification(0, 0);
  if (first)
    for (BorderRec& br : *LR.BorderList)
      if (br.OpenEnd || br.BRect.Right == 0) br.BRect.Right = cpx;
}

void TSection::DrawCaret(TCanvas& Canvas, int X, int Baseline, const TFontObj& FO) {
  Canvas.FillRect(TRect{X, Baseline - (FO.tmHeight - FO.Descent), X + 1, Baseline + FO.Descent}, Canvas.TextColor());
}

// One piece of text of a line; returns the X after it.
int TSection::DrawPiece(TCanvas& Canvas, TDrawState& D, LineRec& LR, int Pos, int N, int CPx, TFontObj& FO,
                        bool Inverted, bool EndsLine, bool Pre, bool Paint) {
  TSectionList* doc = ParentSectionList;
  const int Y = D.Y;
  // Colours: selected text is drawn inverted.
  TColor color = FO.TheFont.Color, back = FO.TheFont.BGColor;
  TColor text = color;
  TBkMode mode = back == clNone ? TBkMode::bkTransparent : TBkMode::bkOpaque;
  if (Inverted) {
    mode = TBkMode::bkOpaque;
    text = back != clNone ? back : Resolved(color) ^ 0xFFFFFF;
    back = color;
  }
  if (doc->Printing) {
    int colors = Canvas.NumColors();
    if (doc->PrintMonoBlack && colors > 0 && colors < 3 && Resolved(text) != clWhite) text = clBlack;
    // Near-white text would vanish on white paper.
    if (!doc->PrintTableBackground && (Resolved(text) & 0xE0E0) == 0xE0E0) text = 0x02A0A0A0;
  }
  SetTextColors(Canvas, text, mode, back);
  // Sub- and superscripts.
  int addOn = FO.SScript == AlignmentType::ASuper ? -(FO.FontHeight / 3)
              : FO.SScript == AlignmentType::ASub ? FO.Descent / 2 + 1
                                                  : 0;
  int penY = Y - LR.Descent + addOn - D.YOff;
  if (Paint && doc->ShowDummyCaret && !Inverted && Pos == D.MySelB) DrawCaret(Canvas, CPx, penY, FO);
  // The last space of a line is not drawn.
  int drawn = EndsLine && BuffS[Pos + N - 1] == u' ' ? N - 1 : N;
  std::u16string_view piece(BuffS.data() + Pos, drawn);
  bool hyphen = EndsLine && LR.Shy;
  bool clipped = Pre && !(MyBlock && MyBlock->HideOverflow);
  if (!clipped) SetLineJustification(Canvas, LR);
  int w;
  if (Paint && !doc->NoOutput) {
    TRect clip{D.IMgr.LfEdge, Y - LR.LineHt - LR.SpaceBefore - D.YOff, D.X + D.IMgr.ClipWidth, Y - D.YOff + 1};
    auto out = [&](int x, std::u16string_view t) {
      if (t.empty()) return 0;
      return clipped ? Canvas.TextOutClipped(x, penY, clip, t) : Canvas.TextOut(x, penY, t);
    };
    w = out(CPx, piece);
    if (hyphen) w += out(CPx + w, u"-");
  } else {
    w = Canvas.TextWidth(piece) + (hyphen ? Canvas.TextWidth(u"-") : 0);
  }
  // The focus of a link, or its place on the printed page.
  bool linkDrawn = doc->IsCopy && doc->LinkDrawnEvent && FO.HasLink();
  if (Paint && (FO.Active || linkDrawn)) {
    TRect r{CPx, penY + FO.Descent - FO.tmHeight, CPx + w + 1, penY + FO.Descent};
    if (FO.Active) Canvas.DrawFocusRect(r);
    else doc->LinkDrawnEvent(doc->LinkPage, FO.UrlTarget->URL, FO.UrlTarget->Target, r);
  }
  return CPx + w;
}

// A picture, panel or form control of the line; returns the X after it.
int TSection::DrawObjectAt(TCanvas& Canvas, TDrawState& D, LineRec& LR, int Pos, int CPx, TFontObj& FO,
                           bool& OnlyFloats, bool Paint) {
  TSectionList* doc = ParentSectionList;
  const int Y = D.Y;
  if (BuffS[Pos] == FmCtl) {
    // 6. A form control.
    TFormControlObj* c = ControlAt(Pos);
    if (!c) return CPx;
    if (!c->ShowIt) {
      c->ShowIt = true;
      // Its own document hides it again (a print copy draws the controls of the document it
      // was copied from).
      TSectionList* owner = c->MasterList ? c->MasterList : doc;
      owner->ControlShown(c);
    }
    int top = ControlTop(LR, Y, *c) - D.YOff;
    int x = CPx + c->HSpaceL;
    if (Paint) {
      if (doc->IsCopy) {
        c->Draw(Canvas, x, top);
      } else if (TControl* control = c->GetControl()) {
        control->SetLeftTop(x, top);
        control->Show(true);
      }
    }
    OnlyFloats = false;
    return CPx + c->Width() + c->HSpaceL + c->HSpaceR;
  }
  TFloatingObj* obj = ObjectAt(Pos);
  if (!obj) return CPx;
  int lineTop = Y - LR.LineHt;
  if (auto* image = dynamic_cast<TImageObj*>(obj)) {
    if (image->Floats()) {
      // 4. Floats are drawn after the flow, over it.
      if (Paint)
        doc->DrawList.AddImage(image, Canvas, D.IMgr.LfEdge + image->Indent,
                               OnlyFloats ? lineTop - LR.SpaceBefore : Y, Y - LR.Descent, &FO);
      if (LR.FirstDraw && LR.BorderList)
        std::erase_if(*LR.BorderList, [Pos](const BorderRec& b) { return b.BStart == Pos && b.BEnd == Pos + 1; });
      return CPx;
    }
    if (Canvas.JustificationBreaks() != 0) Canvas.SetTextJustification(0, 0);
    image->Positioning = MyBlock ? MyBlock->Positioning : PositionType::posStatic;
    if (Paint) image->Draw(Canvas, CPx + image->HSpaceL, lineTop, Y - LR.Descent, &FO);
    if (LR.FirstDraw && LR.BorderList) {
      int top = ImageTop(LR, lineTop, *image, FO), bottom = top + image->ImageHeight;
      for (BorderRec& br : *LR.BorderList)
        if (Pos >= br.BStart && Pos < br.BEnd) {
          br.BRect.Top = std::min(br.BRect.Top, top);
          br.BRect.Bottom = std::max(br.BRect.Bottom, bottom);
        }
    }
    OnlyFloats = false;
    return CPx + image->ImageWidth + image->HSpaceL + image->HSpaceR;
  }
  auto* panel = dynamic_cast<TPanelObj*>(obj);
  if (!panel) return CPx;
  // 5. A panel: its control is moved to its place (a print copy prints it).
  panel->ShowIt = true;
  int x, top;
  if (panel->Floats()) {
    // NB: a floating panel sits where the indent manager put it, like a floating picture.
    x = D.IMgr.LfEdge + panel->Indent;
    top = (OnlyFloats ? lineTop - LR.SpaceBefore : Y) + panel->VSpaceT - D.YOff;
  } else {
    x = CPx + panel->HSpaceL;
    switch (panel->ObjAlign) {
      case AlignmentType::ATop: top = Y - D.YOff - LR.LineHt + panel->VSpaceT; break;
      case AlignmentType::AMiddle:
        top = Y - D.YOff - FO.tmHeight / 2 - (panel->ImageHeight - panel->VSpaceT + panel->VSpaceB) / 2;
        break;
      case AlignmentType::ABaseline:
      case AlignmentType::ABottom: top = Y - D.YOff - panel->ImageHeight - LR.Descent - panel->VSpaceB; break;
      default: top = 0; break;
    }
  }
  if (Paint) {
    if (doc->IsCopy) {
      panel->Draw(Canvas, x, top);
    } else if (panel->Panel) {
      panel->Panel->SetLeftTop(x, top);
      panel->Panel->Show(panel->Panel->FVisible);
    }
  }
  panel->DrawXX = x;
  if (panel->Floats()) return CPx;
  OnlyFloats = false;
  return CPx + panel->ImageWidth + panel->HSpaceL + panel->HSpaceR;
}

}  // namespace engine
