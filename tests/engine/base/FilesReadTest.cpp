#include <gtest/gtest.h>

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

}  // namespace
