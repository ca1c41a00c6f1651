#pragma once
// Ids and anchor names of one document, mapped to the objects they name.

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class TReaderDocument;

// Anything an id or a "#" destination can name.
class TIDObject {
 public:
  virtual ~TIDObject() = default;
  // Vertical position in the laid-out document, in pixels.
  virtual int GetYPosition() = 0;
};

// An id on an element without a layout object of its own: found through its source position.
class TChPosObj : public TIDObject {
 public:
  TChPosObj(TReaderDocument* list, int chPos) : ChPos(chPos), List(list) {}
  int GetYPosition() override;

  int ChPos;
  TReaderDocument* List;  // borrowed
};

// Case-insensitive (ASCII) name order, as the list compares names.
struct TCaseInsensitiveLess {
  bool operator()(std::string_view a, std::string_view b) const;
  using is_transparent = void;
};

class TIDNameList {
 public:
  explicit TIDNameList(TReaderDocument* ownerList = nullptr) : OwnerList(ownerList) {}

  TReaderDocument* OwnerList;  // borrowed: the document that holds this list

  // The last definition of a name wins. aObject belongs to the layout and is not freed here.
  void AddObject(const std::string& s, TIDObject* aObject);
  // Names a source position (an id on an element without a layout object).
  void AddChPosObject(const std::string& s, int pos);
  // Forgets every name of aObject (an object about to be freed).
  void RemoveObject(const TIDObject* aObject);
  // The object named s (any case), or nullptr.
  TIDObject* Find(std::string_view s) const;
  void Clear() { FItems.clear(); }
  std::size_t Count() const { return FItems.size(); }

  struct TEntry {
    TIDObject* Object = nullptr;
    std::unique_ptr<TChPosObj> Owned;  // set when Object is a position object made here
  };
  // In name order.
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }

 private:
  std::map<std::string, TEntry, TCaseInsensitiveLess> FItems;
};

}  // namespace engine
