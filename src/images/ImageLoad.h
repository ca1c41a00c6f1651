#pragma once
// Recognising, loading and adapting images. Loading never throws: a missing file, a short
// stream, an unknown format or a decoder error gives null. Images are decoded for the
// display of a document's context (its colour depth and palette).

#include <memory>
#include <string>
#include <string_view>

#include "images/ImageTypes.h"
#include "platform/Bitmap.h"
#include "platform/DocContext.h"

namespace engine {

// The kind from the first bytes of an image.
ImageType KindOfImage(std::string_view Start);
// NoImage for a missing file or one of 9 bytes or less.
ImageType KindOfImageFile(const std::string& FileName);

// An image from a file: a TgpImage for a PNG (alpha kept, no mask), else as from a stream.
std::unique_ptr<TGraphic> GetImageAndMaskFromFile(const TDocContext& Context, const std::string& FileName,
                                                  Transparency& Transparent, std::unique_ptr<TBitmap>& Mask);
// An image from bytes (null Stream: none): a TgpImage for a PNG (Transparent := NotTransp),
// else GetBitmapAndMaskFromStream.
std::unique_ptr<TGraphic> GetImageAndMaskFromStream(const TDocContext& Context, const std::string* Stream,
                                                    Transparency& Transparent, std::unique_ptr<TBitmap>& Mask);
// A BMP or JPEG from bytes; a JPEG is never transparent. With LLCorner a mask is made from
// the lower-left pixel. The bitmap is adapted to the display (ConvertImage).
std::unique_ptr<TBitmap> GetBitmapAndMaskFromStream(const TDocContext& Context, const std::string* Stream,
                                                    Transparency& Transparent, std::unique_ptr<TBitmap>& Mask);

// A 1-bit mask of Image: set where the pixel has the transparent colour (AColor when
// ColorValid, else the lower-left pixel's).
std::unique_ptr<TBitmap> GetImageMask(const TBitmap& Image, bool ColorValid, TColor AColor);

// Adapts a bitmap to the display: on true colour, 24 and 32 bits stay and others become 24
// bits; on 8 bits or fewer, the colours are reduced to the display's palette with
// Floyd-Steinberg dithering (GetBitmap, ColorReduction.h).
std::unique_ptr<TBitmap> ConvertImage(const TDocContext& Context, std::unique_ptr<TBitmap> Bitmap);

// Size of a bitmap, GIF or PNG image; EImageError for any other object.
int GetImageWidth(const TGraphic* Obj);
int GetImageHeight(const TGraphic* Obj);

// A copy of Image whose width (height) of exactly 1 becomes min(100, W) (min(100, H)), for
// tiling one-pixel backgrounds; a PNG image is flattened to a bitmap first.
std::unique_ptr<TBitmap> EnlargeImage(const TGraphic& Image, int W, int H);

// Loads by file name: a GIF of one frame becomes a plain bitmap (with its mask and TGif when
// transparent, else the lower-left mask when LLCorner is asked), several frames a TGIFImage;
// other kinds go to GetImageAndMaskFromFile.
std::unique_ptr<TGraphic> LoadImageFromFile(const TDocContext& Context, const std::string& FileName,
                                            Transparency& Transparent, std::unique_ptr<TBitmap>& Mask);
// The same from the bytes of a file: a GIF as above (an undecodable one, like any other kind,
// goes to GetImageAndMaskFromStream).
std::unique_ptr<TGraphic> LoadImageFromStream(const TDocContext& Context, const std::string& Stream,
                                              Transparency& Transparent, std::unique_ptr<TBitmap>& Mask);

class TGIFImage;
// Turns a one-frame GIF into a plain bitmap as LoadImageFromFile does.
std::unique_ptr<TBitmap> GifToBitmap(TGIFImage& gif, Transparency& Transparent, std::unique_ptr<TBitmap>& Mask);

}  // namespace engine
