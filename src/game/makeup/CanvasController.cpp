/*
 * Runs the makeup flow: it loads a character, hands the player the tools of each level one after
 * another, then leads to the photo and the finish screen. The place in the flow is held in
 * curCharacterIndex, curLevelIndex and curToolIndex, of which SaveProgress stores the first two.
 * Since the look itself is not stored there, LoadCharacter rebuilds the face by replaying the
 * levels already passed. InitController connects the buttons, the home page and the ad events;
 * analytics and the banner wait until the player has agreed to the terms.
 */
#include "game/makeup/CanvasController.h"

#include <climits>

#include <charconv>
#include <chrono>
#include <ctime>
#include <sstream>
#include <string_view>
#include <vector>

#include "engine/base/Prefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/Resources.h"
#include "engine/scene/Tween.h"
#include "engine/scene/World.h"
#include "game/common/AnalyticsSettings.h"
#include "game/common/CaptureStillImage.h"
#include "game/common/DateText.h"
#include "game/common/Fun.h"
#include "game/common/SaveKeys.h"
#include "game/makeup/GameRoot.h"
#include "game/makeup/screens/DressingSelectPanel.h"
#include "game/makeup/screens/FinishUI.h"
#include "game/makeup/screens/GalleryUI.h"
#include "game/makeup/screens/HomePageUI.h"
#include "game/makeup/screens/SelectCharUI.h"
#include "game/makeup/screens/TitleUI.h"
#include "game/makeup/screens/ToolSelectPanel.h"
#include "game/makeup/screens/UpdateUI.h"
#include "game/makeup/tools/EyeFollow.h"
#include "game/makeup/tools/ToolBase.h"
#include "game/platform/AdsManager.h"
#include "game/platform/Analytics.h"
#include "game/platform/CommonUtils.h"
#include "game/platform/TGAEvent.h"
#include "game/services/Attribution.h"
#include "game/services/AudioManager.h"
#include "game/services/GPLocalizeMgr.h"

