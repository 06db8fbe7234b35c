// A character's description document: the level plan, the locked variants and the node paths of
// every face-part layer inside the character's template.
#pragma once

#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "engine/scene/Json.h"

namespace bb {

// Arrays the document may leave out altogether; absent and empty differ for some readers.
using PathList = std::optional<std::vector<std::string>>;

struct FalseLashes {
  PathList upperHalfOpenRight, upperHalfOpenLeft, upperOpenRight, upperOpenLeft, lowerRight,
      lowerLeft;
};

struct EyeShadow {
  PathList shadowClosedRight, shadowClosedLeft, shadowHalfOpenRight, shadowHalfOpenLeft,
      shadowOpenRight, shadowOpenLeft;
};

struct Eyeliner {
  PathList linerHalfOpenRight, linerHalfOpenLeft, linerOpenRight, linerOpenLeft;
};

struct CreamMask {
  std::string creamMask;
  int creamMaskType = 0;
  PathList acnePits, grime;
};

struct DressingParts {
  PathList hair, headwear, earrings, glasses, necklace, clothes, facePattern;
};

struct FaceParts {
  PathList pimples, concealerPatches, concealerBlend;
};

struct EyeParts {
  PathList doubleEyelid, lensRight, lensLeft, strayBrowHairs;
};

struct LevelDesc {
  std::vector<std::string> tools;
  int toolCount = 0;
};

class CharacterDesc {
 public:
  // Document fields; a missing key leaves its default.
  PathList levels, unlock;
  std::string fullerFace, bareLips, powder;
  PathList noseHighlight;
  std::string nose;
  PathList blush, lipstick, finishedLipstick, hair, headwear, earrings, glasses, necklace, clothes,
      facePattern, browRight, browLeft;
  std::string eyeballRight, eyeballLeft, eyeWhiteRight, eyeWhiteLeft, halfOpenLidRight,
      halfOpenLidLeft, closedLidRight, closedLidLeft, creaseRight, creaseLeft, ownHair, ownClothes,
      stubble, lightStubble, foam;
  PathList noseHairs;
  FalseLashes falseLashes;
  EyeShadow eyeShadow;
  Eyeliner eyeliner;
  CreamMask creamMask;
  DressingParts dressingParts;
  FaceParts faceParts;
  EyeParts eyeParts;

  // Derived by Init.
  std::vector<LevelDesc> levelList;
  std::map<std::string, std::vector<int>> unlockDict;

  // Reads the document's fields; values of the wrong type are skipped with a warning.
  static CharacterDesc FromJson(const eng::Json& doc, const std::string& name = "");

  // Builds levelList and unlockDict from levels and unlock. The level count is the highest level
  // number in the plan; a plan with an entry that has no level number in 1..kMaxLevels yields no
  // levels.
  static constexpr int kMaxLevels = 100;
  void Init();
  std::vector<std::string> GetLevelTools(int levelIndex) const;
  int GetLevelCount() const { return static_cast<int>(levelList.size()); }
  int GetLevelToolCount(int levelIndex) const;
  // Likes earned by finishing a tool: 500..999 drawn anew for the makeup tools, 0 otherwise.
  static int GetToolLikes(const std::string& toolname, std::mt19937& rng);
};

}  // namespace bb
