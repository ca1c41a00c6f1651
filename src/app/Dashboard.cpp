/*
 * Builds the dashboard's address from the store settings and turns a command-line argument into
 * the local file name the viewer loads.
 */
#include "app/Dashboard.h"

#include "app/AccessToken.h"
#include "reader/UrlSubs.h"

namespace app {

std::string DashboardAddress(const StoreSettings& settings) {
  return settings.Uri + "brixda.php?hash=" + AccessToken(settings.ApiKey, settings.Secret, DashboardSalt);
}

std::string CommandLineDocument(const std::string& argument) {
  // Bytes 0 to 32 count as blank, so tabs, CR and LF are trimmed too. The unsigned cast keeps
  // bytes above 127 from being trimmed.
  auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
  std::size_t first = 0, last = argument.size();
  while (first < last && isBlank(argument[first])) ++first;
  while (last > first && isBlank(argument[last - 1])) --last;
  return engine::HTMLToDos(std::string_view(argument).substr(first, last - first));
}

}  // namespace app
