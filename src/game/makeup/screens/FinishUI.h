// The finish screen shown after each level: the photo of the face, a picture of the next
// character filling up level by level with its percentage, and the likes of the playthrough
// counting up to the new total. Its button starts the next level, or after the last level stores
// the look in the gallery and opens the unlock screen.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/render/Image.h"
#include "engine/scene/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/common/QimSingleMono.h"
#include "game/ui/SlidingScreen.h"

namespace bb {

class FinishUI : public QimSingleMono<FinishUI> {
 public:
  static constexpr eng::Vec2 kParkedPos = SlidingScreen::kParkedPos;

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
  std::shared_ptr<eng::AudioClip> sound;  // kept for the scene; not played

  void OnShow(const eng::Image& image);
  void OnClickNextBtn();
  void OnQuit();

  // The captured photo on show.
  const eng::Image& image() const { return image_; }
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
  eng::TweenHandle CountLikes(int levelIndex);
  eng::Image image_;
  std::string caption_;
  int shown_ = 0;
  bool prepared_ = false;
};

}  // namespace bb
