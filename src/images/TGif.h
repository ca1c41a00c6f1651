#pragma once
// The GIF decoder: reads a GIF87a or GIF89a file into colour tables, image descriptors with
// their pixels (colour indices) and extensions, and composes all frames into one wide strip
// in which cell k shows the picture as it looks after frame k.
//
// Limits on untrusted files (checked before anything is allocated):
//   - logical screen and each frame at most MaxImagePixels (32 megapixels);
//   - at most GifMaxFrames frames;
//   - the pixels of all frames together at most GifMaxDecodedBytes;
//   - the strip (4 bytes a pixel, plus one for the mask) at most GifMaxStripBytes.
// Going over a limit refuses the whole GIF. A frame whose data is cut off is dropped.

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Bitmap.h"

namespace engine {

inline constexpr std::uint8_t GifImageSeparator = 0x2C;
inline constexpr std::uint8_t GifExtensionIntroducer = 0x21;
inline constexpr std::uint8_t GifTrailer = 0x3B;
inline constexpr std::uint8_t GifLabelGraphic = 0xF9;
inline constexpr std::uint8_t GifLabelComment = 0xFE;
inline constexpr std::uint8_t GifLabelPlainText = 0x01;
inline constexpr std::uint8_t GifLabelApplication = 0xFF;

inline constexpr int GifMaxFrames = 10000;
inline constexpr std::int64_t GifMaxDecodedBytes = std::int64_t(256) * 1024 * 1024;
inline constexpr std::int64_t GifMaxStripBytes = std::int64_t(256) * 1024 * 1024;

// Error codes of the decoder (texts in GifErrorText).
inline constexpr int GifErrNone = 0, GifErrSignature = 1, GifErrNoColorTable = 2, GifErrUnknownOpCode = 4,
                     GifErrBlockSize = 5, GifErrSpecial = 6, GifErrTerminator = 7, GifErrIntegerSize = 8,
                     GifErrDescriptorIndex = 11, GifErrLZWCodeSize = 12, GifErrLZWData = 13, GifErrRange = 15,
                     GifErrNoImage = 18, GifErrInterlacePass = 21, GifErrEndOfFile = 24, GifErrTooLarge = 25,
                     GifErrZeroSize = 26;

// The text of a decoder error code ("" for an unknown code).
std::string GifErrorText(int code);

// Every decoder error: the message is "TGif: " and the text of the code (or a special text).
class EGifError : public std::runtime_error {
 public:
  EGifError(int code, const std::string& text, bool fatal);
  int Code;
  bool Fatal;  // a limit was exceeded: the whole GIF is refused, even after good frames
};

// The code and text of the last decoder error, program-wide (GUI thread only).
extern int GIF_ErrorCode;
extern std::string GIF_ErrorString;

struct TGifDataBlock {
  std::uint8_t rSize = 0;
  std::string rData;
};

struct TGifExtension {
  std::uint8_t rLabel = 0;
  int rBlockSize = 0;
  // graphic control (0xF9)
  int rDisposal = 0;
  bool rUserInputValid = false;
  bool rTransparentValid = false;
  int rDelayTime = 0;  // hundredths of a second
  int rTransparentIndex = 0;
  // plain text (0x01)
  int rGridLeft = 0, rGridTop = 0, rGridWidth = 0, rGridHeight = 0;
  int rCellWidth = 0, rCellHeight = 0, rForegroundIndex = 0, rBackgroundIndex = 0;
  // application (0xFF)
  std::string rIdentifier;
  std::string rAuthentication;
  // comment, plain text and application data
  std::vector<TGifDataBlock> rDataBlockList;
};

struct TGifColorTable {
  int rSize = 0;
  std::array<std::uint32_t, 256> rColors{};  // red + green * 256 + blue * 65536
};

struct TGifScreenDescriptor {
  int rWidth = 0;
  int rHeight = 0;
  bool rGlobalColorValid = false;
  int rColorResolution = 0;
  bool rSorted = false;
  int rGlobalColorSize = 0;
  int rBackgroundIndex = 0;
  int rAspectRatio = 0;
  int rGlobalColorTable = -1;
};

struct TGifImageDescriptor {
  int rIndex = 0;
  int rLeft = 0, rTop = 0, rWidth = 0, rHeight = 0;
  bool rLocalColorValid = false;
  bool rInterlaced = false;
  bool rSorted = false;
  int rLocalColorSize = 0;
  int rLocalColorTable = -1;
  int rLZWSize = 0;
  std::vector<TGifExtension> rExtensionList;
  std::vector<std::uint8_t> rPixelList;  // colour indices, rows top to bottom
  std::int64_t rPixelCount = 0;
  bool rComplete = false;  // its pixels were decoded
};

class TGif {
 public:
  // Reads a whole GIF; throws EGifError (and sets GIF_ErrorCode/GIF_ErrorString) on failure.
  void LoadFromStream(std::string_view stream);

  int ImageCount() const { return static_cast<int>(FImageDescriptorList.size()); }
  int Width() const { return FScreenDescriptor.rWidth; }
  int Height() const { return FScreenDescriptor.rHeight; }
  // True when any frame has a transparent colour.
  bool Transparent() const;
  // Frame values, I from 0.
  int ImageLeft(int I) const { return Image(I).rLeft; }
  int ImageTop(int I) const { return Image(I).rTop; }
  int ImageWidth(int I) const { return Image(I).rWidth; }
  int ImageHeight(int I) const { return Image(I).rHeight; }
  int ImageDelay(int I) const;      // hundredths of a second, at least 1
  int ImageDisposal(int I) const;   // 0..3
  int TransparentIndex(int I) const;  // -1 when the frame has none
  const TGifImageDescriptor& Image(int I) const;
  const TGifColorTable& ColorTable(int index) const { return FColorTableList.at(index); }
  const TGifScreenDescriptor& ScreenDescriptor() const { return FScreenDescriptor; }
  const std::string& Signature() const { return FSignature; }

  // Composes the frames side by side into a 24-bit strip of Width() * ImageCount() by Height()
  // pixels; when the GIF is transparent, mask receives the 1-bit mask strip (set = transparent),
  // otherwise it is left empty.
  TBitmap GetStripBitmap(TBitmap& mask) const;

  int FLoopCount = -1;  // from the NETSCAPE application extension; -1 when there is none

 private:
  // Reading the input (FIOStream is the caller's data, read in place during the load).
  std::uint8_t ReadByte();
  int ReadInt(int size);
  void ReadBytes(std::string& out, std::size_t n);
  void ReadDataBlocks(std::vector<TGifDataBlock>* list);
  int ReadColorTable(int size);
  void ReadImageDescriptor();
  void ReadExtension();
  void ReadImageData(TGifImageDescriptor& d);
  void DecodeLZW(TGifImageDescriptor& d);

  std::string_view FIOStream;
  std::size_t FPos = 0;
  std::string FDataStream;
  std::vector<TGifExtension> FExtension;
  std::string FSignature;
  TGifScreenDescriptor FScreenDescriptor;
  std::vector<TGifImageDescriptor> FImageDescriptorList;
  std::vector<TGifColorTable> FColorTableList;
  std::int64_t FDecodedBytes = 0;
};

}  // namespace engine
