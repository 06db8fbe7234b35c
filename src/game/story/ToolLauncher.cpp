/*
 * Starts a makeup tool inside a story level and passes its finish on to a story element.
 * ActiveStuff finds the level's "Tools" node, makes sure it carries a host, points the host at the
 * receiver, then clones the template there and initialises the tool with that host. When the tool
 * calls OnFinishTool, the host destroys the tool nodes and calls OnRight on the receiver's
 * element. Launches under the same "Tools" node share one host, so a later launch replaces the
 * receiver of an earlier one.
 */
#include "game/story/ToolLauncher.h"

#include <any>
#include <string_view>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/World.h"
#include "game/common/GameLog.h"
#include "game/makeup/tools/ToolBase.h"
#include "game/puzzle/PZG_Base.h"

namespace bb {

ENG_REGISTER(StoryToolHost) {
  t.Field("receiver", &StoryToolHost::receiver);
}
ENG_REGISTER(PZG__Component_ToolLauncher) {
  t.Base<PZG__Component>()
      .Field("Tool", &PZG__Component_ToolLauncher::Tool)
      .Field("parameters", &PZG__Component_ToolLauncher::parameters);
}

void StoryToolHost::ResetCamera(float, std::function<void()> callback, float, eng::Vec3) {
  // A story level has no makeup view to move: the tool goes on at once.
  if (callback) callback();
}

void StoryToolHost::OnFinishTool() {
  ++finished_;
  // Only direct children with a ToolBase go; other nodes kept under "Tools" stay.
  for (eng::Node* child : node()->children())
    if (child->GetComponent<ToolBase>()) world().Destroy(child);
  if (receiver)
    if (auto* element = receiver->GetComponent<PZG_Base>()) element->OnRight();
}

namespace {

// Depth-first search that finishes one child's whole subtree before the next sibling. The root's
// own name is not tested, and null means no match.
eng::Node* FindToolsBelow(eng::Node* root, std::string_view name) {
  for (eng::Node* child : root->children()) {
    if (child->name() == name) return child;
    if (eng::Node* found = FindToolsBelow(child, name)) return found;
  }
  return nullptr;
}

}  // namespace

eng::Node* PZG__Component_ToolLauncher::FindToolParent() const {
  // The "Tools" node of the level this launcher is part of: the first one below the nearest
  // ancestor that has one (a level keeps its own; another level's is further away).
  for (eng::Node* n = node(); n; n = n->parent())
    if (eng::Node* tools = FindToolsBelow(n, "Tools")) return tools;
  return nullptr;
}

void PZG__Component_ToolLauncher::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  ToolParent = eng::Ref<eng::Node>(FindToolParent());
  if (!Tool || !ToolParent) {
    GameLog::LogWarning("tool launcher: no tool template or no \"Tools\" node", node());
    return;
  }
  auto* host = ToolParent->GetComponent<StoryToolHost>();
  if (!host) host = ToolParent->AddComponent<StoryToolHost>();
  // A missing or null second parameter falls back to the launcher's own node.
  eng::Node* receiverNode = parameters.size() > 1 && parameters[1] ? parameters[1].get() : node();
  host->receiver = eng::Ref<eng::Node>(receiverNode);

  eng::Node* made = eng::Clone(Tool.get(), ToolParent.get());
  if (!made) return;
  made->SetPosition({0, 0, 0});
  made->SetEulerAngles({0, 0, 0});
  made->SetActive(true);
  launched = eng::Ref<eng::Node>(made);
  auto* tool = made->GetComponent<ToolBase>();
  if (!tool) {
    GameLog::LogWarning("tool launcher: the template '" + Tool->name() + "' has no tool", node());
    return;
  }
  std::vector<std::any> info;
  for (const auto& p : parameters)
    info.emplace_back(p);
  // Keeps the receiver at index 1: with no parameters slot 0 becomes an empty std::any, with one
  // parameter that one stays in slot 0.
  if (parameters.size() < 2) {
    info.resize(1);
    info.emplace_back(eng::Ref<eng::Node>(receiverNode));
  }
  tool->InitTool(*host, info);
}

}  // namespace bb
