#pragma once
// A viewer shown in a top-level window of a known size on the test display.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTemporaryDir>
#include <fstream>
#include <memory>
#include <string>

#include "layout/TSectionList.h"
#include "viewer/THTMLViewer.h"

namespace engine {

// The panel point of a character position (a little inside its line).
inline QPoint PointOf(THTMLViewer& v, int pos) {
  int x = 0, y = 0;
  EXPECT_TRUE(v.DisplayPosToXY(pos, x, y));
  return QPoint(x, y - v.ScrollPos() + 4);
}

class ViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Viewer = std::make_unique<THTMLViewer>();
    Viewer->resize(300, 200);
    Viewer->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Viewer.get()));
  }
  void TearDown() override { Viewer.reset(); }

  // Writes a file into the test's folder; its full name.
  std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path = Dir.path().toStdString() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // A page of n numbered paragraphs, "Line 1" to "Line n".
  static std::string LongPage(int n, const std::string& extra = {}) {
    std::string s = "<html><body>";
    for (int i = 1; i <= n; ++i) s += "<p>Line " + std::to_string(i) + "</p>";
    return s + extra + "</body></html>";
  }
  // The panel as it shows on the screen.
  QImage Grab() { return Viewer->PaintPanel()->grab().toImage(); }
  // A mouse move over the panel delivered at once (buttons: those held).
  void MoveMouse(QPoint p, Qt::MouseButtons buttons = Qt::NoButton) {
    QWidget* panel = Viewer->PaintPanel();
    QMouseEvent move(QEvent::MouseMove, p, panel->mapToGlobal(p), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(panel, &move);
  }
  TSectionList& Doc() { return Viewer->SectionList(); }

  QTemporaryDir Dir;
  std::unique_ptr<THTMLViewer> Viewer;
};

}  // namespace engine
