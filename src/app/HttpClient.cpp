/*
 * Runs blocking HTTP exchanges through libcurl's easy interface. Post and Get both go to Perform.
 * Perform checks the scheme, initialises curl once, and sets protocols, redirects, time-outs and
 * the body sink. It adds the cancel callback or the POST headers only when asked. The write
 * callback fills reply, and any failure clears it, so a caller gets either a whole body or
 * nothing.
 */
#include "app/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

namespace app {

namespace {

struct TCurlGlobal {
  TCurlGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
  ~TCurlGlobal() { curl_global_cleanup(); }
};

// The function-local static makes curl_global_init run once, on first use, and curl_global_cleanup
// at program exit.
void EnsureCurl() { static TCurlGlobal global; }

struct TSink {
  std::string* Body;
  bool TooLarge = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<TSink*>(user);
  const size_t n = size * count;
  // The size is checked before appending, so the body never grows past MaxBodySize.
  if (sink->Body->size() + n > THttpClient::MaxBodySize) {
    sink->TooLarge = true;
    return 0;  // makes curl stop with a write error
  }
  sink->Body->append(data, n);
  return n;
}

// Aborts the transfer once the owner of the flag asks for it; curl calls this about once a
// second while it waits, and more often while data flows.
int CheckCancel(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

long EnvTimeoutMs() {
  const char* v = std::getenv("VELLORIN_HTTP_TIMEOUT_MS");
  if (!v || !*v) return 0;
  char* end = nullptr;
  long ms = std::strtol(v, &end, 10);
  // Only a whole positive number counts. "500" gives 500, while "500ms", "0" or "-5" give 0,
  // meaning no override.
  return (end && *end == '\0' && ms > 0) ? ms : 0;
}

}  // namespace

THttpClient::THttpClient() : THttpClient(DefaultConnectTimeoutMs, DefaultTotalTimeoutMs) {
  // Example: with the variable at 2000 the time-outs become 2000 and 2000. At 60000 they stay
  // 10000 and 30000.
  if (long ms = EnvTimeoutMs()) SetTimeouts(std::min(ms, DefaultConnectTimeoutMs), std::min(ms, DefaultTotalTimeoutMs));
}

THttpClient::THttpClient(long connectTimeoutMs, long totalTimeoutMs) {
  SetTimeouts(connectTimeoutMs, totalTimeoutMs);
}

void THttpClient::SetTimeouts(long connectTimeoutMs, long totalTimeoutMs) {
  // Zero or negative values are raised to 1 ms, because curl reads 0 as no limit or its own
  // default.
  FConnectTimeoutMs = std::max(1L, connectTimeoutMs);
  FTotalTimeoutMs = std::max(1L, totalTimeoutMs);
}

bool THttpClient::IsHttpUrl(std::string_view url) {
  auto startsWith = [&](std::string_view prefix) {
    if (url.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
      if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
    return true;
  };
  return startsWith("http://") || startsWith("https://");
}

bool THttpClient::Post(const std::string& url, std::string_view contentType, std::string_view body,
                       std::string& reply) const {
  return Perform(url, &contentType, body, reply);
}

bool THttpClient::Get(const std::string& url, std::string& reply, const std::atomic<bool>* cancel) const {
  return Perform(url, nullptr, {}, reply, cancel);
}

bool THttpClient::Perform(const std::string& url, const std::string_view* postType,
                          std::string_view body, std::string& reply,
                          const std::atomic<bool>* cancel) const {
  // Cleared first, so every false return below, the early ones included, leaves reply empty.
  reply.clear();
  // A NUL inside url would cut the C string curl receives, so such addresses are refused.
  if (!IsHttpUrl(url) || url.find('\0') != std::string::npos) return false;
  EnsureCurl();
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) return false;
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, &curl_slist_free_all);
  TSink sink{&reply};
  CURL* c = curl.get();
  curl_easy_setopt(c, CURLOPT_URL, url.c_str());
  curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, FConnectTimeoutMs);
  curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, FTotalTimeoutMs);
  curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(c, CURLOPT_USERAGENT, "Brindlewick-Vellorin/" VELLORIN_VERSION_STRING);
  curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &WriteBody);
  curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
  if (cancel) {
    // Already cancelled: nothing is sent.
    if (cancel->load()) return false;
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &CheckCancel);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(cancel));
    // Progress callbacks are off by default; this turns them on so CheckCancel is called.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
  }
  if (postType) {
    const std::string header = "Content-Type: " + std::string(*postType);
    // From here headers owns the list, so it is freed on every return below.
    headers.reset(curl_slist_append(nullptr, header.c_str()));
    // No "Expect: 100-continue" round trip: the body is small and goes at once.
    if (!headers || !curl_slist_append(headers.get(), "Expect:")) return false;
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    // curl does not copy POSTFIELDS, so body must stay alive until curl_easy_perform returns,
    // which happens within this call.
    curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
  }
  // A cancel, a time-out, an oversized body and a network error all end here, and any partial body
  // is dropped.
  if (curl_easy_perform(c) != CURLE_OK) {
    reply.clear();
    return false;
  }
  return true;
}

}  // namespace app
