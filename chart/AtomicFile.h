// SPDX-License-Identifier: MIT
// Files written safely: an earlier file is replaced only by a whole new one, never left cut or
// empty. The plot box's PNG and the charts' PNG, SVG and PDF files go through it.
#pragma once

#include <QByteArray>

#include <string>

class QImage;

namespace zenthra {

// Writes the bytes through a temporary file beside the target, renamed into place once
// complete: on any failure the file that was there stays as it was and nothing is left behind.
// The temporary file is synced to the disk before the rename and its directory after it, so
// that after a power loss the target is the earlier file or the new one, never an empty or a
// cut one (a file system may store the rename before the bytes). Only a regular file (or none)
// is replaced; a device, a pipe or a directory is refused rather than renamed over; a symbolic
// link keeps being one, the file it leads to replaced. False with the cause in words (the
// system's own where it gave one).
//
// Not QSaveFile (Qt 6.4): it renames its file over a FIFO or a device, refusing only a folder;
// it refuses a read-only file its owner may replace; it syncs no folder after the rename; and it
// takes the name as a QString, which a name of bytes that are no UTF-8 does not survive.
bool SaveFileAtomically(const QByteArray& bytes, const std::string& path, std::string& cause);

// The image encoded as PNG in memory first, so that a failing write is met by
// SaveFileAtomically (with the system's cause) and not inside libpng, which would print its own
// message; then written as SaveFileAtomically writes.
bool SavePngAtomically(const QImage& image, const std::string& path, std::string& cause);

}  // namespace zenthra
