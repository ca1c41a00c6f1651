// Reading the settings through the real INI file and the real keyring of the test session.

#include <gtest/gtest.h>

#include "app/SecretStore.h"
#include "app/StoreSettings.h"
#include "app/TestShop.h"
#include "app/WindowTest.h"

namespace {

using app::LoadStoreSettings;
using app::TSecretStore;
using apptest::TProgramDir;

TEST(StoreSettings, ReadsTheThreeTrimmedValues) {
  TProgramDir dir;
  // Leading and trailing spaces and a tab show that reading trims whitespace of either kind.
  dir.WriteConfig("[brix]\r\nbrixUser=  key 1 \r\nbrixPass=\tplain\r\nbrixURI= http://shop/api/ \r\n");
  const app::StoreSettings s = LoadStoreSettings(dir.Path());
  EXPECT_EQ(s.ApiKey, "key 1");
  EXPECT_EQ(s.Secret, "plain");  // nothing in the store: the plain value
  EXPECT_EQ(s.Uri, "http://shop/api/");
}

TEST(StoreSettings, BadFilesReadAsEmpty) {
  struct Case { const char* name; std::string text; };
  // Section and key names must match in case, so any other spelling reads as empty; the junk
  // string is built with length 12 so its zero bytes are kept.
  const Case kCases[] = {
      {"section in other case", "[Brix]\nbrixUser=k\nbrixPass=p\nbrixURI=http://x/\n"},
      {"keys in other case", "[brix]\nBrixUser=k\nbrixpass=p\nbrixUri=http://x/\n"},
      {"binary junk", std::string("\0\xFF\xFE[brix\0]\x01=\x02\n", 12)},
      {"no keys", "[brix]\n"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    TProgramDir dir;
    dir.WriteConfig(c.text);
    const app::StoreSettings s = LoadStoreSettings(dir.Path());
    EXPECT_EQ(s.ApiKey, "");
    EXPECT_EQ(s.Secret, "");
    EXPECT_EQ(s.Uri, "");
  }
  // A folder without a config folder reads as empty settings too.
  TProgramDir noConfig(false);
  EXPECT_EQ(LoadStoreSettings(noConfig.Path()).Uri, "");
}

TEST(StoreSettings, TheProtectedSecretWinsOverAPlainOne) {
  TProgramDir dir;
  dir.WriteConfig("[brix]\r\nbrixUser=k\r\nbrixPass=plain\r\nbrixURI=http://x/\r\n");
  const TSecretStore store(dir.ConfigFile());
  // Each new program folder starts with no keyring entry, so the plain value would be used.
  ASSERT_FALSE(store.Read().has_value());

  store.Write(" from the keyring ");
  ASSERT_EQ(store.Read().value_or("?"), " from the keyring ");
  // The keyring value replaces the plain one and is trimmed like the file values.
  EXPECT_EQ(LoadStoreSettings(dir.Path()).Secret, "from the keyring");

  // An empty secret in the store is a secret too: the plain value stays unused.
  store.Write("");
  // With an empty keyring value, the plain value in the file is still not used.
  EXPECT_EQ(LoadStoreSettings(dir.Path()).Secret, "");
}

TEST(StoreSettings, EachProgramFolderHasItsOwnSecret) {
  TProgramDir one, two;
  // Each store is made from its own folder's config file path; the two writes must not overwrite
  // each other.
  TSecretStore(one.ConfigFile()).Write("first");
  TSecretStore(two.ConfigFile()).Write("second \xE9");
  EXPECT_EQ(TSecretStore(one.ConfigFile()).Read().value_or("?"), "first");
  EXPECT_EQ(TSecretStore(two.ConfigFile()).Read().value_or("?"), "second \xE9");
}

}  // namespace
