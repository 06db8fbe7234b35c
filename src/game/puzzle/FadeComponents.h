// Puzzle components that show, hide and fade pictures, UI groups, pages and sprite layers when
// their element dispatches their activeState. Conventions shared by the family:
// - an empty target list means the picture (or node) of the component's own node, where noted;
// - a positive delay waits that long first, in a routine on the component (nothing happens while
//   its node is inactive); a delay of 0 or less acts at once;
// - a start list (startPZG_Arr) is started element by element once the action has ended.
#pragma once

#include <vector>

#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/puzzle/PZG_Base.h"
#include "game/puzzle/PZG__Component.h"

namespace bb {

enum class FadeAnimation { FadeIn = 0, FadeOut = 1 };

// Shows the listed nodes once delay seconds have passed (a timer tween, not a routine: it also
// runs out while the component's node is inactive).
class PZG__Component_DelayShow : public PZG__Component {
 public:
  std::vector<eng::Ref<eng::Node>> showGameobjs;
  float delay = 1;
  void ActiveStuff(eng::Node* node) override;
};

// Enables the pictures (its own when the list is empty) at full alpha, or fades them in from 0
// over `fade` seconds.
class PZG__Component_ShowImage : public PZG__Component {
 public:
  float fade = 0;
  float delay = 0;
  std::vector<eng::Ref<eng::UIImage>> hideGameobjs;
  void ActiveStuff(eng::Node* node) override;

 private:
  void Act();
  eng::Routine Later();
};

// Fades the pictures out over duration; they stay enabled.
class PZG__Component_HideImage : public PZG__Component {
 public:
  float delay = 0;
  float duration = 0;
  std::vector<eng::Ref<eng::UIImage>> hideGameobjs;
  void ActiveStuff(eng::Node* node) override;

 private:
  void Act();
  eng::Routine Later();
};

// Flashes the pictures: shown at full alpha, hidden again hideTime seconds later. Activated again
// meanwhile, the wait starts over.
class PZG__Component_ShowImageThenHide : public PZG__Component {
 public:
  float hideTime = 0.3f;
  std::vector<eng::Ref<eng::UIImage>> hideGameobjs;
  void ActiveStuff(eng::Node* node) override;

 private:
  eng::Routine Flash();
};

// A cover that fades in over half the duration, calls its element (OnCall with its own node) and
// runs its centre step while it covers, then fades out. Does nothing while disabled.
class PZG__Component_ImgFade : public PZG__Component {
 public:
  std::vector<eng::Ref<eng::UIImage>> imgs;
  float duration = 1;
  void ActiveStuff(eng::Node* node) override;

 protected:
  // What changes behind the cover.
  virtual void CenterCall() {}
  void FadeAll(float to, float seconds);

 private:
  eng::Routine Cover();
};

// A page turn behind the cover: hidePage goes (transparent, deaf, moved off to x 2000 with
// withPos), showPage comes (opaque, taking hits, at x 0); the element is called once more.
class PZG__Component_FadePage : public PZG__Component_ImgFade {
 public:
  bool withPos = true;
  eng::Ref<eng::CanvasGroup> hidePage, showPage;

 protected:
  void CenterCall() override;
};

// Fades the pictures (its own when the list is empty) to `fade` over duration, after delay.
// Does nothing while disabled.
class PZG__Component_ImgFadeOnly : public PZG__Component {
 public:
  std::vector<eng::Ref<eng::UIImage>> imgs;
  float duration = 1;
  float delay = 0;
  float fade = 0;
  void ActiveStuff(eng::Node* node) override;

 private:
  eng::Routine Run();
};

// Fades a UI group in from 0 (FadeIn) or out from 1 (FadeOut) after delay, then starts the start
// list. With hideCanvas, a group faded out is also switched off, so a full-screen cover that has
// gone no longer takes the taps meant for what lies beneath.
class PZG__Component_FadeCanvas : public PZG__Component {
 public:
  eng::Ref<eng::CanvasGroup> canvas;
  float duration = 1;
  float delay = 0;
  bool hideCanvas = false;
  FadeAnimation fadeAnim = FadeAnimation::FadeIn;
  std::vector<eng::Ref<PZG_Base>> startPZG_Arr;
  void ActiveStuff(eng::Node* node) override;
};

// Fades a sprite layer in or out after delay; faded out with isDeactive, its node is switched
// off. A fade in switches the node on first (a layer an earlier fade out switched off would
// otherwise never come back). A new activation replaces a fade still running.
class PZG__Component_Sprite_Fade : public PZG__Component {
 public:
  FadeAnimation fadeMode = FadeAnimation::FadeIn;
  eng::Ref<eng::SpriteRenderer> targetSprite;
  float duration = 0.5f;
  float delay = 0;
  bool isDeactive = true;
  void ActiveStuff(eng::Node* node) override;

 private:
  eng::Sequence sequence;
};

// Slides inRt in from the right (1440, 0) while outRt leaves to the left (-1440, 0), linearly over
// duration; then outRt is switched off and the start list started.
class PZG__Component_SwitchPanel : public PZG__Component {
 public:
  eng::Ref<eng::RectTransform> inRt, outRt;
  float duration = 1;
  std::vector<eng::Ref<PZG_Base>> startPZG_Arr;
  void ActiveStuff(eng::Node* node) override;
};

// Hides every target, then after delay shows one of them chosen at random. Refresh (bound in
// the scene, as targets are found and switched off) drops the targets whose node is off; with at
// most one left the component stops and ends its element.
class PZG__Component_RandomShow : public PZG__Component {
 public:
  std::vector<eng::Ref<eng::UIImage>> targets;
  float delay = 0.9f;
  void ActiveStuff(eng::Node* node) override;
  void Refresh();

 private:
  eng::Routine Pick();
  void HideAll();
};

// A timer of 1.5 s that changes nothing when it runs out (kept for the levels that carry it).
class PZG__Component_ShowLostDelay : public PZG__Component {
 public:
  void ActiveStuff(eng::Node* node) override;

 private:
  float delay = 1.5f;
};

}  // namespace bb

ENG_ENUM_NAMES(bb::FadeAnimation, "FadeIn", "FadeOut");
