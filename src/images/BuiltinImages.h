#pragma once
// The pictures built into the program: "ErrBitmap" (an image that failed to load), its mask
// "ErrBitmapMask", and "DefaultBitmap" (an image not yet available).

#include <memory>
#include <string_view>

#include "platform/Bitmap.h"

namespace engine {

// A new copy of the built-in picture of that name; null for an unknown name.
std::unique_ptr<TBitmap> LoadBuiltinBitmap(std::string_view name);

}  // namespace engine
