// Sound: clip headers, the resource loader, and AudioSource playback on the game clock, with no
// device and with SDL's dummy device behind the mixer.
#include <SDL2/SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "support/TempDir.h"

namespace {

using Bytes = std::vector<unsigned char>;
// One step is a sixtieth of a second, so 30 steps make 0.5 s. Adding this fraction up rounds, so
// the tests look a frame before and a frame after a clip's end and not on the end itself.
constexpr double kFrame = 1.0 / 60;

// Low byte first, as both WAV and Ogg store their numbers: 0x1234 becomes 34 12 00 00.
void Put32(Bytes& b, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void Put16(Bytes& b, uint16_t v) {
  b.push_back(static_cast<unsigned char>(v));
  b.push_back(static_cast<unsigned char>(v >> 8));
}
// Copies exactly four bytes and no length, so the tag must have at least three characters; with
// three, the string's terminating zero is the fourth byte.
void PutTag(Bytes& b, const char* tag) {
  for (int i = 0; i < 4; ++i)
    b.push_back(static_cast<unsigned char>(tag[i]));
}

// A PCM WAV of silence. oddChunk puts a 3-byte chunk (padded to 4) before the data.
Bytes Wav(int rate, int channels, double seconds, bool oddChunk = false, size_t cut = 0) {
  const int bytesPerFrame = channels * 2;
  // The frame count is cut to a whole number before it is multiplied, so the data never ends
  // inside a frame: 8000 Hz for 0.5 s is 4000 frames, 8000 bytes in mono.
  const auto dataSize = static_cast<uint32_t>(rate * seconds) * bytesPerFrame;
  Bytes b;
  PutTag(b, "RIFF");
  Put32(b, 0);  // patched below
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, static_cast<uint16_t>(channels));
  Put32(b, static_cast<uint32_t>(rate));
  Put32(b, static_cast<uint32_t>(rate * bytesPerFrame));
  Put16(b, static_cast<uint16_t>(bytesPerFrame));
  Put16(b, 16);
  if (oddChunk) {
    PutTag(b, "LIST");
    // The size says 3 although four bytes follow. A reader that steps by the stated size alone
    // lands on the pad byte and misses the data tag.
    Put32(b, 3);
    PutTag(b, "abc");  // three bytes and the pad
  }
  PutTag(b, "data");
  Put32(b, dataSize);
  // The cut shortens the samples but not the size already written in the data header. It must not
  // exceed dataSize, or the header itself is cut off.
  b.resize(b.size() + dataSize - cut, 0);
  // The RIFF size counts everything after its own first 8 bytes. It is taken from the finished
  // buffer, so in a cut file only the data chunk claims more than is there.
  uint32_t riff = static_cast<uint32_t>(b.size() - 8);
  for (int i = 0; i < 4; ++i)
    b[4 + i] = static_cast<unsigned char>(riff >> (8 * i));
  return b;
}

// Writes one page holding one packet: 27 header bytes, a one-entry segment table and the body. The
// body must stay below 255 bytes, since a segment value of 255 means that the packet goes on.
void OggPage(Bytes& b, uint64_t granule, uint32_t seq, const Bytes& body) {
  PutTag(b, "OggS");
  b.push_back(0);
  // Flag 2 marks the first page of the stream and 4 the last, so a stream made here has just these
  // two kinds of page.
  b.push_back(seq == 0 ? 2 : 4);
  Put32(b, static_cast<uint32_t>(granule));
  Put32(b, static_cast<uint32_t>(granule >> 32));
  Put32(b, 0x1234);  // serial
  Put32(b, seq);
  Put32(b, 0);  // checksum: the header reader does not need it
  b.push_back(1);
  b.push_back(static_cast<unsigned char>(body.size()));
  for (unsigned char c : body)
    b.push_back(c);
}

// The pages an Ogg stream's length is read from: the identification header and a last page
// whose granule position counts the samples.
Bytes Ogg(bool opus, uint64_t lastGranule) {
  // The reader tells the codec by the first bytes of this packet. The Vorbis one has its channel
  // count at byte 11 and its sample rate at bytes 12 to 15.
  Bytes head;
  if (opus) {
    for (char c : std::string("OpusHead"))
      head.push_back(static_cast<unsigned char>(c));
    head.push_back(1);
    head.push_back(2);   // channels
    Put16(head, 3840);   // pre-skip: 80 ms at 48 kHz
    Put32(head, 44100);  // the input's rate, which the length must not use
    Put16(head, 0);
    head.push_back(0);
  } else {
    head.push_back(1);
    for (char c : std::string("vorbis"))
      head.push_back(static_cast<unsigned char>(c));
    Put32(head, 0);
    head.push_back(1);  // channels
    Put32(head, 22050);
    head.resize(30, 0);
  }
  Bytes b;
  OggPage(b, 0, 0, head);
  // The length rests on this granule. Vorbis divides it by the header's rate, 33075 / 22050 = 1.5
  // s; Opus takes off the pre-skip and divides by 48000.
  OggPage(b, lastGranule, 1, Bytes(10, 0));
  return b;
}

// Collects warnings and errors for as long as it lives; nothing is passed on to the sink it
// replaces. The sink holds a pointer to this object, so it must not be copied or moved, and nested
// captures must end in reverse order.
struct CapturedLog {
  std::vector<std::string> warnings;
  eng::LogSink previous;
  CapturedLog() {
    previous = eng::SetLogSink([this](eng::LogLevel level, std::string_view text) {
      if (level != eng::LogLevel::Info) warnings.emplace_back(text);
    });
  }
  ~CapturedLog() { eng::SetLogSink(previous); }
};

// Drives the world by hand, so the tests take no real time and a sound's progress depends on the
// number of frames alone.
void Steps(eng::World& world, int frames) {
  for (int i = 0; i < frames; ++i)
    world.Step(kFrame);
}

// Builds the clip through the same header reader as a file. At 8000 Hz the lengths used here are
// whole numbers of frames, so they are exact.
std::shared_ptr<eng::AudioClip> Clip(double seconds, const char* name = "clip") {
  return eng::AudioClip::FromBytes(name, Wav(8000, 1, seconds));
}

}  // namespace

