#include "game/makeup/flow/LevelFlow.h"

#include <climits>

#include <algorithm>
#include <charconv>
#include <utility>

#include "engine/base/Assert.h"
#include "engine/base/Files.h"
#include "engine/base/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Tween.h"
#include "engine/scene/World.h"
#include "game/common/BeforeLook.h"
#include "game/common/CaptureStillImage.h"
#include "game/common/GameLog.h"
#include "game/common/GameRoot.h"
#include "game/common/SaveKeys.h"
#include "game/makeup/screens/DressingSelectPanel.h"
#include "game/makeup/screens/FinishUI.h"
#include "game/makeup/screens/GalleryUI.h"
#include "game/makeup/screens/HomePageUI.h"
#include "game/makeup/screens/SelectCharUI.h"
#include "game/makeup/screens/SettingUI.h"
#include "game/makeup/screens/TitleUI.h"
#include "game/makeup/screens/ToolSelectPanel.h"
#include "game/makeup/screens/UnlockUI.h"
#include "game/makeup/screens/UpdateUI.h"
#include "game/makeup/tools/DragHint.h"
#include "game/makeup/tools/DressingTool.h"
#include "game/makeup/tools/EyeFollow.h"
#include "game/makeup/tools/ToolBase.h"
#include "game/services/AudioManager.h"
#include "game/services/GPLocalizeMgr.h"
#include "game/services/SoundSettings.h"

