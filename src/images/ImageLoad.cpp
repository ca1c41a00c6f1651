/*
 * Identifies image data by its leading bytes and routes it to a decoder. A PNG goes through
 * DecodePng into a TgpImage that keeps its alpha, a GIF into a TGIFImage (or a plain bitmap when
 * nonAnimated comes back true), and a BMP or JPEG into a TBitmap. That TBitmap is then adapted to
 * the document's display by ConvertImage. Masks come back through the Transparent and Mask out
 * parameters: every loader resets Mask first, and it may then be set from the lower-left pixel,
 * from the GIF's own mask or from low alpha. The file loaders read the whole file into memory,
 * bounded by MaxImageFileBytes, and then reuse the stream path.
 */
#include "images/ImageLoad.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "images/ColorReduction.h"
#include "images/DisplayState.h"
#include "images/ImageCodecs.h"
#include "images/TGIFImage.h"
#include "platform/BitmapReader.h"
#include "platform/Display.h"

namespace engine {

const char* ImageTypeName(ImageType t) {
  switch (t) {
    case ImageType::NoImage: return "NoImage";
    case ImageType::Bmp: return "Bmp";
    case ImageType::Gif: return "Gif";
    case ImageType::Gif89: return "Gif89";
    case ImageType::Png: return "Png";
    case ImageType::Jpg: return "Jpg";
  }
  // This return is reached only by a value outside the listed enumerators, such as one cast from
  // an out-of-range integer.
  return "NoImage";
}

const char* TransparencyName(Transparency t) {
  switch (t) {
    case Transparency::NotTransp: return "NotTransp";
    case Transparency::LLCorner: return "LLCorner";
    case Transparency::TGif: return "TGif";
    case Transparency::TPng: return "TPng";
  }
  return "NotTransp";
}

namespace {

// Files larger than this are not read as images.
constexpr std::uintmax_t MaxImageFileBytes = std::uintmax_t(512) * 1024 * 1024;

bool ReadWholeFile(const std::string& name, std::string& bytes) {
  // Opening at the end (ios::ate) lets tellg give the size before anything is read.
  std::ifstream in(name, std::ios::binary | std::ios::ate);
  if (!in) return false;
  std::streamoff size = in.tellg();
  // A negative size (a tellg failure) or one over MaxImageFileBytes fails before any buffer is
  // allocated.
  if (size < 0 || std::uintmax_t(size) > MaxImageFileBytes) return false;
  bytes.resize(std::size_t(size));
  in.seekg(0);
  // The result is true only if all size bytes were read.
  return static_cast<bool>(in.read(bytes.data(), size));
}

}  // namespace

ImageType KindOfImage(std::string_view s) {
  // An index past the end yields 0, so a short view such as a single 0xFF byte matches nothing;
  // substr on a shorter view just gives a shorter string, which compares unequal.
  auto at = [&](std::size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u; };
  // GIF87a and GIF89a share the prefix GIF8; only a '9' in the fifth byte marks Gif89.
  if (s.substr(0, 4) == "GIF8") return at(4) == '9' ? ImageType::Gif89 : ImageType::Gif;
  if (s.substr(0, 2) == "BM") return ImageType::Bmp;
  if (at(0) == 0x89 && s.substr(1, 3) == "PNG") return ImageType::Png;
  if (at(0) == 0xFF && at(1) == 0xD8) return ImageType::Jpg;
  return ImageType::NoImage;
}

ImageType KindOfImageFile(const std::string& FileName) {
  std::ifstream in(FileName, std::ios::binary);
  if (!in) return ImageType::NoImage;
  char head[16] = {};
  in.read(head, sizeof head);
  std::streamsize n = in.gcount();
  // At most 16 bytes are read, and a file of 9 bytes or fewer is rejected even when its first
  // bytes would match a signature.
  if (n <= 9) return ImageType::NoImage;
  return KindOfImage(std::string_view(head, std::size_t(n)));
}

std::unique_ptr<TGraphic> GetImageAndMaskFromFile(const TDocContext& Context, const std::string& FileName,
                                                  Transparency& Transparent, std::unique_ptr<TBitmap>& Mask) {
  Mask.reset();
  std::string bytes;
  if (!ReadWholeFile(FileName, bytes)) return nullptr;
  // Unlike the stream path, this PNG branch leaves Transparent as the caller passed it, and it
  // does not apply the 20-byte minimum.
  if (KindOfImage(bytes) == ImageType::Png) {
    TBitmap bmp;
    if (!DecodePng(bytes, bmp)) return nullptr;
    return std::make_unique<TgpImage>(std::move(bmp));
  }
  return GetImageAndMaskFromStream(Context, &bytes, Transparent, Mask);
}

std::unique_ptr<TGraphic> GetImageAndMaskFromStream(const TDocContext& Context, const std::string* Stream,
                                                    Transparency& Transparent, std::unique_ptr<TBitmap>& Mask) {
  Mask.reset();
  // Data of fewer than 20 bytes is rejected before any format check.
  if (!Stream || Stream->size() < 20) return nullptr;
  if (KindOfImage(*Stream) == ImageType::Png) {
    TBitmap bmp;
    if (!DecodePng(*Stream, bmp)) return nullptr;
    Transparent = Transparency::NotTransp;
    return std::make_unique<TgpImage>(std::move(bmp));
  }
  return GetBitmapAndMaskFromStream(Context, Stream, Transparent, Mask);
}

namespace {

// A picture with an alpha channel loses it when its colours are reduced to a palette: its
// transparent pixels (alpha below one half) go into the mask instead, added to a lower-left
// mask when there is one, so that they stay transparent.
void KeepTransparentPixels(const TBitmap& bmp, Transparency& Transparent, std::unique_ptr<TBitmap>& Mask) {
  // Only 32-bit bitmaps carry alpha here; for any other format the existing Mask and Transparent
  // stay as they are.
  if (bmp.PixelFormat() != TPixelFormat::pf32bit || bmp.Empty()) return;
  const int w = bmp.Width(), h = bmp.Height();
  auto alpha = std::make_unique<TBitmap>();
  if (!alpha->SetSize(w, h, TPixelFormat::pf1bit)) return;
  bool any = false;
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* in = bmp.Line32(y);
    std::uint8_t* out = alpha->Line8(y);
    for (int x = 0; x < w; ++x) {
      // A pixel is set when its alpha is 0 to 127 or when the existing mask already marks it, so
      // alpha 127 is masked and alpha 128 is not.
      out[x] = (in[x] >> 24) < 128 || (Mask && Mask->Line8(y)[x]);
      any = any || out[x];
    }
  }
  // When no pixel qualifies, the new bitmap is dropped and the existing Mask and Transparent stay
  // untouched.
  if (!any) return;
  Mask = std::move(alpha);
  // LLCorner is kept, so callers still see the lower-left rule; any other state becomes TGif,
  // because the mask now carries the transparency.
  if (Transparent != Transparency::LLCorner) Transparent = Transparency::TGif;
}

}  // namespace

