// Meta refresh in the frame viewer: pages and frameset documents that move on to another
// document or reload themselves after their delay, frames refreshing alone, and what ends a
// pending refresh. Also the frame viewer on a palette display. The refreshes fire from the Qt event loop; the tests wait for the document
// they expect (with a generous limit) and never look at the time it took.

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <set>

#include "FrameViewerFixture.h"
#include "platform/qt/QtBitmapReader.h"

namespace engine {
namespace {

class FrameRefreshTest : public FrameViewerTest {
 protected:
  void SetUp() override {
    FrameViewerTest::SetUp();
    FV->SetfvOptions(FV->fvOptions() | fvOpt(fvMetaRefresh));
    FV->SetHistoryMaxCount(6);
  }
  // A page that asks for a refresh with the given CONTENT.
  std::string RefreshPage(const std::string& name, const std::string& content, const std::string& body) {
    return WriteFile(name, "<html><head><title>" + name + "</title><meta http-equiv=\"refresh\" content=\"" + content +
                               "\"></head><body>" + body + "</body></html>");
  }
  // The frame of an ordinary page.
  TfvFrame* OnlyFrame() const {
    THTMLViewer* v = FV->GetCurViewer(0);
    return v ? dynamic_cast<TfvFrame*>(v->parentWidget()) : nullptr;
  }
  static bool Pending(const TfvFrame* f) { return f && f->RefreshTimer && f->RefreshTimer->isActive(); }
  // Waits until cond holds; false when it does not within a limit far beyond any delay used.
  static bool WaitFor(const std::function<bool()>& cond) { return QTest::qWaitFor(cond, 8000); }
  // Lets the event loop run past every delay the tests use.
  static void WaitPastDelays() { QTest::qWait(2500); }
};

TEST_F(FrameRefreshTest, APageMovesToTheNamedDocumentAfterItsDelay) {
  struct Case {
    const char* name;
    const char* content;
  };
  const Case cases[] = {
      {"no delay (waits one second)", "0; url=b.htm"},
      {"one second, URL in capitals", "1;URL=b.htm"},
  };
  WriteFile("b.htm", "<title>B</title><p>Arrived</p>");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FV->ClearHistory();
    FV->LoadFromFile(RefreshPage("a.htm", c.content, "<p>Waiting</p>"));
    // Nothing happens before the event loop runs.
    ASSERT_EQ(FV->GetCurrentFile(), Path("a.htm"));
    ASSERT_TRUE(Pending(OnlyFrame()));
    ASSERT_TRUE(WaitFor([&] { return FV->GetCurrentFile() == Path("b.htm"); }));
    EXPECT_EQ(FV->GetCurViewer(0)->Title(), "B");
    // A new document: it has its own history entry, the page that moved on is behind it.
    ASSERT_EQ(FV->History().size(), 2u);
    EXPECT_EQ(FV->History()[0], Path("b.htm"));
    EXPECT_EQ(FV->History()[1], Path("a.htm"));
    EXPECT_FALSE(Pending(OnlyFrame()));
  }
}

TEST_F(FrameRefreshTest, APageMovesOnAlsoWhenItsFrameGoesWithTheOldDocument) {
  // Without a history the replaced document (and the frame whose timer fired) is freed by
  // the load the timer started.
  FV->SetHistoryMaxCount(0);
  WriteFile("c.htm", "<title>C</title><p>C</p>");
  WriteFile("b.htm", "<head><meta http-equiv=\"refresh\" content=\"0;url=c.htm\"></head><p>B</p>");
  FV->LoadFromFile(RefreshPage("a.htm", "0;url=b.htm", "<p>A</p>"));
  QPointer<TfvFrame> first = OnlyFrame();
  ASSERT_TRUE(WaitFor([&] { return FV->GetCurrentFile() == Path("c.htm"); }));
  EXPECT_TRUE(first.isNull());
  EXPECT_EQ(FV->GetCurViewer(0)->Title(), "C");
  EXPECT_TRUE(FV->History().empty());
}

TEST_F(FrameRefreshTest, APageWithoutAnAddressReloadsItselfInPlaceAgainAndAgain) {
  std::string lines;
  for (int i = 0; i < 80; ++i) lines += "<p>Line " + std::to_string(i) + "</p>";
  FV->LoadFromFile(RefreshPage("self.htm", "1", "<p>v1</p>" + lines));
  THTMLViewer* v = FV->GetCurViewer(0);
  v->SetScrollPos(300);
  const int pos = v->ScrollPos();
  ASSERT_GT(pos, 0);
  // The file changes on disk; the refresh reads it again, twice, each time at the position.
  for (const std::string version : {"v2", "v3"}) {
    SCOPED_TRACE(version);
    RefreshPage("self.htm", "1", "<p>" + version + "</p>" + lines);
    ASSERT_TRUE(WaitFor([&] { return FV->GetCurViewer(0)->DocumentSource().find(version) != std::string::npos; }));
    EXPECT_EQ(FV->GetCurViewer(0), v);  // the same viewer: reloaded, not replaced
    EXPECT_EQ(v->ScrollPos(), pos);
    EXPECT_EQ(FV->History().size(), 1u);
    EXPECT_TRUE(Pending(OnlyFrame()));  // and asks again
  }
  // Without its META the page stays.
  WriteFile("self.htm", "<p>v4</p>");
  ASSERT_TRUE(WaitFor([&] { return v->DocumentSource() == "<p>v4</p>"; }));
  EXPECT_FALSE(Pending(OnlyFrame()));
}

TEST_F(FrameRefreshTest, OnlyRequestsThatCanBeFollowedStartATimer) {
  WriteFile("b.htm", "<p>B</p>");
  struct Case {
    const char* content;
    bool pending;
  };
  const Case cases[] = {
      {"5", true},
      {" 7 ; url=b.htm", true},
      {"soon; url=b.htm", false},     // not a number
      {"-1; url=b.htm", false},       // not a delay
      {"0; url=missing.htm", false},  // no such file
      {"3000000; url=b.htm", false},  // longer than a timer can wait: ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    const std::string name = "p" + std::to_string(&c - cases) + ".htm";
    FV->LoadFromFile(RefreshPage(name, c.content, "<p>Page</p>"));
    EXPECT_EQ(FV->GetCurViewer(0)->Title(), name);  // the page itself is shown
    EXPECT_EQ(Pending(OnlyFrame()), c.pending);
  }
  // The frame viewer's option off: refresh requests are not followed.
  FV->SetfvOptions(FV->fvOptions() & ~fvOpt(fvMetaRefresh));
  FV->LoadFromFile(RefreshPage("off.htm", "1; url=b.htm", "<p>Off</p>"));
  EXPECT_FALSE(Pending(OnlyFrame()));
}

TEST_F(FrameRefreshTest, AFrameRefreshesAloneAndRecordsItInItsHistory) {
  WriteFile("left.htm", "<p>Left</p>");
  WriteFile("r2.htm", "<p>Right two</p>");
  RefreshPage("r1.htm", "1; url=r2.htm", "<p>Right one</p>");
  const std::string set = WriteFile("set.htm", "<frameset cols=\"*,*\"><frame name=\"l\" src=\"left.htm\">"
                                               "<frame name=\"r\" src=\"r1.htm\"></frameset>");
  FV->LoadFromFile(set);
  THTMLViewer* left = Frame("l")->Viewer;
  ASSERT_TRUE(Pending(Frame("r")));
  EXPECT_FALSE(Pending(Frame("l")));
  ASSERT_TRUE(WaitFor([&] { return Shown(Frame("r")) == Path("r2.htm"); }));
  EXPECT_EQ(FV->GetCurrentFile(), set);
  EXPECT_EQ(Frame("l")->Viewer, left);
  EXPECT_EQ(Shown(Frame("l")), Path("left.htm"));
  ASSERT_EQ(Frame("r")->frHistory.size(), 2u);
  EXPECT_EQ(Frame("r")->frHistory[0], Path("r2.htm"));
  EXPECT_EQ(Frame("r")->frHistory[1], Path("r1.htm"));
  EXPECT_EQ(FV->History().size(), 1u);
}

TEST_F(FrameRefreshTest, APendingRefreshEndsWithANewLoadOrNavigation) {
  WriteFile("b.htm", "<p>B</p>");
  WriteFile("c.htm", "<p>C</p>");
  WriteFile("left.htm", "<p>Left</p>");
  // A new document for the whole control.
  FV->LoadFromFile(RefreshPage("a.htm", "1; url=b.htm", "<p>A</p>"));
  TfvFrame* left = OnlyFrame();  // kept alive by the history
  ASSERT_TRUE(Pending(left));
  FV->LoadFromFile(Path("c.htm"));
  EXPECT_FALSE(Pending(left));
  // The user follows a link in a refreshing frame before its time.
  RefreshPage("r1.htm", "1; url=b.htm", "<p><a href=\"c.htm\">go</a></p>");
  FV->LoadFromFile(WriteFile("set.htm", "<frameset cols=\"*,*\"><frame name=\"l\" src=\"left.htm\">"
                                        "<frame name=\"r\" src=\"r1.htm\"></frameset>"));
  ASSERT_TRUE(Pending(Frame("r")));
  ClickText(*Frame("r")->Viewer, 0);
  ASSERT_EQ(Shown(Frame("r")), Path("c.htm"));
  EXPECT_FALSE(Pending(Frame("r")));
  WaitPastDelays();
  EXPECT_EQ(FV->GetCurrentFile(), Path("set.htm"));
  EXPECT_EQ(Shown(Frame("r")), Path("c.htm"));
  EXPECT_EQ(FV->History()[0], Path("set.htm"));
  EXPECT_EQ(FV->History()[1], Path("c.htm"));
}

TEST_F(FrameRefreshTest, ARefreshDueWhileTheControlIsBusyWaitsForIt) {
  WriteFile("b.htm", "<p>B</p>");
  FV->LoadFromFile(RefreshPage("a.htm", "1; url=b.htm", "<p>A</p>"));
  // Something keeps the control busy (a viewer printing, say) past the delay.
  QWidget busy;
  FV->CheckProcessing(busy, true);
  ASSERT_TRUE(FV->Processing());
  WaitPastDelays();
  EXPECT_EQ(FV->GetCurrentFile(), Path("a.htm"));
  EXPECT_TRUE(Pending(OnlyFrame()));
  FV->CheckProcessing(busy, false);
  EXPECT_TRUE(WaitFor([&] { return FV->GetCurrentFile() == Path("b.htm"); }));
}

TEST_F(FrameRefreshTest, AFreedControlTakesItsPendingRefreshWithIt) {
  WriteFile("b.htm", "<p>B</p>");
  FV->LoadFromFile(RefreshPage("a.htm", "1; url=b.htm", "<p>A</p>"));
  QPointer<QTimer> timer = OnlyFrame()->RefreshTimer;
  ASSERT_TRUE(timer && timer->isActive());
  FV.reset();
  EXPECT_TRUE(timer.isNull());
  WaitPastDelays();  // nothing fires into the freed control
}

TEST_F(FrameRefreshTest, AFramesetDocumentMovesOnAndReportsItsMetaWithoutAViewer) {
  WriteFile("left.htm", "<p>Left</p>");
  WriteFile("next.htm", "<title>Next</title><p>Next</p>");
  const std::string setText =
      "<html><head><meta http-equiv=\"Refresh\" content=\"0;URL=next.htm\"></head><frameset cols=\"*,*\">"
      "<frame name=\"l\" src=\"left.htm\"><frame name=\"r\" src=\"left.htm\"></frameset></html>";
  std::vector<std::pair<THTMLViewer*, std::string>> metas;
  FV->SetOnMeta([&](THTMLViewer* v, const std::string& eq, const std::string&, const std::string& content) {
    metas.emplace_back(v, eq + ":" + content);
  });
  struct Case {
    const char* name;
    bool follow;
  };
  for (const Case c : {Case{"option set", true}, Case{"option cleared", false}}) {
    SCOPED_TRACE(c.name);
    metas.clear();
    const TFrameViewerOptions opts = FV->fvOptions();
    FV->SetfvOptions(c.follow ? opts | fvOpt(fvMetaRefresh) : opts & ~fvOpt(fvMetaRefresh));
    FV->LoadFromFile(Path("left.htm"));
    const std::string set = WriteFile(std::string(c.follow ? "on" : "off") + "set.htm", setText);
    FV->LoadFromFile(set);
    ASSERT_EQ(metas.size(), 1u);
    EXPECT_EQ(metas[0].first, nullptr);
    EXPECT_EQ(metas[0].second, "Refresh:0;URL=next.htm");
    if (c.follow) {
      // Reloading the frameset starts its timer again.
      FV->Reload();
      ASSERT_TRUE(FV->CurFrameSet()->RefreshTimer && FV->CurFrameSet()->RefreshTimer->isActive());
      ASSERT_TRUE(WaitFor([&] { return FV->GetCurrentFile() == Path("next.htm"); }));
      EXPECT_EQ(FV->History()[1], set);
    } else {
      WaitPastDelays();
      EXPECT_EQ(FV->GetCurrentFile(), set);
    }
  }
}

TEST_F(FrameRefreshTest, AFramesetsContentTypeGivesItsFramesTheirCharacterSet) {
  WriteFile("left.htm", "<p>Left</p>");
  FV->LoadFromFile(WriteFile("set.htm", "<head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1251\">"
                                        "</head><frameset cols=\"*,*\"><frame name=\"l\" src=\"left.htm\">"
                                        "<frame name=\"r\" src=\"left.htm\"></frameset>"));
  EXPECT_EQ(FV->CurFrameSet()->LocalCharSet, 204);  // the Cyrillic character set
  EXPECT_EQ(Frame("l")->Viewer->CharSet(), 204);
  EXPECT_EQ(Frame("r")->Viewer->CharSet(), 204);
}

TEST_F(FrameRefreshTest, AFrameWhoseDocumentIsAFramesetRefreshesThatFrameOnly) {
  WriteFile("left.htm", "<p>Left</p>");
  WriteFile("inner.htm", "<p>Inner</p>");
  WriteFile("after.htm", "<p>After</p>");
  WriteFile("nested.htm",
            "<head><meta http-equiv=\"refresh\" content=\"1; url=after.htm\"></head><frameset rows=\"*,*\">"
            "<frame name=\"i1\" src=\"inner.htm\"><frame name=\"i2\" src=\"inner.htm\"></frameset>");
  const std::string set = WriteFile("outer.htm", "<frameset cols=\"*,*\"><frame name=\"l\" src=\"left.htm\">"
                                                 "<frame name=\"n\" src=\"nested.htm\"></frameset>");
  FV->LoadFromFile(set);
  TfvFrame* n = Frame("n");
  ASSERT_NE(n->FrameSet, nullptr);
  ASSERT_TRUE(n->FrameSet->RefreshTimer && n->FrameSet->RefreshTimer->isActive());
  ASSERT_TRUE(WaitFor([&] { return Shown(Frame("n")) == Path("after.htm"); }));
  EXPECT_EQ(FV->GetCurrentFile(), set);
  EXPECT_EQ(Shown(Frame("l")), Path("left.htm"));
  EXPECT_EQ(Frame("n")->frHistory[0], Path("after.htm"));
}

TEST_F(FrameViewerTest, FramesOnAPaletteDisplayShowDitheredPictures) {
  UseQtBitmapReader();  // as the program does at start
  QImage picture(40, 40, QImage::Format_RGB32);
  picture.fill(qRgb(85, 140, 185));  // between the palette's levels
  ASSERT_TRUE(picture.save(QString::fromStdString(Path("tint.bmp"))));
  const std::string page = "<body bgcolor=white marginwidth=0 marginheight=0><img src=\"tint.bmp\"></body>";
  WriteFile("a.htm", page);
  WriteFile("b.htm", page);
  FV->SetColorBits(8);
  FV->LoadFromFile(WriteFile("set.htm", "<frameset cols=\"*,*\"><frame name=\"a\" src=\"a.htm\">"
                                        "<frame name=\"b\" src=\"b.htm\"></frameset>"));
  for (const char* name : {"a", "b"}) {
    SCOPED_TRACE(name);
    THTMLViewer* v = Frame(name)->Viewer;
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->ColorBits(), 8);
    const QImage painted = v->PaintPanel()->PaintArea(QRect(0, 0, 40, 40), 1.0);
    std::set<QRgb> colours;
    for (int y = 10; y < 30; ++y)
      for (int x = 10; x < 30; ++x) colours.insert(painted.pixel(x, y) & 0xFFFFFF);
    // A pattern of palette entries; the tint itself is not among them.
    EXPECT_GE(colours.size(), 2u);
    EXPECT_FALSE(colours.count(qRgb(85, 140, 185) & 0xFFFFFF));
  }
}

}  // namespace
}  // namespace engine
