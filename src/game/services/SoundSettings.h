// The stored sound settings, read in one place and handed to both sound players: the effects and
// music switches (the makeup mode's player follows them; the story mode's sounds always play) and
// the two loudness levels, which both modes follow.
#pragma once

namespace eng {
class Prefs;
class World;
}  // namespace eng

namespace bb {

struct SoundSettings {
  bool soundOn = true;
  bool musicOn = true;
  float soundVolume = 1;  // 0..1
  float musicVolume = 1;  // 0..1

  // The stored values; a level that is not a number in 0..1 reads as full.
  static SoundSettings Read(const eng::Prefs& prefs);
  // Keeps the two levels (the switches are kept by their own toggles); not saved to disk.
  static void StoreVolumes(eng::Prefs& prefs, float sound, float music);
  // Gives the world's sound players these settings at once.
  void Apply() const;
};

}  // namespace bb
