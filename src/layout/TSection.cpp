// FIXME: placeholder bodies so that the library links while text sections are built.
#include "layout/TSection.h"

#include "layout/TFormControlObj.h"
#include "layout/TSectionList.h"
#include "platform/Widgets.h"
#include "reader/TokenObj.h"
#include "styles/TProperties.h"

namespace engine {

// The metric fields (FontHeight, Descent, tmHeight and the others) keep their zero defaults here,
// and FontChanged leaves them as they are.
TFontObj::TFontObj(TSection* ASection, const TMyFont& F, int Position) : Section(ASection), Pos(Position), TheFont(F) {}
// The print copy takes only T's position and font and is tied to the new section; Title, link,
// FIArray, tab control and metrics are not taken from T.
TFontObj::TFontObj(TSection* ASection, const TFontObj& T) : Section(ASection), Pos(T.Pos), TheFont(T.TheFont) {}
TFontObj::~TFontObj() = default;
void TFontObj::FontChanged() {}
// Reports the stored FontHeight and Descent; no font metrics are read here.
void TFontObj::GetHeight(int& Height, int& ADescent) const {
  Height = FontHeight;
  ADescent = Descent;
}
void TFontObj::ConvertFont(const ThtFontInfo&) {}
void TFontObj::ReplaceFont(const TMyFont& F) { TheFont = F; }
void TFontObj::SetVisited(bool Value) { FVisited = Value; }
void TFontObj::SetHover(bool Value) { FHover = Value; }
// Only this run's hover changes; the neighbours in the list are not visited.
void TFontObj::SetAllHovers(std::vector<TFontObj*>&, bool Value) { FHover = Value; }
// Returns a copy of the link's URL, which is empty for a run without a link.
std::string TFontObj::GetURL() const { return UrlTarget.URL; }
void TFontObj::AssignY(int Y) { FYValue = Y; }
void TFontObj::CreateTabControl(int) {}

// The returned pointer stays valid as Items grows, because the vector moves the owning pointers
// and not the run itself.
TFontObj* TFontList::Add(std::unique_ptr<TFontObj> F) {
  Items.push_back(std::move(F));
  return Items.back().get();
}
// Whatever Posn is, this gives the first run's font with no overhang; front() requires the list to
// hold at least one run.
const TMyFont& TFontList::GetFontAt(int, int& OHang) const {
  OHang = 0;
  return Items.front()->TheFont;
}
// Gives the first run with Index 0, or null when the list is empty.
TFontObj* TFontList::GetFontObjAt(int, int& Index) const {
  Index = 0;
  return Items.empty() ? nullptr : Items.front().get();
}
// The count runs to Leng as if the section had one run: Posn 3 and Leng 10 give 7.
int TFontList::GetFontCountAt(int Posn, int Leng) const { return Leng - Posn; }
void TFontList::Decrement(int, TSectionList*) {}

// The attributes, properties, link and cell are not read; the section starts with only its base
// state and an empty form-control holder.
TSection::TSection(TSectionList* AMasterList, TAttributeList*, TProperties&, TUrlTarget*, TCellBasic*, bool)
    : TSectionBase(AMasterList), FormControls(std::make_unique<TFormControlList>()) {}
TSection::TSection(TSectionList* AMasterList, const TSection& T)
    : TSectionBase(AMasterList, T), FormControls(std::make_unique<TFormControlList>()) {}
TSection::~TSection() = default;
void TSection::AddOpBrk() {}
void TSection::ChangeFont(TProperties&) {}
void TSection::HRef(Symb, TSectionList*, TUrlTarget*, TAttributeList*, TProperties&) {}
// Returns null, so no image is made and a caller must handle the null result; AddPanel and
// CreatePanel behave the same way.
TImageObj* TSection::AddImage(TAttributeList*, TCellBasic*, int) { return nullptr; }
TPanelObj* TSection::AddPanel(TAttributeList*, TCellBasic*, int) { return nullptr; }
std::unique_ptr<TPanelObj> TSection::CreatePanel(TAttributeList*, TCellBasic*) { return nullptr; }
void TSection::AddPanel1(std::unique_ptr<TPanelObj>, int) {}
void TSection::AddFormControlChar(TFormControlObj*, int, bool) {}
void TSection::CheckFree() {}
void TSection::AddChar(char16_t, int) {}
void TSection::AddTokenObj(const TokenObj&) {}
void TSection::ProcessText(int) {}
void TSection::Finish() {}
// Builds through the print-copy constructor, so the copy belongs to AMasterList.
std::unique_ptr<TSectionBase> TSection::CreateCopy(TSectionList* AMasterList) const {
  return std::make_unique<TSection>(AMasterList, *this);
}
void TSection::CopyToClipboard() {}
int TSection::DrawLogic(TCanvas& Canvas, int X, int Y, int XRef, int YRef, int AWidth, int AHeight, int BlHt,
                        IndentManager& IMgr, int& MaxWidth, int& Curs) {
  return TSectionBase::DrawLogic(Canvas, X, Y, XRef, YRef, AWidth, AHeight, BlHt, IMgr, MaxWidth, Curs);
}
// Returns the section's bottom without drawing: YDraw 100 and SectionHeight 40 give 140.
int TSection::Draw1(TCanvas&, const TRect&, IndentManager&, int, int, int) { return YDraw + SectionHeight; }
GuResultType TSection::GetURL(TCanvas&, int, int, std::unique_ptr<TUrlTarget>&, TFormControlObj*&, std::string&) {
  return 0;
}
bool TSection::PtInObject(int, int, TIDObject*&, int&, int&) { return false; }
// These searches and position conversions all return -1, the value for nothing found.
int TSection::FindCursor(TCanvas&, int, int, int&, int&, int&, bool&) { return -1; }
int TSection::FindString(int, const std::u16string&, bool) { return -1; }
int TSection::FindStringR(int, const std::u16string&, bool) { return -1; }
int TSection::FindSourcePos(int) { return -1; }
int TSection::FindDocPos(int, bool) { return -1; }
bool TSection::CursorToXY(TCanvas*, int, int&, int&) { return false; }
bool TSection::GetChAtPos(int, char16_t&, TSectionBase*&) { return false; }
void TSection::MinMaxWidth(TCanvas&, int& Min, int& Max) { Min = Max = 0; }
int TSection::FindTextWidth(TCanvas&, int, int, bool) { return 0; }
int TSection::FindTextWidthA(TCanvas&, int, int) { return 0; }
int TSection::FindCountThatFits(TCanvas&, int, int, int) { return 0; }
// No floats are placed: ImgHt becomes 0 and NxImages is left untouched.
int TSection::FindCountThatFits1(TCanvas&, int, int, int, int, IndentManager&, int& ImgHt,
                                 std::vector<TFloatingObj*>&) {
  ImgHt = 0;
  return 0;
}

// Creating a TPreFormated instead of a TSection keeps the preformatted overrides in the copy.
std::unique_ptr<TSectionBase> TPreFormated::CreateCopy(TSectionList* AMasterList) const {
  return std::make_unique<TPreFormated>(AMasterList, *this);
}
void TPreFormated::ProcessText(int) {}
int TPreFormated::DrawLogic(TCanvas& Canvas, int X, int Y, int XRef, int YRef, int AWidth, int AHeight, int BlHt,
                            IndentManager& IMgr, int& MaxWidth, int& Curs) {
  return TSection::DrawLogic(Canvas, X, Y, XRef, YRef, AWidth, AHeight, BlHt, IMgr, MaxWidth, Curs);
}
void TPreFormated::MinMaxWidth(TCanvas& Canvas, int& Min, int& Max) { TSection::MinMaxWidth(Canvas, Min, Max); }

// Reports that nothing fits whatever the width: a count of 0 and an Extent of 0.
int FitText(TCanvas&, const char16_t*, int, int, int& Extent) {
  Extent = 0;
  return 0;
}
int GetXExtent(TCanvas&, const char16_t*, int) { return 0; }

}  // namespace engine
