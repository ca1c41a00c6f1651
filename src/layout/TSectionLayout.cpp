// Laying a text section out: its lines for a width, broken around the floats of the indent
// manager, with their heights, alignment and justification; and the section's layout dump.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <typeinfo>
#if defined(__GNUG__)
#include <cxxabi.h>
#endif

#include "layout/IndentManager.h"
#include "layout/LayoutDump.h"
#include "layout/TDocumentHost.h"
#include "layout/TFormControlObj.h"
#include "layout/TSection.h"
#include "layout/TSectionList.h"
#include "platform/Canvas.h"
#include "platform/CodePage.h"

namespace engine {

// The state of one layout pass over the lines.
struct TSection::TLineState {
  TLineState(IndentManager& AIMgr, int& AMaxWidth) : IMgr(AIMgr), MaxWidth(AMaxWidth) {}
  IndentManager& IMgr;
  int& MaxWidth;
  int X = 0;
  int Y = 0;            // top of the next line
  int TopY = 0;
  int AccumImgBot = 0;  // lowest bottom of the floats placed so far
  int PStart = 0;       // first character of the next line
  int Last = 0;         // last character of the section
  std::vector<TFloatingObj*> NxImages;  // floats met in mid-line, placed below it
};

// Top of a form control in its line (document coordinates); Yb is the bottom of the line's text.
int TSection::ControlTop(const LineRec& LR, int Yb, const TFormControlObj& C) {
  int h = C.Height();
  int top;
  switch (C.FormAlign) {
    case AlignmentType::ATop: top = Yb - LR.LineHt + C.VSpaceT; break;
    case AlignmentType::AMiddle: top = Yb - (LR.LineHt + h) / 2; break;
    case AlignmentType::ABaseline: top = Yb - h - C.VSpaceB - LR.Descent; break;
    case AlignmentType::ABottom: top = Yb - h - C.VSpaceB; break;
    default: top = Yb; break;
  }
  return top + C.LineNudge();
}

// Top of a picture's box in its line (document coordinates), as the picture draws itself.
int TSection::ImageTop(const LineRec& LR, int TextTop, const TFloatingObj& Obj, const TFontObj& FO) {
  int baseline = TextTop + LR.LineHt - LR.Descent;
  switch (Obj.ObjAlign) {
    case AlignmentType::ATop: return TextTop + Obj.VSpaceT;
    case AlignmentType::AMiddle:
      return baseline + FO.Descent - FO.tmHeight / 2 - (Obj.ImageHeight - Obj.VSpaceT + Obj.VSpaceB) / 2;
    case AlignmentType::ABaseline:
    case AlignmentType::ABottom: return baseline - Obj.ImageHeight - Obj.VSpaceB;
    default: return TextTop;
  }
}

// ---- Layout ----

int TSection::ClearSpace(IndentManager& IMgr, int Y) const {
  int cl, cr;
  IMgr.GetClearY(cl, cr);
  int left = std::max(0, cl - Y - 1), right = std::max(0, cr - Y - 1);
  switch (ClearAttr) {
    case ClearAttrType::clLeft: return left;
    case ClearAttrType::clRight: return right;
    case ClearAttrType::clAll: return std::max(left, right);
    default: return 0;
  }
}

bool TSection::NewLineRecFirstDraw() const {
  return ParentSectionList && ParentSectionList->InlineList && !ParentSectionList->InlineList->Items.empty();
}

namespace {

// Whether every y of [Top, Bottom] has the same free span, no float (nor an edge of no block)
// being in force at or below Top: lines laid out there depend on the span's sides alone.
bool SpanIsSteady(const IndentManagerBasic& IMgr, int Top, int Bottom) {
  for (const auto* list : {&IMgr.L, &IMgr.R})
    for (const auto& r : *list) {
      if (r->YB <= Top) continue;
      if (r->ID == nullptr) return false;
      if (r->ID != IMgr.CurrentID || r->YT > Bottom) continue;
      if (r->YT > Top || r->YB <= Bottom) return false;
    }
  return true;
}

}  // namespace

void TSection::KeepLayout(IndentManager& IMgr, int Left, int Right, int Y, int AWidth, int MaxWidth) {
  FLastLayout.Valid = false;
  if (Images.Count() != 0 || FormControls->Count() != 0) return;
  // A spacer line: cleared space or a float was in the way.
  if (std::any_of(Lines.begin(), Lines.end(), [](const LineRec& lr) { return lr.Ln == 0; })) return;
  if (!SpanIsSteady(IMgr, Y, Y + SectionHeight)) return;
  FLastLayout = {Left, Right, AWidth, MaxWidth, FirstLineIndent, LineHeight, Justify, true, BreakWord};
}

bool TSection::LayOutAsBefore(IndentManager& IMgr, int Left, int Right, int Y, int AWidth, int& MaxWidth,
                              int& AccumImgBot) {
  const auto& last = FLastLayout;
  if (!last.Valid || last.Width != AWidth || last.FirstLineIndent != FirstLineIndent ||
      last.LineHeight != LineHeight || last.Justify != Justify || last.BreakWord != BreakWord ||
      Images.Count() != 0 || FormControls->Count() != 0)
    return false;
  if (last.Left != Left || last.Right != Right || ClearSpace(IMgr, Y) != 0 ||
      !SpanIsSteady(IMgr, Y, Y + SectionHeight))
    return false;
  // The lines stand as they were; what a layout leaves outside them follows them to Y.
  FPlaces.clear();
  MaxWidth = last.MaxWidth;
  const bool copy = ParentSectionList && ParentSectionList->IsCopy;
  const bool firstDraw = NewLineRecFirstDraw();
  AccumImgBot = 0;
  int y = Y;
  for (LineRec& lr : Lines) {
    AccumImgBot = std::max(AccumImgBot, y);
    if (!copy) {
      int first;
      Fonts.GetFontObjAt(lr.Start, first);
      const int end = lr.Start + lr.Ln;
      for (int i = first; i < Fonts.Count() && (i == first || Fonts[i]->Pos < end); ++i) Fonts[i]->AssignY(y);
    }
    lr.FirstDraw = firstDraw;
    lr.DrawXX = lr.DrawY = lr.FirstX = 0;
    lr.BorderList.reset();
    y += lr.SpaceBefore + lr.LineHt + lr.SpaceAfter;
  }
  return true;
}

int TSection::DrawLogic(TCanvas& Canvas, int X, int Y, int, int, int AWidth, int AHeight, int BlHt,
                        IndentManager& IMgr, int& MaxWidth, int& Curs) {
  // 1.
  YDraw = ContentTop = DrawTop = Y;
  ContentLeft = X;
  StartCurs = Curs;
  FFitCache.Valid = false;
  MeasureWith(Canvas);
  // 2. An empty section is only its clear space.
  if (Len == 0) {
    SectionHeight = 0;
    Lines.clear();
    FPlaces.clear();
    int h = ClearSpace(IMgr, Y);
    SectionHeight = DrawHeight = h;
    ContentBot = DrawBot = Y + h;
    MaxWidth = DrawWidth = 0;
    return h;
  }
  // 3, 4.
  if (FLPercent != 0) FirstLineIndent = static_cast<int>(static_cast<std::int64_t>(FLPercent) * AWidth / 100);
  int right = IMgr.RightSide(Y);
  DrawWidth = right - X;
  const int left = IMgr.LeftIndent(Y);
  int width = std::min(right - left, AWidth);
  MaxWidth = width;
  int htRef = AHeight != 0 ? AHeight : BlHt;
  int accumImgBot = 0;
  if (!LayOutAsBefore(IMgr, left - X, right - X, Y, AWidth, MaxWidth, accumImgBot)) {
    SectionHeight = 0;
    Lines.clear();
    FPlaces.clear();
    // 5. Objects and controls take their sizes for this width.
    for (const auto& obj : Images.Items) {
      obj->DrawLogic(ParentSectionList, Canvas, Fonts.GetFontObjAt(obj->Pos), width, htRef);
      MaxWidth = std::max(MaxWidth, obj->ImageWidth);
    }
    for (TFormControlObj* c : FormControls->Items) {
      if (c->PercentWidth) {
        int w = static_cast<int>(static_cast<std::int64_t>(c->FWidth) * width / 100);
        c->SetWidth(std::max(10, std::min(w, width - c->HSpaceL - c->HSpaceR)));
      }
      MaxWidth = std::max(MaxWidth, c->Width());
    }
    // 6, 7.
    TLineState s(IMgr, MaxWidth);
    s.X = X;
    s.Y = s.TopY = Y;
    s.Last = Len - 1;
    LayOutLines(Canvas, s);
    accumImgBot = s.AccumImgBot;
    KeepLayout(IMgr, left - X, right - X, Y, AWidth, MaxWidth);
  }
  Curs = StartCurs + Len;
  // 8. The baseline of a list item's first line.
  if (ParentSectionList && ParentSectionList->FirstLineHtPtr && *ParentSectionList->FirstLineHtPtr == 0 &&
      !Lines.empty())
    *ParentSectionList->FirstLineHtPtr = YDraw + Lines[0].LineHt - Lines[0].Descent + Lines[0].SpaceBefore;
  // 9.
  DrawHeight = std::max(accumImgBot - Y, SectionHeight);
  ContentBot = Y + SectionHeight;
  DrawBot = Y + DrawHeight;
  // 10. Progress, once per layout pass every 50 sections.
  if (TSectionList* doc = ParentSectionList; doc && !doc->IsCopy && SectionNumber % 50 == 0 &&
                                             ThisCycle != doc->CycleNumber && doc->SectionCount > 0) {
    if (doc->TheOwner)
      doc->TheOwner->Progress(doc->ProgressStart + static_cast<int>(static_cast<std::int64_t>(100 - doc->ProgressStart) *
                                                                    SectionNumber / doc->SectionCount));
    ThisCycle = doc->CycleNumber;
  }
  return SectionHeight;
}

void TSection::LayOutLines(TCanvas& Canvas, TLineState& S) {
  bool first = true;
  while (S.PStart <= S.Last) {
    // a. Space cleared below floats comes before the first line.
    if (first) {
      first = false;
      int cs = ClearSpace(S.IMgr, S.Y);
      if (cs > 0) AddSpacerLine(S, cs);
    }
    // b.
    int remaining = S.Last - S.PStart + 1;
    int imgHt = 0;
    int count = IsPreformatted() && !BreakWord
                    ? remaining
                    : FindCountThatFits1(Canvas, S.PStart, remaining, S.X, S.Y, S.IMgr, imgHt, S.NxImages);
    S.AccumImgBot = std::max(S.AccumImgBot, S.Y + imgHt);
    // c. Nothing fits here, but there is a wider place below.
    // NB: each spacer line moves Y down to the next float bottom, so the loop ends.
    if (count == 0 && S.IMgr.GetNextWiderY(S.Y) > S.Y) {
      AddSpacerLine(S, S.IMgr.GetNextWiderY(S.Y) - S.Y);
      S.NxImages.clear();
      continue;
    }
    // d to h.
    int nn = LineLength(Canvas, S, std::max(1, count));
    if (nn == 0) {
      AddSpacerLine(S, S.IMgr.GetNextWiderY(S.Y) - S.Y);
      S.NxImages.clear();
      continue;
    }
    // i.
    CompleteLine(Canvas, S, nn, imgHt);
    S.PStart += nn;
  }
}

void TSection::AddSpacerLine(TLineState& S, int Height) {
  LineRec& lr = Lines.emplace_back();
  lr.Start = S.PStart;
  lr.LineHt = lr.LineImgHt = Height;
  lr.FirstDraw = NewLineRecFirstDraw();
  SectionHeight += Height;
  S.Y += Height;
}

bool TSection::IsBreakPoint(int P) const {
  char flag = Brk[P];
  if (flag == 'n') return false;
  char16_t c = BuffS[P];
  return c == u' ' || c == u'-' || c == u'?' || c == FmCtl || c == ImgPan || WrapChar(c) ||
         (P + 1 < Len && WrapChar(BuffS[P + 1])) || flag == 'a' || flag == 's';
}

// How many characters the line from S.PStart takes when N of them fit; 0 when an unbreakable
// word must move down to a wider place.
int TSection::LineLength(TCanvas& Canvas, TLineState& S, int N) {
  int remaining = S.Last - S.PStart + 1;
  // d. The rest fits.
  if (N >= remaining) return remaining;
  // The line up to Q and the spaces after it.
  auto upTo = [&](int q) {
    while (q < S.Last && BuffS[q + 1] == u' ') ++q;
    return q - S.PStart + 1;
  };
  int p = S.PStart + N - 1;
  char16_t c = BuffS[p], next = BuffS[p + 1];
  // e. The last character that fits ends a word.
  if (((c == u' ' || c == FmCtl || c == ImgPan || WrapChar(c)) && Brk[p] != 'n') || c == BrkCh) return upTo(p);
  // f. Spaces follow it.
  if (next == u' ' && Brk[p + 1] != 'n') return upTo(p);
  // g. An object follows it.
  if ((next == FmCtl || next == ImgPan) && Brk[p] != 'n') return N;
  // h. Back to the last place where the line may break.
  int q = p;
  while (q > S.PStart && !IsBreakPoint(q)) --q;
  if (q > S.PStart || ((BuffS[S.PStart] == FmCtl || BuffS[S.PStart] == ImgPan) && Brk[S.PStart] != 'n'))
    return upTo(q);
  if (BreakWord) return N;
  // A word wider than the line is kept whole: forward to its end.
  q = p;
  while (q < S.Last) {
    char16_t here = BuffS[q], after = BuffS[q + 1];
    if (Brk[q + 1] != 'n' && (here == u'-' || here == u'?' || Brk[q] == 'a' || Brk[q] == 's' || after == u' ' ||
                              after == FmCtl || after == ImgPan || after == BrkCh || WrapChar(after)))
      break;
    ++q;
  }
  while (q < S.Last && BuffS[q + 1] == u' ') ++q;
  if (q < S.Last && BuffS[q + 1] == BrkCh) ++q;
  if (S.IMgr.GetNextWiderY(S.Y) > S.Y) return 0;
  int nn = q - S.PStart + 1;
  S.MaxWidth = std::max(S.MaxWidth, FindTextWidth(Canvas, S.PStart, nn, true));
  return nn;
}

// Heights of the line [S.PStart, End): its text height and descent, and the space above and
// below it that line-height, pictures and controls ask for.
void TSection::LineExtents(TLineState& S, int End, bool NoChar, int& DHt, int& Desc, int& SB, int& SA) {
  // 2. The largest font.
  DHt = Desc = 0;
  int first;
  Fonts.GetFontObjAt(S.PStart, first);
  if (!NoChar)
    for (int i = first; i < Fonts.Count() && (i == first || Fonts[i]->Pos < End); ++i) {
      DHt = std::max(DHt, Fonts[i]->FontHeight);
      Desc = std::max(Desc, Fonts[i]->Descent);
    }
  // 3. line-height.
  SB = SA = 0;
  if (LineHeight >= 0) {
    SB = (LineHeight - DHt) / 2;
    SA = LineHeight - DHt - SB;
  }
  bool copy = ParentSectionList && ParentSectionList->IsCopy;
  // 4. Pictures and panels in the line.
  for (int i = FirstObjectFrom(S.PStart); i < Images.Count() && Images[i]->Pos < End; ++i) {
    TFloatingObj* obj = Images[i];
    if (obj->Floats()) continue;
    int h = obj->ImageHeight + obj->VSpaceT + obj->VSpaceB;
    obj->DrawYY = S.Y;
    if (auto* image = dynamic_cast<TImageObj*>(obj); image && image->MyFormControl)
      image->MyFormControl->FYValue = S.Y;
    switch (obj->ObjAlign) {
      case AlignmentType::ATop: SA = std::max(SA, h - DHt); break;
      case AlignmentType::AMiddle: {
        if (DHt == 0) {
          TFontObj* f = Fonts.GetFontObjAt(S.PStart);
          DHt = f->FontHeight;
          Desc = f->Descent;
        }
        int t = (h - DHt) / 2;
        SA = std::max(SA, t);
        SB = std::max(SB, h - DHt - t);
        break;
      }
      case AlignmentType::ABaseline:
      case AlignmentType::ABottom: SB = std::max(SB, h - (DHt - Desc)); break;
      default: break;
    }
  }
  // 5. Form controls in the line.
  for (int i = FirstControlFrom(S.PStart); i < FormControls->Count() && (*FormControls)[i]->Pos < End; ++i) {
    TFormControlObj* c = (*FormControls)[i];
    int h = c->Height(), v = c->VSpaceT + c->VSpaceB;
    switch (c->FormAlign) {
      case AlignmentType::ATop: SA = std::max(SA, h + v - DHt); break;
      case AlignmentType::AMiddle: {
        int t = (h - DHt) / 2;
        SA = std::max(SA, t + c->VSpaceB);
        SB = std::max(SB, h - DHt - t + c->VSpaceT);
        break;
      }
      case AlignmentType::ABaseline: SB = std::max(SB, h + v - (DHt - Desc)); break;
      case AlignmentType::ABottom: SB = std::max(SB, h + v - DHt); break;
      default: break;
    }
    if (!copy) c->FYValue = S.Y;
  }
}

void TSection::CompleteLine(TCanvas& Canvas, TLineState& S, int NN, int ImgHt) {
  int end = S.PStart + NN;
  bool lastLine = end > S.Last;
  // 1. A line of nothing but objects and line breaks has no text height (a lone line break has).
  bool noChar = true;
  for (int k = S.PStart; k < end && noChar; ++k) {
    char16_t c = BuffS[k];
    noChar = c == FmCtl || c == ImgPan || c == BrkCh || (c == u' ' && k == S.Last);
  }
  if (NN == 1 && BuffS[S.PStart] == BrkCh) noChar = false;
  // 2 to 5.
  int dht, desc, sb, sa;
  LineExtents(S, end, noChar, dht, desc, sb, sa);
  // 6.
  if (!(ParentSectionList && ParentSectionList->IsCopy)) {
    int first;
    Fonts.GetFontObjAt(S.PStart, first);
    for (int i = first; i < Fonts.Count() && (i == first || Fonts[i]->Pos < end); ++i) Fonts[i]->AssignY(S.Y);
  }
  // 7.
  LineRec lr;
  lr.FirstDraw = NewLineRecFirstDraw();
  lr.Start = S.PStart;
  lr.LineHt = dht;
  lr.Descent = desc;
  lr.Ln = NN;
  lr.Shy = Brk[end - 1] == 's';
  // 8. Where the line starts: indents, alignment, justification.
  int right = S.IMgr.RightSide(S.Y);
  int left = S.IMgr.LeftIndent(S.Y) + (S.PStart == 0 ? FirstLineIndent : 0);
  if (Justify == JustifyType::Left) {
    lr.LineIndent = left - S.X;
  } else {
    int tw = FindTextWidth(Canvas, S.PStart, NN, true) + (lr.Shy ? HyphenWidth(Canvas, end - 1) : 0);
    if (Justify == JustifyType::Centered) {
      lr.LineIndent = (right + left - tw) / 2 - S.X;
    } else if (Justify == JustifyType::Right) {
      lr.LineIndent = right - S.X - tw;
    } else {
      lr.LineIndent = left - S.X;
      if (!lastLine) {
        // NB: a line wider than its space is not squeezed; spaces never get less than their width.
        lr.Extra = std::max(0, right - left - tw);
        lr.Spaces = static_cast<int>(std::count_if(BuffS.begin() + S.PStart, BuffS.begin() + end - 1,
                                                   [](char16_t c) { return c == u' ' || c == 0x00A0; }));
      }
    }
  }
  // 9, 10.
  lr.DrawWidth = right - left;
  lr.SpaceBefore += sb;
  lr.SpaceAfter = sa;
  int lineTop = S.Y;
  SectionHeight += dht + sa + lr.SpaceBefore;
  S.Y += dht + sa + sb;
  lr.LineImgHt = std::max(dht + sa + sb, ImgHt);
  PlaceLineObjects(Canvas, lr, S.X, lineTop);
  // 11. Floats met in mid-line go below it.
  for (TFloatingObj* obj : S.NxImages) {
    int h = obj->ImageHeight + obj->VSpaceT + obj->VSpaceB;
    S.IMgr.Update(S.Y, *obj);
    obj->DrawYY = S.Y;
    FPlaces.push_back({obj->Pos, S.IMgr.LfEdge + obj->Indent, S.Y + obj->VSpaceT});
    lr.LineImgHt = std::max(lr.LineImgHt, dht + sa + sb + h);
    S.AccumImgBot = std::max(S.AccumImgBot, S.Y + h);
  }
  S.NxImages.clear();
  Lines.push_back(std::move(lr));
}

// Where the pictures and controls of a line go (for the layout dump; drawing places them again).
void TSection::PlaceLineObjects(TCanvas& Canvas, const LineRec& LR, int X, int LineTop) {
  int end = LR.Start + LR.Ln;
  bool any = false;
  const std::vector<int>& places = Placeholders();
  for (auto it = std::lower_bound(places.begin(), places.end(), LR.Start); it != places.end() && *it < end && !any;
       ++it) {
    TFloatingObj* obj = BuffS[*it] == ImgPan ? ObjectAt(*it) : nullptr;
    any = BuffS[*it] == FmCtl || (obj && !obj->Floats());
  }
  if (!any) return;
  int textTop = LineTop + LR.SpaceBefore;
  SetLineJustification(Canvas, LR);
  for (int k = LR.Start; k < end; ++k) {
    if (BuffS[k] != ImgPan && BuffS[k] != FmCtl) continue;
    int x = X + LR.LineIndent + DrawnWidth(Canvas, LR.Start, k - LR.Start, end);
    if (BuffS[k] == ImgPan) {
      TFloatingObj* obj = ObjectAt(k);
      if (obj && !obj->Floats())
        FPlaces.push_back({k, x + obj->HSpaceL, ImageTop(LR, textTop, *obj, *Fonts.GetFontObjAt(k))});
    } else if (TFormControlObj* c = ControlAt(k)) {
      FPlaces.push_back({k, x + c->HSpaceL, ControlTop(LR, textTop + LR.LineHt, *c)});
    }
  }
  Canvas.SetTextJustification(0, 0);
}

// ---- Preformatted text ----

int TPreFormated::DrawLogic(TCanvas& Canvas, int X, int Y, int XRef, int YRef, int AWidth, int AHeight, int BlHt,
                            IndentManager& IMgr, int& MaxWidth, int& Curs) {
  if (Len == 0) {
    // An empty line of preformatted text is one line high.
    YDraw = ContentTop = DrawTop = Y;
    ContentLeft = X;
    StartCurs = Curs;
    Lines.clear();
    SectionHeight = DrawHeight = Fonts[0]->FontHeight;
    ContentBot = DrawBot = Y + SectionHeight;
    MaxWidth = 0;
    return SectionHeight;
  }
  if (BreakWord)
    return TSection::DrawLogic(Canvas, X, Y, XRef, YRef, AWidth, AHeight, BlHt, IMgr, MaxWidth, Curs);
  int savedWidth = IMgr.Width;
  IMgr.Width = 32000;
  int h = TSection::DrawLogic(Canvas, X, Y, XRef, YRef, AWidth, AHeight, BlHt, IMgr, MaxWidth, Curs);
  IMgr.Width = savedWidth;
  int mn, mx;
  MinMaxWidth(Canvas, mn, mx);
  MaxWidth = mx;
  return h;
}

// ---- The layout dump ----

namespace {

// The class of a form control as the dump names it ("TEditFormControlObj"); the kinds are the
// forms library's, so the name comes from the object's type.
std::string ControlClassName(const TFormControlObj& C) {
  const char* raw = typeid(C).name();
  std::string name = raw;
#if defined(__GNUG__)
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
  if (status == 0 && demangled) name = demangled.get();
#endif
  for (std::string_view prefix : {"class ", "struct ", "engine::"})
    if (name.rfind(prefix, 0) == 0) name.erase(0, prefix.size());
  return name;
}

}  // namespace

void TSection::Dump(TLayoutDump& D) const {
  TSectionBase::Dump(D);
  D.Indent();
  int y = YDraw;
  for (const LineRec& lr : Lines) {
    std::u16string text = BuffS.substr(lr.Start, lr.Ln);
    if (lr.Shy) text += u'-';
    D.Line("line x=" + D.X(static_cast<std::int64_t>(ContentLeft) + lr.LineIndent) + " y=" + std::to_string(y + lr.SpaceBefore) +
           " h=" + std::to_string(lr.LineHt) + " " + TLayoutDump::Quote(text));
    y += lr.SpaceBefore + lr.LineHt + lr.SpaceAfter;
  }
  auto placeOf = [this](int pos) {
    TObjectPlace p{pos, 0, 0};
    for (const TObjectPlace& q : FPlaces)
      if (q.Pos == pos) p = q;
    return p;
  };
  for (const auto& obj : Images.Items) {
    TObjectPlace p = placeOf(obj->Pos);
    std::u16string src;
    if (auto* image = dynamic_cast<const TImageObj*>(obj.get())) src = image->Source;
    else if (auto* panel = dynamic_cast<const TPanelObj*>(obj.get())) src = MultiByteToWide(CP_UTF8, panel->PanelSrc);
    D.Line("image x=" + D.X(p.X) + " y=" + std::to_string(p.Y) + " w=" + std::to_string(obj->ImageWidth) +
           " h=" + std::to_string(obj->ImageHeight) + " " + TLayoutDump::Quote(src));
  }
  for (TFormControlObj* c : FormControls->Items) {
    TObjectPlace p = placeOf(c->Pos);
    D.Line("control " + ControlClassName(*c) + " x=" + D.X(p.X) + " y=" + std::to_string(p.Y) +
           " w=" + std::to_string(c->Width()) + " h=" + std::to_string(c->Height()));
  }
  D.Outdent();
}

const std::vector<TObjectPlace>& TSection::ObjectPlaces() const {
  static const std::vector<TObjectPlace> none;
  return FPlaces.List() ? *FPlaces.List() : none;
}

}  // namespace engine
