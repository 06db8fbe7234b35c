/*
 * Publishes the level root through Instance() as it wakes, then starts its music and finally the
 * root element itself.
 */
#include "game/story/StoryLevelStuff.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/services/SoundController.h"

namespace bb {

ENG_REGISTER(StoryLevelStuff) {
  t.Base<PZG_Base>()
      .Field("levelIndex", &StoryLevelStuff::levelIndex)
      .Field("levelName", &StoryLevelStuff::levelName)
      .Field("finishPic", &StoryLevelStuff::finishPic)
      .Field("levelFinishMsg", &StoryLevelStuff::levelFinishMsg)
      .Field("bgm", &StoryLevelStuff::bgm)
      .Field("itemsCombineArr", &StoryLevelStuff::itemsCombineArr)
      .Field("itemsCombineFinalArr", &StoryLevelStuff::itemsCombineFinalArr)
      .Field("itemsCombineFinalOncallArr", &StoryLevelStuff::itemsCombineFinalOncallArr);
}

void StoryLevelStuff::Awake() {
  // Set before the base Awake, so code run from there already finds this level. A root that wakes
  // later takes the place of an earlier one.
  instance_ = eng::Ref<StoryLevelStuff>(this);
  PZG_Base::Awake();
}

void StoryLevelStuff::Start() {
  PZG_Base::Start();
  // A level without a clip makes no music call.
  if (SoundController* sound = SoundController::Instance(); sound && bgm) sound->PlayBgm(bgm);
  PZG_Start();
}

}  // namespace bb