TEST(AudioClip, ReadsLengthFromWavAndOggHeaders) {
  struct Case {
    const char* what;
    Bytes bytes;
    double length;
    eng::AudioClip::Format format;
  };
  // The cut file declares 16000 bytes and holds 8000, which at 16000 bytes a second is 0.5 s. The
  // Opus case would give about 1.09 s if the length used the 44100 in its header.
  const Case cases[] = {
      {"mono wav", Wav(8000, 1, 0.5), 0.5, eng::AudioClip::Format::Wav},
      {"stereo 44.1 kHz wav", Wav(44100, 2, 1.25), 1.25, eng::AudioClip::Format::Wav},
      {"odd-sized chunk before the data", Wav(8000, 1, 0.25, true), 0.25,
       eng::AudioClip::Format::Wav},
      {"data cut short counts what is there", Wav(8000, 1, 1.0, false, 8000), 0.5,
       eng::AudioClip::Format::Wav},
      {"vorbis", Ogg(false, 33075), 1.5, eng::AudioClip::Format::Ogg},
      {"opus counts 48 kHz samples after the pre-skip", Ogg(true, 48000 + 3840), 1.0,
       eng::AudioClip::Format::Ogg},
  };
  for (const auto& c : cases) {
    auto clip = eng::AudioClip::FromBytes(c.what, c.bytes);
    ASSERT_NE(clip, nullptr) << c.what;
    EXPECT_NEAR(clip->length(), c.length, 1e-9) << c.what;
    EXPECT_EQ(clip->format(), c.format) << c.what;
  }
}

// Each input must give a null clip and exactly one warning. The byte offsets used below fit the
// plain layout of Wav without the odd chunk, where the samples start at byte 44.
TEST(AudioClip, DamagedFilesAreRefusedWithAWarning) {
  Bytes noData = Wav(8000, 1, 0.5);
  noData[36] = 'x';  // "data" → "xata": no data chunk left
  Bytes zeroRate = Wav(8000, 1, 0.5);
  // Bytes 28 to 31 are the byte rate, the divisor when a length is worked out from the data size.
  zeroRate[28] = zeroRate[29] = zeroRate[30] = zeroRate[31] = 0;
  Bytes hugeChunk = Wav(8000, 1, 0.5);
  // The chunk's content starts at byte 20, and 20 + 0xffffffff wraps to 19 in 32 bits: a bounds
  // check on such a sum would pass and send the reader backwards.
  hugeChunk[16] = hugeChunk[17] = hugeChunk[18] = hugeChunk[19] = 0xff;  // fmt size overflows
  // A granule of all ones is Ogg's mark for a page on which no packet ends, so it is not a sample
  // count.
  Bytes oggNoEnd = Ogg(false, ~uint64_t(0));
  Bytes oggCut = Ogg(false, 22050);
  // The first page is 58 bytes long. Forty leave its 28 header bytes and 12 of the body, which
  // stops just before the sample rate.
  oggCut.resize(40);
  const std::pair<const char*, Bytes> cases[] = {
      {"empty", {}},
      {"text", {'h', 'e', 'l', 'l', 'o'}},
      {"RIFF only", {'R', 'I', 'F', 'F'}},
      {"no data chunk", noData},
      {"zero byte rate", zeroRate},
      {"chunk size past the end", hugeChunk},
      {"ogg without a finished page", oggNoEnd},
      {"ogg cut inside its first page", oggCut},
  };
  for (const auto& [what, bytes] : cases) {
    // A new capture for each case keeps one case's warnings out of the next one's count.
    CapturedLog log;
    EXPECT_EQ(eng::AudioClip::FromBytes(what, bytes), nullptr) << what;
    EXPECT_EQ(log.warnings.size(), 1u) << what;
  }
}

