#pragma once
// The CONTENT of a META element with HTTP-EQUIV "refresh": a delay in seconds, then
// optionally ";" and "url=" with the address to show after it.

#include <string>

namespace engine {

// Reads Content: false when the text before the first ";" (all of it without one) is not a
// number. Otherwise Delay is that number (0 becomes 1; a number too long for an int becomes
// the largest int), HasURL tells whether "url=" (any case) occurs, and URL is everything
// after it as written: letter case, blanks and quotes kept.
bool ReadMetaRefresh(const std::string& Content, int& Delay, bool& HasURL, std::string& URL);

// The delay in milliseconds for a timer; false when it does not fit an int (such a refresh
// would wait for weeks and is ignored).
bool RefreshInterval(int Delay, int& Milliseconds);

}  // namespace engine
