#pragma once
// An animated GIF: the frames composed once into a strip (see TGif), the timing and disposal
// of each frame, the loop count and the frame now shown. Copies share the strip and keep
// their own frame position, so each use of one GIF in a document animates on its own.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "images/ThtBitmap.h"
#include "platform/Canvas.h"
#include "platform/DocContext.h"

namespace engine {

enum class TDisposalType { dtUndefined = 0, dtDoNothing = 1, dtToBackground = 2, dtToPrevious = 3 };

class TgfFrame {
 public:
  int frLeft = 0, frTop = 0, frWidth = 0, frHeight = 0;
  int frDelay = 0;  // milliseconds
  TDisposalType frDisposalMethod = TDisposalType::dtUndefined;
  bool IsCopy = false;
  std::unique_ptr<TgfFrame> CreateCopy() const;
};

// Frames numbered from 1.
class TgfFrameList {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  // Frame I, 1 <= I <= Count(); any other index is a programming error (std::out_of_range).
  TgfFrame& GetFrame(int I) const;
  void Add(std::unique_ptr<TgfFrame> frame) { FItems.push_back(std::move(frame)); }

 private:
  std::vector<std::unique_ptr<TgfFrame>> FItems;
};

class TGIFImage : public TGraphic {
 public:
  // An image without frames on Context (the Create functions below fill one).
  explicit TGIFImage(const TDocContext& Context) : FContext(&Context) {}

  // Decodes a GIF held in memory, for the display of Context (borrowed: the image reads its
  // palette, colour depth and animation clock there, so Context must outlive it); null on any
  // error. NonAnimated: it has one frame.
  static std::unique_ptr<TGIFImage> CreateAGifFromStream(const TDocContext& Context, bool& NonAnimated,
                                                         std::string_view Stream);
  // The same from a file; null on any error.
  static std::unique_ptr<TGIFImage> CreateAGif(const TDocContext& Context, const std::string& Name,
                                               bool& NonAnimated);
  // A second image on the strip of Item, at frame 1, with its own frame state, on Item's
  // context.
  static std::unique_ptr<TGIFImage> CreateCopy(const TGIFImage& Item);

  // Draws the current frame stretched to (X, Y, Wid, Ht).
  void Draw(TCanvas& Canvas, int X, int Y, int Wid, int Ht);
  // Advances the animation when the current frame's delay has passed; invalidate is told
  // the rectangle where the image was last drawn.
  void CheckTime(const std::function<void(const TRect&)>& invalidate);

  bool Animate() const { return FAnimate; }
  void SetAnimate(bool Value);
  int CurrentFrame() const { return FCurrentFrame; }
  void SetCurrentFrame(int Value);

  // The first frame as a plain bitmap, and its mask (null when the GIF is not transparent).
  const TBitmap* Bitmap() { return MaskedBitmap(); }
  const TBitmap* MaskedBitmap();
  const TBitmap* Mask();

  int Width() const { return FImageWidth; }
  int Height() const { return FImageHeight; }
  int NumFrames() const { return FNumFrames; }
  int NumIterations() const { return FNumIterations; }
  bool IsAnimated() const { return FAnimated; }
  bool IsTransparent() const { return FTransparent; }
  bool Visible() const { return FVisible; }
  void SetVisible(bool v) { FVisible = v; }
  const ThtBitmap& StripBitmap() const { return *Strip; }
  const TRect& StretchedRect() const { return FStretchedRect; }
  int LoopCount() const { return FLoopCount; }

  TgfFrameList Frames;
  int CurrentIteration = 1;
  std::uint32_t LastTime = 0;
  std::uint32_t CurrentInterval = 0;
  TDisposalType WasDisposal = TDisposalType::dtUndefined;
  bool ShowIt = false;
  bool IsCopy = false;

  const TDocContext& Context() const { return *FContext; }

 private:
  const TDocContext* FContext;  // borrowed: its animation clock and display
  bool FAnimated = false;
  int FCurrentFrame = 1;
  int FImageWidth = 0;
  int FImageHeight = 0;
  int FNumFrames = 0;
  int FNumIterations = 1;
  int FLoopCount = -1;
  bool FTransparent = false;
  bool FVisible = true;
  bool FAnimate = false;
  TRect FStretchedRect;
  // Shared by the image decoded from the file (held by the document's image cache) and all
  // copies made from it.
  std::shared_ptr<const ThtBitmap> Strip;
  std::unique_ptr<TBitmap> FMaskedBitmap;
  std::unique_ptr<TBitmap> FMask;
};

}  // namespace engine
