#pragma once
// The named character references: the 252 of HTML 4.01 (Latin-1, symbols, special) and
// "apos", which this engine reads as the right single quotation mark (U+2019).

#include <array>
#include <string_view>

namespace engine {

struct TEntity {
  std::string_view Name;
  char16_t Value;
};

inline constexpr int EntityCount = 253;
extern const std::array<TEntity, EntityCount> EntityDefinitions;

// Case-sensitive look-up ("Agrave" and "agrave" differ): true and the code point when the
// name is known.
bool FindEntity(std::string_view name, char16_t& value);

}  // namespace engine
