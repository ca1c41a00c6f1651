#pragma once
// Helpers of the picture and panel tests: attribute lists as the reader makes them.

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "reader/Symb.h"
#include "reader/TAttribute.h"

namespace engine::test {

// One attribute as written in a tag: the symbol and the value text. The numeric value is read
// as the reader reads it: the leading number of the text (0 when there is none).
struct TAttr {
  Symb Sy;
  std::string Text;
};

inline std::unique_ptr<TAttributeList> Attributes(const std::vector<TAttr>& attrs) {
  auto list = std::make_unique<TAttributeList>();
  for (const TAttr& a : attrs) {
    int value = static_cast<int>(std::strtol(a.Text.c_str(), nullptr, 10));
    list->AddAttribute(a.Sy, value, "", a.Text, 1252);
  }
  return list;
}

}  // namespace engine::test
