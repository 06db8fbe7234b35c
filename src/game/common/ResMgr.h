// The shared materials of the scene: masked-sprite drawing and brush stamping (copied by every
// paint canvas) and the plain sprite material that painting tools put back on a layer when they
// are done. Assigned in the scene; it has no behaviour of its own.
#pragma once

#include "engine/render/Material.h"
#include "engine/scene/Singleton.h"

namespace bb {

class ResMgr : public eng::Singleton<ResMgr> {
 public:
  eng::MaterialPtr spriteMask;
  eng::MaterialPtr brushMat;
  eng::MaterialPtr DefaultMat;

  // The scene's material when one is assigned, else the engine's built-in of that kind, so that a
  // scene without the holder still paints.
  static eng::MaterialPtr SpriteMask();
  static eng::MaterialPtr BrushMat();
  static eng::MaterialPtr Default();
};

}  // namespace bb
