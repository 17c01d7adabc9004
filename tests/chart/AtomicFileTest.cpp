// SPDX-License-Identifier: MIT
// The safe write of a file's bytes: what it syncs to the disk, and when. This program defines
// fsync itself, so that the writer's calls come here: each is recorded with what it syncs and
// what the target holds at that moment, then passed to the system or failed as a test asks.
#include <gtest/gtest.h>

#include <QByteArray>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "chart/AtomicFile.h"

namespace {

namespace fs = std::filesystem;

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct TSync {
  fs::path Synced;          // the file or directory the descriptor names
  bool Directory;
  off_t Size;               // the file's size as it was synced
  std::string TargetHolds;  // what the target read at that moment
};

// The target whose writes are watched (empty: every call passes straight on), the calls seen,
// and the error a file's or a directory's sync gives instead of syncing (0: none).
fs::path g_target;
std::vector<TSync> g_syncs;
int g_fileSyncError = 0;
int g_directorySyncError = 0;

}  // namespace

extern "C" int fsync(int fd) {
  if (!g_target.empty()) {
    struct stat st {};
    fstat(fd, &st);
    std::error_code error;
    const fs::path synced = fs::read_symlink("/proc/self/fd/" + std::to_string(fd), error);
    g_syncs.push_back({synced, S_ISDIR(st.st_mode), st.st_size, ReadWhole(g_target)});
    const int fail = S_ISDIR(st.st_mode) ? g_directorySyncError : g_fileSyncError;
    if (fail != 0) {
      errno = fail;
      return -1;
    }
  }
  return static_cast<int>(syscall(SYS_fsync, fd));
}

namespace zenthra {
namespace {

// A scratch directory of its own for each test, removed afterwards; the watch ends with it.
class AtomicFile : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "zenthra-atomic-XXXXXX").string();
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    Dir = fs::canonical(name);
  }
  void TearDown() override {
    g_target.clear();
    g_syncs.clear();
    g_fileSyncError = g_directorySyncError = 0;
    fs::remove_all(Dir);
  }

  std::vector<std::string> Names(const fs::path& dir) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path Dir;
};

const QByteArray kNewBytes("the new chart's bytes");
const std::string kEarlier = "an earlier chart";

// The new bytes are on the disk before the target's name leads to them, and the directory
// holding the target is synced once the name does, where the path leads through a link too.
TEST_F(AtomicFile, SyncsTheBytesBeforeTheRenameAndTheirDirectoryAfterIt) {
  struct Case {
    const char* what;
    bool earlier;   // a file is there already
    bool linked;    // the path is a link in another directory to the file
  };
  const Case cases[] = {
      {"a new file", false, false},
      {"an earlier file replaced", true, false},
      {"a link's file replaced, in the link's target directory", true, true},
  };
  for (const Case& c : cases) {
    const fs::path files = Dir / "files";
    const fs::path target = files / "chart.svg";
    fs::create_directories(files);
    if (c.earlier) std::ofstream(target) << kEarlier;
    fs::path path = target;
    if (c.linked) {
      fs::create_directories(Dir / "links");
      path = Dir / "links" / "chart.svg";
      fs::create_symlink(target, path);
    }
    g_target = target;
    std::string cause;
    ASSERT_TRUE(SaveFileAtomically(kNewBytes, path.string(), cause)) << c.what << ": " << cause;
    const std::string before = c.earlier ? kEarlier : "";
    ASSERT_EQ(g_syncs.size(), 2U) << c.what;
    EXPECT_FALSE(g_syncs[0].Directory) << c.what;
    EXPECT_EQ(g_syncs[0].Synced.parent_path(), files) << c.what << ": " << g_syncs[0].Synced;
    EXPECT_NE(g_syncs[0].Synced, target) << c.what;  // the temporary file, not yet renamed
    EXPECT_EQ(g_syncs[0].Size, kNewBytes.size()) << c.what;
    EXPECT_EQ(g_syncs[0].TargetHolds, before) << c.what;
    EXPECT_TRUE(g_syncs[1].Directory) << c.what;
    EXPECT_EQ(g_syncs[1].Synced, files) << c.what;
    EXPECT_EQ(g_syncs[1].TargetHolds, kNewBytes.toStdString()) << c.what;
    EXPECT_EQ(fs::is_symlink(path), c.linked) << c.what;
    g_target.clear();
    g_syncs.clear();
    fs::remove_all(Dir / "files");
    fs::remove_all(Dir / "links");
  }
}

// A file whose bytes cannot be synced (a disk's error, a network file system's full quota) is
// not renamed into place: the earlier file stays and nothing is left beside it. A directory's
// failing sync comes after the new file is in place, whole: the write stands.
TEST_F(AtomicFile, AFailedSyncOfTheBytesKeepsTheEarlierFile) {
  struct Case {
    const char* what;
    int fileError, directoryError;
    bool written;
    const char* cause;
    const char* holds;
  };
  const Case cases[] = {
      {"the bytes' sync fails", EIO, 0, false, "Input/output error", "an earlier chart"},
      {"the quota is found full at the sync", EDQUOT, 0, false, "Disk quota exceeded",
       "an earlier chart"},
      {"the directory's sync fails", 0, EIO, true, "", "the new chart's bytes"},
  };
  for (const Case& c : cases) {
    const fs::path target = Dir / "chart.png";
    std::ofstream(target) << kEarlier;
    g_target = target;
    g_fileSyncError = c.fileError;
    g_directorySyncError = c.directoryError;
    std::string cause;
    EXPECT_EQ(SaveFileAtomically(kNewBytes, target.string(), cause), c.written) << c.what;
    EXPECT_EQ(cause, c.cause) << c.what;
    EXPECT_EQ(ReadWhole(target), c.holds) << c.what;
    EXPECT_EQ(Names(Dir), std::vector<std::string>{"chart.png"}) << c.what;
    EXPECT_EQ(g_syncs.size(), c.written ? 2U : 1U) << c.what;
    g_syncs.clear();
  }
}

}  // namespace
}  // namespace zenthra
