// Puzzle components with simple effects: colliders on or off, pointer hits off or on (handing
// them to a caption or picture on the first child), a physics body dropped, a skeleton's skin
// changed, and two tiles of the same kind exchanging their pictures.
#pragma once

#include <string>
#include <vector>

#include "engine/anim/Skeleton.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/puzzle/PZG__Component.h"

namespace bb {

class PZG__Component_ColliderOn : public PZG__Component {
 public:
  bool isOn = true;
  std::vector<eng::Ref<eng::Collider2D>> targets;
  void ActiveStuff(eng::Node* node) override;
};

// Turns the hits of the listed texts (the own text when none is listed) and images off, and
// those of the text or image on each one's first child on: a button stops taking taps and its
// caption takes them.
class PZG__Component_RaycastOff : public PZG__Component {
 public:
  std::vector<eng::Ref<eng::UIImage>> targets;
  std::vector<eng::Ref<eng::Text>> targets_text;
  void ActiveStuff(eng::Node* node) override;
};

// Turns the hits of the listed texts and images, and of those on their first children, on; after
// `delay` seconds when it is positive.
class PZG__Component_RaycastOn : public PZG__Component {
 public:
  float delay = 0;
  std::vector<eng::Ref<eng::UIImage>> targets;
  std::vector<eng::Ref<eng::Text>> targets_text;
  void ActiveStuff(eng::Node* node) override;

 private:
  void Act();
  eng::Routine Later();
};

// Lets the body fall: simulated, thrown down at 30 units a second.
class PZG__Component_RigSimulateOn : public PZG__Component {
 public:
  eng::Ref<eng::Rigidbody2D> rigidbody2;
  void ActiveStuff(eng::Node* node) override;
};

// Dresses the skeleton (the own node's when empty) in the skin named skinName, posed at once.
class PZG__Component_SkeletonSkin : public PZG__Component {
 public:
  std::string skinName;
  eng::Ref<eng::Skeleton> skeleton;
  void ActiveStuff(eng::Node* node) override;
};

// A tile that, activated while it lies on another tile of the same swapType, exchanges pictures
// with it and calls its element with its own node.
class PZG__Component_SwapSprite : public PZG__Component {
 public:
  int swapType = 0;
  eng::Ref<eng::Collider2D> myCol;  // the own node's (taken at the first frame)
  eng::Ref<eng::UIImage> myImg;     // the own node's (taken at the first frame)
  void ActiveStuff(eng::Node* node) override;

 protected:
  void Start() override;
};

}  // namespace bb
