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

// A file that must be new is written only under a free name: an existing file, a link (dangling
// or not) and a folder keep the name taken and stay as they were; nothing is left behind.
TEST(FilesRead, NewFilesNeverReplaceNorFollowWhatIsThere) {
  namespace fs = std::filesystem;
  bbtest::TempDir dir, outside;
  using eng::files::NewFile;
  EXPECT_EQ(eng::files::WriteAtomicNew(dir / "a.png", "first"), NewFile::Written);
  EXPECT_EQ(eng::files::WriteAtomicNew(dir / "a.png", "second"), NewFile::Taken);
  EXPECT_EQ(eng::files::ReadText(dir / "a.png"), "first");
  ASSERT_TRUE(eng::files::WriteAtomic(outside / "victim.txt", "keep me"));
  fs::create_symlink(outside / "victim.txt", dir / "link.png");
  fs::create_symlink(outside / "nothing.txt", dir / "dangling.png");
  fs::create_directory(dir / "folder.png");
  for (const char* name : {"link.png", "dangling.png", "folder.png"})
    EXPECT_EQ(eng::files::WriteAtomicNew(dir / name, "x"), NewFile::Taken) << name;
  EXPECT_EQ(eng::files::ReadText(outside / "victim.txt"), "keep me");
  EXPECT_FALSE(fs::exists(outside / "nothing.txt"));
  EXPECT_EQ(eng::files::WriteAtomicNew(dir / "missing/b.png", "x"), NewFile::Failed);
  EXPECT_EQ(eng::files::List(dir.path()),
            (std::vector<std::string>{"a.png", "dangling.png", "folder.png", "link.png"}));
}

}  // namespace
