// The dashboard's address, the command-line document's name, and fetching a page with its
// pictures in the background from the test shop.

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/AccessToken.h"
#include "app/Dashboard.h"
#include "app/PageFetch.h"
#include "app/TestShop.h"

namespace {

using apptest::TTestShop;
using apptest::WaitFor;

TEST(Dashboard, TheAddressIsTheUriWithTheDashboardToken) {
  // The aggregate takes key, secret and URI prefix in that order, and the address is the prefix,
  // then brixda.php?hash=, then the dashboard token.
  const app::StoreSettings s{"key-1", "secret-1", "http://shop.example/api/"};
  EXPECT_EQ(app::DashboardAddress(s),
            "http://shop.example/api/brixda.php?hash=" + app::AccessToken("key-1", "secret-1", app::DashboardSalt));
  // The check's token would be another one: the salt word makes the difference.
  EXPECT_NE(app::DashboardAddress(s),
            "http://shop.example/api/brixda.php?hash=" + app::AccessToken("key-1", "secret-1", app::CheckSalt));
  // The prefix is used as it stands, with no slash added.
  EXPECT_EQ(app::DashboardAddress({"", "", "http://shop.example/api"}),
            "http://shop.example/apibrixda.php?hash=" + app::AccessToken("", "", app::DashboardSalt));
}

TEST(Dashboard, ACommandLineArgumentNamesALocalFile) {
  struct Case { const char* argument; const char* file; };
  // CommandLineDocument trims surrounding whitespace and control characters and turns file:
  // references into paths, with %20 decoded and a localhost host dropped. It decodes percent
  // escapes even without a scheme and keeps relative names and inner spaces. Blank input gives an
  // empty name.
  const Case kCases[] = {
      {"/tmp/page.html", "/tmp/page.html"},
      {"  /tmp/page.html \t\r\n", "/tmp/page.html"},
      {"\x01/tmp/page.html\x1f", "/tmp/page.html"},
      {"file:///tmp/my%20page.html", "/tmp/my page.html"},
      {"file://localhost/tmp/a%20b/c.htm", "/tmp/a b/c.htm"},
      {"file:/tmp/page.html", "/tmp/page.html"},
      {"pages/index.html", "pages/index.html"},
      {"my%20page.html", "my page.html"},
      {"  ", ""},
      {"/tmp/inner  spaces.html", "/tmp/inner  spaces.html"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.argument);
    EXPECT_EQ(app::CommandLineDocument(c.argument), c.file);
  }
}

TEST(PageFetch, OriginsOfAddresses) {
  struct Case { const char* url; const char* origin; };
  // An origin keeps scheme, host and port, lower-cases scheme and host, and drops path and query.
  // A non-HTTP scheme, an empty host or a missing scheme gives an empty origin.
  const Case kCases[] = {
      {"http://127.0.0.1:8080/brixda.php?hash=1", "http://127.0.0.1:8080"},
      {"HTTPS://Shop.Example/api/", "https://shop.example"},
      {"http://shop.example", "http://shop.example"},
      {"http://shop.example?x=1", "http://shop.example"},
      {"ftp://shop.example/", ""},
      {"http:///path", ""},
      {"shop.example/api/", ""},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(app::UrlOrigin(c.url), c.origin);
  }
}

TEST(PageFetch, PicturesOnTheSameServerAreFoundInThePage) {
  using V = std::vector<std::string>;
  const std::string o = "http://shop.example:81";
  struct Case { const char* name; std::string html; V pictures; };
  // Only src and background values whose origin equals o are listed, in page order and each once.
  // Attribute names match case-insensitively and whole. &amp; is decoded, and the address keeps
  // its letter case. A different port such as :8 or a longer host such as :81.evil does not match.
  const Case kCases[] = {
      {"quoted and unquoted", "<img src=\"http://shop.example:81/a.png\"><IMG SRC=http://shop.example:81/b.gif>",
       V{"http://shop.example:81/a.png", "http://shop.example:81/b.gif"}},
      {"single quotes, spaces around =", "<img src = 'http://shop.example:81/c.png' alt=x>",
       V{"http://shop.example:81/c.png"}},
      {"backgrounds and image buttons",
       "<body background=\"http://shop.example:81/bg.gif\"><input type=image src=\"http://shop.example:81/go.gif\">",
       V{"http://shop.example:81/bg.gif", "http://shop.example:81/go.gif"}},
      {"the scheme and host in any case", "<img src=\"HTTP://Shop.Example:81/d.png\">",
       V{"HTTP://Shop.Example:81/d.png"}},
      {"an entity in the query", "<img src=\"http://shop.example:81/chart.php?w=1&amp;h=2\">",
       V{"http://shop.example:81/chart.php?w=1&h=2"}},
      {"each address once", "<img src=\"http://shop.example:81/a.png\"><img src=\"http://shop.example:81/a.png\">",
       V{"http://shop.example:81/a.png"}},
      {"other servers, ports and relative names are left alone",
       "<img src=\"http://other.example/a.png\"><img src=\"http://shop.example:8/a.png\">"
       "<img src=\"http://shop.example:81.evil/a.png\"><img src=\"images/a.png\"><img src=\"/a.png\">",
       V{}},
      {"attributes that only end in src", "<img datasrc=\"http://shop.example:81/a.png\">", V{}},
      {"a value cut short by the end of the text", "<img src=\"http://shop.example:81/cut", V{"http://shop.example:81/cut"}},
      {"nothing after =", "<img src=", V{}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(app::SameOriginPictures(c.html, o), c.pictures);
  }
  // An empty origin matches nothing, not even an absolute address.
  EXPECT_EQ(app::SameOriginPictures("<img src=\"http://shop.example:81/a.png\">", ""), V{});

  std::string many;
  // 100 pictures, more than the cap: the result stops at MaxPictures and keeps the first ones in
  // page order.
  for (int i = 0; i < 100; ++i) many += "<img src=\"" + o + "/p" + std::to_string(i) + ".gif\">";
  const V found = app::SameOriginPictures(many, o);
  ASSERT_EQ(found.size(), app::TPageFetch::MaxPictures);
  EXPECT_EQ(found.back(), o + "/p" + std::to_string(app::TPageFetch::MaxPictures - 1) + ".gif");
}

// The fixture provides a running test shop and a plain QObject that each Start receives as its
// context.
class PageFetchShop : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Shop.Started()); }
  std::string Address() const {
    // The dashboard address built the same way as the app's: shop URL, brixda.php, and the token
    // from the shop's user and secret with DashboardSalt.
    return Shop.Url() + "brixda.php?hash=" + app::AccessToken(Shop.User, Shop.Secret, app::DashboardSalt);
  }
  TTestShop Shop;
  QObject Context;
};

