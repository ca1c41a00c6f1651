/*
 * Builds GIF images from a file or from memory by running the TGif decoder. It copies the frame
 * count, sizes, loop count and each frame's delay and disposal, and holds the composed strip in a
 * shared pointer. Draw cuts the current frame's cell out of the strip and stretches it onto the
 * canvas. CheckTime, called from outside, moves to the next frame once the context's clock shows
 * the frame's delay has passed. Copies share the strip and restart at frame 1 with their own
 * timing.
 */
#include "images/TGIFImage.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "images/DisplayState.h"
#include "images/TGif.h"

namespace engine {

std::unique_ptr<TgfFrame> TgfFrame::CreateCopy() const {
  // The frame values are copied member by member; only IsCopy tells the copy apart.
  auto f = std::make_unique<TgfFrame>(*this);
  f->IsCopy = true;
  return f;
}

TgfFrame& TgfFrameList::GetFrame(int I) const {
  if (I < 1 || I > Count()) throw std::out_of_range("TgfFrameList: frame index out of range");
  return *FItems[I - 1];
}

std::unique_ptr<TGIFImage> TGIFImage::CreateAGifFromStream(const TDocContext& Context, bool& NonAnimated,
                                                           std::string_view Stream) {
  // Set before anything can fail, so a caller sees true even when null is returned.
  NonAnimated = true;
  try {
    TGif gif;
    gif.LoadFromStream(Stream);
    auto result = std::make_unique<TGIFImage>(Context);
    TGIFImage& g = *result;
    g.FNumFrames = gif.ImageCount();
    g.FAnimated = g.FNumFrames > 1;
    NonAnimated = !g.FAnimated;
    g.FImageWidth = gif.Width();
    g.FImageHeight = gif.Height();
    // FLoopCount keeps the raw count (-1 for none); e.g. a count of 2 gives FNumIterations 3.
    g.FLoopCount = gif.FLoopCount;
    // No loop extension plays once; a count of n plays n + 1 times; 0 repeats forever.
    g.FNumIterations = gif.FLoopCount < 0 ? 1 : gif.FLoopCount > 0 ? gif.FLoopCount + 1 : 0;
    g.FTransparent = gif.Transparent();

    TBitmap mask;
    // GetStripBitmap fills mask only for a transparent GIF, so an empty mask means an opaque
    // strip.
    auto strip = std::make_shared<ThtBitmap>(gif.GetStripBitmap(mask));
    strip->htTransparent = !mask.Empty();
    strip->htMask = std::move(mask);
    strip->SetPalette(DisplayState(Context).ThePalette);
    g.Strip = std::move(strip);

    for (int i = 0; i < g.FNumFrames; ++i) {
      auto f = std::make_unique<TgfFrame>();
      f->frDisposalMethod = static_cast<TDisposalType>(gif.ImageDisposal(i));
      f->frLeft = gif.ImageLeft(i);
      f->frTop = gif.ImageTop(i);
      f->frWidth = gif.ImageWidth(i);
      f->frHeight = gif.ImageHeight(i);
      // GIF delays are hundredths of a second and ImageDelay returns at least 1; times 10 gives
      // milliseconds with a floor of 30, so 1 plays at 30 ms and 5 at 50 ms.
      f->frDelay = std::max(30, gif.ImageDelay(i) * 10);
      g.Frames.Add(std::move(f));
    }
    if (g.FAnimated) g.WasDisposal = TDisposalType::dtToBackground;
    return result;
  } catch (const std::exception&) {
    return nullptr;
  }
}

std::unique_ptr<TGIFImage> TGIFImage::CreateAGif(const TDocContext& Context, const std::string& Name,
                                                 bool& NonAnimated) {
  NonAnimated = true;
  std::ifstream in(Name, std::ios::binary);
  if (!in) return nullptr;
  // The whole file is read into memory; the decoder reads it through a view, and bytes outlives
  // that read because CreateAGifFromStream returns first.
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) return nullptr;
  return CreateAGifFromStream(Context, NonAnimated, bytes);
}

std::unique_ptr<TGIFImage> TGIFImage::CreateCopy(const TGIFImage& Item) {
  auto result = std::make_unique<TGIFImage>(*Item.FContext);
  TGIFImage& g = *result;
  g.FImageWidth = Item.FImageWidth;
  g.FImageHeight = Item.FImageHeight;
  g.FAnimated = Item.FAnimated;
  g.FNumFrames = Item.FNumFrames;
  g.FNumIterations = Item.FNumIterations;
  g.FLoopCount = Item.FLoopCount;
  g.FTransparent = Item.FTransparent;
  g.FVisible = Item.FVisible;
  // The pixels are shared, not copied; FMaskedBitmap and FMask are left empty and rebuilt on
  // demand.
  g.Strip = Item.Strip;
  g.IsCopy = true;
  for (int i = 1; i <= Item.Frames.Count(); ++i) g.Frames.Add(Item.Frames.GetFrame(i).CreateCopy());
  g.FCurrentFrame = 1;
  g.CurrentIteration = 1;
  if (g.FAnimated) g.WasDisposal = TDisposalType::dtToBackground;
  return result;
}

