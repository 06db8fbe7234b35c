// Puzzle components that judge: a pair of picked cards, the cards dealt for a memory game, a
// particular caller, two lists of halves that make results, which of two places a piece is
// dropped on, pictures put into slots, a piece used at its right place and a remembered number.
// Each answers on its own element: OnRight, OnWrong or PZG_End.
#pragma once

#include <string>
#include <vector>

#include "engine/physics/Collider2D.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Node.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Graphic.h"
#include "game/puzzle/IPZG_OnUse.h"
#include "game/puzzle/PZG__Component.h"

namespace bb {

class ItemCompare;

// Memory pairs: each activation hands over a picked card (OnCall from the card). The first card
// waits in the element's storeObjs; with the second the two are judged (OnRight when their
// values match, else OnWrong; forwarders on the element reach both cards during that dispatch),
// the selection is cleared and 0.6 s later the board ends once no active card is left under the
// board's parent. The same card picked twice stays selected once; a node without an ItemCompare
// is dropped from the selection.
class PZG__Component_CompareTwo : public PZG__Component {
 public:
  void ActiveStuff(eng::Node* node) override;
  void JudgeWin();

 private:
  eng::Routine JudgeWinLater();
};

// Deals the cards on and below its node: shuffled, then two at a time, each pair gets the next
// picture of `sprites` (wrapping round). An odd card out gets a picture of its own.
class PZG__Component_RememberSetUp : public PZG__Component {
 public:
  std::vector<eng::SpritePtr> sprites;
  void ActiveStuff(eng::Node* node) override;
  // The piece's value, shown as the face of the card: the image on the first child of its first
  // child.
  static void SetCompare(ItemCompare& piece, const eng::SpritePtr& value);
};

// OnRight when the activation's node is judgeObj (the own node when empty).
class PZG__Component_JudgeSame : public PZG__Component {
 public:
  eng::Ref<eng::Node> judgeObj;
  void ActiveStuff(eng::Node* node) override;
};

// Halves of two lists that belong together by position: a half (the activation's node) lying on
// its partner makes the result at that position appear where the half was; both halves go.
class PZG__Component_CombineSteps : public PZG__Component {
 public:
  std::vector<eng::Ref<eng::UIImage>> combines1;
  std::vector<eng::Ref<eng::UIImage>> combines2;
  std::vector<eng::Ref<eng::UIImage>> results;
  void ActiveStuff(eng::Node* node) override;

 protected:
  void Start() override;

 private:
  std::vector<eng::SpritePtr> combineSprits1;
  std::vector<eng::SpritePtr> combineSprits2;
};

// OnRight while selfCol overlaps rightCol, else OnWrong while it overlaps wrongCol.
class PZG__Component_CombineTwoState : public PZG__Component {
 public:
  eng::Ref<eng::Collider2D> selfCol;  // empty: the own node's
  eng::Ref<eng::Collider2D> rightCol;
  eng::Ref<eng::Collider2D> wrongCol;
  void ActiveStuff(eng::Node* node) override;
};

// Once activated, checks after every release of the primary button (one frame later, when the
// drop has settled) whether the slots show the right pictures, in order or in any order; OnRight
// each time they do.
class PZG__Component_TargetGetRightSprite : public PZG__Component {
 public:
  bool withOrder = false;
  std::vector<eng::Ref<eng::UIImage>> targetImgs;
  std::vector<eng::Ref<eng::UIImage>> rightSprites;
  // The test itself, on the pictures the slots show now.
  bool Passes() const;

 protected:
  void Start() override;
  void Update() override;

 private:
  eng::Routine Check();
  std::vector<eng::SpritePtr> rightSpriteArr;
};

// A piece used ("OnUse") while its target stands inside rightCollider ends the element, once
// the component has been activated.
class PZG__Component_UseRightPos : public PZG__Component, public IPZG_OnUse {
 public:
  eng::Ref<eng::Collider2D> rightCollider;
  eng::Ref<eng::Node> target;  // empty: the own node (taken at the first frame)
  void OnUse() override;

 protected:
  void Start() override;
};

// OnRight when the int stored under key (0 when missing) is rightValue, else OnWrong.
class PZG__Component_GetPrefsInt : public PZG__Component {
 public:
  std::string key;
  int rightValue = 0;
  void ActiveStuff(eng::Node* node) override;
};

}  // namespace bb
