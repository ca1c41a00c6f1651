#pragma once
// Kinds of image, kinds of transparency, and the PNG image object.

#include <stdexcept>
#include <string>

#include "platform/Bitmap.h"

namespace engine {

enum class ImageType { NoImage = 0, Bmp = 1, Gif = 2, Gif89 = 3, Png = 4, Jpg = 5 };

// How an image's transparency is made: opaque; the colour of the lower-left pixel (what a
// document asks for by default); a mask from the image itself or a colour the program gave;
// alpha kept by the PNG image object.
enum class Transparency { NotTransp = 0, LLCorner = 1, TGif = 2, TPng = 3 };

const char* ImageTypeName(ImageType t);
const char* TransparencyName(Transparency t);

// A PNG image with its alpha channel (a 32-bit bitmap), drawn blended.
class TgpImage : public TGraphic {
 public:
  explicit TgpImage(TBitmap bitmap) : FBitmap(std::move(bitmap)) {}
  int Width() const { return FBitmap.Width(); }
  int Height() const { return FBitmap.Height(); }
  const TBitmap& Bitmap() const { return FBitmap; }

 private:
  TBitmap FBitmap;
};

// Raised by the size queries for an object that is not an image.
class EImageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A programming error of the image code (a usage count gone wrong).
class EAssertionFailed : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

}  // namespace engine