// Lays out a resource root with one good file of each format and one broken WAV. The world is
// declared after the folder, so it is destroyed first.
class AudioFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_ / "Sounds");
    eng::files::WriteAtomic(dir_ / "Sounds/beep.wav", Wav(8000, 1, 0.5));
    eng::files::WriteAtomic(dir_ / "Sounds/theme.ogg", Ogg(false, 44100));
    // Twelve bytes with the right tags but no chunks: the loader finds the file by name, and the
    // clip reader then refuses it.
    dir_.Write("Sounds/broken.wav", "RIFF....WAVE");
    world_.resources().AddRoot(dir_.path());
  }
  bbtest::TempDir dir_;
  eng::World world_;
};

TEST_F(AudioFiles, LoaderFindsWavAndOggByResourceName) {
  auto beep = eng::AudioClip::Load(world_.resources(), "Sounds/beep");
  auto theme = eng::AudioClip::Load(world_.resources(), "Sounds/theme");
  ASSERT_TRUE(beep && theme);
  EXPECT_DOUBLE_EQ(beep->length(), 0.5);
  EXPECT_DOUBLE_EQ(theme->length(), 2.0);
  EXPECT_EQ(world_.resources().Load<eng::AudioClip>("Sounds/beep"), beep);  // cached

  // Capturing starts after the good loads, so the count below belongs to the two failures.
  CapturedLog log;
  EXPECT_EQ(eng::AudioClip::Load(world_.resources(), "Sounds/missing"), nullptr);
  EXPECT_EQ(eng::AudioClip::Load(world_.resources(), "Sounds/broken"), nullptr);
  EXPECT_EQ(log.warnings.size(), 2u);  // one each: not found, not readable
}

TEST_F(AudioFiles, SourceFieldsLoadFromAPrefab) {
  CapturedLog log;
  // The outer braces after "children" and "components" make arrays and the lists of key and value
  // pairs make objects, so even a single component needs its own extra braces.
  eng::Json doc = {{"name", "Speaker"},
                   {"children",
                    {{{"name", "Music"},
                      {"components",
                       {{{"type", "AudioSource"},
                         {"clip", "Sounds/theme"},
                         {"loop", true},
                         {"volume", 0.25},
                         {"mute", true}}}}},
                     {{"name", "Missing"},
                      {"components", {{{"type", "AudioSource"}, {"clip", "Sounds/none"}}}}}}}};
  eng::Node* root = eng::Instantiate(world_, doc, "test");
  ASSERT_NE(root, nullptr);
  auto* music = root->Find("Music")->GetComponent<eng::AudioSource>();
  ASSERT_TRUE(music && music->clip);
  EXPECT_EQ(music->clip->name(), "Sounds/theme");
  EXPECT_TRUE(music->loop && music->mute);
  EXPECT_FLOAT_EQ(music->volume, 0.25f);
  // No step has run and the source is muted, so playback must start during instantiation and mute
  // must not count as stopped.
  EXPECT_TRUE(music->isPlaying());  // playOnAwake by default
  auto* missing = root->Find("Missing")->GetComponent<eng::AudioSource>();
  ASSERT_NE(missing, nullptr);  // a missing sound leaves the source silent, not the prefab broken
  EXPECT_FALSE(missing->clip);
  EXPECT_FALSE(missing->isPlaying());
  EXPECT_EQ(log.warnings.size(), 1u);
}

