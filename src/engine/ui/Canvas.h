// The UI root and the things that shape a UI sub-tree: Canvas (scales the reference layout of
// 1080 x 1920 to the screen and is drawn after the world), CanvasGroup (alpha, interactable and
// hit-taking for everything below it) and Mask (clips what is below it to its rectangle).
//
// A root canvas is a screen-space overlay: its world space is screen pixels (origin bottom-left,
// y up), the space of the UI draw list and of the pointer.
#pragma once

#include <optional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace eng {

class Graphic;
class Renderer;
class UIDrawList;
class World;

class Canvas : public Component {
 public:
  Vec2 referenceResolution{1080, 1920};
  // 0 matches the width, 1 the height (portrait screens keep the full reference height).
  float matchWidthOrHeight = 1;
  // Canvases draw in ascending order (hierarchy order among equals); higher ones take hits first.
  int sortingOrder = 0;

  // Screen pixels per canvas unit.
  float scaleFactor() const;
  // The screen the canvas fills: the world's renderer, else the default size.
  Vec2 screenSize() const;
  static void SetDefaultScreenSize(Vec2 size);
  // Fits the canvas node and its rectangle to the screen.
  void ApplyScale();
  bool isRootCanvas() const;

  // Active root canvases in drawing order.
  static std::vector<Canvas*> RootCanvases(World& world);

  // Every graphic under a screen point that takes hits, top-most first: its hit flag is on, it is
  // inside every enclosing mask and no enclosing canvas group has blocksRaycasts off.
  static std::vector<Graphic*> RaycastAll(World& world, Vec2 screenPoint);
  // Emits every visible graphic of every root canvas in drawing order.
  static void PaintAll(World& world, UIDrawList& list);
  // Adds the canvas pass to a renderer's UI painters (once per renderer) and the UI keys of the
  // scene dump; returns the painter id.
  static int Install(Renderer& renderer);

 protected:
  void Awake() override;
  void OnEnable() override { ApplyScale(); }
};

class CanvasGroup : public Component {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  // Ignores the groups above this one.
  bool ignoreParentGroups = false;

  // The combined state of every enabled group enclosing node (the node's own included).
  struct State {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
  };
  static State StateAt(const Node* node);
};

class Mask : public Component {
 public:
  // Draws the mask's own graphic; when off only its children show.
  bool showMaskGraphic = true;
  // The clip rectangle in world space (screen pixels).
  Rect ClipRect() const;
};

}  // namespace eng
