// The GIF decoder against the shared GIF suites: pygif (size, frames, delays, loop counts),
// peterdn (composed frames with disposal and transparency), and the robustness folders
// (libnsgif, AFL seeds) that must decode or fail cleanly.
//
// Where a suite expects what our decoder deliberately does otherwise, the case is listed
// with the reason and checked to stay as it is; every other case must match.

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "ImageTestSupport.h"
#include "images/ImageCodecs.h"
#include "images/TGIFImage.h"
#include "images/TGif.h"

namespace {

using namespace engine;
using namespace imagetest;
namespace fs = std::filesystem;

// pygif cases where our decoder decides otherwise.
const std::map<std::string, const char*> kPygifDifferent = {
    {"no-data", "an image without data keeps index 0 (opaque) rather than transparent"},
    {"image-zero-width", "a frame of zero pixels is error 26, and no frame is left"},
    {"image-zero-height", "a frame of zero pixels is error 26, and no frame is left"},
    {"image-zero-size", "a frame of zero pixels is error 26, and no frame is left"},
    {"image-inside-bg", "the screen outside the frames is black, not the background colour"},
    {"image-overlap-bg", "the screen outside the frames is black, not the background colour"},
    {"image-outside-bg", "the screen outside the frames is black, not the background colour"},
    {"invalid-colors", "an index beyond the colour table is drawn black, not refused"},
    {"missing-pixels", "pixels the data does not reach keep index 0 (opaque) rather than transparent"},
    {"high-color", "every image is a frame of its own; several images are not merged into one frame"},
    {"gif87a-animation", "without a NETSCAPE extension the loop count is none (play once)"},
    {"images-combine", "every image is a frame of its own; several images are not merged into one frame"},
    {"images-overlap", "every image is a frame of its own; several images are not merged into one frame"},
    {"animation-multi-image", "every image is a frame of its own; several images are not merged into one frame"},
    {"animation-multi-image-explicit-zero-delay", "every image is a frame of its own"},
    {"dispose-restore-background", "without transparency, disposal to background keeps the pixels"},
    {"dispose-restore-previous", "disposal to previous is treated like disposal to background"},
    {"loop-animexts", "only the NETSCAPE application extension gives a loop count"},
    {"plain-text", "a plain-text extension is read, never drawn; the image after it is a frame"},
};

// Parses the suite's .conf text into section, then key, then value. Empty lines and lines starting
// with '#' are skipped, keys seen before any bracketed line land in the section named "", and a
// repeated key keeps its last value.
std::map<std::string, std::map<std::string, std::string>> ReadConf(const fs::path& p) {
  std::map<std::string, std::map<std::string, std::string>> conf;
  std::istringstream in(ReadFile(p));
  std::string line, section;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      // "[frame0]" gives "frame0". Without a ']' the find returns npos, npos - 1 is huge, and
      // substr then takes the whole rest of the line after '['.
      section = line.substr(1, line.find(']') - 1);
      continue;
    }
    // Only an exact " = " separates key from value, so "a=b" is dropped. "loop-count = infinite"
    // gives key "loop-count" and value "infinite".
    auto eq = line.find(" = ");
    if (eq == std::string::npos) continue;
    conf[section][line.substr(0, eq)] = line.substr(eq + 3);
  }
  return conf;
}

// Empty pieces are dropped, so "a,,b," gives {a, b} and "" gives no parts; RunPygifCase reads no
// parts as "the file must be refused".
std::vector<std::string> Split(const std::string& s) {
  std::vector<std::string> parts;
  std::stringstream in(s);
  std::string part;
  while (std::getline(in, part, ','))
    if (!part.empty()) parts.push_back(part);
  return parts;
}

// The expected frame comes from a raw RGBA dump under "pixels" when that key is given, otherwise
// from a PNG under "image", which brings its own size. A frame with neither key fails.
bool LoadExpected(const fs::path& dir, const std::map<std::string, std::string>& frame, int w, int h, TRgba& out) {
  if (frame.count("pixels")) {
    out.W = w;
    out.H = h;
    std::string bytes = ReadFile(dir / frame.at("pixels"));
    out.Bytes.assign(bytes.begin(), bytes.end());
    // Raw data must be exactly 4 bytes per screen pixel: a 3x2 screen needs 24 bytes.
    return out.Bytes.size() == std::size_t(w) * h * 4;
  }
  if (frame.count("image")) {
    TBitmap png;
    if (!DecodePng(ReadFile(dir / frame.at("image")), png)) return false;
    out = ToRgba(png);
    return true;
  }
  return false;
}

