#pragma once
// The dispatch sets of the document builder: which symbols each element's routine hands on
// to the flow routine (DoCommonSy), and the sets of symbols that end the content of table
// parts and SELECT option lists. A symbol outside its routine's set ends the element (or is
// skipped, where the routine says so).

#include "reader/Symb.h"

namespace engine {

// Flow content of the body, of lists outside their items, and of the other block containers.
const SymbSet& FlowSymbols();
// What a heading holds.
const SymbSet& HeadingSymbols();
// What a paragraph holds (CommandSy among them, which the paragraph skips).
const SymbSet& ParagraphSymbols();
// What a list item hands to DoCommonSy.
const SymbSet& ListItemSymbols();
// The inline elements that push a set of their own, and their end tags.
const SymbSet& InlineStartSymbols();
const SymbSet& InlineEndSymbols();
// The symbols that end a table cell's or caption's content.
const SymbSet& TablePartSymbols();
// The symbols that end a SELECT's options.
const SymbSet& OptionsEndSymbols();
// The tags that show a document has body content (the frameset test stops at them).
const SymbSet& BodyContentSymbols();
// Inline elements inside preformatted text that push a set of their own.
const SymbSet& PreInlineStartSymbols();
const SymbSet& PreInlineEndSymbols();

}  // namespace engine