// Playback follows the clips' lengths on the world's clock; the same with no audio system, with
// one that has no device, and with the dummy device.
class AudioSourceTest : public ::testing::TestWithParam<eng::Audio::Device> {
 protected:
  // The audio system is made before the source, so the source finds it from its first moment. A
  // skip here also skips the test body, which would otherwise use null pointers.
  void SetUp() override {
    audio_ = std::make_unique<eng::Audio>(world_, GetParam());
    if (GetParam() == eng::Audio::Device::Dummy && !audio_->hasDevice())
      GTEST_SKIP() << "SDL's dummy audio driver is not available";
    node_ = world_.CreateNode("Speaker");
    source_ = node_->AddComponent<eng::AudioSource>();
  }
  // The order matters: members are destroyed from the last to the first, so the audio system goes
  // before the world it was built on.
  eng::World world_;
  std::unique_ptr<eng::Audio> audio_;
  eng::Node* node_ = nullptr;
  eng::AudioSource* source_ = nullptr;
};

TEST_P(AudioSourceTest, PlayLastsTheClipLengthAndStopEndsIt) {
  source_->clip = Clip(0.5);
  source_->Play();
  EXPECT_TRUE(source_->isPlaying());
  // 29 frames are 0.483 s, just short of the clip's 0.5 s; two more make 0.517 s, just past it.
  Steps(world_, 29);
  EXPECT_TRUE(source_->isPlaying());
  EXPECT_NEAR(source_->time(), 29 * kFrame, 1e-6);
  Steps(world_, 2);
  EXPECT_FALSE(source_->isPlaying());

  source_->Play();
  Steps(world_, 10);
  source_->Play();  // restarts from the beginning
  // 10 and 25 frames together would be past the end, so the source still plays here only because
  // the second Play went back to 0.
  Steps(world_, 25);
  EXPECT_TRUE(source_->isPlaying());
  source_->Stop();
  EXPECT_FALSE(source_->isPlaying());
  EXPECT_EQ(source_->time(), 0);
}

TEST_P(AudioSourceTest, LoopingMusicPlaysOnAndIgnoresTheGameTimeScale) {
  source_->clip = Clip(0.5);
  source_->loop = true;
  source_->Play();
  world_.timeScale = 0;  // a paused game keeps its music
  // 200 frames are 3.333 s: six whole rounds of 0.5 s and 0.333 s into the seventh, which is what
  // time() must report. With the time scale at 0, only unscaled time can get it there.
  Steps(world_, 200);
  EXPECT_TRUE(source_->isPlaying());
  EXPECT_NEAR(source_->time(), std::fmod(200 * kFrame, 0.5), 1e-6);
  source_->Stop();
  EXPECT_FALSE(source_->isPlaying());
}

// No main clip is set at first, so isPlaying must answer for one-shots too. The second starts at
// 0.25 s and lasts until 61 frames after its start have passed 1.0 s.
TEST_P(AudioSourceTest, OneShotsOverlapAndStopEndsThemToo) {
  source_->PlayOneShot(Clip(0.5));
  Steps(world_, 15);
  source_->PlayOneShot(Clip(1.0));
  Steps(world_, 30);  // the first ended, the second is half way
  EXPECT_TRUE(source_->isPlaying());
  Steps(world_, 31);
  EXPECT_FALSE(source_->isPlaying());

  source_->clip = Clip(2.0);
  source_->Play();
  source_->PlayOneShot(Clip(0.5));
  source_->Play();  // restarting the main clip leaves the one-shot alone
  // Both the main clip and the one-shot are running here, and one Stop has to end both.
  source_->Stop();
  EXPECT_FALSE(source_->isPlaying());
  source_->PlayOneShot(nullptr);
  EXPECT_FALSE(source_->isPlaying());
}

TEST_P(AudioSourceTest, MutedSourcesKeepPlayingUnheard) {
  source_->clip = Clip(1.0);
  source_->mute = true;
  source_->Play();
  // The clip moves on while muted: 30 and 29 frames leave it just short of 1.0 s, and two more end
  // it. If mute paused it, it would still be playing at the last check.
  Steps(world_, 30);
  EXPECT_TRUE(source_->isPlaying());
  source_->mute = false;  // heard again from where it is
  Steps(world_, 29);
  EXPECT_TRUE(source_->isPlaying());
  Steps(world_, 2);
  EXPECT_FALSE(source_->isPlaying());
}

