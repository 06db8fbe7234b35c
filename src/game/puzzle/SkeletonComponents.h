// Puzzle components that drive skeletal animations on track 0: play the "2" then "3" reaction (or
// the "1" idle), play one named animation, slow everything to a stop, and speed up step by step.
// The skeleton list defaults to the skeleton on the component's own node where noted.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/scene/Routine.h"
#include "game/puzzle/PZG__Component.h"

namespace bb {

using SkeletonList = std::vector<eng::Ref<eng::Skeleton>>;

// After delay: with endAnim, "2" once and then "3" (looping as loop) on each skeleton, "finished"
// at the first "2" to complete; without endAnim, "1" looping as loop. With autoEnd the element
// ends once finished. Without forceStopBefore, a skeleton that plays nothing is left alone.
class PZG__Component_SkeletonPlay : public PZG__Component {
 public:
  bool forceStopBefore = true;
  float delay = 0;
  bool endAnim = true;
  bool loop = true;
  bool autoEnd = false;
  SkeletonList skeletonArr;
  void ActiveStuff(eng::Node* node) override;

 private:
  eng::Routine Play();
};

// After delay, animName (looping as loop) on each skeleton, "finished" when one entry completes;
// with autoEnd the element then ends. Without forceStopBefore a skeleton still busy with a
// non-looping animation is left to finish it; one that plays nothing starts at once.
class PZG__Component_SkeletonPlayOne : public PZG__Component {
 public:
  bool forceStopBefore = true;
  float delay = 0;
  bool loop = true;
  bool autoEnd = false;
  std::string animName = "1";
  SkeletonList skeletonArr;
  void ActiveStuff(eng::Node* node) override;

 private:
  eng::Routine Play();
};

// After delay, brings every skeleton's time scale down to 0 evenly over duration (at once when
// duration is 0), starting from the first skeleton's.
class PZG__Component_SkeletonPause : public PZG__Component {
 public:
  float delay = 0;
  float duration = 0;
  SkeletonList skeletonArr;
  void ActiveStuff(eng::Node* node) override;

 private:
  eng::Routine Pause();
  void SetAll(float scale);
};

// Starts the skeletons at startScale; every activation adds addScale (easing toward finishscale
// when slowing down) and ends the element once within 0.01 of finishscale.
class PZG__Component_SkeletonSpeed : public PZG__Component {
 public:
  float startScale = 0.2f;
  float addScale = 0.201f;
  float finishscale = 1;
  SkeletonList skeletonArr;
  void ActiveStuff(eng::Node* node) override;
  float currentScale() const { return curScale; }

 protected:
  void Start() override;

 private:
  void SetAll(float scale);
  float curScale = 0;
  int sigh = 1;
};

}  // namespace bb
