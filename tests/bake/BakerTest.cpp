// The content baker's own pieces: the art template language, the sound synthesiser and the
// cache that makes a bake incremental.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "BakeCache.h"
#include "SoundSynth.h"
#include "Template.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Each test works in a folder of its own.
class BakeFolder : public ::testing::Test {
 protected:
  // GoogleTest builds a new fixture object for every test, so each test gets its own TempDir and
  // files written by one test can't satisfy another.
  bbtest::TempDir dir;
};

using TemplateTest = BakeFolder;

TEST_F(TemplateTest, ExpandsKeysFiltersAndParts) {
  dir.Write("eye.svg", "<circle fill=\"{{iris}}\"/>");
  dir.Write("hair_bob.svg", "<path fill=\"{{hc|shade}}\"/>");
  // This part includes itself, so expanding it must end with a single error instead of recursing
  // forever.
  dir.Write("loop.svg", "{{>loop}}");
  bake::Template t(dir.path());
  bake::Vars vars = {{"iris", "#336699"}, {"hc", "#ffffff"}, {"style", "bob"}};
  struct Case {
    std::string text, expected;
    size_t errors;
  };
  // The last column is the exact number of errors. With style set to bob, hair_[style] names
  // hair_bob, whose own {{hc|shade}} is then expanded with the same vars. An unknown filter counts
  // as an error yet keeps the unfiltered colour, while an unclosed brace is plain text and no
  // error.
  const Case cases[] = {
      {"a{{iris}}b", "a#336699b", 0},
      {"{{hc|light}}", "#ffffff", 0},
      {"{{hc|deep}}", "#b5a6a6", 0},
      {"{{>eye}}", "<circle fill=\"#336699\"/>", 0},
      {"{{>hair_[style]}}", "<path fill=\"#e5d7d9\"/>", 0},
      // Faults are reported and expand to nothing, never to a stray placeholder.
      {"x{{nope}}y", "xy", 1},
      {"{{iris|glow}}", "#336699", 1},
      {"{{>missing}}", "", 1},
      {"{{>loop}}", "", 1},
      {"unclosed {{iris", "unclosed {{iris", 0},
  };
  for (auto& c : cases) {
    // Declared inside the loop so that the count belongs to one case alone.
    std::vector<std::string> errors;
    EXPECT_EQ(t.Expand(c.text, vars, errors), c.expected) << c.text;
    EXPECT_EQ(errors.size(), c.errors) << c.text;
  }
}

TEST(TemplateColour, MixesOnlyWellFormedColours) {
  // Halfway between 0 and 255 is 127.5, which has to round up to 128, hex 80.
  EXPECT_EQ(bake::Template::Mix("#000000", "#ffffff", 0.5), "#808080");
  EXPECT_EQ(bake::Template::Mix("#102030", "#102030", 0.7), "#102030");
  // A malformed palette entry is passed through unchanged rather than guessed at.
  for (const char* bad : {"", "red", "#12345", "#gg0000", "#1234567"})
    EXPECT_EQ(bake::Template::Mix(bad, "#ffffff", 0.5), bad) << bad;
}

TEST(SoundSynth, ReadsNoteNames) {
  struct Case {
    const char* note;
    double hz;
  };
  // Pitches are equal-tempered from A4: C4 lies nine semitones lower, 440 * 2^(-9/12) = 261.626.
  // Text that isn't a note with an octave gives 0.
  const Case cases[] = {{"A4", 440.0}, {"C4", 261.626}, {"C#5", 554.365}, {"Eb3", 155.563},
                        {"A0", 27.5},  {"H2", 0},       {"A", 0},         {"", 0},
                        {"C#", 0},     {"-", 0}};
  for (auto& c : cases)
    EXPECT_NEAR(bake::SoundSynth::NoteHz(c.note), c.hz, 0.01) << c.note;
}

