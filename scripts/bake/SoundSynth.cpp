/*
 * Turns JSON voice descriptions into float sample buffers and packs such a buffer into WAV bytes.
 * Sound and Music both size the buffer first, then let AddVoice add each voice on top of what is
 * there, and call Normalise last, because overlapping voices can sum past full scale. One Noise
 * generator is made per call and shared by its voices, so their order decides which noise samples
 * each one gets, while the same description gives the same samples.
 */
#include "SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>

namespace bake {
namespace {

constexpr double kPi = 3.14159265358979323846;

// A 32-bit xorshift generator. The state must not be zero: shifts and xors would keep it at zero
// and Next would return -1 for ever.
struct Noise {
  uint32_t state = 0x12345678u;
  double Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return (state / 4294967295.0) * 2.0 - 1.0;
  }
};

// Phase counts cycles, not radians, and only its fraction matters, so it may grow without limit.
// Square and saw are scaled down to peaks of 0.6 and 0.7. A name not listed here gives a sine.
double Wave(const std::string& wave, double phase) {
  double p = phase - std::floor(phase);
  if (wave == "square") return p < 0.5 ? 0.6 : -0.6;
  if (wave == "saw") return (2.0 * p - 1.0) * 0.7;
  if (wave == "triangle") return 1.0 - 4.0 * std::abs(p - 0.5);
  return std::sin(2.0 * kPi * p);
}

// Adds one voice into out, starting at sample offset, wrapping past the end when wrap is set.
void AddVoice(std::vector<float>& out, const nlohmann::json& v, double start, bool wrap,
              Noise& noise) {
  std::string wave = v.value("wave", "sine");
  double f0 = v.value("f0", 440.0), f1 = v.value("f1", f0);
  double dur = std::max(0.001, v.value("dur", 0.2));
  double amp = v.value("amp", 0.5), attack = std::max(0.001, v.value("attack", 0.005));
  double decay = v.value("decay", 6.0), lp = std::clamp(v.value("lp", 0.0), 0.0, 0.99);
  // The closing fade takes 30 ms, or 30% of a short voice: a dur of 0.05 fades over 0.015 s.
  double release = std::min(0.03, dur * 0.3);
  auto vib = v.value("vibrato", std::vector<double>{0, 0});
  if (vib.size() < 2) vib = {0, 0};
  double phase = 0, filtered = 0;
  int n = static_cast<int>(dur * SoundSynth::kRate);
  int offset = static_cast<int>(start * SoundSynth::kRate);
  for (int i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / SoundSynth::kRate;
    // The glide is even in pitch, not in Hz: from 400 to 100 the halfway point is 200. Vibrato
    // then scales that by up to its depth either way.
    double f = f0 * std::pow(f1 / f0, t / dur) * (1.0 + vib[1] * std::sin(2 * kPi * vib[0] * t));
    // Phase is summed step by step because f changes with t; computing it as f * t would bend the
    // glide and the vibrato.
    phase += f / SoundSynth::kRate;
    double s;
    if (wave == "noise") {
      // A one-pole low-pass: at lp 0 the noise passes unchanged, and higher values lean on the
      // previous output. The gain on the next line makes up for level lost in smoothing.
      filtered = filtered * lp + noise.Next() * (1.0 - lp);
      s = filtered * (1.0 + lp * 2.0);
    } else {
      s = Wave(wave, phase);
    }
    double env = std::min(1.0, t / attack) * std::exp(-decay * t);
    if (t > dur - release) env *= std::max(0.0, (dur - t) / release);
    size_t idx = static_cast<size_t>(offset + i);
    // Past the end, a one-shot sound drops the rest of the voice, while a loop carries it on from
    // the start of the buffer.
    if (idx >= out.size()) {
      if (!wrap || out.empty()) break;
      idx %= out.size();
    }
    out[idx] += static_cast<float>(s * env * amp);
  }
}

// Only ever turns the level down: a maximum of 1.6 with peak 0.8 halves every sample, but a
// quieter buffer stays as it is.
void Normalise(std::vector<float>& s, double peak) {
  float m = 0;
  for (float v : s)
    m = std::max(m, std::abs(v));
  if (m > peak)
    for (float& v : s)
      v = static_cast<float>(v * peak / m);
}

}  // namespace

