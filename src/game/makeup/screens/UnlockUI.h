// The unlock screen shown after the finish screen of a character's last level: it marks the
// character finished, announces the next one with its picture and, on its button, tells the flow
// that the player moves on to it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/Singleton.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "game/common/SaveKeys.h"

namespace bb {

class UnlockUI : public eng::Singleton<UnlockUI> {
 public:
  static constexpr const char* role_num_key = SaveKeys::kPlayerRoleNum;

  float duration = 0.5f;
  eng::Ref<eng::RectTransform> bar;    // slides in under the picture
  eng::Ref<eng::RectTransform> panel;  // taken from the screen's own node when it starts
  eng::Ref<eng::UIImage> mainIcon;
  eng::Ref<eng::Button> nextBtn;
  std::shared_ptr<eng::AudioClip> finishBGM;
  eng::Ref<eng::ParticleEffect> finishEffect;  // bursts once the screen is in
  std::function<void()> onNextCharacter;       // the button: on to the next character
  eng::Ref<eng::Node> lookNotKept;             // the note shown when the look could not be stored

  // character has just been finished; next comes after it in a roster of rosterSize. A look that
  // was not kept does not mark the character finished, and the screen tells the player.
  void OnShow(const std::string& character, const std::string& next, int rosterSize,
              bool lookKept = true);
  void OnClickNextBtn();
  void OnQuit();

 protected:
  void Start() override;

 private:
  void Prepare();
  void CountUnlockedRole(int rosterSize);
  void Effect(bool on);
  bool prepared_ = false;
};

}  // namespace bb
