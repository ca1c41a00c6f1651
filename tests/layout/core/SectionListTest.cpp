// The document with small items of its own: adding, layout, painting with the drawing list,
// positions, hit tests with hover, the tab order, the animation timer, copies and clearing.

#include <gtest/gtest.h>

#include "CoreItems.h"
#include "TFakeHost.h"
#include "images/TGIFImage.h"
#include "layout/TBlock.h"
#include "layout/TFormControlObj.h"
#include "platform/DocContext.h"
#include "platform/fake/FakeCanvas.h"
#include "platform/fake/FakeFontSystem.h"
#include "platform/fake/FakeWidgets.h"
#include "styles/TProperties.h"
#include "reader/Symb.h"
#include "styles/TStyleList.h"

namespace engine {
namespace {

using namespace coretest;

// Holds one document on a fake host with a fake font system and a recording canvas; each test
// starts with an empty document.
class DocTest : public ::testing::Test {
 protected:
  DocTest() {
    // The fake canvas records the constructor's own font selection; clearing its lines keeps that
    // out of every recorded paint.
    canvas.SelectFont(std::make_shared<TFakeFont>(TFontSpec{u"Arial", -16}));
    canvas.Lines.clear();
  }

  template <class T, class... A>
  T* AddItem(A&&... args) {
    // Each item is made with the document as its parent and added at source position 0. The
    // document owns it after Add, so the returned pointer lives only as long as the item stays in
    // the document.
    auto item = std::make_unique<T>(&doc, std::forward<A>(args)...);
    T* p = item.get();
    doc.Add(std::move(item), 0);
    return p;
  }
  int Layout(int width = 800, int y = 0) {
    int scrollWidth = 0, curs = 0;
    // Returns the laid-out height as DoLogic gives it; the scroll width and the cursor count are
    // thrown away.
    return doc.DoLogic(canvas, y, width, 600, 0, scrollWidth, curs);
  }
  void Paint(const TRect& clip = TRect{0, 0, 800, 600}) {
    // Clearing first leaves only this paint's drawing calls to compare.
    canvas.Lines.clear();
    doc.Draw(canvas, clip, 800, 0, 0, 0, 0);
  }

