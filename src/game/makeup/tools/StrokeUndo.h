// The undo button of the painting tools. It watches the tool at work under the tool parent: the
// button shows while that tool paints in strokes, and can be pressed while its last stroke can be
// taken back (otherwise it stays in view, dimmed). A press takes the last stroke back.
//
// It sits on a node of its own that stays active, so that it can show and hide its button.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Selectable.h"

namespace bb {

class ToolBase;

class StrokeUndo : public eng::Component {
 public:
  eng::Ref<eng::Node> toolParent;  // where the level flow puts the tool at work
  eng::Ref<eng::Button> button;
  eng::Ref<eng::CanvasGroup> group;  // dims the button while there is nothing to take back
  float dimmedAlpha = 0.45f;

  // The button's press: the last stroke of the tool at work taken back, if it can be.
  void UndoStroke();
  // The tool at work under the tool parent, if any.
  ToolBase* Tool() const;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Show(bool shown, bool canUndo);
};

}  // namespace bb
