#pragma once
// Raised when the reader cannot go on (end of data inside a comment or declaration).

#include <stdexcept>
#include <string>

namespace engine {

class EParseError : public std::runtime_error {
 public:
  explicit EParseError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace engine
