// SPDX-License-Identifier: MIT
#include "chart/PngEncoding.h"

#include <QImage>

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>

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
  const qsizetype typeAt = out.size();
  out.append(type, 4);
  out.append(data, static_cast<qsizetype>(size));
  AppendBigEndian(out, Crc32Of(out.constData() + typeAt, size + 4));
}

constexpr int kFastestDeflate = 1;
// qCompress writes the uncompressed length in four bytes before the zlib stream.
constexpr qsizetype kQtLengthPrefix = 4;

}  // namespace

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
  // The rows as PNG holds them: a filter byte (0, none), then red, green and blue.
  const size_t rowBytes = 1 + 3 * width;
  QByteArray rows(static_cast<qsizetype>(rowBytes * height), Qt::Uninitialized);
  if (rows.size() != static_cast<qsizetype>(rowBytes * height)) return {};
  auto* out = reinterpret_cast<uint8_t*>(rows.data());
  for (size_t y = 0; y < height; ++y) {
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
  if (deflated.size() <= kQtLengthPrefix) return {};

  QByteArray png;
  png.reserve(deflated.size() + 64);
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
  AppendChunk(png, "IDAT", deflated.constData() + kQtLengthPrefix,
              static_cast<size_t>(deflated.size() - kQtLengthPrefix));
  AppendChunk(png, "IEND", nullptr, 0);
  return png;
}

}  // namespace zenthra