  TFakeFontSystem fonts;
  TDocContext context{&fonts};
  TFakeHost host;
  TSectionList doc{&host, context};
  TFakeCanvas canvas;
};

// ---- Adding items ----

// A text section whose closing is recorded instead of done, so that the rules of adding are
// seen apart from what closing does to the text.
template <class Base>
class TRecordingSection : public Base {
 public:
  // The log is held by reference, so it must outlive the section.
  TRecordingSection(TSectionList* Doc, TProperties& Prop, std::vector<int>& Log)
      : Base(Doc, nullptr, Prop, nullptr, nullptr, true), FLog(Log) {}
  // Clearing XP makes the section look closed, without touching its text.
  void ProcessText(int TagIndex) override {
    FLog.push_back(TagIndex);
    this->XP.clear();
  }
  std::vector<int>& FLog;
};

TEST_F(DocTest, AddClosesOpenSectionsAndDropsOnlyEmptyOrdinaryOnes) {
  struct Case {
    const char* name;
    bool pre;
    std::u16string text;
    bool open;        // still carries source positions
    bool anchor;
    ClearAttrType clear;
    bool closed;      // ProcessText ran with the closing position
    bool kept;
  };
  // A section counts as closed when ProcessText got the position 99 that was passed to Add. Open
  // text and any empty section are closed. An empty one is then dropped unless it holds an anchor,
  // a clear or preformatted text.
  const Case cases[] = {
      {"open text", false, u"ab", true, false, ClearAttrType::clrNone, true, true},
      {"closed text", false, u"ab", false, false, ClearAttrType::clrNone, false, true},
      {"empty", false, u"", false, false, ClearAttrType::clrNone, true, false},
      {"empty with anchor", false, u"", false, true, ClearAttrType::clrNone, true, true},
      {"empty with clear", false, u"", false, false, ClearAttrType::clLeft, true, true},
      {"empty preformatted", true, u"", false, false, ClearAttrType::clrNone, true, true},
  };
  // SetFonts builds the style list's default properties, which CopyDefault needs below.
  doc.SetFonts(u"Times New Roman", u"Courier New", 12, clBlack, 0x0000FF, 0x800080, 0x00FF00, clWhite, false, true, 0,
               5, 10);
  TProperties prop{context};
  prop.CopyDefault(*doc.Styles->DefProp);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<int> log;
    std::unique_ptr<TSection> s;
    if (c.pre) s = std::make_unique<TRecordingSection<TPreFormated>>(&doc, prop, log);
    else s = std::make_unique<TRecordingSection<TSection>>(&doc, prop, log);
    s->BuffS = c.text;
    // Source positions in XP mark the section as still open.
    if (c.open) s->XP.assign(c.text.size(), 7);
    s->AnchorName = c.anchor;
    s->ClearAttr = c.clear;
    TSection* raw = s.get();
    // The count before Add shows whether the section was kept.
    int before = doc.Count();
    doc.Add(std::move(s), 99);
    EXPECT_EQ(log, c.closed ? std::vector<int>{99} : std::vector<int>{});
    EXPECT_EQ(doc.Count(), before + (c.kept ? 1 : 0));
    if (c.kept) {
      // A kept section is appended at the end of the list.
      EXPECT_EQ(doc.Items(doc.Count() - 1), raw);
    }
  }
}

TEST_F(DocTest, AddTakesOtherItemsAsTheyAreAndIgnoresNothing) {
  // Made with no parent: Add sets the parent to the document, as the last check shows.
  auto item = std::make_unique<TTestItem>(nullptr, u"", 0);
  TTestItem* raw = item.get();
  doc.Add(std::move(item), 5);
  // A null item is passed over, so the count stays 1.
  doc.Add(nullptr, 6);
  ASSERT_EQ(doc.Count(), 1);
  EXPECT_EQ(doc.Items(0), raw);
  EXPECT_EQ(raw->ParentSectionList, &doc);  // an empty item that is not a text section stays
}

// ---- Layout ----

TEST_F(DocTest, DoLogicStacksItemsAndReportsHeightWidthAndLength) {
  auto* a = AddItem<TTestItem>(u"abc", 20);
  auto* b = AddItem<TTestItem>(u"", 0);
  auto* c = AddItem<TTestItem>(u"defgh", 30);
  int scrollWidth = -1, curs = 4;
  // Start at y 5 with cursor 4. Heights 20, 0 and 30 stack to 5..25, 25..25 and 25..55, so the
  // height is 55 - 5 = 50. The cursor moves by 3 + 0 + 5 = 8 to 12, and 8 is also Len. The items
  // start at cursors 4, 7 and 7, and the widest text, five characters, gives the scroll width.
  int h = doc.DoLogic(canvas, 5, 800, 600, 0, scrollWidth, curs);
  EXPECT_EQ(h, 50);
  EXPECT_EQ(scrollWidth, 5 * CharW);
  EXPECT_EQ(curs, 12);
  EXPECT_EQ(doc.StartCurs, 4);
  EXPECT_EQ(doc.Len, 8);
  struct Row { TTestItem* item; int top, bot, startCurs; };
  for (const Row& r : {Row{a, 5, 25, 4}, Row{b, 25, 25, 7}, Row{c, 25, 55, 7}}) {
    EXPECT_EQ(r.item->ContentTop, r.top);
    EXPECT_EQ(r.item->ContentBot, r.bot);
    EXPECT_EQ(r.item->StartCurs, r.startCurs);
  }
  // Each layout counts one more cycle.
  EXPECT_EQ(doc.CycleNumber, 1);
  Layout();
  EXPECT_EQ(doc.CycleNumber, 2);
}

TEST_F(DocTest, ItemsSeeTheFullWidthAndNoFloatsFromTheDocumentsOwnEdges) {
  auto* a = AddItem<TTestItem>(u"abc", 20);
  // At y 10 and width 640, the item is offered the whole width from 0 to 640.
  Layout(640, 10);
  EXPECT_EQ(a->Seen.Left, 0);
  EXPECT_EQ(a->Seen.Right, 640);
  // The document's edges are not floats: nothing has to be cleared.
  EXPECT_EQ(a->Seen.ClearLeft, 0);
  EXPECT_EQ(a->Seen.ClearRight, 0);
}

TEST_F(DocTest, AFloatHangingBelowTheTextExtendsTheDocument) {
  struct Case { const char* name; int floatHeight; int height; };
  // The float starts with the second item, at 25.
  const Case cases[] = {{"float shorter than the text", 10, 40}, {"float hangs below", 75, 95}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clear empties the document, including any float left from the case before.
    doc.Clear();
    AddItem<TTestItem>(u"top", 20);
    AddItem<TFloatingTextItem>(u"x", 20, TTestBox{50, c.floatHeight, AlignmentType::ALeft});
    // The text item spans 5..25, and the float item starts at 25. With a float of 10, the item's
    // own text ends at 45, giving 45 - 5 = 40. With a float of 75, the float ends at 100, giving
    // 100 - 5 = 95.
    EXPECT_EQ(Layout(800, 5), c.height);
    // The document's own edges are released; the float stays for painting.
    EXPECT_EQ(doc.IMgr->L.size(), 1u);
    EXPECT_TRUE(doc.IMgr->R.empty());
  }
}

TEST_F(DocTest, AnItemThatFailsIsReportedOnceAndDropped) {
  AddItem<TTestItem>(u"ab", 20);
  AddItem<TTestItem>(u"bad", 30)->Fail = true;
  auto* c = AddItem<TTestItem>(u"cd", 10);
  // The failing item is met at y 20, under the 20-pixel first item. Once it is dropped, c takes
  // its place at 20, so the height is 20 + 10 = 30 and c's cursor starts at 2, after "ab" alone.
  EXPECT_EQ(Layout(800, 0), 30);
  EXPECT_EQ(host.Errors, std::vector<std::string>{"Bad item at 20"});
  ASSERT_EQ(doc.Count(), 2);
  EXPECT_EQ(doc.Items(1), c);
  EXPECT_EQ(c->ContentTop, 20);
  EXPECT_EQ(c->StartCurs, 2);
  // A second layout reports nothing new, because the failing item is gone.
  Layout();
  EXPECT_EQ(host.Errors.size(), 1u);
}

TEST_F(DocTest, MinMaxWidthIsTheLargestOfEach) {
  AddItem<TTestItem>(u"abcdef", 20)->MinW = 30;
  AddItem<TTestItem>(u"ab", 20)->MinW = 50;
  int mn = -1, mx = -1;
  // Min is the largest MinW, 50 over 30; max is the widest text, six characters.
  doc.MinMaxWidth(canvas, mn, mx);
  EXPECT_EQ(mn, 50);
  EXPECT_EQ(mx, 6 * CharW);
}

// ---- Painting ----

TEST_F(DocTest, FloatsArePaintedAfterTheWholeFlowAndDrawingMayAddMore) {
  TTestImage first(&doc, 0x0000FF), second(&doc, 0x00FF00);
  first.AddWhenDrawn = &second;
  AddItem<TTestItem>(u"One", 16);
  AddItem<TFloatItem>(u"Two", 16, &first);
  AddItem<TTestItem>(u"Three", 16);
  Layout();
  Paint();
  std::vector<std::string> kinds;
  // Each recorded line is cut at the first space from index 9. This keeps the call's name and
  // coordinates and drops the text and colors.
  for (const std::string& line : canvas.DrawLines()) kinds.push_back(line.substr(0, line.find(' ', 9)));
  // The three flow lines come first. The float's fill follows the whole flow, and the second
  // image, added while the first one drew, is drawn after it.
  EXPECT_EQ(kinds, (std::vector<std::string>{"TextOut 0,13", "TextOut 0,29", "TextOut 0,45", "FillRect 100,16,120,36",
                                             "FillRect 130,16,150,36"}));
  // The list starts empty on every paint.
  Paint();
  EXPECT_EQ(doc.DrawList.Count(), 1);
}

TEST_F(DocTest, PaintedDocumentAsRecorded) {
  TTestImage pic(&doc, 0x0000FF);
  AddItem<TTestItem>(u"Hello", 16);
  AddItem<TFloatItem>(u"A\"b", 20, &pic);
  AddItem<TTestItem>(u"Below", 16);
  Layout();
  // Scrolled by 10 and drawn 8 pixels to the right, every x gains 8 and every y loses 10. A
  // baseline at 13 is drawn at 3, and the float's fill at 100,16 is drawn at 108,6.
  doc.SetYOffset(10);
  canvas.Lines.clear();
  int bottom = doc.Draw(canvas, TRect{0, 0, 800, 30}, 800, 8, 0, 0, 0);
  // The returned bottom is in document coordinates: 16 + 20 + 16 = 52, unaffected by the scroll.
  EXPECT_EQ(bottom, 52);
  EXPECT_EQ(canvas.DrawLines(),
            (std::vector<std::string>{
                R"(TextOut 8,3 "Hello" w=80 font=Arial/-16 color=#000000 bk=#FFFFFF)",
                R"(TextOut 8,19 "A\"b" w=48 font=Arial/-16 color=#000000 bk=#FFFFFF)",
                R"(TextOut 8,39 "Below" w=80 font=Arial/-16 color=#000000 bk=#FFFFFF)",
                "FillRect 108,6,128,26 #FF0000",
            }));
}

TEST_F(DocTest, DrawReturnsTheLastItemsBottomOrTheStartForAnEmptyDocument) {
  // With no items, Draw returns the y it was given, here 17.
  EXPECT_EQ(doc.Draw(canvas, TRect{0, 0, 800, 600}, 800, 0, 17, 0, 0), 17);
  AddItem<TTestItem>(u"a", 12);
  AddItem<TTestItem>(u"b", 30);
  Layout(800, 3);
  // From y 3, heights 12 and 30 end at 45.
  EXPECT_EQ(doc.Draw(canvas, TRect{0, 0, 800, 600}, 800, 0, 3, 0, 0), 45);
}

// ---- Positions ----

TEST_F(DocTest, PositionListIsFilledOnceInDocumentOrder) {
  auto* a = AddItem<TTestItem>(u"a", 20);
  auto* b = AddItem<TTestItem>(u"", 0);
  auto* c = AddItem<TTestItem>(u"c", 30);
  Layout();
  EXPECT_EQ(doc.PositionList, (std::vector<TSectionBase*>{a, b, c}));
  // A second layout adds no entries.
  Layout();
  EXPECT_EQ(doc.PositionList.size(), 3u);

  // b and c start at the same Y: the later one is the answer there.
  struct Case { int y; TSectionBase* item; int top, index; };
  // The items lie at a 0..20, b 20..20 and c 20..50. Above the first item nothing is found and the
  // outputs stay at -7; past the end, the last item answers.
  const Case cases[] = {{-1, nullptr, -7, -7}, {0, a, 0, 0}, {19, a, 0, 0}, {20, c, 20, 2}, {5000, c, 20, 2}};
  for (const Case& k : cases) {
    SCOPED_TRACE(k.y);
    int top = -7, index = -7;
    EXPECT_EQ(doc.FindSectionAtPosition(k.y, top, index), k.item);
    EXPECT_EQ(top, k.top);
    EXPECT_EQ(index, k.index);
  }
}

TEST_F(DocTest, FindDocPosSearchesForwardsOrBackwardsAndGivesTheLengthPastTheText) {
  AddItem<TTestItem>(u"abcde", 16, 10);   // cursor 0..4, source 10..14
  AddItem<TTestItem>(u"fghij", 16, 30);   // cursor 5..9, source 30..34
  Layout();
  struct Case { const char* name; int src; bool prev; int pos; };
  // The items hold source 10..14 and 30..34 at cursor 0..4 and 5..9. Source 20 lies between them:
  // forwards gives the next item's first position, 5, and backwards gives the previous item's
  // last, 4. Source 31 is 1 into the second item, so 5 + 1 = 6. Where no item answers, the result
  // is the length, 10.
  const Case cases[] = {
      {"in the first", 12, false, 2},  {"between, forwards", 20, false, 5}, {"between, backwards", 20, true, 4},
      {"in the second", 31, true, 6},  {"before all, forwards", 0, false, 0},
      {"past the last text", 50, false, 10}, {"before all, backwards", 3, true, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(doc.FindDocPos(c.src, c.prev), c.pos);
  }
  // Cursor 7 is 2 into the second item, giving source 30 + 2 = 32. Cursor 10 is past the text and
  // gives -1.
  EXPECT_EQ(doc.FindSourcePos(7), 32);
  EXPECT_EQ(doc.FindSourcePos(10), -1);
}

TEST_F(DocTest, CursorToXYPutsTheCaretPastTheEnd15PixelsRight) {
  AddItem<TTestItem>(u"abc", 16);
  AddItem<TTestItem>(u"de", 20);
  Layout(800, 4);
  struct Case { int cursor; bool found; int x, y; };
  // The items sit at y 4 and 20, at 16 pixels a character, as cursor 2 at x 32 shows. Cursor 3
  // starts the second item at x 0. Cursor 5, the end, and anything further put the caret 15 pixels
  // past the last character, at 16 + 15. A negative cursor returns false and leaves the outputs at
  // -1.
  const Case cases[] = {{0, true, 0, 4}, {2, true, 32, 4}, {3, true, 0, 20}, {4, true, 16, 20},
                        {5, true, 16 + 15, 20}, {99, true, 16 + 15, 20}, {-1, false, -1, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cursor);
    int x = -1, y = -1;
    EXPECT_EQ(doc.CursorToXY(&canvas, c.cursor, x, y), c.found);
    EXPECT_EQ(x, c.x);
    EXPECT_EQ(y, c.y);
  }
  TSectionList empty(&host, context);
  int x = -1, y = -1;
  // An empty document has nowhere to put the caret.
  EXPECT_FALSE(empty.CursorToXY(&canvas, 0, x, y));
}

TEST_F(DocTest, FindStringAndCharactersAskTheItemsInTheirOrder) {
  AddItem<TTestItem>(u"one two", 16);
  AddItem<TTestItem>(u"two one", 16);
  Layout();
  // The items hold cursor 0..6 and 7..13. "two" is at 4 in the first item, so searching from 5
  // finds the second one at 7.
  EXPECT_EQ(doc.FindString(0, u"two", false), 4);
  EXPECT_EQ(doc.FindString(5, u"two", false), 7);
  EXPECT_EQ(doc.FindString(0, u"three", false), -1);
  // A backwards search takes only a match that ends by its start. From 14, the "one" at 11..14
  // fits; from 11, only the one at 0..3 fits; from 2, none does.
  EXPECT_EQ(doc.FindStringR(14, u"one", false), 11);
  EXPECT_EQ(doc.FindStringR(11, u"one", false), 0);
  EXPECT_EQ(doc.FindStringR(2, u"one", false), -1);
  char16_t ch = 0;
  TSectionBase* obj = nullptr;
  // Cursor 8 is 1 into "two one", which is its 'w', and the item holding it is returned.
  EXPECT_TRUE(doc.GetChAtPos(8, ch, obj));
  EXPECT_EQ(ch, u'w');
  EXPECT_EQ(obj, doc.Items(1));
  EXPECT_FALSE(doc.GetChAtPos(15, ch, obj));
  EXPECT_FALSE(doc.GetChAtPos(-1, ch, obj));
  // Indices 4..10 cover "two" at the end of the first item and "two" at the start of the second.
  // An end past the text is cut at 14.
  EXPECT_EQ(doc.GetTextByIndices(4, 10), u"twotwo");
  EXPECT_EQ(doc.GetTextByIndices(12, 99), u"ne");
}

TEST_F(DocTest, HitTestsAskOnlyTheItemsPaintedAtThePoint) {
  auto* a = AddItem<TTestItem>(u"abc", 20);
  auto* b = AddItem<TTestItem>(u"def", 20);
  a->Title = "A";
  a->Overhang = 10;  // painted down to 30, over b
  b->Title = "B";
  Layout();
  struct Case { int y; std::string title; int cursor; };
  // Item a spans 0..20 but paints down to 30, so at 25 a answers rather than b. Below 40 and above
  // 0, nothing answers. FindCursor follows the same item: 0 for a, and 3 for b's first character.
  const Case cases[] = {{5, "A", 0}, {25, "A", 0}, {35, "B", 3}, {45, "", -1}, {-1, "", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    THit hit = HitTest(doc, canvas, 0, c.y);
    EXPECT_EQ(hit.Title, c.title);
    // A found title sets guTitle and nothing else in the result.
    EXPECT_EQ(hit.Result, c.title.empty() ? 0u : guTitle);
    int xr = 0, yr = 0, ht = 0;
    bool inText = false;
    EXPECT_EQ(doc.FindCursor(canvas, 0, c.y, xr, yr, ht, inText), c.cursor);
  }
}

// A GIF of 1 x 1 pixel with Frames frames of 100 ms each, looping forever.
std::string AnimatedGif(int Frames) {
  std::string g = "GIF89a";
  g += std::string("\x01\x00\x01\x00\x80\x00\x00", 7);          // 1 x 1, global table of 2
  g += std::string("\x00\x00\x00\xFF\xFF\xFF", 6);              // black, white
  g += std::string("\x21\xFF\x0B" "NETSCAPE2.0" "\x03\x01\x00\x00\x00", 19);
  // Each pass appends the same frame bytes, so the image has Frames equal frames.
  for (int frame = 0; frame < Frames; ++frame) {
    g += std::string("\x21\xF9\x04\x00\x0A\x00\x00\x00", 8);    // 10 hundredths
    g += std::string("\x2C\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
    g += std::string("\x02\x02\x44\x01\x00", 5);                // clear, 0, end
  }
  g += "\x3B";
  return g;
}
// Shared by the animation and background tests.
std::string TwoFrameGif() { return AnimatedGif(2); }

// ---- Hover ----

class HoverTest : public DocTest {
 protected:
  HoverTest() {
    // Runs without link-state fonts: hovering changes only their flag.
    for (auto* run : {&link1, &link2}) doc.LinkList.push_back(run);
    link1.UrlTarget.URL = "one.htm";
    link1.UrlTarget.ID = 11;
    link2.UrlTarget.URL = "two.htm";
    link2.UrlTarget.ID = 12;
    AddItem<TTestItem>(u"one", 20)->Link = &link1;
    AddItem<TTestItem>(u"two", 20)->Link = &link2;
    AddItem<TTestItem>(u"pic", 20)->Image = &image;
    AddItem<TTestItem>(u"none", 20);
    // The items take y 0..20, 20..40, 40..60 and 60..80: link one, link two, the picture, and an
    // item with none of these.
    Layout();
    // A picture whose three frames show its normal, hover and pressed states.
    bool nonAnimated = true;
    hoverGif = TGIFImage::CreateAGifFromStream(context, nonAnimated, AnimatedGif(3));
    image.FHoverImage = true;
    image.Image = hoverGif.get();
  }
  // The hit test is what moves the hover: it changes the active link or image and returns the
  // link's URL, which is empty over no link.
  std::string MoveTo(int y) { return HitTest(doc, canvas, 0, y).UrlText(); }
  TMyFont font;
  TFontObj link1{nullptr, font, 0}, link2{nullptr, font, 0};
  TTestImage image{&doc, 0};
  std::unique_ptr<TGIFImage> hoverGif;
};

TEST_F(HoverTest, ActiveLinkChangesItsHoverAndRepaints) {
  doc.LinksActive = true;
  struct Step { int y; std::string url; bool hover1, hover2; int repaints; };
  // Entering a link repaints once. Moving inside it (5 to 6) or inside the plain item (65 to 70)
  // repaints nothing. Leaving one link for another link or for nothing repaints once, so the count
  // reaches 4 after six steps.
  const Step steps[] = {{5, "one.htm", true, false, 1},  {6, "one.htm", true, false, 1},
                        {25, "two.htm", false, true, 2}, {65, "", false, false, 3},
                        {70, "", false, false, 3},       {5, "one.htm", true, false, 4}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.y);
    EXPECT_EQ(MoveTo(s.y), s.url);
    EXPECT_EQ(link1.FHover, s.hover1);
    EXPECT_EQ(link2.FHover, s.hover2);
    EXPECT_EQ(host.InvalidateAllCount, s.repaints);
  }
  // CancelActives drops the hover and forgets the active link.
  doc.CancelActives();
  EXPECT_FALSE(link1.FHover);
  EXPECT_EQ(doc.ActiveLink, nullptr);
}

TEST_F(HoverTest, LinksThatAreNotActiveKeepTheirLook) {
  doc.LinksActive = false;
  EXPECT_EQ(MoveTo(5), "one.htm");
  // The link is still tracked and reported; only its change of look and the repaint are left out.
  EXPECT_EQ(doc.ActiveLink, &link1);
  EXPECT_FALSE(link1.FHover);
  EXPECT_EQ(host.InvalidateAllCount, 0);
}

TEST_F(HoverTest, AnImageShowsHoverOrPressedUnderTheMouse) {
  MoveTo(45);
  EXPECT_EQ(doc.ActiveImage, &image);
  EXPECT_EQ(image.FHover, HoverType::hvOverUp);
  // A press over the picture switches it to the pressed state. Moving within the picture keeps
  // that state, and the release returns it to hover.
  doc.LButtonDown(true);
  EXPECT_EQ(image.FHover, HoverType::hvOverDown);
  MoveTo(46);
  EXPECT_EQ(image.FHover, HoverType::hvOverDown);
  doc.LButtonDown(false);
  EXPECT_EQ(image.FHover, HoverType::hvOverUp);
  // Moving onto the plain item turns the hover off and forgets the active image.
  MoveTo(65);
  EXPECT_EQ(image.FHover, HoverType::hvOff);
  EXPECT_EQ(doc.ActiveImage, nullptr);
}

// ---- Tab order ----

TEST_F(DocTest, TabOrderIsGivenOnceInKeyOrder) {
  TFakeControl a, b, c, d, big;
  TFormControlObj form(&doc, 0);
  form.FControl = std::make_unique<TFakeEdit>();
  auto* edit = static_cast<TFakeEdit*>(form.FControl.get());
  doc.AddTabOrder(3, nullptr, &a);
  doc.AddTabOrder(100000, nullptr, &big);
  doc.AddTabOrder(1, nullptr, &b);
  doc.AddTabOrder(3, nullptr, &c);
  doc.AddTabOrder(2, &form, nullptr);
  doc.AddTabOrder(99999, nullptr, &d);
  // The list is kept in key order, so b, added third, comes first. Its key joins tab index 1 with
  // its arrival number 2, which is how the two entries of index 3 keep the order they came in.
  EXPECT_EQ(doc.TabOrderList.front().Key, "00001002");
  // Layout numbers the controls from 0 in key order and then empties the list.
  Layout();
  // Tab index 1, 2, the two of 3 in the order they came, 99999, 100000.
  struct Row { const char* name; int order; };
  // Each control's number must match its place in the expected order.
  int expected = 0;
  for (const Row& r : {Row{"b", b.TabOrder}, Row{"edit", edit->TabOrder}, Row{"a", a.TabOrder},
                       Row{"c", c.TabOrder}, Row{"d", d.TabOrder}, Row{"big", big.TabOrder}}) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(r.order, expected++);
  }
  EXPECT_TRUE(doc.TabOrderList.empty());
  a.TabOrder = -1;
  // With the list empty, a second layout hands out no numbers, so a keeps its -1.
  Layout();
  EXPECT_EQ(a.TabOrder, -1);
}

TEST_F(DocTest, AnEntryThatIsNeitherControlNorLinkIsAnInternalError) {
  doc.AddTabOrder(1, nullptr, nullptr);
  try {
    // Layout reaches the entry that has neither control nor link and throws.
    Layout();
    FAIL() << "no error";
  } catch (const EDocumentError& e) {
    EXPECT_STREQ(e.what(), "Unexpected item in TabOrderList");
  }
  // Even after the error, the list is left empty.
  EXPECT_TRUE(doc.TabOrderList.empty());
}

TEST_F(DocTest, RemovedLinkHoldersLeaveTheTabOrder) {
  TFakeControl a, b;
  doc.AddTabOrder(1, nullptr, &a);
  doc.AddTabOrder(2, nullptr, &b);
  // Removal finds the entry by its control and leaves the rest in place.
  doc.RemoveTabOrder(&a);
  ASSERT_EQ(doc.TabOrderList.size(), 1u);
  EXPECT_EQ(doc.TabOrderList[0].TabControl, &b);
}

// ---- Form controls and panels ----

class ControlsTest : public DocTest {
 protected:
  ControlsTest() {
    for (auto* c : {&drawn, &scrolledAway}) {
      c->FControl = std::make_unique<TFakeEdit>();
      // Both controls start at 40,70, 100 wide and 20 high; only drawn is marked as shown.
      c->FControl->SetBounds(40, 70, 100, 20);
      doc.FormControlList.push_back(c);
    }
    drawn.ShowIt = true;
  }
  TFakeEdit& Edit(TFormControlObj& c) { return static_cast<TFakeEdit&>(*c.FControl); }
  TFormControlObj drawn{&doc, 0}, scrolledAway{&doc, 1};
};

TEST_F(ControlsTest, ControlsNotDrawnAreParkedOffThePanelButStayShown) {
  Layout();
  // A control that is not shown is moved to x -4000, keeping its y and size, and stays visible.
  // The shown one keeps its bounds and is not made visible by layout.
  EXPECT_EQ(Edit(scrolledAway).FBounds, (TRect{-4000, 70, -3900, 90}));
  EXPECT_TRUE(Edit(scrolledAway).Visible());
  EXPECT_EQ(Edit(drawn).FBounds, (TRect{40, 70, 140, 90}));
  EXPECT_FALSE(Edit(drawn).Visible());
}

TEST_F(ControlsTest, NothingIsParkedWhileTheViewerIsHiddenOrInAPrintCopy) {
  // While the host is not showing, nothing is moved.
  host.Showing = false;
  Layout();
  EXPECT_EQ(Edit(scrolledAway).Left(), 40);
  host.Showing = true;
  // A copy made from the document and given the same controls moves nothing either.
  TSectionList copy(doc, context);
  copy.FormControlList = doc.FormControlList;
  copy.AdjustFormControls();
  EXPECT_EQ(Edit(scrolledAway).Left(), 40);
}

TEST_F(ControlsTest, ScrollingMarksControlsAndPanelsUnshownAndHidesPanelsNotDrawn) {
  TPanelObj placed(&doc, 0, nullptr, nullptr, false), gone(&doc, 1, nullptr, nullptr, false);
  for (auto* p : {&placed, &gone}) {
    p->Panel = std::make_unique<TFakePanel>();
    p->Panel->Show(true);
    doc.PanelList.push_back(p);
  }
  AddItem<TTestItem>(u"x", 20);
  Layout();
  // Scrolling sets YOffChange, and afterwards the panel is not marked as shown. Only a panel that
  // a section marks again counts as shown at the next paint.
  doc.SetYOffset(30);
  EXPECT_TRUE(doc.YOffChange);
  EXPECT_FALSE(placed.ShowIt);
  placed.ShowIt = true;  // as the section that places it would
  drawn.ShowIt = true;
  // The paint after a scroll shows the marked panels, hides the rest and clears YOffChange.
  Paint();
  EXPECT_TRUE(placed.Panel->Visible());
  EXPECT_FALSE(gone.Panel->Visible());
  EXPECT_FALSE(doc.YOffChange);
  EXPECT_EQ(Edit(scrolledAway).Left(), -4000);
  // Without a scroll, a paint leaves the panels alone.
  gone.Panel->Show(true);
  Paint();
  EXPECT_TRUE(gone.Panel->Visible());
}

// A form as the document sees it: its controls, its saved values and how often it was sized.
class TFakeForm : public TFormBase {
 public:
  // Returns the stored values, so SetFormData followed by GetFormSubmission gives back what was
  // set.
  std::vector<std::string> GetFormSubmission() override { return Values; }
  void SetFormData(const std::vector<std::string>& SL) override { Values = SL; }
  // Counts the calls only, so a test can see how often the document sized this form.
  void SetSizes(TCanvas&) override { ++Sized; }
  int ControlCount() const override { return static_cast<int>(Controls.size()); }
  TFormControlObj* ControlAt(int I) const override { return Controls[I]; }
  std::vector<std::string> Values;
  std::vector<TFormControlObj*> Controls;
  int Sized = 0;
};

TEST_F(ControlsTest, FormsAreSizedAtEveryLayoutAndTheirControlsMarkedUnshownOnScroll) {
  auto form = std::make_unique<TFakeForm>();
  TFakeForm* f = form.get();
  f->Controls = {&drawn, &scrolledAway};
  doc.HtmlFormList.push_back(std::move(form));
  Layout();
  Layout();
  // Two layouts give two sizings: each layout sizes every form once.
  EXPECT_EQ(f->Sized, 2);
  drawn.ShowIt = scrolledAway.ShowIt = true;
  // HideControls reaches the form's controls and marks each one as not shown.
  doc.HideControls();
  EXPECT_FALSE(drawn.ShowIt);
  EXPECT_FALSE(scrolledAway.ShowIt);
}

TEST_F(DocTest, FormDataIsSavedAndRestoredFormByForm) {
  std::vector<TFakeForm*> forms;
  for (int i = 0; i < 3; ++i) {
    auto form = std::make_unique<TFakeForm>();
    form->Values = {"f" + std::to_string(i) + "=v"};
    forms.push_back(form.get());
    doc.HtmlFormList.push_back(std::move(form));
  }
  // One list per form, in the order of HtmlFormList.
  auto saved = doc.GetFormControlData();
  EXPECT_EQ(saved, (std::vector<std::vector<std::string>>{{"f0=v"}, {"f1=v"}, {"f2=v"}}));
  // Fewer lists than forms: the rest keep their values.
  doc.SetFormControlData({{"a=1"}, {"b=2", "c=3"}});
  EXPECT_EQ(forms[0]->Values, std::vector<std::string>{"a=1"});
  EXPECT_EQ(forms[1]->Values, (std::vector<std::string>{"b=2", "c=3"}));
  EXPECT_EQ(forms[2]->Values, std::vector<std::string>{"f2=v"});
}

// ---- Animation ----

class AnimationTest : public DocTest {
 protected:
  AnimationTest() {
    // The clock returns the fixture's now, so the tests move time by hand.
    context.SetClock([this] { return now; });
    bool nonAnimated = true;
    gif = TGIFImage::CreateAGifFromStream(context, nonAnimated, TwoFrameGif());
  }
  std::uint32_t now = 1000;
  std::unique_ptr<TGIFImage> gif;
};

TEST_F(AnimationTest, TheTimerRunsOnlyWhileThereAreAnimatedImages) {
  ASSERT_TRUE(gif);
  ASSERT_TRUE(gif->IsAnimated());
  Layout();
  ASSERT_EQ(host.Timers.size(), 1u);
  TFakeTimer& timer = *host.Timers[0];
  // The timer exists after the first layout, with a 50 ms interval, but stays off while no
  // animated image is listed.
  EXPECT_EQ(timer.Interval(), 50);
  EXPECT_FALSE(timer.Enabled());
  doc.AGifList.push_back(gif.get());
  // The next layout, with an animated image listed, turns on the same timer and starts the image.
  Layout();
  EXPECT_EQ(host.Timers.size(), 1u);  // made once
  EXPECT_TRUE(timer.Enabled());
  EXPECT_TRUE(gif->Animate());
}

TEST_F(AnimationTest, ATickAdvancesOnlyImagesShownInTheLastPaint) {
  doc.AGifList.push_back(gif.get());
  Layout();
  Paint();
  EXPECT_FALSE(gif->ShowIt);  // nothing drew it
  TFakeTimer& timer = *host.Timers[0];
  // 150 ms on, past the 100 ms frame delay, one tick moves the image to its next frame, and the
  // timer's interval becomes 40.
  now += 150;
  EXPECT_EQ(host.FireTimers(), 1);
  EXPECT_EQ(gif->CurrentFrame(), 1);
  EXPECT_EQ(timer.Interval(), 40);
  gif->ShowIt = true;  // as the picture that draws it would
  host.FireTimers();
  EXPECT_EQ(gif->CurrentFrame(), 2);
  // A shown image repaints its own area rather than the whole view.
  EXPECT_EQ(host.Invalidated.size(), 1u);
  EXPECT_EQ(host.InvalidateAllCount, 0);
}

TEST_F(AnimationTest, APrintCopyHasNoTimerAndDoesNotAnimate) {
  doc.AGifList.push_back(gif.get());
  TSectionList copy(doc, context);
  // A copy starts with no animated images, and laying it out makes no timer.
  EXPECT_TRUE(copy.AGifList.empty());
  copy.AGifList.push_back(gif.get());
  int sw = 0, curs = 0;
  copy.DoLogic(canvas, 0, 800, 600, 0, sw, curs);
  EXPECT_TRUE(host.Timers.empty());
  EXPECT_FALSE(gif->Animate());
  gif->ShowIt = true;
  now += 500;
  // Even a shown image 500 ms on keeps its frame in the copy, because the copy does not animate.
  copy.CheckGIFList();
  EXPECT_EQ(gif->CurrentFrame(), 1);
}

// ---- Copies and clearing ----

TEST_F(DocTest, APrintCopySharesTheImageCacheAndInlineListAndCopiesTheItems) {
  TStringBitmapList cache{context};
  doc.BitmapList = &cache;
  doc.SelB = 2;
  doc.SelE = 5;
  doc.Background = 0x123456;
  doc.InlineList->Items.push_back(InlineRec{});
  AddItem<TTestItem>(u"abc", 20);
  AddItem<TTestItem>(u"de", 10);
  Layout();
  {
    TSectionList copy(doc, context);
    EXPECT_TRUE(copy.IsCopy);
    // The copy points at the same image cache and inline list rather than having its own.
    EXPECT_EQ(copy.BitmapList, &cache);
    EXPECT_EQ(copy.InlineList, doc.InlineList);
    EXPECT_EQ(copy.SelB, 2);
    EXPECT_EQ(copy.SelE, 5);
    EXPECT_EQ(copy.Background, 0x123456u);
    ASSERT_EQ(copy.Count(), 2);
    // The items are new objects whose parent is the copy, and they carry the heights the layout
    // already found.
    EXPECT_NE(copy.Items(0), doc.Items(0));
    EXPECT_EQ(static_cast<TTestItem*>(copy.Items(1))->Text, u"de");
    EXPECT_EQ(copy.Items(0)->ParentSectionList, &copy);
    EXPECT_EQ(copy.Items(0)->SectionHeight, 20);
    int sw = 0, curs = 0;
    // The copy lays out to 20 + 10 = 30 but fills no position list.
    EXPECT_EQ(copy.DoLogic(canvas, 0, 800, 600, 0, sw, curs), 30);
    EXPECT_TRUE(copy.PositionList.empty());
    copy.Clear();
    EXPECT_EQ(doc.InlineList->Count(), 1);  // the copy's clearing leaves what it shares
  }
  EXPECT_EQ(doc.InlineList->Count(), 1);
  // Destroying the copy leaves the document's items and the shared inline list in place.
  EXPECT_EQ(doc.Count(), 2);
}

TEST_F(DocTest, ClearEmptiesTheDocumentForTheNextLoad) {
  TStringBitmapList cache{context};
  doc.BitmapList = &cache;
  auto bmp = std::make_unique<TBitmap>();
  // The image is cached under the upper-case name, and setting "bg.bmp" still finds it.
  cache.AddObject(u"BG.BMP", std::make_unique<TBitmapItem>(std::move(bmp), nullptr, Transparency::NotTransp));
  doc.SetBackgroundBitmap(u"bg.bmp", PtPositionRec{});
  doc.GetBackgroundBitmap();
  ASSERT_NE(doc.BackgroundBitmap, nullptr);
  // Two uses: the cache's own and the background's.
  EXPECT_EQ(cache.Objects(0).UsageCount, 2);

  TFakeControl holder;
  doc.AddTabOrder(1, nullptr, &holder);
  AddItem<TTestItem>(u"abc", 20);
  doc.SelB = 1;
  doc.SelE = 2;
  doc.IDNameList.AddObject("x", doc.Items(0));
  doc.InlineList->Items.push_back(InlineRec{});
  doc.MissingImages.push_back(TMissingImage{u"A", nullptr});
  TTestImage pic(&doc, 0);
  doc.ActiveImage = &pic;
  Layout();
  doc.AGifList.push_back(nullptr);
  doc.Clear();

  EXPECT_EQ(doc.Count(), 0);
  EXPECT_EQ(doc.SelB, 0);
  EXPECT_EQ(doc.SelE, 0);
  EXPECT_EQ(doc.IDNameList.Count(), 0u);
  EXPECT_TRUE(doc.PositionList.empty());
  EXPECT_EQ(doc.InlineList->Count(), 0);
  EXPECT_TRUE(doc.InlineList->NeedsConverting);
  EXPECT_TRUE(doc.MissingImages.empty());
  EXPECT_TRUE(doc.AGifList.empty());
  EXPECT_TRUE(doc.TabOrderList.empty());
  EXPECT_EQ(doc.Timer, nullptr);
  EXPECT_EQ(doc.ActiveImage, nullptr);
  EXPECT_EQ(doc.BackgroundBitmap, nullptr);
  EXPECT_TRUE(doc.BitmapName.empty());
  // Clear gives back the background's use and leaves the cache's own.
  EXPECT_EQ(cache.Objects(0).UsageCount, 1);
  doc.Clear();  // twice is harmless: the background's use was given back once
  EXPECT_EQ(cache.Objects(0).UsageCount, 1);
}

TEST_F(DocTest, ClearListsForgetsControlsAndPanelsWithoutFreeingThem) {
  TFormControlObj control(&doc, 0);
  TPanelObj panel(&doc, 0, nullptr, nullptr, false);
  // The entries point at objects on the stack, so ClearLists must only forget them.
  doc.FormControlList.push_back(&control);
  doc.PanelList.push_back(&panel);
  doc.ClearLists();
  EXPECT_TRUE(doc.FormControlList.empty());
  EXPECT_TRUE(doc.PanelList.empty());
}

// ---- Fonts and background ----

TEST_F(DocTest, SetFontsStoresTheDefaultsAndTheFontSizes) {
  int changes = 0;
  doc.OnBackgroundChange = [&] { ++changes; };
  std::u16string longName(40, u'x');
  doc.SetFonts(u"Times New Roman", longName, 10, clBlack, 0x0000FF, 0x800080, 0x00FF00, 0xC0C0C0, true, true, 0, 5,
               10);
  // The preformatted font name is cut to 32 characters.
  EXPECT_EQ(doc.PreFontName, std::u16string(32, u'x'));
  EXPECT_EQ(doc.HotSpotColor, 0x0000FFu);
  EXPECT_EQ(doc.LinkVisitedColor, 0x800080u);
  EXPECT_EQ(doc.LinkActiveColor, 0x00FF00u);
  EXPECT_EQ(doc.Background, 0xC0C0C0u);
  EXPECT_TRUE(doc.LinksActive);
  // Setting the background fires the change callback once.
  EXPECT_EQ(changes, 1);
  EXPECT_NE(doc.Styles->DefProp, nullptr);
  // Sizes 1 and 7 for a default of 10 points: 8 and 36, and 7 and 30 for preformatted text.
  EXPECT_DOUBLE_EQ(doc.FontConv[0], 8.0 * 10 / 12);
  // Each size is scaled by 10/12 for the default of 10 points: 36 gives 30, and 30 for
  // preformatted text gives 25.
  EXPECT_DOUBLE_EQ(doc.FontConv[6], 30.0);
  EXPECT_DOUBLE_EQ(doc.PreFontConv[0], 7.0 * 10 / 12);
  EXPECT_DOUBLE_EQ(doc.PreFontConv[6], 25.0);
}

class BackgroundTest : public DocTest {
 protected:
  BackgroundTest() {
    doc.BitmapList = &cache;
    // Records each request and answers with whatever stream the test put in answer, or with none.
    doc.GetImage = [this](const std::u16string& src, const std::string*& stream) {
      requests.push_back(src);
      stream = answer;
    };
  }
  TStringBitmapList cache{context};
  const std::string* answer = nullptr;
  std::vector<std::u16string> requests;
};

TEST_F(BackgroundTest, TheBackgroundIsRequestedOnceWithTheExpandedName) {
  doc.ExpandName = [](const std::u16string& n) { return u"pics/" + n; };
  std::string gif = TwoFrameGif();
  answer = &gif;
  doc.SetBackgroundBitmap(u"bg.gif", PtPositionRec{});
  // With images off, nothing is requested.
  doc.ShowImages = false;
  doc.GetBackgroundBitmap();
  EXPECT_TRUE(requests.empty());
  doc.ShowImages = true;
  doc.GetBackgroundBitmap();
  // Once loaded, the background is not requested again: two calls make one request.
  doc.GetBackgroundBitmap();
  EXPECT_EQ(requests, std::vector<std::u16string>{u"pics/bg.gif"});
  EXPECT_TRUE(doc.BitmapLoaded);
  ASSERT_NE(doc.BackgroundBitmap, nullptr);
  // An animated background joins the animated images with a frame position of its own.
  ASSERT_NE(doc.BackgroundAniGif, nullptr);
  EXPECT_EQ(doc.AGifList, std::vector<TGIFImage*>{doc.BackgroundAniGif});
  EXPECT_NE(static_cast<TGraphic*>(doc.BackgroundAniGif), cache.Objects(0).MImage.get());
  // A new name forgets the image and lets it be requested again.
  doc.SetBackgroundBitmap(u"other.gif", PtPositionRec{});
  EXPECT_EQ(doc.BackgroundBitmap, nullptr);
  EXPECT_TRUE(doc.AGifList.empty());
  EXPECT_FALSE(doc.BitmapLoaded);
}

TEST_F(BackgroundTest, ADelayedBackgroundWaitsAndArrivesWithInsertImage) {
  // The host's wait stream makes the request a delayed one, so nothing is loaded yet.
  answer = &host.WaitStream;
  doc.SetBackgroundBitmap(u"late.gif", PtPositionRec{});
  doc.GetBackgroundBitmap();
  EXPECT_EQ(doc.BackgroundBitmap, nullptr);
  ASSERT_EQ(doc.MissingImages.size(), 1u);
  // The waiting entry is listed under the upper-case name, with no picture object, since it is the
  // background.
  EXPECT_EQ(doc.MissingImages[0].Name, u"LATE.GIF");
  EXPECT_EQ(doc.MissingImages[0].Image, nullptr);

  bool reformat = true;
  // Another name is not being waited for, and data that is no image leaves the entry waiting.
  EXPECT_FALSE(doc.InsertImage(u"other.gif", TwoFrameGif(), reformat));
  EXPECT_FALSE(doc.InsertImage(u"late.gif", "not an image at all, just text", reformat));
  EXPECT_EQ(doc.MissingImages.size(), 1u);
  EXPECT_TRUE(doc.InsertImage(u"late.gif", TwoFrameGif(), reformat));
  // The background needs no new layout, so reformat is cleared and the view is repainted instead.
  EXPECT_FALSE(reformat);
  EXPECT_TRUE(doc.MissingImages.empty());
  EXPECT_NE(doc.BackgroundBitmap, nullptr);
  EXPECT_GE(host.InvalidateAllCount, 1);
  ASSERT_EQ(cache.Count(), 1);
  EXPECT_EQ(cache.Objects(0).UsageCount, 1);  // the background's own use only
}

// ---- Inline borders ----

TEST_F(DocTest, InlineBordersConvertSourcePositionsAtTheEndOfTheLayoutAndOnUseAfterAChange) {
  AddItem<TTestItem>(u"abcde", 16, 10);  // source 10..14
  AddItem<TTestItem>(u"fghij", 16, 30);  // source 30..34
  TProperties outer{context}, inner{context}, empty{context};
  outer.ID = 5;
  inner.ID = 6;
  empty.ID = 7;
  outer.EmSize = inner.EmSize = empty.EmSize = 16;
  outer.ExSize = inner.ExSize = empty.ExSize = 8;
  outer.AddPropertyByName(u"padding-left", u"10%");
  outer.AddPropertyByName(u"border-left-style", u"solid");
  outer.AddPropertyByName(u"border-left-width", u"3px");
  // Each call marks a start or an end of an element at a source position: outer 11..33, inner
  // 12..14 and empty 20..25. They are listed in the order their starts came.
  doc.ProcessInlines(11, outer, true);
  doc.ProcessInlines(12, inner, true);
  doc.ProcessInlines(14, inner, false);
  doc.ProcessInlines(33, outer, false);
  doc.ProcessInlines(20, empty, true);
  doc.ProcessInlines(25, empty, false);
  // The items hold source 10..14 at cursor 0..4 and source 30..34 at cursor 5..9.
  Layout();
  // Converted by the layout, so that the first paint after it does not go through the document.
  EXPECT_FALSE(doc.InlineList->NeedsConverting);
  struct Row { int start, end; };
  const Row rows[] = {{1, 8}, {2, 4}, {4, 5}};  // the empty element's two ends meet: one wider
  // Outer's 11 is 1 into the first item, and its 33 is 3 into the second, so 5 + 3 = 8. Inner's 12
  // and 14 give 2 and 4.
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(doc.InlineList->GetStartB(i), rows[i].start);
    EXPECT_EQ(doc.InlineList->GetEndB(i), rows[i].end);
  }
  // Marked for converting again (as a new layout starts), the first use converts.
  for (InlineRec& r : doc.InlineList->Items) r.StartB = r.EndB = -7;
  doc.InlineList->NeedsConverting = true;
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(doc.InlineList->GetStartB(i), rows[i].start);
    EXPECT_EQ(doc.InlineList->GetEndB(i), rows[i].end);
  }
  EXPECT_FALSE(doc.InlineList->NeedsConverting);
  // An index outside the list answers 99999999 for both start and end.
  EXPECT_EQ(doc.InlineList->GetStartB(3), 99999999);
  EXPECT_EQ(doc.InlineList->GetEndB(-1), 99999999);
  const TMarginArray& m = doc.InlineList->Items[0].MargArray;
  EXPECT_EQ(m[PropIndices::PaddingLeft], 20);  // 10 % of the 200-pixel reference box
  EXPECT_EQ(m[PropIndices::BorderLeftWidth], 3);
  // Inner sets no border, so its width is 0.
  EXPECT_EQ(doc.InlineList->Items[1].MargArray[PropIndices::BorderLeftWidth], 0);
}

