// Without a reachable secret store: saving says so, keeps the window open and stores the
// secret nowhere in the clear. The session bus is pointed at nothing before Qt starts, and
// HOME and the XDG folders at a scratch folder that is searched for the secret afterwards.

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <cstdlib>

#include "app/Application.h"
#include "app/SecretStore.h"
#include "app/SettingsForm.h"
#include "app/StoreSettings.h"
#include "app/TestShop.h"
#include "app/WindowTest.h"

namespace {

QTemporaryDir* gHome = nullptr;

TEST(NoKeyring, SavingShowsTheErrorAndStoresNothingInTheClear) {
  const std::string secret = "no-clear-text-4c1f9e";
  apptest::TProgramDir dir;
  app::TFormSettings form(dir.Path());
  form.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  form.Edit1->setText("http://shop/");
  form.Edit2->setText("key");
  form.Edit3->setText(QString::fromStdString(secret));
  apptest::TErrorBoxWatcher boxes;
  apptest::XClickWidget(form.Button1);
  ASSERT_TRUE(apptest::WaitFor([&] { return !boxes.Messages.empty(); }, 40000));
  RecordProperty("message", boxes.Messages[0]);
  EXPECT_NE(boxes.Messages[0].find("secret store cannot be reached"), std::string::npos) << boxes.Messages[0];
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(form.Edit3->text().toStdString(), secret);
  EXPECT_EQ(form.Edit1->text(), "http://shop/");

  // The file got the settings that are not secret, and nothing else anywhere got the secret.
  EXPECT_EQ(apptest::ReadFile(dir.ConfigFile()), "[brix]\r\nbrixUser=key\r\nbrixURI=http://shop/\r\n");
  for (const QString& root : {QString::fromStdString(dir.Path()), gHome->path()}) {
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
      const std::string file = it.next().toStdString();
      EXPECT_EQ(apptest::ReadFile(file).find(secret), std::string::npos) << file;
    }
  }
}

TEST(NoKeyring, ReadersFallBackToThePlainSecret) {
  apptest::TProgramDir dir;
  dir.WriteConfig("[brix]\r\nbrixUser=k\r\nbrixPass= plain \r\nbrixURI=http://x/\r\n");
  EXPECT_FALSE(app::TSecretStore(dir.ConfigFile()).Read().has_value());
  EXPECT_EQ(app::LoadStoreSettings(dir.Path()).Secret, "plain");
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  QTemporaryDir home;
  gHome = &home;
  setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/vellorin-test-bus", 1);
  for (const char* var : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
    setenv(var, home.path().toLocal8Bit().constData(), 1);
  app::TApplication application(argc, argv);
  app::TApplication::setQuitOnLastWindowClosed(false);
  return RUN_ALL_TESTS();
}