// One pygif case: empty when it matches, else why not.
std::string RunPygifCase(const fs::path& dir, const std::string& name) {
  // operator[] adds empty sections and keys, so a missing "frames" entry reads as "" and means a
  // rejection is expected.
  auto conf = ReadConf(dir / (name + ".conf"));
  auto& config = conf["config"];
  std::vector<std::string> frames = Split(config["frames"]);
  bool nonAnimated = true;
  const TDocContext context;
  auto gif = TGIFImage::CreateAGifFromStream(context, nonAnimated, ReadFile(dir / config["input"]));
  // A suite case without frames matches only when decoding fails.
  if (frames.empty()) return gif ? "decoded, expected a rejection" : "";
  if (!gif) return "no image: " + GIF_ErrorString;
  int w = std::stoi(config["width"]), h = std::stoi(config["height"]);
  if (gif->Width() != w || gif->Height() != h) return "screen size differs";
  if (gif->NumFrames() != int(frames.size()))
    return "frames: " + std::to_string(gif->NumFrames()) + ", expected " + std::to_string(frames.size());
  std::string loop = config["loop-count"];
  // Maps the suite's loop count onto ours. "infinite" becomes 0, "0" becomes -1 (no loop
  // extension, play once), and any other n stays n, so "2" gives 2.
  int expectedLoop = loop == "infinite" ? 0 : std::stoi(loop) == 0 ? -1 : std::stoi(loop);
  if (gif->LoopCount() != expectedLoop) return "loop count " + std::to_string(gif->LoopCount());
  // The strip holds the composed frames side by side, frame k in columns k*w up to (k+1)*w. The
  // mask is passed only when the strip has one.
  const ThtBitmap& strip = gif->StripBitmap();
  for (std::size_t k = 0; k < frames.size(); ++k) {
    auto& frame = conf[frames[k]];
    if (frame.count("delay")) {
      // Suite delays are in hundredths of a second and ours in milliseconds, with a 30 ms floor: 0
      // gives 30, 2 gives 30 and 7 gives 70. GetFrame counts from 1.
      int expectedDelay = std::max(30, std::stoi(frame["delay"]) * 10);
      if (gif->Frames.GetFrame(int(k) + 1).frDelay != expectedDelay) return "delay of frame " + std::to_string(k + 1);
    }
    TRgba expected;
    if (!LoadExpected(dir, frame, w, h, expected)) return "cannot read the expected frame";
    // With w = 10 and k = 2 the cell compared is columns 20 to 30.
    TRgba actual = ToRgba(strip, strip.htMask.Empty() ? nullptr : &strip.htMask, TRect{int(k) * w, 0, int(k + 1) * w, h});
    std::string why;
    if (!SameRgba(actual, expected, &why)) return "frame " + std::to_string(k + 1) + ": " + why;
  }
  return "";
}

// Every name in TESTS is run. Names in kPygifDifferent must still differ, so a case that starts
// matching is flagged for removal from the list, and every other name must match.
TEST(GifCorpus, PygifSuite) {
  fs::path dir = Corpus("gif-pygif-test-suite");
  SKIP_WITHOUT_CORPUS(dir);
  std::istringstream tests(ReadFile(dir / "TESTS"));
  std::string name;
  int total = 0, passed = 0;
  while (std::getline(tests, name)) {
    if (name.empty()) continue;
    ++total;
    SCOPED_TRACE(name);
    std::string why = RunPygifCase(dir, name);
    if (why.empty()) ++passed;
    auto known = kPygifDifferent.find(name);
    if (known == kPygifDifferent.end()) EXPECT_EQ(why, "") << "unexpected result";
    else EXPECT_NE(why, "") << "now matches; remove it from the list (" << known->second << ")";
  }
  std::printf("pygif: %d of %d cases match\n", passed, total);
  // More than 80 cases must run, so a partly present corpus does not pass quietly.
  EXPECT_GT(total, 80);
}

// peterdn cases where our decoder decides otherwise.
const std::map<std::string, const char*> kPeterdnDifferent = {
    {"animated_transparent_frame_restoreprev_loop", "disposal to previous is treated like disposal to background"},
    {"animated_transparent_restoreprev_loop", "disposal to previous is treated like disposal to background"},
};

