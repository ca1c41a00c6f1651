#pragma once
// What the document builders need from the viewer control that owns the document being built
// (the reader's host, plus the viewer's margins, its file-name expansion and the events it
// passes on), and the handler types of the events raised while a document is read. The viewer
// implements TBuilderHost; vellorin-tool and tests use small implementations of their own.
//
// The handlers are bound by their owner, which knows itself: they carry no sender.

#include <functional>
#include <string>
#include <vector>

#include "platform/Widgets.h"
#include "reader/ReaderHost.h"

namespace engine {

// BGSOUND: the sound's address, its loop count and whether a playing sound is to stop.
using TSoundType = std::function<void(const std::string& SRC, int Loop, bool Terminate)>;
// META: the HTTP-EQUIV, NAME and CONTENT values (empty when absent).
using TMetaType = std::function<void(const std::string& HttpEq, const std::string& Name, const std::string& Content)>;
// LINK: the REL, REV and HREF values.
using TLinkType = std::function<void(const std::string& Rel, const std::string& Rev, const std::string& Url)>;
// SCRIPT: the NAME and LANGUAGE values and the script's text.
using TScriptHandler =
    std::function<void(const std::string& Name, const std::string& Language, const std::string& Script)>;
// OBJECT: the panel made for it, the OBJECT's attributes and its PARAMs (name=value lines);
// the handler sets WantPanel to keep the panel in the text.
using TObjectTagEvent = std::function<void(TPanelControl* Panel, const std::vector<std::string>& Attributes,
                                           const std::vector<std::string>& Params, bool& WantPanel)>;
// A stream request for a linked file: true with the file's bytes when the handler has it.
using THtStreamRequestEvent = std::function<bool(const std::string& SRC, std::string& Stream)>;
// The full name of a linked file as the handler would request it.
using TExpandNameHandler = std::function<std::string(const std::string& SRC)>;

class TBuilderHost : public TReaderHost {
 public:
  // The document margins a BODY starts from, in pixels.
  virtual int MarginWidth() const { return 10; }
  virtual int MarginHeight() const { return 5; }
  // A link target or linked file name resolved to a local file name.
  virtual std::string HTMLExpandFilename(const std::string& Name) = 0;

  TObjectTagEvent OnObjectTag;
  THtStreamRequestEvent OnhtStreamRequest;
  TExpandNameHandler OnExpandName;
};

}  // namespace engine
