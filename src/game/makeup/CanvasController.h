// The makeup flow controller: restores the saved progress, loads the current character and its
// description, replays the finished levels onto the face, plays the tools of the current level one
// after the other, and at the end of a level leads through the capture to the finish screen, and
// after the last level through the unlock screen to the next character. Tools, screens and panels
// reach it through its singleton.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/ParticleEffect.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/common/CharacterDesc.h"
#include "game/common/QimSingleMono.h"
#include "game/common/SaveKeys.h"
#include "game/common/TargetLayer.h"

namespace eng {
class Prefs;
}

namespace bb {

class UpdateUI;
class SelectCharUI;
class HomePageUI;
class GalleryUI;
class TitleUI;
class ToolSelectPanel;

class CanvasController : public QimSingleMono<CanvasController> {
 public:
  static constexpr const char* progress_key = SaveKeys::kMakeupProgress;

  // ---- scene settings -----------------------------------------------------------------------
  eng::Ref<UpdateUI> updateUI;
  eng::Ref<eng::Node> selectCharBtn;
  eng::Ref<SelectCharUI> selectCharUI;
  eng::Ref<HomePageUI> homepageUI;
  eng::Ref<GalleryUI> galleryUI;
  eng::Ref<eng::ParticleEffect> finishEffect;
  std::shared_ptr<eng::AudioClip> finishBGM;
  eng::Ref<eng::Text> titleTxt;
  eng::Ref<TitleUI> titleUI;
  eng::Ref<eng::Camera> uiCamera;
  eng::Ref<eng::Button> nextLevelBtn;
  eng::Ref<eng::Button> nextToolBtn;
  eng::Ref<eng::Node> toolParent;
  eng::Ref<eng::Node> dotLineRect;
  eng::Ref<eng::Node> BottomBar;
  eng::Ref<ToolSelectPanel> toolSelectPanel;
  eng::Ref<eng::Node> uiCanvas;
  eng::Ref<eng::Node> curLevelBase;
  bool isDebugMode = false;
  std::shared_ptr<eng::AudioClip> sound;

  // ---- state ----------------------------------------------------------------------------------
  CharacterDesc charDesc;
  TargetLayer globalLayer;
  eng::Ref<eng::Node> curCharacterT;
  eng::Ref<eng::Node> curLevel;
  bool isBannerShowed = false;
  int finishedLevel = 0;
  float lastShowAds = -999;
  std::string curCharacterName;
  std::vector<std::string> characterList;
  int curLevelIndex = 0;
  int curToolIndex = 0;
  int curCharacterIndex = 0;
  int curToolStepCount = 0;
  std::string lastToolName;
  // Tools of the current level whose template could not be loaded: their steps were passed over
  // and earn nothing.
  std::vector<std::string> skippedTools;
  std::vector<std::string> allPermissionArray{"android.permission.READ_PHONE_STATE"};
  int currentRequestPermissionStep = -1;

  // ---- flow -----------------------------------------------------------------------------------
  void InitController();
  void OnStart();
  void LoadProgress();
  // Reads a saved "character,level"; false when it is not two numbers in range.
  static bool ParseProgress(const std::string& saved, int& character, int& level);
  static constexpr int kMaxSavedLevel = 9999;
  void SaveProgress();
  void LoadCharacter(const std::string& charName);
  void LoadCharacterFromIndex(int index);
  void RestoreLayers();
  void SetLevelState(const std::string& toolName);
  void StartGame();
  void UpdateTitle();
  void SetStepCount(int step);
  void OnFinishTool();
  void OnClickNextToolBtn();
  void OnClickFinishLevelBtn();
  void OnNextLevel();
  void OnNextCharacter();
  void CheckShouldShowSelectUIBtn();
  void ResetCamera(float scale, std::function<void()> callback, float duration, eng::Vec3 pos);
  int GetCharCount() const { return static_cast<int>(characterList.size()); }
  std::string GetNextCharName() const;
  void OnClickSelectCharBtn();
  // Shows the banner when the configuration asks for one (at the top unless "bottom").
  void ShowBanner();
  void HideBanner();
  bool IsHaveNoPermission(int nidx) const;

  // ---- capture and gallery --------------------------------------------------------------------
  void OnCaptureImage();
  void OnImageCaptured(const eng::Image& image);
  std::string GetCurrentGalleryName() const;
  // Counts the look just kept: the next look's number, stored with the next save.
  void UpdateCurrentGalleryNum();

  // ---- ads and analytics ------------------------------------------------------------------------
  // Whether the player has agreed on the consent panel (now or in an earlier run): nothing is
  // tracked and no ad is shown before.
  bool HasConsent() const;
  // The consent panel's agreement: starts the analytics held back until now.
  void PravicyCallback();
  void InitAds();
  void InitAdsCallback();
  bool CheckShowInterConfig() const;
  bool ShowInterstitial();
  void OnCloseInterCallback();
  void LogRetainedDate();
  // Whole days from 2000-01-01 00:00:00 to a local wall-clock time (DateText seconds).
  static int DaysFrom2000(int64_t wallSeconds);
  void LogShouldShowInter();
  void LogShowInterCallback();
  static void LogShouldShowRewardVideo();
  static void LogRewardVideoCallback();
  static void LogCustomEvent(const std::string& name);
  static void LogCustomEvent(const std::string& name, const std::string& key,
                             const eng::Json& value);
  static void LogCustomEvent(const std::string& name, const std::string& key1,
                             const eng::Json& value1, const std::string& key2,
                             const eng::Json& value2);

 protected:
  void Awake() override;

 private:
  eng::Prefs& Prefs() const;
  void InitSound();
  void StartFromSavedProgress(int characterIndex, int levelIndex);
  void LogEnter(const char* event) const;
  void StartAnalyticsOnce();
  // Releases the pictures of the character just replaced once it is gone (at the frame's end).
  eng::Routine ReleaseReplacedPictures(eng::Ref<eng::Node> replaced);
  int interCloseSubscription_ = 0;
  bool adsStarted_ = false;
  bool bannerRequested_ = false;
};

}  // namespace bb
