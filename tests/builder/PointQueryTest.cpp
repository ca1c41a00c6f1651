// What the mouse asks of a document at a point: the link, title and image form control under
// it (GetURL), the picture under it (PtInObject) and the character position (FindCursor).
// Long content lists and tall tables answer from the items and rows near the point; the
// answers must be those of a walk over every item and row of the document.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "BuilderTestSupport.h"
#include "builder/DocumentFile.h"
#include "builder/THtmlBuilder.h"
#include "images/ImageCodecs.h"
#include "images/TStringBitmapList.h"
#include "layout/TBlock.h"
#include "layout/TSection.h"
#include "layout/TSectionList.h"
#include "layout/ThtmlTable.h"
#include "layout/support/TFakeHost.h"
#include "platform/CodePage.h"
#include "platform/fake/FakeCanvas.h"
#include "reader/TUrlTarget.h"

namespace engine::test {
namespace {

// ---- The walk over everything -----------------------------------------------------------
// Every item of every list and every row of every table is looked at, in document order; the
// first answer wins, as the document's own questions promise.

struct TAnswer {
  GuResultType Gu = 0;
  std::string Url, Target, Title;
  TFormControlObj* Control = nullptr;
  bool operator==(const TAnswer&) const = default;
};

GuResultType WalkURL(TCellBasic& cell, TCanvas& canvas, int x, int y, TAnswer& a);

// The cells of a table whose slot holds the point, every row looked at; fn returns true to stop.
template <class Fn>
void WalkCellsAt(ThtmlTable& t, int x, int y, Fn&& fn) {
  if (y < t.ContentTop || y >= t.ContentBot || x < t.DrawX || x >= t.DrawX + t.TableWidth) return;
  for (const auto& row : t.Rows) {
    const TCellObj* first = nullptr;
    for (const auto& c : row->Cells)
      if (c && c->Cell) {
        first = c.get();
        break;
      }
    if (!first || y < first->Cell->DrawYY || y >= first->Cell->DrawYY + row->RowSpanHeight) continue;
    int left = t.DrawX;
    for (int i = 0; i < row->Count(); ++i) {
      TCellObj* c = row->Cells[i].get();
      if (c && c->Cell && x >= left && x < left + c->Wd && y >= c->Cell->DrawYY && y < c->Cell->DrawYY + c->Ht &&
          fn(*c))
        return;
      if (i < static_cast<int>(t.Widths.size())) left += t.Widths[i];
    }
  }
}

GuResultType WalkItemURL(TSectionBase& item, TCanvas& canvas, int x, int y, TAnswer& a) {
  std::unique_ptr<TUrlTarget> url;
  if (auto* block = dynamic_cast<TBlock*>(&item)) {
    if (block->DisplayNone) return 0;
    GuResultType r = WalkURL(*block->MyCell, canvas, x, y, a);
    if (!(r & guTitle) && !block->BlockTitle.empty() && block->MyRect.Contains(TPoint{x, y - block->MyRectYOff})) {
      a.Title = WideToMultiByte(CP_UTF8, block->BlockTitle);
      r |= guTitle;
    }
    return r;
  }
  if (auto* table = dynamic_cast<ThtmlTable*>(&item)) {
    GuResultType r = 0;
    WalkCellsAt(*table, x, y, [&](TCellObj& c) {
      r = WalkURL(*c.Cell, canvas, x, y, a);
      const TRect& box = c.Cell->MyRect;
      const int canvasY = y - item.ParentSectionList->YOff;
      if (c.Cell->Link && x >= box.Left && x < box.Right && canvasY >= box.Top && canvasY < box.Bottom) {
        if (!(r & guTitle) && !c.Cell->Link->Title.empty()) {
          a.Title = c.Cell->Link->Title;
          r |= guTitle;
        }
        if (!(r & guUrl) && !c.Cell->Link->Url.empty()) {
          a.Url = c.Cell->Link->Url;
          a.Target = c.Cell->Link->Target;
          r |= guUrl;
        }
      }
      return true;
    });
    return r;
  }
  GuResultType r = item.GetURL(canvas, x, y, url, a.Control, a.Title);
  if (url) {
    a.Url = url->URL;
    a.Target = url->Target;
  }
  return r;
}

GuResultType WalkURL(TCellBasic& cell, TCanvas& canvas, int x, int y, TAnswer& a) {
  for (const auto& item : cell)
    if (item->DrawTop <= y && y < item->DrawBot)
      if (GuResultType r = WalkItemURL(*item, canvas, x, y, a)) return r;
  return 0;
}

// The picture and the character position under the point, by the same walk.
struct TWalkPoint {
  TCanvas& Canvas;
  int X, Y;
  TIDObject* Obj = nullptr;
  int IX = 0, IY = 0, XR = 0, YR = 0, CaretHt = 0;
  bool InText = false;

