#pragma once
// The three user settings that describe the shop's server, where they live, and how they
// are read and written.

#include <stdexcept>
#include <string>

namespace app {

// One reading of the settings, each value trimmed; byte strings in the ANSI code page.
struct StoreSettings {
  std::string ApiKey;  // brixUser
  std::string Secret;  // the protected store, else brixPass
  std::string Uri;     // brixURI: a prefix the endpoint file names are appended to
};

// The configuration file could not be created or written.
class EStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The folder that holds the executable.
std::string ProgramDir();

// The configuration file of the program in programDir: config/configure.ini beside it, or
// in the user's configuration folder (see ProgramFiles).
std::string ConfigFileName(const std::string& programDir);

// Reads section "brix" of the program's configuration file and the secret from
// the protected store (a plain brixPass only when the store holds none). Never fails and
// writes nothing: whatever is missing reads as empty.
StoreSettings LoadStoreSettings(const std::string& programDir);
StoreSettings LoadStoreSettings();

// Creates or truncates the configuration file and writes "[brix]", "brixUser=" apiKey and
// "brixURI=" uri with CR LF line ends, values exactly as given. The folder is not created.
// Throws EStoreError with the reason when the file cannot be created or written.
void SaveStoreConfig(const std::string& fileName, const std::string& apiKey, const std::string& uri);

}  // namespace app
