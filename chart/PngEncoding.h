// SPDX-License-Identifier: MIT
// A picture as PNG, fast: Qt's own PNG writer spends 30 ms and more on a 1600 x 1000 chart
// choosing each row's filter, whatever its compression; the charts' flat colours compress as
// well unfiltered, at zlib's fastest level, in a third of the time.
#pragma once

#include <QByteArray>

#include <cstddef>
#include <cstdint>

class QImage;

namespace zenthra {

// The image as a PNG file's bytes: 8-bit RGB (no alpha), each row unfiltered, one IDAT chunk
// deflated at zlib's level 1 (the stream zlib's compress2 makes of the whole rows at that level),
// the rows converted and deflated a band at a time. Empty when the image is null or zlib runs out
// of memory; std::bad_alloc when Qt does.
QByteArray FastPngOf(const QImage& image);

// The CRC-32 of PNG's chunks (ISO 3309, the polynomial 0xEDB88320 reflected) over the bytes,
// zlib's; `crc` carries on an earlier piece's.
// Crc32Of("IEND") == 0xAE426082
uint32_t Crc32Of(const char* data, size_t size, uint32_t crc = 0);

// The Adler-32 of a zlib stream's data (RFC 1950), zlib's adler32; `adler` carries on an earlier
// piece's (1 before the first).
uint32_t Adler32Of(const uint8_t* data, size_t size, uint32_t adler = 1);

}  // namespace zenthra
