// SPDX-License-Identifier: MIT
#include "chart/PngEncoding.h"

#include <QImage>

#include <zlib.h>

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
  const qsizetype typeAt = out.size();
  out.append(type, 4);
  out.append(data, static_cast<qsizetype>(size));
  AppendBigEndian(out, Crc32Of(out.constData() + typeAt, size + 4));
}

constexpr int kFastestDeflate = 1;
// The rows converted and handed to zlib at a time, and the compressed bytes taken from it at a
// time: both well within the caches.
constexpr size_t kBandBytes = 64 * 1024;
constexpr size_t kOutputPieceBytes = 64 * 1024;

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
  const qsizetype idatAt = png.size();
  png.append("\0\0\0\0IDAT", 8);
  z_stream zs{};
  if (deflateInit(&zs, kFastestDeflate) != Z_OK) return {};
  // zlib's state is freed also when Qt runs out of memory for the bytes (std::bad_alloc).
  const std::unique_ptr<z_stream, int (*)(z_stream*)> ending(&zs, deflateEnd);
  const size_t rowBytes = 1 + 3 * width;
  const size_t bandRows = std::max<size_t>(1, kBandBytes / rowBytes);
  std::vector<uint8_t> band(rowBytes * std::min(bandRows, height));
  std::array<uint8_t, kOutputPieceBytes> piece{};
  bool failed = false;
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
  for (size_t y0 = 0; y0 < height && !failed; y0 += bandRows) {
    const size_t rows = std::min(bandRows, height - y0);
    uint8_t* out = band.data();
    for (size_t y = y0; y < y0 + rows; ++y) {
      const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(static_cast<int>(y)));
      *out++ = 0;
      for (size_t x = 0; x < width; ++x) {
        const QRgb p = line[x];
        *out++ = static_cast<uint8_t>(qRed(p));
        *out++ = static_cast<uint8_t>(qGreen(p));
        *out++ = static_cast<uint8_t>(qBlue(p));
      }
    }
    zs.next_in = band.data();
    zs.avail_in = static_cast<uInt>(rows * rowBytes);
    deflatePiece(Z_NO_FLUSH);
  }
  if (!failed) deflatePiece(Z_FINISH);
  if (failed) return {};

  const size_t idatSize = static_cast<size_t>(png.size() - idatAt - 8);
  for (size_t i = 0; i < 4; ++i) {
    png[idatAt + static_cast<qsizetype>(i)] = static_cast<char>(idatSize >> (24 - 8 * i));
  }
  AppendBigEndian(png, Crc32Of(png.constData() + idatAt + 4, idatSize + 4));
  AppendChunk(png, "IEND", nullptr, 0);
  return png;
}

}  // namespace zenthra
