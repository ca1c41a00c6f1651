#pragma once
// The per-user protected store that holds the shop secret (QtKeychain: the Secret Service or
// KWallet on Linux desktops). There is no fallback: when no store answers, nothing is kept
// in the clear anywhere.

#include <optional>
#include <stdexcept>
#include <string>

namespace app {

// The secret store could not be reached or refused the operation.
class ESecretStoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class TSecretStore {
 public:
  // Entries are keyed by the configuration file they belong to, so two copies of the
  // program in different folders keep their own secrets.
  explicit TSecretStore(std::string configFile);

  // The stored secret; nothing when the store holds none for this program or cannot be
  // reached (readers then fall back to a plain value in the configuration file).
  std::optional<std::string> Read() const;

  // Replaces the stored secret (an empty secret is stored as such). Throws ESecretStoreError.
  void Write(const std::string& secret) const;

  static const char* const ServiceName;

 private:
  std::string FKey;
};

}  // namespace app
