// The finish screen shown after each level: the photo of the face, a picture of the next
// character filling up level by level with its percentage, and the likes of the playthrough
// counting up to the new total. Its button tells the flow that the player goes on (to the next
// level, or after the last level to keeping the look), and the screen slides away.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/Singleton.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/SlidingScreen.h"

namespace bb {

class FinishUI : public eng::Singleton<FinishUI> {
 public:
  static constexpr eng::Vec2 kParkedPos = SlidingScreen::kParkedPos;

  // The level the screen celebrates.
  struct Round {
    int levelsDone = 0;  // levels of the character finished, this one included
    int levelCount = 0;
    std::string character, nextCharacter;
    // The level's tools in plan order, but those that were passed over: each earns likes.
    std::vector<std::string> likedTools;
    std::string galleryName;  // the playthrough the likes are kept for
  };

  eng::Ref<eng::UIImage> leanIcon;
  eng::Ref<eng::UIImage> progressImg;
  eng::Ref<eng::UIImage> progressMaskImg;  // drawn over progressImg; fill = 1 - progress
  float duration = 0.5f;
  eng::Ref<eng::Text> progressText;
  eng::Ref<eng::Text> likesText;
  eng::Ref<eng::RectTransform> panel;  // taken from the screen's own node when it starts
  eng::Ref<eng::RawImage> mainIcon;
  eng::Ref<eng::Button> nextBtn;
  std::string lastCharName;
  std::shared_ptr<eng::AudioClip> sound;       // kept for the scene; not played
  eng::Ref<eng::ParticleEffect> finishEffect;  // bursts once the screen is in
  std::function<void()> onNext;                // the button: the player goes on

  void OnShow(const eng::Image& image, const Round& round);
  void OnClickNextBtn();
  void OnQuit();

  // The captured photo on show, and the level it celebrates.
  const eng::Image& image() const { return image_; }
  const Round& round() const { return round_; }
  int shownCount() const { return shown_; }

  // "{n} Likes", above 9999 thousands to one decimal place (ties to even): "12.3k Likes".
  static std::string LikesText(long long likes);
  // A whole-number percentage, "25%".
  static std::string PercentText(float progress);
  // The caption with "**%" wrapped in a colour tag around the number placeholder.
  static std::string CaptionTemplate(const std::string& localized);
  // The caption template with its placeholder replaced by progress.
  static std::string ProgressCaption(const std::string& captionTemplate, float progress);

 protected:
  void Start() override;

 private:
  void Prepare();
  void LoadProgressPictures(const std::string& nextChar);
  // Stores the new likes total and returns the tween that counts up to it.
  eng::TweenHandle CountLikes();
  void StartEffect(bool on);
  eng::Image image_;
  Round round_;
  std::string caption_;
  int shown_ = 0;
  bool prepared_ = false;
};

}  // namespace bb
