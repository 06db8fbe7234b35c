// Puzzle components that show and hide scene nodes and fade UI groups when their element
// dispatches their activeState. A positive delay waits that long (on the component) first.
#pragma once

#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Canvas.h"
#include "game/puzzle/PZG__Component.h"

namespace bb {

class PZG__Component_Show : public PZG__Component {
 public:
  std::vector<eng::Ref<eng::Node>> hideGameobjs;
  void ActiveStuff(eng::Node* node) override;
};

// Hides the listed nodes (its own node when the list is empty); withParam also hides the caller.
class PZG__Component_Hide : public PZG__Component {
 public:
  std::vector<eng::Ref<eng::Node>> hideGameobjs;
  float delay = 0;
  bool withParam = false;
  void ActiveStuff(eng::Node* node) override;

 private:
  void Act();
  eng::Routine Later();
};

// Fades UI groups in. A story menu group ("MenuStory" in its name) reports "storyshow" when it
// comes up from fully transparent.
class PZG__Component_ShowUIGroup : public PZG__Component {
 public:
  bool blockRaycast = false;
  float delay = 0;
  float duration = 0;
  std::vector<eng::Ref<eng::CanvasGroup>> gameobjs;
  void ActiveStuff(eng::Node* node) override;

 private:
  void Act();
  eng::Routine Later();
};

class PZG__Component_HideUIGroup : public PZG__Component {
 public:
  bool blockRaycast = false;
  float delay = 0;
  float duration = 0;
  std::vector<eng::Ref<eng::CanvasGroup>> gameobjs;  // empty: the own group
  void ActiveStuff(eng::Node* node) override;

 private:
  void Act();
  eng::Routine Later();
};

}  // namespace bb
