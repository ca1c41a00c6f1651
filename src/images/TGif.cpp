/*
 * Decodes a GIF held in memory into colour tables, image descriptors with pixel indices, and
 * extensions, then composes the frames into one strip bitmap. LoadFromStream reads the header and
 * screen descriptor, then loops over blocks: image separators go to ReadImageDescriptor, which
 * reads the frame's table and calls ReadImageData and DecodeLZW; extension introducers go to
 * ReadExtension, whose results gather in FExtension until the next image takes them. All reads
 * throw EGifError at the end of input, and every error passes through GifError, which also records
 * its code and text program-wide. GetStripBitmap draws frame k over a copy of cell k-1.
 */
#include "images/TGif.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "platform/BitmapReader.h"

namespace engine {

int GIF_ErrorCode = 0;
std::string GIF_ErrorString;

namespace {

// Indexed by error code, so the entries must stay in the order of the GifErr constants; e.g.
// GifErrEndOfFile (24) gives "Unexpected end of file".
constexpr const char* kGifErrorTexts[] = {
    "no error",
    "Invalid GIF Signature Code",
    "No Local or Global Color Table for Image",
    "Unknown Graphics Extension Type",
    "Unknown Graphics Operation Code",
    "Invalid Extension Block Size",
    "[special message]",
    "Invalid Extension Block Terminator",
    "Invalid Integer Size",
    "No GIF Terminator Found",
    "Extension Block Out-Of-Order With Image Data",
    "Invalid Image Descriptor Index",
    "Invalid LZW Code Size",
    "Invalid LZW Data Format",
    "LZW Code Overflow",
    "Value Out Of Range",
    "NIL Pointer assigned",
    "Invalid Color Table Size",
    "No Image Description",
    "Invalid Bitmap Image",
    "Invalid Color Table Index",
    "Invalid Interlace Pass",
    "Invalid Bitmap",
    "Too Many Colors In Bitmap",
    "Unexpected end of file",
    "Animated GIF too large",
    "Zero width or height",
    "next message",
};

// A non-empty special text replaces the table text; fatal marks limit overruns, which
// LoadFromStream passes on instead of ending the parse quietly.
[[noreturn]] void GifError(int code, const std::string& special = {}, bool fatal = false) {
  std::string text = special.empty() ? GifErrorText(code) : special;
  GIF_ErrorCode = code;
  GIF_ErrorString = text;
  throw EGifError(code, text, fatal);
}

}  // namespace

std::string GifErrorText(int code) {
  // Codes outside the table give an empty string.
  if (code < 0 || code >= int(std::size(kGifErrorTexts))) return {};
  return kGifErrorTexts[code];
}

EGifError::EGifError(int code, const std::string& text, bool fatal)
    : std::runtime_error("TGif: " + text), Code(code), Fatal(fatal) {}

std::uint8_t TGif::ReadByte() {
  // Every read past the input raises GifErrEndOfFile; this is how a truncated file ends the parse.
  if (FPos >= FIOStream.size()) GifError(GifErrEndOfFile);
  return static_cast<std::uint8_t>(FIOStream[FPos++]);
}

// Little-endian: the low byte comes first, e.g. bytes 0x40 0x01 give 320.
int TGif::ReadInt(int size) {
  if (size == 1) return ReadByte();
  if (size == 2) {
    int lo = ReadByte();
    return lo | (ReadByte() << 8);
  }
  // Only sizes 1 and 2 are read; any other size throws, as GifError never returns.
  GifError(GifErrIntegerSize);
}

void TGif::ReadBytes(std::string& out, std::size_t n) {
  // The bytes left are checked before copying, so short input throws instead of yielding fewer
  // than n bytes.
  if (FIOStream.size() - FPos < n) GifError(GifErrEndOfFile);
  out.assign(FIOStream.substr(FPos, n));
  FPos += n;
}

// Data sub-blocks up to the zero-size terminator; kept in list when one is given.
void TGif::ReadDataBlocks(std::vector<TGifDataBlock>* list) {
  for (;;) {
    // Each sub-block is a size byte followed by that many bytes; a size of 0 ends the sequence.
    std::uint8_t size = ReadByte();
    if (size == 0) return;
    TGifDataBlock block;
    block.rSize = size;
    ReadBytes(block.rData, size);
    if (list) list->push_back(std::move(block));
  }
}

// Returns the new table's index in FColorTableList, or -1 for a size below 1; callers pass 1 <<
// (n+1), which is 2 to 256 and fits rColors.
int TGif::ReadColorTable(int size) {
  if (size < 1) return -1;
  TGifColorTable table;
  table.rSize = size;
  // All 3*size bytes are checked first, so a truncated table throws before any of it is stored.
  if (FIOStream.size() - FPos < std::size_t(size) * 3) GifError(GifErrEndOfFile);
  for (int i = 0; i < size; ++i) {
    unsigned r = ReadByte(), g = ReadByte(), b = ReadByte();
    // E.g. red 255, green 128, blue 0 gives 255 + 32768 = 33023.
    table.rColors[i] = r + g * 256 + b * 65536;
  }
  FColorTableList.push_back(table);
  return static_cast<int>(FColorTableList.size()) - 1;
}

void TGif::LoadFromStream(std::string_view stream) {
  *this = TGif();
  GIF_ErrorCode = 0;
  GIF_ErrorString = GifErrorText(0);
  // Only a view: the caller's bytes must stay alive until LoadFromStream returns, and the view is
  // cleared at the end.
  FIOStream = stream;

  ReadBytes(FSignature, 6);
  std::string upper = FSignature;
  // The comparison is made on an upper-cased copy, so lower-case signatures pass too.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (upper != "GIF87A" && upper != "GIF89A") GifError(GifErrSignature);

  TGifScreenDescriptor& s = FScreenDescriptor;
  s.rWidth = ReadInt(2);
  s.rHeight = ReadInt(2);
  int packed = ReadByte();
  s.rGlobalColorValid = (packed & 0x80) != 0;
  // Packed byte: bit 7 global table present, bits 4-6 colour resolution minus 1, bit 3 sorted,
  // bits 0-2 table size as 2^(n+1); e.g. 0xF7 gives a 256-entry global table.
  s.rColorResolution = ((packed >> 4) & 7) + 1;
  s.rSorted = (packed & 0x08) != 0;
  s.rGlobalColorSize = 1 << ((packed & 7) + 1);
  s.rBackgroundIndex = ReadByte();
  s.rAspectRatio = ReadByte();
  // Checked before any table or pixel buffer is allocated, and fatal, so it is never reduced to a
  // partial load.
  if (std::int64_t(s.rWidth) * s.rHeight > MaxImagePixels) GifError(GifErrTooLarge, {}, true);
  if (s.rGlobalColorValid) s.rGlobalColorTable = ReadColorTable(s.rGlobalColorSize);

  for (bool done = false; !done;) {
    // Input that runs out reads as 0, which ends the loop like a trailer, so a file without a
    // trailer still loads.
    std::uint8_t b = FPos < FIOStream.size() ? static_cast<std::uint8_t>(FIOStream[FPos++]) : 0;
    try {
      if (b == 0 || b == GifTrailer) done = true;
      else if (b == GifImageSeparator) ReadImageDescriptor();
      else if (b == GifExtensionIntroducer) ReadExtension();
      else GifError(GifErrUnknownOpCode);
    } catch (const EGifError& e) {
      // An error in a later block keeps the frames read so far; with no frame yet, or for a limit,
      // it reaches the caller.
      if (e.Fatal || FImageDescriptorList.empty()) throw;
      done = true;
    }
  }
  // A frame whose data was cut off has no pixels: it is dropped.
  std::erase_if(FImageDescriptorList, [](const TGifImageDescriptor& d) { return !d.rComplete; });
  // Renumbers after the drop so rIndex matches each descriptor's position again.
  for (std::size_t i = 0; i < FImageDescriptorList.size(); ++i) FImageDescriptorList[i].rIndex = static_cast<int>(i);
  // The scratch buffers and the view are released; the descriptors own their pixels.
  FDataStream.clear();
  FExtension.clear();
  FIOStream = {};
  // Even a parse that ended cleanly fails when no complete frame remains.
  if (FImageDescriptorList.empty()) GifError(GifErrNoImage);
}

void TGif::ReadImageDescriptor() {
  // The frame count is capped before a new descriptor is added.
  if (FImageDescriptorList.size() >= std::size_t(GifMaxFrames)) GifError(GifErrTooLarge, {}, true);
  FImageDescriptorList.emplace_back();
  TGifImageDescriptor& d = FImageDescriptorList.back();
  d.rIndex = static_cast<int>(FImageDescriptorList.size()) - 1;
  // Extensions read since the previous image belong to this one; clearing after the move leaves an
  // empty list for the next image.
  d.rExtensionList = std::move(FExtension);
  FExtension.clear();
  d.rLeft = ReadInt(2);
  d.rTop = ReadInt(2);
  d.rWidth = ReadInt(2);
  d.rHeight = ReadInt(2);
  // A frame taller than the screen is cut to the screen's height; its width is clipped only when
  // the strip is composed.
  if (d.rHeight > FScreenDescriptor.rHeight) d.rHeight = FScreenDescriptor.rHeight;
  int packed = ReadByte();
  d.rLocalColorValid = (packed & 0x80) != 0;
  d.rInterlaced = (packed & 0x40) != 0;
  d.rSorted = (packed & 0x20) != 0;
  d.rLocalColorSize = 1 << ((packed & 7) + 1);
  if (d.rLocalColorValid) d.rLocalColorTable = ReadColorTable(d.rLocalColorSize);
  else d.rLocalColorTable = FScreenDescriptor.rGlobalColorTable;
  if (d.rLocalColorTable < 0) GifError(GifErrNoColorTable);
  ReadImageData(d);
}

void TGif::ReadImageData(TGifImageDescriptor& d) {
  FDataStream.clear();
  d.rLZWSize = ReadByte();
  for (;;) {
    std::uint8_t size = ReadByte();
    if (size == 0) break;
    // A short sub-block moves FPos to the end, so the outer loop also stops there.
    if (FIOStream.size() - FPos < size) {
      FPos = FIOStream.size();
      GifError(GifErrEndOfFile);
    }
    FDataStream.append(FIOStream.substr(FPos, size));
    FPos += size;
  }
  // Computed in 64 bits: 65535 * 65535 overflows int.
  d.rPixelCount = std::int64_t(d.rWidth) * d.rHeight;
  // Non-fatal: after earlier frames the parse just ends, and this incomplete frame is dropped.
  if (d.rPixelCount == 0) GifError(GifErrZeroSize);
  if (d.rPixelCount > MaxImagePixels || FDecodedBytes + d.rPixelCount > GifMaxDecodedBytes)
    GifError(GifErrTooLarge, {}, true);
  // The running total over all frames is checked and updated before the buffer is allocated.
  FDecodedBytes += d.rPixelCount;
  // Zero-filled, so pixels the data never reaches keep colour index 0.
  d.rPixelList.assign(std::size_t(d.rPixelCount), 0);
  DecodeLZW(d);
  d.rComplete = true;
}

// LZW decompression as the GIF89a format defines it. The code table keeps, for each code, the
// code it extends, its last byte, its first byte and its length, so that a code's string is
// written straight into the pixel buffer from its end.
void TGif::DecodeLZW(TGifImageDescriptor& d) {
  // Codes are at most 12 bits, so the start size must be at most 11; e.g. size 8 gives clear code
  // 256, end code 257 and first new code 258.
  if (d.rLZWSize > 11) GifError(GifErrLZWCodeSize);
  const int clearCode = 1 << d.rLZWSize;
  const int endCode = clearCode + 1;
  std::array<std::uint16_t, 4096> prefix{};
  std::array<std::uint8_t, 4096> suffix{};
  std::array<std::uint8_t, 4096> first{};
  std::array<std::uint16_t, 4096> length{};
  // Root codes stand for their own byte, with length 1.
  for (int c = 0; c < clearCode && c < 4096; ++c) {
    suffix[c] = first[c] = static_cast<std::uint8_t>(c);
    length[c] = 1;
  }

  std::uint8_t* out = d.rPixelList.data();
  const std::int64_t count = d.rPixelCount;
  std::int64_t pos = 0;
  int codeSize = d.rLZWSize + 1;
  int nextCode = clearCode + 2;
  int prev = -1;
  const auto* data = reinterpret_cast<const std::uint8_t*>(FDataStream.data());
  const std::size_t dataSize = FDataStream.size();
  std::size_t byte = 0;
  std::uint32_t bits = 0;
  int bitCount = 0;

  // Writes the string of code at pos (what does not fit in the buffer is dropped).
  auto emit = [&](int code) {
    int len = length[code];
    std::int64_t end = pos + len;
    int c = code;
    // Follows prefix links from the code's last byte backwards, so no temporary string is built;
    // positions past count are skipped but still advance pos.
    for (std::int64_t i = end - 1; i >= pos; --i) {
      if (i < count) out[i] = suffix[c];
      c = prefix[c];
    }
    pos = end;
  };

  while (pos < count) {
    while (bitCount < codeSize && byte < dataSize) {
      // Codes are packed low bit first: each new byte goes above the bits still held.
      bits |= std::uint32_t(data[byte++]) << bitCount;
      bitCount += 8;
    }
    if (bitCount < codeSize) break;  // the data is exhausted
    int code = static_cast<int>(bits & ((1u << codeSize) - 1));
    bits >>= codeSize;
    bitCount -= codeSize;

    if (code == clearCode) {
      codeSize = d.rLZWSize + 1;
      nextCode = clearCode + 2;
      prev = -1;
      continue;
    }
    if (code == endCode) break;
    if (prev < 0) {
      if (code >= nextCode) code = 0;  // an undefined code right after a clear counts as 0
      emit(code);
      prev = code;
      continue;
    }
    // Known code: the new entry is prev's string plus the first byte of code's string.
    if (code < nextCode) {
      if (nextCode < 4096) {
        prefix[nextCode] = static_cast<std::uint16_t>(prev);
        suffix[nextCode] = first[code];
        first[nextCode] = first[prev];
        length[nextCode] = static_cast<std::uint16_t>(length[prev] + 1);
        ++nextCode;
      }
      emit(code);
    } else if (code == nextCode && nextCode < 4096) {
      prefix[nextCode] = static_cast<std::uint16_t>(prev);
      suffix[nextCode] = first[prev];
      first[nextCode] = first[prev];
      length[nextCode] = static_cast<std::uint16_t>(length[prev] + 1);
      ++nextCode;
      emit(code);
    } else {
      // A code beyond the next one to be defined cannot be decoded.
      GifError(GifErrLZWData);
    }
    // The width grows once the table fills it, e.g. from 9 to 10 bits when nextCode reaches 512.
    // It stops at 12 bits, and a full table of 4096 takes no new entries until a clear code.
    if (nextCode == (1 << codeSize) && codeSize < 12) ++codeSize;
    prev = code;
  }

  if (d.rInterlaced && d.rHeight > 1) {
    // Rows arrived in the four passes (0, 8, 16...; 4, 12...; 2, 6...; 1, 3...).
    std::vector<std::uint8_t> ordered(d.rPixelList.size());
    // The i-th stored row goes to the i-th y across the passes; e.g. height 10: rows 0-1 go to y 0
    // and 8, row 2 to y 4, rows 3-4 to y 2 and 6, rows 5-9 to y 1, 3, 5, 7, 9.
    const int starts[4] = {0, 4, 2, 1};
    const int steps[4] = {8, 8, 4, 2};
    const std::size_t w = std::size_t(d.rWidth);
    int row = 0;
    for (int pass = 0; pass < 4; ++pass)
      for (int y = starts[pass]; y < d.rHeight; y += steps[pass], ++row)
        std::memcpy(ordered.data() + std::size_t(y) * w, d.rPixelList.data() + std::size_t(row) * w, w);
    d.rPixelList = std::move(ordered);
  }
}

void TGif::ReadExtension() {
  TGifExtension e;
  e.rLabel = ReadByte();
  switch (e.rLabel) {
    case GifLabelGraphic: {
      e.rBlockSize = ReadByte();
      // The graphic control block is 4 bytes (packed, 2-byte delay, transparent index) followed by
      // a 0 terminator.
      if (e.rBlockSize != 4) GifError(GifErrBlockSize);
      int packed = ReadByte();
      // Packed bits 2-4 disposal, bit 1 user input, bit 0 transparent colour present.
      e.rDisposal = (packed >> 2) & 7;
      e.rUserInputValid = (packed & 2) != 0;
      e.rTransparentValid = (packed & 1) != 0;
      e.rDelayTime = ReadInt(2);
      e.rTransparentIndex = ReadByte();
      if (ReadByte() != 0) GifError(GifErrTerminator);
      break;
    }
    case GifLabelComment:
      ReadDataBlocks(&e.rDataBlockList);
      break;
    case GifLabelPlainText:
      e.rBlockSize = ReadByte();
      if (e.rBlockSize != 12) GifError(GifErrBlockSize);
      e.rGridLeft = ReadInt(2);
      e.rGridTop = ReadInt(2);
      e.rGridWidth = ReadInt(2);
      e.rGridHeight = ReadInt(2);
      e.rCellWidth = ReadByte();
      e.rCellHeight = ReadByte();
      e.rForegroundIndex = ReadByte();
      e.rBackgroundIndex = ReadByte();
      ReadDataBlocks(&e.rDataBlockList);
      break;
    case GifLabelApplication: {
      e.rBlockSize = ReadByte();
      // An 11-byte header holds an 8-byte identifier and a 3-byte authentication code; a header of
      // any other size is skipped.
      if (e.rBlockSize == 11) {
        ReadBytes(e.rIdentifier, 8);
        ReadBytes(e.rAuthentication, 3);
        ReadDataBlocks(&e.rDataBlockList);
        // The loop count is the little-endian value in bytes 1 and 2 of the first 3-byte
        // sub-block; byte 0 is not read. E.g. 1, 5, 0 gives 5; 1, 0, 0 gives 0.
        if (e.rIdentifier == "NETSCAPE" && !e.rDataBlockList.empty() && e.rDataBlockList[0].rSize == 3) {
          const std::string& b = e.rDataBlockList[0].rData;
          FLoopCount = static_cast<std::uint8_t>(b[1]) + 256 * static_cast<std::uint8_t>(b[2]);
        }
      } else {
        std::string skipped;
        ReadBytes(skipped, std::size_t(e.rBlockSize));
        ReadDataBlocks(&e.rDataBlockList);
      }
      break;
    }
    default:
      // An extension of a kind the decoder does not know is passed over by its sub-block
      // sizes, as the format asks of decoders; it belongs to no image.
      ReadDataBlocks(nullptr);
      return;
  }
  // Kept until the next image descriptor takes it.
  FExtension.push_back(std::move(e));
}

const TGifImageDescriptor& TGif::Image(int I) const {
  if (I < 0 || I >= ImageCount()) GifError(GifErrRange);
  return FImageDescriptorList[I];
}

namespace {
const TGifExtension* GraphicControl(const TGifImageDescriptor& d) {
  // Only the first graphic control extension of a frame counts.
  for (const auto& e : d.rExtensionList)
    if (e.rLabel == GifLabelGraphic) return &e;
  return nullptr;
}
}  // namespace

int TGif::ImageDelay(int I) const {
  const TGifExtension* g = GraphicControl(Image(I));
  // A missing or zero delay becomes 1.
  return g && g->rDelayTime > 0 ? g->rDelayTime : 1;
}

int TGif::ImageDisposal(int I) const {
  const TGifExtension* g = GraphicControl(Image(I));
  // Only the low two bits are kept, so disposal values 4-7 fall onto 0-3, e.g. 6 gives 2.
  return g ? (g->rDisposal & 3) : 0;
}

int TGif::TransparentIndex(int I) const {
  const TGifExtension* g = GraphicControl(Image(I));
  return g && g->rTransparentValid ? g->rTransparentIndex : -1;
}

bool TGif::Transparent() const {
  // One transparent frame is enough to give the whole strip a mask.
  for (int i = 0; i < ImageCount(); ++i)
    if (TransparentIndex(i) >= 0) return true;
  return false;
}

TBitmap TGif::GetStripBitmap(TBitmap& mask) const {
  mask.Clear();
  const int W = Width(), H = Height(), N = ImageCount();
  const bool transparent = Transparent();
  if (W == 0 || H == 0) GifError(GifErrZeroSize);
  // The strip as a 24-bit device-independent bitmap would be this big; keep the original cap
  // (200,000,000 bytes, half that with a mask) and our own on the memory really used.
  std::int64_t rowSize = (std::int64_t(W) * 3 * N + 3) / 4 * 4;
  std::int64_t fileSize = std::int64_t(H) * rowSize + 54;
  // E.g. W 100, N 10, H 50: rowSize 3000, fileSize 150054, pixels 50000, bytes 200000, or 250000
  // with a mask.
  std::int64_t pixels = std::int64_t(W) * N * H;
  std::int64_t bytes = pixels * 4 + (transparent ? pixels : 0);
  // W * N above INT32_MAX would not fit the int width passed to SetSize.
  if (fileSize > (transparent ? 100000000 : 200000000) || bytes > GifMaxStripBytes || std::int64_t(W) * N > INT32_MAX)
    GifError(GifErrTooLarge, {}, true);

  TBitmap strip;
  if (!strip.SetSize(W * N, H, TPixelFormat::pf24bit)) GifError(GifErrTooLarge, {}, true);
  if (transparent) {
    if (!mask.SetSize(W * N, H, TPixelFormat::pf1bit)) GifError(GifErrTooLarge, {}, true);
    // The mask starts fully set (transparent); drawn pixels clear it.
    for (int y = 0; y < H; ++y) std::fill_n(mask.Line8(y), W * N, std::uint8_t(1));
  }

  std::array<std::uint32_t, 256> argb{};
  for (int k = 0; k < N; ++k) {
    const TGifImageDescriptor& d = FImageDescriptorList[k];
    // rLocalColorTable holds the global table's index when the frame has no table of its own, and
    // ReadImageDescriptor rejected -1.
    const TGifColorTable& table = FColorTableList[d.rLocalColorTable];
    for (int i = 0; i < 256; ++i) {
      std::uint32_t c = table.rColors[i];
      argb[i] = ColorToARGB(c);
    }
    const int T = TransparentIndex(k);
    const int cell = k * W;
    // Clips the frame to the screen; a frame starting past the right or bottom edge draws nothing.
    const int visibleW = std::max(0, std::min(d.rWidth, W - d.rLeft));
    const int visibleH = std::max(0, std::min(d.rHeight, H - d.rTop));
    for (int r = 0; r < visibleH; ++r) {
      const std::uint8_t* src = d.rPixelList.data() + std::size_t(r) * d.rWidth;
      std::uint32_t* dst = strip.Line32(d.rTop + r) + cell + d.rLeft;
      std::uint8_t* m = transparent ? mask.Line8(d.rTop + r) + cell + d.rLeft : nullptr;
      for (int c = 0; c < visibleW; ++c) {
        int index = src[c];
        // A transparent pixel is painted and masked only in the first frame; in later frames it
        // leaves what was copied in from the previous cell.
        if (index == T) {
          if (k == 0) {
            dst[c] = 0xFF000000u;
            if (m) m[c] = 1;
          }
        } else {
          dst[c] = argb[index];
          if (m) m[c] = 0;
        }
      }
    }
    if (k + 1 < N) {
      for (int y = 0; y < H; ++y) {
        // Before frame k+1 is drawn, its cell starts as a copy of cell k, pixels and mask, so each
        // cell shows the picture built so far.
        std::memcpy(strip.Line32(y) + cell + W, strip.Line32(y) + cell, std::size_t(W) * 4);
        if (transparent) std::memcpy(mask.Line8(y) + cell + W, mask.Line8(y) + cell, std::size_t(W));
      }
      int disposal = ImageDisposal(k);
      // With a mask, disposal 2 or 3 of frame k masks its area in the next cell; without one, the
      // copied pixels stay.
      if (transparent && (disposal == 2 || disposal == 3)) {
        // NB: disposal 3 (to previous) is treated like 2: the area is masked out.
        for (int r = 0; r < visibleH; ++r)
          std::fill_n(mask.Line8(d.rTop + r) + cell + W + d.rLeft, visibleW, std::uint8_t(1));
      }
    }
  }
  return strip;
}

}  // namespace engine
