// SPDX-License-Identifier: MIT
#include "chart/PngEncoding.h"

#include <QImage>

#include <array>
#include <cstddef>
#include <cstdint>

namespace zenthra {

namespace {

// Encodes an image as an RGB PNG, favouring speed over size. FastPngOf lays the pixels out as
// unfiltered rows, has qCompress deflate them, and writes the signature followed by the header,
// data and end chunks. AppendChunk frames each chunk and takes its checksum from Crc32Of, which
// works a byte at a time from a table built at compile time. Failure is reported as an empty
// array.
constexpr std::array<uint32_t, 256> CrcTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < 256; ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr std::array<uint32_t, 256> kCrcTable = CrcTable();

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
// qCompress writes the uncompressed length in four bytes before the zlib stream.
constexpr qsizetype kQtLengthPrefix = 4;

}  // namespace

// Passing the result for one block as `crc` for the next continues the sum, because the inversion
// here undoes the one on return; 0 starts a new sum.
uint32_t Crc32Of(const char* data, size_t size, uint32_t crc) {
  uint32_t c = ~crc;
  for (size_t i = 0; i < size; ++i) {
    c = kCrcTable[(c ^ static_cast<uint8_t>(data[i])) & 0xFF] ^ (c >> 8);
  }
  return ~c;
}

QByteArray FastPngOf(const QImage& source) {
  if (source.isNull()) return {};
  // These two formats hold each pixel as a QRgb, which the loop below reads directly; others are
  // converted first. Alpha is not written in either case.
  const QImage image = source.format() == QImage::Format_RGB32 ||
                               source.format() == QImage::Format_ARGB32
                           ? source
                           : source.convertToFormat(QImage::Format_RGB32);
  const auto width = static_cast<size_t>(image.width());
  const auto height = static_cast<size_t>(image.height());
  // The rows as PNG holds them: a filter byte (0, none), then red, green and blue.
  const size_t rowBytes = 1 + 3 * width;
  // An image 2 pixels wide and 3 high takes 3 rows of 7 bytes, 21 in all; the loop below writes
  // every one, so they need no initial value.
  QByteArray rows(static_cast<qsizetype>(rowBytes * height), Qt::Uninitialized);
  if (rows.size() != static_cast<qsizetype>(rowBytes * height)) return {};
  auto* out = reinterpret_cast<uint8_t*>(rows.data());
  for (size_t y = 0; y < height; ++y) {
    // Fetched anew for each row, as QImage may pad its scan lines.
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(static_cast<int>(y)));
    *out++ = 0;
    for (size_t x = 0; x < width; ++x) {
      const QRgb p = line[x];
      *out++ = static_cast<uint8_t>(qRed(p));
      *out++ = static_cast<uint8_t>(qGreen(p));
      *out++ = static_cast<uint8_t>(qBlue(p));
    }
  }
  const QByteArray deflated = qCompress(rows, kFastestDeflate);
  // Nothing beyond the prefix means that compression yielded no stream.
  if (deflated.size() <= kQtLengthPrefix) return {};

  QByteArray png;
  // The finished file is 53 bytes longer than `deflated`: 8 of signature, 25 of header chunk, 12
  // around the data and 12 for the end chunk, less the 4 of the prefix. So 64 spare bytes avoid a
  // reallocation.
  png.reserve(deflated.size() + 64);
  png.append("\x89PNG\r\n\x1a\n", 8);
  std::array<char, 13> header{};
  const auto put = [&](size_t at, uint32_t v) {
    // Most significant byte first, as PNG orders its integers: a width of 1600 is stored as 0, 0,
    // 6, 64.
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
  // The data chunk must start with the zlib stream itself, so Qt's length prefix is skipped.
  AppendChunk(png, "IDAT", deflated.constData() + kQtLengthPrefix,
              static_cast<size_t>(deflated.size() - kQtLengthPrefix));
  AppendChunk(png, "IEND", nullptr, 0);
  return png;
}

}  // namespace zenthra