TEST_P(AudioSourceTest, DisabledSourcesAreSilent) {
  source_->clip = Clip(1.0);
  source_->SetEnabled(false);
  source_->Play();
  source_->PlayOneShot(Clip(1.0));
  EXPECT_FALSE(source_->isPlaying());

  // Set before enabling, or enabling would start the clip by itself. The silence that follows
  // shows that the requests made while disabled were dropped, not kept for later.
  source_->playOnAwake = false;
  source_->SetEnabled(true);
  EXPECT_FALSE(source_->isPlaying());
  source_->Play();
  source_->PlayOneShot(Clip(1.0));
  source_->SetEnabled(false);  // disabling stops everything
  EXPECT_FALSE(source_->isPlaying());

  source_->playOnAwake = true;
  source_->SetEnabled(true);  // music sources come back when re-enabled
  EXPECT_TRUE(source_->isPlaying());
  // An inactive node silences its source just as disabling does, although the component itself is
  // still enabled; Play is ignored in that state too.
  node_->SetActive(false);
  EXPECT_FALSE(source_->isPlaying());
  source_->Play();
  EXPECT_FALSE(source_->isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Devices, AudioSourceTest,
                         ::testing::Values(eng::Audio::Device::None, eng::Audio::Device::Dummy),
                         [](const auto& info) {
                           // Any device other than None is named "Dummy", so a third value in the
                           // list needs a name of its own: GoogleTest rejects duplicates.
                           return info.param == eng::Audio::Device::None ? "NoDevice" : "Dummy";
                         });

TEST(AudioSourceWithoutSystem, WorksSilently) {
  eng::World world;
  auto* source = world.CreateNode("Speaker")->AddComponent<eng::AudioSource>();
  source->clip = Clip(0.5);
  source->Play();
  source->PlayOneShot(Clip(1.0));
  // At 40 frames, 0.667 s, the main clip is over and the one-shot alone keeps the source playing;
  // at 65 frames, 1.083 s, that has ended too.
  Steps(world, 40);
  EXPECT_TRUE(source->isPlaying());
  Steps(world, 25);
  EXPECT_FALSE(source->isPlaying());
}

// The mixer side: each voice holds one channel while it plays, more channels are allocated when
// all are busy, and the channels follow the sources' volume, mute, stop and destruction.
TEST(AudioMixer, ChannelsFollowTheSources) {
  eng::World world;
  eng::Audio audio(world, eng::Audio::Device::Dummy);
  if (!audio.hasDevice()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
  EXPECT_EQ(world.system<eng::Audio>(), &audio);

  auto* music = world.CreateNode("Music")->AddComponent<eng::AudioSource>();
  music->clip = Clip(0.5, "music");
  music->loop = true;
  music->volume = 0.5f;
  music->Play();
  ASSERT_EQ(audio.busyChannelCount(), 1);
  // Read while the music holds one channel, so initial - 1 are free. The loop below asks for five
  // more than that: with 8 channels, 12 shots and the music make 13 busy.
  const int initial = audio.channelCount();

  auto* effects = world.CreateNode("Effects")->AddComponent<eng::AudioSource>();
  auto shot = Clip(0.25, "shot");
  for (int i = 0; i < initial + 4; ++i)
    effects->PlayOneShot(shot);
  EXPECT_EQ(audio.busyChannelCount(), initial + 5);
  EXPECT_GT(audio.channelCount(), initial);

  Steps(world, 20);  // the one-shots ended on the game clock: their channels are free again
  EXPECT_EQ(audio.busyChannelCount(), 1);
  // The music is the one sound left, so the channel that still plays must be its own.
  int musicChannel = -1;
  for (int c = 0; c < audio.channelCount(); ++c)
    if (Mix_Playing(c)) musicChannel = c;
  ASSERT_GE(musicChannel, 0);
  // A volume of -1 asks SDL_mixer for the current value without changing it.
  EXPECT_EQ(Mix_Volume(musicChannel, -1), MIX_MAX_VOLUME / 2);
  music->mute = true;
  // A step lets the audio system bring the new mute to the channel.
  Steps(world, 1);
  EXPECT_EQ(Mix_Volume(musicChannel, -1), 0);
  EXPECT_EQ(audio.busyChannelCount(), 1);  // muted music keeps its channel

  // The node's removal is checked after a step, and the music pointer must not be used from here
  // on.
  world.Destroy(music->node());
  Steps(world, 1);
  EXPECT_EQ(audio.busyChannelCount(), 0);
  EXPECT_EQ(Mix_Playing(musicChannel), 0);
}

// Sounds the mixer can take as they are (16-bit PCM at the device's rate) are laid out by the
// clip itself: the samples must be those the mixer's own converter makes, over the whole range of
// values, for mono and stereo; any other sound (here 8 kHz) still goes through the mixer.
TEST(AudioMixer, PcmSoundsHoldTheMixersOwnSamples) {
  eng::World world;
  eng::Audio audio(world, eng::Audio::Device::Dummy);
  if (!audio.hasDevice()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
  int rate = 0, channels = 0;
  Uint16 format = 0;
  // The device may open with other settings than were asked for, so the rate is read back; the
  // clip's own layout applies only when the rates match.
  ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
  for (int sourceChannels : {1, 2})
    for (int sourceRate : {rate, 8000}) {
      // Mono and stereo both hold 65536 samples: stereo spreads them over 32768 frames, left and
      // right in turn.
      const size_t frames = 65536 / size_t(sourceChannels);
      Bytes wav = Wav(sourceRate, sourceChannels, double(frames) / sourceRate);
      // Counted back from the end of the file, since the samples come last; they take 131072 bytes
      // for mono and stereo alike.
      const size_t data = wav.size() - frames * 2 * size_t(sourceChannels);
      for (size_t i = 0; i < 65536; ++i) {  // every sample value once, from -32768 up
        // The cast wraps: i = 0 gives 0x8000, which is -32768, i = 32768 gives 0 and i = 65535
        // gives 32767.
        const auto v = static_cast<uint16_t>(i + 32768);
        wav[data + 2 * i] = static_cast<unsigned char>(v);
        wav[data + 2 * i + 1] = static_cast<unsigned char>(v >> 8);
      }
      auto clip = eng::AudioClip::FromBytes("ramp", wav);
      ASSERT_TRUE(clip);
      Mix_Chunk* ours = clip->chunk();
      // SDL reads straight from the vector, which must outlive this call; the 1 makes the mixer
      // close the reader. The test frees this chunk itself, while the other stays with the clip.
      Mix_Chunk* mixer = Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), int(wav.size())), 1);
      ASSERT_TRUE(ours && mixer);
      // An assertion, because the comparison below reads alen bytes from both buffers.
      ASSERT_EQ(ours->alen, mixer->alen) << sourceChannels << " channels at " << sourceRate;
      EXPECT_EQ(std::memcmp(ours->abuf, mixer->abuf, ours->alen), 0)
          << sourceChannels << " channels at " << sourceRate;
      EXPECT_EQ(ours->volume, mixer->volume);
      Mix_FreeChunk(mixer);
    }
}

