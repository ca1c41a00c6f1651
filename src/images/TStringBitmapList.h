#pragma once
// The image cache of a viewer: images by name (upper-cased and trimmed), shared by usage
// count, aged by one at every document load and dropped once unused for more than MaxCache
// loads. And the document's image request that fills it.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "images/ImageTypes.h"
#include "platform/Bitmap.h"
#include "platform/DocContext.h"

namespace engine {

class TBitmapItem {
 public:
  TBitmapItem(std::unique_ptr<TGraphic> AImage, std::unique_ptr<TBitmap> AMask, Transparency Tr);
  // Reports "Freeing Image still in use" through AssertionHandler when UsageCount is not 0.
  ~TBitmapItem();

  int AccessCount = 0;  // load cycles since it was last used
  int UsageCount = 0;   // image objects of live documents using it
  Transparency Transp = Transparency::NotTransp;
  std::unique_ptr<TGraphic> MImage;
  std::unique_ptr<TBitmap> Mask;  // set bits are transparent; may be null

  // Where programming errors found in a destructor go (default: standard error).
  static std::function<void(const std::string& message)> AssertionHandler;
};

class TStringBitmapList {
 public:
  // A cache of images decoded for the display of context (borrowed: it must outlive the
  // cache, whose animated GIFs keep reading its clock).
  explicit TStringBitmapList(const TDocContext& context) : FContext(&context) {}
  TStringBitmapList(const TStringBitmapList&) = delete;
  TStringBitmapList& operator=(const TStringBitmapList&) = delete;
  ~TStringBitmapList() { Clear(); }

  int MaxCache = 4;  // load cycles an unused entry survives

  const TDocContext& Context() const { return *FContext; }

  int Count() const { return static_cast<int>(FItems.size()); }
  // Position of a key, -1 when absent.
  int IndexOf(const std::u16string& Key) const;
  const std::u16string& Strings(int I) const { return FItems.at(I).first; }
  TBitmapItem& Objects(int I) const { return *FItems.at(I).second; }

  // Inserts in key order; the item's usage count goes up by 1. Returns the position.
  int AddObject(const std::u16string& Key, std::unique_ptr<TBitmapItem> Item);
  // Marks entry I used (age 0, usage + 1) and returns its image.
  TGraphic* GetImage(int I);
  // One user of Key has gone; EAssertionFailed("Cache image usage count < 0") below zero.
  void DecUsage(const std::u16string& Key);
  // Ages every entry by one load and drops those unused and older than MaxCache.
  void BumpAndCheck();
  // Drops unused entries older than N, then MaxCache := N.
  void SetCacheCount(int N);
  void Clear();

 private:
  const TDocContext* FContext;
  std::vector<std::pair<std::u16string, std::unique_ptr<TBitmapItem>>> FItems;
};

// The cache key of an image name: upper-cased and trimmed.
std::u16string ImageCacheKey(const std::u16string& Name);

// What the document needs from its viewer to obtain images.
using TBitmapRequestEvent =
    std::function<void(const std::u16string& SRC, std::unique_ptr<TBitmap>& Bitmap, TColor& Color)>;
// The program may answer with bytes (it keeps them), the shared wait stream, or nothing.
using TImageRequestEvent = std::function<void(const std::u16string& SRC, const std::string*& Stream)>;

struct TImageRequestContext {
  TStringBitmapList* BitmapList = nullptr;
  TBitmapRequestEvent OnBitmapRequest;
  TImageRequestEvent OnImageRequest;
  const std::string* WaitStream = nullptr;  // the program's "wait" stream
  // The viewer's HTMLExpandFilename; names are used as they are when empty.
  std::function<std::u16string(const std::u16string&)> HTMLExpandFilename;
};

// The document's image request. Returns the image (owned by the cache) or null; Mask gets
// the entry's mask (owned by the cache) or null. FromCache: it was there already. Delay: the
// program answered "wait". Nothing is thrown.
TGraphic* GetTheBitmap(TImageRequestContext& Context, const std::u16string& BmName, Transparency& Transparent,
                       TBitmap*& AMask, bool& FromCache, bool& Delay);

}  // namespace engine