// ---- The selection ----

TEST_F(DocTest, SelectedTextIsCollectedFromTheItemsItCovers) {
  AddItem<TTestItem>(u"abc", 16);
  // Two placeholder characters sit in the middle item; they take cursor positions but are not
  // text.
  AddItem<TTestItem>(std::u16string(u"d\u0004e\u0008f"), 16);
  AddItem<TTestItem>(u"ghi", 16);
  Layout();
  EXPECT_EQ(doc.GetSelLength(), 0);
  char16_t buffer[16] = {u'z'};
  // With nothing selected, the buffer gets only its terminator, and the count includes it. A
  // buffer of 0 gets nothing.
  EXPECT_EQ(doc.GetSelTextBuf(buffer, 16), 1);
  EXPECT_EQ(buffer[0], 0);
  EXPECT_EQ(doc.GetSelTextBuf(buffer, 0), 0);

  doc.SelB = 2;
  // Cursor 2..9 covers "c", the whole middle item at 3..7, and "g". That is 7 positions, less the
  // 2 placeholders, so 5.
  doc.SelE = 9;
  EXPECT_EQ(doc.GetSelLength(), 5);  // "cdefg": the placeholders are not text
  // The count includes the terminator, so 6 for 5 characters. A buffer of 3 holds "cd" and its
  // terminator.
  EXPECT_EQ(doc.GetSelTextBuf(buffer, 16), 6);
  EXPECT_EQ(std::u16string(buffer), u"cdefg");
  EXPECT_EQ(doc.GetSelTextBuf(buffer, 3), 3);
  EXPECT_EQ(std::u16string(buffer), u"cd");
  // The text goes to the host's clipboard, and no clipboard buffer is left on the document
  // afterwards.
  doc.CopyToClipboardA(doc.GetSelLength() + 1);
  EXPECT_EQ(host.Clipboard, std::vector<std::u16string>{u"cdefg"});
  EXPECT_EQ(doc.CB, nullptr);
}

