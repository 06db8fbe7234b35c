/*
 * Drives the effect and music players through a real world stepped at 60 frames a second, so
 * playback time passes only when a test steps it. Clips are built in memory and a recording bridge
 * stands in for the platform, so neither sound files nor a device is needed. The fixture wires one
 * manager with its two sources. The tests then check overlap rules, the on/off switches, stored
 * volumes and the number of vibration calls.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/Audio.h"
#include "engine/base/Prefs.h"
#include "engine/scene/World.h"
#include "game/platform/PlatformBridge.h"
#include "game/services/AudioManager.h"
#include "game/services/SoundController.h"
#include "game/services/SoundSettings.h"
#include "game/services/Vibration.h"

namespace {

using bb::AudioManager;
using bb::Vibration;

// A silent 8 kHz mono 8-bit WAV of the given length.
std::shared_ptr<eng::AudioClip> Clip(double seconds) {
  uint32_t samples = static_cast<uint32_t>(seconds * 8000);
  std::vector<unsigned char> b;
  // Chunk tags are exactly four bytes, so the literal's closing zero is left out.
  auto put = [&](const char* s) { b.insert(b.end(), s, s + 4); };
  // WAV numbers are little-endian: the lowest byte goes first.
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i)
      b.push_back((v >> (8 * i)) & 0xff);
  };
  auto u16 = [&](uint16_t v) {
    b.push_back(v & 0xff);
    b.push_back(v >> 8);
  };
  put("RIFF");
  // The RIFF size counts what follows it: 4 for WAVE, 24 for the format chunk and 8 for the data
  // header, plus one byte per sample.
  u32(36 + samples);
  put("WAVE");
  put("fmt ");
  u32(16);
  u16(1);
  u16(1);
  u32(8000);
  u32(8000);
  u16(1);
  u16(8);
  put("data");
  u32(samples);
  // Unsigned 8-bit samples rest at 128, so this is silence; zeros would be full negative swing.
  b.insert(b.end(), samples, 128);
  return eng::AudioClip::FromBytes("clip", std::move(b));
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCurrent();
    eng::Node* n = world.CreateNode("Audio");
    // Nothing hands this source to the manager; the tests rely on it playing effects through the
    // source on its own node.
    effects = n->AddComponent<eng::AudioSource>();
    manager = n->AddComponent<AudioManager>();
    music = world.CreateNode("Music")->AddComponent<eng::AudioSource>();
    manager->bgmSource = eng::Ref<eng::AudioSource>(music);
    world.Step(1.0 / 60);
  }
  eng::World world;
  eng::AudioSource* effects = nullptr;
  eng::AudioSource* music = nullptr;
  AudioManager* manager = nullptr;
};

TEST_F(SoundTest, PlaySoundDropsWhileBusyAndPlaySoundOnceOverlaps) {
  manager->PlaySound(Clip(1));
  EXPECT_TRUE(effects->isPlaying());
  auto second = Clip(5);
  manager->PlaySound(second);  // dropped: the first still plays
  for (int i = 0; i < 70; ++i)
    world.Step(1.0 / 60);
  // 70 frames are about 1.17 s: the 1 s clip is over, while the 5 s one would still sound had it
  // been accepted or queued.
  EXPECT_FALSE(effects->isPlaying());
  manager->PlaySoundOnce(Clip(1));
  manager->PlaySoundOnce(Clip(2));  // overlaps
  for (int i = 0; i < 70; ++i)
    world.Step(1.0 / 60);
  // At the same 1.17 s only the 2 s clip can still be sounding, which shows the second call was
  // not dropped.
  EXPECT_TRUE(effects->isPlaying());
}

TEST_F(SoundTest, SwitchesSilenceEffectsAndMuteMusic) {
  // Effects come first, music second.
  manager->SetSoundsOnOff(false, true);
  manager->PlaySound(Clip(1));
  manager->PlaySoundOnce(Clip(1));
  EXPECT_FALSE(effects->isPlaying());
  EXPECT_FALSE(music->mute);
  manager->SetSoundsOnOff(true, false);
  EXPECT_TRUE(music->mute);
}

// The stored loudness reaches both modes' players; a stored level that is not a number in 0..1
// (a damaged or hand-edited file) reads as full, and the story's effects keep playing whatever
// the effects switch says.
TEST_F(SoundTest, StoredVolumesReachBothPlayersAndBadLevelsReadAsFull) {
  eng::Node* story = world.CreateNode("Story");
  auto* storyMusic = story->AddComponent<eng::AudioSource>();
  auto* storyEffects = world.CreateNode("StoryEffects")->AddComponent<eng::AudioSource>();
  auto* controller = story->AddComponent<bb::SoundController>();
  controller->bgmSource = eng::Ref<eng::AudioSource>(storyMusic);
  controller->audioSource = eng::Ref<eng::AudioSource>(storyEffects);

  eng::Prefs& prefs = world.prefs();
  prefs.SetInt("SoundOn", 0);
  bb::SoundSettings::StoreVolumes(prefs, 0.25f, 0.5f);
  bb::SoundSettings::Read(prefs).Apply();
  EXPECT_FLOAT_EQ(effects->volume, 0.25f);
  EXPECT_FLOAT_EQ(music->volume, 0.5f);
  EXPECT_FLOAT_EQ(storyEffects->volume, 0.25f);
  EXPECT_FLOAT_EQ(storyMusic->volume, 0.5f);
  EXPECT_FALSE(manager->soundOn);
  EXPECT_TRUE(controller->soundOn);

  // Bad levels are not clamped to the nearer end: -0.5 reads as 1, not 0.
  for (float bad : {-0.5f, 1.5f, std::nanf("")}) {
    prefs.SetFloat("MusicVolume", bad);
    EXPECT_FLOAT_EQ(bb::SoundSettings::Read(prefs).musicVolume, 1) << bad;
  }
  prefs.SetString("SoundVolume", "loud");
  EXPECT_FLOAT_EQ(bb::SoundSettings::Read(prefs).soundVolume, 1);
}

class RecordingBridge : public bb::PlatformBridge {
 public:
  eng::Json Call(std::string_view object, std::string_view method, const eng::Json& args) override {
    // Each entry reads object.method followed by the arguments as JSON text, copied because the
    // views may not outlive the call.
    calls.push_back(std::string(object) + "." + std::string(method) + args.dump());
    return nullptr;
  }
  std::vector<std::string> calls;
};

TEST_F(SoundTest, VibrateAutoCountsWithAFloatTimer) {
  auto bridge = std::make_shared<RecordingBridge>();
  bb::PlatformBridge::Install(bridge);
  manager->StartRoutine(Vibration::VibrateAuto(0.1f));
  for (int i = 0; i < 30; ++i)
    world.Step(1.0 / 60);
  EXPECT_EQ(bridge->calls.size(), 6u);  // 0.02 five times falls just short of 0.1
  // Emptied so that the check below sees only calls made after the switch went off.
  bridge->calls.clear();
  Vibration::SetVibrationOnOff(false);
  Vibration::VibrateOnce();
  manager->StartRoutine(Vibration::VibrateAuto(0.1f));
  EXPECT_TRUE(bridge->calls.empty());
  // The switch and the bridge are set through static calls, not on the fixture, so both are put
  // back for later tests.
  Vibration::SetVibrationOnOff(true);
  bb::PlatformBridge::Install(nullptr);
}

}  // namespace
