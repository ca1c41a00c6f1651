// vellorin-tool layout and render on one page: the PNG is as wide as asked and as high as the
// document, and the boxes the dump gives (table cells, an image, a rule) are where the
// painted picture has them. Both commands use the platform's fonts, so the dump and the
// picture agree on every machine though their numbers differ between machines. Also the
// errors: an unreadable file and usage mistakes.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "support/Golden.h"

namespace engine::test {
namespace {

namespace fs = std::filesystem;

struct TBox {
  int X = 0, Y = 0, W = 0, H = 0;
};

// The boxes of the dump lines that start with Kind ("cell", "image"), in order.
std::vector<TBox> Boxes(const std::string& dump, const std::string& kind) {
  std::vector<TBox> boxes;
  const std::regex re("^ *" + kind + R"( .*x=(-?\d+) y=(-?\d+) w=(\d+) h=(\d+))");
  std::istringstream lines(dump);
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_search(line, m, re))
      boxes.push_back({std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])});
  }
  return boxes;
}

class ToolRender : public ::testing::Test {
 protected:
  ToolRender() : Dir(fs::temp_directory_path() / ("vellorin-render-" + std::to_string(::getpid()))) {
    fs::create_directories(Dir);
  }
  ~ToolRender() override { fs::remove_all(Dir); }
  void Write(const std::string& name, const std::string& text) { std::ofstream(Dir / name, std::ios::binary) << text; }

  fs::path Dir;
};

TEST_F(ToolRender, PictureAgreesWithTheDump) {
  QImage pic(30, 20, QImage::Format_RGB32);
  pic.fill(QColor(0, 200, 0));
  ASSERT_TRUE(pic.save(QString::fromStdString((Dir / "green.png").string()), "PNG"));
  Write("page.html",
        "<body bgcolor=#ffffff><h1>Title</h1>"
        "<table cellspacing=4 cellpadding=6><tr><td bgcolor=#ff0000 width=80>a</td>"
        "<td bgcolor=#0000ff width=60>b</td></tr></table>"
        "<p><img src=green.png></p>"
        // The same picture in a table in a cell of a bordered table: the dump gives the
        // document place it is painted at.
        "<table border=1 cellspacing=3 cellpadding=5><tr><td>left</td><td>"
        "<table cellpadding=4><tr><td><img src=green.png></td></tr></table></td></tr></table></body>");
  const std::string dump = RunTool({"layout", "--width", "400", "page.html"}, Dir);
  ASSERT_EQ(dump.rfind("document width=400 height=", 0), 0u) << dump;
  const int height = std::stoi(dump.substr(std::string("document width=400 height=").size()));
  const std::string rendered = RunTool({"render", "--width", "400", "-o", "page.png", "page.html"}, Dir);
  EXPECT_EQ(rendered, std::to_string(height) + "\n");

  QImage out(QString::fromStdString((Dir / "page.png").string()));
  ASSERT_FALSE(out.isNull());
  EXPECT_EQ(out.width(), 400);
  EXPECT_EQ(out.height(), height);
  EXPECT_FALSE(out.hasAlphaChannel());

  const auto at = [&](int x, int y) { return out.pixelColor(x, y).rgb() & 0xffffff; };
  const std::vector<TBox> cells = Boxes(dump, "cell");
  ASSERT_EQ(cells.size(), 5u) << dump;  // two coloured ones, then those of the nested tables
  const QRgb cellColors[] = {0xff0000, 0x0000ff};
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const TBox& c = cells[i];
    // The cell's lower right corner is its background; just right of it, the page's.
    EXPECT_EQ(at(c.X + c.W - 2, c.Y + c.H - 2), cellColors[i]);
    EXPECT_EQ(at(c.X + c.W + 1, c.Y + c.H - 2), 0xffffffu);
  }
  const std::vector<TBox> images = Boxes(dump, "image");
  ASSERT_EQ(images.size(), 2u) << dump;
  for (const TBox& img : images) {
    SCOPED_TRACE(img.X);
    EXPECT_EQ(img.W, 30);
    EXPECT_EQ(img.H, 20);
    EXPECT_EQ(at(img.X + 1, img.Y + 1), 0x00c800u);
    EXPECT_EQ(at(img.X + img.W - 2, img.Y + img.H - 2), 0x00c800u);
    EXPECT_EQ(at(img.X + img.W + 1, img.Y + img.H / 2), 0xffffffu);
    EXPECT_EQ(at(img.X - 2, img.Y + img.H / 2), 0xffffffu);
  }
}

// With the fixed-advance fonts the picture is laid out as the dump is, whatever glyphs the
// platform draws: the same height.
TEST_F(ToolRender, FixedFontsLayOutAsTheDump) {
  Write("fixed.html", "<h2>Heading</h2><p>" + std::string(60, 'w') + " " + std::string(30, 'v') + "<ul><li>x</ul>");
  const std::string dump = RunTool({"layout", "--fonts", "fixed", "fixed.html"}, Dir);
  const std::string head = "document width=800 height=";
  ASSERT_EQ(dump.rfind(head, 0), 0u) << dump;
  const int height = std::stoi(dump.substr(head.size()));
  EXPECT_EQ(RunTool({"render", "--fonts", "fixed", "-o", "fixed.png", "fixed.html"}, Dir), std::to_string(height) + "\n");
  QImage out(QString::fromStdString((Dir / "fixed.png").string()));
  EXPECT_EQ(out.size(), QSize(800, height));
}

TEST_F(ToolRender, ShortPictureWithHeightLimit) {
  Write("long.html", "<p>a<p>b<p>c<p>d<p>e");
  const std::string rendered = RunTool({"render", "--height", "20", "-o", "long.png", "long.html"}, Dir);
  ASSERT_FALSE(rendered.empty());
  EXPECT_GT(std::stoi(rendered), 20);  // the document's height is printed
  QImage out(QString::fromStdString((Dir / "long.png").string()));
  EXPECT_EQ(out.size(), QSize(800, 20));
}

// An unreadable file: one line on stderr and exit 1; usage mistakes exit 2.
TEST_F(ToolRender, Errors) {
  const struct {
    std::vector<std::string> Args;
    std::string Exit;
  } cases[] = {
      {{"layout", "missing.html"}, "--- exit 1\n"},
      {{"render", "-o", "x.png", "missing.html"}, "--- exit 1\n"},
      {{"layout"}, "--- exit 2\n"},
      {{"layout", "--width", "wide", "a.html"}, "--- exit 2\n"},
      {{"layout", "--fonts", "big", "a.html"}, "--- exit 2\n"},
      {{"render", "a.html"}, "--- exit 2\n"},
      {{"layout", "--bogus", "a.html"}, "--- exit 2\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Args.back());
    const std::string out = RunTool(c.Args, Dir);
    ASSERT_EQ(out.rfind(c.Exit, 0), 0u) << out;
    const std::string message = out.substr(c.Exit.size());
    EXPECT_EQ(std::count(message.begin(), message.end(), '\n'), 1) << message;
  }
}

}  // namespace
}  // namespace engine::test
