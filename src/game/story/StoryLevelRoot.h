// The settings element at the root of every story level: its number and name, what the win
// screen shows, its music and its item-combination table. Entries 2k and 2k+1 of
// itemsCombineArr are the two items that combine into itemsCombineFinalArr[k]; the element at
// itemsCombineFinalOncallArr[k], when set, is called when they do.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/render/Sprite.h"
#include "game/puzzle/PZG_Base.h"

namespace bb {

class StoryLevelRoot : public PZG_Base {
 public:
  // The most recently woken level root.
  static StoryLevelRoot* Instance() { return instance_.get(); }

  int levelIndex = 0;
  std::string levelName;
  eng::SpritePtr finishPic;
  std::string levelFinishMsg;
  std::shared_ptr<eng::AudioClip> bgm;
  std::vector<eng::SpritePtr> itemsCombineArr;
  std::vector<eng::SpritePtr> itemsCombineFinalArr;
  std::vector<eng::Ref<PZG_Base>> itemsCombineFinalOncallArr;

 protected:
  void Awake() override;
  void Start() override;

 private:
  static inline eng::Ref<StoryLevelRoot> instance_;
};

}  // namespace bb
