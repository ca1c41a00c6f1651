// Decoding speed of the image code next to Qt's own readers on the same data, in megapixels
// per second: a 4000x3000 JPEG, PNG and BMP and a 200-frame animated GIF (320x240 frames).
// The pictures are made at start-up (a smooth gradient with some noise, so that compression
// has work to do); JPEG and BMP are written by Qt, PNG by our libpng writer, the GIF by a
// literal-code LZW writer below.

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <cstdlib>
#include <random>

#include "images/ImageCodecs.h"
#include "images/TGIFImage.h"
#include "platform/BitmapReader.h"
#include "platform/qt/QtBitmapReader.h"
#include "platform/qt/QtCanvas.h"

namespace {

using namespace engine;

constexpr int W = 4000, H = 3000;
constexpr int GifW = 320, GifH = 240, GifFrames = 200;

QImage MakePicture() {
  QImage image(W, H, QImage::Format_RGB32);
  // A fixed seed, so the picture, and therefore every encoded file, is the same on every run.
  std::mt19937 rng(7);
  for (int y = 0; y < H; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < W; ++x)
      row[x] = qRgb((x * 255 / W + int(rng() % 16)) & 0xFF, (y * 255 / H) & 0xFF, ((x + y) / 28 + int(rng() % 8)) & 0xFF);
  }
  return image;
}

QByteArray Save(const QImage& image, const char* format) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  // Writes the image at quality 90.
  image.save(&buffer, format, 90);
  return bytes;
}

// 8-bit frames as 9-bit literal codes with a clear code every 250 codes (so the code width
// never grows): valid, if poorly compressed, GIF data.
std::string MakeGif() {
  std::string g = "GIF89a";
  // Writes a 16-bit value, low byte first.
  auto word = [&](int v) { g += char(v & 0xFF); g += char(v >> 8); };
  word(GifW);
  word(GifH);
  g += char(0xF7);  // global table of 256 colours
  g += '\0';
  g += '\0';
  // A 256-entry colour table of three bytes each, with every channel a simple function of the
  // index.
  for (int i = 0; i < 256; ++i) { g += char(i); g += char(255 - i); g += char(i * 7); }
  g += "\x21\xFF\x0BNETSCAPE2.0\x03\x01";
  word(0);
  g += '\0';
  for (int f = 0; f < GifFrames; ++f) {
    g += "\x21\xF9\x04";
    g += char(1 << 2);
    word(5);
    g += '\0';
    g += '\0';
    g += char(0x2C);
    word(0); word(0); word(GifW); word(GifH);
    g += '\0';
    g += char(8);
    std::string data;
    std::uint32_t acc = 0;
    int bits = 0;
    // Packs each 9-bit code into the bit accumulator above the bits already waiting, and writes
    // out whole bytes as they fill. After the first code, one byte is written and 1 bit is held
    // back; after the second, 10 bits are waiting.
    auto put = [&](int code) {
      acc |= std::uint32_t(code) << bits;
      bits += 9;
      while (bits >= 8) { data += char(acc & 0xFF); acc >>= 8; bits -= 8; }
    };
    for (int i = 0; i < GifW * GifH; ++i) {
      // The clear code 256 at every 250th pixel, starting with pixel 0.
      if (i % 250 == 0) put(256);
      // A diagonal pattern shifted by the frame number, so each frame differs from the one before.
      put((i % GifW + i / GifW + f) & 0xFF);
    }
    // The end code 257; any leftover bits then go out as one final partial byte.
    put(257);
    if (bits > 0) data += char(acc & 0xFF);
    // Splits the code data into chunks of at most 255 bytes, each preceded by its length, with a
    // zero byte after the last chunk.
    for (std::size_t i = 0; i < data.size(); i += 255) {
      std::size_t n = std::min<std::size_t>(255, data.size() - i);
      g += char(n);
      g += data.substr(i, n);
    }
    g += '\0';
  }
  g += ';';
  return g;
}

struct TInputs {
  QByteArray jpeg, bmp;
  std::string png, gif;
  TInputs() {
    QImage picture = MakePicture();
    jpeg = Save(picture, "JPG");
    bmp = Save(picture, "BMP");
    EncodePng(FromQImage(picture), nullptr, png);
    gif = MakeGif();
  }
};