namespace bb {

ENG_REGISTER(LevelFlow) {
  t.Field("updateUI", &LevelFlow::updateUI)
      .Field("selectCharBtn", &LevelFlow::selectCharBtn)
      .Field("selectCharUI", &LevelFlow::selectCharUI)
      .Field("homepageUI", &LevelFlow::homepageUI)
      .Field("galleryUI", &LevelFlow::galleryUI)
      .Field("finishUI", &LevelFlow::finishUI)
      .Field("unlockUI", &LevelFlow::unlockUI)
      .Field("finishBGM", &LevelFlow::finishBGM)
      .Field("titleTxt", &LevelFlow::titleTxt)
      .Field("titleUI", &LevelFlow::titleUI)
      .Field("nextLevelBtn", &LevelFlow::nextLevelBtn)
      .Field("nextToolBtn", &LevelFlow::nextToolBtn)
      .Field("toolParent", &LevelFlow::toolParent)
      .Field("dotLineRect", &LevelFlow::dotLineRect)
      .Field("bottomBar", &LevelFlow::bottomBar)
      .Field("makeupTab", &LevelFlow::makeupTab)
      .Field("toolSelectPanel", &LevelFlow::toolSelectPanel)
      .Field("dressingPanel", &LevelFlow::dressingPanel)
      .Field("curLevelBase", &LevelFlow::curLevelBase)
      .Field("isDebugMode", &LevelFlow::isDebugMode)
      .Method("OnStart", &LevelFlow::OnStart)
      .Method("OnClickNextToolBtn", &LevelFlow::OnClickNextToolBtn)
      .Method("OnClickFinishLevelBtn", &LevelFlow::OnClickFinishLevelBtn)
      .Method("OnClickSelectCharBtn", &LevelFlow::OnClickSelectCharBtn)
      .Method("OnNextLevel", &LevelFlow::OnNextLevel)
      .Method("OnNextCharacter", &LevelFlow::OnNextCharacter)
      .Method("HideBanner", &LevelFlow::HideBanner)
      .Method("PrivacyCallback", &LevelFlow::PrivacyCallback);
}

namespace {

void Show(const eng::Ref<eng::Node>& n, bool on) {
  if (n) n->SetActive(on);
}

void DestroyChildren(const eng::Ref<eng::Node>& parent) {
  if (!parent) return;
  for (eng::Node* child : parent->children())
    parent->world().Destroy(child);
}

bool ParseInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

}  // namespace

LevelFlow::LevelFlow() : ads_(*this) {}

eng::Prefs& LevelFlow::Prefs() const {
  return world().prefs();
}

// ---- start-up -----------------------------------------------------------------------------------

void LevelFlow::Start() {
  // Start-up hands over once the configuration and the roster are in.
  if (GameRoot* root = GameRoot::Instance())
    root->WhenConfigured(eng::WhileAlive(this, &LevelFlow::InitController));
  else
    GameLog::Log("LevelFlow: no start-up behaviour in the scene; waiting to be started");
}

void LevelFlow::InitController() {
  InitSound();
  ads_.ListenToAds();
  characterList_ = GameRoot::charConfig().levels;
  if (nextLevelBtn) {
    nextLevelBtn->RemoveAllListeners();
    nextLevelBtn->AddListener([this] { OnClickFinishLevelBtn(); });
  }
  if (nextToolBtn) {
    nextToolBtn->RemoveAllListeners();
    nextToolBtn->AddListener([this] { OnClickNextToolBtn(); });
  }
  WireScreens();
  if (homepageUI) homepageUI->OnShow();
  Show(selectCharBtn, false);
  if (updateUI) updateUI->OnShow();
  // Tracking starts only once the player has agreed, in this run or an earlier one; without that
  // the consent panel's agreement starts it (PrivacyCallback), and a refusal quits untracked.
  if (ads_.HasConsent()) ads_.StartAnalyticsOnce();
}

// The screens report what the player chose; the flow decides what follows.
void LevelFlow::WireScreens() {
  if (homepageUI) {
    homepageUI->callback = [this] { OnStart(); };
    homepageUI->onShowGallery = [this] {
      if (galleryUI) galleryUI->OnShow();
    };
    homepageUI->onShowSettings = [] {
      SettingUI* settings = SettingUI::Instance();
      if (!settings) return;
      settings->node()->SetActive(true);
      settings->SettingUIOnShow();
    };
    homepageUI->onShowSelectChar = [this] {
      if (selectCharUI) selectCharUI->OnShow(characterList_, HomeCharacterIndex());
    };
    homepageUI->currentCharacter = [this] {
      int level = 0, index = HomeCharacterIndex(&level);
      if (index < 0) return HomePageUI::CurrentCharacter{};
      return HomePageUI::CurrentCharacter{characterList_[index], level};
    };
  }
  if (galleryUI) {
    eng::Ref<HomePageUI> home = homepageUI;
    galleryUI->onShown = [home] {
      if (home) home->OnQuit();
    };
    galleryUI->onClosing = [home] {
      if (home) home->OnShow();
    };
  }
  if (selectCharUI)
    selectCharUI->onChosen = [this](int index) {
      // Chosen from the home screen: that character is played at once, as a start would.
      if (homepageUI && homepageUI->node()->activeSelf()) homepageUI->OnQuit();
      LoadCharacterFromIndex(index);
    };
  if (finishUI) finishUI->onNext = [this] { OnFinishScreenNext(); };
  if (unlockUI) unlockUI->onNextCharacter = [this] { OnNextCharacter(); };
}

int LevelFlow::HomeCharacterIndex(int* level) const {
  if (level) *level = 0;
  if (characterList_.empty()) return -1;
  if (curCharacterT_ && curCharacterIndex_ >= 0 && curCharacterIndex_ < GetCharCount()) {
    if (level) *level = curLevelIndex_;
    return curCharacterIndex_;
  }
  int character = 0, saved = 0;
  if (!ParseProgress(Prefs().GetString(progress_key, ""), character, saved) || character < 0 ||
      character >= GetCharCount())
    return 0;
  const std::string& name = characterList_[character];
  auto text = world().resources().LoadText("CharacterDesc/" + name);
  eng::Json doc = text ? eng::Json::parse(*text, nullptr, false) : eng::Json::object();
  CharacterDesc desc =
      CharacterDesc::FromJson(doc.is_discarded() ? eng::Json::object() : doc, name);
  desc.Init();
  if (desc.GetLevelCount() > 0 && saved >= desc.GetLevelCount())
    return (character + 1) % GetCharCount();
  if (level) *level = saved;
  return character;
}

void LevelFlow::PrivacyCallback() {
  ads_.StartAnalyticsOnce();
  // A character loaded before the agreement shows the banner it held back.
  if (curCharacterT_ && !ads_.bannerRequested()) ads_.ShowBanner();
}

void LevelFlow::InitSound() {
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return;
  if (audio->bgmSource) audio->bgmSource->Play();
  SoundSettings::Read(Prefs()).Apply();
}

void LevelFlow::OnStart() {
  LoadProgress();
}

// ---- progress -----------------------------------------------------------------------------------

void LevelFlow::LoadProgress() {
  std::string saved = Prefs().GetString(progress_key, "");
  int character = 0, level = 0;
  if (!saved.empty() && !ParseProgress(saved, character, level)) {
    GameLog::LogWarning("saved progress '" + saved.substr(0, 64) +
                        "' is unreadable; starting from the beginning");
    character = level = 0;
  }
  StartFromSavedProgress(character, level);
}

bool LevelFlow::ParseProgress(const std::string& saved, int& character, int& level) {
  auto comma = saved.find(',');
  if (comma == std::string::npos || !ParseInt(saved.substr(0, comma), character) ||
      !ParseInt(saved.substr(comma + 1), level))
    return false;
  // No character has anywhere near this many levels: a larger number is damage, and the level
  // arithmetic (the title's "Level N", the next level) must stay far from int's end.
  return character >= 0 && level >= 0 && level <= kMaxSavedLevel;
}

void LevelFlow::StartFromSavedProgress(int characterIndex, int levelIndex) {
  if (characterList_.empty()) characterList_ = GameRoot::charConfig().levels;
  if (characterList_.empty()) return;
  if (characterIndex < 0 || characterIndex >= GetCharCount() || levelIndex < 0) {
    GameLog::LogWarning("saved progress points outside the roster; starting from the beginning");
    characterIndex = levelIndex = 0;
  }
  curCharacterIndex_ = characterIndex;
  curLevelIndex_ = levelIndex;
  LoadCharacter(characterList_[curCharacterIndex_]);
  // Saved after the last level (the player left on the finish or unlock screen): move on to the
  // next character as the unlock screen would.
  int levels = face_.description().GetLevelCount();
  if (levels > 0 && curLevelIndex_ >= levels) OnNextCharacter();
}

void LevelFlow::SaveProgress() {
  Prefs().SetString(progress_key,
                    std::to_string(curCharacterIndex_) + "," + std::to_string(curLevelIndex_));
  Prefs().Save();
}

void LevelFlow::SetStep(int level, int tool) {
  curLevelIndex_ = level;
  curToolIndex_ = tool;
}

// ---- characters ---------------------------------------------------------------------------------

void LevelFlow::LoadCharacter(const std::string& charName) {
  eng::World& w = world();
  const eng::Ref<eng::Node> replaced = curLevel_;
  if (curLevel_) w.Destroy(curLevel_.get());
  DestroyChildren(toolParent);
  w.resources().UnloadUnused();
  // The replaced character holds its pictures until it goes at the end of the frame: without a
  // second release, each character's would stay cached until the next one loads, two
  // characters' worth.
  if (replaced && node()->activeInHierarchy()) StartRoutine(ReleaseReplacedPictures(replaced));
  ads_.LogEnter("enter", curCharacterIndex_, curLevelIndex_);

  curCharacterName_ = charName;
  curToolIndex_ = 0;
  curLevel_.reset();
  curCharacterT_.reset();
  face_.Clear();
  if (auto prefab = w.resources().LoadPrefab("CharacterPrefab/" + charName)) {
    if (eng::Node* n = eng::Instantiate(w, *prefab, curLevelBase.get())) {
      n->SetName(charName);
      curLevel_ = eng::Ref<eng::Node>(n);
      curCharacterT_ = curLevel_;
    }
  } else {
    GameLog::LogWarning("character template 'CharacterPrefab/" + charName + "' not found");
  }

  if (!face_.Load(w, charName, curCharacterT_.get())) return;
  face_.RestoreLayers(curLevelIndex_);
  if (EyeFollow* eyes = EyeFollow::Instance()) eyes->Init(face_.layers());
  // The eye makeup of the finished levels stays on; the steps of this level are played afresh.
  ToolBase::RestoreEyeMakeupFlags(Prefs(), curCharacterName_, face_.FinishedTools(curLevelIndex_));
  ShowLevelTitle();
  if (curLevelBase) {
    // A tool left mid-way (another character chosen) may still be zooming or moving the view,
    // and its outline sits on the level base: neither may carry over to this character.
    eng::tw::Kill(curLevelBase.get());
    ToolBase::ClearDotLineRect();
    curLevelBase->SetLocalScale({0.7f, 0.7f, 0.7f});
  }
  if (ads_.HasConsent()) ads_.ShowBanner();
  if (curCharacterT_ && curLevelIndex_ == 0) KeepBeforePicture();
  if (curCharacterT_) StartGame();
}

void LevelFlow::KeepBeforePicture() {
  eng::Camera* cam = eng::Camera::Main(world());
  CaptureStillImage* capture = cam ? cam->node()->GetComponent<CaptureStillImage>() : nullptr;
  if (!capture || !curLevelBase) return;
  // Framed as the finished look will be: the whole character at the view's zoom for the photo.
  eng::Node* base = curLevelBase.get();
  const eng::Vec3 position = base->localPosition(), scale = base->localScale();
  base->SetLocalPosition({0, 0, 0});
  base->SetLocalScale({0.7f, 0.7f, 0.7f});
  eng::Image face;
  capture->callback = [&face](const eng::Image& image) { face = image; };
  capture->Capture();
  capture->callback = nullptr;
  base->SetLocalPosition(position);
  base->SetLocalScale(scale);
  // Encoding and writing wait for the next frame: the load of a character is what the player
  // waits for, the picture is not.
  if (face.empty()) return;
  if (node()->activeInHierarchy())
    StartRoutine(StoreBeforePicture(std::move(face), GetCurrentGalleryName()));
  else
    BeforeLook::Store(face, GameRoot::Gallery(world()).folder(), GetCurrentGalleryName());
}

eng::Routine LevelFlow::StoreBeforePicture(eng::Image face, std::string galleryName) {
  co_await eng::NextFrame();
  BeforeLook::Store(face, GameRoot::Gallery(world()).folder(), galleryName);
}

eng::Routine LevelFlow::ReleaseReplacedPictures(eng::Ref<eng::Node> replaced) {
  while (replaced)
    co_await eng::NextFrame();
  world().resources().UnloadUnused(true);
}

void LevelFlow::LoadCharacterFromIndex(int index) {
  if (index < 0 || index >= GetCharCount()) return;
  curCharacterIndex_ = index;
  curLevelIndex_ = 0;
  SaveProgress();
  LoadCharacter(characterList_[index]);
}

// ---- tools --------------------------------------------------------------------------------------

void LevelFlow::StartGame() {
  CheckShouldShowSelectUIBtn();
  if (toolSelectPanel) toolSelectPanel->OnQuit();
  if (nextLevelBtn) nextLevelBtn->node()->SetActive(false);
  auto tools = face_.description().GetLevelTools(curLevelIndex_);
  if (curToolIndex_ < 0 || curToolIndex_ >= static_cast<int>(tools.size())) return;
  const std::string& name = tools[curToolIndex_];
  if (curToolIndex_ == 0) skippedTools_.clear();
  lastToolName_ = name;
  curToolStepCount_ = 0;
  auto prefab = world().resources().LoadPrefab("Tool/" + name);
  eng::Node* tool = prefab ? eng::Instantiate(world(), *prefab, toolParent.get()) : nullptr;
  if (!tool) {
    // A damaged install must not stall the level on a tool it lacks: the step is passed over so
    // the player can go on with the next one, but it earns no likes on the finish screen.
    GameLog::LogError("tool template 'Tool/" + name + "' could not be loaded; the step is skipped");
    skippedTools_.push_back(name);
    UpdateTitle();
    OnFinishTool();
    return;
  }
  tool->SetName(name);
  tool->SetLocalPosition({});
  tool->SetLocalEulerAngles({});
  if (auto* base = tool->GetComponent<ToolBase>()) {
    base->InitTool(*this, {});
    curToolStepCount_ = base->GetStepCount();
    // The first time a kind of tool appears the hint hand shows its drag; dressing is tapped on
    // its panel.
    if (!dynamic_cast<DressingTool*>(base))
      tool->AddComponent<DragHint>()->Watch(name, toolParent.get(), curLevelBase.get());
  }
  UpdateTitle();
}

void LevelFlow::ShowLevelTitle() {
  if (titleUI)
    titleUI->InitTitle(face_.description().GetLevelTools(curLevelIndex_),
                       face_.description().GetLevelToolCount(curLevelIndex_));
}

void LevelFlow::UpdateTitle() {
  if (titleTxt)
    titleTxt->SetText(
        GPLocalizeMgr::Format("ID_50", "Level {0}", std::to_string(curLevelIndex_ + 1)));
  SetStepCount(0);
}

void LevelFlow::SetStepCount(int step) {
  if (titleUI && titleUI->curTitleTxt)
    titleUI->curTitleTxt->SetText(std::to_string(step) + "/" + std::to_string(curToolStepCount_));
}

void LevelFlow::OnFinishTool() {
  SaveProgress();
  // The eye states are for the work: whatever state a step worked in, its result rests with open
  // eyes and their makeup drawn for them.
  ToolBase::OpenEyes(face_.layers(), ToolBase::StoredEyeMakeup(Prefs(), curCharacterName_));
  if (toolSelectPanel) toolSelectPanel->OnQuit();
  DestroyChildren(toolParent);
  ToolBase::ClearDotLineRect();
  // The tab bar, down while the tool worked, is back between the steps.
  ToolBase::ShowBar(bottomBar.get());
  int count = face_.description().GetLevelToolCount(curLevelIndex_);
  if (titleUI) titleUI->SetItemFinished(curToolIndex_);
  curToolIndex_ += 1;
  SetStepCount(curToolStepCount_);
  if (curToolIndex_ == count) {
    ads_.LogEnter("finish", curCharacterIndex_, curLevelIndex_);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(finishBGM);
    curLevelIndex_ += 1;
    curToolIndex_ = 0;
    eng::Ref<eng::Button> btn = nextLevelBtn;
    ResetCamera(0.7f,
                [btn] {
                  if (btn) btn->node()->SetActive(true);
                },
                1.0f, {0, 0, 0});
  } else if (nextToolBtn) {
    nextToolBtn->node()->SetActive(true);
  }
}

void LevelFlow::OfferNextTool() {
  curToolIndex_ += 1;
  if (nextToolBtn) nextToolBtn->node()->SetActive(true);
}

void LevelFlow::OnClickNextToolBtn() {
  if (dressingPanel) dressingPanel->Close();
  if (nextToolBtn) nextToolBtn->node()->SetActive(false);
  int count = face_.description().GetLevelToolCount(curLevelIndex_);
  if (curToolIndex_ < count) {
    if (titleUI) titleUI->HighlightItem(curToolIndex_);
    StartGame();
  } else if (curToolIndex_ == count) {
    curLevelIndex_ += 1;
    curToolIndex_ = 0;
    if (curLevelIndex_ >= face_.description().GetLevelCount())
      OnCaptureImage();
    else
      StartGame();
  }
}

void LevelFlow::OnClickFinishLevelBtn() {
  // The button has done its part: a second press while the finish screen slides in would count
  // the level, its likes and its photo twice.
  if (nextLevelBtn) nextLevelBtn->node()->SetActive(false);
  finishedLevel_ += 1;
  SaveProgress();
  GameLog::Log("levels finished this run: " + std::to_string(finishedLevel_));
  AdPacing::Moment at{curCharacterIndex_, curLevelIndex_, face_.description().GetLevelCount(),
                      lastToolName_};
  // The interstitial's close leads to the capture.
  if (ads_.CheckShowInterConfig(at) && ads_.ShowInterstitial([this] { OnCaptureImage(); })) return;
  OnCaptureImage();
}

void LevelFlow::OnNextLevel() {
  if (curLevelIndex_ >= face_.description().GetLevelCount()) return;
  ads_.LogEnter("enter", curCharacterIndex_, curLevelIndex_);
  ShowLevelTitle();
  StartGame();
}

void LevelFlow::OnNextCharacter() {
  if (characterList_.empty()) return;
  curCharacterIndex_ = (curCharacterIndex_ + 1) % GetCharCount();
  curLevelIndex_ = 0;
  // The new character and the number of its look go to disk in one save: a stop between two
  // saves would otherwise keep the next character with the last look's number. A look that was
  // not kept leaves its number to the next one.
  if (std::exchange(lookKept_, true)) UpdateCurrentGalleryNum();
  SaveProgress();
  LoadCharacter(characterList_[curCharacterIndex_]);
}

std::string LevelFlow::GetNextCharName() const {
  if (characterList_.empty()) return "";
  return characterList_[(curCharacterIndex_ + 1) % GetCharCount()];
}

void LevelFlow::CheckShouldShowSelectUIBtn() {
  bool visible = isDebugMode;
  if (!visible && curLevelIndex_ <= 0)
    for (auto& name : characterList_)
      if (Prefs().GetInt(SaveKeys::Finished(name), 0) == 1) visible = true;
  Show(selectCharBtn, visible);
}

void LevelFlow::OnClickSelectCharBtn() {
  if (selectCharUI) selectCharUI->OnShow(characterList_, curCharacterIndex_);
}

// ---- the host of the tools ----------------------------------------------------------------------

VariantOwner LevelFlow::Owner() const {
  return {curCharacterName_, face_.description().unlockDict};
}

bool LevelFlow::OfferVariants(int count, const std::string& toolName,
                              std::function<void(int)> onSelect) {
  if (!toolSelectPanel) return false;
  toolSelectPanel->OnShow(count, toolName, Owner());
  // Close up (eyes, brows) the panel on the right would cover the right eye: the view makes way
  // while the player chooses, and comes back with the choice (a tool that focuses a part then
  // moves the view on from wherever it is).
  eng::Ref<eng::Node> base = curLevelBase;
  float restX = base ? base->position().x : 0;
  bool makeWay = base && base->localScale().x > 1.2f;
  if (makeWay) eng::tw::MoveX(base.get(), restX - kPanelClearance, 0.3);
  toolSelectPanel->callback = [base, restX, makeWay, select = std::move(onSelect)](int index) {
    if (makeWay && base) eng::tw::MoveX(base.get(), restX, 0.3);
    select(index);
  };
  return true;
}

bool LevelFlow::OfferDressing(int count, const std::string& toolName,
                              std::function<void(int)> onSelect) {
  if (!dressingPanel) return false;
  dressingPanel->OnShow(count, toolName, Owner());
  dressingPanel->callback = std::move(onSelect);
  return true;
}

void LevelFlow::ResetCamera(float scale, std::function<void()> callback, float duration,
                            eng::Vec3 pos) {
  eng::tw::KillAll(world());
  if (!curLevelBase) return;
  eng::tw::Scale(curLevelBase.get(), eng::Vec3{scale, scale, scale}, duration);
  auto move = eng::tw::Move(curLevelBase.get(), pos, duration);
  if (callback) move.OnComplete(std::move(callback));
}

void LevelFlow::ShowTitle(bool shown) {
  if (titleUI) titleUI->node()->SetActive(shown);
}

// ---- capture and gallery ------------------------------------------------------------------------

void LevelFlow::OnCaptureImage() {
  if (dressingPanel) dressingPanel->Close();
  eng::Camera* cam = eng::Camera::Main(world());
  CaptureStillImage* capture = cam ? cam->node()->GetComponent<CaptureStillImage>() : nullptr;
  if (!capture) {
    GameLog::LogWarning("no capture behaviour on the main camera; the finish screen cannot open");
    return;
  }
  capture->callback = [this](const eng::Image& image) { OnImageCaptured(image); };
  capture->Capture();
}

void LevelFlow::OnImageCaptured(const eng::Image& image) {
  ENG_ASSERT(finishUI, "the level flow has no finish screen to show the photo on");
  if (!finishUI) return;
  const CharacterDesc& desc = face_.description();
  FinishUI::Round round{
      curLevelIndex_,         desc.GetLevelCount(), curCharacterName_, GetNextCharName(), {},
      GetCurrentGalleryName()};
  for (const std::string& tool : desc.GetLevelTools(curLevelIndex_ - 1))
    if (std::find(skippedTools_.begin(), skippedTools_.end(), tool) == skippedTools_.end())
      round.likedTools.push_back(tool);
  finishUI->OnShow(image, round);
}

void LevelFlow::OnFinishScreenNext() {
  if (curLevelIndex_ == face_.description().GetLevelCount()) {
    // A look whose picture cannot be written (a full disk) is not recorded, and the unlock
    // screen says so; the game still moves on to the next character.
    ENG_ASSERT(unlockUI, "the level flow has no unlock screen for the character's last level");
    lookKept_ = finishUI && KeepLook(finishUI->image());
    if (unlockUI) unlockUI->OnShow(curCharacterName_, GetNextCharName(), GetCharCount(), lookKept_);
  } else {
    OnNextLevel();
  }
}

std::string LevelFlow::GetCurrentGalleryName() const {
  return SaveKeys::GalleryName(SaveKeys::ReadLastGalleryNum(Prefs()), curCharacterName_);
}

bool LevelFlow::KeepLook(const eng::Image& image) {
  const std::string name = GetCurrentGalleryName();
  GalleryStore gallery = GameRoot::Gallery(world());
  if (gallery.Store(image, name)) return true;
  if (gallery.folder().empty() || !eng::files::Exists(gallery.PathOf(name))) {
    Prefs().DeleteKey(SaveKeys::Likes(name));
    Prefs().Save();
  }
  GameLog::LogWarning("the look " + name + " was not kept: its picture could not be written");
  return false;
}

void LevelFlow::UpdateCurrentGalleryNum() {
  int num = Prefs().GetInt(SaveKeys::kLastGalleryNum, 0);
  // A damaged store may hold any number; the running number never wraps to a negative one.
  if (num < 0 || num == INT_MAX) {
    GameLog::LogWarning("gallery number " + std::to_string(num) + " is out of range; it stays");
    num = std::max(num, 0);
  } else {
    num += 1;
  }
  Prefs().SetInt(SaveKeys::kLastGalleryNum, num);
}

}  // namespace bb
