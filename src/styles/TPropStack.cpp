/*
 * Keeps the property sets of the open elements, with the document's base set at position 0, and
 * tells the ancestor filter which positions changed. PushNewProp has the new set inherit from the
 * top set before it joins the stack, then combines it with the stack in place. Popping never
 * removes the base set.
 */
#include "styles/TPropStack.h"

#include "platform/CodePage.h"
#include "styles/TProperties.h"

namespace engine {

TPropStack::TPropStack(TDocContext& context) : FContext(&context) {}
TPropStack::~TPropStack() = default;

// No invalidation is needed here: Sync reads from the filter's end onward, so a set pushed on top
// is picked up on the next read.
void TPropStack::Add(std::unique_ptr<TProperties> prop) { FItems.push_back(std::move(prop)); }

void TPropStack::Insert(int index, std::unique_ptr<TProperties> prop) {
  FItems.insert(FItems.begin() + index, std::move(prop));
  FAncestors.Invalidate(index);
}

void TPropStack::Delete(int index) {
  FItems.erase(FItems.begin() + index);
  FAncestors.Invalidate(index);
}

void TPropStack::Clear() {
  FItems.clear();
  FAncestors.Invalidate(0);
}

const TAncestorFilter& TPropStack::Ancestors() const {
  FAncestors.Sync(*this);
  return FAncestors;
}

int TPropStack::IndexOf(const TProperties* prop) const {
  for (int i = Count() - 1; i >= 0; --i)
    if (FItems[i].get() == prop) return i;
  return -1;
}

int TPropStack::LastCodePage() const { return FItems.empty() ? CP_ACP : FItems.back()->CodePage; }

int TPropStack::BaseCodePage() const { return FItems.empty() ? CP_ACP : FItems.front()->CodePage; }

void TPropStack::BaseAssignUTF8() {
  if (!FItems.empty()) FItems.front()->AssignUTF8();
}

void TPropStack::BaseAssignCharSet(int charSet) {
  if (!FItems.empty()) FItems.front()->AssignCharSet(charSet);
}

void TPropStack::PushNewProp(std::u16string_view tag, std::u16string_view aClass, std::u16string_view anID,
                             std::u16string_view aPseudo, std::u16string_view aTitle, const TProperties* aProp) {
  auto prop = std::make_unique<TProperties>(*FContext);
  TProperties* p = prop.get();
  if (TProperties* below = Last()) p->Inherit(tag, *below);
  Add(std::move(prop));
  p->Combine(*this, tag, aClass, anID, aPseudo, aTitle, aProp);
}

void TPropStack::PopProp() {
  if (Count() > 1) Delete(Count() - 1);
}

void TPropStack::PopAProp(std::u16string_view tag) {
  int found = -1;
  for (int i = Count() - 1; i >= 1; --i)
    if (FItems[i]->PropTag == tag) {
      found = i;
      break;
    }
  if (found < 0) return;
  // The callback runs before Delete, while the set still exists.
  if (FItems[found]->GetBorderStyle() != BorderStyleType::bssNone && OnInlineBoxEnd) OnInlineBoxEnd(*FItems[found]);
  Delete(found);
  // Nothing is updated when position 1 is removed. From position 2 up, each set above the gap
  // updates from the set now below it, lowest first, so each one sees its parent already updated.
  if (found >= 2)
    for (int i = found; i < Count(); ++i) FItems[i]->Update(*this, *FItems[i - 1], i);
}

}  // namespace engine
