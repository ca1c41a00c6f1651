/*
 * Checks app::AccessToken against known digests, its fixed output format for odd keys, and that
 * the two salts give different tokens.
 */
#include <gtest/gtest.h>

#include "app/AccessToken.h"

namespace {

TEST(AccessToken, IsTheMd5OfKeySecretAndSaltInThatOrder) {
  // Digests from the RFC 1321 test suite, reached through different splits of the input.
  struct Case { const char* name; const char* key; const char* secret; const char* salt; const char* md5; };
  // The three cases giving the same digest show that the key, secret and salt are simply joined
  // before hashing.
  constexpr Case kCases[] = {
      {"all empty", "", "", "", "d41d8cd98f00b204e9800998ecf8427e"},
      {"key only", "abc", "", "", "900150983cd24fb0d6963f7d28e17f72"},
      {"salt only", "", "", "abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"split three ways", "a", "b", "c", "900150983cd24fb0d6963f7d28e17f72"},
      {"order matters", "mess", "age di", "gest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"alphabet", "abcdefghijklm", "nopqrstuvw", "xyz", "c3fcd3d76192e4007dfb496cca67e13b"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(app::AccessToken(c.key, c.secret, c.salt), c.md5);
  }
  // The inputs join to "bac" and "abc", so swapping key and secret must change the token.
  EXPECT_NE(app::AccessToken("b", "a", "c"), app::AccessToken("a", "b", "c"));
}

TEST(AccessToken, IsAlways32LowerCaseHexDigits) {
  // The key list covers an empty key, 1000 bytes of 0xFF, and a key built with an explicit length
  // of 3, which keeps its NUL that a C string would cut off.
  for (const std::string& key : {std::string(), std::string("K"), std::string(1000, '\xFF'),
                                 std::string("a\0b", 3)}) {
    const std::string token = app::AccessToken(key, "", app::CheckSalt);
    ASSERT_EQ(token.size(), 32u);
    EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
  }
}

TEST(AccessToken, SaltsHaveTheLengthsTheServerExpects) {
  EXPECT_EQ(app::CheckSalt.size(), 9u);
  EXPECT_EQ(app::DashboardSalt.size(), 5u);
  EXPECT_NE(app::AccessToken("k", "s", app::CheckSalt), app::AccessToken("k", "s", app::DashboardSalt));
}

}  // namespace
