// Measuring text sections: widths of runs of characters, how many characters fit in a width
// (for line breaking and for hit testing), and the narrowest and natural widths of a section.
//
// Text is measured through the canvas, which shapes it: a cluster (a character with its marks,
// a conjunct, a surrogate pair) is never split, and a word is measured in the context of its
// whole run so that it measures as it is drawn.

#include <algorithm>
#include <cstdint>

#include "layout/TFormControlObj.h"
#include "layout/TSection.h"
#include "layout/TSectionList.h"
#include "platform/Canvas.h"

namespace engine {

int FitText(TCanvas& Canvas, const char16_t* Text, int Max, int Width, int& Extent) {
  Extent = 0;
  if (Width <= 0 || Max <= 0) return 0;
  return Canvas.TextFitCount(std::u16string_view(Text, Max), Width, &Extent);
}

int GetXExtent(TCanvas& Canvas, const char16_t* Text, int N) {
  if (N <= 0) return 0;
  return Canvas.TextWidth(std::u16string_view(Text, N));
}

namespace {

bool IsPlaceholder(char16_t C) { return C == ImgPan || C == FmCtl || C == BrkCh; }

// Scratch advances, kept between calls (measuring allocates nothing once warmed up).
std::vector<int>& Scratch(std::size_t n) {
  static std::vector<int> advances;
  if (advances.size() < n) advances.resize(n);
  return advances;
}

// Values of the stored advances that are not advances.
constexpr std::uint8_t kAdvUnknown = 255;
constexpr std::uint8_t kAdvNone = 254;

// FitText over advances already known: the characters whose widths add up to at most Width.
int FitAdvances(const std::uint8_t* Adv, int Max, int Width, int& Extent) {
  Extent = 0;
  if (Width <= 0 || Max <= 0) return 0;
  int w = 0, n = 0;
  for (; n < Max; ++n) {
    if (w + Adv[n] > Width) break;
    w += Adv[n];
  }
  Extent = w;
  return n;
}

}  // namespace

// ---- Stored advances ----

void TSection::DropAdvances() {
  FAdv.reset();
  FAdvLen = -1;
  FLastLayout.Valid = false;
}

void TSection::MeasureWith(TCanvas& Canvas) {
  if (FAdvCanvas == &Canvas) return;
  DropAdvances();
  FAdvCanvas = &Canvas;
}

// NB: the whole run around I is measured, so that each of its characters is measured once
// however the lines cut it; the canvas tells whether the pieces of the run measure as the
// run does, else the run is left to the canvas.
void TSection::MeasureRunAt(TCanvas& Canvas, int I) {
  int start = 0;
  const std::vector<int>& places = Placeholders();
  auto next = std::lower_bound(places.begin(), places.end(), I);
  if (next != places.begin()) start = *(next - 1) + 1;
  TFontObj* f = Fonts.GetFontObjAt(I);
  if (f->Pos <= I) start = std::max(start, f->Pos);
  int end = TextRunEnd(start, Len);
  std::uint8_t* adv = FAdv.get();
  if (end <= I) {
    adv[I] = kAdvNone;
    return;
  }
  const int n = end - start;
  std::u16string_view text(BuffS.data() + start, static_cast<std::size_t>(n));
  SelectRunFont(Canvas, *f);
  bool stored = Canvas.IndependentAdvances(text);
  if (stored) {
    std::vector<int>& measured = Scratch(static_cast<std::size_t>(n));
    Canvas.TextAdvances(text, measured);
    for (int k = 0; k < n && stored; ++k) stored = measured[k] >= 0 && measured[k] < kAdvNone;
    if (stored)
      for (int k = 0; k < n; ++k) adv[start + k] = static_cast<std::uint8_t>(measured[k]);
  }
  if (!stored) std::fill(adv + start, adv + end, kAdvNone);
}

const std::uint8_t* TSection::StoredAdvances(TCanvas& Canvas, int I, int End) {
  if (&Canvas != FAdvCanvas || Canvas.JustificationBreaks() != 0 || I >= End || End > Len) return nullptr;
  if (FAdvLen != Len) {
    FAdv = std::make_unique_for_overwrite<std::uint8_t[]>(static_cast<std::size_t>(Len));
    std::fill(FAdv.get(), FAdv.get() + Len, kAdvUnknown);
    FAdvLen = Len;
  }
  for (int k : {I, End - 1}) {
    if (FAdv[k] == kAdvUnknown) MeasureRunAt(Canvas, k);
    if (FAdv[k] >= kAdvNone) return nullptr;
  }
  return FAdv.get();
}

// ---- Pieces of text ----

// NB: the places of the placeholders are kept in a sorted list, so that finding the end of a run
// does not walk the rest of a long paragraph on every line.
const std::vector<int>& TSection::Placeholders() const {
  if (FPlaceholdersLen != Len) {
    FPlaceholders.clear();
    for (int k = 0; k < Len; ++k)
      if (IsPlaceholder(BuffS[k])) FPlaceholders.push_back(k);
    FPlaceholdersLen = Len;
  }
  return FPlaceholders;
}

int TSection::TextRunEnd(int I, int Limit) const {
  Limit = std::min(Limit, Len);
  int end = std::min(Limit, I + std::max(1, Fonts.GetFontCountAt(I, Len)));
  const std::vector<int>& places = Placeholders();
  auto next = std::lower_bound(places.begin(), places.end(), I);
  if (next != places.end() && *next < end) return std::max(*next, I + 1);
  return end;
}

int TSection::FitRun(TCanvas& Canvas, int I, int RunEnd, int Width, int& Extent) {
  // NB: measured in pieces that end after a space (where the canvas shapes anew anyway) or,
  // within a very long word, after 4096 characters: fitting one line then measures about one
  // line, not the rest of the paragraph.
  Extent = 0;
  int count = 0;
  const std::uint8_t* stored = StoredAdvances(Canvas, I, RunEnd);
  while (I < RunEnd) {
    int chunkEnd = std::min(RunEnd, I + 256);
    while (chunkEnd < RunEnd && chunkEnd < I + 4096 && BuffS[chunkEnd - 1] != u' ') ++chunkEnd;
    int extent;
    int n = stored ? FitAdvances(stored + I, chunkEnd - I, Width - Extent, extent)
                   : FitText(Canvas, BuffS.data() + I, chunkEnd - I, Width - Extent, extent);
    count += n;
    Extent += extent;
    if (n < chunkEnd - I) break;
    I = chunkEnd;
  }
  return count;
}

int TSection::ObjectWidth(int Posn) const {
  if (BuffS[Posn] == ImgPan) {
    TFloatingObj* obj = ObjectAt(Posn);
    return obj && !obj->Floats() ? obj->ImageWidth + obj->HSpaceL + obj->HSpaceR : 0;
  }
  if (BuffS[Posn] == FmCtl) {
    TFormControlObj* c = ControlAt(Posn);
    return c ? c->Width() + c->HSpaceL + c->HSpaceR : 0;
  }
  return 0;  // a line break takes no room
}

void TSection::SelectRunFont(TCanvas& Canvas, const TFontObj& F) const {
  if (Canvas.Font() != F.TheFont.PlatformFont() || Canvas.TextCharacterExtra() != F.TheFont.CharExtra)
    F.TheFont.AssignToCanvas(Canvas);
}

int TSection::RunPrefixWidth(TCanvas& Canvas, int I, int RunEnd, int N) {
  if (N <= 0) return 0;
  if (const std::uint8_t* stored = StoredAdvances(Canvas, I, RunEnd)) {
    int w = 0;
    for (int k = I, end = I + std::min(N, RunEnd - I); k < end; ++k) w += stored[k];
    return w;
  }
  if (N >= RunEnd - I) return GetXExtent(Canvas, BuffS.data() + I, RunEnd - I);
  std::vector<int>& adv = Scratch(static_cast<std::size_t>(RunEnd - I));
  Canvas.TextAdvances(std::u16string_view(BuffS.data() + I, RunEnd - I), adv);
  int w = 0;
  for (int k = 0; k < N; ++k) w += adv[k];
  return w;
}

// Width of the characters [Start, End): objects and controls with their spacing, text runs in
// their fonts, each run measured up to Limit so that a word cut at End measures as it is drawn;
// OverhangSign times the overhang of italic runs is added per run.
int TSection::SumWidths(TCanvas& Canvas, int Start, int End, int Limit, int OverhangSign) {
  End = std::min(End, Len);
  int w = 0;
  for (int i = Start; i < End;) {
    if (IsPlaceholder(BuffS[i])) {
      w += ObjectWidth(i++);
      continue;
    }
    int runEnd = TextRunEnd(i, std::max(Limit, End));
    TFontObj* f = Fonts.GetFontObjAt(i);
    SelectRunFont(Canvas, *f);
    w += RunPrefixWidth(Canvas, i, runEnd, std::min(runEnd, End) - i) + OverhangSign * f->Overhang;
    i = std::min(runEnd, End);
  }
  return w;
}

int TSection::DrawnWidth(TCanvas& Canvas, int Start, int N, int Limit) {
  return SumWidths(Canvas, Start, Start + N, Limit, 0);
}

int TSection::ClusterAt(TCanvas& Canvas, int Posn, int LineStart, int LineEnd, int& Units) {
  Units = 1;
  if (IsPlaceholder(BuffS[Posn])) return ObjectWidth(Posn);
  // The text run around Posn, so that the cluster is shaped as it is drawn.
  int start = std::max({LineStart, Fonts.GetFontObjAt(Posn)->Pos, 0});
  for (int k = Posn - 1; k >= start; --k)
    if (IsPlaceholder(BuffS[k])) {
      start = k + 1;
      break;
    }
  int end = TextRunEnd(Posn, LineEnd);
  SelectRunFont(Canvas, *Fonts.GetFontObjAt(Posn));
  std::vector<int>& adv = Scratch(static_cast<std::size_t>(end - start));
  Canvas.TextAdvances(std::u16string_view(BuffS.data() + start, end - start), adv);
  int at = Posn - start;
  while (at + Units < end - start && adv[at + Units] == 0) ++Units;
  return adv[at];
}

int TSection::HyphenWidth(TCanvas& Canvas, int Posn) {
  SelectRunFont(Canvas, *Fonts.GetFontObjAt(Posn));
  return Canvas.TextWidth(u"-");
}

int TSection::IndentedWidth(int W) const {
  // FLPercent is at most 90, so the divisor is at least 10.
  if (FLPercent != 0)
    return static_cast<int>(std::min<std::int64_t>(static_cast<std::int64_t>(W) * 100 / (100 - FLPercent), INT32_MAX));
  return W + FirstLineIndent;
}

int TSection::FindTextWidth(TCanvas& Canvas, int Start, int N, bool RemoveSpaces) {
  N = std::min(N, Len - Start);
  if (RemoveSpaces)
    while (N > 0 && (BuffS[Start + N - 1] == u' ' || BuffS[Start + N - 1] == BrkCh)) --N;
  return SumWidths(Canvas, Start, Start + N, Start + N, 1);
}

int TSection::FindTextWidthA(TCanvas& Canvas, int Start, int N) {
  int end = Start + std::min(N, Len - Start);
  return SumWidths(Canvas, Start, end, end, -1);
}

// ---- Fitting ----

int TSection::FindCountThatFits(TCanvas& Canvas, int Width, int Start, int Max) {
  // NB: the last answer is kept per section (and dropped when a font changes), so an answer
  // never outlives the text and fonts it was worked out for.
  if (FFitCache.Valid && FFitCache.Start == Start && FFitCache.Width == Width && FFitCache.Max == Max)
    return FFitCache.Result;
  int end = Start + std::clamp(Max, 0, Len - Start);
  int count = 0, xx = 0;
  for (int i = Start; i < end;) {
    if (IsPlaceholder(BuffS[i])) {
      xx += ObjectWidth(i);
      if (xx > Width) break;
      ++count;
      ++i;
      continue;
    }
    int runEnd = TextRunEnd(i, end);
    SelectRunFont(Canvas, *Fonts.GetFontObjAt(i));
    int extent;
    int n = FitRun(Canvas, i, runEnd, Width - xx, extent);
    count += n;
    if (n < runEnd - i) break;
    xx += extent;
    i = runEnd;
  }
  FFitCache = {true, Start, Width, Max, count};
  return count;
}

int TSection::FindCountThatFits1(TCanvas& Canvas, int Start, int Max, int X, int Y, IndentManager& IMgr, int& ImgHt,
                                 std::vector<TFloatingObj*>& NxImages) {
  ImgHt = 0;
  Max = std::clamp(Max, 0, Len - Start);
  // 2. The space of the line.
  int x1 = IMgr.LeftIndent(Y) + (Start == 0 ? FirstLineIndent : 0);
  int width = IMgr.RightSide(Y) - x1;
  // 3. NB: no shortcut from the widest glyph of the font: characters the font lacks come from
  // fallback fonts and can be wider (CJK in Courier New: 16 pixels against a widest glyph of
  // 10), so the line is always measured.
  // 4. The walk. 1. A line break ends the line and belongs to it: met with everything before
  // it fitted, it is counted and the walk ends.
  bool brkCut = false;
  int count = 0;
  int xx = 0;
  bool onlyFloats = true;
  int end = Start + Max;
  for (int i = Start; i < end;) {
    char16_t c = BuffS[i];
    if (c == BrkCh) {
      if (i == Start) return 1;
      Max = i - Start;
      brkCut = true;
      break;
    }
    if (c == ImgPan || c == FmCtl) {
      TFloatingObj* obj = c == ImgPan ? ObjectAt(i) : nullptr;
      if (obj && obj->Floats()) {
        obj->DrawYY = Y;
        if (onlyFloats) {
          xx += obj->ImageWidth + obj->HSpaceL + obj->HSpaceR;
          int h = obj->ImageHeight + obj->VSpaceT + obj->VSpaceB;
          if (xx > width) {
            if (count > 0) break;
            if (IMgr.GetNextWiderY(Y) > Y) return 0;
            // Nowhere wider below: it goes here anyway, alone.
            IMgr.Update(Y, *obj);
            FPlaces.push_back({obj->Pos, IMgr.LfEdge + obj->Indent, Y + obj->VSpaceT});
            ImgHt = std::max(ImgHt, h);
            return 1;
          }
          IMgr.Update(Y, *obj);
          FPlaces.push_back({obj->Pos, IMgr.LfEdge + obj->Indent, Y + obj->VSpaceT});
          ImgHt = std::max(ImgHt, h);
        } else {
          NxImages.push_back(obj);
        }
      } else {
        xx += ObjectWidth(i);
        onlyFloats = false;
        if (xx > width) break;
      }
      ++count;
      ++i;
      continue;
    }
    int runEnd = TextRunEnd(i, end);
    SelectRunFont(Canvas, *Fonts.GetFontObjAt(i));
    int extent;
    int n = FitRun(Canvas, i, runEnd, width - xx, extent);
    if (n > 0 && Brk[i + n - 1] == 's' && xx + extent + HyphenWidth(Canvas, i + n - 1) > width)
      n = FitText(Canvas, BuffS.data() + i, n - 1, width - xx, extent);  // room for the drawn hyphen
    count += n;
    if (n > 0) onlyFloats = false;
    if (n < runEnd - i) break;
    xx += extent;
    i = runEnd;
  }
  // 5. The line break that cut the line is part of it when everything before it fitted.
  return brkCut && count == Max ? count + 1 : count;
}

// ---- Minimum and maximum widths ----

void TSection::MinMaxWidth(TCanvas& Canvas, int& Min, int& Max) {
  if (StoredMin > 0 && Images.Count() == 0) {
    Min = StoredMin;
    Max = StoredMax;
    return;
  }
  MeasureWith(Canvas);
  Min = Max = 0;
  if (Len == 0) return;
  // 1, 2. Objects and controls.
  int floatMin = 0;
  for (const auto& obj : Images.Items) {
    obj->DrawLogic(ParentSectionList, Canvas, Fonts.GetFontObjAt(obj->Pos), 0, 0);
    if (obj->PercentWidth) continue;
    if (obj->Floats()) {
      floatMin += obj->ImageWidth + obj->HSpaceL + obj->HSpaceR;
      if (obj->Pos >= 0 && obj->Pos < Len) Brk[obj->Pos] = 'y';  // a break is allowed after a float
    } else {
      Min = std::max(Min, obj->ImageWidth);
    }
  }
  for (TFormControlObj* c : FormControls->Items)
    if (!c->PercentWidth) Min = std::max(Min, c->Width() + c->HSpaceL + c->HSpaceR);

  // 3. The natural width: the widest piece between forced line breaks.
  int widest = 0;
  for (int start = 0; start <= Len;) {
    int end = start;
    while (end < Len && BuffS[end] != BrkCh) ++end;
    bool last = end >= Len;
    int w = FindTextWidth(Canvas, start, end - start, last);
    if (start == 0) w = IndentedWidth(w);
    widest = std::max(widest, w);
    start = end + 1;
  }
  Max = widest + floatMin;

  if (BreakWord) {
    // 4. Any character may end a line: the widest cluster (the first one indented).
    for (int i = 0; i < Len;) {
      if (IsPlaceholder(BuffS[i])) {
        ++i;
        continue;
      }
      int runEnd = TextRunEnd(i, Len);
      SelectRunFont(Canvas, *Fonts.GetFontObjAt(i));
      std::vector<int>& adv = Scratch(static_cast<std::size_t>(runEnd - i));
      Canvas.TextAdvances(std::u16string_view(BuffS.data() + i, runEnd - i), adv);
      for (int k = 0; k < runEnd - i; ++k)
        if (BuffS[i + k] != u' ') Min = std::max(Min, i + k == 0 ? IndentedWidth(adv[k]) : adv[k]);
      i = runEnd;
    }
  } else {
    // 5. The widest piece that cannot be broken.
    auto separator = [](char16_t c) { return c == u' ' || IsPlaceholder(c); };
    auto breaksBefore = [&](int j) {
      char16_t c = BuffS[j];
      return Brk[j] == 'y' && (c == u' ' || c == u'-' || c == u'?' || IsPlaceholder(c) || WrapChar(c));
    };
    // The width of a piece as FindTextWidth gives it (trailing spaces dropped). NB: the pieces
    // come in order, so the font run and the next placeholder are followed along rather than
    // searched for again for every word.
    int fontIndex = 0;
    const std::vector<int>& places = Placeholders();
    auto place = places.begin();
    auto pieceWidth = [&](int start, int n) {
      n = std::min(n, Len - start);
      while (n > 0 && (BuffS[start + n - 1] == u' ' || BuffS[start + n - 1] == BrkCh)) --n;
      const int end = start + n;
      int w = 0;
      for (int k = start; k < end;) {
        if (IsPlaceholder(BuffS[k])) {
          w += ObjectWidth(k++);
          continue;
        }
        while (fontIndex + 1 < Fonts.Count() && Fonts[fontIndex + 1]->Pos <= k) ++fontIndex;
        while (place != places.end() && *place < k) ++place;
        int count = fontIndex + 1 < Fonts.Count() ? Fonts[fontIndex + 1]->Pos - k : Len - k;
        int runEnd = std::min(end, k + std::max(1, count));
        if (place != places.end() && *place < runEnd) runEnd = std::max(*place, k + 1);
        const TFontObj& f = *Fonts[fontIndex];
        SelectRunFont(Canvas, f);
        w += RunPrefixWidth(Canvas, k, runEnd, runEnd - k) + f.Overhang;
        k = runEnd;
      }
      return w;
    };
    int i = 0;
    while (i < Len && BuffS[i] == u' ') ++i;
    while (i < Len) {
      if (separator(BuffS[i])) {
        ++i;
        continue;
      }
      int start = i;
      if (WrapChar(BuffS[i]) && Brk[i] == 'y') {
        i = start + 1;
      } else {
        i = start + 1;
        while (i < Len && Brk[i - 1] != 'a' && Brk[i - 1] != 's' && !breaksBefore(i)) ++i;
        if (i < Len && (BuffS[i] == u'-' || BuffS[i] == u'?') && Brk[i - 1] != 'a' && Brk[i - 1] != 's') ++i;
      }
      int w = pieceWidth(start, i - start);
      if (start == 0) w = IndentedWidth(w);
      if (Brk[i - 1] == 's') w += HyphenWidth(Canvas, i - 1);
      Min = std::max(Min, w);
    }
  }
  // 6.
  Min = std::max(Min, floatMin);
  StoredMin = Min;
  StoredMax = Max;
}

void TPreFormated::MinMaxWidth(TCanvas& Canvas, int& Min, int& Max) {
  if (BreakWord) {
    TSection::MinMaxWidth(Canvas, Min, Max);
    return;
  }
  Min = Max = 0;
  if (Len == 0) return;
  if (StoredMax == 0) StoredMax = FindTextWidth(Canvas, 0, Len - 1, false);
  Max = StoredMax;
  Min = std::min(6000, Max);
}

}  // namespace engine
