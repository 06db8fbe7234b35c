#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/scene/World.h"
#include "game/platform/PlatformBridge.h"
#include "game/services/AudioManager.h"
#include "game/services/SoundController.h"
#include "game/services/Vibration.h"

namespace {

using bb::AudioManager;
using bb::Vibration;

// A silent 8 kHz mono 8-bit WAV of the given length.
std::shared_ptr<eng::AudioClip> Clip(double seconds) {
  uint32_t samples = static_cast<uint32_t>(seconds * 8000);
  std::vector<unsigned char> b;
  auto put = [&](const char* s) { b.insert(b.end(), s, s + 4); };
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i)
      b.push_back((v >> (8 * i)) & 0xff);
  };
  auto u16 = [&](uint16_t v) {
    b.push_back(v & 0xff);
    b.push_back(v >> 8);
  };
  put("RIFF");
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
  b.insert(b.end(), samples, 128);
  return eng::AudioClip::FromBytes("clip", std::move(b));
}

class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    world.MakeCurrent();
    eng::Node* n = world.CreateNode("Audio");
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
  EXPECT_FALSE(effects->isPlaying());
  manager->PlaySoundOnce(Clip(1));
  manager->PlaySoundOnce(Clip(2));  // overlaps
  for (int i = 0; i < 70; ++i)
    world.Step(1.0 / 60);
  EXPECT_TRUE(effects->isPlaying());
}

TEST_F(SoundTest, SwitchesSilenceEffectsAndMuteMusic) {
  manager->SetSoundsOnOff(false, true);
  manager->PlaySound(Clip(1));
  manager->PlaySoundOnce(Clip(1));
  EXPECT_FALSE(effects->isPlaying());
  EXPECT_FALSE(music->mute);
  manager->SetSoundsOnOff(true, false);
  EXPECT_TRUE(music->mute);
}

class RecordingBridge : public bb::PlatformBridge {
 public:
  eng::Json Call(std::string_view object, std::string_view method, const eng::Json& args) override {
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
  bridge->calls.clear();
  Vibration::SetVibrationOnOff(false);
  Vibration::VibrateOnce();
  manager->StartRoutine(Vibration::VibrateAuto(0.1f));
  EXPECT_TRUE(bridge->calls.empty());
  Vibration::SetVibrationOnOff(true);
  bb::PlatformBridge::Install(nullptr);
}

}  // namespace
