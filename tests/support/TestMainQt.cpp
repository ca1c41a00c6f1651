// Test main for tests that use Qt. Discovery and headless runs use the offscreen platform;
// tests run under Xvfb keep the DISPLAY they were given.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <cstdlib>

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  QFontDatabase::addApplicationFont("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
  QFont font = QApplication::font();
  font.setStyleStrategy(QFont::NoAntialias);
  QApplication::setFont(font);
  return RUN_ALL_TESTS();
}
