// The suite's real-window harness: tests registered with XVFB run on a private X display
// with a tray host, so windows, the tray and screenshots behave as on a desktop.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTest>

namespace {

TEST(XvfbHarness, RealDisplayWithATrayHost) {
  EXPECT_EQ(QGuiApplication::platformName(), QString("xcb"));
  EXPECT_TRUE(QSystemTrayIcon::isSystemTrayAvailable());
}

TEST(XvfbHarness, AShownWindowCanBeGrabbedFromTheScreen) {
  QLabel label;
  label.setAutoFillBackground(true);
  label.setStyleSheet("background: #0000FF");
  label.setFixedSize(120, 80);
  label.move(40, 40);
  label.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&label));
  QTest::qWait(100);
  QImage shot = label.screen()->grabWindow(label.winId()).toImage();
  ASSERT_FALSE(shot.isNull());
  EXPECT_EQ(shot.pixelColor(60, 40), QColor(0, 0, 255));
}

}  // namespace
