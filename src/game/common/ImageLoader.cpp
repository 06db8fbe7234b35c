/*
 * Sets a menu entry's material at once and leaves its sprite to a routine, stopping earlier
 * routines first so that the latest level name wins.
 */
#include "game/common/ImageLoader.h"

#include "engine/render/Sprite.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"

namespace bb {

ENG_REGISTER(ImageLoader) {
  t.Field("image", &ImageLoader::image).Field("grayMat", &ImageLoader::grayMat);
}

void ImageLoader::LoadLevelName(const std::string& levelName, bool gray) {
  if (!image) return;
  image->material = gray ? grayMat : nullptr;
  StopAllRoutines();
  StartRoutine(Load(levelName));
}

// Takes the name by value so the routine holds its own copy.
eng::Routine ImageLoader::Load(std::string levelName) {
  if (image) image->sprite = eng::Sprite::Load(world().resources(), "MenuIcons/" + levelName);
  co_return;
}

}  // namespace bb
