#pragma once
// Fetching a page from the shop's server without stopping the program: the GET runs on a
// thread of its own, so the tray, the popup, the timers and the windows stay alive while a
// slow server answers, and the answer is handed back on the GUI thread.
//
// The program keeps the page in a local file, where a picture named by the server's address
// cannot be read; so the pictures the page names on its own server are fetched with it, and
// the viewer asks for them by their address (TFetchedPage::Images).

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/HttpClient.h"

class QObject;

namespace app {

struct TFetchedPage {
  bool Answered = false;  // the exchange completed (whatever its status code)
  std::string Body;       // the whole body; empty without an answer
  // Pictures of the page on the same server: address as written in the page → bytes. A
  // picture that could not be fetched is missing here.
  std::map<std::string, std::string> Images;
};

// "scheme://host[:port]" of an http or https address, scheme and host lower-cased; "" for
// anything else.
std::string UrlOrigin(const std::string& url);

// The distinct addresses of pictures (SRC of IMG and INPUT, BACKGROUND of any tag) that
// html names with an absolute address on origin, in order of appearance, at most
// MaxPictures. Relative names are left out: they name local files once the page is stored.
std::vector<std::string> SameOriginPictures(const std::string& html, const std::string& origin);

class TPageFetch {
 public:
  using TDone = std::function<void(TFetchedPage page)>;
  static constexpr std::size_t MaxPictures = 32;
  // A larger picture is dropped (its place shows the error picture).
  static constexpr std::size_t MaxPictureBytes = 16u << 20;

  TPageFetch() = default;
  // Gives up a running exchange and waits for its thread (at most about a second).
  ~TPageFetch();
  TPageFetch(const TPageFetch&) = delete;
  TPageFetch& operator=(const TPageFetch&) = delete;

  // Starts fetching url (and the pictures the answer names on the same server) with
  // client's time-outs. done runs later on context's thread, unless this object is gone by
  // then; context must outlive this object (it owns it, typically). False, and nothing
  // started, while an earlier fetch is still running.
  bool Start(const THttpClient& client, const std::string& url, QObject* context, TDone done);
  bool Running() const { return FRunning; }

 private:
  void Join();
  std::thread FThread;
  std::shared_ptr<std::atomic<bool>> FCancel;
  bool FRunning = false;
  // Cleared on destruction, so a completion already queued does nothing.
  std::shared_ptr<bool> FAlive = std::make_shared<bool>(true);
};

}  // namespace app
