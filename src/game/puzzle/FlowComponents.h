// Puzzle components that chain elements: a delayed start, ending on the next release, a click
// counter, a picture chosen by a count, removing a component by its kind name, and the markers
// that older levels carry without behaviour.
#pragma once

#include <string>
#include <vector>

#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Routine.h"
#include "game/puzzle/PZG_Base.h"
#include "game/puzzle/PZG__Component.h"

namespace bb {

// Starts the listed elements (no own default) delay seconds after each activation.
class PZG__Component_DelayStartPZG : public PZG__Component {
 public:
  std::vector<eng::Ref<PZG_Base>> startPZG_Arr;
  float delay = 0;
  void ActiveStuff(eng::Node* node) override;

 private:
  eng::Routine Later();
};

// Once activated, ends its element when the primary pointer is next released.
class PZG__Component_DetectRelease : public PZG__Component {
 public:
  bool isDetectEnabled = false;
  void ActiveStuff(eng::Node* node) override;

 protected:
  void Update() override;
};

// Counts its activations; from the targetCount-th on, every activation calls OnWrong on its
// element. The count is never reset.
class PZG__Component_ClickCount : public PZG__Component {
 public:
  int targetCount = 10;
  void ActiveStuff(eng::Node* node) override;
  int count() const { return curCount; }

 private:
  int curCount = 0;
};

// Shows on its own picture the sprite chosen by the count the caller's element publishes in
// its var (an int), clamped to the sprites there are (a negative count shows the first).
class PZG__Component_IndexWithSprite : public PZG__Component {
 public:
  std::vector<eng::SpritePtr> sprites;
  float delay = 0;  // kept in the data, not used
  void ActiveStuff(eng::Node* node) override;
};

// Removes from target the first component of the kind named componentName (a registered kind
// name, or one of its bases), and has target's element retake its snapshot.
class PZG__Component_DestroyComponent : public PZG__Component {
 public:
  eng::Ref<eng::Node> target;
  std::string componentName;
  void ActiveStuff(eng::Node* node) override;
};

// Markers without behaviour, kept so that levels that carry them load.
class PZG__Component_AutoStart : public PZG__Component {
 public:
  bool autoActive = false;
};
class PZG__Component_DebugKey : public PZG__Component {};
class PZG__Component_DestroyObj : public PZG__Component {
 public:
  eng::Ref<eng::Node> Tool;
  std::vector<eng::Ref<eng::Node>> parameters;
};
class PZG__Component_Template : public PZG__Component {};

}  // namespace bb
