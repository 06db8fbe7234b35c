/*
 * Passes an activation on to other elements, to nodes by method name, or to the item banner.
 * ActiveStuff is the entry point: it runs the base handling, settles on a receiver and makes the
 * call. Forwarders call one fixed element first and then walk the selection through the virtual
 * Forward, while the calls by configurable name share one helper that sends and logs. A call can
 * remove nodes or change the selection, so references are tested again afterwards where the code
 * goes on.
 */
#include "game/puzzle/ForwardingComponents.h"

#include <any>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "game/puzzle/IItemBanner.h"
#include "game/puzzle/PZG_Tap.h"

namespace bb {

ENG_REGISTER(PZG__Component_Forwarder) {
  t.Base<PZG__Component>()
      .Field("callStoreObjs", &PZG__Component_Forwarder::callStoreObjs)
      .Field("onCallPzg", &PZG__Component_Forwarder::onCallPzg);
}
// The three forwarders add no fields; the shared ones come with the base they name here.
ENG_REGISTER(PZG__Component_OnCall) {
  t.Base<PZG__Component_Forwarder>();
}
ENG_REGISTER(PZG__Component_OnRight) {
  t.Base<PZG__Component_Forwarder>();
}
ENG_REGISTER(PZG__Component_OnWrong) {
  t.Base<PZG__Component_Forwarder>();
}
ENG_REGISTER(PZG__Component_OnRightGameObj) {
  t.Base<PZG__Component>().Field("onCallObj", &PZG__Component_OnRightGameObj::onCallObj);
}
ENG_REGISTER(PZG__Component_OnUse) {
  t.Base<PZG__Component>().Field("onUseObj", &PZG__Component_OnUse::onUseObj);
}
ENG_REGISTER(PZG__Component_CallFunction) {
  t.Base<PZG__Component>()
      .Field("functionObj", &PZG__Component_CallFunction::functionObj)
      .Field("selfAsParameter", &PZG__Component_CallFunction::selfAsParameter)
      .Field("functionName", &PZG__Component_CallFunction::functionName)
      .Field("selfFunction", &PZG__Component_CallFunction::selfFunction);
}
ENG_REGISTER(PZG__Component_CallFunctionWithValue) {
  t.Base<PZG__Component>()
      .Field("functionObj", &PZG__Component_CallFunctionWithValue::functionObj)
      .Field("functionName", &PZG__Component_CallFunctionWithValue::functionName)
      .Field("value", &PZG__Component_CallFunctionWithValue::value);
}
ENG_REGISTER(PZG__Component_Find) {
  t.Base<PZG__Component>().Field("tapFind", &PZG__Component_Find::tapFind);
}
// OnTap does nothing, but registering it lets a call by that name find an answer.
ENG_REGISTER(PZG__Component_Tap) {
  t.Base<PZG__Component>().Method("OnTap", &PZG__Component_Tap::OnTap);
}
ENG_REGISTER(PZG__Component_TapCallBack) {
  t.Base<PZG__Component>().Field("callBack", &PZG__Component_TapCallBack::callBack);
}

namespace {

// The kind the makeup mode's level flow is registered under.
constexpr const char* kMakeupFlowKind = "LevelFlow";

// Depth first, a node before its children, so the match nearest the top of a branch wins. Whether
// the node is active is not tested here; the callers do that before sending.
eng::Node* FindKindInTree(eng::Node* n, const char* kind) {
  if (n->GetComponent(kind)) return n;
  for (eng::Node* child : n->children())
    if (eng::Node* found = FindKindInTree(child, kind)) return found;
  return nullptr;
}

// Sends the call; a name nobody answers is reported once per component.
void CallByName(eng::Node& receiver, const std::string& name, const std::any& arg, bool& warned,
                const eng::Node& caller) {
  // Taken before the call because the handler may remove the receiver. The log line then prints
  // "(gone)" instead of touching a dead node.
  eng::Ref<eng::Node> target(&receiver);
  // The send comes first in the condition, so an earlier warning silences the log and not the
  // call.
  if (receiver.SendMessage(name, arg) || warned) return;
  warned = true;
  eng::LogError("'", caller.Path(), "' calls '", name, "', which nothing on '",
                target ? target->Path() : std::string("(gone)"), "' answers");
}

}  // namespace

eng::Node* FindMakeupFlowNode(eng::World& world) {
  for (eng::Node* top : world.TopLevelNodes())
    if (eng::Node* found = FindKindInTree(top, kMakeupFlowKind)) return found;
  return nullptr;
}

// ---- forwarders ----------------------------------------------------------------------------

void PZG__Component_Forwarder::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  // OnCall may destroy this component. Its own fields must not be read after that call until this
  // reference has been tested.
  eng::Ref<PZG__Component_Forwarder> self(this);
  if (onCallPzg) onCallPzg->OnCall(node());
  if (!self || !callStoreObjs) return;
  PZG_Base* element = Element();
  // The selection is looked up only now, so the list walked is the one the first call left behind.
  if (!element || !element->storeObjs) return;
  // The calls may change the selection; walk the one there was.
  std::vector<eng::Ref<eng::Node>> stored = *element->storeObjs;
  for (auto& s : stored) {
    // Any Forward can remove this component too, hence the test before each step. Stored nodes
    // that are gone or carry no element are skipped.
    if (!self) return;
    if (PZG_Base* e = s ? s->GetComponent<PZG_Base>() : nullptr) Forward(*e);
  }
}

