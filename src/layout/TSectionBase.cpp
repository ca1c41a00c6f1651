/*
 * Gives the default behaviour of a layout item: a blank box SectionHeight tall that needs no
 * width, paints nothing, lists itself in the document's PositionList and dumps its content extent.
 */
#include "layout/TSectionBase.h"

#include "layout/LayoutDump.h"
#include "layout/TSectionList.h"

namespace engine {

TSectionBase::TSectionBase(TSectionList* AMasterList) : ParentSectionList(AMasterList) {}

// Layout results are not copied, so the copy reads NotLaidOut as ContentTop until its own
// DrawLogic.
TSectionBase::TSectionBase(TSectionList* AMasterList, const TSectionBase& T)
    : ParentSectionList(AMasterList), SectionHeight(T.SectionHeight), ZIndex(T.ZIndex) {}

std::unique_ptr<TSectionBase> TSectionBase::CreateCopy(TSectionList* AMasterList) const {
  return std::make_unique<TSectionBase>(AMasterList, *this);
}

int TSectionBase::DrawLogic(TCanvas&, int X, int Y, int, int, int, int, int, IndentManager&, int& MaxWidth,
                            int& Curs) {
  // Curs is recorded but not advanced.
  StartCurs = Curs;
  DrawHeight = SectionHeight;
  MaxWidth = 0;
  ContentTop = DrawTop = YDraw = Y;
  ContentBot = Y + SectionHeight;
  DrawBot = Y + DrawHeight;
  return SectionHeight;
}

// Uses YDraw from the last DrawLogic, so layout must run before painting.
int TSectionBase::Draw1(TCanvas&, const TRect&, IndentManager&, int, int, int) { return YDraw + SectionHeight; }

void TSectionBase::MinMaxWidth(TCanvas&, int& Min, int& Max) {
  Min = 0;
  Max = 0;
}

void TSectionBase::AddSectionsToList() { ParentSectionList->PositionList.push_back(this); }

void TSectionBase::Dump(TLayoutDump& D) const {
  D.Line(std::string(ClassName()) + " top=" + std::to_string(ContentTop) + " bot=" + std::to_string(ContentBot) +
         " left=" + D.X(ContentLeft));
}

}  // namespace engine
