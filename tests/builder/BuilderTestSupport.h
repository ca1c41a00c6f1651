#pragma once
// A document built from a string with the fixed-advance fonts, and a picture of its block
// structure: one line per block, rule, page break and table part, inner items two spaces
// deeper. Text sections are left out: what they hold is the text sections' business.

#include <memory>
#include <string>

#include "builder/DocumentFile.h"
#include "builder/THtmlBuilder.h"
#include "layout/TBlock.h"
#include "layout/TSection.h"
#include "layout/TSectionList.h"
#include "layout/ThtmlTable.h"
#include "platform/fake/FakeFontSystem.h"
#include "styles/TStyleList.h"

namespace engine::test {

// The viewer's default fonts, colours and margins for a test document, with its style list.
inline void SetViewerDefaults(TSectionList& Document, TDocContext& Context) {
  Document.SetFonts(u"Times New Roman", u"Courier New", 12, clBlack, RGB(0, 0, 255), RGB(128, 0, 128),
                    RGB(0, 0, 255), clWhite, false, true, DEFAULT_CHARSET, 5, 10);
  if (!Document.Styles) Document.Styles = std::make_unique<TStyleList>(Context);
  if (!Document.Styles->DefProp)
    Document.Styles->Initialize(u"Times New Roman", u"Courier New", 12, clBlack, RGB(0, 0, 255), RGB(128, 0, 128),
                                RGB(0, 0, 255), true, DEFAULT_CHARSET, 5, 10);
}

class TTestDocument {
 public:
  TTestDocument() : Host("doc/page.html"), Document(nullptr, Context) {
    SetViewerDefaults(Document, Context);
  }
  THeadInfo Build(const std::string& html, TIncludeType include = {}, TSoundType sound = {}, TMetaType meta = {},
                  TLinkType link = {}) {
    return ParseHTMLString(html, Document, &Host, std::move(include), std::move(sound), std::move(meta),
                           std::move(link));
  }

  TFakeDocContext Context;
  TFileBuilderHost Host;
  TSectionList Document;
};

inline void Structure(const TCellBasic& cell, int depth, std::string& out);

inline void StructureOf(const TSectionBase& item, int depth, std::string& out) {
  if (dynamic_cast<const TSection*>(&item)) return;
  const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  out += indent + item.ClassName() + "\n";
  if (const auto* block = dynamic_cast<const TBlock*>(&item)) {
    Structure(*block->MyCell, depth + 1, out);
  } else if (const auto* table = dynamic_cast<const ThtmlTable*>(&item)) {
    for (const auto& row : table->Rows) {
      const char* type = row->RowType == TRowType::THead ? "head" : row->RowType == TRowType::TFoot ? "foot" : "body";
      out += indent + "  row " + type + "\n";
      for (const auto& cell : row->Cells) {
        out += indent + "    cell\n";
        if (cell) Structure(*cell->Cell, depth + 3, out);
      }
    }
  }
}

inline void Structure(const TCellBasic& cell, int depth, std::string& out) {
  for (const auto& item : cell) StructureOf(*item, depth, out);
}

inline std::string Structure(const TSectionList& document) {
  std::string out;
  Structure(document, 0, out);
  return out;
}

// How deep blocks nest inside each other (the body counts 1).
inline int BlockDepth(const TCellBasic& cell) {
  int deepest = 0;
  for (const auto& item : cell) {
    int d = 0;
    if (const auto* block = dynamic_cast<const TBlock*>(item.get())) d = 1 + BlockDepth(*block->MyCell);
    else if (const auto* table = dynamic_cast<const ThtmlTable*>(item.get()))
      for (const auto& row : table->Rows)
        for (const auto& c : row->Cells)
          if (c) d = std::max(d, 1 + BlockDepth(*c->Cell));
    deepest = std::max(deepest, d);
  }
  return deepest;
}

}  // namespace engine::test
