/*
 * Hands out the shared materials through Pick, which prefers what the live holder has assigned and
 * otherwise asks the engine for a built-in by name.
 */
#include "game/common/ResMgr.h"

#include "engine/scene/ComponentRegistry.h"

namespace bb {

namespace {

// The member pointer lets one lookup serve all three getters.
eng::MaterialPtr Pick(eng::MaterialPtr ResMgr::*field, const char* builtin) {
  if (ResMgr* r = ResMgr::Instance(); r && r->*field) return r->*field;
  return eng::Material::Named(builtin);
}

}  // namespace

eng::MaterialPtr ResMgr::SpriteMask() {
  return Pick(&ResMgr::spriteMask, "Sprites/Masked");
}

eng::MaterialPtr ResMgr::BrushMat() {
  return Pick(&ResMgr::brushMat, "Brush/Stamp");
}

eng::MaterialPtr ResMgr::Default() {
  return Pick(&ResMgr::DefaultMat, "Sprites/Default");
}

ENG_REGISTER(ResMgr) {
  t.Field("spriteMask", &ResMgr::spriteMask)
      .Field("brushMat", &ResMgr::brushMat)
      .Field("DefaultMat", &ResMgr::DefaultMat);
}

}  // namespace bb
