// The image cache (usage and ageing rules) and the document's image request.

#include <gtest/gtest.h>
#include <unistd.h>

#include "ImageTestSupport.h"
#include "images/ImageCodecs.h"
#include "images/ImageLoad.h"
#include "images/TGIFImage.h"
#include "images/TStringBitmapList.h"
#include "support/ScopedValue.h"

namespace {

using namespace engine;
using namespace imagetest;
namespace fs = std::filesystem;

// Builds a cache entry holding a w x 1 24-bit bitmap with no mask and no transparency. The width
// lets a test tell which item a request returned, as the 7 in KeyIsUpperCasedAndTrimmed does.
std::unique_ptr<TBitmapItem> Item(int w = 1) {
  auto bmp = std::make_unique<TBitmap>();
  bmp->SetSize(w, 1, TPixelFormat::pf24bit);
  return std::make_unique<TBitmapItem>(std::move(bmp), nullptr, Transparency::NotTransp);
}

// Keys stay sorted whatever the insertion order, lookup is case-sensitive, and a new item starts
// with a usage count of 1. GetImage adds one use and resets the item's age (AccessCount) to 0.
TEST(ImageCache, KeysAreSortedAndUsageCounted) {
  const TDocContext context;
  TStringBitmapList cache(context);
  EXPECT_EQ(cache.MaxCache, 4);
  cache.AddObject(u"B", Item());
  cache.AddObject(u"C", Item());
  cache.AddObject(u"A", Item());
  ASSERT_EQ(cache.Count(), 3);
  EXPECT_EQ(cache.Strings(0), u"A");
  EXPECT_EQ(cache.Strings(2), u"C");
  EXPECT_EQ(cache.IndexOf(u"B"), 1);
  EXPECT_EQ(cache.IndexOf(u"b"), -1);
  EXPECT_EQ(cache.Objects(1).UsageCount, 1);
  cache.Objects(1).AccessCount = 3;
  EXPECT_EQ(cache.GetImage(1), cache.Objects(1).MImage.get());
  EXPECT_EQ(cache.Objects(1).UsageCount, 2);
  EXPECT_EQ(cache.Objects(1).AccessCount, 0);
  // Afterwards A, B and C all have a usage count of 0. B drops from 2, so it appears twice.
  for (const char16_t* k : {u"A", u"B", u"B", u"C"}) cache.DecUsage(k);
  cache.DecUsage(u"MISSING");  // nothing happens
  // A further release of an entry already at 0 raises an assertion instead of going negative.
  EXPECT_THROW(cache.DecUsage(u"A"), EAssertionFailed);
  try {
    cache.DecUsage(u"C");
  } catch (const EAssertionFailed& e) {
    EXPECT_STREQ(e.what(), "Cache image usage count < 0");
  }
  // Counts are set back to 0 before the cache is destroyed, since freeing an item still in use is
  // reported; see FreeingAnImageInUseIsReported.
  cache.Objects(0).UsageCount = 0;
  cache.Objects(2).UsageCount = 0;
}

// An image released by its document stays through MaxCache loads (the releasing load counts
// as the first) and is dropped by the next; one still in use is never dropped.
TEST(ImageCache, AgeingAcrossLoads) {
  const TDocContext context;
  struct Step {
    const char* action;  // "load": BumpAndCheck; "use": GetImage; "release": DecUsage
    bool present;
    int access;
  };
  // Trace with a cache count of 5. The first load ages PIC to 1 even while it is in use, the use
  // resets it to 0, and two releases bring its usage to 0. The next five loads age it to 5, and
  // the sixth would make it 6 > 5, so PIC is dropped.
  const Step steps[] = {
      {"load", true, 1},    {"use", true, 0},     {"release", true, 0}, {"release", true, 0},
      {"load", true, 1},    {"load", true, 2},    {"load", true, 3},    {"load", true, 4},
      {"load", true, 5},    {"load", false, 0},
  };
  TStringBitmapList cache(context);
  // Overrides the default count of 4 so the ageing runs longer.
  cache.SetCacheCount(5);
  cache.AddObject(u"PIC", Item());
  cache.AddObject(u"KEPT", Item());  // in use by a document throughout
  int n = 0;
  for (const Step& s : steps) {
    SCOPED_TRACE(std::to_string(++n) + " " + s.action);
    std::string a = s.action;
    if (a == "load") cache.BumpAndCheck();
    else if (a == "use") cache.GetImage(cache.IndexOf(u"PIC"));
    else cache.DecUsage(u"PIC");
    int i = cache.IndexOf(u"PIC");
    EXPECT_EQ(i >= 0, s.present);
    if (i >= 0) {
      EXPECT_EQ(cache.Objects(i).AccessCount, s.access);
    }
  }
  int kept = cache.IndexOf(u"KEPT");
  ASSERT_GE(kept, 0);
  // KEPT was never asked for again, so all seven loads aged it, yet it stays because its usage
  // count is still 1.
  EXPECT_EQ(cache.Objects(kept).AccessCount, 7);
  // Releases KEPT so destroying the cache reports nothing.
  cache.DecUsage(u"KEPT");
}

TEST(ImageCache, SetCacheCountDropsOnlyUnusedOldEntries) {
  const TDocContext context;
  TStringBitmapList cache(context);
  cache.AddObject(u"OLD", Item());
  cache.AddObject(u"USED", Item());
  cache.AddObject(u"NEW", Item());
  cache.DecUsage(u"OLD");
  cache.DecUsage(u"NEW");
  cache.BumpAndCheck();
  cache.BumpAndCheck();
  cache.GetImage(cache.IndexOf(u"NEW"));
  cache.DecUsage(u"NEW");  // NEW: unused, age 0; OLD: unused, age 2; USED: in use, age 2
  // A new count drops at once every unused entry older than it: OLD (age 2 > 0) goes, NEW (age 0)
  // stays, and USED stays because it is in use.
  cache.SetCacheCount(0);
  EXPECT_EQ(cache.MaxCache, 0);
  EXPECT_EQ(cache.IndexOf(u"OLD"), -1);
  EXPECT_GE(cache.IndexOf(u"USED"), 0);
  EXPECT_GE(cache.IndexOf(u"NEW"), 0);
  // With a count of 0 an unused image goes at the next load.
  cache.BumpAndCheck();
  EXPECT_EQ(cache.IndexOf(u"NEW"), -1);
  cache.DecUsage(u"USED");
}

// The scoped value swaps in a collecting handler for this test and puts the old one back at the
// end. Clear frees X while its usage is still 1, which gives exactly one report and no throw.
TEST(ImageCache, FreeingAnImageInUseIsReported) {
  const TDocContext context;
  std::vector<std::string> reports;
  engine::test::TScopedValue<decltype(TBitmapItem::AssertionHandler)> handler(
      TBitmapItem::AssertionHandler, [&](const std::string& m) { reports.push_back(m); });
  {
    TStringBitmapList cache(context);
    cache.AddObject(u"X", Item());
    cache.Clear();
    EXPECT_EQ(cache.Count(), 0);
  }
  EXPECT_EQ(reports, std::vector<std::string>{"Freeing Image still in use"});
}

// ---- the document's image request ----

class ImageRequest : public ::testing::Test {
 protected:
  // A folder named after the process id keeps concurrent runs apart. Pointing the request context
  // at Cache makes every request read and fill this fixture's cache.
  void SetUp() override {
    FDir = fs::temp_directory_path() / ("vellorin-images-" + std::to_string(::getpid()));
    fs::create_directories(FDir);
    Context.BitmapList = &Cache;
  }
  void TearDown() override {
    // Zeroing usage here runs before the Cache member is destroyed, so no "still in use" report
    // fires.
    for (int i = 0; i < Cache.Count(); ++i) Cache.Objects(i).UsageCount = 0;
    fs::remove_all(FDir);
  }
  // Each byte of the path becomes one char16_t, which gives the UTF-16 name that requests take.
  std::u16string Write(const std::string& name, const std::string& bytes) {
    std::ofstream(FDir / name, std::ios::binary) << bytes;
    std::string path = (FDir / name).string();
    return std::u16string(path.begin(), path.end());
  }
  // GetTheBitmap reports its results through the fixture's Mask, FromCache and Delay, which each
  // call overwrites.
  TGraphic* Request(const std::u16string& name, Transparency& tr) {
    return GetTheBitmap(Context, name, tr, Mask, FromCache, Delay);
  }