double SoundSynth::NoteHz(const std::string& note) {
  static const int kSemis[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') return 0;
  int semi = kSemis[note[0] - 'A'];
  size_t i = 1;
  if (note[i] == '#')
    semi++, i++;
  else if (note[i] == 'b')
    semi--, i++;
  // One digit is read as the octave and anything after it is ignored.
  if (i >= note.size() || !std::isdigit(static_cast<unsigned char>(note[i]))) return 0;
  int octave = note[i] - '0';
  // A4 becomes 69, the 440 Hz reference. C#5 is (5 + 1) * 12 + 1 = 73, four semitones higher,
  // about 554.4 Hz.
  int midi = (octave + 1) * 12 + semi;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::vector<float> SoundSynth::Sound(const nlohmann::json& desc) {
  double length = 0;
  for (auto& v : desc.value("voices", nlohmann::json::array()))
    length = std::max(length, v.value("start", 0.0) + v.value("dur", 0.2));
  // The extra sample keeps the buffer from being empty when there are no voices.
  std::vector<float> out(static_cast<size_t>(length * kRate) + 1, 0.0f);
  Noise noise;
  for (auto& v : desc.value("voices", nlohmann::json::array()))
    AddVoice(out, v, v.value("start", 0.0), false, noise);
  Normalise(out, desc.value("peak", 0.8));
  return out;
}

std::vector<float> SoundSynth::Music(const nlohmann::json& desc) {
  double bpm = std::max(30.0, desc.value("bpm", 110.0));
  int steps = std::max(1, desc.value("steps", 2));
  double stepDur = 60.0 / bpm / steps;
  size_t longest = 0;
  std::vector<std::vector<std::string>> tracks;
  for (auto& t : desc.value("tracks", nlohmann::json::array())) {
    std::istringstream in(t.value("notes", ""));
    std::vector<std::string> notes;
    for (std::string tok; in >> tok;)
      notes.push_back(tok);
    // The longest track sets the loop's length; shorter ones are silent for the remainder rather
    // than repeating.
    longest = std::max(longest, notes.size());
    tracks.push_back(std::move(notes));
  }
  // Exactly the loop's length: one sample more would click at every repeat.
  std::vector<float> out(std::max<size_t>(1, std::lround(longest * stepDur * kRate)), 0.0f);
  Noise noise;
  size_t ti = 0;
  for (auto& t : desc.value("tracks", nlohmann::json::array())) {
    auto& notes = tracks[ti++];
    for (size_t i = 0; i < notes.size(); ++i) {
      double hz = NoteHz(notes[i]);
      // Rests, holds and unreadable names all come back as 0. A hold needs no voice here, since
      // the note before it has already counted it.
      if (hz <= 0) continue;
      size_t hold = 1;
      while (i + hold < notes.size() && notes[i + hold] == "-")
        ++hold;
      nlohmann::json v = t;
      v["f0"] = hz;
      v["f1"] = hz;
      // At 120 bpm and 2 steps a step is 0.25 s, so "C5 -" lasts 0.5 s plus the 0.15 s default
      // ring.
      v["dur"] = hold * stepDur + t.value("ring", 0.15);
      AddVoice(out, v, i * stepDur, true, noise);
    }
  }
  Normalise(out, desc.value("peak", 0.6));
  return out;
}

// Bytes are written low first by hand, so the output doesn't depend on the machine's byte order.
std::string SoundSynth::Wav(const std::vector<float>& samples) {
  std::string w;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i)
      w += static_cast<char>((v >> (8 * i)) & 0xff);
  };
  auto u16 = [&](uint16_t v) {
    w += static_cast<char>(v & 0xff);
    w += static_cast<char>(v >> 8);
  };
  uint32_t data = static_cast<uint32_t>(samples.size() * 2);
  w += "RIFF";
  // The size field leaves out itself and the "RIFF" tag: 36 of the 44 header bytes follow it.
  u32(36 + data);
  w += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(1);
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  w += "data";
  u32(data);
  for (float s : samples) {
    int v = static_cast<int>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
    u16(static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
  return w;
}

}  // namespace bake
