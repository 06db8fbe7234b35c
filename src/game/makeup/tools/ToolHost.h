// What a makeup tool works with, handed to it when it starts. The level flow of the makeup mode is
// the host of the tools it starts; a story level that starts a tool is the host of that tool. A
// tool never looks anything else up: the nodes it moves, the face it changes, the choices it
// offers and the step it reports all go through its host.
//
// The host is a behaviour, so a tool holds it by a weak reference: a tool that outlives its host
// (a scene reload between frames) finds none and does nothing more.
#pragma once

#include <functional>
#include <string>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "game/common/CharacterDesc.h"
#include "game/common/TargetLayer.h"

namespace bb {

class ToolHost : public eng::Component {
 public:
  // ---- the scene ------------------------------------------------------------------------------
  // Where the tools and their loose parts (cases, markers, hints) live: cleared after each step.
  virtual eng::Node* ToolParent() = 0;
  // The node that holds the character: moved and scaled to bring a face part into view.
  virtual eng::Node* LevelBase() = 0;
  // The character's root node; null while no character is loaded.
  virtual eng::Node* Character() = 0;
  // The tab bar at the bottom, slid away while a tool works close up; may be null.
  virtual eng::Node* BottomBar() = 0;
  // Whether the tools are in front of the player: false while the screens of another mode
  // cover them, and then the tools take no pointer (a tap there is not meant for them).
  virtual bool ToolsInView() { return true; }
  // The scene's dotted outline, copied around the part to work on; null gives a plain one.
  virtual eng::Node* OutlineTemplate() = 0;

  // ---- the character --------------------------------------------------------------------------
  virtual TargetLayer& Layers() = 0;
  virtual const CharacterDesc& Description() = 0;
  // The name the character's preference keys start with ("juese_01").
  virtual const std::string& CharacterName() = 0;

  // ---- the player -----------------------------------------------------------------------------
  // Offers count variants of a tool in the selection panel (the tool name picks the icons and the
  // unlock entry); onSelect gets each index the player chooses. False when there is no panel.
  virtual bool OfferVariants(int count, const std::string& toolName,
                             std::function<void(int)> onSelect) = 0;
  // The same for the dressing items of a dressing step, in the dressing panel.
  virtual bool OfferDressing(int count, const std::string& toolName,
                             std::function<void(int)> onSelect) = 0;
  // Shows step of the step count the tool gave when it started.
  virtual void SetStepCount(int step) = 0;
  // Brings the view to scale and position over duration seconds, stopping every running tween
  // first; callback runs once the view is there.
  virtual void ResetCamera(float scale, std::function<void()> callback, float duration,
                           eng::Vec3 pos) = 0;
  // Shows or hides the level's title bar.
  virtual void ShowTitle(bool shown) = 0;

  // ---- the step -------------------------------------------------------------------------------
  // The tool's work is done: the host takes the tool away and moves on. Called once.
  virtual void OnFinishTool() = 0;
  // For a step that is done as soon as it starts (dressing): the player may move on at once,
  // while the tool stays open until then.
  virtual void OfferNextTool() = 0;
};

}  // namespace bb
