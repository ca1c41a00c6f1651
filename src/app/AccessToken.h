#pragma once
// The access token the shop's server recomputes to accept a request.

#include <string>
#include <string_view>

namespace app {

// Salt words known to the shop's server, fixed when the program is built (CHECK_SALT and
// DASHBOARD_SALT in CMake): one for the change check, one for the dashboard.
extern const std::string_view CheckSalt;      // 9 characters
extern const std::string_view DashboardSalt;  // 5 characters

// MD5 (RFC 1321) of apiKey + secret + salt, as 32 lower-case hexadecimal digits.
std::string AccessToken(std::string_view apiKey, std::string_view secret, std::string_view salt);

}  // namespace app