TEST(AudioMixer, OneDeviceAtATime) {
  eng::World first, second;
  eng::Audio a(first, eng::Audio::Device::Dummy);
  if (!a.hasDevice()) GTEST_SKIP() << "SDL's dummy audio driver is not available";
  // Started after the first system, so the one warning counted is the second system's.
  CapturedLog log;
  eng::Audio b(second, eng::Audio::Device::Dummy);
  EXPECT_FALSE(b.hasDevice());
  EXPECT_EQ(log.warnings.size(), 1u);
  // Without a device the source still plays on its world's clock but takes no channel.
  auto* source = second.CreateNode("S")->AddComponent<eng::AudioSource>();
  source->clip = Clip(0.5);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(b.busyChannelCount(), 0);
}

TEST(AudioMixer, AMissingDeviceMeansSilenceAndOneWarning) {
  const char* before = std::getenv("SDL_AUDIODRIVER");
  // Copied at once, because setenv may invalidate the pointer getenv returned.
  std::string saved = before ? before : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  eng::World world;
  CapturedLog log;
  eng::Audio audio(world, eng::Audio::Device::Default);
  // The environment is put back before any check, so a failure cannot leave the bad driver to
  // later tests. A variable that was not set is removed, since an empty one is not the same.
  if (before)
    setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else
    unsetenv("SDL_AUDIODRIVER");
  EXPECT_FALSE(audio.hasDevice());
  EXPECT_EQ(log.warnings.size(), 1u);
  auto* source = world.CreateNode("S")->AddComponent<eng::AudioSource>();
  source->clip = Clip(0.5);
  source->loop = true;
  source->Play();
  source->PlayOneShot(Clip(0.25));
  // One second on, the one-shot is long over and the loop has gone round twice, all without a
  // channel.
  Steps(world, 60);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_EQ(audio.channelCount(), 0);
}
