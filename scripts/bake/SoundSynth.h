// The game's sounds and music, synthesised from the text description in art/sounds.json into WAV
// files (44.1 kHz, mono, 16-bit). Deterministic: noise comes from a fixed-seed generator.
//
// A sound is a list of voices: {"wave": "sine"|"triangle"|"square"|"saw"|"noise", "f0", "f1"
// (start and end frequency, gliding exponentially), "start", "dur", "amp", "attack", "decay"
// (exponential fall per second), "lp" (0..1 low-pass amount for noise), "vibrato": [rate, depth]}.
// A music loop is {"bpm", "steps" (per beat), "tracks": [{"wave", "amp", "notes": "C5 - E5 . G4"}]}
// where "-" holds the previous note and "." rests; notes ring past the loop end into its start so
// the loop joins without a click.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace bake {

class SoundSynth {
 public:
  static constexpr int kRate = 44100;

  static std::vector<float> Sound(const nlohmann::json& desc);
  static std::vector<float> Music(const nlohmann::json& desc);
  // Note name ("A4", "C#5", "Eb3") to Hz; 0 for a name it cannot read.
  static double NoteHz(const std::string& note);
  static std::string Wav(const std::vector<float>& samples);
};

}  // namespace bake