std::unique_ptr<TBitmap> GetBitmapAndMaskFromStream(const TDocContext& Context, const std::string* Stream,
                                                    Transparency& Transparent, std::unique_ptr<TBitmap>& Mask) {
  Mask.reset();
  if (!Stream || Stream->size() < 20) return nullptr;
  auto bmp = std::make_unique<TBitmap>();
  switch (KindOfImage(*Stream)) {
    case ImageType::Bmp:
      if (!DecodeBmp(*Stream, *bmp)) return nullptr;
      break;
    case ImageType::Jpg: {
      // A JPEG has no transparency, so even a caller's LLCorner is dropped here, and no lower-left
      // mask is made below.
      Transparent = Transparency::NotTransp;
      const TDisplayState display = DisplayState(Context);
      std::shared_ptr<const TPalette> palette;
      // On a display of 8 bits or fewer, the JPEG is decoded straight onto a palette: the
      // display's own one if it has one, else the system palette.
      if (display.ColorBits <= 8)
        palette = display.ThePalette ? display.ThePalette : std::make_shared<const TPalette>(SystemPalette());
      if (!DecodeJpeg(*Stream, *bmp, palette)) return nullptr;
      break;
    }
    default:
      return nullptr;
  }
  // The lower-left mask is taken before ConvertImage changes the pixels, and on a palette display
  // KeepTransparentPixels then folds low alpha into that mask before colour reduction can drop the
  // alpha.
  if (Transparent == Transparency::LLCorner) Mask = GetImageMask(*bmp, false, 0);
  if (DisplayState(Context).ColorBits <= 8) KeepTransparentPixels(*bmp, Transparent, Mask);
  return ConvertImage(Context, std::move(bmp));
}