// ---- Content lists ----

TEST_F(DocTest, ABlocksContentReportsItsExtentsAndClipsItsWidth) {
  IndentManager imgr;
  // The indent manager gives the cell 0..300 to lay out in.
  imgr.Reset(0, 300);
  TBlockCell cell(&doc);
  cell.IMgr = &imgr;
  auto a = std::make_unique<TTestItem>(&doc, u"abcdefghij", 20);
  a->Overhang = 15;
  cell.Add(std::move(a), 0);
  cell.Add(std::make_unique<TTestItem>(&doc, u"ab", 10), 0);
  int sw = 0, curs = 3;
  // From x 12 and y 40, heights 20 and 10 make 30, ending at 70. The first item's overhang of 15
  // paints to 60 + 15 = 75, so the drawn extent is 40..75. The length is 10 + 2, and the scroll
  // width is that of the ten-character text.
  EXPECT_EQ(cell.DoLogicX(canvas, 12, 40, 0, 0, 300, 0, 0, sw, curs), 30);
  EXPECT_EQ(cell.CellHeight, 30);
  EXPECT_EQ(sw, 10 * CharW);
  EXPECT_EQ(cell.tcContentBot, 70);
  EXPECT_EQ(cell.tcDrawTop, 40);
  EXPECT_EQ(cell.tcDrawBot, 75);
  EXPECT_EQ(cell.Len, 12);
  EXPECT_EQ(cell.Items(0)->ContentLeft, 12);
}