// Built once on first use; main calls this before any benchmark runs, so generating the data is
// never timed.
const TInputs& Inputs() {
  static TInputs inputs;
  return inputs;
}

// Wraps the array's bytes as a view for the decoders that take string_view.
std::string_view View(const QByteArray& b) { return std::string_view(b.constData(), std::size_t(b.size())); }

void SetRate(benchmark::State& state, double pixels) {
  // Because the counter is an iteration-invariant rate, the library multiplies it by the iteration
  // count and divides by the elapsed time, which yields megapixels per second.
  state.counters["MP/s"] = benchmark::Counter(pixels / 1e6, benchmark::Counter::kIsIterationInvariantRate);
}

void Ours_Jpeg(benchmark::State& state) {
  for (auto _ : state) {
    TBitmap bmp;
    if (!DecodeJpeg(View(Inputs().jpeg), bmp)) state.SkipWithError("decode failed");
  }
  SetRate(state, double(W) * H);
}
void Ours_Png(benchmark::State& state) {
  for (auto _ : state) {
    TBitmap bmp;
    if (!DecodePng(Inputs().png, bmp)) state.SkipWithError("decode failed");
  }
  SetRate(state, double(W) * H);
}
void Ours_Bmp(benchmark::State& state) {
  // Called before the timed loop, so its set-up cost is left out of the measurement.
  UseQtBitmapReader();
  for (auto _ : state) {
    TBitmap bmp;
    if (!DecodeBmp(View(Inputs().bmp), bmp)) state.SkipWithError("decode failed");
  }
  SetRate(state, double(W) * H);
}
void Ours_Gif200(benchmark::State& state) {
  const TDocContext context;
  for (auto _ : state) {
    bool nonAnimated = true;
    if (!TGIFImage::CreateAGifFromStream(context, nonAnimated, Inputs().gif)) state.SkipWithError("decode failed");
  }
  SetRate(state, double(GifW) * GifH * GifFrames);
}

void QtDecode(benchmark::State& state, const QByteArray& bytes, const char* format, int frames, double pixels) {
  for (auto _ : state) {
    // Each pass gives Qt its own buffer and reader, so every iteration decodes from the start of
    // the data.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    QImageReader::setAllocationLimit(1024);
    int read = 0;
    // Reads at most `frames` images; touching bits() keeps each decode from being optimised away.
    // Reading fewer frames than expected marks the run as failed.
    for (QImage image; read < frames && reader.read(&image); ++read) benchmark::DoNotOptimize(image.bits());
    if (read != frames) state.SkipWithError("Qt decode failed");
  }
  SetRate(state, pixels);
}
void Qt_Jpeg(benchmark::State& state) { QtDecode(state, Inputs().jpeg, "jpg", 1, double(W) * H); }
void Qt_Png(benchmark::State& state) {
  // The std::string is turned into a QByteArray here, outside QtDecode's timed loop.
  QtDecode(state, QByteArray(Inputs().png.data(), qsizetype(Inputs().png.size())), "png", 1, double(W) * H);
}
void Qt_Bmp(benchmark::State& state) { QtDecode(state, Inputs().bmp, "bmp", 1, double(W) * H); }
void Qt_Gif200(benchmark::State& state) {
  QtDecode(state, QByteArray(Inputs().gif.data(), qsizetype(Inputs().gif.size())), "gif", GifFrames,
           double(GifW) * GifH * GifFrames);
}

BENCHMARK(Ours_Jpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(Qt_Jpeg)->Unit(benchmark::kMillisecond);
BENCHMARK(Ours_Png)->Unit(benchmark::kMillisecond);
BENCHMARK(Qt_Png)->Unit(benchmark::kMillisecond);
BENCHMARK(Ours_Bmp)->Unit(benchmark::kMillisecond);
BENCHMARK(Qt_Bmp)->Unit(benchmark::kMillisecond);
BENCHMARK(Ours_Gif200)->Unit(benchmark::kMillisecond);
BENCHMARK(Qt_Gif200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Runs without a display by selecting the offscreen platform, unless the environment already
  // chose one.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Inputs();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