void PZG__Component_OnRightGameObj::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  // The null test matters when onCallObj is empty: without it, an activation with no node would
  // compare equal and be let through.
  if (!n || n != onCallObj.get()) return;
  if (PZG_Base* element = Element()) element->OnCall(node());
}

void PZG__Component_OnUse::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  if (onUseObj && onUseObj->activeInHierarchy()) onUseObj->SendMessage("OnUse");
}

// ---- calls by name -------------------------------------------------------------------------

void PZG__Component_CallFunction::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  // A flow node once found is kept in functionObj, so the search does not run again. While none is
  // found, each activation searches the scene anew.
  if (!functionObj) functionObj = FindMakeupFlowNode(world());
  // Comes after the search, so the own node replaces both a configured receiver and a found one,
  // and stays in the field.
  if (selfFunction) functionObj = node();
  eng::Node* receiver = functionObj.get();
  if (!receiver || functionName.empty() || !receiver->activeInHierarchy()) return;
  std::any arg;
  // Without selfAsParameter the std::any stays empty. A handler that expects the node must unpack
  // exactly an eng::Node*.
  if (selfAsParameter) arg = node();
  CallByName(*receiver, functionName, arg, warned, *node());
}

void PZG__Component_CallFunctionWithValue::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  if (!functionObj) functionObj = FindMakeupFlowNode(world());
  eng::Node* receiver = functionObj.get();
  if (!receiver || functionName.empty() || !receiver->activeInHierarchy()) return;
  // The value goes along even when it is 0, so the handler gets an int each time.
  CallByName(*receiver, functionName, std::any(value), warned, *node());
}

// ---- items and taps ------------------------------------------------------------------------

void PZG__Component_Find::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  IItemBanner* banner = IItemBanner::Current();
  if (tapFind && banner) banner->MovingItem(tapFind.get());
}

void PZG__Component_TapCallBack::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  if (!callBack) callBack = Element();
  // A missing or ended element falls through to the parent's.
  if (callBack && callBack->gameState != GameState::End) {
    callBack->OnTapCallBack(node());
    return;
  }
  eng::Node* parent = node()->parent();
  // The parent's element gets the tap whatever its state. If there is none, callBack becomes empty
  // and the next activation starts from the own element again.
  callBack = parent ? parent->GetComponent<PZG_Base>() : nullptr;
  if (callBack) callBack->OnTapCallBack(node());
}

}  // namespace bb