  fs::path FDir;
  const TDocContext Screen;
  // Screen is declared before Cache, so it is built first and can be handed to the cache's
  // constructor.
  TStringBitmapList Cache{Screen};
  TImageRequestContext Context;
  TBitmap* Mask = nullptr;
  bool FromCache = false;
  bool Delay = false;
};

// A 2x2 GIF with n frames; the first pixel transparent when transparent.
std::string SmallGif(int frames, bool transparent) {
  // Each frame keeps its pixels on disposal (1) and waits 5 hundredths of a second. Index 0 (red)
  // is transparent, or no index is when transparent is false.
  TGifWriter g;
  g.Header(2, 2, 2);
  g.Colors({0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}, 4);
  for (int i = 0; i < frames; ++i) {
    g.Graphic(1, 5, transparent ? 0 : -1);
    g.Image(0, 0, 2, 2);
    g.Literals(2, {0, 1, 2, 3});
  }
  g.Trailer();
  return g.Bytes;
}

// A 3x2 32-bit bitmap in which only the first pixel of row 0 is set; the others stay zero.
std::string SmallPng() {
  TBitmap bmp;
  bmp.SetSize(3, 2, TPixelFormat::pf32bit);
  bmp.Line32(0)[0] = 0x80FF0000u;
  std::string bytes;
  EncodePng(bmp, nullptr, bytes);
  return bytes;
}

TEST_F(ImageRequest, FileImagesByKindAreDecodedOnceAndCounted) {
  struct Case {
    const char* name;
    std::string bytes;
    Transparency asked;
    bool animated;
    bool png;
    Transparency transparent;
    bool mask;
  };
  // A GIF with a transparent index reports TGif and gets a mask. An opaque one stays opaque when
  // NotTransp is asked, and a single opaque frame gets a lower-left corner mask. Three frames give
  // an animated TGIFImage that keeps LLCorner but has no separate mask. A PNG comes back as a
  // TgpImage with no mask.
  const Case cases[] = {
      {"one.gif", SmallGif(1, true), Transparency::LLCorner, false, false, Transparency::TGif, true},
      {"opaque.gif", SmallGif(1, false), Transparency::NotTransp, false, false, Transparency::NotTransp, false},
      {"corner.gif", SmallGif(1, false), Transparency::LLCorner, false, false, Transparency::LLCorner, true},
      {"three.gif", SmallGif(3, false), Transparency::LLCorner, true, false, Transparency::LLCorner, false},
      {"pic.png", SmallPng(), Transparency::LLCorner, false, true, Transparency::LLCorner, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::u16string name = Write(c.name, c.bytes);
    Transparency tr = c.asked;
    TGraphic* image = Request(name, tr);
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(FromCache);
    EXPECT_EQ(dynamic_cast<TGIFImage*>(image) != nullptr, c.animated);
    EXPECT_EQ(dynamic_cast<TgpImage*>(image) != nullptr, c.png);
    EXPECT_EQ(tr, c.transparent);
    EXPECT_EQ(Mask != nullptr, c.mask);
    // The second reference comes from the cache: the same object, counted twice.
    Transparency again = c.asked;
    EXPECT_EQ(Request(name, again), image);
    EXPECT_TRUE(FromCache);
    // The cache key is derived from the name (upper-cased and trimmed), not the name itself.
    int i = Cache.IndexOf(ImageCacheKey(name));
    ASSERT_GE(i, 0);
    EXPECT_EQ(Cache.Objects(i).UsageCount, 2);
  }
  Transparency tr = Transparency::LLCorner;
  // An empty name, a file holding only a signature, text that is no image and a missing file all
  // give null.
  EXPECT_EQ(Request(u"", tr), nullptr);
  EXPECT_EQ(Request(Write("short.gif", "GIF89a"), tr), nullptr);
  EXPECT_EQ(Request(Write("none.txt", "not an image at all, really"), tr), nullptr);
  EXPECT_EQ(Request((FDir / "missing.gif").u16string(), tr), nullptr);
}

// The request's name is normalised to the key of the item added by hand, so the 7-pixel item comes
// back from the cache without any file being read.
TEST_F(ImageRequest, KeyIsUpperCasedAndTrimmed) {
  EXPECT_EQ(ImageCacheKey(u"  pics/Dog.gif \t"), u"PICS/DOG.GIF");
  Cache.AddObject(u"PICS/DOG.GIF", Item(7));
  Transparency tr = Transparency::NotTransp;
  TGraphic* image = Request(u" pics/dog.GIF ", tr);
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(FromCache);
  EXPECT_EQ(GetImageWidth(image), 7);
}

// A cached item asked for first without transparency has no mask. A later corner request builds
// one and records LLCorner on the item.
TEST_F(ImageRequest, CachedBitmapGetsItsCornerMaskWhenFirstAsked) {
  Cache.AddObject(u"PLAIN", Item(3));
  Transparency tr = Transparency::NotTransp;
  Request(u"plain", tr);
  EXPECT_EQ(Mask, nullptr);
  tr = Transparency::LLCorner;
  Request(u"plain", tr);
  ASSERT_NE(Mask, nullptr);
  EXPECT_EQ(Cache.Objects(0).Transp, Transparency::LLCorner);
  // Item's pixels are all zero, so the lower-left corner colour is that zero colour and every
  // pixel is masked.
  EXPECT_EQ(Mask->Line8(0)[0], 1);  // the whole 3x1 picture is the corner's black
}

// The OnImageRequest hook answers by name. Returning WaitStream means "not yet", which gives null,
// sets Delay and caches nothing. Returning null falls back to the file name from
// HTMLExpandFilename, and other names keep whatever stream the request passed in.
TEST_F(ImageRequest, ProgramAnswers) {
  std::string wait = "wait";
  std::string png = SmallPng();
  std::u16string expanded = Write("elsewhere.gif", SmallGif(2, true));
  std::string jpeg;
  // The JPEG part runs only when the test-image corpus is present.
  fs::path jpegFile = Corpus("libjpeg-turbo-testimages/testimages/testorig.jpg");
  if (fs::exists(jpegFile)) jpeg = ReadFile(jpegFile);
  std::u16string lastAsked;
  Context.WaitStream = &wait;
  Context.HTMLExpandFilename = [&](const std::u16string&) { return expanded; };
  Context.OnImageRequest = [&](const std::u16string& src, const std::string*& stream) {
    lastAsked = src;
    if (src == u"wait") stream = &wait;
    else if (src == u"png") stream = &png;
    else if (src == u"jpeg") stream = &jpeg;
    else if (src == u"gif3") stream = nullptr;
  };
  Transparency tr = Transparency::LLCorner;
  EXPECT_EQ(Request(u"wait", tr), nullptr);
  EXPECT_TRUE(Delay);
  EXPECT_EQ(Cache.Count(), 0);

  tr = Transparency::LLCorner;
  TGraphic* image = Request(u"png", tr);
  EXPECT_NE(dynamic_cast<TgpImage*>(image), nullptr);
  // An image from a stream is reported as not transparent even though the corner colour was asked
  // for.
  EXPECT_EQ(tr, Transparency::NotTransp);
  EXPECT_FALSE(Delay);

  tr = Transparency::LLCorner;
  image = Request(u"gif3", tr);  // no stream: the expanded file name is loaded
  EXPECT_NE(dynamic_cast<TGIFImage*>(image), nullptr);

  if (!jpeg.empty()) {
    // A JPEG is never transparent, even when the corner colour is asked for.
    tr = Transparency::LLCorner;
    image = Request(u"jpeg", tr);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(tr, Transparency::NotTransp);
    EXPECT_EQ(Mask, nullptr);
  }
  // Shows which name the hook saw last: "jpeg" when the JPEG part ran, else "gif3".
  EXPECT_EQ(lastAsked, jpeg.empty() ? u"gif3" : u"jpeg");
}

// OnBitmapRequest returns a 2x1 bitmap. When it also sets a colour (black here), the transparency
// becomes TGif and pixels of that colour are masked. Without a colour the lower-left pixel
// decides, which in a one-row bitmap is pixel 0.
TEST_F(ImageRequest, BitmapRequestWithColourOrCorner) {
  Context.OnBitmapRequest = [](const std::u16string& src, std::unique_ptr<TBitmap>& bitmap, TColor& color) {
    bitmap = std::make_unique<TBitmap>();
    bitmap->SetSize(2, 1, TPixelFormat::pf24bit);
    bitmap->Line32(0)[0] = 0xFF00FF00u;  // green, then black
    if (src == u"black") color = RGB(0, 0, 0);
  };
  Transparency tr = Transparency::LLCorner;
  ASSERT_NE(Request(u"black", tr), nullptr);
  EXPECT_EQ(tr, Transparency::TGif);
  ASSERT_NE(Mask, nullptr);
  EXPECT_EQ(Mask->Line8(0)[0], 0);
  EXPECT_EQ(Mask->Line8(0)[1], 1);
  tr = Transparency::LLCorner;
  ASSERT_NE(Request(u"corner", tr), nullptr);  // the lower-left pixel is the green one
  EXPECT_EQ(tr, Transparency::LLCorner);
  ASSERT_NE(Mask, nullptr);
  EXPECT_EQ(Mask->Line8(0)[0], 1);
  EXPECT_EQ(Mask->Line8(0)[1], 0);
  // When both events are set, an image from OnImageRequest takes precedence.
  std::string png = SmallPng();
  Context.OnImageRequest = [&](const std::u16string&, const std::string*& stream) { stream = &png; };
  tr = Transparency::LLCorner;
  // With both hooks set, the PNG stream is decoded instead of the bitmap hook's result.
  EXPECT_NE(dynamic_cast<TgpImage*>(Request(u"both", tr)), nullptr);
}

}  // namespace
