#include "engine/audio/AudioClip.h"

#include <SDL2/SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"

namespace eng {

namespace {

uint32_t Le32(const unsigned char* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Le16(const unsigned char* p) {
  return uint16_t(p[0] | p[1] << 8);
}
uint64_t Le64(const unsigned char* p) {
  return uint64_t(Le32(p)) | uint64_t(Le32(p + 4)) << 32;
}

bool HasTag(const std::vector<unsigned char>& b, size_t at, const char* tag) {
  size_t n = std::strlen(tag);
  return at + n <= b.size() && std::memcmp(b.data() + at, tag, n) == 0;
}

// One Ogg page header; the body follows the segment table.
struct OggPage {
  size_t bodyStart = 0;
  size_t bodySize = 0;
  uint64_t granule = 0;
  uint32_t serial = 0;
};

bool ReadOggPage(const std::vector<unsigned char>& b, size_t at, OggPage& page) {
  if (!HasTag(b, at, "OggS") || at + 27 > b.size()) return false;
  size_t segments = b[at + 26];
  if (at + 27 + segments > b.size()) return false;
  page.granule = Le64(&b[at + 6]);
  page.serial = Le32(&b[at + 14]);
  page.bodyStart = at + 27 + segments;
  page.bodySize = 0;
  for (size_t i = 0; i < segments; ++i)
    page.bodySize += b[at + 27 + i];
  return page.bodyStart + page.bodySize <= b.size();
}

// Each 16-bit sample value (indexed by its bits) as the mixer's converter gives it in a stereo
// frame made from mono: through its float form, scaled by 1/32768 and back by 32767, clamped and
// rounded to the nearest.
const std::array<int16_t, 65536>& MonoToStereoSamples() {
  static const auto table = [] {
    std::array<int16_t, 65536> t{};
    for (size_t bits = 0; bits < t.size(); ++bits) {
      float f = float(int16_t(uint16_t(bits))) * (1.0f / 32768.0f);
      f = std::clamp(f, -1.0f, 1.0f);
      t[bits] = static_cast<int16_t>(std::lrintf(f * 32767.0f));
    }
    return t;
  }();
  return table;
}

}  // namespace

AudioClip::~AudioClip() {
  ReleaseChunk();
}

std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string name,
                                                std::vector<unsigned char> bytes) {
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  clip->bytes_ = std::move(bytes);
  bool ok = false;
  if (HasTag(clip->bytes_, 0, "RIFF")) {
    clip->format_ = Format::Wav;
    ok = clip->ParseWav();
  } else if (HasTag(clip->bytes_, 0, "OggS")) {
    clip->format_ = Format::Ogg;
    ok = clip->ParseOgg();
  }
  if (!ok) {
    LogWarning("sound '", clip->name_, "' is not a readable WAV or OGG file");
    return nullptr;
  }
  return clip;
}

// The length comes from the data chunk's size and the format's byte rate. A file cut short counts
// only the bytes that are there.
bool AudioClip::ParseWav() {
  const auto& b = bytes_;
  if (!HasTag(b, 8, "WAVE")) return false;
  uint32_t byteRate = 0;
  size_t at = 12;
  while (at + 8 <= b.size()) {
    uint32_t size = Le32(&b[at + 4]);
    size_t body = at + 8;
    if (HasTag(b, at, "fmt ") && body + 16 <= b.size()) {
      channels_ = Le16(&b[body + 2]);
      frequency_ = static_cast<int>(Le32(&b[body + 4]));
      byteRate = Le32(&b[body + 8]);
    } else if (HasTag(b, at, "data")) {
      if (byteRate == 0 || channels_ == 0 || frequency_ <= 0) return false;
      size_t available = b.size() - body;
      length_ = double(std::min<size_t>(size, available)) / byteRate;
      return true;
    }
    at = body + size + (size & 1);  // chunks are padded to an even size
    if (at < body) return false;    // size overflowed
  }
  return false;
}

// The sample rate is in the first (identification) packet; the length is the granule position
// of the stream's last page, in samples.
bool AudioClip::ParseOgg() {
  const auto& b = bytes_;
  OggPage first;
  if (!ReadOggPage(b, 0, first)) return false;
  const size_t p = first.bodyStart;
  uint64_t preSkip = 0;
  if (first.bodySize >= 30 && b[p] == 1 && HasTag(b, p + 1, "vorbis")) {
    channels_ = b[p + 11];
    frequency_ = static_cast<int>(Le32(&b[p + 12]));
  } else if (first.bodySize >= 19 && HasTag(b, p, "OpusHead")) {
    channels_ = b[p + 9];
    preSkip = Le16(&b[p + 10]);
    frequency_ = 48000;  // Opus granule positions always count 48 kHz samples
  } else {
    return false;
  }
  if (channels_ == 0 || frequency_ <= 0) return false;
  uint64_t last = 0;
  bool found = false;
  for (size_t at = b.size() >= 27 ? b.size() - 27 : 0;; --at) {
    OggPage page;
    if (ReadOggPage(b, at, page) && page.serial == first.serial && page.granule != ~uint64_t(0)) {
      last = page.granule;
      found = true;
      break;
    }
    if (at == 0) break;
  }
  if (!found || last <= preSkip) return false;  // only header pages: no sound in it
  length_ = double(last - preSkip) / frequency_;
  return true;
}

Mix_Chunk* AudioClip::chunk() {
  if (chunk_ || chunkFailed_) return chunk_;
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (Mix_QuerySpec(&frequency, &format, &channels) == 0) return nullptr;  // no device
  chunk_ = PcmChunk(frequency, format, channels);
  if (!chunk_)
    chunk_ = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes_.data(), static_cast<int>(bytes_.size())), 1);
  if (!chunk_) {
    chunkFailed_ = true;
    LogWarning("sound '", name_, "' cannot be decoded: ", Mix_GetError());
  }
  return chunk_;
}

