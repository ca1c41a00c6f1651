// vellorin-tool decode [--frames] [-o OUT.png] FILE
// Decodes an image as a document would and prints
//   KIND WIDTHxHEIGHT TRANSPARENCY frames=N loop=L
// (loop: the GIF's loop count, -1 when it has none), with --frames one line per frame
//   frame K left,top WIDTHxHEIGHT delay=MS disposal=NAME
// With -o the image is written as an 8-bit RGBA PNG, transparent where the mask is set or
// alpha is 0 (for a GIF the composed first cell); with --frames, -o DIR/NAME.png writes
// DIR/NAME-K.png for every cell, K from 1. An image that cannot be decoded prints "NoImage"
// and exits with status 1. The image is asked for without lower-left transparency.

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "ToolCommands.h"
#include "images/ImageCodecs.h"
#include "images/ImageLoad.h"
#include "images/TGIFImage.h"
#include "platform/qt/QtBitmapReader.h"

namespace {

using namespace engine;

const char* DisposalName(TDisposalType d) {
  switch (d) {
    case TDisposalType::dtUndefined: return "dtUndefined";
    case TDisposalType::dtDoNothing: return "dtDoNothing";
    case TDisposalType::dtToBackground: return "dtToBackground";
    case TDisposalType::dtToPrevious: return "dtToPrevious";
  }
  return "dtUndefined";
}

bool WritePng(const std::string& path, const TBitmap& bmp, const TBitmap* mask) {
  std::string bytes;
  if (!EncodePng(bmp, mask, bytes)) return false;
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

std::string FramePath(const std::string& out, int k) {
  std::string base = out;
  std::string ext;
  std::size_t slash = base.find_last_of('/');
  std::size_t dot = base.find_last_of('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    ext = base.substr(dot);
    base.resize(dot);
  }
  return base + "-" + std::to_string(k) + ext;
}

int NoImage() {
  std::printf("NoImage\n");
  return tool::ExitFailure;
}

int RunDecode(const std::vector<std::string>& args) {
  bool frames = false;
  std::string out, file;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--frames") frames = true;
    else if (args[i] == "-o" && i + 1 < args.size()) out = args[++i];
    else if (!args[i].empty() && args[i][0] == '-') return tool::UsageError("decode: unknown option " + args[i]);
    else if (file.empty()) file = args[i];
    else return tool::UsageError("decode: more than one file");
  }
  if (file.empty()) return tool::UsageError("decode: missing FILE");
  std::string bytes;
  if (!tool::ReadFileBytes(file, bytes)) return tool::UsageError("decode: cannot read " + file);
  UseQtBitmapReader();
  // A true-colour screen: the image as a document would show it there.
  TDocContext context;

  ImageType kind = KindOfImage(bytes);
  if (kind == ImageType::Gif || kind == ImageType::Gif89) {
    bool nonAnimated = true;
    std::unique_ptr<TGIFImage> gif = TGIFImage::CreateAGifFromStream(context, nonAnimated, bytes);
    if (!gif) return NoImage();
    Transparency tr = gif->IsTransparent() ? Transparency::TGif : Transparency::NotTransp;
    std::printf("%s %dx%d %s frames=%d loop=%d\n", ImageTypeName(kind), gif->Width(), gif->Height(),
                TransparencyName(tr), gif->NumFrames(), gif->LoopCount());
    const ThtBitmap& strip = gif->StripBitmap();
    if (frames) {
      for (int k = 1; k <= gif->Frames.Count(); ++k) {
        const TgfFrame& f = gif->Frames.GetFrame(k);
        std::printf("frame %d %d,%d %dx%d delay=%d disposal=%s\n", k, f.frLeft, f.frTop, f.frWidth, f.frHeight, f.frDelay,
                    DisposalName(f.frDisposalMethod));
        if (!out.empty()) {
          TRect cell{(k - 1) * gif->Width(), 0, k * gif->Width(), gif->Height()};
          TBitmap mask = strip.htMask.Empty() ? TBitmap() : strip.htMask.Copy(cell);
          if (!WritePng(FramePath(out, k), strip.Copy(cell), mask.Empty() ? nullptr : &mask))
            return tool::UsageError("decode: cannot write " + FramePath(out, k));
        }
      }
    } else if (!out.empty()) {
      if (!WritePng(out, *gif->MaskedBitmap(), gif->Mask())) return tool::UsageError("decode: cannot write " + out);
    }
    return tool::ExitOk;
  }

  Transparency tr = Transparency::NotTransp;
  std::unique_ptr<TBitmap> mask;
  std::unique_ptr<TGraphic> image = GetImageAndMaskFromStream(context, &bytes, tr, mask);
  if (!image) return NoImage();
  const TBitmap* bmp = dynamic_cast<const TBitmap*>(image.get());
  if (auto* png = dynamic_cast<const TgpImage*>(image.get())) {
    bmp = &png->Bitmap();
    tr = Transparency::TPng;
  }
  if (!bmp) return NoImage();
  std::printf("%s %dx%d %s frames=1 loop=-1\n", ImageTypeName(kind), bmp->Width(), bmp->Height(), TransparencyName(tr));
  if (frames) std::printf("frame 1 0,0 %dx%d delay=0 disposal=dtUndefined\n", bmp->Width(), bmp->Height());
  if (!out.empty()) {
    std::string path = frames ? FramePath(out, 1) : out;
    if (!WritePng(path, *bmp, mask.get())) return tool::UsageError("decode: cannot write " + path);
  }
  return tool::ExitOk;
}

tool::TToolCommandRegistration registration({"decode", "[--frames] [-o OUT.png] FILE",
                                             "decode an image (BMP, GIF, PNG, JPEG); print its kind, size and frames",
                                             RunDecode});

}  // namespace
