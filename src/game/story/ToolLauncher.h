// Makeup tools inside a story level. ToolLauncher copies a tool template (an inactive node of the
// level) under the level's "Tools" node, at the world origin, and starts it with its parameters;
// the "Tools" node carries the StoryToolHost the tool works for. The host gives the tool the
// story's own pieces — no makeup character, no selection panels, no title bar — so a tool
// started in a story never reaches the makeup progress, likes or gallery: its finish goes to a
// story element instead.
//
// Parameters are handed to the tool as nodes in order; the tools of the story levels take
// [the picture layer to work on, the node whose element is told "OnRight" when the work is done].
// Without a second parameter the launcher's own node is told.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "game/common/CharacterDesc.h"
#include "game/common/TargetLayer.h"
#include "game/makeup/tools/ToolHost.h"
#include "game/puzzle/PZG__Component.h"

namespace bb {

class StoryToolHost : public ToolHost {
 public:
  // The element told OnRight when a tool reports its finish through OnFinishTool.
  eng::Ref<eng::Node> receiver;
  int finishedTools() const { return finished_; }

  eng::Node* ToolParent() override { return node(); }
  eng::Node* LevelBase() override { return nullptr; }
  eng::Node* Character() override { return nullptr; }
  eng::Node* BottomBar() override { return nullptr; }
  eng::Node* OutlineTemplate() override { return nullptr; }
  TargetLayer& Layers() override { return layers_; }
  const CharacterDesc& Description() override { return description_; }
  const std::string& CharacterName() override { return name_; }
  bool OfferVariants(int, const std::string&, std::function<void(int)>) override { return false; }
  bool OfferDressing(int, const std::string&, std::function<void(int)>) override { return false; }
  void SetStepCount(int) override {}
  void ResetCamera(float, std::function<void()> callback, float, eng::Vec3) override;
  void ShowTitle(bool) override {}
  void OnFinishTool() override;
  void OfferNextTool() override {}

 private:
  TargetLayer layers_;
  CharacterDesc description_;
  std::string name_;
  int finished_ = 0;
};

class PZG__Component_ToolLauncher : public PZG__Component {
 public:
  eng::Ref<eng::Node> Tool;
  std::vector<eng::Ref<eng::Node>> parameters;
  void ActiveStuff(eng::Node* node) override;
  // The running tool; empty before the launch and once the tool has gone.
  eng::Node* tool() const { return launched.get(); }

 private:
  eng::Node* FindToolParent() const;
  eng::Ref<eng::Node> ToolParent;
  eng::Ref<eng::Node> launched;
};

}  // namespace bb
