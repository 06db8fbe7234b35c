// The data folder's lock: one holder at a time, named in the lock file, released with its holder.
#include "engine/base/FolderLock.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/base/Files.h"
#include "support/EngineTestSupport.h"
#include "support/TempDir.h"

namespace enginetest {
namespace {

namespace fs = std::filesystem;
using bbtest::TempDir;
using State = eng::FolderLock::State;

TEST(FolderLock, OneHolderAtATimeNamedInTheFileAndTakenOverOnceReleased) {
  TempDir dir;
  const std::string pid = std::to_string(getpid());
  {
    eng::FolderLock first;
    ASSERT_EQ(first.Acquire(dir.path()), State::Held);
    EXPECT_EQ(eng::files::ReadText(dir / "blushbox.lock"), pid + "\n");
    eng::FolderLock second;  // another open of the file: the lock is per open, as for a process
    EXPECT_EQ(second.Acquire(dir.path()), State::Busy);
    EXPECT_EQ(second.holder(), getpid());
  }
  dir.Write("blushbox.lock", "999999999\n");  // left by a holder that is gone
  eng::FolderLock again;
  EXPECT_EQ(again.Acquire(dir.path()), State::Held);
  EXPECT_EQ(eng::files::ReadText(dir / "blushbox.lock"), pid + "\n");
}

TEST(FolderLock, ALinkAtTheLockFileIsNotFollowed) {
  TempDir dir, outside;
  LogCapture log;
  outside.Write("victim.txt", "keep me");
  fs::create_symlink(outside / "victim.txt", dir / "blushbox.lock");
  eng::FolderLock lock;
  EXPECT_EQ(lock.Acquire(dir.path()), State::Unavailable);
  EXPECT_EQ(eng::files::ReadText(outside / "victim.txt"), "keep me");
  EXPECT_TRUE(log.Has(eng::LogLevel::Warning, {"lock file"}));
}

}  // namespace
}  // namespace enginetest
