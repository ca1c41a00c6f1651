/*
 * Maps ids and anchor names, compared without regard to ASCII case, to layout objects or to
 * position objects that their entries own; adding a name again replaces its entry.
 */
#include "reader/TIDNameList.h"

#include <algorithm>

#include "reader/ReaderHost.h"

namespace engine {

int TChPosObj::GetYPosition() {
  if (!List) return 0;
  // The source position becomes a document position and then cursor coordinates; the result is 0
  // when there is no document or the cursor gets no place.
  int pos = List->ReaderFindDocPos(ChPos, false);
  int x = 0, y = 0;
  return List->ReaderCursorToXY(pos, x, y) ? y : 0;
}

bool TCaseInsensitiveLess::operator()(std::string_view a, std::string_view b) const {
  const auto fold = [](char c) {
    auto u = static_cast<unsigned char>(c);
    // Only a-z fold, so "top" and "TOP" are the same key, while bytes above 127 compare as they
    // are.
    return u >= 'a' && u <= 'z' ? static_cast<unsigned char>(u - 32) : u;
  };
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [&](char x, char y) { return fold(x) < fold(y); });
}

void TIDNameList::AddObject(const std::string& s, TIDObject* aObject) {
  FItems.erase(s);  // frees an old position object of that name
  FItems[s].Object = aObject;
}

void TIDNameList::AddChPosObject(const std::string& s, int pos) {
  auto obj = std::make_unique<TChPosObj>(OwnerList, pos);
  // Erasing first frees the old entry's owned position object and stores the name in its new
  // spelling.
  FItems.erase(s);
  TEntry& e = FItems[s];
  e.Object = obj.get();
  e.Owned = std::move(obj);
}

void TIDNameList::RemoveObject(const TIDObject* aObject) {
  std::erase_if(FItems, [aObject](const auto& item) { return item.second.Object == aObject; });
}

TIDObject* TIDNameList::Find(std::string_view s) const {
  auto it = FItems.find(s);
  return it == FItems.end() ? nullptr : it->second.Object;
}

}  // namespace engine
