#pragma once
// Synchronous HTTP over libcurl: the program's two server operations, post form data and
// get an address. Only http and https are spoken, redirects are followed only to http or
// https, and every exchange is bounded by a connect and a total time-out.

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

namespace app {

class THttpClient {
 public:
  static constexpr long DefaultConnectTimeoutMs = 10000;
  static constexpr long DefaultTotalTimeoutMs = 30000;
  // Larger answers are dropped as failures rather than held in memory.
  static constexpr std::size_t MaxBodySize = 256u << 20;

  // Test hook: the environment variable VELLORIN_HTTP_TIMEOUT_MS, when set to a positive
  // number of milliseconds, shortens the time-outs of clients made with the defaults to at
  // most that many (it never lengthens them), so tests of a silent server stay quick.
  THttpClient();
  THttpClient(long connectTimeoutMs, long totalTimeoutMs);

  long ConnectTimeoutMs() const { return FConnectTimeoutMs; }
  long TotalTimeoutMs() const { return FTotalTimeoutMs; }
  void SetTimeouts(long connectTimeoutMs, long totalTimeoutMs);

  // Posts body with the given content type. True when an exchange completed, whatever its
  // status code; reply then holds the whole body byte for byte. False (reply empty) when
  // there was no answer, or when url is not http or https, in which case nothing is sent.
  bool Post(const std::string& url, std::string_view contentType, std::string_view body,
            std::string& reply) const;
  // Gets url; the same rules. With cancel, the exchange is given up (false, reply empty)
  // soon after *cancel becomes true, so that a thread running it can be stopped.
  bool Get(const std::string& url, std::string& reply, const std::atomic<bool>* cancel = nullptr) const;

  // True for "http://..." and "https://..." (scheme in any case).
  static bool IsHttpUrl(std::string_view url);

 private:
  bool Perform(const std::string& url, const std::string_view* postType, std::string_view body,
               std::string& reply, const std::atomic<bool>* cancel = nullptr) const;
  long FConnectTimeoutMs;
  long FTotalTimeoutMs;
};

}  // namespace app
