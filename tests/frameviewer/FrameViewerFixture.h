#pragma once
// A frame viewer shown in a top-level window of a known size on the test display, with
// helpers to write small documents and to find frames and viewers.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <fstream>
#include <memory>
#include <string>

#include "frameviewer/TFrameSet.h"
#include "frameviewer/TFrameViewer.h"

namespace engine {

class FrameViewerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FV = std::make_unique<TFrameViewer>();
    FV->resize(400, 300);
    FV->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FV.get()));
  }
  void TearDown() override { FV.reset(); }

  // Writes a file into the test's folder; its full name.
  std::string WriteFile(const std::string& name, const std::string& text) {
    const std::string path = Dir.path().toStdString() + "/" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  std::string Path(const std::string& name) const { return Dir.path().toStdString() + "/" + name; }

  // The frame of the current document named Name (any capitalisation).
  TfvFrame* Frame(const std::string& name) const {
    const auto& names = FV->CurFrameSet()->FrameNames;
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto it = names.find(upper);
    return it == names.end() ? nullptr : it->second;
  }
  // A widget's rectangle in the frame viewer's coordinates.
  QRect RectIn(const QWidget* w) const { return QRect(w->mapTo(FV.get(), QPoint(0, 0)), w->size()); }
  // The file a frame's viewer shows (empty without a viewer).
  static std::string Shown(const TfvFrame* f) { return f && f->Viewer ? f->Viewer->CurrentFile() : std::string(); }

  // A mouse event delivered at once to a widget.
  static void Send(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, p, w->mapToGlobal(p), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  }
  // Clicks the character at display position pos of a viewer (a link there is followed).
  static void ClickText(THTMLViewer& v, int pos) {
    int x = 0, y = 0;
    ASSERT_TRUE(v.DisplayPosToXY(pos, x, y));
    const QPoint p(x + 2, y - v.ScrollPos() + 4);
    Send(v.PaintPanel(), QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
    QTest::mouseClick(v.PaintPanel(), Qt::LeftButton, {}, p);
  }

  QTemporaryDir Dir;
  std::unique_ptr<TFrameViewer> FV;
};

}  // namespace engine
