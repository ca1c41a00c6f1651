// The head of a document: TITLE, BASE, META (with the content type's character set), LINK
// (with linked style sheets fetched through the viewer) and STYLE.

#include <cstring>

#include "builder/BuilderText.h"
#include "builder/THtmlBuilder.h"
#include "layout/TSectionList.h"
#include "reader/UrlSubs.h"
#include "styles/StylePars.h"
#include "styles/TProperties.h"
#include "styles/TStyleList.h"

namespace engine {

using enum Symb;

namespace {

// The folder part of a local file name, with its "/".
std::string FolderOf(const std::string& name) {
  const std::size_t slash = name.find_last_of('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

// Every line end (CR LF, LF, CR) as CR LF.
std::string NormalizeLineEnds(const std::string& s) {
  std::string out;
  out.reserve(s.size() + s.size() / 32);
  for (std::size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '\r') {
      out += "\r\n";
      if (i + 1 < s.size() && s[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

void THtmlBuilder::DoTitle() {
  FTitle.clear();
  R.Next();
  while (R.Sy == TextSy) {
    FTitle += ToAnsi(R.LCToken.C);
    R.Next();
  }
}

void THtmlBuilder::DoBase() {
  for (const auto& a : R.Attributes) {
    if (a->Which == HRefSy) FBase = a->Name;
    else if (a->Which == TargetSy) FBaseTarget = a->Name;
  }
  R.Next();
}

// SenderIsViewer: the META belongs to an ordinary document (not to a frameset), so that its
// content type may change the code page of what follows.
void THtmlBuilder::DoMeta(bool SenderIsViewer) {
  const std::string httpEq = AttrValue(HttpEqSy), name = AttrValue(NameSy), content = AttrValue(ContentSy);
  // The short form <meta charset="utf-8"> names the character set as a content type would.
  const std::string charsetName = AttrValue(CharsetSy);
  const bool contentType = LowerAscii(httpEq) == "content-type" || (httpEq.empty() && !charsetName.empty());
  if (!R.IsUTF8 && SenderIsViewer && contentType && PropStack.Count() > 0) {
    const std::string named = LowerAscii(httpEq) == "content-type" ? content : "charset=" + charsetName;
    int charSet = 0;
    if (R.TranslateCharset(named, charSet)) Top().AssignCharSet(charSet);
    else if (LowerAscii(named).find("utf-8") != std::string::npos) Top().AssignUTF8();
    if (CallingObject) CallingObject->SetReaderCodePage(Top().CodePage);
  }
  if (MetaEvent) MetaEvent(httpEq, name, content);
  R.Next();
}

// Fetches a linked sheet through the viewer: its stream request handler (with the name its
// expansion handler gives), or the file the viewer's file-name expansion names.
bool THtmlBuilder::FetchStyleSheet(std::string& Url, std::string& Buffer, std::string& BasePath) {
  if (!CallingObject) return false;
  TBuilderHost& host = *CallingObject;
  if (host.OnhtStreamRequest) {
    if (host.OnExpandName) {
      Url = host.OnExpandName(Url);
      BasePath = GetBase(Url);
      return host.OnhtStreamRequest(Url, Buffer);
    }
    BasePath.clear();
    if (host.OnhtStreamRequest(Url, Buffer)) return true;
  }
  Url = host.HTMLExpandFilename(Url);
  BasePath = FolderOf(Url);
  if (ReadDocumentFile(Url, Buffer)) return true;
  // "style.css?v=2" names style.css with a version query for web caches; on disk there is no
  // query, so the file before the "?" is read when no file has the whole name.
  if (const std::size_t query = Url.find('?'); query != std::string::npos && query > 0) {
    return ReadDocumentFile(Url.substr(0, query), Buffer);
  }
  return false;
}

char THtmlBuilder::SLGet() {
  char c = '\0';
  do {
    if (SLI >= SLS.size()) return '\0';
    c = SLS[SLI++];
  } while (c == '\n');
  return c == '\t' ? ' ' : c;
}

// A linked sheet meant for another medium (MEDIA="print", "handheld", ...) is not for the
// screen: painting a page with its printer fonts and colours would be plainly wrong. A sheet
// without MEDIA, or one naming "screen" or "all", is for the screen.
bool THtmlBuilder::LinkIsForScreen() const {
  for (std::size_t i = 0; i < R.Attributes.Count(); ++i) {
    const TAttribute& a = *R.Attributes[i];
    if (a.WhichName != "MEDIA") continue;
    const std::string media = LowerAscii(a.Name);
    if (media.find_first_not_of(" \t") == std::string::npos) return true;
    return media.find("screen") != std::string::npos || media.find("all") != std::string::npos;
  }
  return true;
}

void THtmlBuilder::DoStyleLink() {
  std::string url = AttrValue(HRefSy);
  const std::string rel = AttrValue(RelSy), rev = AttrValue(RevSy);
  if (LowerAscii(rel) == "stylesheet" && !url.empty() && LinkIsForScreen()) {
    try {
      std::string buffer, basePath;
      if (FetchStyleSheet(url, buffer, basePath) && !buffer.empty() && MasterList->Styles) {
        // A sheet saved with a UTF-8 byte-order mark is read without it.
        if (buffer.compare(0, 3, "\xEF\xBB\xBF") == 0) buffer.erase(0, 3);
        SLS = NormalizeLineEnds(buffer);
        SLI = 0;
        MasterList->Styles->SheetCodePage = R.CurrentCodePage();
        char c = SLGet();
        DoStyle(*MasterList->Styles, c, [this] { return SLGet(); }, basePath, true);
      }
    } catch (...) {
      // A sheet that cannot be fetched or read is not applied; the document goes on.
    }
    SLS.clear();
    SLS.shrink_to_fit();
    SLI = 0;
  }
  if (LinkEvent) LinkEvent(rel, rev, url);
  R.Next();
}

// Entered with the ">" of the STYLE tag current; the sheet runs to the next tag.
void THtmlBuilder::DoStyleElement() {
  std::unique_ptr<TStyleList> scratch;
  TStyleList* styles = MasterList->Styles.get();
  if (!styles) {
    // A document without a style list still passes over the sheet.
    scratch = std::make_unique<TStyleList>(MasterList->Context());
    styles = scratch.get();
  }
  styles->SheetCodePage = R.CurrentCodePage();
  char c = static_cast<char>(R.LCh);
  DoStyle(*styles, c, [this] { return static_cast<char>(R.GetChBasic()); }, "", false);
  R.Ch = R.LCh >= 'a' && R.LCh <= 'z' ? static_cast<unsigned char>(R.LCh - 32) : R.LCh;
  R.Next();
}

}  // namespace engine
