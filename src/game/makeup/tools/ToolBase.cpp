/*
 * Connects a makeup tool to its host and turns stored choices into visible face layers. InitTool
 * keeps a reference to the host and Rebind then fetches `layer` from it, so the host has to be set
 * before anything is bound. The finished flags in the preference store decide which liner, shadow,
 * lash and crease layers the three eye states show, so a flag is written before the eye is
 * redrawn. Focus moves and scales the level base, the dotted outline is one static node shared by
 * the tools, and Pointer filters the frame's input for the small queries in the header.
 */
#include "game/makeup/tools/ToolBase.h"

#include <algorithm>

#include "engine/base/Assert.h"
#include "engine/base/Log.h"
#include "engine/base/Prefs.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Tween.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITween.h"
#include "game/makeup/tools/DotLine.h"
#include "game/ui/BannerClearance.h"

namespace bb {

ENG_REGISTER(ToolBase) {
  t.Field("startPos", &ToolBase::startPos).Field("endPos", &ToolBase::endPos);
}

void ToolBase::InitTool(ToolHost& host, const std::vector<std::any>&) {
  host_ = eng::Ref<ToolHost>(&host);
  Rebind();
}

// A chosen variant has to be stored before this runs, because the layers are bound from the stored
// choices. It also throws the tool back to startPos, so a caller stops the node's tweens first.
void ToolBase::Rebind() {
  ENG_ASSERT(host_, "a tool binds its layers only after InitTool gave it a host");
  if (!host_) return;
  layer = &host_->Layers();
  layer->UpdateTargetLayers();
  node()->SetPosition(startPos);
  toolAnimation = eng::Ref<eng::Skeleton>(node()->GetComponent<eng::Skeleton>());
}

eng::Node* ToolBase::ToolParent() const {
  return host_ ? host_->ToolParent() : nullptr;
}

eng::Node* ToolBase::LevelBase() const {
  return host_ ? host_->LevelBase() : nullptr;
}

// A null list counts as 0 variants and is still offered. When the host refuses or is gone,
// onSelect(0) runs before this method returns, so a caller must have finished its own setup by
// then.
void ToolBase::OpenVariantPanel(const PathList& variants, const std::string& toolName,
                                std::function<void(int)> onSelect) {
  int count = variants ? static_cast<int>(variants->size()) : 0;
  if (host_ && host_->OfferVariants(count, toolName, onSelect)) return;
  eng::LogWarning(toolName, ": no selection panel, the first variant is used");
  onSelect(0);
}

void ToolBase::StoreVariant(SaveKeys::VariantPart part, int index) {
  if (!host_) return;
  eng::Prefs& prefs = world().prefs();
  prefs.SetInt(SaveKeys::Variant(host_->CharacterName(), part), index);
  prefs.Save();
}

// ---- finished flags ---------------------------------------------------------------------------

bool ToolBase::Flag(SaveKeys::EyeTool tool) const {
  // Without a host there is no character name to build the key from, so the flag reads as unset,
  // like a key that was never written.
  if (!host_) return false;
  return world().prefs().GetInt(SaveKeys::EyeFinished(host_->CharacterName(), tool), 0) > 0;
}

void ToolBase::SetFlag(SaveKeys::EyeTool tool, bool v) {
  if (!host_) return;
  eng::Prefs& prefs = world().prefs();
  prefs.SetInt(SaveKeys::EyeFinished(host_->CharacterName(), tool), v ? 1 : 0);
  prefs.Save();
}

bool ToolBase::EyelinerFinished() const {
  return Flag(SaveKeys::Eye::eyeliner);
}
void ToolBase::SetEyelinerFinished(bool v) {
  SetFlag(SaveKeys::Eye::eyeliner, v);
}
bool ToolBase::EyeShadowFinished() const {
  return Flag(SaveKeys::Eye::eyeShadow);
}
void ToolBase::SetEyeShadowFinished(bool v) {
  SetFlag(SaveKeys::Eye::eyeShadow, v);
}
bool ToolBase::FalseLashesFinished() const {
  return Flag(SaveKeys::Eye::falseLashes);
}
void ToolBase::SetFalseLashesFinished(bool v) {
  SetFlag(SaveKeys::Eye::falseLashes, v);
}
bool ToolBase::DoubleEyelidFinished() const {
  return Flag(SaveKeys::Eye::doubleEyelid);
}
void ToolBase::SetDoubleEyelidFinished(bool v) {
  SetFlag(SaveKeys::Eye::doubleEyelid, v);
}

// The result is filled by position: liner, shadow, lashes, crease, as EyeMakeup declares them. A
// new order there has to be repeated here and in OpenUpEye.
ToolBase::EyeMakeup ToolBase::StoredEyeMakeup(const eng::Prefs& prefs,
                                              const std::string& character) {
  auto on = [&](SaveKeys::EyeTool tool) {
    return prefs.GetInt(SaveKeys::EyeFinished(character, tool), 0) > 0;
  };
  return {on(SaveKeys::Eye::eyeliner), on(SaveKeys::Eye::eyeShadow), on(SaveKeys::Eye::falseLashes),
          on(SaveKeys::Eye::doubleEyelid)};
}

void ToolBase::RestoreEyeMakeupFlags(eng::Prefs& prefs, const std::string& character,
                                     const std::vector<std::string>& finishedTools) {
  // The level-plan ids of the tools that leave each flag set.
  static const std::pair<const char*, SaveKeys::EyeTool> kFlagOf[] = {
      {"YanXian", SaveKeys::Eye::eyeliner},
      {"YanYing", SaveKeys::Eye::eyeShadow},
      {"JiaJieMao", SaveKeys::Eye::falseLashes},
      {"ShuangYanPi", SaveKeys::Eye::doubleEyelid}};
  // Each flag is written both ways, so one left over from earlier play is cleared. With
  // finishedTools holding just "YanXian", the eyeliner flag becomes 1 and the other three 0.
  for (const auto& [tool, flag] : kFlagOf) {
    bool done = std::find(finishedTools.begin(), finishedTools.end(), tool) != finishedTools.end();
    prefs.SetInt(SaveKeys::EyeFinished(character, flag), done ? 1 : 0);
  }
  prefs.Save();
}

// ---- layers and eyes ----------------------------------------------------------------------------

void ToolBase::Show(const TargetLayer::Layer& l, bool shown) {
  if (l) l->node()->SetActive(shown);
}

void ToolBase::Show(const TargetLayer::Layers& ls, bool shown) {
  for (auto& l : ls)
    Show(l, shown);
}

void ToolBase::ShowPair(const TargetLayer::Layer& right, const TargetLayer::Layer& left,
                        bool shown) {
  Show(right, shown);
  Show(left, shown);
}

// The eye operations work on the host's layers even before InitTool has bound `layer`.
#define BB_EYE_LAYERS                                                                     \
  if (!host_) return;                                                                     \
  TargetLayer& g = layer ? *layer : host_->Layers();                                      \
  auto pair = [&](const TargetLayer::Layer& r, const TargetLayer::Layer& l, bool shown) { \
    ShowPair(r, l, shown);                                                                \
  }

// Crease and lash layers follow the makeup both ways, but the open liner and shadow are only
// switched on here. A caller that takes either off has to hide its open layers itself, as the
// liner and shadow tools do when a variant is chosen.
void ToolBase::OpenEyes(TargetLayer& g, EyeMakeup m) {
  ShowPair(g.closedLidRight, g.closedLidLeft, false);
  ShowPair(g.halfOpenLidRight, g.halfOpenLidLeft, false);
  ShowPair(g.creaseRight, g.creaseLeft, m.crease);
  ShowPair(g.linerHalfOpenRight, g.linerHalfOpenLeft, false);
  if (m.liner) ShowPair(g.linerOpenRight, g.linerOpenLeft, true);
  ShowPair(g.shadowClosedRight, g.shadowClosedLeft, false);
  ShowPair(g.shadowHalfOpenRight, g.shadowHalfOpenLeft, false);
  if (m.shadow) ShowPair(g.shadowOpenRight, g.shadowOpenLeft, true);
  ShowPair(g.upperLashHalfOpenRight, g.upperLashHalfOpenLeft, false);
  ShowPair(g.upperLashOpenRight, g.upperLashOpenLeft, m.lashes);
  ShowPair(g.lowerLashRight, g.lowerLashLeft, m.lashes);
}

void ToolBase::OpenUpEye() {
  if (!host_) return;
  OpenEyes(layer ? *layer : host_->Layers(), {EyelinerFinished(), EyeShadowFinished(),
                                              FalseLashesFinished(), DoubleEyelidFinished()});
}

// While a liner is being painted its flag is still false, so this call hides the very layer under
// the brush and EyelinerTool shows it again right after. BB_EYE_LAYERS returns early without a
// host and declares g and pair for the lines below.
void ToolBase::HalfOpenUpEye() {
  BB_EYE_LAYERS;
  pair(g.halfOpenLidRight, g.halfOpenLidLeft, true);
  pair(g.closedLidRight, g.closedLidLeft, false);
  if (DoubleEyelidFinished()) pair(g.creaseRight, g.creaseLeft, true);
  pair(g.linerOpenRight, g.linerOpenLeft, false);
  pair(g.linerHalfOpenRight, g.linerHalfOpenLeft, false);
  if (EyelinerFinished()) pair(g.linerHalfOpenRight, g.linerHalfOpenLeft, true);
  pair(g.shadowOpenRight, g.shadowOpenLeft, false);
  pair(g.shadowClosedRight, g.shadowClosedLeft, false);
  if (EyeShadowFinished()) pair(g.shadowHalfOpenRight, g.shadowHalfOpenLeft, true);
  if (FalseLashesFinished()) {
    pair(g.upperLashHalfOpenRight, g.upperLashHalfOpenLeft, true);
    pair(g.upperLashOpenRight, g.upperLashOpenLeft, false);
    pair(g.lowerLashRight, g.lowerLashLeft, true);
  }
}

// The liner and crease layers go off here whatever their flags say. The closed shadow is hidden
// and comes back only by its flag, so a shadow still being painted has to be shown again after
// this call.
void ToolBase::CloseEye() {
  BB_EYE_LAYERS;
  pair(g.closedLidRight, g.closedLidLeft, true);
  pair(g.halfOpenLidRight, g.halfOpenLidLeft, false);
  pair(g.creaseRight, g.creaseLeft, false);
  pair(g.linerOpenRight, g.linerOpenLeft, false);
  pair(g.linerHalfOpenRight, g.linerHalfOpenLeft, false);
  pair(g.shadowOpenRight, g.shadowOpenLeft, false);
  pair(g.shadowClosedRight, g.shadowClosedLeft, false);
  pair(g.shadowHalfOpenRight, g.shadowHalfOpenLeft, false);
  if (EyeShadowFinished()) pair(g.shadowClosedRight, g.shadowClosedLeft, true);
  pair(g.upperLashHalfOpenRight, g.upperLashHalfOpenLeft, false);
  pair(g.upperLashOpenRight, g.upperLashOpenLeft, false);
  pair(g.lowerLashRight, g.lowerLashLeft, false);
  if (FalseLashesFinished()) pair(g.lowerLashRight, g.lowerLashLeft, true);
}

#undef BB_EYE_LAYERS

// ---- dotted outline -----------------------------------------------------------------------------

eng::Node* ToolBase::LoadDotLineRect(eng::Node* target) {
  // The old outline goes first, even when the target turns out to be null, which keeps the shared
  // outline down to one.
  ClearDotLineRect();
  eng::Node* base = LevelBase();
  if (!target || !base) return nullptr;
  // A scene without its own outline template still gets a plain one.
  eng::Node* outline = host_->OutlineTemplate() ? eng::Clone(host_->OutlineTemplate(), base)
                                                : world().CreateNode("DotLineRect", base);
  if (!outline) return nullptr;
  outline->SetAsLastSibling();
  outline->SetActive(true);
  DotLine* dot = outline->GetComponent<DotLine>();
  if (!dot) dot = outline->AddComponent<DotLine>();
  // The box collider wins when the target has both. With neither, the node is still kept and
  // returned, so the next ClearDotLineRect removes it.
  if (target->GetComponent<eng::BoxCollider2D>())
    dot->InitFromBoxCollider(target);
  else if (auto* sp = target->GetComponent<eng::SpriteRenderer>())
    dot->InitFromSprite(sp);
  else
    eng::LogWarning("no outline for '" + target->name() + "': neither box collider nor sprite");
  dotLineRect_ = eng::Ref<eng::Node>(outline);
  return outline;
}

void ToolBase::ClearDotLineRect() {
  // A static method has no tool to ask for the world, so it comes from the outline itself. An
  // outline already gone with its scene leaves just the reset.
  if (dotLineRect_) dotLineRect_->world().Destroy(dotLineRect_.get());
  dotLineRect_.reset();
}

// ---- focus --------------------------------------------------------------------------------------

void ToolBase::FocusOnLayer(eng::Node* target, float duration, std::function<void()> callback,
                            bool showDot) {
  ClearDotLineRect();
  eng::Node* base = LevelBase();
  if (!base || !target) return;
  // With the base at (1, 2) and the target at (3, 5), the base goes to (-2, -3), a shift of (-3,
  // -5) that lands the target on (0, 0). This is worked out once, at the present scale, so
  // rescaling during the move would leave the target off centre. Without a base or target the
  // callback does not run.
  eng::Vec3 to = base->position() - target->position();
  eng::Ref<ToolBase> self(this);
  eng::Ref<eng::Node> t(target);
  // The callback runs even when the tool is gone by then; only the outline needs the tool.
  eng::tw::Move(base, to, duration).OnComplete([self, t, callback, showDot] {
    if (callback) callback();
    if (showDot && self && t) self->LoadDotLineRect(t.get());
  });
}

void ToolBase::FocusReset(float duration, std::function<void()> callback) {
  eng::Node* base = LevelBase();
  if (!base) return;
  // Scale and move run side by side over the same duration, and the callback hangs on the move
  // alone. Without a level base it is dropped.
  eng::tw::Scale(base, eng::Vec3{1, 1, 1}, duration);
  auto move = eng::tw::Move(base, eng::Vec3{0, 0, 0}, duration);
  if (callback) move.OnComplete(std::move(callback));
}

void ToolBase::FocusResize(float size, float duration) {
  if (eng::Node* base = LevelBase()) eng::tw::Scale(base, eng::Vec3{size, size, size}, duration);
}

// ---- bottom bar ---------------------------------------------------------------------------------

void ToolBase::ShowBar(eng::Node* bar) {
  auto* rect = bar ? eng::RectTransform::Of(bar) : nullptr;
  if (!rect) return;
  // A slide away still under way would take it down again.
  eng::tw::Kill(rect);
  rect->SetAnchoredPosition({0, 0});
}

void ToolBase::ShowBottomBar() {
  ShowBar(host_ ? host_->BottomBar() : nullptr);
}

void ToolBase::HideBottomBar() {
  eng::Node* bar = host_ ? host_->BottomBar() : nullptr;
  auto* rect = bar ? eng::RectTransform::Of(bar) : nullptr;
  // A bar already at -480 or lower is left alone, so repeated calls do no harm. One caught
  // halfway, say at -200, has its slide stopped and a new one-second slide started from there.
  if (!rect || rect->anchoredPosition.y <= -480) return;
  eng::tw::Kill(rect);
  // Over a banner at the bottom the slide would run behind it, the bar half covered for most of
  // the second: it goes at once instead.
  if (BannerClearance::BannerAtBottom())
    return rect->SetAnchoredPosition({rect->anchoredPosition.x, -480});
  eng::tw::AnchorPosY(rect, -480, 1);
}

// ---- drag ---------------------------------------------------------------------------------------

eng::Vec3 ToolBase::ClampToView(eng::Vec3 p) const {
  eng::Camera* cam = eng::Camera::Main(world());
  if (!cam) return p;
  float s = cam->orthographicSize;
  // Wide screens keep a fixed horizontal range; narrow ones the visible half width.
  float halfW = cam->Aspect() >= 0.6f ? 10.0f : 0.5f * s;
  // With an orthographic size of 12 and an aspect of 0.5, (9, -15) becomes (6, -12). At an aspect
  // of 0.6 or more x may reach 10 whatever the size. The range is centred on the world origin, not
  // on the camera.
  p.x = std::clamp(p.x, -halfW, halfW);
  p.y = std::clamp(p.y, -s, s);
  return p;
}

void ToolBase::DragAreaControl() {
  node()->SetPosition(ClampToView(node()->position()));
}

// ---- pointer ------------------------------------------------------------------------------------

const eng::PointerFrame& ToolBase::Pointer() const {
  static const eng::PointerFrame kNone;
  const eng::EventSystem* events = world().system<eng::EventSystem>();
  if (!events) return kNone;
  const eng::PointerFrame& f = events->pointer();
  bool inView = !host_ || host_->ToolsInView();
  if (!f.takenByUI && inView) return f;
  // A press that a button or a toggle takes is theirs from its start to its release: no tool
  // grabs, moves or lets go on it. Under the screens of the other mode the tool is out of the
  // player's reach altogether.
  static eng::PointerFrame taken;
  // This static copy is shared by the tools and overwritten by the next filtered call, so a caller
  // that needs values later has to copy them. The position and overUI stay as they were. Being out
  // of view also sets gated, which turns ToolInputEnabled false; a press taken by the UI does not.
  taken = f;
  taken.pressed = taken.held = taken.released = false;
  if (!inView) taken.gated = true;
  return taken;
}

void ToolBase::Play(const std::string& name, bool loop) {
  // A skeleton without that animation keeps playing what it had, so a tool can ask for a name its
  // skeleton may lack.
  if (toolAnimation && toolAnimation->HasAnimation(name))
    toolAnimation->SetAnimation(0, name, loop);
}

void ToolBase::SetPlaybackSpeed(float speed) {
  if (toolAnimation) toolAnimation->timeScale = speed;
}

}  // namespace bb
