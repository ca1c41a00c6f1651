// Copying the selection: plain text from the document's items, and the HTML fragment cut
// out of the source.

#include <algorithm>
#include <cstdio>

#include "layout/TSectionList.h"
#include "platform/CodePage.h"
#include "platform/qt/QtClipboard.h"
#include "reader/HtmlUtils.h"
#include "viewer/ClipboardHTML.h"
#include "viewer/THTMLViewer.h"

namespace engine {

namespace {

constexpr std::string_view StartFragment = "<!--StartFragment-->";
constexpr std::string_view EndFragment = "<!--EndFragment-->";
constexpr std::string_view DocTypeLine =
    "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n";
// The header's lines without the source line: "Version:1.0" and the four offsets of eight
// digits, each with its line end.
constexpr int FixedHeaderLength = 99;

// The HTML with a lower-cased copy beside it, for searches without regard to case; every
// change is made to both.
struct TCaseless {
  std::string& Text;
  std::string Lower;
  explicit TCaseless(std::string& text) : Text(text), Lower(LowerAscii(text)) {}
  std::size_t Find(std::string_view what, std::size_t from) const { return Lower.find(what, from); }
  void Erase(std::size_t at, std::size_t count) {
    Text.erase(at, count);
    Lower.erase(at, count);
  }
};

// Where to search again after text was removed at At: a new occurrence of What may have
// formed across the join.
std::size_t Resume(std::size_t At, std::string_view What) { return At > What.size() ? At - What.size() : 0; }

// Cuts everything from the last visible content of the fragment on: trailing white space and
// tags, walking back from the end of HTML but never past the selection's first character.
// StSrc is the 1-based index of that character.
void BackupToContent(std::string& HTML, int StSrc) {
  int i = static_cast<int>(HTML.size()) + 1;  // 1-based: one past the last character kept
  bool startReached = false;
  auto getC = [&]() -> char {
    if (i - 1 <= StSrc) {
      startReached = true;
      return 0;
    }
    --i;
    return HTML[static_cast<std::size_t>(i - 1)];
  };
  char c = getC();
  for (;;) {
    if (c >= 1 && c <= 32) {
      c = getC();
    } else if (c == '>') {
      do c = getC();
      while (c != '<' && c != 0);
      c = getC();
    } else {
      break;
    }
  }
  if (startReached) --i;
  HTML.resize(static_cast<std::size_t>(std::clamp(i, 0, static_cast<int>(HTML.size()))));
}

// Removes every tag that starts with Start (lower case; any case matches), up to and
// including its ">".
void RemoveTag(std::string& HTML, std::string_view Start) {
  TCaseless text(HTML);
  for (std::size_t at = text.Find(Start, 0); at != std::string::npos; at = text.Find(Start, Resume(at, Start))) {
    const std::size_t end = HTML.find('>', at + Start.size());
    text.Erase(at, end == std::string::npos ? HTML.size() - at : end - at + 1);
  }
}

// Style properties such as page-break-before lose their first letter, and with it their
// effect in the program the fragment is pasted into.
void MessUp(std::string& HTML, std::string_view What) {
  TCaseless text(HTML);
  for (std::size_t at = text.Find(What, 0); at != std::string::npos; at = text.Find(What, Resume(at, What)))
    text.Erase(at, 1);
}

// The viewer's default font as a style sheet, in front of the document's head (or in a head
// of its own before the html tag, or at the very start).
void InsertDefaultFontInfo(std::string& HTML, const TClipboardHTMLInput& In) {
  const std::string style = "<style> body {font-size: " + std::to_string(In.FontSize) + "pt; font-family: \"" +
                            WideToMultiByte(In.CodePage, In.FontName) + "\"; }</style>";
  const std::string lower = LowerAscii(HTML);
  std::size_t at = lower.find("<head>");
  if (at != std::string::npos) {
    HTML.insert(at, style);
    return;
  }
  at = lower.find("<html>");
  HTML.insert(at == std::string::npos ? 0 : at, "<head>" + style + "</head>");
}

}  // namespace

std::string ClipboardHTMLHeader(const std::string& HTML, std::string_view CurrentFile) {
  std::string url = "SourceURL:";
  if (CurrentFile.empty()) url += "unsaved:///ThtmlViewer.htm";
  else if (CurrentFile.find("://") != std::string_view::npos) url += CurrentFile;
  else url += "file://" + std::string(CurrentFile);
  const long long headerLength = FixedHeaderLength + static_cast<long long>(url.size());
  const std::size_t start = HTML.find(StartFragment), end = HTML.find(EndFragment);
  const long long startFragment =
      start == std::string::npos ? headerLength : headerLength + static_cast<long long>(start + StartFragment.size());
  const long long endFragment =
      end == std::string::npos ? headerLength + static_cast<long long>(HTML.size()) : headerLength + static_cast<long long>(end);
  auto line = [](const char* label, long long value) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%s%.8lld\r\n", label, value);
    return std::string(buffer);
  };
  return "Version:1.0\r\n" + line("StartHTML:", headerLength) +
         line("EndHTML:", headerLength + static_cast<long long>(HTML.size())) +
         line("StartFragment:", startFragment) + line("EndFragment:", endFragment) + url + "\r\n";
}

std::string MakeClipboardHTML(const TClipboardHTMLInput& In) {
  std::string HTML = In.Source;
  const int size = static_cast<int>(HTML.size());
  // 1-based index of the selection's first character in the source.
  const int StSrc = std::clamp(In.SelStartSource + 1, 0, size + 1);
  // NB: a selection that runs to the end of the document (its end has no source position)
  // takes the whole source, its last character included.
  const int EnSrc = In.SelEndSource < 0 ? size + 1 : std::clamp(In.SelEndSource + 1, 1, size + 1);
  HTML.resize(static_cast<std::size_t>(EnSrc - 1));
  BackupToContent(HTML, StSrc);
  HTML.insert(std::min(static_cast<std::size_t>(std::max(StSrc - 1, 0)), HTML.size()), StartFragment);
  RemoveTag(HTML, "<meta");
  RemoveTag(HTML, "<!doctype");
  MessUp(HTML, "page-break-");
  InsertDefaultFontInfo(HTML, In);
  HTML = WideToMultiByte(CP_UTF8, MultiByteToWide(In.CodePage, HTML));
  HTML = std::string(DocTypeLine) + HTML + std::string(EndFragment);
  return ClipboardHTMLHeader(HTML, In.CurrentFile) + HTML;
}

// ---- THTMLViewer ----

TClipboard& THTMLViewer::Clipboard() const { return FClipboard ? *FClipboard : QtClipboard(); }

void THTMLViewer::CopyTextToClipboard(const std::u16string& text) { Clipboard().SetTextBuf(text); }

void THTMLViewer::CopyToClipboard() {
  const int leng = FSectionList->GetSelLength();
  if (leng <= 0) return;
  FSectionList->CopyToClipboardA(leng + 1);
  TClipboardHTMLInput in;
  in.Source = FDocumentSource;
  in.SelStartSource = FindSourcePos(FSectionList->SelB);
  in.SelEndSource = FindSourcePos(FSectionList->SelE);
  in.CodePage = FCodePage;
  in.FontSize = FFontSize;
  in.FontName = FFontName;
  in.CurrentFile = FCurrentFile;
  const std::string html = MakeClipboardHTML(in);
  TClipboard& clipboard = Clipboard();
  TClipboardBracket bracket(clipboard);
  clipboard.SetAsHandle(TClipboard::RegisterClipboardFormat("text/html"), html);
}

}  // namespace engine
