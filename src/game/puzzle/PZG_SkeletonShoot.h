// Elements driven by the skeletal animation on their node.
// PZG_PlaySkeleton plays "2" once on start and ends when it completes.
// PZG_SkeletonShoot is a timing game: animation "1" loops, its "on" and "off" events open and
// close a window; a press inside the window plays the hit "2" (and ends the element when it
// completes), a press outside plays the miss "2_1", after which the loop resumes where it was.
// Only a started game takes shots, and no press that a button takes or that lands while a panel
// holds the pointer.
// PZG_SkeletonShootCount is the same game shot through OnShoot (bound in the scene), with a miss
// limit: the first two misses hide a marker each, and the targetCount-th miss dispatches OnWrong.
#pragma once

#include "engine/anim/Skeleton.h"
#include "engine/base/Object.h"
#include "engine/scene/Node.h"
#include "game/puzzle/PZG_Base.h"

namespace bb {

class PZG_PlaySkeleton : public PZG_Base {
 public:
  void PZG_Start() override;

 protected:
  void OnDestroy() override;

 private:
  eng::Ref<eng::Skeleton> skeletonView;
  int listener_ = 0;
};

class PZG_SkeletonShoot : public PZG_Base {
 public:
  void PZG_Start() override;

  bool isOn() const { return isOn_; }

 protected:
  void Update() override;
  void OnDestroy() override;
  // The shot: the hit when the window is open, else the miss (remembering the loop's time).
  void Shoot();
  // Completion of the miss; the base resumes the loop.
  virtual void OnMissed();
  // Plays "1" looping from the remembered time.
  void ResumeLoop();

  eng::Ref<eng::Skeleton> skeletonView;
  bool isOn_ = true;
  float trackTime = 0;

 private:
  void Listen();
  int completeListener_ = 0, eventListener_ = 0;
};

class PZG_SkeletonShootCount : public PZG_SkeletonShoot {
 public:
  int targetCount = 3;
  eng::Ref<eng::Node> goToHide1, goToHide2;

  void PZG_Start() override;
  void OnShoot();
  int count() const { return count_; }

 protected:
  // No per-frame shot: the scene binds OnShoot.
  void Update() override {}
  void OnMissed() override;

 private:
  int count_ = 0;
};

}  // namespace bb