TEST(SoundSynth, MusicLoopsExactlyAndRingsIntoItsStart) {
  // 8 steps at 120 beats a minute, 2 steps a beat: 2 s. The last note rings past the end.
  nlohmann::json music = {{"bpm", 120},
                          {"steps", 2},
                          {"tracks",
                           {{{"wave", "sine"},
                             {"amp", 0.5},
                             {"ring", 0.2},
                             {"decay", 0},
                             {"notes", ". . . . . . . A4"}}}}};
  auto s = bake::SoundSynth::Music(music);
  EXPECT_EQ(s.size(), 2u * bake::SoundSynth::kRate);
  float head = 0;
  // The first twentieth of a second. Steps one to seven are rests, so sound here can only come
  // from the A4 that starts at 1.75 s.
  for (int i = 0; i < bake::SoundSynth::kRate / 20; ++i)
    head = std::max(head, std::abs(s[i]));
  EXPECT_GT(head, 0.05f) << "the tail of the last note wraps to the start";
  // With no tracks the result is still one sample long, not empty.
  EXPECT_EQ(bake::SoundSynth::Music({{"tracks", nlohmann::json::array()}}).size(), 1u);
}

TEST(SoundSynth, WritesPcmWave) {
  auto wav = bake::SoundSynth::Wav({0.0f, 1.0f, -1.0f, 2.0f});
  // A 44-byte header, then four samples of two bytes each.
  ASSERT_EQ(wav.size(), 44u + 8u);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  auto u16 = [&](size_t at) {
    // Bytes are little-endian. The uint8_t casts stop a negative char from sign-extending over the
    // high byte, and int16_t restores the sample's sign.
    return static_cast<int16_t>(uint8_t(wav[at]) | uint8_t(wav[at + 1]) << 8);
  };
  EXPECT_EQ(u16(22), 1);
  EXPECT_EQ(u16(34), 16);
  EXPECT_EQ(u16(44 + 2), 32767);
  EXPECT_EQ(u16(44 + 4), -32767);
  EXPECT_EQ(u16(44 + 6), 32767) << "out-of-range samples are clipped";
}

using BakeCacheTest = BakeFolder;

TEST_F(BakeCacheTest, KnowsWhatIsUpToDate) {
  dir.Write("out/a.png", "png");
  std::string file = dir / "cache", png = dir / "out/a.png";
  {
    // This cache goes out of scope before the next one loads, so the entry checked below must have
    // come from the file.
    bake::BakeCache cache(file);
    cache.Store("a", 42, {1, 2, 30, 40});
    ASSERT_TRUE(cache.Save());
  }
  bake::BakeCache cache(file);
  cache.Load();
  bake::Rect r;
  EXPECT_TRUE(cache.UpToDate("a", 42, png, r));
  // 1 + 2 + 30 + 40 = 73, the rectangle stored above.
  EXPECT_EQ(r.x + r.y + r.w + r.h, 73);
  EXPECT_FALSE(cache.UpToDate("a", 43, png, r)) << "its source changed";
  EXPECT_FALSE(cache.UpToDate("b", 42, png, r)) << "never baked";
  // Deleted last, since the checks above must fail while the picture still exists.
  fs::remove(png);
  EXPECT_FALSE(cache.UpToDate("a", 42, png, r)) << "its picture was deleted";
}

TEST_F(BakeCacheTest, IgnoresABrokenCacheFile) {
  // Only the last line is a complete entry: the hash in hex, four rectangle numbers and the name.
  // The bad lines before it must not stop it from loading.
  dir.Write("cache", "garbage\n\x01\x02\nff 1 2\n2a 0 0 4 4 ok\n");
  dir.Write("ok.png", "png");
  bake::BakeCache cache(dir / "cache");
  cache.Load();
  bake::Rect r;
  EXPECT_TRUE(cache.UpToDate("ok", 0x2a, dir / "ok.png", r));
  EXPECT_EQ(bake::BakeCache::Hash("a"), bake::BakeCache::Hash("a"));
  EXPECT_NE(bake::BakeCache::Hash("a"), bake::BakeCache::Hash("b"));
}

}  // namespace