std::unique_ptr<TBitmap> GetImageMask(const TBitmap& Image, bool ColorValid, TColor AColor) {
  if (Image.Empty()) return nullptr;
  const int w = Image.Width(), h = Image.Height();
  auto mask = std::make_unique<TBitmap>();
  if (!mask->SetSize(w, h, TPixelFormat::pf1bit)) return nullptr;
  if (Image.PixelFormat() == TPixelFormat::pf8bit || Image.PixelFormat() == TPixelFormat::pf1bit) {
    // Compare indices: two palette entries of one colour are still different pixels.
    std::uint8_t key = Image.Line8(h - 1)[0];
    bool byColor = ColorValid;
    std::uint32_t wanted = ColorToARGB(AColor) & 0xFFFFFF;
    for (int y = 0; y < h; ++y) {
      const std::uint8_t* in = Image.Line8(y);
      std::uint8_t* out = mask->Line8(y);
      for (int x = 0; x < w; ++x)
        out[x] = byColor ? (Image.PixelARGB(x, y) & 0xFFFFFF) == wanted : in[x] == key;
    }
    return mask;
  }
  // For wide formats only RGB is compared and alpha is ignored: with ColorValid false and a
  // lower-left pixel of 0x80FF0000, every pixel whose RGB is 0xFF0000 is masked.
  std::uint32_t wanted = (ColorValid ? ColorToARGB(AColor) : Image.Line32(h - 1)[0]) & 0xFFFFFF;
  for (int y = 0; y < h; ++y) {
    const std::uint32_t* in = Image.Line32(y);
    std::uint8_t* out = mask->Line8(y);
    for (int x = 0; x < w; ++x) out[x] = (in[x] & 0xFFFFFF) == wanted;
  }
  return mask;
}

std::unique_ptr<TBitmap> ConvertImage(const TDocContext& Context, std::unique_ptr<TBitmap> Bitmap) {
  if (!Bitmap) return nullptr;
  const TDisplayState display = DisplayState(Context);
  if (display.ColorBits > 8) {
    // On a true-colour display, wide bitmaps pass through; others are widened to 24 bits, and if
    // that conversion comes back empty the original bitmap is returned instead.
    if (Bitmap->Wide()) return Bitmap;
    auto result = std::make_unique<TBitmap>(Bitmap->ToWide(TPixelFormat::pf24bit));
    return result->Empty() && !Bitmap->Empty() ? std::move(Bitmap) : std::move(result);
  }
  // A picture already reduced for this display (a JPEG decoded onto the palette) stays.
  const std::shared_ptr<const TPalette> palette = display.ColorBits < 8 ? Windows20Palette() : display.ThePalette;
  if (Bitmap->PixelFormat() == TPixelFormat::pf8bit && Bitmap->Palette() == palette) return Bitmap;
  std::unique_ptr<TBitmap> reduced = GetBitmap(Context, Bitmap.get());
  // When GetBitmap fails, the unreduced bitmap is returned rather than null.
  return reduced ? std::move(reduced) : std::move(Bitmap);
}

int GetImageWidth(const TGraphic* Obj) {
  if (auto* b = dynamic_cast<const TBitmap*>(Obj)) return b->Width();
  if (auto* g = dynamic_cast<const TGIFImage*>(Obj)) return g->Width();
  if (auto* p = dynamic_cast<const TgpImage*>(Obj)) return p->Width();
  // Unlike the loaders, these functions throw: a null Obj or any other TGraphic fails all three
  // casts and reaches the EImageError.
  throw EImageError("Not a TBitmap, TGifImage, TMetafile, or TGpImage");
}

int GetImageHeight(const TGraphic* Obj) {
  if (auto* b = dynamic_cast<const TBitmap*>(Obj)) return b->Height();
  if (auto* g = dynamic_cast<const TGIFImage*>(Obj)) return g->Height();
  if (auto* p = dynamic_cast<const TgpImage*>(Obj)) return p->Height();
  throw EImageError("Not a TBitmap, TGifImage, TMetafile, or TGpImage");
}

namespace {
// A PNG image flattened onto white, or a copy of a bitmap, or the GIF's first frame.
TBitmap FlatCopy(const TGraphic& image) {
  if (auto* b = dynamic_cast<const TBitmap*>(&image)) return *b;
  if (auto* p = dynamic_cast<const TgpImage*>(&image)) {
    // ToWide only supplies a 24-bit bitmap of the right size; every pixel is then overwritten by
    // blending onto white, so a = 0 gives 255 and a = 255 keeps the colour.
    TBitmap flat = p->Bitmap().ToWide(TPixelFormat::pf24bit);
    const TBitmap& src = p->Bitmap();
    for (int y = 0; y < flat.Height(); ++y)
      for (int x = 0; x < flat.Width(); ++x) {
        std::uint32_t s = src.Line32(y)[x];
        unsigned a = s >> 24;
        auto mix = [a](unsigned c) { return (c * a + 255 * (255 - a) + 127) / 255; };
        flat.Line32(y)[x] = ARGB(255, mix((s >> 16) & 0xFF), mix((s >> 8) & 0xFF), mix(s & 0xFF));
      }
    return flat;
  }
  if (auto* g = dynamic_cast<const TGIFImage*>(&image)) {
    const ThtBitmap& strip = g->StripBitmap();
    // A GIF yields only the top-left Width x Height area of its strip bitmap.
    return strip.Copy(TRect{0, 0, g->Width(), g->Height()});
  }
  return TBitmap();
}
}  // namespace

