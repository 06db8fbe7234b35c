// The preference store: typed values, deletion, and files that survive failed saves and damage.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/Files.h"
#include "engine/base/Prefs.h"
#include "support/EngineTestSupport.h"
#include "support/TempDir.h"

namespace enginetest {

using bbtest::TempDir;

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const std::string& path) {
  return eng::files::ReadText(path).value_or("");
}

// Clears the fault hook however the test ends.
struct FaultHookGuard {
  ~FaultHookGuard() { eng::files::SetWriteFaultHook(nullptr); }
};

TEST(Prefs, TypedGetsFallBackToTheDefault) {
  eng::Prefs prefs;
  prefs.SetInt("coins", 12);
  prefs.SetFloat("volume", 0.25f);
  prefs.SetString("name", "Lili");
  EXPECT_EQ(prefs.GetInt("coins"), 12);
  EXPECT_FLOAT_EQ(prefs.GetFloat("volume"), 0.25f);
  EXPECT_EQ(prefs.GetString("name"), "Lili");
  // Missing keys and keys of another type read as the default.
  EXPECT_EQ(prefs.GetInt("missing", 7), 7);
  EXPECT_EQ(prefs.GetInt("name", -1), -1);
  EXPECT_FLOAT_EQ(prefs.GetFloat("coins", 1.5f), 1.5f);
  EXPECT_EQ(prefs.GetString("coins", "none"), "none");
  prefs.SetString("coins", "many");  // a key may change its type
  EXPECT_EQ(prefs.GetString("coins"), "many");
  EXPECT_EQ(prefs.GetInt("coins"), 0);
}

TEST(Prefs, HasKeyDeleteKeyAndDeleteAll) {
  eng::Prefs prefs;
  prefs.SetInt("a", 1);
  prefs.SetInt("b", 2);
  EXPECT_TRUE(prefs.HasKey("a"));
  prefs.DeleteKey("a");
  prefs.DeleteKey("never");  // harmless
  EXPECT_FALSE(prefs.HasKey("a"));
  EXPECT_TRUE(prefs.HasKey("b"));
  prefs.DeleteAll();
  EXPECT_FALSE(prefs.HasKey("b"));
  EXPECT_TRUE(prefs.values().empty());
}

TEST(Prefs, SaveAndOpenRoundTripEveryType) {
  TempDir dir;
  {
    eng::Prefs prefs;
    prefs.Open(dir.path());
    prefs.SetInt("level", -3);
    prefs.SetInt("big", 2147483647);
    prefs.SetFloat("whole", 2.0f);  // must come back as a float, not an int
    prefs.SetFloat("tenth", 0.1f);
    prefs.SetString("name", "小美 \"quoted\"\n");
    prefs.SetString("empty", "");
    ASSERT_TRUE(prefs.Save());
    EXPECT_FALSE(prefs.dirty());
  }
  eng::Prefs again;
  again.Open(dir.path());
  EXPECT_EQ(again.GetInt("level"), -3);
  EXPECT_EQ(again.GetInt("big"), 2147483647);
  EXPECT_FLOAT_EQ(again.GetFloat("whole", -1), 2.0f);
  EXPECT_EQ(again.GetInt("whole", -1), -1);
  EXPECT_FLOAT_EQ(again.GetFloat("tenth"), 0.1f);
  EXPECT_EQ(again.GetString("name"), "小美 \"quoted\"\n");
  EXPECT_TRUE(again.HasKey("empty"));
  EXPECT_EQ(again.values().size(), 6u);
  EXPECT_EQ(again.path(), dir / "prefs.json");
}

