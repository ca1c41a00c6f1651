/*
 * Keeps decoded images in key-sorted pairs found by binary search, each counting its live users
 * (UsageCount) and the load cycles since last use (AccessCount). GetTheBitmap looks a name up by
 * ImageCacheKey: a hit goes through GetImage, and a miss loads the image and adds it with
 * AddObject. Both leave one more user for DecUsage to release. BumpAndCheck and SetCacheCount
 * erase only entries without users that are older than the limit.
 */
#include "images/TStringBitmapList.h"

#include <algorithm>
#include <cstdio>

#include "images/ImageLoad.h"
#include "images/TGIFImage.h"
#include "platform/CaseMap.h"
#include "platform/CodePage.h"

namespace engine {

std::function<void(const std::string&)> TBitmapItem::AssertionHandler = [](const std::string& message) {
  std::fprintf(stderr, "assertion failed: %s\n", message.c_str());
};

TBitmapItem::TBitmapItem(std::unique_ptr<TGraphic> AImage, std::unique_ptr<TBitmap> AMask, Transparency Tr)
    : Transp(Tr), MImage(std::move(AImage)), Mask(std::move(AMask)) {}

TBitmapItem::~TBitmapItem() {
  if (UsageCount != 0 && AssertionHandler) AssertionHandler("Freeing Image still in use");
}

int TStringBitmapList::IndexOf(const std::u16string& Key) const {
  // Relies on FItems staying sorted by key, which AddObject keeps; among duplicate keys the first
  // is found.
  auto it = std::lower_bound(FItems.begin(), FItems.end(), Key, [](const auto& e, const std::u16string& k) { return e.first < k; });
  if (it == FItems.end() || it->first != Key) return -1;
  return static_cast<int>(it - FItems.begin());
}

int TStringBitmapList::AddObject(const std::u16string& Key, std::unique_ptr<TBitmapItem> Item) {
  ++Item->UsageCount;
  // upper_bound puts a duplicate key after its equals, so IndexOf keeps finding the older entry.
  auto it = std::upper_bound(FItems.begin(), FItems.end(), Key, [](const std::u16string& k, const auto& e) { return k < e.first; });
  it = FItems.emplace(it, Key, std::move(Item));
  return static_cast<int>(it - FItems.begin());
}

TGraphic* TStringBitmapList::GetImage(int I) {
  TBitmapItem& item = Objects(I);
  item.AccessCount = 0;
  // Each call must be matched by a DecUsage for the entry to become removable.
  ++item.UsageCount;
  return item.MImage.get();
}

void TStringBitmapList::DecUsage(const std::u16string& Key) {
  int i = IndexOf(Key);
  if (i < 0) return;
  TBitmapItem& item = Objects(i);
  --item.UsageCount;
  if (item.UsageCount < 0) throw EAssertionFailed("Cache image usage count < 0");
}

void TStringBitmapList::BumpAndCheck() {
  // Walking backwards keeps the indices still to visit valid after an erase.
  for (int i = Count() - 1; i >= 0; --i) {
    TBitmapItem& item = Objects(i);
    ++item.AccessCount;
    // With MaxCache 4, an unused entry survives four bumps and is erased by the fifth (age 5 > 4).
    if (item.AccessCount > MaxCache && item.UsageCount <= 0) FItems.erase(FItems.begin() + i);
  }
}

void TStringBitmapList::SetCacheCount(int N) {
  for (int i = Count() - 1; i >= 0; --i) {
    TBitmapItem& item = Objects(i);
    if (item.AccessCount > N && item.UsageCount <= 0) FItems.erase(FItems.begin() + i);
  }
  MaxCache = N;
}

void TStringBitmapList::Clear() { FItems.clear(); }

std::u16string ImageCacheKey(const std::u16string& Name) {
  std::size_t b = 0, e = Name.size();
  while (b < e && Name[b] <= u' ') ++b;
  while (e > b && Name[e - 1] <= u' ') --e;
  return UpperCase16(std::u16string_view(Name).substr(b, e - b));
}

namespace {

std::string FileNameOf(const std::u16string& name) { return WideToMultiByte(CP_UTF8, name); }

}  // namespace

TGraphic* GetTheBitmap(TImageRequestContext& Context, const std::u16string& BmName, Transparency& Transparent,
                       TBitmap*& AMask, bool& FromCache, bool& Delay) {
  AMask = nullptr;
  Delay = false;
  FromCache = false;
  if (BmName.empty() || !Context.BitmapList) return nullptr;
  try {
    TStringBitmapList& cache = *Context.BitmapList;
    std::u16string key = ImageCacheKey(BmName);
    int i = cache.IndexOf(key);
    if (i >= 0) {
      TGraphic* image = cache.GetImage(i);
      FromCache = true;
      TBitmapItem& item = cache.Objects(i);
      // Only bitmap images get a mask; other graphics return with AMask null.
      if (auto* bmp = dynamic_cast<TBitmap*>(image)) {
        // A stored TGif or TPng transparency overrides the caller's. An LLCorner request builds
        // the mask once and keeps it on the entry.
        if (item.Transp == Transparency::TGif || item.Transp == Transparency::TPng) {
          Transparent = item.Transp;
        } else if (Transparent == Transparency::LLCorner && !item.Mask) {
          item.Mask = GetImageMask(*bmp, false, 0);
          if (item.Mask) item.Transp = Transparency::LLCorner;
        }
        AMask = item.Mask.get();
      }
      return image;
    }

    std::unique_ptr<TGraphic> image;
    std::unique_ptr<TBitmap> mask;
    if (!Context.OnBitmapRequest && !Context.OnImageRequest) {
      image = LoadImageFromFile(cache.Context(), FileNameOf(BmName), Transparent, mask);
    } else {
      if (Context.OnBitmapRequest) {
        std::unique_ptr<TBitmap> bitmap;
        // TColor(-1) marks that no colour was given. A colour the program sets builds a mask of
        // that colour and reports TGif.
        TColor color = TColor(-1);
        Context.OnBitmapRequest(BmName, bitmap, color);
        if (bitmap) {
          if (color != TColor(-1)) {
            mask = GetImageMask(*bitmap, true, color);
            Transparent = Transparency::TGif;
          } else if (Transparent == Transparency::LLCorner) {
            mask = GetImageMask(*bitmap, false, 0);
          }
          image = std::move(bitmap);
        }
      }
      // Runs after the bitmap request when both exist, and an image it yields replaces the bitmap
      // and its mask.
      if (Context.OnImageRequest) {
        const std::string* stream = nullptr;
        Context.OnImageRequest(BmName, stream);
        std::unique_ptr<TGraphic> answer;
        std::unique_ptr<TBitmap> answerMask;
        Transparency answerTransparent = Transparent;
        // On the wait stream nothing is loaded. Unless the bitmap request gave an image, null is
        // returned and nothing is cached, so the name is asked for again next time.
        if (stream && stream == Context.WaitStream) {
          Delay = true;
        } else if (!stream) {
          std::u16string name = Context.HTMLExpandFilename ? Context.HTMLExpandFilename(BmName) : BmName;
          answer = LoadImageFromFile(cache.Context(), FileNameOf(name), answerTransparent, answerMask);
        } else if (!stream->empty()) {
          answer = LoadImageFromStream(cache.Context(), *stream, answerTransparent, answerMask);
        }
        if (answer) {
          image = std::move(answer);
          mask = std::move(answerMask);
          Transparent = answerTransparent;
        }
      }
    }
    if (!image) return nullptr;
    Transparency tr = mask ? Transparent : Transparency::NotTransp;
    // Raw pointers are taken before ownership moves into the cache.
    TBitmap* maskPtr = mask.get();
    TGraphic* result = image.get();
    i = cache.AddObject(key, std::make_unique<TBitmapItem>(std::move(image), std::move(mask), tr));
    AMask = maskPtr;
    return result;
  } catch (const EAssertionFailed&) {
    throw;
  } catch (const std::exception&) {
    return nullptr;
  }
}

}  // namespace engine
