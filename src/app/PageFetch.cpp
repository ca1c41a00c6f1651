#include "app/PageFetch.h"

#include <QMetaObject>
#include <QObject>
#include <algorithm>
#include <cctype>
#include <string_view>

namespace app {

namespace {

char Lower(char c) { return char(std::tolower(static_cast<unsigned char>(c))); }

bool IsSpace(char c) { return static_cast<unsigned char>(c) <= ' '; }

bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (Lower(s[i]) != Lower(prefix[i])) return false;
  return true;
}

// The attribute value that starts at i (after the "="): quoted or up to a space or ">".
std::string AttributeValue(const std::string& html, std::size_t i) {
  while (i < html.size() && IsSpace(html[i])) ++i;
  if (i >= html.size()) return {};
  std::size_t end;
  if (html[i] == '"' || html[i] == '\'') {
    end = html.find(html[i], i + 1);
    ++i;
    if (end == std::string::npos) end = html.size();
  } else {
    end = i;
    while (end < html.size() && !IsSpace(html[end]) && html[end] != '>') ++end;
  }
  std::string value = html.substr(i, end - i);
  // The document reads "&amp;" as "&", and asks for the picture by that name.
  for (std::size_t amp = value.find("&amp;"); amp != std::string::npos; amp = value.find("&amp;", amp + 1))
    value.erase(amp + 1, 4);
  const auto first = std::find_if_not(value.begin(), value.end(), IsSpace);
  const auto last = std::find_if_not(value.rbegin(), value.rend(), IsSpace).base();
  return first < last ? std::string(first, last) : std::string();
}

}  // namespace

std::string UrlOrigin(const std::string& url) {
  if (!THttpClient::IsHttpUrl(url)) return {};
  const std::size_t hostStart = url.find("://") + 3;
  std::size_t hostEnd = url.find_first_of("/?#", hostStart);
  if (hostEnd == std::string::npos) hostEnd = url.size();
  if (hostEnd == hostStart) return {};
  std::string origin = url.substr(0, hostEnd);
  std::transform(origin.begin(), origin.end(), origin.begin(), Lower);
  return origin;
}

std::vector<std::string> SameOriginPictures(const std::string& html, const std::string& origin) {
  std::vector<std::string> found;
  if (origin.empty()) return found;
  for (std::size_t i = 0; i < html.size() && found.size() < TPageFetch::MaxPictures; ++i) {
    if (!IsSpace(html[i])) continue;
    std::size_t name = i + 1;
    const std::string_view rest(html.data() + name, html.size() - name);
    std::size_t length;
    if (StartsWithNoCase(rest, "src")) length = 3;
    else if (StartsWithNoCase(rest, "background")) length = 10;
    else continue;
    std::size_t eq = name + length;
    while (eq < html.size() && IsSpace(html[eq])) ++eq;
    if (eq >= html.size() || html[eq] != '=') continue;
    std::string value = AttributeValue(html, eq + 1);
    const bool sameOrigin = StartsWithNoCase(value, origin) &&
                            (value.size() == origin.size() || value[origin.size()] == '/');
    if (sameOrigin && std::find(found.begin(), found.end(), value) == found.end())
      found.push_back(std::move(value));
  }
  return found;
}

TPageFetch::~TPageFetch() {
  *FAlive = false;
  if (FCancel) *FCancel = true;
  Join();
}

void TPageFetch::Join() {
  if (FThread.joinable()) FThread.join();
}

bool TPageFetch::Start(const THttpClient& client, const std::string& url, QObject* context, TDone done) {
  if (FRunning) return false;
  Join();  // the last fetch has handed its answer over; its thread is ending
  FRunning = true;
  FCancel = std::make_shared<std::atomic<bool>>(false);
  std::weak_ptr<bool> alive = FAlive;
  FThread = std::thread([this, client, url, cancel = FCancel, alive, context, done = std::move(done)]() mutable {
    TFetchedPage page;
    page.Answered = client.Get(url, page.Body, cancel.get());
    if (page.Answered) {
      for (const std::string& picture : SameOriginPictures(page.Body, UrlOrigin(url))) {
        std::string bytes;
        if (client.Get(picture, bytes, cancel.get()) && bytes.size() <= MaxPictureBytes)
          page.Images.emplace(picture, std::move(bytes));
        if (*cancel) break;
      }
    }
    // NB: the completion runs on the context's thread, the one this object lives and dies
    // on; alive tells it whether the object is still there.
    QMetaObject::invokeMethod(
        context,
        // NB: done moves along, so that what it holds is released on the context's thread.
        [this, alive, done = std::move(done), page = std::move(page)]() mutable {
          const std::shared_ptr<bool> flag = alive.lock();
          if (!flag || !*flag) return;
          FRunning = false;
          done(std::move(page));
        },
        Qt::QueuedConnection);
  });
  return true;
}

}  // namespace app
