/*
 * Shows the undo button while the active tool paints strokes and makes it pressable only when that
 * tool has a stroke to undo, looking the tool up afresh each time.
 */
#include "game/makeup/tools/StrokeUndo.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/makeup/tools/ToolBase.h"

namespace bb {

ENG_REGISTER(StrokeUndo) {
  t.Field("toolParent", &StrokeUndo::toolParent)
      .Field("button", &StrokeUndo::button)
      .Field("group", &StrokeUndo::group)
      .Field("dimmedAlpha", &StrokeUndo::dimmedAlpha)
      .Method("UndoStroke", &StrokeUndo::UndoStroke);
}

ToolBase* StrokeUndo::Tool() const {
  eng::Node* parent = toolParent.get();
  if (!parent) return nullptr;
  // The first active child that has a ToolBase wins; inactive ones are passed over.
  for (eng::Node* child : parent->children())
    if (child->activeInHierarchy())
      if (auto* tool = child->GetComponent<ToolBase>()) return tool;
  return nullptr;
}

void StrokeUndo::UndoStroke() {
  if (ToolBase* tool = Tool()) tool->UndoStroke();
}

void StrokeUndo::Start() {
  Show(false, false);
}

void StrokeUndo::Update() {
  ToolBase* tool = Tool();
  const bool atWork = tool && tool->PaintsStrokes();
  // atWork is tested first, so CanUndoStroke is never called on a null tool.
  Show(atWork, atWork && tool->CanUndoStroke());
}

void StrokeUndo::Show(bool shown, bool canUndo) {
  if (!button) return;
  eng::Node* n = button->node();
  // Update calls this every frame, so SetActive runs only on a change.
  if (n->activeSelf() != shown) n->SetActive(shown);
  button->interactable = canUndo;
  if (eng::CanvasGroup* g = group.get()) g->alpha = canUndo ? 1.0f : dimmedAlpha;
}

}  // namespace bb
