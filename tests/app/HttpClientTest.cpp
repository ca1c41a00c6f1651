/*
 * Checks THttpClient against a local TTestShop server. Post and Get return true and fill the reply
 * with the exact body whenever an exchange completes, whatever its status. They return false with
 * an emptied reply on a time-out, an unreachable server, a scheme other than http or https, a
 * redirect to such a scheme, or a cancel flag that is already set. The shop logs each request as a
 * tab-separated line and counts connections, so the tests can check what went out and whether
 * anything connected at all. The time-outs come from constructor arguments or from the
 * VELLORIN_HTTP_TIMEOUT_MS environment variable.
 */
#include <gtest/gtest.h>

#include "app/AccessToken.h"
#include "app/HttpClient.h"
#include "app/TestShop.h"

namespace {

using app::THttpClient;
using apptest::TTestShop;

// Sent with every post; the shop's request log echoes it back as the third field.
constexpr char kForm[] = "application/x-www-form-urlencoded";

// The shop answers "no change" to a body built with CheckSalt, and "access denied" to a wrong
// hash.
std::string CheckBody(const TTestShop& shop) {
  return "hash=" + app::AccessToken(shop.User, shop.Secret, app::CheckSalt);
}

// The environment hook only ever shortens the time-outs: a value above a default leaves
// that default, and one that is not a positive number is ignored.
TEST(HttpClient, TimeoutHookOnlyShortensTheTenAndThirtySecondDefaults) {
  struct Case {
    const char* env;  // nullptr: unset
    long connect, total;
  };
  // Each time-out is compared with the hook separately. "20000" is above the 10000 connect
  // default, so only the total drops; "1500" is below both, so both take it.
  constexpr Case kCases[] = {
      {nullptr, 10000, 30000}, {"1500", 1500, 1500},  {"20000", 10000, 20000}, {"30000", 10000, 30000},
      {"90000", 10000, 30000}, {"junk", 10000, 30000}, {"0", 10000, 30000},     {"-5", 10000, 30000},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.env ? c.env : "unset");
    // The overwrite flag replaces the previous case's value, and the client is built only after
    // the variable is set so that it sees the new value.
    if (c.env) setenv("VELLORIN_HTTP_TIMEOUT_MS", c.env, 1);
    else unsetenv("VELLORIN_HTTP_TIMEOUT_MS");
    THttpClient client;
    EXPECT_EQ(client.ConnectTimeoutMs(), c.connect);
    EXPECT_EQ(client.TotalTimeoutMs(), c.total);
  }
  // Later tests must start from the defaults.
  unsetenv("VELLORIN_HTTP_TIMEOUT_MS");
}

TEST(HttpClient, PostsTheFormBodyWithItsContentType) {
  TTestShop shop;
  ASSERT_TRUE(shop.Started());
  std::string reply;
  ASSERT_TRUE(THttpClient().Post(shop.Url() + "check.php", kForm, CheckBody(shop), reply));
  EXPECT_EQ(reply, "no change");
  ASSERT_EQ(shop.Requests().size(), 1u);
  // The log line holds the method, path, content type and body, separated by tabs.
  EXPECT_EQ(shop.Requests()[0], "POST\t/check.php\t" + std::string(kForm) + "\t" + CheckBody(shop));
}

TEST(HttpClient, ACompletedExchangeGivesTheBodyByteForByteWhateverTheStatus) {
  TTestShop shop;
  ASSERT_TRUE(shop.Started());
  std::string allBytes;
  // All 256 byte values, zero and high bytes included, prove that no text conversion takes place.
  for (int i = 0; i < 256; ++i) allBytes += char(i);
  struct Case { const char* mode; std::string body; };
  const Case kCases[] = {
      {"newline", "no change\n"},
      {"capital", "No change"},
      {"empty", ""},
      {"bytes", allBytes},
      {"error500", "<html><body><h1>500 Internal Server Error</h1></body></html>"},
      {"text:  <b>spaces</b>\r\n  ", "  <b>spaces</b>\r\n  "},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.mode);
    shop.SetMode(c.mode);
    // The "stale" value proves the reply is replaced, even by an empty body.
    std::string reply = "stale";
    EXPECT_TRUE(THttpClient().Post(shop.Url() + "check.php", kForm, CheckBody(shop), reply));
    EXPECT_EQ(reply, c.body);
  }
  // A wrong token is the server's business: its refusal is an answer too.
  std::string reply;
  EXPECT_TRUE(THttpClient().Post(shop.Url() + "check.php", kForm, "hash=0", reply));
  EXPECT_EQ(reply, "access denied");
}

