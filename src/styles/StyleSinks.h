#pragma once
// Where the style-sheet parser delivers what it read. The document's style list receives the
// declarations of style-sheet rules; an element's property set receives the declarations of
// its STYLE attribute. Property names are the sheet names ("margin-top"); the receiver drops
// names it does not know.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The rules of one document (TStyleList fills this role).
class TStyleRuleSink {
 public:
  virtual ~TStyleRuleSink() = default;
  // Stores one declaration under one selector key.
  virtual void AddModifyProp(std::string_view selector, std::string_view prop, std::string_view value) = 0;
  // The next sequence number for a contextual selector key, in decimal.
  virtual std::string GetSeqNo() = 0;
  // The width in pixels of the window the document is read for, against which a media
  // block's min-width and max-width are tested; 0 when it is not known (such blocks are then
  // passed over).
  virtual int MediaWidth() const { return 0; }
};

// The values of one element (TProperties fills this role).
class TPropertyNameSink {
 public:
  virtual ~TPropertyNameSink() = default;
  virtual void AddPropertyByName(std::string_view propName, std::string_view propValue) = 0;
};

// A rule sink that keeps every call in order, numbering contextual keys from 10 as a freshly
// cleared style list does. Used by vellorin-tool and by tests.
class TRecordingRuleSink : public TStyleRuleSink {
 public:
  struct TEntry {
    std::string Selector, Prop, Value;
  };
  std::vector<TEntry> Entries;
  int SeqNo = 10;
  int Width = 0;  // the media width it reports

  int MediaWidth() const override { return Width; }

  void AddModifyProp(std::string_view selector, std::string_view prop, std::string_view value) override {
    Entries.push_back({std::string(selector), std::string(prop), std::string(value)});
  }
  std::string GetSeqNo() override { return std::to_string(SeqNo++); }
};

// A property sink that keeps every call in order.
class TRecordingPropertySink : public TPropertyNameSink {
 public:
  struct TEntry {
    std::string Prop, Value;
  };
  std::vector<TEntry> Entries;

  void AddPropertyByName(std::string_view propName, std::string_view propValue) override {
    Entries.push_back({std::string(propName), std::string(propValue)});
  }
};

}  // namespace engine
