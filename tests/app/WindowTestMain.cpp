// Test main for the window tests: the program's own application class (with its error
// box) on the display given by with-xvfb.

#include <gtest/gtest.h>

#include <QFont>
#include <QFontDatabase>

#include "app/Application.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  app::TApplication application(argc, argv);
  app::TApplication::setApplicationDisplayName("Brindlewick Vellorin");
  app::TApplication::setQuitOnLastWindowClosed(false);
  QFontDatabase::addApplicationFont("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
  return RUN_ALL_TESTS();
}
