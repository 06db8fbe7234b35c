// The base of every makeup tool. The flow controller instantiates a tool template, calls InitTool
// once and GetStepCount, and the tool calls the controller's OnFinishTool once when it is done.
// The eye-makeup finished flags live in the preference store per character, so they outlive the
// tool that set them until the next character is loaded.
#pragma once

#include <any>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"

namespace bb {

class ToolBase : public eng::Component {
 public:
  virtual void InitTool(const std::vector<std::any>& info);
  virtual int GetStepCount() { return 1; }

  // Finished flags of the eye makeup, stored under the current character's name.
  static bool YanXianFinished();
  static void SetYanXianFinished(bool v);
  static bool YanYingFinished();
  static void SetYanYingFinished(bool v);
  static bool JiaJieMaoFinished();
  static void SetJiaJieMaoFinished(bool v);
  static bool ShuangYanPiFinished();
  static void SetShuangYanPiFinished(bool v);
  static void ResetAll();

  // The dotted outline around the part to work on; one at a time.
  static void SetDotLineRect(eng::Node* outline);
  static void ClearDotLineRect();

 private:
  static bool Flag(const char* suffix);
  static void SetFlag(const char* suffix, bool v);
  static inline eng::Ref<eng::Node> dotLineRect_;
};

}  // namespace bb
