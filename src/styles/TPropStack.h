#pragma once
// The property sets of all open elements while a document is read; index 0 is the
// document's base set. One stack belongs to one document read (its builder passes it to
// what needs it); the HTML reader takes the code page of its text from here
// (TReaderPropStack).

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/DocContext.h"
#include "reader/ReaderHost.h"
#include "styles/TAncestorFilter.h"

namespace engine {

class TProperties;
class TStyleList;

class TPropStack final : public TReaderPropStack {
 public:
  // The stack of a document on context (borrowed; it makes the sets pushed here).
  explicit TPropStack(TDocContext& context);
  ~TPropStack() override;
  TPropStack(const TPropStack&) = delete;
  TPropStack& operator=(const TPropStack&) = delete;

  TDocContext& Context() const { return *FContext; }

  int Count() const { return static_cast<int>(FItems.size()); }
  TProperties* GetProp(int index) const { return FItems[index].get(); }
  TProperties* Last() const { return FItems.empty() ? nullptr : FItems.back().get(); }
  void Add(std::unique_ptr<TProperties> prop);
  void Insert(int index, std::unique_ptr<TProperties> prop);
  // Frees the set at index and removes it.
  void Delete(int index);
  void Clear();
  // Index of prop, searching from the top; -1 when it is not on the stack.
  int IndexOf(const TProperties* prop) const;

  // Opens an element: a new set inherited from the top one and combined with the rules and
  // aProp, the STYLE attribute (the set keeps a copy of it).
  void PushNewProp(std::u16string_view tag, std::u16string_view aClass, std::u16string_view anID,
                   std::u16string_view aPseudo, std::u16string_view aTitle, const TProperties* aProp);
  // Closes the innermost element; the base set stays.
  void PopProp();
  // Closes the innermost open element with this tag, out of order if need be, and
  // re-derives the sets that were above it.
  void PopAProp(std::u16string_view tag);
  // Index of the top set.
  int PropStackIndex() const { return Count() - 1; }

  // What the open elements are, for matching contextual rules (brought up to date here).
  const TAncestorFilter& Ancestors() const;
  // The set at index was given another tag, class, id or pseudo-class (Combine says so).
  void IdentityChanged(int index) { FAncestors.Invalidate(index); }

  // What the reader asks of the stack. While the stack is empty (before a document's base
  // set is added) both code pages are CP_ACP and the two assignments do nothing.
  int LastCodePage() const override;
  int BaseCodePage() const override;
  void BaseAssignUTF8() override;
  void BaseAssignCharSet(int charSet) override;

  // The style list of the document being read (the document's Styles).
  TStyleList* Styles = nullptr;
  // Called when PopAProp closes an element that has a border: the inline box ends here.
  // FIXME: the reader connects this to the section list's ProcessInlines(SIndex, prop, false).
  std::function<void(TProperties& prop)> OnInlineBoxEnd;

 private:
  TDocContext* FContext;
  std::vector<std::unique_ptr<TProperties>> FItems;
  // NB: a cache of the sets' identities, read again where the stack changed.
  mutable TAncestorFilter FAncestors;
};

}  // namespace engine
