/*
 * Checks the file helpers against real entries in a temporary directory: existence codes, a rename
 * that refuses to overwrite, removal, size, and the guard on descriptors 0 to 2. The first three
 * tests compare the returned codes, partly errno values, with what is on disk afterwards. The last
 * one runs in a child process, because closing standard streams would disturb the test runner, and
 * it reports through the exit status.
 */
#include "foundation/core/file_system.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "support/core/child_process.h"
#include "support/core/temp_dir.h"

namespace zv {
namespace {

TEST(FileExistenceCode, RegularFilesOnlyCountAsThere) {
  test::TempDir dir;
  dir.Write("KZ950612.LOG", "x");
  std::filesystem::create_directory(dir.File("SUB"));
  ASSERT_EQ(0, ::mkfifo(dir.File("FIFO").c_str(), 0600));
  std::filesystem::create_symlink(dir.File("KZ950612.LOG"), dir.File("LINK"));

  EXPECT_EQ(kFileExists, FileExistenceCode(dir.File("KZ950612.LOG")));
  EXPECT_EQ(kFileExists, FileExistenceCode(dir.File("LINK")));
  EXPECT_EQ(kFileNotFound, FileExistenceCode(dir.File("NONE.LOG")));
  // A regular file used as a directory fails with ENOTDIR, not ENOENT, yet must count as not
  // found.
  EXPECT_EQ(kFileNotFound, FileExistenceCode(dir.File("KZ950612.LOG/X")));
  EXPECT_EQ(kFileNotFound, FileExistenceCode(""));
  EXPECT_EQ(kFileOtherError, FileExistenceCode(dir.File("SUB")));
  // Opening a FIFO for reading blocks until a writer comes, and there is none here.
  EXPECT_EQ(kFileOtherError, FileExistenceCode(dir.File("FIFO")));  // no hang
  EXPECT_TRUE(FileExists(dir.File("KZ950612.LOG")));
  EXPECT_FALSE(FileExists(dir.File("SUB")));
}

TEST(RenameNoReplace, NeverDestroysAnExistingFile) {
  test::TempDir dir;
  dir.Write("A.LOG", "old log");
  dir.Write("B.BAK", "earlier backup");
  EXPECT_EQ(EEXIST, RenameNoReplace(dir.File("A.LOG"), dir.File("B.BAK")));
  EXPECT_EQ("old log", dir.Read("A.LOG"));
  EXPECT_EQ("earlier backup", dir.Read("B.BAK"));

  EXPECT_EQ(0, RenameNoReplace(dir.File("A.LOG"), dir.File("C.BAK")));
  EXPECT_FALSE(dir.Exists("A.LOG"));
  EXPECT_EQ("old log", dir.Read("C.BAK"));
  EXPECT_EQ(ENOENT, RenameNoReplace(dir.File("A.LOG"), dir.File("D.BAK")));
}

TEST(RemoveFileAndFileSize, ReportFailures) {
  test::TempDir dir;
  dir.Write("A.LOG", "12345");
  // With value_or(0) a missing size fails as 0 against 5 instead of throwing.
  EXPECT_EQ(5u, FileSize(dir.File("A.LOG")).value_or(0));
  EXPECT_FALSE(FileSize(dir.path()).has_value());
  EXPECT_EQ(0, RemoveFile(dir.File("A.LOG")));
  EXPECT_FALSE(dir.Exists("A.LOG"));
  EXPECT_EQ(ENOENT, RemoveFile(dir.File("A.LOG")));
  EXPECT_FALSE(FileSize(dir.File("A.LOG")).has_value());
}

// In a child whose standard streams the caller closed: each closed one
// is taken (read-only), so a file opened next never gets its number.
TEST(KeepStandardStreamNumbersTaken, ClosedOnesAreTakenReadOnly) {
  test::TempDir dir;
  const std::string file = dir.File("f");
  const int status = test::InChild([&file] {
    ::close(0);
    ::close(1);
    KeepStandardStreamNumbersTaken();
    // open takes the lowest free number, so without the call above it would get 0 here.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT, 0644);
    if (fd < 3) return 1;
    if ((::fcntl(1, F_GETFL) & O_ACCMODE) != O_RDONLY) return 2;
    if (::write(1, "x", 1) != -1) return 3;
    if (::fcntl(2, F_GETFD) == -1) return 4;  // an open one stays
    return 0;
  });
  EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace zv
