// The DOS text writer against files that are not plain files: FIFOs,
// devices, directories and symbolic links. Each case runs in a child
// process that an alarm ends, so that a writer that blocks fails the
// test instead of hanging it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "foundation/core/dos_text.h"
#include "support/core/child_process.h"
#include "support/core/temp_dir.h"

namespace zv {
namespace {

using test::InChild;

// 0 when the open was refused, 1 when it was taken, -1 when it hung.
int OpenInChild(const std::string& path, WriteMode mode,
                LinkRule links = LinkRule::kFollow) {
  return InChild(
      [&] {
        DosTextWriter writer;
        return writer.Open(path, mode, links) ? 1 : 0;
      },
      5);
}

TEST(DosTextWriterFiles, OnlyRegularFilesAreOpenedAndNeverBlock) {
  test::TempDir dir;
  const std::string fifo = dir.File("FIFO.ADD");
  ASSERT_EQ(0, ::mkfifo(fifo.c_str(), 0600));
  std::filesystem::create_directory(dir.File("SUB"));
  for (WriteMode mode : {WriteMode::kCreate, WriteMode::kAppend}) {
    SCOPED_TRACE(mode == WriteMode::kCreate ? "create" : "append");
    EXPECT_EQ(0, OpenInChild(fifo, mode));  // no reader: no hang
    EXPECT_EQ(0, OpenInChild("/dev/null", mode));
    EXPECT_EQ(0, OpenInChild(dir.File("SUB"), mode));
    EXPECT_EQ(1, OpenInChild(dir.File("NEW.ADD"), mode));
  }
  // A FIFO with a reader on it opens at once, and is refused.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(0, OpenInChild(fifo, WriteMode::kCreate));
  ::close(reader);
}

TEST(DosTextWriterFiles, WorkFilesRefuseLinksAccumulationFilesFollowThem) {
  test::TempDir dir;
  dir.Write("TARGET.ADD", "stored messages\r\n");
  std::filesystem::create_symlink(dir.File("TARGET.ADD"), dir.File("MAIL.IDX"));
  std::filesystem::create_symlink(dir.File("NONE"), dir.File("DANGLING"));

  DosTextWriter writer;
  EXPECT_FALSE(
      writer.Open(dir.File("MAIL.IDX"), WriteMode::kCreate, LinkRule::kRefuse));
  EXPECT_FALSE(
      writer.Open(dir.File("DANGLING"), WriteMode::kCreate, LinkRule::kRefuse));
  EXPECT_FALSE(dir.Exists("NONE"));
  EXPECT_EQ(dir.Read("TARGET.ADD"), "stored messages\r\n");  // not emptied

  ASSERT_TRUE(writer.Open(dir.File("MAIL.IDX"), WriteMode::kAppend));
  EXPECT_TRUE(writer.WriteLine("#2"));
  EXPECT_TRUE(writer.Close());
  EXPECT_EQ(dir.Read("TARGET.ADD"), "stored messages\r\n#2\r\n");

  // An existing file refused is left as it was, not emptied first.
  ASSERT_EQ(0, ::mkfifo(dir.File("PIPE").c_str(), 0600));
  EXPECT_EQ(
      0, OpenInChild(dir.File("PIPE"), WriteMode::kCreate, LinkRule::kRefuse));
}

}  // namespace
}  // namespace zv
