// SPDX-License-Identifier: MIT
// The plot box written as a PNG file, safely: an earlier file is replaced only by a whole image.
#pragma once

#include <string>

class QImage;

namespace zenthra {

// Writes the image through a temporary file renamed into place: on any failure the file that
// was there stays as it was and nothing is left behind. Only a regular file (or none) is
// replaced; a device, a pipe or a directory is refused rather than renamed over. The image is
// encoded in memory first, so that a failing write is met by this function (with the system's
// cause) and not inside libpng, which would print its own message.
// False with the cause in words (the system's own where it gave one).
bool SavePngAtomically(const QImage& image, const std::string& path, std::string& cause);

}  // namespace zenthra