TEST_F(PageFetchShop, TheDashboardComesWithItsPictures) {
  app::TPageFetch fetch;
  std::optional<app::TFetchedPage> got;
  // Start reports true when the fetch begins. The callback gets the whole page once, with Images
  // mapping each picture address to its bytes, and Running is already false by then. The picture
  // checks look only at the PNG and GIF file signatures.
  ASSERT_TRUE(fetch.Start(app::THttpClient(), Address(), &Context, [&](app::TFetchedPage p) { got = std::move(p); }));
  EXPECT_TRUE(fetch.Running());
  ASSERT_TRUE(WaitFor([&] { return got.has_value(); }));
  EXPECT_FALSE(fetch.Running());
  EXPECT_TRUE(got->Answered);
  EXPECT_NE(got->Body.find("<table"), std::string::npos);
  ASSERT_EQ(got->Images.size(), 2u);
  EXPECT_EQ(got->Images.at(Shop.Url() + "images/chart.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_EQ(got->Images.at(Shop.Url() + "images/badge.gif").substr(0, 6), "GIF89a");

  // Answers of any status count, without pictures to fetch; no answer is no answer.
  Shop.SetDashboardMode("error500");
  got.reset();
  ASSERT_TRUE(fetch.Start(app::THttpClient(), Address(), &Context, [&](app::TFetchedPage p) { got = std::move(p); }));
  ASSERT_TRUE(WaitFor([&] { return got.has_value(); }));
  EXPECT_TRUE(got->Answered);
  EXPECT_EQ(got->Body, "<html><body><h1>500 Internal Server Error</h1></body></html>");
  EXPECT_TRUE(got->Images.empty());

  Shop.Stop();
  got.reset();
  ASSERT_TRUE(fetch.Start(app::THttpClient(), Address(), &Context, [&](app::TFetchedPage p) { got = std::move(p); }));
  ASSERT_TRUE(WaitFor([&] { return got.has_value(); }));
  EXPECT_FALSE(got->Answered);
  EXPECT_EQ(got->Body, "");
}

TEST_F(PageFetchShop, ASecondFetchWaitsAndAFetchGivenUpNeverAnswers) {
  // The slow mode keeps the first fetch running, so a second Start returns false and its callback
  // never runs: answers ends at 1, not 101.
  Shop.SetDashboardMode("slow:1");
  int answers = 0;
  auto fetch = std::make_unique<app::TPageFetch>();
  ASSERT_TRUE(fetch->Start(app::THttpClient(), Address(), &Context, [&](app::TFetchedPage) { ++answers; }));
  EXPECT_FALSE(fetch->Start(app::THttpClient(), Address(), &Context, [&](app::TFetchedPage) { answers += 100; }));
  ASSERT_TRUE(WaitFor([&] { return answers > 0; }));
  EXPECT_EQ(answers, 1);

  Shop.SetDashboardMode("slow:30");
  // Once the request has reached the shop, destroying the fetch abandons it; flushing pending
  // events afterwards shows that its callback never fires.
  const std::size_t before = Shop.Requests().size();
  ASSERT_TRUE(fetch->Start(app::THttpClient(), Address(), &Context, [&](app::TFetchedPage) { ++answers; }));
  ASSERT_TRUE(WaitFor([&] { return Shop.Requests().size() == before + 1; }));
  fetch.reset();  // gives the exchange up
  QCoreApplication::processEvents();
  QCoreApplication::sendPostedEvents();
  EXPECT_EQ(answers, 1);
}

}  // namespace
