/*
 * Turns each style stage into line-per-item text: the declarations the parser hands on for a sheet
 * or a STYLE attribute, the values a property set or rule holds, the entries of a style list, and
 * the values one element gets from a property stack. AppendValue is the one formatter of values,
 * shared by both PropertyList overloads, so every dump prints values the same way.
 * ParseElementSpec and MatchElements work together: command-line element texts are parsed into
 * specs, and the specs are then pushed onto a stack over the list's default set.
 */
#include "styles/StyleDump.h"

#include <charconv>
#include <cstdio>
#include <memory>

#include "platform/JsonString.h"
#include "styles/StylePars.h"
#include "styles/TPropStack.h"
#include "styles/TProperties.h"
#include "styles/TStyleList.h"

namespace engine {

namespace {

// The properties whose integer values are colours, printed by AppendValue in hexadecimal rather
// than in decimal.
bool IsColorProperty(PropIndices i) {
  using enum PropIndices;
  switch (i) {
    case Color: case BackgroundColor: case BorderColor:
    case BorderTopColor: case BorderRightColor: case BorderBottomColor: case BorderLeftColor:
      return true;
    default:
      return false;
  }
}

}  // namespace

std::string DumpSheetDeclarations(std::string_view sheet, std::string_view folder) {
  TRecordingRuleSink sink;
  // With fromLink set, url() values are resolved against folder, and a "<" does not end the sheet.
  DoStyleText(sink, sheet, folder, true);
  std::string out;
  for (const auto& e : sink.Entries) {
    out += JsonString(e.Selector);
    out += ' ';
    out += e.Prop;
    out += ' ';
    out += JsonString(e.Value);
    out += '\n';
  }
  return out;
}

std::string DumpAttributeDeclarations(std::string_view text) {
  TRecordingPropertySink sink;
  ParsePropertyStr(text, sink);
  std::string out;
  for (const auto& e : sink.Entries) out += e.Prop + " " + JsonString(e.Value) + "\n";
  return out;
}

namespace {

// One value as the dumps print it: name=value, colours in hexadecimal, texts quoted.
void AppendValue(std::string& out, int i, const TPropValue& v) {
  // The separator goes only between values, so the list has no leading space.
  if (!out.empty()) out += ' ';
  const std::u16string_view name = PropWords[i];
  out.append(name.begin(), name.end());
  out += '=';
  char buf[40];
  if (IsColorProperty(PropAt(i)) && v.IsInt()) {
    // The integer's bits are taken as unsigned, so a value of 255 prints as 0x000000FF.
    std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(v.Int()));
    out += buf;
  } else if (v.IsInt()) {
    out += std::to_string(v.Int());
  } else if (v.IsDouble()) {
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v.Number());
    // If the conversion fails, end is replaced by buf, so nothing is appended after "=".
    out.append(buf, ec == std::errc() ? end : buf);
  } else {
    out += JsonString(std::u16string_view(v.Str()));
  }
}

}  // namespace

std::string PropertyList(const TProperties& p) {
  std::string out;
  for (int i = 0; i < PropCount; ++i) {
    const TPropValue& v = p.Props.V[i];
    // In the box group, IntNull marks a length that was not given, and the set skips it as if it
    // were empty.
    bool boxGroup = i >= Ord(PropIndices::MarginTop) && i <= Ord(PropIndices::LeftPos);
    if (v.IsEmpty() || (boxGroup && v.Is(IntNull))) continue;
    AppendValue(out, i, v);
  }
  return out;
}

std::string PropertyList(const TRuleProps& p) {
  std::string out;
  p.ForEachValue([&out](int i, const TPropValue& v) { AppendValue(out, i, v); });
  return out;
}

std::string DumpStyleList(const TStyleList& styles) {
  std::string out;
  for (const auto& [key, prop] : styles) {
    out += JsonString(std::u16string_view(key));
    std::string values = PropertyList(prop);
    if (!values.empty()) out += ' ' + values;
    out += '\n';
  }
  return out;
}

bool ParseElementSpec(std::string_view text, TElementSpec& element) {
  std::u16string s;
  for (char ch : text) {
    auto c = static_cast<unsigned char>(ch);
    bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
              c == '_' || c == '.' || c == '#' || c == ':';
    if (!ok) return false;
    s += static_cast<char16_t>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  }
  auto cut = [&s](char16_t mark) {
    std::size_t at = s.find(mark);
    if (at == std::u16string::npos) return std::u16string();
    std::u16string rest = s.substr(at + 1);
    s.resize(at);
    return rest;
  };
  element = TElementSpec();
  // The order of the cuts matters: "p.b.a#x:hover" gives Pseudo "hover", then ID "x", then classes
  // "b.a", and leaves Tag "p".
  element.Pseudo = cut(u':');
  element.ID = cut(u'#');
  std::u16string classes = cut(u'.');
  element.Tag = s;
  // A text such as ".x" has no tag.
  if (element.Tag.empty()) return false;
  if (!classes.empty()) {
    // The leading dot makes the first class an item of its own; after sorting, ".a.b" loses its
    // leading dot and becomes "a.b".
    element.Class = SortContextualItems(u"." + classes);
    while (!element.Class.empty() && element.Class.front() == u'.') element.Class.erase(0, 1);
  }
  return true;
}

std::string MatchElements(TStyleList& styles, const std::vector<TElementSpec>& path) {
  TPropStack stack(styles.Context());
  stack.Styles = &styles;
  auto base = std::make_unique<TProperties>(styles.Context());
  if (styles.DefProp) base->CopyDefault(*styles.DefProp);
  stack.Add(std::move(base));
  // Elements are pushed outermost first, so Last() is the innermost element's set.
  for (const auto& e : path) stack.PushNewProp(e.Tag, e.Class, e.ID, e.Pseudo, u"", nullptr);
  return PropertyList(*stack.Last());
}

}  // namespace engine