  bool Object(TCellBasic& cell) {
    for (const auto& item : cell)
      if (item->DrawTop <= Y && Y < item->DrawBot && ObjectIn(*item)) return true;
    return false;
  }
  bool ObjectIn(TSectionBase& item) {
    if (auto* block = dynamic_cast<TBlock*>(&item)) return !block->DisplayNone && Object(*block->MyCell);
    if (auto* table = dynamic_cast<ThtmlTable*>(&item)) {
      bool found = false;
      WalkCellsAt(*table, X, Y, [&](TCellObj& c) {
        found = Object(*c.Cell);
        return true;
      });
      return found;
    }
    return item.PtInObject(X, Y, Obj, IX, IY);
  }
  int Cursor(TCellBasic& cell) {
    for (const auto& item : cell)
      if (item->DrawTop <= Y && Y < item->DrawBot)
        if (int r = CursorIn(*item); r >= 0) return r;
    return -1;
  }
  int CursorIn(TSectionBase& item) {
    if (auto* block = dynamic_cast<TBlock*>(&item)) return block->DisplayNone ? -1 : Cursor(*block->MyCell);
    if (auto* table = dynamic_cast<ThtmlTable*>(&item)) {
      int found = -1;
      WalkCellsAt(*table, X, Y, [&](TCellObj& c) { return (found = Cursor(*c.Cell)) >= 0; });
      return found;
    }
    return item.FindCursor(Canvas, X, Y, XR, YR, CaretHt, InText);
  }
};

// ---- The document ---------------------------------------------------------------------------

// A page in a folder of its own (its picture beside it), built with the fixed-advance fonts.
class TPointDocument {
 public:
  TPointDocument()
      : Folder(std::filesystem::temp_directory_path() /
               ("vellorin-points-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())),
        Builder((Folder / "page.html").string()),
        Document(&Host, Context) {
    std::filesystem::create_directories(Folder);
    TBitmap grey;
    grey.SetSize(8, 8, TPixelFormat::pf24bit);
    std::string png;
    EXPECT_TRUE(EncodePng(grey, nullptr, png));
    std::ofstream(Folder / "g.png", std::ios::binary) << png;
    SetViewerDefaults(Document, Context);
    Host.ExpandPrefix = (Folder / "").u16string();
    Document.BitmapList = &Images;
  }
  ~TPointDocument() {
    std::error_code ignored;
    std::filesystem::remove_all(Folder, ignored);
  }
  // Lays out at width and paints the whole document at once, so that every line, cell and
  // block knows where it was painted; returns the height.
  int LayoutAndPaint(int width) {
    int scrollWidth = 0, curs = 0;
    const int height = Document.DoLogic(Canvas, 0, width, 0, 0, scrollWidth, curs);
    Document.SetYOffset(0);
    Document.Draw(Canvas, TRect{0, 0, width, height + 1}, width, 0, 0, 0, 0);
    return height;
  }

  std::filesystem::path Folder;
  TFakeDocContext Context;
  TFakeHost Host;
  TStringBitmapList Images{Context};
  TFileBuilderHost Builder;
  TSectionList Document;
  TFakeCanvas Canvas;
};

std::string Repeat(int n, const std::function<std::string(int)>& part) {
  std::string out;
  for (int i = 0; i < n; ++i) out += part(i);
  return out;
}

// Long lists of blocks with links and titles, floats beside them, relatively and absolutely
// positioned blocks, a picture with an image map and a server-side map, a tall table with
// spanning rows, titled cells and tables nested in cells, and one long paragraph.
std::string MixedPage() {
  const auto n = [](int i) { return std::to_string(i); };
  std::string html =
      "<map name=m><area shape=rect coords=\"0,0,20,20\" href=\"area1.html\" title=\"area one\">"
      "<area shape=rect coords=\"20,0,40,20\" href=\"area2.html\"></map>";
  html += Repeat(40, [&](int i) {
    std::string p = "<p title=\"para " + n(i) + "\">words " + n(i) + " <a href=\"l" + n(i) + ".html\" title=\"link " +
                     n(i) + "\">link " + n(i) + "</a> and more words after it</p>";
    if (i % 7 == 3) p += "<img src=g.png width=30 height=90 align=left>";
    if (i % 9 == 4) p += "<div style=\"float:right; width:120px\" title=\"floating\">float <a href=f.html>f</a></div>";
    if (i % 11 == 5) p += "<div style=\"position:relative; top:-30px\" title=\"moved\">moved <a href=m.html>m</a></div>";
    if (i % 13 == 6) p += "<p><img src=g.png width=40 height=20 usemap=\"#m\"> <a href=ismap.html><img src=g.png width=30 height=30 ismap></a></p>";
    return p;
  });
  html += "<div style=\"position:absolute; left:300px; top:400px; width:200px\">placed <a href=abs.html>a</a></div>";
  html += "<table border=1 cellspacing=2>" + Repeat(60, [&](int r) {
            std::string row = "<tr><td title=\"cell " + n(r) + "\">row " + n(r) + " <a href=\"c" + n(r) + ".html\">c</a>";
            if (r % 10 == 2) row += "<td rowspan=3>spanning " + n(r);
            else if (r % 10 != 3 && r % 10 != 4) row += "<td>plain";
            if (r % 8 == 1)
              row += "<td><table border=1><tr><td>inner <a href=in.html>in</a><td>two<tr><td colspan=2>three</table>";
            else
              row += "<td>last";
            return row;
          }) + "</table>";
  html += "<p>" + Repeat(600, [&](int i) { return i % 25 == 0 ? "<a href=\"w" + n(i) + ".html\">word</a> " : "word "; }) +
          "</p>";
  html += Repeat(40, [&](int i) { return "<div>after " + n(i) + "</div>"; });
  return html;
}

// Every point of a grid over the document: the three answers equal those of the walk.
void ExpectAnswersOfTheWalk(TPointDocument& d, int width, int height) {
  TSectionList& doc = d.Document;
  int links = 0, objects = 0, cursors = 0;
  for (int y = 0; y < height; y += 5) {
    for (int x = 0; x < width; x += 11) {
      TAnswer expected;
      expected.Gu = WalkURL(doc, d.Canvas, x, y, expected);
      TAnswer got;
      std::unique_ptr<TUrlTarget> url;
      got.Gu = doc.GetURL(d.Canvas, x, y, url, got.Control, got.Title);
      if (url) {
        got.Url = url->URL;
        got.Target = url->Target;
      }
      ASSERT_EQ(got, expected) << "GetURL at " << x << "," << y;
      links += (got.Gu & guUrl) != 0;

      TWalkPoint walk{d.Canvas, x, y};
      const bool expectedObject = walk.Object(doc);
      TIDObject* obj = nullptr;
      int ix = 0, iy = 0;
      ASSERT_EQ(doc.PtInObject(x, y, obj, ix, iy), expectedObject) << "PtInObject at " << x << "," << y;
      if (expectedObject) {
        EXPECT_EQ(obj, walk.Obj);
        EXPECT_EQ(ix, walk.IX);
        EXPECT_EQ(iy, walk.IY);
        ++objects;
      }

      const int expectedCursor = walk.Cursor(doc);
      int xr = 0, yr = 0, caretHt = 0;
      bool inText = false;
      ASSERT_EQ(doc.FindCursor(d.Canvas, x, y, xr, yr, caretHt, inText), expectedCursor)
          << "FindCursor at " << x << "," << y;
      if (expectedCursor >= 0) {
        EXPECT_EQ(xr, walk.XR);
        EXPECT_EQ(yr, walk.YR);
        EXPECT_EQ(inText, walk.InText);
        ++cursors;
      }
    }
  }
  // The grid went over links, pictures and text, not only over empty space.
  EXPECT_GT(links, 100);
  EXPECT_GT(objects, 20);
  EXPECT_GT(cursors, 1000);
}

TEST(PointQuery, AnswersAreThoseOfAWalkOverTheWholeDocument) {
  TPointDocument d;
  ParseHTMLString(MixedPage(), d.Document, &d.Builder);
  // A second width moves everything: what was found for the first must not answer for it.
  for (int width : {800, 450}) {
    SCOPED_TRACE("width " + std::to_string(width));
    const int height = d.LayoutAndPaint(width);
    ASSERT_GT(height, 2000);
    ExpectAnswersOfTheWalk(d, width, height);
  }
}

}  // namespace
}  // namespace engine::test
