// The level flow of the makeup mode: restores the saved progress, loads the current character,
// plays the tools of the current level one after the other, and at the end of a level leads
// through the capture to the finish screen, and after the last level through the unlock screen to
// the next character.
//
// It owns the order of things. It starts each tool and is that tool's host; it wires the screens
// when start-up has finished, and they tell it what the player chose (start, next level, next
// character, another character). The face of the character in play is kept by its FaceState,
// ads and analytics are paced by its AdPacing. Nothing looks the flow up.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/base/Math.h"
#include "engine/render/Image.h"
#include "engine/scene/Routine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/common/SaveKeys.h"
#include "game/makeup/flow/AdPacing.h"
#include "game/makeup/flow/FaceState.h"
#include "game/makeup/tools/ToolHost.h"

namespace eng {
class Prefs;
}

namespace bb {

class DressingSelectPanel;
class FinishUI;
class GalleryUI;
class HomePageUI;
class SelectCharUI;
class TitleUI;
class ToolSelectPanel;
class UnlockUI;
class UpdateUI;
struct VariantOwner;

class LevelFlow : public ToolHost {
 public:
  static constexpr const char* progress_key = SaveKeys::kMakeupProgress;
  static constexpr int kMaxSavedLevel = 9999;
  // How far (world units) the close-up view moves left while the selection panel is open: half
  // the panel's width on screen, so the face stays clear of it.
  static constexpr float kPanelClearance = 1.35f;

  // ---- scene settings -----------------------------------------------------------------------
  eng::Ref<UpdateUI> updateUI;
  eng::Ref<eng::Node> selectCharBtn;
  eng::Ref<SelectCharUI> selectCharUI;
  eng::Ref<HomePageUI> homepageUI;
  eng::Ref<GalleryUI> galleryUI;
  eng::Ref<FinishUI> finishUI;
  eng::Ref<UnlockUI> unlockUI;
  std::shared_ptr<eng::AudioClip> finishBGM;
  eng::Ref<eng::Text> titleTxt;
  eng::Ref<TitleUI> titleUI;
  eng::Ref<eng::Button> nextLevelBtn;
  eng::Ref<eng::Button> nextToolBtn;
  eng::Ref<eng::Node> toolParent;
  eng::Ref<eng::Node> dotLineRect;
  eng::Ref<eng::Node> bottomBar;
  // The tab of the makeup mode: while another tab is on, its screens cover the face and the tools.
  eng::Ref<eng::Toggle> makeupTab;
  eng::Ref<ToolSelectPanel> toolSelectPanel;
  eng::Ref<DressingSelectPanel> dressingPanel;
  eng::Ref<eng::Node> curLevelBase;
  bool isDebugMode = false;

  LevelFlow();

  // ---- start-up -----------------------------------------------------------------------------
  // Start-up has finished: sound, ads and the roster, the buttons and the screens' choices, the
  // home screen and the update prompt.
  void InitController();
  // The home screen's start: the saved progress is restored.
  void OnStart();
  void LoadProgress();
  // Reads a saved "character,level"; false when it is not two numbers in range.
  static bool ParseProgress(const std::string& saved, int& character, int& level);
  void SaveProgress();

  // ---- characters and levels ----------------------------------------------------------------
  void LoadCharacter(const std::string& charName);
  // The roster's character from its first level (the character select screen's choice).
  void LoadCharacterFromIndex(int index);
  // Starts the current tool of the current level.
  void StartGame();
  void UpdateTitle();
  void OnClickNextToolBtn();
  void OnClickFinishLevelBtn();
  void OnNextLevel();
  void OnNextCharacter();
  void CheckShouldShowSelectUIBtn();
  void OnClickSelectCharBtn();
  int GetCharCount() const { return static_cast<int>(characterList_.size()); }
  std::string GetNextCharName() const;
  // The consent panel's agreement: starts the analytics held back until now, and the banner of a
  // character loaded before.
  void PrivacyCallback();
  void HideBanner() { ads_.HideBanner(); }

