// SPDX-License-Identifier: MIT
#include "cli/PngFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QSaveFile>
#include <QString>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace zenthra {

bool SavePngAtomically(const QImage& image, const std::string& path, std::string& cause) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    cause = "not a regular file";
    return false;
  }
  QByteArray png;
  {
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
      cause = "the image could not be encoded";
      return false;
    }
  }
  QSaveFile file(QString::fromLocal8Bit(path.c_str()));
  // Unbuffered, so that the write reaches the temporary file at once and a failure is seen
  // here: Qt 6.4's commit() does not notice a write that fails in the flush of its own buffer,
  // and would rename a cut image into place.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
    cause = file.errorString().toStdString();
    return false;
  }
  errno = 0;
  const qint64 written = file.write(png);
  if (written != png.size() || !file.flush()) {
    const int code = errno;
    cause = file.error() != QFileDevice::NoError ? file.errorString().toStdString()
            : code != 0                          ? std::strerror(code)
                                                 : "write error";
    file.cancelWriting();  // the temporary file is removed, the earlier file left alone
    return false;
  }
  if (!file.commit()) {
    cause = file.errorString().toStdString();
    return false;
  }
  return true;
}

}  // namespace zenthra
