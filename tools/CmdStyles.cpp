// vellorin-tool styles: a document's style list on its own. Prints the list after a linked
// sheet was read into it (one line per entry), or the values an element gets from it.
//
// Fonts: a fixed reference screen (96 pixels per inch, "Times New Roman", "Arial" and
// "Courier New" installed), so that the output is the same on every machine.

#include <charconv>
#include <cstdio>
#include <string>

#include "ToolCommands.h"
#include "platform/CodePage.h"
#include "platform/Font.h"
#include "platform/fake/FakeFontSystem.h"
#include "styles/StylePars.h"
#include "styles/TPropStack.h"
#include "styles/TProperties.h"
#include "styles/TStyleList.h"

namespace tool {
namespace {

using engine::PropIndices;

// 16-bit text as a JSON string in UTF-8 (a lone surrogate becomes U+FFFD).
std::string JsonString(std::u16string_view text) {
  return tool::JsonString(engine::WideToMultiByte(engine::CP_UTF8, text));
}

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

// Every value the set holds (as a merge would take it), in property order: name=value.
std::string PropertyList(const engine::TProperties& p) {
  std::string out;
  for (int i = 0; i < engine::PropCount; ++i) {
    const engine::TPropValue& v = p.Props.V[i];
    PropIndices index = engine::PropAt(i);
    bool boxGroup = i >= engine::Ord(PropIndices::MarginTop) && i <= engine::Ord(PropIndices::LeftPos);
    if (v.IsEmpty() || (boxGroup && v.Is(engine::IntNull))) continue;
    if (!out.empty()) out += ' ';
    const std::u16string_view name = engine::PropWords[i];
    out.append(name.begin(), name.end());
    out += '=';
    char buf[40];
    if (IsColorProperty(index) && v.IsInt()) {
      std::snprintf(buf, sizeof buf, "0x%08X", static_cast<unsigned>(v.Int()));
      out += buf;
    } else if (v.IsInt()) {
      out += std::to_string(v.Int());
    } else if (v.IsDouble()) {
      auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v.Number());
      out.append(buf, ec == std::errc() ? end : buf);
    } else {
      out += JsonString(v.Str());
    }
  }
  return out;
}

std::string FolderOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

struct TElementSpec {
  std::u16string Tag, Class, ID, Pseudo;
};

// tag[.class...][#id][:pseudo], lower-cased; the classes sorted and dot-separated as the
// reader hands an element's classes over. False when there is no tag or a stray character.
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
  element.Pseudo = cut(u':');
  element.ID = cut(u'#');
  std::u16string classes = cut(u'.');
  element.Tag = s;
  if (element.Tag.empty()) return false;
  if (!classes.empty()) {
    element.Class = engine::SortContextualItems(u"." + classes);
    while (!element.Class.empty() && element.Class.front() == u'.') element.Class.erase(0, 1);
  }
  return true;
}

void PrintLine(std::string line) {
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), stdout);
}

int RunStyles(const std::vector<std::string>& args) {
  const bool match = !args.empty() && args[0] == "--match";
  if (match ? args.size() < 3 : args.size() != 1 || args[0].starts_with("--"))
    return UsageError("usage: styles FILE | styles --match FILE ELEMENT...");
  const std::string& file = args[match ? 1 : 0];
  std::vector<TElementSpec> specs;
  for (std::size_t i = 2; match && i < args.size(); ++i) {
    TElementSpec element;
    if (!ParseElementSpec(args[i], element)) return UsageError("bad element (want tag[.class...][#id][:pseudo]): " + args[i]);
    specs.push_back(std::move(element));
  }
  std::string bytes;
  if (!ReadFileBytes(file, bytes)) return UsageError("cannot read " + file);

  engine::TFakeDocContext context;
  engine::TStyleListMaster document;
  engine::TStyleList styles(context, &document);
  styles.Initialize(u"Times New Roman", u"Courier New", 12, engine::clBlack, engine::RGB(0, 0, 255),
                    engine::RGB(128, 0, 128), engine::RGB(0, 0, 255), true, engine::DEFAULT_CHARSET, 5, 10);
  engine::DoStyleText(styles, bytes, FolderOf(file), true);

  if (!match) {
    for (const auto& [key, prop] : styles) {
      std::string line = JsonString(key);
      std::string values = PropertyList(*prop);
      if (!values.empty()) line += ' ' + values;
      PrintLine(std::move(line));
    }
    return ExitOk;
  }
  engine::TPropStack stack(context);
  stack.Styles = &styles;
  auto base = std::make_unique<engine::TProperties>(context);
  base->CopyDefault(*styles.DefProp);
  stack.Add(std::move(base));
  for (const auto& s : specs) stack.PushNewProp(s.Tag, s.Class, s.ID, s.Pseudo, u"", nullptr);
  PrintLine(PropertyList(*stack.Last()));
  return ExitOk;
}

const TToolCommandRegistration registration({
    "styles",
    "FILE | --match FILE ELEMENT...",
    "read a linked sheet into a style list with the default sheet and print its entries, or the\n"
    "             values of the innermost of the ELEMENTs (tag[.class...][#id][:pseudo], outermost first)",
    RunStyles,
});

}  // namespace
}  // namespace tool
