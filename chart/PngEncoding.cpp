// SPDX-License-Identifier: MIT
#include "chart/PngEncoding.h"

#include <QImage>

#include <zlib.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace zenthra {

namespace {

void AppendBigEndian(QByteArray& out, uint32_t value) {
  out.append(static_cast<char>(value >> 24));
  out.append(static_cast<char>(value >> 16));
  out.append(static_cast<char>(value >> 8));
  out.append(static_cast<char>(value));
}

// A chunk: its length, type, data and the CRC of type and data.
void AppendChunk(QByteArray& out, const char (&type)[5], const char* data, size_t size) {
  AppendBigEndian(out, static_cast<uint32_t>(size));
  // Kept as an offset and not a pointer, since the appends below may reallocate the buffer.
  const qsizetype typeAt = out.size();
  out.append(type, 4);
  out.append(data, static_cast<qsizetype>(size));
  // The four extra bytes are the type: the CRC covers it, while the length written above does not.
  AppendBigEndian(out, Crc32Of(out.constData() + typeAt, size + 4));
}

constexpr int kFastestDeflate = 1;
// zlib's stream of a 32 KB window at level 1: its two header bytes (the method and window, the
// level's flag and the check bits), as deflateInit writes them.
constexpr uint8_t kZlibHeader[2] = {0x78, 0x01};
constexpr int kRawDeflateWindowBits = -15;
constexpr int kDeflateMemoryLevel = 8;  // deflateInit's
// The rows converted and handed to zlib at a time, and the compressed bytes taken from it at a
// time: both well within the caches.
constexpr size_t kBandBytes = 64 * 1024;
constexpr size_t kOutputPieceBytes = 64 * 1024;

// The largest run of bytes whose sums cannot overflow 32 bits before they are reduced (zlib's
// NMAX).
constexpr size_t kAdlerRun = 5552;
constexpr uint32_t kAdlerBase = 65521;

uint32_t AdlerScalar(const uint8_t* bytes, size_t size, uint32_t a, uint32_t b) {
  while (size > 0) {
    const size_t run = std::min(size, kAdlerRun);
    for (size_t i = 0; i < run; ++i) {
      a += bytes[i];
      b += a;
    }
    a %= kAdlerBase;
    b %= kAdlerBase;
    bytes += run;
    size -= run;
  }
  return b << 16 | a;
}

// A row's pixels as red, green and blue bytes; returns the end of the bytes written.
uint8_t* RowToRgb(const QRgb* line, size_t width, uint8_t* out) {
  for (size_t x = 0; x < width; ++x) {
    const QRgb p = line[x];
    *out++ = static_cast<uint8_t>(qRed(p));
    *out++ = static_cast<uint8_t>(qGreen(p));
    *out++ = static_cast<uint8_t>(qBlue(p));
  }
  return out;
}

#if defined(__x86_64__) || defined(__i386__)
// The same four pixels at a time by SSSE3's byte shuffle: a pixel's blue, green, red and alpha
// bytes in memory become its red, green and blue, 16 bytes read and 12 kept a step. The last
// steps leave room for the 16 bytes each store writes.
__attribute__((target("ssse3"))) uint8_t* RowToRgbSsse3(const QRgb* line, size_t width,
                                                         uint8_t* out) {
  const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
  size_t x = 0;
  for (; x + 6 <= width; x += 4) {
    const __m128i pixels = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line + x));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_shuffle_epi8(pixels, order));
    out += 12;
  }
  return RowToRgb(line + x, width - x, out);
}
#endif

using TRowToRgb = uint8_t* (*)(const QRgb*, size_t, uint8_t*);

TRowToRgb RowToRgbForThisProcessor() {
#if defined(__x86_64__) || defined(__i386__)
  if (__builtin_cpu_supports("ssse3")) return RowToRgbSsse3;
#endif
  return RowToRgb;
}

}  // namespace