  // ---- capture and gallery ------------------------------------------------------------------
  void OnCaptureImage();
  void OnImageCaptured(const eng::Image& image);
  // The finish screen's button: the next level, or after the last one the look kept and the
  // unlock screen.
  void OnFinishScreenNext();
  std::string GetCurrentGalleryName() const;
  // Counts the look just kept: the next look's number, stored with the next save.
  void UpdateCurrentGalleryNum();
  // Stores the look of the character just finished; false when its picture could not be
  // written, and then nothing of that look is recorded: its likes are dropped (unless an earlier
  // picture of the same name is still there) and its number is not counted.
  bool KeepLook(const eng::Image& image);

  // ---- where the flow is (tests, benchmarks) ------------------------------------------------
  int levelIndex() const { return curLevelIndex_; }
  int toolIndex() const { return curToolIndex_; }
  int characterIndex() const { return curCharacterIndex_; }
  const std::vector<std::string>& roster() const { return characterList_; }
  // The level-plan ids of the tools passed over in this level (their template was missing).
  const std::vector<std::string>& skippedTools() const { return skippedTools_; }
  const std::string& lastToolName() const { return lastToolName_; }
  int toolStepCount() const { return curToolStepCount_; }
  FaceState& face() { return face_; }
  AdPacing& ads() { return ads_; }
  // Puts the flow at a step of the current character's plan without playing what comes before;
  // StartGame then starts that step's tool.
  void SetStep(int level, int tool);

  // ---- the host of the tools ----------------------------------------------------------------
  eng::Node* ToolParent() override { return toolParent.get(); }
  eng::Node* LevelBase() override { return curLevelBase.get(); }
  eng::Node* Character() override { return curCharacterT_.get(); }
  eng::Node* BottomBar() override { return bottomBar.get(); }
  bool ToolsInView() override { return !makeupTab || makeupTab->isOn; }
  eng::Node* OutlineTemplate() override { return dotLineRect.get(); }
  TargetLayer& Layers() override { return face_.layers(); }
  const CharacterDesc& Description() override { return face_.description(); }
  const std::string& CharacterName() override { return curCharacterName_; }
  bool OfferVariants(int count, const std::string& toolName,
                     std::function<void(int)> onSelect) override;
  bool OfferDressing(int count, const std::string& toolName,
                     std::function<void(int)> onSelect) override;
  void SetStepCount(int step) override;
  void ResetCamera(float scale, std::function<void()> callback, float duration,
                   eng::Vec3 pos) override;
  void ShowTitle(bool shown) override;
  void OnFinishTool() override;
  void OfferNextTool() override;

 protected:
  void Start() override;

 private:
  eng::Prefs& Prefs() const;
  void InitSound();
  void WireScreens();
  // The character a start from the home screen plays, and her level (0-based): the one in play,
  // else the saved progress's (the next character's first level once the saved one is done).
  int HomeCharacterIndex(int* level = nullptr) const;
  // The title bar's items: the tools of the current level.
  void ShowLevelTitle();
  void StartFromSavedProgress(int characterIndex, int levelIndex);
  // The face as the character's first level starts, kept beside her look-to-be in the gallery.
  void KeepBeforePicture();
  eng::Routine StoreBeforePicture(eng::Image face, std::string galleryName);
  VariantOwner Owner() const;
  // Releases the pictures of the character just replaced once it is gone (at the frame's end).
  eng::Routine ReleaseReplacedPictures(eng::Ref<eng::Node> replaced);

  FaceState face_;
  AdPacing ads_;
  eng::Ref<eng::Node> curCharacterT_;
  eng::Ref<eng::Node> curLevel_;
  int finishedLevel_ = 0;
  std::string curCharacterName_;
  std::vector<std::string> characterList_;
  int curLevelIndex_ = 0;
  int curToolIndex_ = 0;
  int curCharacterIndex_ = 0;
  int curToolStepCount_ = 0;
  std::string lastToolName_;
  // Tools of the current level whose template could not be loaded: their steps were passed over
  // and earn nothing.
  std::vector<std::string> skippedTools_;
  // The look of the character just finished is in the gallery; the move to the next character
  // counts its number only then.
  bool lookKept_ = true;
};

}  // namespace bb
