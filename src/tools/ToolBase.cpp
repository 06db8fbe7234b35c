/*
 * Keeps the makeup flags in the preferences and one outline node shared by all tools. The flag
 * accessors go through Flag and SetFlag, which build the key from the canvas controller's current
 * character, so that name must be set before they are used. Without a controller, reads give false
 * and writes are dropped.
 */
#include "tools/ToolBase.h"

#include "core/CanvasController.h"
#include "engine/ComponentRegistry.h"
#include "engine/Prefs.h"
#include "engine/World.h"

namespace bb {

ENG_REGISTER(ToolBase) {}

void ToolBase::InitTool(const std::vector<std::any>&) {
  if (auto* c = CanvasController::Instance()) c->globalLayer.UpdateTargetLayers();
}

bool ToolBase::Flag(const char* suffix) {
  auto* c = CanvasController::Instance();
  if (!c) return false;
  // The key is the name plus the suffix, such as juese_01_yanxianfinish_. A key that was never
  // stored reads as 0, so the step counts as unfinished.
  return eng::World::Current()->prefs().GetInt(c->curCharacterName + suffix, 0) == 1;
}

void ToolBase::SetFlag(const char* suffix, bool v) {
  auto* c = CanvasController::Instance();
  if (!c) return;
  eng::World::Current()->prefs().SetInt(c->curCharacterName + suffix, v ? 1 : 0);
}

bool ToolBase::YanXianFinished() {
  return Flag("_yanxianfinish_");
}
void ToolBase::SetYanXianFinished(bool v) {
  SetFlag("_yanxianfinish_", v);
}
bool ToolBase::YanYingFinished() {
  return Flag("_yanyingfinish_");
}
void ToolBase::SetYanYingFinished(bool v) {
  SetFlag("_yanyingfinish_", v);
}
bool ToolBase::JiaJieMaoFinished() {
  return Flag("_jiajiemaofinish_");
}
void ToolBase::SetJiaJieMaoFinished(bool v) {
  SetFlag("_jiajiemaofinish_", v);
}
bool ToolBase::ShuangYanPiFinished() {
  return Flag("_shuangyanpifinish_");
}
void ToolBase::SetShuangYanPiFinished(bool v) {
  SetFlag("_shuangyanpifinish_", v);
}

void ToolBase::ResetAll() {
  SetYanXianFinished(false);
  SetYanYingFinished(false);
  SetJiaJieMaoFinished(false);
  SetShuangYanPiFinished(false);
}

void ToolBase::SetDotLineRect(eng::Node* outline) {
  // The old outline must go before the reference is replaced, or it would stay in the scene with
  // nothing pointing to it.
  ClearDotLineRect();
  dotLineRect_ = eng::Ref<eng::Node>(outline);
}

void ToolBase::ClearDotLineRect() {
  // This method is static and has no world of its own, so the outline's node supplies it.
  if (dotLineRect_) dotLineRect_->world().Destroy(dotLineRect_.get());
  dotLineRect_.reset();
}

}  // namespace bb
