// What the release game keeps when saving goes wrong around it, played on the main scene: a look
// whose picture cannot be written, the leftovers of a save cut short, and a second game started
// on the same data folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "support/Playthrough.h"

// A named namespace: the playthrough sources share unity batches, and their file-local helpers
// have the same names.
namespace savesafety {

namespace fs = std::filesystem;
using bbtest::PlayResult;
using bbtest::PlayRun;

void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The first character of the default roster has six levels; the autoplay finishes them and
// shows the unlock screen from about frame 15350 to 15490 (seed 7).
constexpr int kUnlockScreenUpFrame = 15420;

void BlockTheGallery(const fs::path& data) {
  WriteFile(data / "gallery", "a file where the gallery folder should be");
}

// The look of the first character left no trace: no picture, no likes, not finished.
void ExpectNoRecordOfTheFirstLook(const PlayResult& r) {
  EXPECT_TRUE(r.pref("Likes_00000000-juese_01").is_null());
  EXPECT_TRUE(r.pref("juese_01_finished").is_null());
  for (const fs::path& p : r.gallery)
    EXPECT_EQ(p.filename().string().find("juese_01"), std::string::npos) << p;
}

struct Row {
  const char* name;
  PlayRun run;
  std::function<void(const PlayResult&)> check;
};

void PrintTo(const Row& row, std::ostream* out) {
  *out << row.name;
}

const Row kRows[] = {
    // The unlock screen says that the look could not be kept, in the player's language.
    {"LookNotKeptIsToldOnTheUnlockScreen",
     PlayRun()
         .withAutoplay("makeup:6")
         .withFrames(kUnlockScreenUpFrame)
         .withPrepare(BlockTheGallery),
     [](const PlayResult& r) {
       ASSERT_TRUE(r.dump.shown("UICanvas/UnlockUI/Panel/LookNotKept")) << r.log;
       EXPECT_EQ(r.dump.text("UICanvas/UnlockUI/Panel/LookNotKept"),
                 "This look could not be saved to the gallery.");
       EXPECT_TRUE(r.dump.shown("UICanvas/UnlockUI/Panel/NextBtn"));
       ExpectNoRecordOfTheFirstLook(r);
     }},
    {"LookNotKeptIsToldInChinese",
     PlayRun()
         .withAutoplay("makeup:6")
         .withFrames(kUnlockScreenUpFrame)
         .withPrepare(BlockTheGallery)
         .withArgs({"--lang", "zh"}),
     [](const PlayResult& r) {
       ASSERT_TRUE(r.dump.shown("UICanvas/UnlockUI/Panel/LookNotKept")) << r.log;
       EXPECT_EQ(r.dump.text("UICanvas/UnlockUI/Panel/LookNotKept"), "这个造型没能存进相册。");
     }},
    // A disk that fills up: the picture (about 48 KB) does not fit, the saves (under 1 KB) do.
    // Nothing of the look is recorded, and the game goes on to the next character.
    {"FullDiskKeepsNoRecordOfTheLookAndMovesOn",
     PlayRun().withAutoplay("makeup:7").withFrames(30000).withFileSizeLimit(40000),
     [](const PlayResult& r) {
       // The scene dump at exit does not fit either, which the exit code reports.
       EXPECT_NE(r.log.find("played 7 level(s)"), std::string::npos) << r.log;
       EXPECT_NE(r.log.find("the look 00000000-juese_01 was not kept"), std::string::npos);
       ExpectNoRecordOfTheFirstLook(r);
       EXPECT_TRUE(r.gallery.empty());  // no picture, and no half-written one either
       EXPECT_EQ(r.pref("makeup_progress"), "1,1");
       const nlohmann::json number = r.pref("last_gallery_num");  // left to the next look
       EXPECT_TRUE(number.is_null() || number == 0) << number;
       EXPECT_GT(r.pref("Likes_00000000-juese_06").get<int>(), 0);
     }},
    // A stop in the middle of a save (a kill, a file-size limit) leaves temporary files; the next
    // start removes them and keeps everything else.
    {"TemporariesOfASaveCutShortAreRemovedAtStart",
     PlayRun().withFrames(30).withPrepare([](const fs::path& data) {
       WriteFile(data / "prefs.json",
                 R"({"makeup_progress": "1,0", "Likes_00000000-juese_01": 5})");
       WriteFile(data / "gallery/00000000-juese_01.png", "kept as it is");
       WriteFile(data / "gallery/00000001-juese_06.png.tmp", "\x89PNG half");
       WriteFile(data / "gallery/00000000-juese_01.png.tmp", "\x89PNG half");
       WriteFile(data / "gallery/notes.txt.tmp", "not a picture of ours");
     }),
     [](const PlayResult& r) {
       EXPECT_EQ(r.exitCode, 0) << r.log;
       EXPECT_FALSE(fs::exists(r.dataDir / "gallery/00000001-juese_06.png.tmp"));
       EXPECT_FALSE(fs::exists(r.dataDir / "gallery/00000000-juese_01.png.tmp"));
       EXPECT_TRUE(fs::exists(r.dataDir / "gallery/notes.txt.tmp"));
       EXPECT_EQ(ReadFile(r.dataDir / "gallery/00000000-juese_01.png"), "kept as it is");
       EXPECT_EQ(r.pref("makeup_progress"), "1,0");
     }},
};

class SaveSafety : public ::testing::TestWithParam<Row> {};

TEST_P(SaveSafety, PlaysAsAPlayerSeesIt) {
  if (!bbtest::GameBuilt()) GTEST_SKIP() << "blushbox not built";
  const Row& row = GetParam();
  PlayResult r = bbtest::Play(row.run);
  row.check(r);
}

INSTANTIATE_TEST_SUITE_P(MainScene, SaveSafety, ::testing::ValuesIn(kRows),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- two games on one data folder ----------------------------------------------------------

// Runs the game headless on a data folder in the background; the process id.
pid_t StartGame(const fs::path& data, int frames, const fs::path& log) {
  pid_t pid = fork();
  if (pid == 0) {
    FILE* out = std::freopen(log.c_str(), "w", stderr);
    (void)out;
    std::string binary = bbtest::GameBinary().string(), dir = data.string();
    std::string count = std::to_string(frames);
    execl(binary.c_str(), binary.c_str(), "--headless", "--local-config", "--seed", "7", "--frames",
          count.c_str(), "--autoplay", "makeup:1", "--data-dir", dir.c_str(),
          static_cast<char*>(nullptr));
    _exit(127);
  }
  return pid;
}

int WaitFor(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Until the file holds text (the lock file names its holder once the game has it), at most 20 s.
std::string WaitForText(const fs::path& file) {
  for (int i = 0; i < 2000; ++i) {
    std::string text = ReadFile(file);
    if (!text.empty() && text.back() == '\n') return text;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return "";
}

// The first game holds the folder; a second one on it says so and leaves at once, touching
// nothing, and the first plays on and saves. The lock of a process that died is taken over.
TEST(TwoGamesOnOneDataFolder, TheSecondSaysSoAndExitsAndAStaleLockIsTakenOver) {
  if (!bbtest::GameBuilt()) GTEST_SKIP() << "blushbox not built";
  bbtest::TempDir folder;
  fs::path data = fs::path(folder.path()) / "data", lock = data / "blushbox.lock";
  pid_t first = StartGame(data, 4000, fs::path(folder.path()) / "first.log");
  ASSERT_EQ(WaitForText(lock), std::to_string(first) + "\n");

  pid_t second = StartGame(data, 60, fs::path(folder.path()) / "second.log");
  EXPECT_EQ(WaitFor(second), 4);
  std::string said = ReadFile(fs::path(folder.path()) / "second.log");
  EXPECT_NE(said.find("is in use by another instance of the game (process " +
                      std::to_string(first) + ")"),
            std::string::npos)
      << said;
  EXPECT_EQ(WaitFor(first), 0) << ReadFile(fs::path(folder.path()) / "first.log");
  std::string firstLog = ReadFile(fs::path(folder.path()) / "first.log");
  EXPECT_EQ(firstLog.find("cannot replace"), std::string::npos) << firstLog;
  EXPECT_NE(ReadFile(data / "prefs.json").find("\"makeup_progress\": \"0,1\""), std::string::npos);

  // A lock file left by a process that is gone (its id written, no lock held) is taken over.
  WriteFile(lock, std::to_string(second) + "\n");
  pid_t third = StartGame(data, 120, fs::path(folder.path()) / "third.log");
  EXPECT_EQ(WaitFor(third), 3);  // the frame limit ends the autoplay early; it ran
  EXPECT_EQ(ReadFile(lock), std::to_string(third) + "\n");
}

}  // namespace savesafety