TEST(HttpClient, TwentyMegabytesArriveWhole) {
  TTestShop shop;
  ASSERT_TRUE(shop.Started());
  shop.SetMode("big:20000000");
  std::string reply;
  ASSERT_TRUE(THttpClient().Post(shop.Url() + "check.php", kForm, CheckBody(shop), reply));
  // The exact size shows the reply was neither truncated nor padded.
  EXPECT_EQ(reply.size(), 20000000u);
  EXPECT_EQ(reply.substr(0, 11), "Big answer ");
}

TEST(HttpClient, NoAnswerIsAFailureAfterTheTimeout) {
  TTestShop shop;
  ASSERT_TRUE(shop.Started());
  for (const char* mode : {"slow:5", "noanswer"}) {
    SCOPED_TRACE(mode);
    shop.SetMode(mode);
    std::string reply = "stale";
    // Short time-outs keep the test quick; both modes answer later than they allow.
    EXPECT_FALSE(THttpClient(500, 800).Post(shop.Url() + "check.php", kForm, CheckBody(shop), reply));
    // A failure leaves the reply empty, not stale.
    EXPECT_EQ(reply, "");
  }
  // Two logged requests show that the failures happened while waiting for the answer, not while
  // sending.
  EXPECT_EQ(shop.Requests().size(), 2u);  // both were sent, neither answered in time
}

TEST(HttpClient, AnUnreachableServerIsAFailure) {
  TTestShop shop;
  ASSERT_TRUE(shop.Started());
  const std::string url = shop.Url();
  // The URL is saved first, so the port it names now has no server behind it.
  shop.Stop();
  std::string reply;
  EXPECT_FALSE(THttpClient(1000, 2000).Post(url + "check.php", kForm, "hash=x", reply));
  EXPECT_FALSE(THttpClient(1000, 2000).Get(url + "brixda.php", reply));
}

TEST(HttpClient, OnlyHttpAndHttpsAreSpoken) {
  TTestShop shop;
  ASSERT_TRUE(shop.Started());
  const std::string hostPort = "127.0.0.1:" + std::to_string(shop.Port()) + "/check.php";
  // These cover other schemes, no scheme, a leading space, a scheme-relative URL and the empty
  // string, each refused by both Post and Get.
  for (const std::string& url : {"ftp://" + hostPort, hostPort, std::string("file:///etc/hostname"), "//" + hostPort,
                                 " http://" + hostPort, "gopher://" + hostPort, std::string()}) {
    SCOPED_TRACE(url);
    std::string reply = "stale";
    EXPECT_FALSE(THttpClient().Post(url, kForm, "hash=x", reply));
    EXPECT_FALSE(THttpClient().Get(url, reply));
    EXPECT_EQ(reply, "");
  }
  // A count of zero shows the scheme is checked before any connection is made.
  EXPECT_EQ(shop.Connections(), 0);  // not even a connection was opened
  std::string reply;
  // The scheme is matched without regard to case.
  EXPECT_TRUE(THttpClient().Post("HTTP://" + hostPort, kForm, CheckBody(shop), reply));
  EXPECT_EQ(reply, "no change");
}

TEST(HttpClient, RedirectsAreFollowedOnlyToHttp) {
  TTestShop shop;
  ASSERT_TRUE(shop.Started());
  std::string reply;
  shop.SetMode("redirect:" + shop.Url() + "images/badge.gif");
  ASSERT_TRUE(THttpClient().Post(shop.Url() + "check.php", kForm, CheckBody(shop), reply));
  EXPECT_EQ(reply.substr(0, 6), "GIF89a");
  // The redirect is followed with a GET even though the first request was a POST; 22 characters
  // cover the method, the path and both tabs.
  EXPECT_EQ(shop.Requests().back().substr(0, 22), "GET\t/images/badge.gif\t");

  const int before = shop.Connections();
  for (const std::string& target : {std::string("file:///etc/passwd"),
                                    "ftp://127.0.0.1:" + std::to_string(shop.Port()) + "/x"}) {
    SCOPED_TRACE(target);
    shop.SetMode("redirect:" + target);
    reply = "stale";
    EXPECT_FALSE(THttpClient().Post(shop.Url() + "check.php", kForm, CheckBody(shop), reply));
    EXPECT_EQ(reply, "");
  }
  // Only the two posts connect; neither redirect target is contacted.
  EXPECT_EQ(shop.Connections(), before + 2);  // the two posts, no connection for the ftp target
}