std::unique_ptr<TBitmap> EnlargeImage(const TGraphic& Image, int W, int H) {
  TBitmap src = FlatCopy(Image);
  if (src.Empty()) return nullptr;
  // Only a dimension of exactly 1 is stretched, clamped to 1..100: a 1x30 image with W = 500
  // becomes 100x30, while a 20x20 image is copied unchanged.
  int newW = src.Width() == 1 ? std::clamp(W, 1, 100) : src.Width();
  int newH = src.Height() == 1 ? std::clamp(H, 1, 100) : src.Height();
  auto result = std::make_unique<TBitmap>();
  // Indexed sources become 24-bit, since every pixel below is stored through Line32 as ARGB.
  TPixelFormat format = src.Wide() ? src.PixelFormat() : TPixelFormat::pf24bit;
  if (!result->SetSize(newW, newH, format)) return nullptr;
  for (int y = 0; y < newH; ++y) {
    // Nearest-neighbour sampling: with a source height of 1, every row maps to sy = 0. The 64-bit
    // product keeps y times the height from overflowing.
    int sy = int(std::int64_t(y) * src.Height() / newH);
    for (int x = 0; x < newW; ++x) {
      int sx = int(std::int64_t(x) * src.Width() / newW);
      result->Line32(y)[x] = src.PixelARGB(sx, sy);
    }
  }
  return result;
}

std::unique_ptr<TBitmap> GifToBitmap(TGIFImage& gif, Transparency& Transparent, std::unique_ptr<TBitmap>& Mask) {
  Mask.reset();
  const TBitmap* frame = gif.MaskedBitmap();
  if (!frame) return nullptr;
  auto bmp = std::make_unique<TBitmap>(*frame);
  // The GIF's own mask takes precedence; only a GIF without transparency falls back to a
  // lower-left mask, and only when LLCorner was asked. Otherwise Transparent is left unchanged.
  if (gif.IsTransparent() && gif.Mask()) {
    Mask = std::make_unique<TBitmap>(*gif.Mask());
    Transparent = Transparency::TGif;
  } else if (Transparent == Transparency::LLCorner) {
    Mask = GetImageMask(*bmp, false, 0);
  }
  return bmp;
}

std::unique_ptr<TGraphic> LoadImageFromFile(const TDocContext& Context, const std::string& FileName,
                                            Transparency& Transparent, std::unique_ptr<TBitmap>& Mask) {
  Mask.reset();
  ImageType kind = KindOfImageFile(FileName);
  // Only GIF files take the TGIFImage route; every other file is read whole and its kind is
  // checked again from the bytes.
  if (kind != ImageType::Gif && kind != ImageType::Gif89)
    return GetImageAndMaskFromFile(Context, FileName, Transparent, Mask);
  bool nonAnimated = true;
  std::unique_ptr<TGIFImage> gif = TGIFImage::CreateAGif(Context, FileName, nonAnimated);
  if (!gif) return nullptr;
  // When nonAnimated comes back true, the GIF is flattened to a plain bitmap; otherwise the
  // TGIFImage itself is returned, with no mask.
  if (nonAnimated) return GifToBitmap(*gif, Transparent, Mask);
  return gif;
}

std::unique_ptr<TGraphic> LoadImageFromStream(const TDocContext& Context, const std::string& Stream,
                                              Transparency& Transparent, std::unique_ptr<TBitmap>& Mask) {
  Mask.reset();
  ImageType kind = KindOfImage(Stream);
  if (kind == ImageType::Gif || kind == ImageType::Gif89) {
    bool nonAnimated = true;
    if (auto gif = TGIFImage::CreateAGifFromStream(Context, nonAnimated, Stream)) {
      if (nonAnimated) return GifToBitmap(*gif, Transparent, Mask);
      return gif;
    }
  }
  // A GIF that CreateAGifFromStream cannot build also arrives here, and it then yields null,
  // because only BMP, JPEG and PNG are decoded on this path.
  return GetImageAndMaskFromStream(Context, &Stream, Transparent, Mask);
}

}  // namespace engine