uint32_t Adler32Of(const uint8_t* bytes, size_t size, uint32_t adler) {
  uint32_t a = adler & 0xFFFF;
  uint32_t b = adler >> 16;
#if defined(__SSE2__)
  // 16 bytes a step: their sum joins a, and b gains 16 times a before the step plus the bytes
  // weighted 16 down to 1. Runs of 5,536 bytes (346 steps) keep every sum within 32 bits: the
  // weighted sums of one run stay below 2^31 in each of the four lanes, as zlib's NMAX bound.
  constexpr size_t kStepsARun = 346;
  const __m128i zero = _mm_setzero_si128();
  const __m128i weightsHigh = _mm_setr_epi16(16, 15, 14, 13, 12, 11, 10, 9);
  const __m128i weightsLow = _mm_setr_epi16(8, 7, 6, 5, 4, 3, 2, 1);
  while (size >= 16) {
    const size_t steps = std::min(size / 16, kStepsARun);
    __m128i byteSums = zero;      // the bytes' sums, in two 64-bit lanes
    __m128i aBefore = zero;       // the sums of the bytes before each step, in 32-bit lanes
    __m128i weighted = zero;      // the bytes weighted by their place in their step
    for (size_t i = 0; i < steps; ++i) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * i));
      aBefore = _mm_add_epi32(aBefore, byteSums);
      byteSums = _mm_add_epi64(byteSums, _mm_sad_epu8(v, zero));
      weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpacklo_epi8(v, zero), weightsHigh));
      weighted = _mm_add_epi32(weighted, _mm_madd_epi16(_mm_unpackhi_epi8(v, zero), weightsLow));
    }
    alignas(16) uint32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), byteSums);
    const uint64_t runSum = static_cast<uint64_t>(lanes[0]) + lanes[2];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), aBefore);
    // aBefore holds the two 64-bit lanes' running totals, each of which fits 32 bits.
    const uint64_t before = static_cast<uint64_t>(lanes[0]) + lanes[2];
    _mm_store_si128(reinterpret_cast<__m128i*>(lanes), weighted);
    const uint64_t weights = static_cast<uint64_t>(lanes[0]) + lanes[1] + lanes[2] + lanes[3];
    b = static_cast<uint32_t>((b + static_cast<uint64_t>(a) * 16 * steps + 16 * before + weights) %
                              kAdlerBase);
    a = static_cast<uint32_t>((a + runSum) % kAdlerBase);
    bytes += 16 * steps;
    size -= 16 * steps;
  }
#endif
  return AdlerScalar(bytes, size, a, b);
}

uint32_t Crc32Of(const char* data, size_t size, uint32_t crc) {
  // zlib's CRC-32 is PNG's (the same polynomial, reflected, and the same complements), taken in
  // pieces zlib's length type holds.
  uLong c = crc;
  const auto* bytes = reinterpret_cast<const Bytef*>(data);
  while (size > 0) {
    const auto piece = static_cast<uInt>(std::min<size_t>(size, std::numeric_limits<uInt>::max()));
    c = crc32(c, bytes, piece);
    bytes += piece;
    size -= piece;
  }
  return static_cast<uint32_t>(c);
}

