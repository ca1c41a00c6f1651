#pragma once
// Content lists: the ordered, owning list of layout items that makes up the content of a block,
// a table cell or the whole document, laid out one item below the other.
//   TCellBasic   - the list and the operations that ask its items in turn
//   TCell        - a list with an indent manager of its own (the document, table cells)
//   TBlockCell   - the content of a block, laid out with the block's indent manager
//   TCellObjCell - the content of a table cell, with the cell's link and title

#include <memory>
#include <string>
#include <vector>

#include "layout/TSectionBase.h"
#include "platform/Types.h"

namespace engine {

class IndentManager;
class TBlock;

class TCellBasic {
 public:
  TCellBasic(TSectionList* Master, std::u16string AOwnersTag = {});
  virtual ~TCellBasic();
  TCellBasic(const TCellBasic&) = delete;
  TCellBasic& operator=(const TCellBasic&) = delete;

  TSectionList* MasterList = nullptr;  // the document; borrowed
  int YValue = 0;                      // Y of the last layout
  IndentManager* IMgr = nullptr;       // the indent manager the items are laid out with; see TCell
  int StartCurs = 0;
  int Len = 0;
  bool BkGnd = false;                  // the content has its own background colour
  TColor BkColor = clNone;
  int tcContentBot = 0, tcDrawTop = 0, tcDrawBot = 0;
  std::u16string OwnersTag;            // tag of the element that owns the content ("body", "li", ...)
  TBlock* Owner = nullptr;             // the owning block, if any; borrowed

  // --- The items (owned, in document order) ---
  int Count() const { return static_cast<int>(FItems.size()); }
  TSectionBase* Items(int I) const { return FItems[I].get(); }
  auto begin() const { return FItems.begin(); }
  auto end() const { return FItems.end(); }
  // Takes the item out of the list without freeing it.
  std::unique_ptr<TSectionBase> Extract(int I);
  void Insert(int I, std::unique_ptr<TSectionBase> Item);
  void Clear();

  // Appends an item: an open text section is closed first (ProcessText with the closing
  // tag's source position TagIndex); an empty ordinary section is discarded. Null is ignored.
  void Add(std::unique_ptr<TSectionBase> Sect, int TagIndex);
  // Drops the automatic bottom margin of the last item that is a block (so that the default
  // margin of a last child adds no space at the bottom of its container); true when it did.
  bool CheckLastBottomMargin();
  // A print copy of every item, into this (empty) list of the copy T was made from.
  void CopyItemsFrom(TSectionList* AMasterList, const TCellBasic& T);

  // --- Virtual operations, in slot order ---
  virtual int DoLogic(TCanvas& Canvas, int Y, int Width, int AHeight, int BlHt, int& ScrollWidth, int& Curs);
  virtual void MinMaxWidth(TCanvas& Canvas, int& Min, int& Max);
  virtual int Draw(TCanvas& Canvas, const TRect& ARect, int ClipWidth, int X, int Y, int XRef, int YRef);
  virtual GuResultType GetURL(TCanvas& Canvas, int X, int Y, std::unique_ptr<TUrlTarget>& UrlTarg,
                              TFormControlObj*& FormControl, std::string& ATitle);

  // --- Questions asked of the items in turn ---
  bool PtInObject(int X, int Y, TIDObject*& Obj, int& IX, int& IY);
  int FindCursor(TCanvas& Canvas, int X, int Y, int& XR, int& YR, int& CaretHt, bool& InText);
  int FindString(int From, const std::u16string& ToFind, bool MatchCase);
  int FindStringR(int From, const std::u16string& ToFind, bool MatchCase);
  int FindSourcePos(int DocPos);
  int FindDocPos(int SourcePos, bool Prev);
  bool CursorToXY(TCanvas* Canvas, int Cursor, int& X, int& Y);
  bool GetChAtPos(int Pos, char16_t& Ch, TSectionBase*& Obj);
  void CopyToClipboard();
  void AddSectionsToList();

 protected:
  std::vector<std::unique_ptr<TSectionBase>> FItems;
};

// A content list with an indent manager of its own.
class TCell : public TCellBasic {
 public:
  TCell(TSectionList* Master, std::u16string AOwnersTag = {});
  ~TCell() override;

  int DrawYY = 0;  // Y of the last paint

  int DoLogic(TCanvas& Canvas, int Y, int Width, int AHeight, int BlHt, int& ScrollWidth, int& Curs) override;
  int Draw(TCanvas& Canvas, const TRect& ARect, int ClipWidth, int X, int Y, int XRef, int YRef) override;

 protected:
  std::unique_ptr<IndentManager> FOwnIMgr;  // what IMgr points at
};

// The content of a block, laid out with the indent manager of the block's container (or the
// block's own when it is absolutely positioned).
class TBlockCell : public TCellBasic {
 public:
  using TCellBasic::TCellBasic;

  int CellHeight = 0;

  // Lays the content out at (X, Y) with the block's indent manager; returns its height.
  int DoLogicX(TCanvas& Canvas, int X, int Y, int XRef, int YRef, int Width, int AHeight, int BlHt,
               int& ScrollWidth, int& Curs);
};

// The content of a table cell.
class TCellObjCell : public TCell {
 public:
  using TCell::TCell;

  TRect MyRect;                 // the cell on screen at the last paint (canvas coordinates)
  // The cell's own title and link; held only by the cells that have one (a table may have
  // tens of thousands of cells).
  struct TCellLink {
    std::string Title, Url, Target;
  };
  std::unique_ptr<TCellLink> Link;
  TCellLink& EditLink();

  // The items first; then, inside MyRect, the cell's own title and link.
  GuResultType GetURL(TCanvas& Canvas, int X, int Y, std::unique_ptr<TUrlTarget>& UrlTarg,
                      TFormControlObj*& FormControl, std::string& ATitle) override;
};

}  // namespace engine
