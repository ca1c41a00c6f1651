#pragma once
// The common base of every layout item of a document (text sections, blocks, list items, rules,
// page breaks, tables). A document is a list of such items; each one is laid out for a width
// (DrawLogic), painted (Draw1), and answers hit tests and the conversions between screen points,
// cursor positions (characters counted across the whole document) and source positions (byte
// offsets in the document as handed in).
//
// Coordinates: layout works in document pixels, Y growing downward from 0 at the top of the
// document; painting subtracts the document's scroll offset (TSectionList::YOff).

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "reader/TIDNameList.h"

namespace engine {

class TBlock;
class TCanvas;
class TSectionList;
class IndentManager;
class TUrlTarget;
class TFormControlObj;
struct TRect;

// What a hit test returned (a set stored in 32 bits).
using GuResultType = unsigned;
inline constexpr GuResultType guUrl = 1;      // a link was returned (the caller owns it)
inline constexpr GuResultType guControl = 2;  // an image form control was returned
inline constexpr GuResultType guTitle = 4;    // a title was returned

// An item that cannot be laid out raises this; the document reports the message once and
// drops the item.
class EProcessError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An item's Y before its first layout.
inline constexpr int NotLaidOut = 999999999;

class TSectionBase : public TIDObject {
 public:
  explicit TSectionBase(TSectionList* AMasterList);
  // The constructor of print copies: takes the document, SectionHeight and ZIndex of T.
  TSectionBase(TSectionList* AMasterList, const TSectionBase& T);
  ~TSectionBase() override = default;
  TSectionBase(const TSectionBase&) = delete;
  TSectionBase& operator=(const TSectionBase&) = delete;

  TBlock* MyBlock = nullptr;                  // the block that contains this item; borrowed
  TSectionList* ParentSectionList = nullptr;  // the document; borrowed
  int SectionHeight = 0;                      // height taken in the flow
  int DrawHeight = 0;                         // height painted (images may overhang the flow)
  int StartCurs = 0;                          // cursor position of the first character
  int Len = 0;                                // cursor positions spanned
  int ZIndex = 0;                             // z-index for positioned blocks
  int ContentTop = NotLaidOut, ContentBot = 0, ContentLeft = 0;
  int DrawTop = 0, DrawBot = 0;               // painted extent (hit testing, clipping)
  int YDraw = 0;                              // Y at which the item was laid out

  // Top of the item's content: the scroll target of a "#" link to it.
  int GetYPosition() override { return ContentTop; }

  // --- Virtual operations, in slot order ---

  // A print copy of this item for the document copy (Part of TSectionList::CreateCopy).
  virtual std::unique_ptr<TSectionBase> CreateCopy(TSectionList* AMasterList) const;
  // Appends the selected part of the item to the document's selection buffer.
  virtual void CopyToClipboard() {}
  // Lays the item out at (X, Y) for the width AWidth; returns the height taken in the flow.
  // XRef and YRef are the reference point of positioned blocks; AHeight the available height
  // (0 when unknown) and BlHt the height of the enclosing block for percentages. MaxWidth
  // receives the width the item needs; Curs advances by the item's cursor positions.
  virtual int DrawLogic(TCanvas& Canvas, int X, int Y, int XRef, int YRef, int AWidth, int AHeight, int BlHt,
                        IndentManager& IMgr, int& MaxWidth, int& Curs);
  // Paints the part of the item that meets ARect (canvas coordinates); returns the Y below it.
  virtual int Draw1(TCanvas& Canvas, const TRect& ARect, IndentManager& IMgr, int X, int XRef, int YRef);
  // Hit test at a document point: the link (a new TUrlTarget the caller owns), the image form
  // control under the point and the title; the result says which were set.
  virtual GuResultType GetURL(TCanvas& Canvas, int X, int Y, std::unique_ptr<TUrlTarget>& UrlTarg,
                              TFormControlObj*& FormControl, std::string& ATitle) {
    return 0;
  }
  // The image or panel under a document point, with the point inside it.
  virtual bool PtInObject(int X, int Y, TIDObject*& Obj, int& IX, int& IY) { return false; }
  // The cursor position under a document point, or -1; XR, YR and CaretHt place the caret;
  // InText tells whether the point is over text rather than past a line's end.
  virtual int FindCursor(TCanvas& Canvas, int X, int Y, int& XR, int& YR, int& CaretHt, bool& InText) { return -1; }
  // Cursor position of the first match of ToFind at or after From, or -1.
  virtual int FindString(int From, const std::u16string& ToFind, bool MatchCase) { return -1; }
  // Cursor position of the last match ending before From, or -1.
  virtual int FindStringR(int From, const std::u16string& ToFind, bool MatchCase) { return -1; }
  // Source position of a cursor position, or -1.
  virtual int FindSourcePos(int DocPos) { return -1; }
  // Cursor position of a source position, searching backwards with Prev, or -1.
  virtual int FindDocPos(int SourcePos, bool Prev) { return -1; }
  // The document point of a cursor position; false when it is not in this item.
  virtual bool CursorToXY(TCanvas* Canvas, int Cursor, int& X, int& Y) { return false; }
  // The character at a cursor position and the object holding it; false when not in this item.
  virtual bool GetChAtPos(int Pos, char16_t& Ch, TSectionBase*& Obj) { return false; }
  // The narrowest width the item can take without overflowing, and its natural width.
  virtual void MinMaxWidth(TCanvas& Canvas, int& Min, int& Max);
  // Adds the item (and the items inside it) to the document's PositionList.
  virtual void AddSectionsToList();

  // Writes the item's lines of the layout dump (see LayoutDump.h); the base writes
  // "CLASS top=T bot=B left=L".
  virtual void Dump(class TLayoutDump& D) const;
  // The class name the dump shows.
  virtual const char* ClassName() const { return "TSectionBase"; }

  // Replaces the document (print copies).
  void SetParent(TSectionList* List) { ParentSectionList = List; }
};

}  // namespace engine
