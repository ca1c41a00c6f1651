// The system clipboard behind the platform layer, on the suite's X display: text empties it,
// formats added in a bracket join what it holds and appear together at the bracket's end.

#include <gtest/gtest.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

#include "platform/Bitmap.h"
#include "platform/qt/QtClipboard.h"

namespace engine {
namespace {

QByteArray Data(const char* format) {
  const QMimeData* data = QGuiApplication::clipboard()->mimeData();
  return data ? data->data(format) : QByteArray();
}

TEST(QtClipboard, TextThenAFormatInABracketGiveBoth) {
  TClipboard& clipboard = QtClipboard();
  clipboard.SetTextBuf(u"Caf\u00E9 \u20AC");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC"));
  {
    TClipboardBracket outer(clipboard);
    clipboard.SetAsHandle("text/html", "<b>x</b>");
    {
      TClipboardBracket inner(clipboard);
      clipboard.SetAsHandle("application/x-vellorin-test", "one");
    }
    // Nothing is published before the outermost bracket closes.
    EXPECT_TRUE(Data("text/html").isEmpty());
  }
  EXPECT_EQ(Data("text/html"), "<b>x</b>");
  EXPECT_EQ(Data("application/x-vellorin-test"), "one");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("Caf\xC3\xA9 \xE2\x82\xAC"));

  // A format added on its own is a bracket of its own; new text empties the clipboard.
  clipboard.SetAsHandle("application/x-vellorin-test", "two");
  EXPECT_EQ(Data("application/x-vellorin-test"), "two");
  EXPECT_EQ(Data("text/html"), "<b>x</b>");
  clipboard.SetTextBuf(u"plain");
  EXPECT_EQ(QGuiApplication::clipboard()->text(), "plain");
  EXPECT_TRUE(Data("text/html").isEmpty());
}

TEST(QtClipboard, APictureReplacesTheContent) {
  TBitmap picture;
  ASSERT_TRUE(picture.SetSize(3, 2, TPixelFormat::pf24bit));
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) picture.Line32(y)[x] = ARGB(255, 10 * x, 100, 50 * y);
  QtClipboard().SetTextBuf(u"before");
  QtClipboard().Assign(picture);
  const QImage image = QGuiApplication::clipboard()->image();
  ASSERT_EQ(image.size(), QSize(3, 2));
  EXPECT_EQ(image.pixelColor(2, 1), QColor(20, 100, 50));
  EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

}  // namespace
}  // namespace engine
