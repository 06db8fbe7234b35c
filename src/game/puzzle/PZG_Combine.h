// Combine elements: puzzle elements that react when things are dropped onto them.
// PZG_Combine ends when its collider overlaps a chosen one. PZG_Combine2Obj judges the first thing
// it overlaps by name: a right one ends it, a wrong one dispatches OnWrong (optionally hiding it,
// and optionally only once every wrong one has been dropped). PZG_ItemsCombine and
// PZG_ItemsCombineExt take the ingredients dropped onto a pot on each release and advance a
// picture; the Ext form adds the ingredients' amounts to a sum from 16 that must reach 24 (30 is
// wrong).
#pragma once

#include <vector>

#include "engine/base/Object.h"
#include "engine/physics/Collider2D.h"
#include "engine/ui/Graphic.h"
#include "game/puzzle/IPZG_OnUse.h"
#include "game/puzzle/PZG_Base.h"

namespace bb {

class PZG_Combine : public PZG_Base, public IPZG_OnUse {
 public:
  eng::Ref<eng::Collider2D> col1;  // the node's own collider when empty
  eng::Ref<eng::Collider2D> col2;

  void OnUse() override;
};

class PZG_Combine2Obj : public PZG_Base, public IPZG_OnUse {
 public:
  std::vector<eng::Ref<eng::Collider2D>> onEndObj;
  std::vector<eng::Ref<eng::Collider2D>> onWrongObj;
  bool hideWrongObj = false;
  bool allWrongTrigger = false;

  void OnUse() override;

 private:
  eng::Ref<eng::Collider2D> col1;
  std::vector<eng::Ref<eng::Collider2D>> colliderList;
};

class PZG_ItemsCombine : public PZG_Base {
 public:
  std::vector<eng::Ref<eng::UIImage>> images;
  eng::Ref<eng::Collider2D> col1;
  std::vector<eng::Ref<eng::Collider2D>> colliders;

  virtual void OnUse();
  int index() const { return index_; }

 protected:
  void Start() override;
  void Update() override;
  // The first collider overlapping col1 when it is one of the ingredients, else nullptr.
  eng::Collider2D* DroppedIngredient();
  virtual void Refresh();
  // Shows only the image at index; false (with a warning) when index is outside the images.
  bool ShowIndex();

  std::vector<eng::Ref<eng::Collider2D>> colliderArr;
  int index_ = 0;
};

class PZG_ItemsCombineExt : public PZG_ItemsCombine {
 public:
  int startNum = 16;

  // No state check of its own: the release check runs only in Start.
  void OnUse() override;

 protected:
  void Refresh() override;
};

}  // namespace bb
