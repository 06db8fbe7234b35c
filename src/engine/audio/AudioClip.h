// A sound resource (WAV or OGG). The clip knows its own length from the file's headers, so the
// playback bookkeeping works the same with and without an audio device; the mixer's decoded copy
// is made only when a device is open and the clip is first played.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Json.h"

struct Mix_Chunk;

namespace eng {

class Resources;

class AudioClip {
 public:
  enum class Format { Wav, Ogg };

  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  // Reads the headers of a WAV or OGG file in memory; nullptr (with a warning) when the bytes are
  // neither or are damaged.
  static std::shared_ptr<AudioClip> FromBytes(std::string name, std::vector<unsigned char> bytes);
  // A clip by resource name ("Sounds/click"), nullptr (with a warning) when missing or damaged.
  static std::shared_ptr<AudioClip> Load(Resources& resources, const std::string& name);
  // Makes Resources::Load<AudioClip> read ".wav" and ".ogg" files.
  static void RegisterLoader(Resources& resources);

  const std::string& name() const { return name_; }
  Format format() const { return format_; }
  // Seconds.
  double length() const { return length_; }
  int frequency() const { return frequency_; }
  int channels() const { return channels_; }

  // The mixer's decoded sound; nullptr when no device is open or the mixer cannot decode it.
  Mix_Chunk* chunk();
  // Frees the mixer copy (the device is closing).
  void ReleaseChunk();

 private:
  AudioClip() = default;
  bool ParseWav();
  bool ParseOgg();
  Mix_Chunk* PcmChunk(int frequency, unsigned format, int channels);

  std::string name_;
  Format format_ = Format::Wav;
  std::vector<unsigned char> bytes_;
  double length_ = 0;
  int frequency_ = 0;
  int channels_ = 0;
  Mix_Chunk* chunk_ = nullptr;
  bool chunkFailed_ = false;
  std::unique_ptr<int16_t[]>
      pcm_;  // the samples of a chunk made by PcmChunk, which it does not own
};

// A clip field reads a resource name (null or "" = none).
template <>
struct Codec<std::shared_ptr<AudioClip>> {
  static bool Read(const Json& j, std::shared_ptr<AudioClip>& v, LoadContext& ctx);
  static Json Write(const std::shared_ptr<AudioClip>& v, SaveContext&) {
    return v ? Json(v->name()) : Json(nullptr);
  }
};

}  // namespace eng
