// SPDX-License-Identifier: MIT
#include "chart/AtomicFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace zenthra {

namespace {

// The directory a path names its file in, as the path writes it: "." for a bare name.
std::string DirectoryOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

// The permissions a file created at `path` gets: an existing file's own, or what the process's
// file mode creation mask leaves of rw-rw-rw-, as for a file written in place.
mode_t ModeFor(const struct stat* existing) {
  if (existing != nullptr) return existing->st_mode & 07777;
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

bool WriteAll(int fd, const QByteArray& bytes) {
  const char* data = bytes.constData();
  size_t left = static_cast<size_t>(bytes.size());
  while (left > 0) {
    const ssize_t written = write(fd, data, left);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    left -= static_cast<size_t>(written);
  }
  return true;
}

}  // namespace

bool SaveFileAtomically(const QByteArray& bytes, const std::string& path, std::string& cause) {
  // The path is used byte for byte, as the system's calls take it. A symbolic link keeps being
  // one: the file it leads to is the one replaced.
  std::string target = path;
  if (char* real = realpath(path.c_str(), nullptr)) {
    target = real;
    std::free(real);
  } else if (struct stat link {}; lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode)) {
    // A link to a file not yet there: the file is made where the link leads.
    std::string to(static_cast<size_t>(link.st_size) + 1, '\0');
    const ssize_t n = readlink(path.c_str(), to.data(), to.size());
    if (n > 0 && static_cast<size_t>(n) < to.size()) {
      to.resize(static_cast<size_t>(n));
      target = to.front() == '/' ? to : DirectoryOf(path) + "/" + to;
    }
  }
  struct stat existing {};
  const bool exists = stat(target.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) {
    cause = "not a regular file";
    return false;
  }
  // The bytes go to a temporary file beside the target, whose short name fits any directory,
  // and replace the target only once they are completely written: never a cut or empty file.
  std::string temporary = DirectoryOf(target) + "/.zenthra-XXXXXX";
  const int fd = mkstemp(temporary.data());
  if (fd < 0) {
    cause = std::strerror(errno);
    return false;
  }
  const auto fail = [&](int code) {
    cause = std::strerror(code);
    unlink(temporary.c_str());
    return false;
  };
  // The bytes reach the disk before the new name does: a power loss between a rename stored
  // first and bytes still in memory would leave the target empty.
  if (fchmod(fd, ModeFor(exists ? &existing : nullptr)) != 0 || !WriteAll(fd, bytes) ||
      fsync(fd) != 0) {
    const int code = errno;
    close(fd);
    return fail(code);
  }
  if (close(fd) != 0) return fail(errno);
  if (rename(temporary.c_str(), target.c_str()) != 0) return fail(errno);
  // The directory synced, so that the new name outlasts a power loss. The new file is in place
  // already: should this sync fail, a power loss could at worst bring back the earlier file,
  // whole, and the write stands.
  const int directory = open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (directory >= 0) {
    static_cast<void>(fsync(directory));
    close(directory);
  }
  return true;
}

bool SavePngAtomically(const QImage& image, const std::string& path, std::string& cause) {
  QByteArray png;
  {
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
      cause = "the image could not be encoded";
      return false;
    }
  }
  return SaveFileAtomically(png, path, cause);
}

}  // namespace zenthra