QByteArray FastPngOf(const QImage& source) {
  if (source.isNull()) return {};
  const QImage image = source.format() == QImage::Format_RGB32 ||
                               source.format() == QImage::Format_ARGB32
                           ? source
                           : source.convertToFormat(QImage::Format_RGB32);
  const auto width = static_cast<size_t>(image.width());
  const auto height = static_cast<size_t>(image.height());

  QByteArray png;
  png.append("\x89PNG\r\n\x1a\n", 8);
  std::array<char, 13> header{};
  const auto put = [&](size_t at, uint32_t v) {
    for (size_t i = 0; i < 4; ++i) header[at + i] = static_cast<char>(v >> (24 - 8 * i));
  };
  put(0, static_cast<uint32_t>(width));
  put(4, static_cast<uint32_t>(height));
  header[8] = 8;   // bits per sample
  header[9] = 2;   // colour type: RGB
  header[10] = 0;  // deflate
  header[11] = 0;  // the adaptive filters
  header[12] = 0;  // no interlace
  AppendChunk(png, "IHDR", header.data(), header.size());

  // The IDAT chunk's length and type, its data deflated behind them piece by piece: the rows
  // (a filter byte, 0 for none, then red, green and blue) a band at a time, so that neither the
  // whole rows nor a buffer of their size is made, only the compressed bytes. zlib's stream
  // does not depend on how its input is handed over, so it is the one stream of the whole rows.
  // zlib deflates the rows as a bare stream, and the zlib stream's header and its Adler-32 of the
  // rows are written here: the same bytes as deflateInit's stream, whose check zlib's own
  // Adler-32 takes a fifth of the encoding's time for.
  const qsizetype idatAt = png.size();
  png.append("\0\0\0\0IDAT", 8);
  png.append(reinterpret_cast<const char*>(kZlibHeader), sizeof kZlibHeader);
  z_stream zs{};
  if (deflateInit2(&zs, kFastestDeflate, Z_DEFLATED, kRawDeflateWindowBits, kDeflateMemoryLevel,
                   Z_DEFAULT_STRATEGY) != Z_OK) {
    return {};
  }
  // zlib's state is freed also when Qt runs out of memory for the bytes (std::bad_alloc).
  const std::unique_ptr<z_stream, int (*)(z_stream*)> ending(&zs, deflateEnd);
  const size_t rowBytes = 1 + 3 * width;
  const size_t bandRows = std::max<size_t>(1, kBandBytes / rowBytes);
  std::vector<uint8_t> band(rowBytes * std::min(bandRows, height));
  std::array<uint8_t, kOutputPieceBytes> piece{};
  bool failed = false;
  uint32_t adler = 1;
  const auto deflatePiece = [&](int flush) {
    do {
      zs.next_out = piece.data();
      zs.avail_out = static_cast<uInt>(piece.size());
      const int status = deflate(&zs, flush);
      if (status == Z_STREAM_ERROR) {
        failed = true;
        return;
      }
      png.append(reinterpret_cast<const char*>(piece.data()),
                 static_cast<qsizetype>(piece.size() - zs.avail_out));
      if (status == Z_STREAM_END) return;
      // No progress: all the input taken and nothing more to give before the next.
      if (status == Z_BUF_ERROR) {
        failed = flush == Z_FINISH;
        return;
      }
    } while (zs.avail_out == 0 || flush == Z_FINISH);
  };
  const auto toRgb = RowToRgbForThisProcessor();
  for (size_t y0 = 0; y0 < height && !failed; y0 += bandRows) {
    const size_t rows = std::min(bandRows, height - y0);
    uint8_t* out = band.data();
    for (size_t y = y0; y < y0 + rows; ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(static_cast<int>(y)));
      *out++ = 0;
      out = toRgb(line, width, out);
    }
    zs.next_in = band.data();
    zs.avail_in = static_cast<uInt>(rows * rowBytes);
    adler = Adler32Of(band.data(), rows * rowBytes, adler);
    deflatePiece(Z_NO_FLUSH);
  }
  if (!failed) deflatePiece(Z_FINISH);
  if (failed) return {};
  AppendBigEndian(png, adler);

  const size_t idatSize = static_cast<size_t>(png.size() - idatAt - 8);
  for (size_t i = 0; i < 4; ++i) {
    png[idatAt + static_cast<qsizetype>(i)] = static_cast<char>(idatSize >> (24 - 8 * i));
  }
  AppendBigEndian(png, Crc32Of(png.constData() + idatAt + 4, idatSize + 4));
  AppendChunk(png, "IEND", nullptr, 0);
  return png;
}

}  // namespace zenthra
