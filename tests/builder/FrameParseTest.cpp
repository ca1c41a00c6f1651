// Frameset documents through a recording frame viewer: the frameset test, and the framesets
// and frames a frameset document describes.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "builder/FrameParse.h"
#include "reader/TAttribute.h"

namespace engine::test {
namespace {

// Frame viewer that writes down what the reader tells it, one line per call.
class TRecordingFrameViewer : public TFrameViewerBase {
 public:
  // Each frame set carries its creation number, which log lines use as its name: set0 is the top
  // set made by the constructor, and each subset gets the next number.
  struct TSet : TFrameSetBase {
    explicit TSet(int n) : Number(n) {}
    int Number;
  };
  // Sets[0] is the top set, and Top hands it to the parser as the root of the frameset tree.
  TRecordingFrameViewer() { Sets.push_back(std::make_unique<TSet>(0)); }
  TFrameSetBase* Top() { return Sets[0].get(); }

  // Logs the frame's set, its SRC value or "-" when it has none, and the document name the parser
  // passed in.
  void AddFrame(TFrameSetBase* FrameSet, TAttributeList& Attributes, const std::string& FName) override {
    const TAttribute* src = Attributes.Find(Symb::SrcSy);
    Log.push_back("frame " + Name(FrameSet) + " " + (src ? src->Name : "-") + " in " + FName);
  }
  // The new set's number is Sets.size() before the push, so each set's number equals its index.
  // The viewer owns every set, and the returned pointer stays valid while the viewer lives.
  TFrameSetBase* CreateSubFrameSet(TFrameSetBase* FrameSet) override {
    Sets.push_back(std::make_unique<TSet>(static_cast<int>(Sets.size())));
    Log.push_back("subset of " + Name(FrameSet));
    return Sets.back().get();
  }
  // Attributes are logged in the order CreateStringList returns them, for example "attributes set0
  // ROWS=20%,* BORDER=0".
  void DoAttributes(TFrameSetBase* FrameSet, TAttributeList& Attributes) override {
    std::string line = "attributes " + Name(FrameSet);
    for (const std::string& a : Attributes.CreateStringList()) line += " " + a;
    Log.push_back(line);
  }
  void EndFrameSet(TFrameSetBase* FrameSet) override { Log.push_back("end " + Name(FrameSet)); }

  // The cast assumes every set passed in was made by this viewer, that is, the top set or one
  // returned by CreateSubFrameSet.
  static std::string Name(TFrameSetBase* s) { return "set" + std::to_string(static_cast<TSet*>(s)->Number); }

  std::vector<std::unique_ptr<TSet>> Sets;
  std::vector<std::string> Log;
};

TEST(FrameParse, WhetherADocumentIsAFrameset) {
  const struct {
    const char* Name;
    const char* Text;
    bool Frameset;
  } cases[] = {
      {"empty text", "", false},
      {"plain frameset", "<html><head><title>x</title></head><frameset cols=\"*,*\"><frame src=a></frameset>", true},
      {"body content first", "<html><p>hello</p><frameset rows=\"*\"></frameset>", false},
      {"after a script", "<head><script><p>not body <frameset></script></head><frameset rows=\"*\">", true},
      {"only text", "hello <b>world</b>", false},
      {"open comment", "<!-- never closed", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TRecordingFrameViewer viewer;
    // IsFrameString only tests the document, so the viewer must receive no calls at all.
    EXPECT_EQ(IsFrameString(LoadStyleType::lsString, "", c.Text, &viewer), c.Frameset);
    EXPECT_TRUE(viewer.Log.empty());
  }
}

TEST(FrameParse, FramesetsAndFrames) {
  TRecordingFrameViewer viewer;
  std::vector<std::string> metas, scripts;
  // Scripts inside a frameset reach the viewer through OnScript, and only their text is kept.
  viewer.OnScript = [&](const std::string& name, const std::string&, const std::string& text) {
    scripts.push_back(text);
  };
  const std::string doc =
      "<html><head><title>Frames</title><base target=\"main\">"
      "<meta http-equiv=refresh content=\"5\"></head>"
      "<frameset rows=\"20%,*\" border=0>"
      "  <frame src=\"top.html\" name=top>"
      "  <frameset cols=\"100,*\"><frame src=\"left.html\"><script>var a = 1;</script><frame src=\"right.html\">"
      "  </frameset>"
      "  <noframes><body><p>No frames</p><frame src=\"hidden.html\"></body></noframes>"
      "  text and <b>tags</b> are dropped"
      "</frameset></html>";
  // The callback records each meta element as "http-equiv=content", so the refresh meta becomes
  // "refresh=5".
  const THeadInfo head = FrameParseString(viewer, viewer.Top(), LoadStyleType::lsString, "dir/frames.html", doc,
                                          [&](const std::string& h, const std::string&, const std::string& c) {
                                            metas.push_back(h + "=" + c);
                                          });
  EXPECT_EQ(head.Title, "Frames");
  EXPECT_EQ(head.BaseTarget, "main");
  EXPECT_EQ(metas, (std::vector<std::string>{"refresh=5"}));
  EXPECT_EQ(scripts, (std::vector<std::string>{"var a = 1;"}));
  // The log shows a set's attributes before its frames, and a subset ends before its parent. The
  // frame inside NOFRAMES, the script and the loose text and tags add no lines.
  EXPECT_EQ(viewer.Log, (std::vector<std::string>{
                            "attributes set0 ROWS=20%,* BORDER=0",
                            "frame set0 top.html in dir/frames.html",
                            "subset of set0",
                            "attributes set1 COLS=100,*",
                            "frame set1 left.html in dir/frames.html",
                            "frame set1 right.html in dir/frames.html",
                            "end set1",
                            "end set0",
                        }));
}

// Body content ends the frameset parse; a frameset nested without bound is cut.
TEST(FrameParse, StopsAtBodyContentAndDeepNesting) {
  {
    TRecordingFrameViewer viewer;
    // Body content before the frameset ends the parse, so no frameset or frame is reported.
    FrameParseString(viewer, viewer.Top(), LoadStyleType::lsString, "f.html",
                     "<p>body<frameset><frame src=a></frameset>", {});
    EXPECT_TRUE(viewer.Log.empty());
  }
  {
    TRecordingFrameViewer viewer;
    std::string doc;
    // With 100000 unclosed framesets, the sets made are capped at MaxBlockDepth plus the top set,
    // and the top set is still ended last.
    for (int i = 0; i < 100000; ++i) doc += "<frameset>";
    doc += "<frame src=deep>";
    FrameParseString(viewer, viewer.Top(), LoadStyleType::lsString, "f.html", doc, {});
    EXPECT_LE(viewer.Sets.size(), static_cast<std::size_t>(THtmlBuilder::MaxBlockDepth + 1));
    ASSERT_FALSE(viewer.Log.empty());
    EXPECT_EQ(viewer.Log.back(), "end set0");
  }
}

TEST(FrameParse, ReadsFilesAndReportsFailures) {
  TRecordingFrameViewer viewer;
  // A file that cannot be read counts as not a frameset, but the full parse of the same file
  // throws EParseError.
  EXPECT_FALSE(IsFrameString(LoadStyleType::lsFile, "no-such-folder/no-such-file.html", "", &viewer));
  EXPECT_THROW(FrameParseString(viewer, viewer.Top(), LoadStyleType::lsFile, "no-such-folder/no-such-file.html", "",
                                {}),
               EParseError);
}

}  // namespace
}  // namespace engine::test
