// The unlock screen shown after the finish screen of a character's last level: it marks the
// character finished, announces the next one with its picture and, on its button, moves the game
// on to it.
#pragma once

#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/common/QimSingleMono.h"
#include "game/common/SaveKeys.h"

namespace bb {

class UnlockUI : public QimSingleMono<UnlockUI> {
 public:
  static constexpr const char* role_num_key = SaveKeys::kPlayerRoleNum;

  float duration = 0.5f;
  eng::Ref<eng::RectTransform> bar;    // slides in under the picture
  eng::Ref<eng::RectTransform> panel;  // taken from the screen's own node when it starts
  eng::Ref<eng::UIImage> mainIcon;
  eng::Ref<eng::Button> nextBtn;
  std::shared_ptr<eng::AudioClip> finishBGM;

  void OnShow();
  void OnClickNextBtn();
  void OnQuit();

 protected:
  void Start() override;

 private:
  void Prepare();
  void CountUnlockedRole();
  bool prepared_ = false;
};

}  // namespace bb