namespace bb {

ENG_REGISTER(CanvasController) {
  t.Field("updateUI", &CanvasController::updateUI)
      .Field("selectCharBtn", &CanvasController::selectCharBtn)
      .Field("selectCharUI", &CanvasController::selectCharUI)
      .Field("homepageUI", &CanvasController::homepageUI)
      .Field("galleryUI", &CanvasController::galleryUI)
      .Field("finishEffect", &CanvasController::finishEffect)
      .Field("finishBGM", &CanvasController::finishBGM)
      .Field("titleTxt", &CanvasController::titleTxt)
      .Field("titleUI", &CanvasController::titleUI)
      .Field("uiCamera", &CanvasController::uiCamera)
      .Field("nextLevelBtn", &CanvasController::nextLevelBtn)
      .Field("nextToolBtn", &CanvasController::nextToolBtn)
      .Field("toolParent", &CanvasController::toolParent)
      .Field("dotLineRect", &CanvasController::dotLineRect)
      .Field("BottomBar", &CanvasController::BottomBar)
      .Field("toolSelectPanel", &CanvasController::toolSelectPanel)
      .Field("uiCanvas", &CanvasController::uiCanvas)
      .Field("curLevelBase", &CanvasController::curLevelBase)
      .Field("isDebugMode", &CanvasController::isDebugMode)
      .Field("sound", &CanvasController::sound)
      .Method("OnStart", &CanvasController::OnStart)
      .Method("OnClickNextToolBtn", &CanvasController::OnClickNextToolBtn)
      .Method("OnClickFinishLevelBtn", &CanvasController::OnClickFinishLevelBtn)
      .Method("OnClickSelectCharBtn", &CanvasController::OnClickSelectCharBtn)
      .Method("OnNextLevel", &CanvasController::OnNextLevel)
      .Method("OnNextCharacter", &CanvasController::OnNextCharacter)
      .Method("HideBanner", &CanvasController::HideBanner)
      .Method("PravicyCallback", &CanvasController::PravicyCallback);
}

namespace {

void Show(const eng::Ref<eng::Node>& n, bool on) {
  if (n) n->SetActive(on);
}
template <class T>
void ShowLayer(const eng::Ref<T>& layer, bool on) {
  if (layer) layer->node()->SetActive(on);
}
void ShowLayer(const eng::Ref<eng::Node>& node, bool on) {
  if (node) node->SetActive(on);
}
template <class T>
void ShowLayer(const std::vector<eng::Ref<T>>& layers, bool on) {
  for (auto& l : layers)
    ShowLayer(l, on);
}

// One change that finishing a tool leaves on the face. Show and Hide take a layer, every layer of
// an array or every node of a node array; an unbound one is skipped.
using FaceChange = void (*)(TargetLayer&);

// The layer is a template argument, so each instantiation is an ordinary function that fits
// FaceChange and can stand in the static table of SetLevelState.
template <auto layer>
void Show(TargetLayer& g) {
  ShowLayer(g.*layer, true);
}
template <auto layer>
void Hide(TargetLayer& g) {
  ShowLayer(g.*layer, false);
}
template <auto layers>
void ShowFirst(TargetLayer& g) {
  if (!(g.*layers).empty()) ShowLayer((g.*layers)[0], true);
}
// The layer `to` takes the sprite that the layer `from` draws.
template <auto to, auto from>
void GiveSprite(TargetLayer& g) {
  // If either side is unbound, the target keeps the sprite it has.
  if (g.*to && g.*from) (g.*to)->sprite = (g.*from)->sprite;
}

void DestroyChildren(const eng::Ref<eng::Node>& parent) {
  if (!parent) return;
  for (eng::Node* child : parent->children())
    parent->world().Destroy(child);
}

// The whole text must be one number: from_chars stops at the first character it cannot use, so
// "3x" parses but fails the end test. Empty text, a leading space and a value too large for int
// fail as well.
bool ParseInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

// Events count characters from 1: roster index 0 is reported as "r1".
std::string Role(int characterIndex) {
  return "r" + std::to_string(characterIndex + 1);
}

}  // namespace

eng::Prefs& CanvasController::Prefs() const {
  return world().prefs();
}

void CanvasController::Awake() {
  QimSingleMono<CanvasController>::Awake();
}

// ---- start-up -----------------------------------------------------------------------------------

void CanvasController::InitController() {
  InitSound();
  InitAdsCallback();
  characterList = GameRoot::charConfig().levels;
  // The frame loop runs at 60 frames per second on every platform we ship.
  if (nextLevelBtn) {
    // Clearing first keeps one press from running the handler twice if this wiring is done again.
    nextLevelBtn->RemoveAllListeners();
    nextLevelBtn->AddListener([this] { OnClickFinishLevelBtn(); });
  }
  if (nextToolBtn) {
    nextToolBtn->RemoveAllListeners();
    nextToolBtn->AddListener([this] { OnClickNextToolBtn(); });
  }
  if (homepageUI) {
    homepageUI->callback = [this] { OnStart(); };
    homepageUI->OnShow();
  }
  Show(selectCharBtn, false);
  if (updateUI) updateUI->OnShow();
  // Tracking starts only once the player has agreed, in this run or an earlier one; without that
  // the consent panel's agreement starts it (PravicyCallback), and a refusal quits untracked.
  if (HasConsent()) StartAnalyticsOnce();
}

// A missing entry reads as 0, so a new player has not agreed yet.
bool CanvasController::HasConsent() const {
  return Prefs().GetInt(SaveKeys::kUserChooseAgree, 0) == 1;
}

// Either half may already have happened: StartAnalyticsOnce ignores a second call, and
// bannerRequested_ keeps a banner from being asked for again.
void CanvasController::PravicyCallback() {
  StartAnalyticsOnce();
  // A character loaded before the agreement shows the banner it held back.
  if (curCharacterT && !bannerRequested_) ShowBanner();
}

void CanvasController::InitSound() {
  AudioManager* audio = AudioManager::Instance();
  if (!audio) return;
  // Missing switches read as 1, so a first run has both on; any stored value other than 1 means
  // off.
  bool soundOn = Prefs().GetInt(SaveKeys::kSoundOn, 1) == 1;
  bool musicOn = Prefs().GetInt(SaveKeys::kMusicOn, 1) == 1;
  if (audio->bgmSource) audio->bgmSource->Play();
  audio->SetSoundsOnOff(soundOn, musicOn);
}

void CanvasController::OnStart() {
  LoadProgress();
}

// ---- progress -----------------------------------------------------------------------------------

void CanvasController::LoadProgress() {
  std::string saved = Prefs().GetString(progress_key, "");
  int character = 0, level = 0;
  if (!saved.empty() && !ParseProgress(saved, character, level)) {
    Fun::LogWarning("saved progress '" + saved.substr(0, 64) +
                    "' is unreadable; starting from the beginning");
    // Both are reset because a failed parse may have filled one of them: "3,x" leaves character at
    // 3.
    character = level = 0;
  }
  StartFromSavedProgress(character, level);
}

// Splits at the first comma, so "3,1" gives character 3 and level 1, while "3,1,2" fails because
// "1,2" is not a single number. Whether the character exists in the roster is checked later, by
// StartFromSavedProgress.
bool CanvasController::ParseProgress(const std::string& saved, int& character, int& level) {
  auto comma = saved.find(',');
  if (comma == std::string::npos || !ParseInt(saved.substr(0, comma), character) ||
      !ParseInt(saved.substr(comma + 1), level))
    return false;
  // No character has anywhere near this many levels: a larger number is damage, and the level
  // arithmetic (the title's "Level N", the next level) must stay far from int's end.
  return character >= 0 && level >= 0 && level <= kMaxSavedLevel;
}

void CanvasController::StartFromSavedProgress(int characterIndex, int levelIndex) {
  // The roster is fetched here too, in case the flow starts before InitController has filled it.
  // With no roster at all nothing is loaded.
  if (characterList.empty()) characterList = GameRoot::charConfig().levels;
  if (characterList.empty()) return;
  if (characterIndex < 0 || characterIndex >= GetCharCount() || levelIndex < 0) {
    Fun::LogWarning("saved progress points outside the roster; starting from the beginning");
    characterIndex = levelIndex = 0;
  }
  curCharacterIndex = characterIndex;
  curLevelIndex = levelIndex;
  // Both indices must be set before this call: LoadCharacter replays the levels below
  // curLevelIndex and then starts the tools of that level.
  LoadCharacter(characterList[curCharacterIndex]);
  // Saved after the last level (the player left on the finish or unlock screen): move on to the
  // next character as the unlock screen would.
  if (charDesc.GetLevelCount() > 0 && curLevelIndex >= charDesc.GetLevelCount()) OnNextCharacter();
}

// The tool index is not stored, so a level left half-way starts again at its first tool.
void CanvasController::SaveProgress() {
  Prefs().SetString(progress_key,
                    std::to_string(curCharacterIndex) + "," + std::to_string(curLevelIndex));
  Prefs().Save();
}

// ---- characters ---------------------------------------------------------------------------------

void CanvasController::LoadCharacter(const std::string& charName) {
  // Works in stages: drop the old character and its tools, place the new template under the level
  // base, then read the description, bind and restore the layers and start the level. Without a
  // description it stops after the second stage. Without a template the description is still read,
  // but no tool starts.
  eng::World& w = world();
  // A separate reference, because curLevel is cleared below while the delayed release still has to
  // watch the old node.
  const eng::Ref<eng::Node> replaced = curLevel;
  if (curLevel) w.Destroy(curLevel.get());
  DestroyChildren(toolParent);
  w.resources().UnloadUnused();
  // The replaced character holds its pictures until it goes at the end of the frame: without a
  // second release, each character's would stay cached until the next one loads, two
  // characters' worth.
  if (replaced && node()->activeInHierarchy()) StartRoutine(ReleaseReplacedPictures(replaced));
  LogEnter("enter");

  curCharacterName = charName;
  curToolIndex = 0;
  curLevel.reset();
  curCharacterT.reset();
  charDesc = CharacterDesc();
  // Removing the root and clearing the layers now means that an early return below leaves nothing
  // bound to the previous character.
  globalLayer.SetSource(nullptr, &charDesc);
  globalLayer.ResetAllLayer();
  if (auto prefab = w.resources().LoadPrefab("CharacterPrefab/" + charName)) {
    if (eng::Node* n = eng::Instantiate(w, *prefab, curLevelBase.get())) {
      // The name matters beyond display: TargetLayer builds the keys of the stored variants from
      // it.
      n->SetName(charName);
      curLevel = eng::Ref<eng::Node>(n);
      curCharacterT = curLevel;
    }
  } else {
    Fun::LogWarning("character template 'CharacterPrefab/" + charName + "' not found");
  }

  auto text = w.resources().LoadText("CharacterDesc/" + charName);
  if (!text) return;
  eng::Json doc = eng::Json::parse(*text, nullptr, false);
  if (doc.is_discarded()) Fun::LogWarning("description of '" + charName + "' is not valid JSON");
  // Text that does not parse is replaced by an empty object, so FromJson never receives a
  // discarded value.
  charDesc = CharacterDesc::FromJson(doc.is_discarded() ? eng::Json::object() : doc, charName);
  charDesc.Init();
  globalLayer.SetSource(curCharacterT.get(), &charDesc);
  // These three steps depend on their order. InitTargetLayers clears all layers, so the variants
  // must be bound after it, and RestoreLayers needs both: replaying "MeiTong", for one, copies the
  // sprite of the chosen lens onto the eyeball.
  globalLayer.InitTargetLayers();
  globalLayer.UpdateTargetLayers();
  RestoreLayers();
  if (EyeFollow* eyes = EyeFollow::Instance()) eyes->Init();
  ToolBase::ResetAll();
  if (titleUI) titleUI->InitTile(curLevelIndex);
  if (curLevelBase) {
    // A tool left mid-way (another character chosen) may still be zooming or moving the view,
    // and its outline sits on the level base: neither may carry over to this character.
    eng::tw::Kill(curLevelBase.get());
    ToolBase::ClearDotLineRect();
    curLevelBase->SetLocalScale({0.7f, 0.7f, 0.7f});
  }
  if (HasConsent()) ShowBanner();
  if (curCharacterT) StartGame();
}

// Waits frame by frame until the reference reads empty, which is when the old node is really gone,
// and only then releases its pictures. The reference is taken by value because a coroutine
// outlives the call that started it.
eng::Routine CanvasController::ReleaseReplacedPictures(eng::Ref<eng::Node> replaced) {
  while (replaced)
    co_await eng::NextFrame();
  world().resources().UnloadUnused(true);
}

// An index outside the roster is ignored. Progress is saved before loading, so a stop during the
// load comes back to the chosen character at its first level.
void CanvasController::LoadCharacterFromIndex(int index) {
  if (index < 0 || index >= GetCharCount()) return;
  curCharacterIndex = index;
  curLevelIndex = 0;
  SaveProgress();
  LoadCharacter(characterList[index]);
}

void CanvasController::RestoreLayers() {
  // Only levels before the current one are replayed: at curLevelIndex 2 these are levels 0 and 1.
  // The second bound matters when progress was saved after the last level.
  for (int level = 0; level < curLevelIndex && level < charDesc.GetLevelCount(); ++level)
    for (auto& tool : charDesc.GetLevelTools(level))
      SetLevelState(tool);
  // The restored liner, shadow and lashes are the ones drawn for the half-open eye; over an open
  // eye they would cover the eyeball, so a face restored with them has its lids half closed.
  const TargetLayer& g = globalLayer;
  // Asks for the layer's own switch, whatever the state of its parents. Testing the right side is
  // enough, because SetLevelState shows left and right together.
  auto shown = [](const TargetLayer::Layer& l) { return l && l->node()->activeSelf(); };
  if (shown(g.banzhengyanxianRight) || shown(g.banzhengyanyingRight) ||
      shown(g.shangbanzhengjmRight)) {
    for (const TargetLayer::Layer* lid : {&g.yanpiRight, &g.yanpiLeft})
      ShowLayer(*lid, true);
    for (const TargetLayer::Layer* lid : {&g.biyanRight, &g.biyanLeft})
      ShowLayer(*lid, false);
  }
}

// Applies the lasting effect of one finished tool, found by its exact template name. Replay must
// follow the order of play, since later tools can undo earlier ones: "FenCiZhen" shows doukeng and
// doudou, and "RuShuangMianMoTool" hides them again.
void CanvasController::SetLevelState(const std::string& toolName) {
  using TL = TargetLayer;
  struct LevelState {
    std::string_view tool;
    std::vector<FaceChange> changes;
  };
  // The face as finishing each tool leaves it; a tool not listed changes nothing.
  static const LevelState states[] = {
      {"BiZiGaoGuang", {Show<&TL::bizigaoguang>}},
      {"FenCiZhen", {Show<&TL::doukeng>, Show<&TL::doudou>}},
      {"YiFu", {Show<&TL::yifu>}},
      {"HuaMei", {Show<&TL::huameiRight>, Show<&TL::huameiLeft>}},
      {"TouFa", {Show<&TL::toufa>}},
      {"YanXian", {Show<&TL::banzhengyanxianRight>, Show<&TL::banzhengyanxianLeft>}},
      {"GuaDao", {Hide<&TL::shenghucha>}},
      {"DianDongGuaDao", {Hide<&TL::shenghucha>}},
      {"TouShi", {Show<&TL::toushi>}},
      {"KouHong", {Show<&TL::kouhongzhang>, Hide<&TL::zuiba>}},
      {"MeiTong",
       {GiveSprite<&TL::yanQiuRight, &TL::meitongRight>,
        GiveSprite<&TL::yanQiuLeft, &TL::meitongLeft>}},
      {"MianWen", {Show<&TL::mianwen>}},
      {"RuShuangMianMoTool",
       {Hide<&TL::qianhucha>, Hide<&TL::doukeng>, Hide<&TL::wugou>, Hide<&TL::doudou>}},
      {"YanJing", {Show<&TL::yanjing>}},
      {"SaiHong", {Show<&TL::saihong>}},
      {"NieZi", {Hide<&TL::bimao>}},
      {"XiuMei", {Hide<&TL::xiumei>}},
      {"JiaJieMao", {Show<&TL::shangbanzhengjmRight>, Show<&TL::shangbanzhengjmLeft>}},
      {"XiangLian", {Show<&TL::xianglian>}},
      {"YanYing", {Show<&TL::banzhengyanyingRight>, Show<&TL::banzhengyanyingLeft>}},
      {"XiuZhengLianXing", {Hide<&TL::weipanglian>}},
      {"ErHuan", {Show<&TL::erhuan>}},
      {"ShuangYanPi", {Show<&TL::shuangyanpiRight>, Show<&TL::shuangyanpiLeft>}},
      {"FenBing", {Show<&TL::fenbing>}},
      {"ZheXiaBlender", {ShowFirst<&TL::zhexiablender>, Hide<&TL::zhexia>}},
  };
  for (const LevelState& state : states) {
    if (state.tool != toolName) continue;
    for (FaceChange change : state.changes)
      change(globalLayer);
    // Names are unique in the table, so the first match ends the search.
    return;
  }
}

// ---- tools --------------------------------------------------------------------------------------

void CanvasController::StartGame() {
  // Starts the tool at curToolIndex of the current level. If the level has no tool at that index,
  // the method ends with the panel and the finish button put away and nothing placed.
  CheckShouldShowSelectUIBtn();
  if (toolSelectPanel) toolSelectPanel->OnQuit();
  if (nextLevelBtn) nextLevelBtn->node()->SetActive(false);
  auto tools = charDesc.GetLevelTools(curLevelIndex);
  if (curToolIndex < 0 || curToolIndex >= static_cast<int>(tools.size())) return;
  const std::string& name = tools[curToolIndex];
  // The list covers one level, so it is emptied when the first tool of a level starts and kept for
  // the rest.
  if (curToolIndex == 0) skippedTools.clear();
  lastToolName = name;
  curToolStepCount = 0;
  auto prefab = world().resources().LoadPrefab("Tool/" + name);
  eng::Node* tool = prefab ? eng::Instantiate(world(), *prefab, toolParent.get()) : nullptr;
  if (!tool) {
    // A damaged install must not stall the level on a tool it lacks: the step is passed over so
    // the player can go on with the next one, but it earns no likes on the finish screen.
    Fun::LogError("tool template 'Tool/" + name + "' could not be loaded; the step is skipped");
    skippedTools.push_back(name);
    UpdateTitle();
    // Ending the step like a finished one moves the index on and brings up the usual next button,
    // so missing tools still let the level reach its end.
    OnFinishTool();
    return;
  }
  tool->SetName(name);
  tool->SetLocalPosition({});
  tool->SetLocalEulerAngles({});
  if (auto* base = tool->GetComponent<ToolBase>()) {
    base->InitTool({});
    curToolStepCount = base->GetStepCount();
  }
  // Comes after the tool is set up because the counter prints curToolStepCount, which has only now
  // been filled.
  UpdateTitle();
}

void CanvasController::UpdateTitle() {
  if (titleTxt)
    titleTxt->SetText(
        GPLocalizeMgr::Format("ID_50", "Level {0}", std::to_string(curLevelIndex + 1)));
  // The title counts levels from 1, and the step counter goes back to zero, as in "0/5".
  SetStepCount(0);
}

void CanvasController::SetStepCount(int step) {
  if (titleUI && titleUI->curTitleTxt)
    titleUI->curTitleTxt->SetText(std::to_string(step) + "/" + std::to_string(curToolStepCount));
}

void CanvasController::OnFinishTool() {
  // At this point curLevelIndex still names the level being played. After the last tool the new
  // index reaches the store with OnClickFinishLevelBtn, so leaving before that press repeats the
  // level.
  SaveProgress();
  if (toolSelectPanel) toolSelectPanel->OnQuit();
  DestroyChildren(toolParent);
  ToolBase::ClearDotLineRect();
  int count = charDesc.GetLevelToolCount(curLevelIndex);
  if (titleUI) titleUI->SetItemFinished(curToolIndex);
  curToolIndex += 1;
  // Fills the counter to its end, for example "5/5", however many steps the tool itself reported.
  SetStepCount(curToolStepCount);
  // The index has already moved on: in a level of three tools, finishing the one at index 2 makes
  // it 3, and the level is done.
  if (curToolIndex == count) {
    // Logged before the level index rises, so the event carries the number of the level just
    // finished.
    LogEnter("finish");
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySound(finishBGM);
    curLevelIndex += 1;
    curToolIndex = 0;
    // The callback runs when the one-second move ends, so it holds its own reference to the button
    // and tests it again before use.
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

void CanvasController::OnClickNextToolBtn() {
  if (DressingSelectPanel* dressing = DressingSelectPanel::Instance()) dressing->Close();
  // Hidden until OnFinishTool shows it again, so one press starts one tool.
  if (nextToolBtn) nextToolBtn->node()->SetActive(false);
  int count = charDesc.GetLevelToolCount(curLevelIndex);
  if (curToolIndex < count) {
    // The index was already advanced by OnFinishTool, so this marks the tool about to start.
    if (titleUI) titleUI->HilightItem(curToolIndex);
    StartGame();
  } else if (curToolIndex == count) {
    curLevelIndex += 1;
    curToolIndex = 0;
    if (curLevelIndex >= charDesc.GetLevelCount())
      OnCaptureImage();
    else
      StartGame();
  }
}

void CanvasController::OnClickFinishLevelBtn() {
  // The button has done its part: a second press while the finish screen slides in would count
  // the level, its likes and its photo twice.
  if (nextLevelBtn) nextLevelBtn->node()->SetActive(false);
  finishedLevel += 1;
  // OnFinishTool has already raised curLevelIndex, so this stores the next level, or the level
  // count after the last one. StartFromSavedProgress takes the latter as a sign to move on to the
  // next character.
  SaveProgress();
  Fun::Log("levels finished this run: " + std::to_string(finishedLevel));
  if (CheckShowInterConfig() && ShowInterstitial()) return;  // the close leads to the capture
  OnCaptureImage();
}

void CanvasController::OnNextLevel() {
  // The level index was raised when the last tool finished, so nothing is added here. After the
  // last level the call does nothing; OnNextCharacter takes over from there.
  if (curLevelIndex >= charDesc.GetLevelCount()) return;
  LogEnter("enter");
  if (titleUI) titleUI->InitTile(curLevelIndex);
  StartGame();
}

void CanvasController::OnNextCharacter() {
  if (characterList.empty()) return;
  // The roster wraps around: with five characters, index 4 is followed by 0.
  curCharacterIndex = (curCharacterIndex + 1) % GetCharCount();
  curLevelIndex = 0;
  // The new character and the number of its look go to disk in one save: a stop between two
  // saves would otherwise keep the next character with the last look's number.
  UpdateCurrentGalleryNum();
  SaveProgress();
  LoadCharacter(characterList[curCharacterIndex]);
}

// Uses the same wrap as OnNextCharacter but changes nothing. An empty roster gives an empty name
// and avoids a division by zero.
std::string CanvasController::GetNextCharName() const {
  if (characterList.empty()) return "";
  return characterList[(curCharacterIndex + 1) % GetCharCount()];
}

void CanvasController::CheckShouldShowSelectUIBtn() {
  // The button shows in debug mode, or on the first level once at least one character of the
  // roster has been finished. From the second level on, players outside debug mode do not get it.
  bool visible = isDebugMode;
  if (!visible && curLevelIndex <= 0)
    for (auto& name : characterList)
      if (Prefs().GetInt(SaveKeys::Finished(name), 0) == 1) visible = true;
  Show(selectCharBtn, visible);
}

void CanvasController::ResetCamera(float scale, std::function<void()> callback, float duration,
                                   eng::Vec3 pos) {
  // Stops every running tween in the world, so that none left by a tool pulls the level base
  // against the two started below.
  eng::tw::KillAll(world());
  if (!curLevelBase) return;
  eng::tw::Scale(curLevelBase.get(), eng::Vec3{scale, scale, scale}, duration);
  auto move = eng::tw::Move(curLevelBase.get(), pos, duration);
  // The callback hangs on the move, which lasts as long as the scaling, so both are done when it
  // runs. Without a level base it is not called.
  if (callback) move.OnComplete(std::move(callback));
}

void CanvasController::OnClickSelectCharBtn() {
  if (selectCharUI) selectCharUI->OnShow();
}

void CanvasController::ShowBanner() {
  // Set even when the configuration turns banners off: it records that the decision was made, and
  // PravicyCallback then does not ask again.
  bannerRequested_ = true;
  if (GameRoot::config().showBanner > 0)
    AdsRoot::ShowBanner(GameRoot::config().bannerPos != "bottom");
}

void CanvasController::HideBanner() {
  if (AdsManager::Instance()) AdsManager::Instance()->HideBanenr();
}

bool CanvasController::IsHaveNoPermission(int nidx) const {
  // Looks from nidx to the end of the list and stops at the first permission not granted. A
  // negative index starts at 0, and one past the end reports nothing missing.
  for (int i = std::max(nidx, 0); i < static_cast<int>(allPermissionArray.size()); ++i)
    if (!CommonUtils::CheckAndroidPermission(allPermissionArray[i])) return true;
  return false;
}

// ---- capture and gallery ------------------------------------------------------------------------

void CanvasController::OnCaptureImage() {
  // The panel is closed before the capture begins.
  if (DressingSelectPanel* dressing = DressingSelectPanel::Instance()) dressing->Close();
  eng::Camera* cam = eng::Camera::Main(world());
  CaptureStillImage* capture = cam ? cam->node()->GetComponent<CaptureStillImage>() : nullptr;
  if (!capture) {
    Fun::LogWarning("no capture behaviour on the main camera; the finish screen cannot open");
    return;
  }
  // Set before Capture starts, because the picture comes back through this callback and not as a
  // return value.
  capture->callback = [this](const eng::Image& image) { OnImageCaptured(image); };
  capture->Capture();
}

void CanvasController::OnImageCaptured(const eng::Image& image) {
  if (FinishUI* finish = FinishUI::Instance()) finish->OnShow(image);
}

// Reads the number without raising it. OnNextCharacter is what raises it, so all levels of one
// playthrough share a name.
std::string CanvasController::GetCurrentGalleryName() const {
  return SaveKeys::GalleryName(Prefs().GetInt(SaveKeys::kLastGalleryNum, 0), curCharacterName);
}

// Normally adds one, so 3 becomes 4. INT_MAX stays as it is and a negative number such as -5
// becomes 0. The value is only set here; the caller's SaveProgress writes it out.
void CanvasController::UpdateCurrentGalleryNum() {
  int num = Prefs().GetInt(SaveKeys::kLastGalleryNum, 0);
  // A damaged store may hold any number; the running number never wraps to a negative one.
  if (num < 0 || num == INT_MAX) {
    Fun::LogWarning("gallery number " + std::to_string(num) + " is out of range; it stays");
    num = std::max(num, 0);
  } else {
    num += 1;
  }
  Prefs().SetInt(SaveKeys::kLastGalleryNum, num);
}

// ---- ads and analytics --------------------------------------------------------------------------

void CanvasController::LogEnter(const char* event) const {
  // Both values count from 1: the first character on its first level is sent as role "r1", index
  // 1.
  LogCustomEvent(event, "role", Role(curCharacterIndex), "index", curLevelIndex + 1);
}

// Once a run, whichever of the start-up and the consent panel comes first.
void CanvasController::StartAnalyticsOnce() {
  if (adsStarted_) return;
  adsStarted_ = true;
  InitAds();
}

void CanvasController::InitAds() {
  // The trackers are set up before the first event is sent through them.
  const AnalyticsSettings& ids = GameRoot::analytics();
  EventTracker::InitEventTracker(ids.trackerAppName, ids.analyticsAppId, ids.trackerServer);
  Analytics::InitShuShuSDK(ids.analyticsAppId);
  if (Attribution* attribution = Attribution::Instance()) attribution->StartService(ids);
  TGAEvent::TrackProductNameEvent(ids.productName);
  // The key marks that the start date has been reported. It is saved at once, so a later run with
  // the same store does not report the date again.
  if (!Prefs().HasKey(SaveKeys::kFirstEnter)) {
    TGAEvent::TrackUserUpdateProperty("in_date", DateText::Format(DateText::Now()));
    Prefs().SetString(SaveKeys::kFirstEnter, "true");
    Prefs().Save();
  }
  TGAEvent::TrackUserUpdateProperty("app_version", AdsRoot::GetAppVersion());
  LogRetainedDate();
}

void CanvasController::InitAdsCallback() {
  AdsManager* ads = AdsManager::Instance();
  if (!ads) return;
  // Builds a handler that writes one fixed line. It keeps only the pointer, which is fine for
  // string literals because they last as long as the program.
  auto log = [](const char* what) { return [what] { Fun::Log(what); }; };
  ads->onBannerLoadFail.Add(log("banner failed to load"));
  ads->onBannerImpression.Add(
      eng::WhileAlive(this, [](CanvasController* c) { c->isBannerShowed = true; }));
  ads->onBannerClick.Add(log("banner clicked"));
  ads->onInterstitialOpen.Add(log("interstitial opened"));
  ads->onInterstitialLoaded.Add(log("interstitial loaded"));
  ads->onInterstitialClose.Add(log("interstitial closed"));
  ads->onRewardOpen.Add(log("reward video opened"));
  ads->onRewardLoaded.Add(log("reward video loaded"));
  ads->onRewardComplete.Add(log("reward video completed"));
  ads->onAdsInitSucceed.Add(log("ads initialised"));
}

// Decides whether finishing a level may bring an ad. Mode 0 means never; mode 2 differs from the
// other modes only for the first character. curLevelIndex has already been raised by OnFinishTool,
// so here it equals the number of levels finished.
bool CanvasController::CheckShowInterConfig() const {
  int mode = GameRoot::config().showInter;
  if (mode == 0) return false;
  if (mode == 2) {
    // The first character's only chance of an ad, after its fifth level. The other modes give that
    // character none.
    if (curCharacterIndex == 0 && curLevelIndex == 5) return true;
  } else if (curCharacterIndex == 0) {
    return false;
  }
  // No ad after a character's last level. The case above returns earlier and is not held back by
  // this.
  if (curLevelIndex == charDesc.GetLevelCount()) return false;
  // Characters 1 to 3 go by the tool that ended the level, later ones by every second level:
  // character 4 gets an ad after levels 2 and 4, unless that level is its last.
  if (curCharacterIndex >= 1 && curCharacterIndex <= 3)
    return lastToolName == "FenBing" || lastToolName == "KouHong";
  if (curCharacterIndex >= 4) return curLevelIndex % 2 == 0;
  return false;
}

// Returns true only when an ad was requested. The caller then leaves the capture to
// OnCloseInterCallback; on false it must go on by itself.
bool CanvasController::ShowInterstitial() {
  if (!HasConsent() || !AdsRoot::IsAvailableInterstitial()) return false;
  AdsManager* ads = AdsManager::Instance();
  if (!ads) return false;
  if (AudioManager* audio = AudioManager::Instance(); audio && audio->bgmSource)
    audio->bgmSource->SetEnabled(false);
  // Subscribed before the ad is shown, so its close cannot be missed. The id is kept because the
  // handler removes itself after one use.
  interCloseSubscription_ =
      ads->onInterstitialClose.Add(eng::WhileAlive(this, &CanvasController::OnCloseInterCallback));
  AdsRoot::ShowInterstitial();
  LogShouldShowInter();
  return true;
}

// Undoes what ShowInterstitial set up and then continues to the photo that OnClickFinishLevelBtn
// left out.
void CanvasController::OnCloseInterCallback() {
  if (AudioManager* audio = AudioManager::Instance(); audio && audio->bgmSource)
    audio->bgmSource->SetEnabled(true);
  lastShowAds = static_cast<float>(world().realtime());
  LogShowInterCallback();
  if (AdsManager* ads = AdsManager::Instance())
    ads->onInterstitialClose.Remove(interCloseSubscription_);
  interCloseSubscription_ = 0;
  OnCaptureImage();
}

void CanvasController::LogShouldShowInter() {
  // The same moment is sent to two services: as a token to one and as a named event to the other.
  TGAEvent::LogAdjustEvent(GameRoot::analytics().tokenInterTriggered);
  LogCustomEvent("ad_triger");
}
void CanvasController::LogShowInterCallback() {
  TGAEvent::LogAdjustEvent(GameRoot::analytics().tokenInterShown);
  LogCustomEvent("ad_show");
}
void CanvasController::LogShouldShowRewardVideo() {
  TGAEvent::LogAdjustEvent(GameRoot::analytics().tokenRewardTriggered);
  LogCustomEvent("ad_triger2");
}
void CanvasController::LogRewardVideoCallback() {
  TGAEvent::LogAdjustEvent(GameRoot::analytics().tokenRewardShown);
  LogCustomEvent("ad_show2");
}

// Counts whole days of 86400 seconds from kYear2000, rounding towards zero: 86399 seconds after it
// is day 0 and 86400 is day 1.
int CanvasController::DaysFrom2000(int64_t wallSeconds) {
  int64_t diff = wallSeconds - DateText::kYear2000;
  return static_cast<int>(diff >= 0 ? diff / 86400 : -((-diff) / 86400));
}

void CanvasController::LogRetainedDate() {
  int64_t now = DateText::Now();
  int today = DaysFrom2000(now);
  std::string stored = Prefs().GetString(SaveKeys::kFirstLaunchDate, "");
  int64_t first = now;
  // Only a stored text that fails to parse gets here. With nothing stored, first keeps the current
  // time and is written below as the start date.
  if (!stored.empty() && !DateText::Parse(stored, first)) {
    Fun::LogWarning("FirstLaunchDate '" + stored + "' is unreadable; counting from now");
    first = now;
  }
  Prefs().SetString(SaveKeys::kFirstLaunchDate, DateText::Format(first));
  // Compares day numbers, not elapsed hours: a first start at 23:00 on day 100 and a return at
  // 01:00 on day 101 count as the next day. A return two days later reports nothing, and the key
  // keeps further starts on the next day from reporting again.
  if (today - DaysFrom2000(first) == 1 && !Prefs().HasKey(SaveKeys::kSetFirstLaunchDate)) {
    TGAEvent::LogAdjustEvent(GameRoot::analytics().tokenNextDayReturn);
    Prefs().SetInt(SaveKeys::kSetFirstLaunchDate, 1);
  }
  Prefs().Save();
}

void CanvasController::LogCustomEvent(const std::string& name) {
  Analytics::SetThinkTrackEvent(name, eng::Json::object());
}
void CanvasController::LogCustomEvent(const std::string& name, const std::string& key,
                                      const eng::Json& value) {
  // The nested braces make a JSON object with one member, not an array.
  Analytics::SetThinkTrackEvent(name, eng::Json{{key, value}});
}
void CanvasController::LogCustomEvent(const std::string& name, const std::string& key1,
                                      const eng::Json& value1, const std::string& key2,
                                      const eng::Json& value2) {
  Analytics::SetThinkTrackEvent(name, eng::Json{{key1, value1}, {key2, value2}});
}

}  // namespace bb
