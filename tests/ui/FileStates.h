// SPDX-License-Identifier: MIT
// File system states a settings file may meet, made in a test's own folder, and what stands at a
// path as lstat and stat see it, to tell afterwards that nothing was read, replaced or written
// there. Nothing here opens a device: the character device is a node of the test's own (the
// null device's numbers, made only where the test may make nodes), never one of /dev.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <climits>
#include <ostream>
#include <string>
#include <thread>

namespace zenthra::ui::testing {

// What stands at a path: the entry itself (a link is not followed), the link's text, and what
// it leads to, with its content when that is a regular file.
struct TFileState {
  bool Exists = false;     // the entry itself
  mode_t EntryType = 0;    // S_IFLNK, S_IFIFO, S_IFREG... of the entry
  std::string LinkText;    // what a link holds
  bool LeadsSomewhere = false;
  mode_t Type = 0;         // of what the entry leads to
  dev_t Device = 0;
  ino_t Inode = 0;
  std::string Content;     // a regular file's
  friend bool operator==(const TFileState&, const TFileState&) = default;
};

inline void PrintTo(const TFileState& s, std::ostream* out) {
  if (!s.Exists) {
    *out << "nothing";
    return;
  }
  *out << "entry type " << std::oct << s.EntryType << std::dec;
  if (!s.LinkText.empty()) *out << " -> '" << s.LinkText << "'";
  if (!s.LeadsSomewhere) {
    *out << ", leading nowhere";
    return;
  }
  *out << ", type " << std::oct << s.Type << std::dec << ", inode " << s.Inode << ", "
       << s.Content.size() << " bytes";
}

inline TFileState FileStateAt(const QString& path) {
  const QByteArray name = QFile::encodeName(path);
  TFileState state;
  struct stat entry {};
  if (lstat(name.constData(), &entry) != 0) return state;
  state.Exists = true;
  state.EntryType = entry.st_mode & S_IFMT;
  if (S_ISLNK(entry.st_mode)) {
    char text[PATH_MAX];
    const ssize_t length = readlink(name.constData(), text, sizeof text);
    if (length > 0) state.LinkText.assign(text, static_cast<size_t>(length));
  }
  struct stat target {};
  if (stat(name.constData(), &target) != 0) return state;
  state.LeadsSomewhere = true;
  state.Type = target.st_mode & S_IFMT;
  state.Device = target.st_dev;
  state.Inode = target.st_ino;
  if (S_ISREG(target.st_mode)) {
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) state.Content = file.readAll().toStdString();
  }
  return state;
}

// A character device node at `path` with the null device's numbers; false where the test may
// make no device nodes (it does not run as root).
inline bool MakeNullDeviceNode(const QString& path) {
  return mknod(QFile::encodeName(path).constData(), S_IFCHR | 0600, makedev(1, 3)) == 0;
}

// A FIFO at `path` and a writer that stands ready to open it: whoever opens it for reading is
// let through at once (and reads an empty file) instead of waiting for ever, and is noted.
class TFifoWatch {
 public:
  explicit TFifoWatch(const QString& path) : m_path(QFile::encodeName(path).toStdString()) {
    m_made = mkfifo(m_path.c_str(), 0600) == 0;
    if (m_made) m_writer = std::thread([this] { Watch(); });
  }
  ~TFifoWatch() {
    m_stop = true;
    if (m_writer.joinable()) m_writer.join();
  }
  TFifoWatch(const TFifoWatch&) = delete;
  TFifoWatch& operator=(const TFifoWatch&) = delete;

  bool Made() const { return m_made; }
  // Whether anyone opened the FIFO for reading.
  bool WasOpened() const { return m_opened; }

 private:
  void Watch() {
    while (!m_stop) {
      // Opening for writing without blocking succeeds only while a reader has it open.
      const int fd = open(m_path.c_str(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) {
        struct stat opened {};
        if (fstat(fd, &opened) == 0 && S_ISFIFO(opened.st_mode)) m_opened = true;
        close(fd);  // the reader sees the end of the file
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }

  std::string m_path;
  bool m_made = false;
  std::atomic<bool> m_stop{false};
  std::atomic<bool> m_opened{false};
  std::thread m_writer;
};

}  // namespace zenthra::ui::testing
