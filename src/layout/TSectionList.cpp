// FIXME: placeholder bodies so that the library links while the document is built.
#include "layout/TSectionList.h"

#include "layout/TFloatingObj.h"
#include "layout/TFormControlObj.h"
#include "layout/TSection.h"
#include "images/TMapItem.h"
#include "platform/Widgets.h"
#include "reader/TUrlTarget.h"
#include "styles/TStyleList.h"

namespace engine {

int TInlineList::GetStartB(int) { return 99999999; }
int TInlineList::GetEndB(int) { return 99999999; }
void TInlineList::Clear() {
  Items.clear();
  NeedsConverting = true;
}

void TDrawList::AddImage(TImageObj* Obj, TCanvas& Canvas, int X, int TopY, int YBaseline, TFontObj* FO) {
  Items.push_back(TImageRec{Obj, &Canvas, X, TopY, YBaseline, FO});
}
void TDrawList::DrawImages() {}

TSectionList::TSectionList(TDocumentHost* AHost, TDocContext& AContext)
    : TCell(this), TheOwner(AHost), IDNameList(this), FContext(&AContext),
      FOwnInlineList(std::make_unique<TInlineList>(this)) {
  InlineList = FOwnInlineList.get();
}
TSectionList::TSectionList(const TSectionList& T, TDocContext& AContext)
    : TCell(this), IDNameList(this), FContext(&AContext) {
  IsCopy = true;
  InlineList = T.InlineList;
}
TSectionList::~TSectionList() = default;
void TSectionList::Clear() {}
void TSectionList::ClearLists() {}
void TSectionList::SetFonts(const std::u16string&, const std::u16string&, int, TColor, TColor, TColor, TColor, TColor,
                            bool, bool, int, double, double) {}
void TSectionList::SetBackground(TColor ABackground) { Background = ABackground; }
void TSectionList::SetBackgroundBitmap(const std::u16string&, const PtPositionRec&) {}
void TSectionList::GetBackgroundBitmap() {}
int TSectionList::DoLogic(TCanvas& Canvas, int Y, int Width, int AHeight, int BlHt, int& ScrollWidth, int& Curs) {
  return TCell::DoLogic(Canvas, Y, Width, AHeight, BlHt, ScrollWidth, Curs);
}
int TSectionList::Draw(TCanvas& Canvas, const TRect& ARect, int ClipWidth, int X, int Y, int XRef, int YRef) {
  return TCell::Draw(Canvas, ARect, ClipWidth, X, Y, XRef, YRef);
}
void TSectionList::SetYOffset(int Y) { YOff = Y; }
void TSectionList::HideControls() {}
void TSectionList::AdjustFormControls() {}
GuResultType TSectionList::GetURL(TCanvas&, int, int, std::unique_ptr<TUrlTarget>&, TFormControlObj*&,
                                  std::string&) {
  return 0;
}
void TSectionList::LButtonDown(bool) {}
void TSectionList::CancelActives() {}
void TSectionList::CheckGIFList() {}
int TSectionList::FindDocPos(int, bool) { return Len; }
bool TSectionList::CursorToXY(TCanvas*, int, int&, int&) { return false; }
TSectionBase* TSectionList::FindSectionAtPosition(int, int&, int&) { return nullptr; }
int TSectionList::GetSelLength() { return 0; }
void TSectionList::CopyToClipboardA(int) {}
int TSectionList::GetSelTextBuf(char16_t*, int) { return 0; }
std::vector<std::vector<std::string>> TSectionList::GetFormControlData() { return {}; }
void TSectionList::SetFormControlData(const std::vector<std::vector<std::string>>&) {}
TGraphic* TSectionList::GetTheBitmap(const std::u16string&, Transparency&, TBitmap*& AMask, bool& FromCache,
                                     bool& Delay) {
  AMask = nullptr;
  FromCache = Delay = false;
  return nullptr;
}
void TSectionList::ProcessInlines(int, TProperties&, bool) {}
std::u16string TSectionList::GetTextByIndices(int, int) { return {}; }

}  // namespace engine
