#pragma once
// Frameset documents: whether a document is a frameset document, and the reading of one into
// the frame viewer's framesets and frames. The frame viewer implements TFrameViewerBase; the
// reader describes each FRAMESET and FRAME to it through four operations.

#include <string>

#include "builder/THtmlBuilder.h"
#include "builder/TBuilderHost.h"
#include "reader/THtmlReader.h"

namespace engine {

class TAttributeList;
class TDocContext;

// A frameset of the frame viewer, as the reader hands it back.
class TFrameSetBase {
 public:
  virtual ~TFrameSetBase() = default;
};

class TFrameViewerBase {
 public:
  virtual ~TFrameViewerBase() = default;
  // A FRAME of FrameSet, with the tag's attributes; FName is the frameset document's name.
  virtual void AddFrame(TFrameSetBase* FrameSet, TAttributeList& Attributes, const std::string& FName) = 0;
  // A FRAMESET inside FrameSet: the new frameset (owned by the frame viewer).
  virtual TFrameSetBase* CreateSubFrameSet(TFrameSetBase* FrameSet) = 0;
  // The FRAMESET tag's attributes (rows, columns, borders) for FrameSet.
  virtual void DoAttributes(TFrameSetBase* FrameSet, TAttributeList& Attributes) = 0;
  // The FRAMESET element of FrameSet has ended.
  virtual void EndFrameSet(TFrameSetBase* FrameSet) = 0;

  TIncludeType OnInclude;
  TSoundType OnSoundRequest;
  TScriptHandler OnScript;
  TLinkType OnLink;
};

// True when the document (the file FName with lsFile, the text S with lsString) is a
// frameset document: a FRAMESET comes before any body content. Never raises.
bool IsFrameString(LoadStyleType ALoadStyle, const std::string& FName, const std::string& S,
                   TFrameViewerBase* FrameViewer);

// Reads the frameset document into FrameSet through FrameViewer; AMetaEvent receives the
// META elements. Raises EParseError with the message of any failure.
THeadInfo FrameParseString(TFrameViewerBase& FrameViewer, TFrameSetBase* FrameSet, LoadStyleType ALoadStyle,
                           const std::string& FName, const std::string& S, TMetaType AMetaEvent);

}  // namespace engine
