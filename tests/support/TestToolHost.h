// A tool host with no makeup scene around it, as a story level is for the tool it starts: no
// character, no panels; it counts what the tool tells it.
#pragma once

#include <functional>
#include <string>

#include "game/common/CharacterDesc.h"
#include "game/common/TargetLayer.h"
#include "game/makeup/tools/ToolHost.h"

namespace bbtest {

class TestToolHost : public bb::ToolHost {
 public:
  eng::Node* ToolParent() override { return nullptr; }
  eng::Node* LevelBase() override { return nullptr; }
  eng::Node* Character() override { return nullptr; }
  eng::Node* BottomBar() override { return nullptr; }
  eng::Node* OutlineTemplate() override { return nullptr; }
  bb::TargetLayer& Layers() override { return layers; }
  const bb::CharacterDesc& Description() override { return description; }
  const std::string& CharacterName() override { return name; }
  bool OfferVariants(int, const std::string&, std::function<void(int)>) override { return false; }
  bool OfferDressing(int, const std::string&, std::function<void(int)>) override { return false; }
  void SetStepCount(int step) override { lastStep = step; }
  void ResetCamera(float, std::function<void()> callback, float, eng::Vec3) override {
    if (callback) callback();
  }
  void ShowTitle(bool) override {}
  void OnFinishTool() override { ++finished; }
  void OfferNextTool() override {}

  bb::TargetLayer layers;
  bb::CharacterDesc description;
  std::string name;
  int lastStep = -1;
  int finished = 0;
};

}  // namespace bbtest
