#pragma once
// What the reader needs from the layers above it, as small interfaces so that the reader
// library links neither the property model, nor the document, nor the viewer:
//   TReaderPropStack  - the property stack (styles: TPropStack implements it)
//   TReaderDocument   - the document being built (layout: TSectionList implements it)
//   TReaderHost       - the viewer control that owns the document (viewer: THTMLViewer)
//   TStyleParserHooks - the style parser's two services used by TAttributeList (styles)
// TBasePropStack is the stand-in property stack: one base set, code page 1252.

#include <memory>
#include <string>

namespace engine {

class TIDNameList;

class TReaderPropStack {
 public:
  virtual ~TReaderPropStack() = default;
  // Code page of the innermost property set: the encoding of the text being read.
  virtual int LastCodePage() const = 0;
  // The base set (the bottom of the stack), which document preparation may switch.
  virtual int BaseCodePage() const = 0;
  virtual void BaseAssignUTF8() = 0;
  virtual void BaseAssignCharSet(int charSet) = 0;
};

// Code page of a font character set, unchanged when the set is not listed; 31 (ISO-8859-2)
// gives 28592. The property model's character sets use this same table.
int CodePageOfCharset(int charSet, int unchanged);

// A property stack of one set, for reading without a property model (tools, tests).
class TBasePropStack final : public TReaderPropStack {
 public:
  explicit TBasePropStack(int codePage = 1252) : FCodePage(codePage) {}
  int LastCodePage() const override { return FCodePage; }
  int BaseCodePage() const override { return FCodePage; }
  void BaseAssignUTF8() override { FCodePage = 65001; }
  void BaseAssignCharSet(int charSet) override { FCodePage = CodePageOfCharset(charSet, FCodePage); }
  void SetCodePage(int codePage) { FCodePage = codePage; }

 private:
  int FCodePage;
};

class TReaderDocument {
 public:
  virtual ~TReaderDocument() = default;
  // The document's id and anchor-name list.
  virtual TIDNameList& ReaderIDNameList() = 0;
  // Percentage at which layout progress starts; reading reports 0 up to it.
  virtual int ReaderProgressStart() const = 0;
  // Display (cursor) position of a source position; searching forwards unless prev.
  virtual int ReaderFindDocPos(int sourcePos, bool prev) = 0;
  // Point of a cursor position, measured without a canvas; false when there is none.
  virtual bool ReaderCursorToXY(int cursorPos, int& x, int& y) = 0;
};

class TReaderHost {
 public:
  virtual ~TReaderHost() = default;
  // The viewer's code page field, set from the base property set after preparation.
  virtual void SetReaderCodePage(int codePage) = 0;
  // Reading progress in percent.
  virtual void htProgress(int percent) = 0;
};

// A property set made from a STYLE attribute; TProperties derives from it.
class TPropertiesBase {
 public:
  virtual ~TPropertiesBase() = default;
};

// Given to the reader that should use them (THtmlReader's constructor), which hands them to
// its attribute list (styles: TStyleParserServices).
class TStyleParserHooks {
 public:
  virtual ~TStyleParserHooks() = default;
  // The canonical order of one compound selector.
  virtual std::string SortContextualItems(const std::string& s) const = 0;
  // A new property set filled from a STYLE attribute's declarations, whose bytes are text in
  // codePage.
  virtual std::unique_ptr<TPropertiesBase> ParsePropertyStr(const std::string& propertyStr, int codePage) const = 0;
};

}  // namespace engine