// Only a change makes the store dirty: setting a key to what it holds (same type) writes nothing,
// so a start that sets the same keys again saves no file.
TEST(Prefs, SettingTheValueAKeyHoldsLeavesTheStoreClean) {
  TempDir dir;
  eng::Prefs prefs;
  prefs.Open(dir.path());
  prefs.SetInt("n", 1);
  prefs.SetFloat("f", 0.5f);
  prefs.SetString("s", "a");
  ASSERT_TRUE(prefs.Save());
  struct Case {
    const char* name;
    void (*set)(eng::Prefs&);
    bool dirty;
  } cases[] = {
      {"same int", [](eng::Prefs& p) { p.SetInt("n", 1); }, false},
      {"same float", [](eng::Prefs& p) { p.SetFloat("f", 0.5f); }, false},
      {"same string", [](eng::Prefs& p) { p.SetString("s", "a"); }, false},
      {"other int", [](eng::Prefs& p) { p.SetInt("n", 2); }, true},
      {"same number as a float", [](eng::Prefs& p) { p.SetFloat("n", 1.0f); }, true},
      {"new key", [](eng::Prefs& p) { p.SetString("t", "a"); }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.set(prefs);
    EXPECT_EQ(prefs.dirty(), c.dirty);
    ASSERT_TRUE(prefs.Save());
  }
  eng::Prefs again;
  again.Open(dir.path());
  EXPECT_FLOAT_EQ(again.GetFloat("n"), 1.0f);
  EXPECT_EQ(again.GetString("t"), "a");
}

// A save killed half way leaves its temporary files; the next start removes them, even when it
// saves nothing itself, and keeps the store.
TEST(Prefs, OpeningRemovesTheTemporaryFilesOfASaveCutShort) {
  TempDir dir;
  ASSERT_TRUE(eng::files::WriteAtomic(dir / "prefs.json", R"({"level": 4})"));
  ASSERT_TRUE(eng::files::WriteAtomic(dir / "prefs.json.tmp", R"({"lev)"));
  ASSERT_TRUE(eng::files::WriteAtomic(dir / "prefs.json.good.tmp", R"({"level": 5)"));
  eng::Prefs prefs;
  prefs.Open(dir.path());
  EXPECT_EQ(prefs.GetInt("level"), 4);
  EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
  EXPECT_FALSE(fs::exists(dir / "prefs.json.good.tmp"));
  EXPECT_FALSE(prefs.dirty());
}

TEST(Prefs, SaveThatFailsHalfWayKeepsTheOldFile) {
  TempDir dir;
  FaultHookGuard guard;
  LogCapture log;
  eng::Prefs prefs;
  prefs.Open(dir.path());
  prefs.SetInt("coins", 5);
  ASSERT_TRUE(prefs.Save());
  std::string before = ReadFile(dir / "prefs.json");

  // Big enough to be written in several chunks; the disk "fills up" after the first one.
  prefs.SetString("story", std::string(200000, 'x'));
  prefs.SetInt("coins", 6);
  bool failedMidway = false;
  eng::files::SetWriteFaultHook([&](size_t written) {
    if (written == 0) return true;
    failedMidway = true;
    return false;
  });
  EXPECT_FALSE(prefs.Save());
  EXPECT_TRUE(failedMidway);
  EXPECT_TRUE(prefs.dirty());  // nothing was lost: a later save still writes it
  EXPECT_GE(log.Count(eng::LogLevel::Error), 1);
  EXPECT_EQ(ReadFile(dir / "prefs.json"), before);
  EXPECT_FALSE(fs::exists(dir / "prefs.json.tmp"));
  eng::Prefs reader;
  reader.Open(dir.path());
  EXPECT_EQ(reader.GetInt("coins"), 5);
  EXPECT_FALSE(reader.HasKey("story"));

  eng::files::SetWriteFaultHook(nullptr);
  EXPECT_TRUE(prefs.Save());
  reader.Open(dir.path());
  EXPECT_EQ(reader.GetInt("coins"), 6);
  EXPECT_EQ(reader.GetString("story").size(), 200000u);
}

class DamagedPrefsTest : public ::testing::TestWithParam<std::string> {};

TEST_P(DamagedPrefsTest, MovedAsideWithAWarningAndTheStoreStartsEmpty) {
  TempDir dir;
  LogCapture log;
  dir.Write("prefs.json", GetParam());
  eng::Prefs prefs;
  prefs.Open(dir.path());
  EXPECT_TRUE(prefs.values().empty());
  EXPECT_TRUE(log.Has(eng::LogLevel::Warning, {"prefs.json", "prefs.json.bad"}));
  EXPECT_EQ(ReadFile(dir / "prefs.json.bad"), GetParam());  // kept for a look later
  EXPECT_FALSE(fs::exists(dir / "prefs.json"));
  prefs.SetInt("fresh", 1);
  EXPECT_TRUE(prefs.Save());
  eng::Prefs again;
  again.Open(dir.path());
  EXPECT_EQ(again.GetInt("fresh"), 1);
}

INSTANTIATE_TEST_SUITE_P(Prefs, DamagedPrefsTest,
                         ::testing::Values("{\"coins\": 5,", "[1, 2, 3]", "", "\"text\"",
                                           std::string("{\"a\":\0\x01}", 8)));

// A save leaves the last good copy beside the store: damage costs nothing, and every damaged file
// is kept under a name of its own.
TEST(Prefs, DamageIsRestoredFromTheLastGoodCopyAndNoBackupIsOverwritten) {
  TempDir dir;
  LogCapture log;
  eng::Prefs prefs;
  prefs.Open(dir.path());
  prefs.SetString("makeup_progress", "3,1");
  prefs.SetInt("coins", 5);
  ASSERT_TRUE(prefs.Save());
  const std::string damage[] = {"{\"makeup_progress\": \"3,1\", \"coins\": 5\x01", "[]"};
  const char* backups[] = {"prefs.json.bad", "prefs.json.bad.1"};
  for (int i = 0; i < 2; ++i) {
    dir.Write("prefs.json", damage[i]);
    eng::Prefs reopened;
    reopened.Open(dir.path());
    EXPECT_EQ(reopened.GetString("makeup_progress"), "3,1") << i;
    EXPECT_EQ(reopened.GetInt("coins"), 5) << i;
    EXPECT_TRUE(log.Has(eng::LogLevel::Warning, {"damaged", backups[i]})) << i;
    EXPECT_TRUE(log.Has(eng::LogLevel::Warning, {"restored", "prefs.json.good"})) << i;
  }
  EXPECT_EQ(ReadFile(dir / "prefs.json.bad"), damage[0]);
  EXPECT_EQ(ReadFile(dir / "prefs.json.bad.1"), damage[1]);
  // The restored store is on disk again, in the format it always had.
  eng::Prefs plain;
  plain.Open(dir.path());
  EXPECT_EQ(plain.GetInt("coins"), 5);
  EXPECT_EQ(ReadFile(dir / "prefs.json"), ReadFile(dir / "prefs.json.good"));
}

TEST(Prefs, SavesNeverFollowALinkPlantedAtTheTemporaryFile) {
  TempDir dir, outside;
  outside.Write("victim.txt", "keep me");
  fs::create_symlink(outside / "victim.txt", dir / "prefs.json.tmp");
  fs::create_symlink(outside / "victim.txt", dir / "prefs.json.good.tmp");
  eng::Prefs prefs;
  prefs.Open(dir.path());
  prefs.SetInt("coins", 7);
  ASSERT_TRUE(prefs.Save());
  EXPECT_EQ(ReadFile(outside / "victim.txt"), "keep me");
  eng::Prefs reader;
  reader.Open(dir.path());
  EXPECT_EQ(reader.GetInt("coins"), 7);
  EXPECT_FALSE(fs::is_symlink(dir / "prefs.json"));
}

TEST(Prefs, UnsupportedValuesAreSkippedWithAWarning) {
  TempDir dir;
  LogCapture log;
  dir.Write("prefs.json", R"({"coins": 5, "flag": true, "list": [1], "name": "x"})");
  eng::Prefs prefs;
  prefs.Open(dir.path());
  EXPECT_EQ(prefs.GetInt("coins"), 5);
  EXPECT_EQ(prefs.GetString("name"), "x");
  EXPECT_FALSE(prefs.HasKey("flag"));
  EXPECT_FALSE(prefs.HasKey("list"));
  EXPECT_EQ(log.Count(eng::LogLevel::Warning), 2);
  EXPECT_TRUE(fs::exists(dir / "prefs.json"));  // readable: not moved aside
}

// Entries at the store's own names that are no store: each is set aside under a name of its own
// and the progress comes back from the last good copy, which is never overwritten by a blank.
TEST(Prefs, ALinkOrAFileTooLargeAtTheStoreIsKeptAsideAndTheGoodCopyRestored) {
  enum Plant { kDanglingLink, kHugeFile };
  for (Plant plant : {kDanglingLink, kHugeFile}) {
    TempDir dir;
    LogCapture log;
    {
      eng::Prefs prefs;
      prefs.Open(dir.path());
      prefs.SetString("makeup_progress", "4,2");
      ASSERT_TRUE(prefs.Save());
    }
    fs::remove(dir / "prefs.json");
    if (plant == kDanglingLink) {
      fs::create_symlink(dir / "nowhere.json", dir / "prefs.json");
    } else {
      dir.Write("prefs.json", "{\"makeup_progress\": \"9,9\", \"pad\": \"");
      fs::resize_file(dir / "prefs.json", 70u << 20);  // beyond what a store is read up to
    }
    eng::Prefs reopened;
    reopened.Open(dir.path());
    EXPECT_EQ(reopened.GetString("makeup_progress"), "4,2") << plant;
    EXPECT_TRUE(log.Has(eng::LogLevel::Warning, {"cannot be read", "prefs.json.bad"})) << plant;
    if (plant == kDanglingLink)
      EXPECT_TRUE(fs::is_symlink(dir / "prefs.json.bad"));
    else
      EXPECT_EQ(fs::file_size(dir / "prefs.json.bad"), 70u << 20);
    EXPECT_FALSE(fs::is_symlink(dir / "prefs.json"));
    eng::Prefs again;
    again.Open(dir.path());
    EXPECT_EQ(again.GetString("makeup_progress"), "4,2") << plant;
    EXPECT_EQ(ReadFile(dir / "prefs.json.good"), ReadFile(dir / "prefs.json")) << plant;
  }
}

// A folder under the temporary name would block every save: it is moved aside, contents and all.
TEST(Prefs, AFolderAtTheTemporaryNameDoesNotBlockSaves) {
  TempDir dir;
  LogCapture log;
  fs::create_directories(dir / "prefs.json.tmp/inner");
  dir.Write("prefs.json.tmp/inner/note.txt", "someone's");
  eng::Prefs prefs;
  prefs.Open(dir.path());
  prefs.SetInt("coins", 3);
  ASSERT_TRUE(prefs.Save());
  prefs.SetInt("coins", 4);
  ASSERT_TRUE(prefs.Save());
  eng::Prefs reader;
  reader.Open(dir.path());
  EXPECT_EQ(reader.GetInt("coins"), 4);
  EXPECT_EQ(ReadFile(dir / "prefs.json.tmp.moved/inner/note.txt"), "someone's");
  EXPECT_TRUE(log.Has(eng::LogLevel::Warning, {"prefs.json.tmp.moved"}));
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
}

// Bytes that are not UTF-8 in one value cost that value's bad bytes only, not the store.
TEST(Prefs, AValueThatIsNotUtf8KeepsEveryReadableKey) {
  TempDir dir;
  LogCapture log;
  dir.Write("prefs.json",
            "{\"coins\": 5, \"name\": \"ab\xff\xc0z\", \"makeup_progress\": \"3,1\"}");
  eng::Prefs prefs;
  prefs.Open(dir.path());
  EXPECT_EQ(prefs.GetInt("coins"), 5);
  EXPECT_EQ(prefs.GetString("makeup_progress"), "3,1");
  EXPECT_EQ(prefs.GetString("name"), "ab\xEF\xBF\xBD\xEF\xBF\xBDz");
  EXPECT_TRUE(log.Has(eng::LogLevel::Warning, {"not UTF-8"}));
  EXPECT_FALSE(fs::exists(dir / "prefs.json.bad"));
}

}  // namespace
}  // namespace enginetest
