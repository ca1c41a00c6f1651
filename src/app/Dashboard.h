#pragma once
// The dashboard's address and the documents shown after it.

#include <string>

#include "app/StoreSettings.h"

namespace app {

// What every download appends to the stored answer, so that a page cut short still ends.
inline constexpr char DashboardTail[] = "</body></html>";

// Uri + "brixda.php?hash=" + the token made with the dashboard's salt word. Uri is used as
// read: it must end with a slash.
std::string DashboardAddress(const StoreSettings& settings);

// The local file a command-line argument names: surrounding spaces and control characters
// trimmed, then read as an address ("file:" references, "/" and %-escapes).
std::string CommandLineDocument(const std::string& argument);

}  // namespace app
