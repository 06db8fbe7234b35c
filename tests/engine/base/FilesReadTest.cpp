#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "engine/base/Files.h"
#include "support/TempDir.h"

namespace {

TEST(FilesRead, OnlyRegularFilesRead) {
  bbtest::TempDir dir;
  ASSERT_TRUE(eng::files::WriteAtomic(dir / "a.txt", "abc"));
  EXPECT_EQ(eng::files::ReadText(dir / "a.txt"), "abc");
  EXPECT_EQ(eng::files::ReadBytes(dir / "a.txt"), (std::vector<unsigned char>{'a', 'b', 'c'}));
  for (const std::string& path : {dir.path(), dir / "missing"}) {
    EXPECT_FALSE(eng::files::ReadText(path)) << path;  // a folder used to throw here
    EXPECT_FALSE(eng::files::ReadBytes(path)) << path;
  }
}

// A FIFO or a device under a file's name is no file: opening one must not block.
TEST(FilesRead, AFifoIsNeitherOpenedNorWaitedFor) {
  bbtest::TempDir dir;
  std::string fifo = dir / "look.png";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  EXPECT_FALSE(eng::files::ReadText(fifo));
  EXPECT_FALSE(eng::files::ReadBytes(fifo));
  EXPECT_FALSE(eng::files::ReadHead(fifo, 8));
  EXPECT_FALSE(eng::files::ReadText("/dev/zero"));
  ASSERT_TRUE(eng::files::WriteAtomic(dir / "big.txt", std::string(100, 'x')));
  EXPECT_FALSE(eng::files::ReadText(dir / "big.txt", 99)) << "longer than the limit";
  EXPECT_EQ(eng::files::ReadHead(dir / "big.txt", 8)->size(), 8u);
}

// Whole files come back byte for byte whatever their size says: empty, at the limit, larger than
// a read at a time, and a file whose size is not known beforehand (a /proc file reports 0).
TEST(FilesRead, FilesReadWholeUpToTheLimit) {
  bbtest::TempDir dir;
  std::string large(200 * 1024 + 7, '\0');
  for (size_t i = 0; i < large.size(); ++i)
    large[i] = char(i * 7 % 251);
  struct Case {
    const char* name;
    std::string content;
    size_t limit;
    bool read;
  } cases[] = {{"empty", "", 10, true},
               {"at the limit", std::string(10, 'a'), 10, true},
               {"one byte over", std::string(11, 'a'), 10, false},
               {"larger than a read", large, eng::files::kReadLimit, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(eng::files::WriteAtomic(dir / "f.bin", c.content));
    auto bytes = eng::files::ReadBytes(dir / "f.bin", c.limit);
    ASSERT_EQ(bytes.has_value(), c.read);
    if (bytes) {
      EXPECT_EQ(std::string(bytes->begin(), bytes->end()), c.content);
    }
  }
  auto status = eng::files::ReadText("/proc/self/status");
  ASSERT_TRUE(status);
  EXPECT_NE(status->find("Name:"), std::string::npos);
}

// The temporary file of an atomic write is always a new file: an entry planted under its name
// (a link to a file outside, a leftover) is replaced, its target untouched.
TEST(FilesRead, AtomicWritesNeverFollowAPlantedTemporaryLink) {
  bbtest::TempDir dir, outside;
  ASSERT_TRUE(eng::files::WriteAtomic(outside / "victim.txt", "keep me"));
  std::filesystem::create_symlink(outside / "victim.txt", dir / "doc.json.tmp");
  ASSERT_TRUE(eng::files::WriteAtomic(dir / "doc.json", "new"));
  EXPECT_EQ(eng::files::ReadText(outside / "victim.txt"), "keep me");
  EXPECT_EQ(eng::files::ReadText(dir / "doc.json"), "new");
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(dir / "doc.json.tmp")));
}

}  // namespace
