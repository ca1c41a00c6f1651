// Frameset documents: the frameset test and the frameset parse, on a builder without a
// document (the head routines are the document builder's own).

#include "builder/FrameParse.h"

#include "builder/BuilderSets.h"
#include "layout/TSection.h"
#include "reader/TUrlTarget.h"
#include "platform/DocContext.h"
#include "reader/Charsets.h"
#include "styles/TProperties.h"

namespace engine {

using enum Symb;

namespace {

// A file's lines joined again, each followed by CR LF.
std::string ReadLines(const std::string& fileName) {
  std::string bytes;
  if (!ReadDocumentFile(fileName, bytes)) throw EParseError("Can't locate file: " + fileName);
  std::string out;
  // The reserve allows one extra byte for every 32 bytes read, to cover the added CR LF endings,
  // plus 2 bytes for the ending of the last line.
  out.reserve(bytes.size() + bytes.size() / 32 + 2);
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find_first_of("\r\n", start);
    if (end == std::string::npos) end = bytes.size();
    out.append(bytes, start, end - start);
    out += "\r\n";
    // A CR LF pair is taken as one line end, and a lone CR or a lone LF each count as one. For
    // example, "a\r\n\r\nb" gives "a\r\n\r\nb\r\n". An empty file gives empty text, and
    // StartFrameText then answers false.
    if (end < bytes.size() && bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n') ++end;
    start = end + 1;
  }
  return out;
}

}  // namespace

// This constructor builds a builder with no document and no host: MasterList and CallingObject are
// null. It serves only the frameset test and the frameset parse.
THtmlBuilder::THtmlBuilder(TDocContext& AContext)
    : MasterList(nullptr), CallingObject(nullptr), PropStack(AContext), FStyleServices(AContext),
      R(&PropStack, &FStyleServices) {}

bool THtmlBuilder::StartFrameText(LoadStyleType ALoadStyle, const std::string& FName, const std::string& S,
                                  bool ConvertJis) {
  std::string text = ALoadStyle == LoadStyleType::lsFile ? ReadLines(FName) : S;
  // When the text is empty, the call returns false before anything is reset, so EndFrameText is
  // the only cleanup that runs.
  if (text.empty()) return false;
  PropStack.Clear();
  // A single base property set is pushed so that Top() and the charset assignment below have
  // something to work on.
  PropStack.Add(std::make_unique<TProperties>(PropStack.Context()));
  // The JIS conversion runs only when the caller asks for it. FrameParse asks for it and the
  // frameset test does not; the base charset is then set to Shift-JIS to match the converted
  // bytes.
  if (ConvertJis && IsISO2022JP(text)) {
    text = JISToShiftJIS(text);
    PropStack.BaseAssignCharSet(CharsetShiftJis);
  }
  // The reader state is reset so that values left from an earlier run on the same builder do not
  // carry into this one.
  R.MasterList = nullptr;
  R.CallingObject = nullptr;
  R.Attributes.Clear();
  R.DocS = std::move(text);
  R.RestartReading(-1);
  R.IsUTF8 = false;
  R.HaveTranslated = false;
  R.InScript = false;
  R.LinkSearch = false;
  R.Sy = EofSy;
  FTitle.clear();
  FBase.clear();
  FBaseTarget.clear();
  NoBreak = false;
  ListLevel = 0;
  FBlockDepth = 0;
  return true;
}

// Releases the document text, the property stack and every event handler. The TDone guards call it
// on every exit, including exceptions.
void THtmlBuilder::EndFrameText() {
  R.Attributes.Clear();
  R.DocS.clear();
  R.DocS.shrink_to_fit();
  R.Buff = R.BuffEnd = 0;
  PropStack.Clear();
  SoundEvent = nullptr;
  MetaEvent = nullptr;
  LinkEvent = nullptr;
  R.IncludeEvent = nullptr;
}

bool THtmlBuilder::IsFrameDocument(LoadStyleType ALoadStyle, const std::string& FName, const std::string& S) {
  struct TDone {
    THtmlBuilder& B;
    ~TDone() { B.EndFrameText(); }
  } done{*this};
  try {
    SoundEvent = nullptr;
    if (!StartFrameText(ALoadStyle, FName, S, false)) return false;
    R.GetCh();
    R.Next();
    // The first FRAMESET answers true, and the first symbol from BodyContentSymbols answers false.
    // Reaching the end of the document also answers false.
    while (R.Sy != EofSy) {
      if (R.Sy == FrameSetSy) return true;
      if (BodyContentSymbols().Contains(R.Sy)) return false;
      // A SCRIPT is consumed by DoScript with no handler before the loop moves on.
      if (R.Sy == ScriptSy) DoScript(nullptr);
      R.Next();
    }
  } catch (...) {
    // A document that cannot be read is not a frameset document.
  }
  return false;
}

void THtmlBuilder::SkipNoFrames() {
  while (R.Sy != NoFramesEndSy && R.Sy != EofSy) R.Next();
  R.Next();
}

void THtmlBuilder::DoFrameSet(TFrameViewerBase& FrameViewer, TFrameSetBase* FrameSet, const std::string& FName) {
  // The guard counts this frameset's nesting for BlockDepthExceeded. The attributes are handed to
  // the viewer before R.Next moves on to the next tag.
  TDepthGuard depth(*this);
  FrameViewer.DoAttributes(FrameSet, R.Attributes);
  R.Next();
  while (R.Sy != FrameSetEndSy && R.Sy != EofSy) {
    switch (R.Sy) {
      case FrameSetSy:
        // NB: past the depth limit a nested FRAMESET's frames go to the enclosing frameset.
        if (BlockDepthExceeded()) {
          R.Next();
          break;
        }
        // The recursive call returns with its FRAMESET end tag (or the end of the document)
        // current, and the R.Next that follows reads past it.
        DoFrameSet(FrameViewer, FrameViewer.CreateSubFrameSet(FrameSet), FName);
        R.Next();
        break;
      case FrameSy:
        FrameViewer.AddFrame(FrameSet, R.Attributes, FName);
        R.Next();
        break;
      case NoFramesSy:
        SkipNoFrames();
        break;
      case ScriptSy:
        DoScript(FrameViewer.OnScript);
        R.Next();
        break;
      default:
        R.Next();  // text and other tags in a frameset are dropped
        break;
    }
  }
  // EndFrameSet is called even when the end of the document, not an end tag, ended the frameset.
  FrameViewer.EndFrameSet(FrameSet);
}

void THtmlBuilder::FrameParse(TFrameViewerBase& FrameViewer, TFrameSetBase* FrameSet, LoadStyleType ALoadStyle,
                              const std::string& FName, const std::string& S, TMetaType AMetaEvent) {
  struct TDone {
    THtmlBuilder& B;
    ~TDone() { B.EndFrameText(); }
  } done{*this};
  try {
    if (!StartFrameText(ALoadStyle, FName, S, true)) return;
    R.IncludeEvent = FrameViewer.OnInclude;
    SoundEvent = FrameViewer.OnSoundRequest;
    LinkEvent = FrameViewer.OnLink;
    MetaEvent = std::move(AMetaEvent);
    R.GetCh();
    R.Next();
    // The loop stops at the first body content symbol. DoFrameSet returns with its end tag
    // current, and the default branch reads past it. A second top-level FRAMESET is read into the
    // same FrameSet.
    while (R.Sy != EofSy && !BodyContentSymbols().Contains(R.Sy)) {
      switch (R.Sy) {
        case TitleSy: DoTitle(); break;
        case BaseSy: DoBase(); break;
        case MetaSy: DoMeta(false); break;
        case BGSoundSy: DoSound(); break;
        case FrameSetSy: DoFrameSet(FrameViewer, FrameSet, FName); break;
        case NoFramesSy: SkipNoFrames(); break;
        case ScriptSy:
          DoScript(FrameViewer.OnScript);
          R.Next();
          break;
        default: R.Next(); break;
      }
    }
  } catch (const std::exception& e) {
    // Any std::exception is raised again as EParseError carrying the same message; the guard still
    // runs EndFrameText first.
    throw EParseError(e.what());
  }
}

bool IsFrameString(LoadStyleType ALoadStyle, const std::string& FName, const std::string& S,
                   TFrameViewerBase* FrameViewer) {
  (void)FrameViewer;  // the test asks nothing of the frame viewer
  // Each call makes a fresh context and builder, so no state is shared between calls.
  TDocContext context;
  THtmlBuilder b(context);
  return b.IsFrameDocument(ALoadStyle, FName, S);
}

THeadInfo FrameParseString(TFrameViewerBase& FrameViewer, TFrameSetBase* FrameSet, LoadStyleType ALoadStyle,
                           const std::string& FName, const std::string& S, TMetaType AMetaEvent) {
  TDocContext context;
  THtmlBuilder b(context);
  b.FrameParse(FrameViewer, FrameSet, ALoadStyle, FName, S, std::move(AMetaEvent));
  // Returns the head values gathered by DoTitle, DoBase and the others during the parse.
  return b.Head();
}

}  // namespace engine