// Each .gif directly in the folder is a case. Its reference frames are PNGs under frames/, and the
// file name says whether a loop extension is expected.
TEST(GifCorpus, PeterdnSuite) {
  const TDocContext context;
  fs::path dir = Corpus("gif-peterdn-test-suite/gifs");
  SKIP_WITHOUT_CORPUS(dir);
  int total = 0, passed = 0;
  for (const fs::path& file : FilesIn(dir, ".gif")) {
    // Only files directly in the folder are cases. Files further down, such as the reference PNGs,
    // are skipped.
    if (file.parent_path() != dir) continue;
    std::string name = file.stem().string();
    SCOPED_TRACE(name);
    ++total;
    std::vector<fs::path> expectedFrames;
    // A single-frame reference "<name>.png" comes first, then "<name>-0.png", "<name>-1.png" and
    // so on, up to the first missing number.
    if (fs::exists(dir / "frames" / (name + ".png"))) expectedFrames.push_back(dir / "frames" / (name + ".png"));
    for (int k = 0; fs::exists(dir / "frames" / (name + "-" + std::to_string(k) + ".png")); ++k)
      expectedFrames.push_back(dir / "frames" / (name + "-" + std::to_string(k) + ".png"));
    bool nonAnimated = true;
    auto gif = TGIFImage::CreateAGifFromStream(context, nonAnimated, ReadFile(file));
    // The first failed check sets why. A name containing "noloop" must have no loop count (below
    // 0), and one containing "_loop" must have one; "_noloop" does not contain "_loop".
    std::string why;
    if (!gif) why = "no image";
    else if (gif->NumFrames() != int(expectedFrames.size())) why = "frame count";
    else if (name.find("noloop") != std::string::npos && gif->LoopCount() >= 0) why = "loop extension";
    else if (name.find("_loop") != std::string::npos && gif->LoopCount() < 0) why = "no loop extension";
    // Stops at the first differing frame, because why is then non-empty. An unreadable reference
    // PNG aborts the whole test through ASSERT_TRUE.
    for (std::size_t k = 0; why.empty() && k < expectedFrames.size(); ++k) {
      TBitmap png;
      ASSERT_TRUE(DecodePng(ReadFile(expectedFrames[k]), png));
      const ThtBitmap& strip = gif->StripBitmap();
      int w = gif->Width(), h = gif->Height();
      TRgba actual = ToRgba(strip, strip.htMask.Empty() ? nullptr : &strip.htMask, TRect{int(k) * w, 0, int(k + 1) * w, h});
      // Frames are numbered from 0 in this message, unlike the pygif messages, which count from 1.
      if (!SameRgba(actual, ToRgba(png), &why)) why = "frame " + std::to_string(k) + ": " + why;
    }
    if (why.empty()) ++passed;
    auto known = kPeterdnDifferent.find(name);
    // As with pygif, listed files must keep differing and all others must match.
    if (known == kPeterdnDifferent.end()) EXPECT_EQ(why, "");
    else EXPECT_NE(why, "") << "now matches; remove it from the list";
  }
  std::printf("peterdn: %d of %d files match\n", passed, total);
  // More than 10 files must be present for the suite to count.
  EXPECT_GT(total, 10);
}

// Robustness: every file decodes or is refused; nothing crashes (the sanitizer build checks
// memory). Decoded images must be sane.
TEST(GifCorpus, RobustnessFoldersNeverCrash) {
  const TDocContext context;
  // Each folder is optional and skipped alone when absent; the test is skipped only when neither
  // gives a file.
  const char* dirs[] = {"gif-libnsgif-tests", "afl-testcases-gif-bmp-jpeg/afl-testcases/gif"};
  int files = 0, decoded = 0;
  for (const char* sub : dirs) {
    fs::path dir = Corpus(sub);
    if (!fs::is_directory(dir)) continue;
    // Every file is tried whatever its extension, since the fuzzing seeds need not be named .gif.
    for (const fs::path& file : FilesIn(dir)) {
      bool nonAnimated = true;
      auto gif = TGIFImage::CreateAGifFromStream(context, nonAnimated, ReadFile(file));
      ++files;
      if (!gif) continue;
      ++decoded;
      // A decoded file must have a strip as wide as all its frames side by side: 3 frames on a
      // 5-pixel screen give 15.
      EXPECT_EQ(gif->StripBitmap().Width(), gif->Width() * gif->NumFrames()) << file;
      // nonAnimated must come back true exactly when there is one frame.
      EXPECT_EQ(gif->NumFrames() == 1, nonAnimated) << file;
    }
  }
  // Skipping only after both loops lets one present folder run without the other.
  if (files == 0) GTEST_SKIP() << "robustness corpora not present";
  std::printf("GIF robustness: %d files, %d decoded, none crashed\n", files, decoded);
}

}  // namespace
