// Clicked links routed by their targets: named frames, _self, _top, _parent, unknown names,
// the base target, links of a plain page that lead to a frameset, and the visited links.

#include <map>

#include "FrameViewerFixture.h"

namespace engine {
namespace {

// The frameset that TwoRows writes names its second frame "Main", while the tests call
// Frame("main") and link to target="main", so they rely on frame names matching without regard to
// case.
class FrameLinksTest : public FrameViewerTest {
 protected:
  // Both pages exist before any test body runs, so every test can name main.htm and other.htm in
  // its frames and links without writing them.
  void SetUp() override {
    FrameViewerTest::SetUp();
    WriteFile("main.htm", "<title>Main</title><p>Main page</p>");
    WriteFile("other.htm", "<title>Other</title><p>Other page</p>");
  }
  // A frameset of two rows: "nav" shows navPage, "main" shows mainPage.
  std::string TwoRows(const std::string& name, const std::string& navPage, const std::string& mainPage = "main.htm",
                      const std::string& head = {}) {
    // The head text goes between the title and the frameset, which puts it in the frameset
    // document's head; this is how a case gives the frameset a base target. The returned name is
    // what tests pass to LoadFromFile and later compare with GetCurrentFile.
    return WriteFile(name, "<title>Shop</title>" + head + "<frameset rows=\"100,*\"><frame name=\"nav\" src=\"" +
                               navPage + "\"><frame name=\"Main\" src=\"" + mainPage + "\"></frameset>");
  }
};

TEST_F(FrameLinksTest, TargetsChooseTheFrameThatLoads) {
  // InNav means the clicked frame itself loads, Whole means one page replaces the frameset, and
  // Nowhere means no frame changes and only the blank-window request is made.
  enum Where { InMain, InNav, Whole, Nowhere };
  struct Case {
    const char* name;
    const char* head;  // before the link in the navigation page
    const char* link;  // the A tag's attributes
    Where where;
    const char* visited;  // recorded visited name (relative to the folder), or empty
    // Left out by most cases, so only the two base-target cases put anything in the frameset's
    // head.
    const char* setHead = "";  // in the frameset document's head
  };
  // In "page's base target first", the navigation page's _self wins over the frameset's base
  // target "main", so the link loads in nav. In "query dropped for loading", the frame shows
  // other.htm, but the visited name keeps "?x=1#end".
  const Case cases[] = {
      {"named frame", "", "href=\"other.htm\" target=\"main\"", InMain, "other.htm"},
      {"name in other capitals", "", "href=\"other.htm\" target=\"MAIN\"", InMain, "other.htm"},
      {"no target", "", "href=\"other.htm\"", InNav, "other.htm"},
      {"self", "", "href=\"other.htm\" target=\"_self\"", InNav, "other.htm"},
      {"top", "", "href=\"other.htm\" target=\"_top\"", Whole, "other.htm"},
      {"parent of a top-level frame", "", "href=\"other.htm\" target=\"_parent\"", Whole, "other.htm"},
      {"base target", "<base target=\"main\">", "href=\"other.htm\"", InMain, "other.htm"},
      {"frameset's base target", "", "href=\"other.htm\"", InMain, "other.htm", "<base target=\"main\">"},
      {"page's base target first", "<base target=\"_self\">", "href=\"other.htm\"", InNav, "other.htm",
       "<base target=\"main\">"},
      {"query dropped for loading", "", "href=\"other.htm?x=1#end\" target=\"main\"", InMain, "other.htm?x=1#end"},
      {"blank", "", "href=\"other.htm\" target=\"_blank\"", Nowhere, ""},
      {"unknown name", "", "href=\"other.htm\" target=\"elsewhere\"", Nowhere, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The index of the case gives each one its own files; for example, the third case writes
    // nav2.htm and set2.htm.
    const std::string nav = "nav" + std::to_string(&c - cases) + ".htm";
    WriteFile(nav, std::string(c.head) + "<p><a " + c.link + ">go there</a></p>");
    const std::string set = TwoRows("set" + std::to_string(&c - cases) + ".htm", nav, "main.htm", c.setHead);
    FV->LoadFromFile(set);
    // An ASSERT here leaves the whole test, so the cases after a failing one are not run.
    ASSERT_EQ(FV->GetCurViewerCount(), 2);
    std::vector<std::string> blank;
    // Installed only after loading, so only the click can add entries to blank.
    FV->OnBlankWindowRequest = [&](TFVBase&, const std::string& target, const std::string& url) {
      blank.push_back(target + " " + url);
    };
    ClickText(*Frame("nav")->Viewer, 1);
    // The click's loading has finished by the time ClickText returns, so the frames can be checked
    // at once.
    EXPECT_FALSE(FV->Processing());
    switch (c.where) {
      case InMain:
        EXPECT_EQ(Shown(Frame("main")), Path("other.htm"));
        EXPECT_EQ(Shown(Frame("nav")), Path(nav));
        // Loading into a named frame keeps the frameset as the control's current file.
        EXPECT_EQ(FV->GetCurrentFile(), set);
        break;
      case InNav:
        EXPECT_EQ(Shown(Frame("nav")), Path("other.htm"));
        EXPECT_EQ(Shown(Frame("main")), Path("main.htm"));
        break;
      case Whole:
        // For both _top and _parent of a top-level frame, the control drops to a single viewer.
        ASSERT_EQ(FV->GetCurViewerCount(), 1);
        EXPECT_EQ(FV->GetCurrentFile(), Path("other.htm"));
        EXPECT_EQ(FV->GetTitle(), "Other");
        break;
      case Nowhere:
        EXPECT_EQ(Shown(Frame("nav")), Path(nav));
        EXPECT_EQ(Shown(Frame("main")), Path("main.htm"));
        ASSERT_EQ(blank.size(), 1u);
        // In both Nowhere cases the target passed is the control's own Target(), not "_blank" or
        // "elsewhere". The URL is the href as written.
        EXPECT_EQ(blank[0], FV->Target() + " other.htm");
        break;
    }
    // An empty visited name skips the check, because a link that loaded nothing is not expected
    // among the visited links.
    if (c.visited[0]) {
      ASSERT_FALSE(FV->VisitedLinks().empty());
      EXPECT_NE(std::find(FV->VisitedLinks().begin(), FV->VisitedLinks().end(), Path(c.visited)),
                FV->VisitedLinks().end());
    }
    // Cleared because the handler captures blank, which is local to this pass of the loop; a later
    // call would write to a dead vector.
    FV->OnBlankWindowRequest = nullptr;
  }
}

// With no OnBlankWindowRequest handler, a target that matches no frame leaves both frames as they
// were and records nothing as visited.
TEST_F(FrameLinksTest, UnknownTargetWithoutAHandlerDoesNothing) {
  WriteFile("nav.htm", "<p><a href=\"other.htm\" target=\"nowhere\">go there</a></p>");
  FV->LoadFromFile(TwoRows("set.htm", "nav.htm"));
  ClickText(*Frame("nav")->Viewer, 1);
  EXPECT_EQ(Shown(Frame("nav")), Path("nav.htm"));
  EXPECT_EQ(Shown(Frame("main")), Path("main.htm"));
  EXPECT_TRUE(FV->VisitedLinks().end() ==
              std::find(FV->VisitedLinks().begin(), FV->VisitedLinks().end(), Path("other.htm")));
}

TEST_F(FrameLinksTest, AHandledClickIsNotRouted) {
  WriteFile("nav.htm", "<p><a href=\"other.htm\" target=\"main\">go there</a></p>");
  FV->LoadFromFile(TwoRows("set.htm", "nav.htm"));
  std::string seen;
  // Setting handled stops the control from loading the link. The string also shows that
  // f.LinkText() gives the clicked anchor's text.
  FV->OnHotSpotTargetClick = [&](TFVBase& f, const std::string& target, const std::string& url, bool& handled) {
    seen = target + " " + url + " " + std::string(f.LinkText().begin(), f.LinkText().end());
    handled = true;
  };
  ClickText(*Frame("nav")->Viewer, 1);
  // The target reaches the handler as written in the link, not as the frame's stored name "Main".
  EXPECT_EQ(seen, "main other.htm go there");
  EXPECT_EQ(Shown(Frame("main")), Path("main.htm"));
}

TEST_F(FrameLinksTest, ParentOfAFrameInANestedDocumentIsTheFrameHoldingIt) {
  WriteFile("inner-nav.htm", "<p><a href=\"other.htm\" target=\"_parent\">go there</a></p>");
  WriteFile("inner.htm", "<frameset cols=\"*,*\"><frame name=\"a\" src=\"inner-nav.htm\">"
                         "<frame name=\"b\" src=\"main.htm\"></frameset>");
  WriteFile("nav.htm", "<p>Navigation</p>");
  const std::string set = TwoRows("set.htm", "nav.htm", "inner.htm");
  FV->LoadFromFile(set);
  // Three viewers: nav, a and b; the frame "main" holds the nested frameset rather than a viewer.
  ASSERT_EQ(FV->GetCurViewerCount(), 3);
  ASSERT_NE(Frame("main")->FrameSet, nullptr);
  // _parent from frame "a" resolves to the frame "main" that holds a's frameset, not to the whole
  // control.
  ClickText(*Frame("a")->Viewer, 1);
  // The frame that held the nested frameset now shows the page; the nested frames are gone.
  EXPECT_EQ(Frame("main")->FrameSet, nullptr);
  EXPECT_EQ(Shown(Frame("main")), Path("other.htm"));
  EXPECT_EQ(Frame("a"), nullptr);
  // The nested frameset stays, unloaded, for the frame's history: only two viewers show a page.
  EXPECT_EQ(FV->GetViewers().size(), 2u);
  EXPECT_EQ(FV->GetCurrentFile(), set);
}

TEST_F(FrameLinksTest, LinkOfAPlainPageToAFramesetDividesTheWholeControl) {
  WriteFile("nav.htm", "<p>Navigation</p>");
  const std::string set = TwoRows("set.htm", "nav.htm");
  const std::string plain = WriteFile("plain.htm", "<p><a href=\"set.htm\">to the frames</a></p>");
  FV->LoadFromFile(plain);
  ASSERT_EQ(FV->GetCurViewerCount(), 1);
  // The plain page has one viewer; following its link to set.htm turns the whole control into the
  // two-row frameset.
  ClickText(*FV->GetCurViewer(0), 1);
  EXPECT_EQ(FV->GetCurrentFile(), set);
  EXPECT_EQ(FV->GetCurViewerCount(), 2);
  EXPECT_EQ(Shown(Frame("main")), Path("main.htm"));
}

TEST_F(FrameLinksTest, ALinkWithinAFramesDocumentMovesThatFrameOnly) {
  std::string longPage = "<p><a href=\"#end\">to the end</a></p>";
  // The 80 lines make the page taller than its frame, so the jump to #end must scroll.
  for (int i = 0; i < 80; ++i) longPage += "<p>Line " + std::to_string(i) + "</p>";
  WriteFile("long.htm", longPage + "<p><a name=\"end\">End</a></p>");
  FV->LoadFromFile(TwoRows("set.htm", "main.htm", "long.htm"));
  THTMLViewer* v = Frame("main")->Viewer;
  ASSERT_NE(v, nullptr);
  ClickText(*v, 1);
  EXPECT_GT(v->ScrollPos(), 0);
  // The same viewer object remains, so the fragment link scrolled the document in place instead of
  // loading it again.
  EXPECT_EQ(Frame("main")->Viewer, v);
  // The move is a step of the frame's own history.
  EXPECT_EQ(Frame("main")->frHistory.size(), 2u);
}

TEST_F(FrameLinksTest, CoveringALinkReportsTheViewerAndItsTarget) {
  WriteFile("nav.htm", "<p><a href=\"other.htm\" target=\"main\">go there</a> and plain text</p>");
  FV->LoadFromFile(TwoRows("set.htm", "nav.htm"));
  std::vector<std::string> covered;
  THTMLViewer* sender = nullptr;
  FV->OnHotSpotTargetCovered = [&](THTMLViewer& v, const std::string& target, const std::string& url) {
    sender = &v;
    covered.push_back(target + "|" + url);
  };
  THTMLViewer& nav = *Frame("nav")->Viewer;
  int x = 0, y = 0;
  // Position 1 lies inside "go there"; position 20 lies in " and plain text", past the eight
  // characters of the link.
  ASSERT_TRUE(nav.DisplayPosToXY(1, x, y));
  Send(nav.PaintPanel(), QEvent::MouseMove, QPoint(x + 2, y + 4), Qt::NoButton, Qt::NoButton);
  ASSERT_TRUE(nav.DisplayPosToXY(20, x, y));
  Send(nav.PaintPanel(), QEvent::MouseMove, QPoint(x + 2, y + 4), Qt::NoButton, Qt::NoButton);
  EXPECT_EQ(sender, &nav);
  ASSERT_EQ(covered.size(), 2u);
  EXPECT_EQ(covered[0], "main|other.htm");
  // Leaving the link is reported too, with an empty URL; the test checks only that nothing follows
  // the '|'.
  EXPECT_EQ(covered[1].substr(covered[1].find('|')), "|");
}

TEST_F(FrameLinksTest, RequestHooksSupplyDocumentsByName) {
  // Only the top document exists as a file; the hooks supply everything else by name.
  const std::string top = WriteFile("shop.htm", "<p>On disk</p>");
  const std::string mainOnDisk = WriteFile("stored-main.htm", "<p>Stored main</p>");
  const std::map<std::string, std::string> texts = {
      {top, "<frameset rows=\"*,*\"><frame name=\"nav\" src=\"nav.htm\"><frame name=\"main\" src=\"first.htm\">"
            "</frameset>"},
      {"nav.htm", "<p><a href=\"second.htm\" target=\"main\">go there</a></p>"},
      {"first.htm", "<p>First from the host</p>"},
  };
  struct Case {
    const char* name;
    bool byFile;  // the file hook names a stored file for "second.htm"; otherwise a string
    std::string expected;
  };
  const Case cases[] = {{"strings", false, "<p>Second from the host</p>"}, {"file", true, "<p>Stored main</p>"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> asked;
    // Every name asked for is recorded. In the "strings" case, "second.htm" gets host text; in the
    // "file" case, out stays unset here and OnFileRequest points to stored-main.htm instead.
    FV->OnStringsRequest = [&](TFVBase&, const std::string& src, std::string& out) {
      asked.push_back(src);
      if (auto it = texts.find(src); it != texts.end()) out = it->second;
      if (src == "second.htm" && !c.byFile) out = "<p>Second from the host</p>";
    };
    FV->OnFileRequest = [&](TFVBase&, const std::string& src, std::string& newName) {
      if (src == "second.htm" && c.byFile) newName = mainOnDisk;
    };
    FV->LoadFromFile(top);
    ASSERT_EQ(FV->GetCurViewerCount(), 2);
    EXPECT_EQ(Frame("main")->Viewer->DocumentSource(), "<p>First from the host</p>");
    // Source keeps the name as the frameset wrote it, not a path in the folder.
    EXPECT_EQ(Frame("main")->Source, "first.htm");
    ClickText(*Frame("nav")->Viewer, 1);
    EXPECT_EQ(Frame("main")->Viewer->DocumentSource(), c.expected);
    EXPECT_EQ(Frame("main")->Source, "second.htm");
    EXPECT_NE(std::find(asked.begin(), asked.end(), "second.htm"), asked.end());
    // Names are recorded as written.
    EXPECT_EQ(FV->VisitedLinks().front(), "second.htm");
  }
}

}  // namespace
}  // namespace engine
