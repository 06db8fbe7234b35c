// The layering of src/ as a checkable rule. Every folder is a layer; a file may include headers of
// its own layer and of the layers that layer builds on, nothing else:
//
//   src/app                         main(): everything below
//   src/game/<layer>                game layers, each on the ones listed for it, and on the engine
//                                   (but not on the engine's app and harness layers); the makeup
//                                   mode's layers are one folder deeper: game/makeup/flow over
//                                   game/makeup/tools and game/makeup/screens, which stand apart
//   src/engine/<layer>              engine layers, each on the ones listed for it; never the game
//
// Includes are written from src/ ("engine/scene/World.h"); a quoted include that climbs out of its
// folder ("../x.h") breaks the rule too, since it hides which layer it reaches.
#pragma once

#include <string>
#include <vector>

namespace bbtest {

struct IncludeViolation {
  std::string file;  // path under the source root, "engine/base/Log.cpp"
  int line = 0;
  std::string include;  // the included path as written
  std::string why;

  std::string Describe() const;
};

// Reads every .h and .cpp file under srcRoot and lists the includes that break the rule.
std::vector<IncludeViolation> CheckIncludeRule(const std::string& srcRoot);

}  // namespace bbtest
