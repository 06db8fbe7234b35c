// Puzzle components that wire elements together: forward a call, a right or a wrong answer to
// another element and to the elements of the selection (storeObjs), let one particular caller
// through, use a piece ("OnUse"), call an operation by name, hand a found thing to the item
// banner and relay a tap.
//
// The call-by-name components reach operations through the named methods of the behaviours on
// the receiver (the same table a button's persistent call uses). Without a receiver they call
// the makeup mode's level flow: its node is found in the world by the flow's registered kind, so
// only the flow's published operations are reachable and this layer needs none of its headers.
// A name nobody on the receiver answers is logged once per component and changes nothing.
#pragma once

#include <string>

#include "engine/scene/Node.h"
#include "game/puzzle/PZG_Base.h"
#include "game/puzzle/PZG__Component.h"

namespace bb {

class PZG_TapFind;

// Shape of the three forwarders: OnCall on onCallPzg with the own node, then, with
// callStoreObjs, the forwarder's own call on the element of every stored node, in order.
class PZG__Component_Forwarder : public PZG__Component {
 public:
  bool callStoreObjs = false;
  eng::Ref<PZG_Base> onCallPzg;
  void ActiveStuff(eng::Node* node) override;

 protected:
  virtual void Forward(PZG_Base& stored) = 0;
};

class PZG__Component_OnCall : public PZG__Component_Forwarder {
 protected:
  void Forward(PZG_Base& stored) override { stored.OnCall(node()); }
};

class PZG__Component_OnRight : public PZG__Component_Forwarder {
 protected:
  void Forward(PZG_Base& stored) override { stored.OnRight(); }
};

class PZG__Component_OnWrong : public PZG__Component_Forwarder {
 protected:
  void Forward(PZG_Base& stored) override { stored.OnWrong(); }
};

// Lets one node through: OnCall on the own element when the activation's node is onCallObj.
class PZG__Component_OnRightGameObj : public PZG__Component {
 public:
  eng::Ref<eng::Node> onCallObj;
  void ActiveStuff(eng::Node* node) override;
};

// Sends "OnUse" to onUseObj while it is active.
class PZG__Component_OnUse : public PZG__Component {
 public:
  eng::Ref<eng::Node> onUseObj;
  void ActiveStuff(eng::Node* node) override;
};

// Sends functionName to functionObj (the level flow's node when empty, the own node with
// selfFunction), with the own node (an eng::Node*) as the argument when selfAsParameter is set.
class PZG__Component_CallFunction : public PZG__Component {
 public:
  eng::Ref<eng::Node> functionObj;
  bool selfAsParameter = false;
  std::string functionName;
  bool selfFunction = false;
  void ActiveStuff(eng::Node* node) override;

 private:
  bool warned = false;
};

// Sends functionName with `value` (an int) to functionObj (the level flow's node when empty).
class PZG__Component_CallFunctionWithValue : public PZG__Component {
 public:
  eng::Ref<eng::Node> functionObj;
  std::string functionName;
  int value = 0;
  void ActiveStuff(eng::Node* node) override;

 private:
  bool warned = false;
};

// Hands the node of tapFind to the item banner, leaving the element as it is.
class PZG__Component_Find : public PZG__Component {
 public:
  eng::Ref<PZG_TapFind> tapFind;
  void ActiveStuff(eng::Node* node) override;
};

// Marks itself activated and nothing else (a step others look at).
class PZG__Component_Tap : public PZG__Component {
 public:
  void OnTap() {}
};

// Relays a tap (OnTapCallBack with the own node) to callBack, by default the own element; once
// that has ended, to the element of the parent node, for good. Never give it the activation
// kind Tap while it relays to its own element: each relayed tap would activate it again.
class PZG__Component_TapCallBack : public PZG__Component {
 public:
  eng::Ref<PZG_Base> callBack;
  void ActiveStuff(eng::Node* node) override;
};

// The level flow's node in the world, or nullptr when the scene has none.
eng::Node* FindMakeupFlowNode(eng::World& world);

}  // namespace bb