void TGIFImage::Draw(TCanvas& Canvas, int X, int Y, int Wid, int Ht) {
  FStretchedRect = TRect{X, Y, X + Wid, Y + Ht};
  Canvas.SetStretchMode(TStretchMode::smColorOnColor);
  // FStretchedRect is recorded even when nothing is drawn, so CheckTime invalidates the area of
  // the latest Draw call.
  if (!FVisible || FNumFrames == 0 || !Strip) return;
  // Frame k occupies strip x from (k-1)*width to k*width; e.g. width 40, frame 3 gives 80 to 120.
  TRect src{(FCurrentFrame - 1) * FImageWidth, 0, FCurrentFrame * FImageWidth, FImageHeight};
  Strip->StretchDraw(*FContext, Canvas, FStretchedRect, src);
}

void TGIFImage::CheckTime(const std::function<void(const TRect&)>& invalidate) {
  if (!FAnimate) return;
  std::uint32_t thisTime = FContext->Clock();
  // A clock that went backwards counts as too early.
  std::int64_t elapsed = std::int64_t(thisTime) - std::int64_t(LastTime);
  if (elapsed < std::int64_t(CurrentInterval)) return;
  LastTime = thisTime;
  // At the last frame a finite loop stops once CurrentIteration reaches FNumIterations (with 3,
  // after the third pass); FNumIterations 0 never stops.
  if (FCurrentFrame == FNumFrames) {
    if (FNumIterations > 0 && CurrentIteration >= FNumIterations) {
      SetAnimate(false);
      return;
    }
    ++CurrentIteration;
  }
  // The disposal of the frame being left is kept for the drawing of the next one.
  WasDisposal = Frames.GetFrame(FCurrentFrame).frDisposalMethod;
  ++FCurrentFrame;
  if (FCurrentFrame > FNumFrames || FCurrentFrame <= 0) FCurrentFrame = 1;
  if (invalidate) invalidate(FStretchedRect);
  // The new frame's delay, at least 1 ms, is the wait before the next step.
  CurrentInterval = static_cast<std::uint32_t>(std::max(Frames.GetFrame(FCurrentFrame).frDelay, 1));
}

void TGIFImage::SetAnimate(bool Value) {
  if (Value == FAnimate) return;
  FAnimate = Value;
  // Starting restarts the timer from now, so the current frame shows for its full delay; a
  // single-frame image keeps its old interval and time.
  if (Value && FNumFrames > 1) {
    CurrentInterval = static_cast<std::uint32_t>(std::max(Frames.GetFrame(FCurrentFrame).frDelay, 1));
    LastTime = FContext->Clock();
  }
}

void TGIFImage::SetCurrentFrame(int Value) {
  if (Value == FCurrentFrame || FNumFrames == 0) return;
  // Values out of range wrap: above the count gives frame 1, below 1 gives the last frame.
  WasDisposal = Frames.GetFrame(FCurrentFrame).frDisposalMethod;
  if (Value > FNumFrames) FCurrentFrame = 1;
  else if (Value < 1) FCurrentFrame = FNumFrames;
  else FCurrentFrame = Value;
  if (FAnimated) WasDisposal = TDisposalType::dtToBackground;
}

const TBitmap* TGIFImage::MaskedBitmap() {
  if (!FMaskedBitmap && Strip) {
    // Cell 1 of the strip is the first frame as composed; it and the matching part of the mask are
    // built once and cached.
    FMaskedBitmap = std::make_unique<TBitmap>(Strip->Copy(TRect{0, 0, FImageWidth, FImageHeight}));
    if (!Strip->htMask.Empty()) FMask = std::make_unique<TBitmap>(Strip->htMask.Copy(TRect{0, 0, FImageWidth, FImageHeight}));
  }
  return FMaskedBitmap.get();
}

const TBitmap* TGIFImage::Mask() {
  // An opaque GIF returns null without building anything; otherwise the bitmaps are built first so
  // FMask is set.
  if (!FTransparent) return nullptr;
  MaskedBitmap();
  return FMask.get();
}

}  // namespace engine
