/*
 * Makes a story level's settings available to the scene, publishes the level root as the current
 * instance when it wakes, and on start plays the level's music before starting the puzzle element
 * itself.
 */
#include "game/story/StoryLevelRoot.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/services/SoundController.h"

namespace bb {

ENG_REGISTER(StoryLevelRoot) {
  t.Base<PZG_Base>()
      .Field("levelIndex", &StoryLevelRoot::levelIndex)
      .Field("levelName", &StoryLevelRoot::levelName)
      .Field("finishPic", &StoryLevelRoot::finishPic)
      .Field("levelFinishMsg", &StoryLevelRoot::levelFinishMsg)
      .Field("bgm", &StoryLevelRoot::bgm)
      .Field("itemsCombineArr", &StoryLevelRoot::itemsCombineArr)
      .Field("itemsCombineFinalArr", &StoryLevelRoot::itemsCombineFinalArr)
      .Field("itemsCombineFinalOncallArr", &StoryLevelRoot::itemsCombineFinalOncallArr);
}

void StoryLevelRoot::Awake() {
  instance_ = eng::Ref<StoryLevelRoot>(this);
  PZG_Base::Awake();
}

void StoryLevelRoot::Start() {
  PZG_Base::Start();
  // Without a clip or a sound controller the level starts anyway, and no music is requested here.
  if (SoundController* sound = SoundController::Instance(); sound && bgm) sound->PlayBgm(bgm);
  PZG_Start();
}

}  // namespace bb
