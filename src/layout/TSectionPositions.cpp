// Positions in a text section: hit testing of links and pictures, the cursor position under a
// point and the point of a cursor position, find, the conversions between cursor positions and
// source positions, and copying the selected text.
//
// The points are those of the last paint: the lines remember where they were drawn (DrawXX,
// DrawY). Positions fall on cluster boundaries, as the text is measured in clusters.

#include <algorithm>

#include "images/TMapItem.h"
#include "layout/TSection.h"
#include "layout/TSectionList.h"
#include "layout/TSelTextCount.h"
#include "platform/Canvas.h"
#include "platform/CaseMap.h"
#include "platform/CodePage.h"

namespace engine {
namespace {

std::string Utf8(std::u16string_view S) { return WideToMultiByte(CP_UTF8, S); }

// The vertical band a line occupies: its text height plus the spacing before and after it.
// FindCursor and CursorToXY add these bands up from ContentTop rather than using DrawY.
int LineBandHeight(const LineRec& LR) { return LR.LineHt + LR.SpaceBefore + LR.SpaceAfter; }

}  // namespace

// ---- Hit testing ----

GuResultType TSection::GetURL(TCanvas& Canvas, int X, int Y, std::unique_ptr<TUrlTarget>& UrlTarg,
                              TFormControlObj*& FormControl, std::string& ATitle) {
  TSectionList* doc = ParentSectionList;
  GuResultType result = 0;
  int ix, iy, posn;
  bool isMap, mapFound;
  TMapItem* map = nullptr;
  TImageObj* image = nullptr;
  // A hit on a picture decides the result on its own: this branch returns whether or not it found
  // a control, area or link, so the text lines are never searched.
  if (Images.PtInImage(X, Y, ix, iy, posn, isMap, mapFound, map, image) && image) {
    // The picture's title is preferred, and its alternate text is the fallback.
    const std::u16string& title = !image->ImageTitle.empty() ? image->ImageTitle : image->FAltW;
    if (!title.empty()) {
      ATitle = Utf8(title);
      result |= guTitle;
    }
    doc->ActiveImage = image;
    // A form control takes precedence over a map area and a link.
    if (image->MyFormControl) {
      FormControl = image->MyFormControl;
      result |= guControl;
    } else if (mapFound && map) {
      std::u16string url, target, areaTitle;
      if (map->GetURL(ix, iy, url, target, areaTitle)) {
        UrlTarg = std::make_unique<TUrlTarget>();
        UrlTarg->URL = Utf8(url);
        UrlTarg->Target = Utf8(target);
        result |= guUrl;
        if (!areaTitle.empty()) {
          ATitle = Utf8(areaTitle);
          result |= guTitle;
        }
      }
    } else if (TFontObj* fo = Fonts.GetFontObjAt(posn); fo && fo->HasLink()) {
      UrlTarg = std::make_unique<TUrlTarget>(*fo->UrlTarget);
      // With isMap set, the point inside the picture is appended; ix 12 and iy 7 give "?12,7".
      if (isMap) UrlTarg->URL += "?" + std::to_string(ix) + "," + std::to_string(iy);
      doc->ActiveLink = fo;
      result |= guUrl;
    }
    return result;
  }
  for (const LineRec& lr : Lines) {
    // A line is hit when Y lies below its DrawY and at most LineHt further down, so the top edge
    // belongs to the line above.
    if (!(lr.DrawY < Y && Y <= lr.DrawY + lr.LineHt)) continue;
    if (X < lr.DrawXX) break;
    // Justification changes the measured widths, so it is set for this line before measuring and
    // cleared right after, before any other text is measured.
    SetLineJustification(Canvas, lr);
    int l = FindCountThatFits(Canvas, X - lr.DrawXX, lr.Start, lr.Ln);
    Canvas.SetTextJustification(0, 0);
    // A point past the end of the text, or on a picture placeholder, has no link here; pictures
    // were already handled above.
    if (l >= lr.Ln || BuffS[lr.Start + l] == ImgPan) break;
    TFontObj* fo = Fonts.GetFontObjAt(lr.Start + l);
    if (fo->HasLink()) {
      UrlTarg = std::make_unique<TUrlTarget>(*fo->UrlTarget);
      doc->ActiveLink = fo;
      result |= guUrl;
    }
    if (!fo->Title.empty()) {
      ATitle = Utf8(fo->Title);
      result |= guTitle;
    }
    break;
  }
  return result;
}

bool TSection::PtInObject(int X, int Y, TIDObject*& Obj, int& IX, int& IY) {
  return Images.PtInObject(X, Y, Obj, IX, IY);
}

// ---- Cursor positions and points ----

int TSection::FindCursor(TCanvas& Canvas, int X, int Y, int& XR, int& YR, int& CaretHt, bool& InText) {
  int top = ContentTop;
  const LineRec* line = nullptr;
  for (const LineRec& lr : Lines) {
    if (Y >= top && Y < top + LineBandHeight(lr)) {
      line = &lr;
      break;
    }
    top += LineBandHeight(lr);
  }
  // The line also accepts points up to 10 pixels left of its start. A point right of its drawn
  // width, or in no band, gives -1.
  if (!line || X > line->DrawXX + line->DrawWidth || X < line->DrawXX - 10) return -1;
  const LineRec& lr = *line;
  CaretHt = lr.LineHt;
  // The caret starts below the line's SpaceBefore, so CaretHt covers only the text.
  YR = top + lr.SpaceBefore;
  if (X < lr.DrawXX) {
    XR = lr.DrawXX;
    InText = false;
    // In the 10-pixel margin the cursor goes to the line start, and InText is false.
    return StartCurs + lr.Start;
  }
  int end = lr.Start + lr.Ln;
  SetLineJustification(Canvas, lr);
  int l = FindCountThatFits(Canvas, X - lr.DrawXX, lr.Start, lr.Ln);
  // XR is the drawn right edge of the l characters that fit.
  XR = lr.DrawXX + DrawnWidth(Canvas, lr.Start, l, end);
  if (l < lr.Ln) {
    // Past the middle of the next character (cluster) is after it.
    int units;
    int w = ClusterAt(Canvas, lr.Start + l, lr.Start, end, units);
    // A cluster 10 wide starting at XR 100 is passed over when X is above 105, that is from 106
    // on. It advances by its units, capped at the line length.
    if (X > XR + w / 2) {
      l = std::min(lr.Ln, l + units);
      XR += w;
    }
  }
  Canvas.SetTextJustification(0, 0);
  InText = l < lr.Ln;
  return StartCurs + lr.Start + l;
}

// The line that holds character Index (the end of the section belongs to its last line).
int TSection::LineOf(int Index) const {
  int last = -1;
  for (int i = 0; i < static_cast<int>(Lines.size()); ++i) {
    const LineRec& lr = Lines[i];
    // Empty lines are skipped so that they never claim an index.
    if (lr.Ln == 0) continue;
    if (Index >= lr.Start && Index < lr.Start + lr.Ln) return i;
    last = i;
  }
  // Only Index == Len, the end of the section, falls past every line; it belongs to the last
  // non-empty line.
  return Index == Len ? last : -1;
}

bool TSection::CursorToXY(TCanvas* Canvas, int Cursor, int& X, int& Y) {
  // Cursor may equal StartCurs + Len, the end position.
  if (Len == 0 || Cursor < StartCurs || Cursor > StartCurs + Len) return false;
  int k = Cursor - StartCurs;
  int line = LineOf(k);
  if (line < 0) return false;
  Y = ContentTop;
  for (int i = 0; i < line; ++i) Y += LineBandHeight(Lines[i]);
  const LineRec& lr = Lines[line];
  X = lr.DrawXX;
  // Without a canvas, only the X of the line's start can be given.
  if (Canvas) {
    SetLineJustification(*Canvas, lr);
    X += DrawnWidth(*Canvas, lr.Start, k - lr.Start, lr.Start + lr.Ln);
    Canvas->SetTextJustification(0, 0);
  }
  return true;
}

bool TSection::GetChAtPos(int Pos, char16_t& Ch, TSectionBase*& Obj) {
  if (Pos < StartCurs || Pos >= StartCurs + Len) return false;
  Ch = BuffS[Pos - StartCurs];
  Obj = this;
  return true;
}

// ---- Find ----

int TSection::FindString(int From, const std::u16string& ToFind, bool MatchCase) {
  // A From before the section searches from its start, because of the max with 0 below.
  if (Len == 0 || From >= StartCurs + Len || ToFind.empty()) return -1;
  int start = std::max(0, From - StartCurs);
  std::u16string lower;
  std::u16string_view text = BuffS;
  // lower keeps the lowered copy alive while text views it.
  if (!MatchCase) text = lower = LowerCase16(BuffS);
  std::size_t at = text.find(ToFind, start);
  return at == std::u16string_view::npos ? -1 : StartCurs + static_cast<int>(at);
}

int TSection::FindStringR(int From, const std::u16string& ToFind, bool MatchCase) {
  int n = static_cast<int>(ToFind.size());
  if (Len == 0 || From < StartCurs || n == 0 || n > Len) return -1;
  // A match must end at or before From. For example, From - StartCurs = 8 with n = 3 searches the
  // first 8 characters, so the latest start is 5.
  int before = std::min(From - StartCurs, Len);
  if (n > before) return -1;
  std::u16string lower;
  std::u16string_view text = BuffS;
  if (!MatchCase) text = lower = LowerCase16(BuffS);
  std::size_t at = text.substr(0, before).rfind(ToFind);
  return at == std::u16string_view::npos ? -1 : StartCurs + static_cast<int>(at);
}

// ---- Source positions ----

int TSection::FindSourcePos(int DocPos) {
  int k = DocPos - StartCurs;
  if (Len == 0 || SIndexList.empty() || k < 0 || k >= Len) return -1;
  // SIndexList must be sorted by Pos. The last run with Pos <= k gives the source position. With
  // runs {Pos 0, Index 100} and {Pos 5, Index 130}, k = 7 gives 130 + 2 = 132.
  auto it = std::upper_bound(SIndexList.begin(), SIndexList.end(), k,
                             [](int p, const IndexObj& e) { return p < e.Pos; });
  if (it == SIndexList.begin()) return -1;
  --it;
  return it->Index + (k - it->Pos);
}


int TSection::FindDocPos(int SourcePos, bool Prev) {
  if (Len == 0 || SIndexList.empty()) return -1;
  const IndexObj& lastRun = SIndexList.back();
  // lastSource is the source position of the section's last character.
  int lastSource = lastRun.Index + (Len - 1 - lastRun.Pos);
  const int n = static_cast<int>(SIndexList.size());
  // The run whose source positions start at or before SourcePos (the last such).
  auto it = std::upper_bound(SIndexList.begin(), SIndexList.end(), SourcePos,
                             [](int s, const IndexObj& e) { return s < e.Index; });
  // i is the last run with Index <= SourcePos, so the list must also be sorted by Index; i is -1
  // when SourcePos precedes every run.
  int i = static_cast<int>(it - SIndexList.begin()) - 1;
  if (!Prev) {
    if (SourcePos > lastSource) return -1;
    if (i < 0 || SourcePos <= SIndexList[0].Index) return StartCurs;
  } else {
    if (SourcePos < SIndexList[0].Index) return -1;
    if (SourcePos > lastSource) return StartCurs + Len - 1;
    if (i < 0) return -1;
  }
  // The run ends where the next run begins, or at Len for the last run.
  int runLen = (i + 1 < n ? SIndexList[i + 1].Pos : Len) - SIndexList[i].Pos;
  if (SourcePos - SIndexList[i].Index < runLen) return StartCurs + SIndexList[i].Pos + (SourcePos - SIndexList[i].Index);
  // In the gap after run i.
  int next = i + 1 < n ? SIndexList[i + 1].Pos : Len;
  // With the runs above, SourcePos 110 gives i = 0 with a run length of 5, and an offset of 10
  // lands in the gap. Prev gives StartCurs + 4, the last character of run 0; otherwise the result
  // is StartCurs + 5.
  return StartCurs + (Prev ? next - 1 : next);
}

// ---- Copy ----

void TSection::CopyToClipboard() {
  TSectionList* doc = ParentSectionList;
  TSelTextCount* cb = doc ? doc->CB : nullptr;
  if (!cb) return;
  // The selection bounds are made relative to the section so they can be compared with line
  // starts.
  int selB = doc->SelB - StartCurs, selE = doc->SelE - StartCurs;
  int lastLine = LineOf(Len);
  for (int i = 0; i < static_cast<int>(Lines.size()); ++i) {
    const LineRec& lr = Lines[i];
    // Each line contributes only the part of its range that overlaps the selection.
    int from = std::max(lr.Start, selB), to = std::min(lr.Start + lr.Ln, selE);
    if (from >= to) continue;
    // The space that ends the section is not part of the text.
    if (i == lastLine && to == Len) --to;
    if (to > from) cb->AddText(BuffS.data() + from, to - from);
  }
  // A selection that starts inside the section and runs past its end adds a line break after the
  // section's text.
  if (selE > Len && selB < Len) cb->AddText(u"\r\n", 2);
}

}  // namespace engine