TEST(HttpClient, GetsTheDashboardWithTheDashboardToken) {
  TTestShop shop;
  ASSERT_TRUE(shop.Started());
  std::string page;
  const std::string token = app::AccessToken(shop.User, shop.Secret, app::DashboardSalt);
  ASSERT_TRUE(THttpClient().Get(shop.Url() + "brixda.php?hash=" + token, page));
  EXPECT_NE(page.find("<h3>Latest orders</h3>"), std::string::npos);
  // A GET carries no content type, which the log records as "-", and an empty body.
  EXPECT_EQ(shop.Requests().back(), "GET\t/brixda.php?hash=" + token + "\t-\t");
  // A check token is refused here, but the refusal page is still a completed exchange.
  ASSERT_TRUE(THttpClient().Get(shop.Url() + "brixda.php?hash=" + app::AccessToken(shop.User, shop.Secret, app::CheckSalt), page));
  EXPECT_EQ(page, "<html><body>access denied</body></html>");
}

TEST(HttpClient, TheDemoShopAnnouncesASaleAtOnceAndServesADashboardWithImages) {
  TTestShop shop("demo", "demo-secret", true);
  ASSERT_TRUE(shop.Started());
  std::vector<std::string> answers;
  for (int i = 0; i < 4; ++i) {
    std::string reply;
    ASSERT_TRUE(THttpClient().Post(shop.Url() + "check.php", kForm, CheckBody(shop), reply));
    answers.push_back(reply);
  }
  // rfind at position 0 tests for a prefix: sale announcements alternate with "no change".
  EXPECT_EQ(answers[0].rfind("New sale: ", 0), 0u) << answers[0];
  EXPECT_EQ(answers[1], "no change");
  EXPECT_EQ(answers[2].rfind("New sale: ", 0), 0u) << answers[2];
  // The second sale is a new one, not a repeat of the first.
  EXPECT_NE(answers[2], answers[0]);
  EXPECT_EQ(answers[3], "no change");

  std::string page, image;
  ASSERT_TRUE(THttpClient().Get(
      shop.Url() + "brixda.php?hash=" + app::AccessToken(shop.User, shop.Secret, app::DashboardSalt), page));
  // The program stores the page in a local file: its pictures carry the shop's address.
  for (const std::string& part : {std::string("<table"), "<img src=\"" + shop.Url() + "images/chart.png\"",
                                  "<img src=\"" + shop.Url() + "images/badge.gif\""})
    EXPECT_NE(page.find(part), std::string::npos) << part;
  ASSERT_TRUE(THttpClient().Get(shop.Url() + "images/chart.png", image));
  EXPECT_EQ(image.substr(0, 8), "\x89PNG\r\n\x1a\n");
  ASSERT_TRUE(THttpClient().Get(shop.Url() + "images/badge.gif", image));
  EXPECT_EQ(image.substr(0, 6), "GIF89a");
}

TEST(HttpClient, AGetGivenUpBeforeItStartsSendsNothing) {
  TTestShop shop;
  ASSERT_TRUE(shop.Started());
  const std::string url = shop.Url() + "nothing.php";
  std::string reply = "stale";
  // A flag set before the call makes Get fail at once and clear the reply, with no connection
  // opened.
  std::atomic<bool> cancel{true};
  EXPECT_FALSE(THttpClient().Get(url, reply, &cancel));
  EXPECT_EQ(reply, "");
  EXPECT_EQ(shop.Connections(), 0);
  cancel = false;
  // With the flag cleared, the same URL completes; an unknown page still counts as an answer.
  EXPECT_TRUE(THttpClient().Get(url, reply, &cancel));
  EXPECT_EQ(reply, "not found");
}

}  // namespace