// 16-bit PCM at the device's rate, mono or stereo, for a 16-bit stereo device: the samples are
// laid out here as the mixer's converter would make them, without its general path through float
// buffers, which cost several milliseconds for the music as the first screen starts it. Other
// sounds are left to the mixer (nullptr).
Mix_Chunk* AudioClip::PcmChunk(int frequency, unsigned format, int channels) {
  if (format_ != Format::Wav || format != AUDIO_S16LSB || channels != 2 ||
      frequency != frequency_ || SDL_BYTEORDER != SDL_LIL_ENDIAN)
    return nullptr;
  const auto& b = bytes_;
  int sourceChannels = 0;
  bool pcm16 = false;
  for (size_t at = 12; at + 8 <= b.size();) {
    uint32_t size = Le32(&b[at + 4]);
    size_t body = at + 8;
    if (HasTag(b, at, "fmt ") && body + 16 <= b.size()) {
      sourceChannels = Le16(&b[body + 2]);
      pcm16 = Le16(&b[body]) == 1 && Le16(&b[body + 14]) == 16;
    } else if (HasTag(b, at, "data")) {
      if (!pcm16 || (sourceChannels != 1 && sourceChannels != 2)) return nullptr;
      size_t frames = std::min<size_t>(size, b.size() - body) / (2 * size_t(sourceChannels));
      if (frames == 0 || frames > (size_t(INT32_MAX) / 4)) return nullptr;
      pcm_.reset(new int16_t[frames * 2]);  // left uninitialised: every sample is written below
      const unsigned char* in = &b[body];
      if (sourceChannels == 2) {
        std::memcpy(pcm_.get(), in, frames * 4);
      } else {
        const auto& stereo = MonoToStereoSamples();
        for (size_t i = 0; i < frames; ++i)
          pcm_[2 * i] = pcm_[2 * i + 1] = stereo[Le16(in + 2 * i)];
      }
      Mix_Chunk* c = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pcm_.get()), Uint32(frames * 4));
      if (!c) pcm_.reset();
      return c;
    }
    at = body + size + (size & 1);
    if (at < body) return nullptr;
  }
  return nullptr;
}

void AudioClip::ReleaseChunk() {
  if (chunk_) Mix_FreeChunk(chunk_);
  chunk_ = nullptr;
  pcm_.reset();
  chunkFailed_ = false;
}

void AudioClip::RegisterLoader(Resources& resources) {
  resources.RegisterLoader<AudioClip>(
      {".wav", ".ogg", ""},
      [](const std::string& path, const std::string& name) -> std::shared_ptr<AudioClip> {
        auto bytes = files::ReadBytes(path);
        if (!bytes) {
          LogWarning("sound '", name, "' cannot be read");
          return nullptr;
        }
        return FromBytes(name, std::move(*bytes));
      });
}

std::shared_ptr<AudioClip> AudioClip::Load(Resources& resources, const std::string& name) {
  RegisterLoader(resources);
  auto clip = resources.Load<AudioClip>(name);
  if (!clip && !resources.FindFile(name, {".wav", ".ogg", ""}))
    LogWarning("sound '", name, "' not found");
  return clip;
}

bool Codec<std::shared_ptr<AudioClip>>::Read(const Json& j, std::shared_ptr<AudioClip>& v,
                                             LoadContext& ctx) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
    v.reset();
    return true;
  }
  if (!j.is_string()) return false;
  // A missing sound leaves the field empty (and silent) rather than failing the whole document.
  v = AudioClip::Load(ctx.world().resources(), j.get<std::string>());
  return true;
}

}  // namespace eng