class MarginTest : public DocTest {
 protected:
  MarginTest() {
    doc.SetFonts(u"Times New Roman", u"Courier New", 12, clBlack, 0x0000FF, 0x800080, 0x00FF00, clWhite, false, true, 0,
                 5, 10);
    prop.CopyDefault(*doc.Styles->DefProp);
  }
  // A block made outside the list: made in it, a block takes the bottom margin of the block
  // before it into its own top margin (and leaves 0 there), so that the margins seen here would
  // not be those of CheckLastBottomMargin alone.
  std::unique_ptr<TBlock> Block(bool bottomAuto, PositionType positioning = PositionType::posStatic) {
    // Every block gets a set bottom margin of 14; BottomAuto says whether that margin counts as
    // automatic.
    auto b = std::make_unique<TBlock>(&doc, prop, nullptr, nullptr);
    b->BottomAuto = bottomAuto;
    b->Positioning = positioning;
    b->MargArray[PropIndices::MarginBottom] = 14;
    return b;
  }
  TProperties prop{context};
  TCellBasic cell{&doc};
};

TEST_F(MarginTest, TheLastBlocksAutomaticBottomMarginIsDropped) {
  struct Case {
    const char* name;
    std::vector<int> kinds;  // 0 text, 1 block with automatic margin, 2 block with a set margin,
                             // 3 absolute block with automatic margin, 4 list item ending in 1
    bool result;
    int changed;             // index of the block whose margin became 0, or -1
  };
  // Only a last block with an automatic margin loses it. An absolute block is passed over, and
  // text or a set margin stops the search. A list item passes the question to the block inside it.
  const Case cases[] = {
      {"empty", {}, false, -1},
      {"automatic margin", {0, 1}, true, 1},
      {"set margin", {1, 2}, false, -1},
      {"text last", {1, 0}, false, -1},
      {"absolute blocks are passed over", {1, 3}, true, 0},
      {"list item answers for its content", {0, 4}, true, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty cell.
    cell.Clear();
    TBlock* inner = nullptr;
    for (int kind : c.kinds) {
      switch (kind) {
        case 0: cell.Add(std::make_unique<TTestItem>(&doc, u"t", 10), 0); break;
        case 1: cell.Add(Block(true), 0); break;
        case 2: cell.Add(Block(false), 0); break;
        case 3: cell.Add(Block(true, PositionType::posAbsolute), 0); break;
        case 4: {
          auto li = std::make_unique<TBlockLI>(&doc, prop, &cell, Symb::LISy, false, u'1', 1, 1, nullptr);
          auto child = Block(true);
          inner = child.get();
          li->MyCell->Add(std::move(child), 0);
          cell.Add(std::move(li), 0);
          break;
        }
      }
    }
    // A new block takes the bottom margin of the block before it into its own top margin;
    // give every block its margin back so that only CheckLastBottomMargin changes them.
    for (int i = 0; i < cell.Count(); ++i)
      if (auto* b = dynamic_cast<TBlock*>(cell.Items(i))) b->MargArray[PropIndices::MarginBottom] = 14;
    if (inner) inner->MargArray[PropIndices::MarginBottom] = 14;
    EXPECT_EQ(cell.CheckLastBottomMargin(), c.result);
    for (int i = 0; i < cell.Count(); ++i) {
      auto* b = dynamic_cast<TBlock*>(cell.Items(i));
      // The list item itself is not checked; its inner block is checked below.
      if (b && !dynamic_cast<TBlockLI*>(b)) {
        EXPECT_EQ(b->MargArray[PropIndices::MarginBottom], i == c.changed ? 0 : 14) << i;
      }
    }
    if (inner) {
      EXPECT_EQ(inner->MargArray[PropIndices::MarginBottom], 0);
    }
  }
}

TEST_F(DocTest, ATableCellAnswersWithItsOwnTitleAndLinkWhereItsItemsDoNot) {
  TCellObjCell cell(&doc);
  auto item = std::make_unique<TTestItem>(&doc, u"abc", 20);
  item->Title = "item";
  cell.Add(std::move(item), 0);
  cell.Title = "cell";
  cell.Url = "cell.htm";
  cell.Target = "_top";
  int sw = 0, curs = 0;
  // Laid out from y 100, the item spans 100..120.
  cell.DoLogic(canvas, 100, 200, 0, 0, sw, curs);
  doc.YOff = 90;
  cell.MyRect = TRect{0, 0, 200, 40};  // canvas coordinates: document 90 .. 130
  struct Case { int y; std::string title, url; };
  // At 105, the item gives its title and the cell gives its link. At 125, only the cell answers,
  // with both. At 135, below the cell, nothing answers.
  const Case cases[] = {{105, "item", "cell.htm"}, {125, "cell", "cell.htm"}, {135, "", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    THit hit = HitTest(cell, canvas, 10, c.y);
    EXPECT_EQ(hit.Title, c.title);
    // URL and target are joined so that both are compared at once.
    EXPECT_EQ(hit.Url ? hit.Url->URL + "|" + hit.Url->Target : "", c.url.empty() ? "" : c.url + "|_top");
    EXPECT_EQ((hit.Result & guUrl) != 0, !c.url.empty());
  }
}

}  // namespace
}  // namespace engine
