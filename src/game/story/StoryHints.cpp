/*
 * Keeps one current step and a count of its hints already shown, and draws the panel, its buttons
 * and the pointing hand from those two. A starting step arrives through BeginStep; Open and More
 * advance the count in Reveal, then Show redraws everything from the step's live hint list. Update
 * moves the hand and drops the step as soon as it is no longer running. Skip either finishes the
 * level directly or waits for a reward video, whose three callbacks lead to DropVideo and, except
 * after an early close, to Finish.
 */
#include "game/story/StoryHints.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Prefs.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "game/common/GameLog.h"
#include "game/common/GameRoot.h"
#include "game/common/SaveKeys.h"
#include "game/platform/Analytics.h"
#include "game/platform/AnalyticsEvents.h"
#include "game/services/AudioManager.h"
#include "game/story/GamingDialogCtr.h"
#include "game/story/GamingMsgCtr.h"
#include "game/story/GamingUI.h"
#include "game/story/StoryLevelRoot.h"
#include "game/story/StoryText.h"

namespace bb {

ENG_REGISTER(PZG__Component_StoryHint) {
  t.Base<PZG__Component>()
      .Field("index", &PZG__Component_StoryHint::index)
      .Field("theHint", &PZG__Component_StoryHint::theHint)
      .Field("pointAt", &PZG__Component_StoryHint::pointAt)
      .Field("dragFrom", &PZG__Component_StoryHint::dragFrom);
}
ENG_REGISTER(PZG__Component_StartStoryHint) {
  t.Base<PZG__Component>();
}
// Only the scene references and the button methods are registered; the progress and video state
// stay private to the running panel.
ENG_REGISTER(StoryHintPanel) {
  t.Field("panel", &StoryHintPanel::panel)
      .Field("line", &StoryHintPanel::line)
      .Field("moreBtn", &StoryHintPanel::moreBtn)
      .Field("skipBtn", &StoryHintPanel::skipBtn)
      .Field("skipLabel", &StoryHintPanel::skipLabel)
      .Field("hand", &StoryHintPanel::hand)
      .Method("Open", &StoryHintPanel::Open)
      .Method("More", &StoryHintPanel::More)
      .Method("Close", &StoryHintPanel::Close)
      .Method("Skip", &StoryHintPanel::Skip)
      .Method("Clear", &StoryHintPanel::Clear);
}

namespace {

// The hand's drag from one place to the other, then a short rest, over and over (seconds).
constexpr double kHandDragTime = 1.2, kHandDragRest = 0.5;

// Returns 0 when no level root exists. Reveal takes that as "no level to mark", while the tracking
// events still go out with 0.
int HintLevelIndex() {
  StoryLevelRoot* level = StoryLevelRoot::Instance();
  return level ? level->levelIndex : 0;
}

}  // namespace

void PZG__Component_StartStoryHint::ActiveStuff(eng::Node* n) {
  PZG__Component::ActiveStuff(n);
  if (StoryHintPanel* hints = StoryHintPanel::Instance()) hints->BeginStep(Element());
}

// ---- the step -----------------------------------------------------------------------------------

void StoryHintPanel::BeginStep(PZG_Base* step) {
  // The same step dispatching again keeps its progress, so hints already shown are not taken back.
  // Only a different step, or null, resets the count.
  if (step == step_.get()) return;
  step_ = eng::Ref<PZG_Base>(step);
  shown_ = 0;
  generalShown_ = false;
  HideHand();
  // With the panel open, the old step's line must not stay up. The count is 0 here, so Show puts
  // up the general line until the player asks for more.
  if (open()) Show();
}

// A step counts only while it exists, is in the Start state and its node is active in the
// hierarchy. Hints and Update both rely on this test, so a finished step yields no hints even
// before Update has let go of it.
bool StoryHintPanel::StepLive() const {
  PZG_Base* s = step_.get();
  return s && !s->IsDestroying() && s->gameState == GameState::Start &&
         s->node()->activeInHierarchy();
}

// Builds the list afresh on each call, because hints can be destroyed while the step runs. The raw
// pointers are meant for immediate use and must not be kept across frames.
std::vector<const PZG__Component_StoryHint*> StoryHintPanel::Hints() const {
  std::vector<const PZG__Component_StoryHint*> out;
  if (!StepLive()) return out;
  for (auto* h : step_->node()->GetComponents<PZG__Component_StoryHint>())
    if (!h->IsDestroying()) out.push_back(h);
  // The stable sort leaves hints with equal index in the order GetComponents gave them, so the
  // same press shows the same hint each time.
  std::stable_sort(out.begin(), out.end(), [](auto* a, auto* b) { return a->index < b->index; });
  return out;
}

// ---- the buttons --------------------------------------------------------------------------------

void StoryHintPanel::Open() {
  // A step that ended since the last Update is dropped first. If no step was set,
  // BeginStep(nullptr) returns early and generalShown_ survives, so opening again between steps
  // does not report the general line twice.
  if (!StepLive()) BeginStep(nullptr);
  // The panel reads where the floating message shows; the player asked for the hint.
  if (GamingMsgCtr* msg = GamingMsgCtr::Instance()) msg->Hide();
  // Only the first opening for a step reveals something. Later openings find a count above 0 or
  // generalShown_ set and show the same hint again, without another report.
  if (shown_ == 0 && !generalShown_) Reveal();
  if (panel) {
    panel->alpha = 1;
    panel->blocksRaycasts = true;
    panel->interactable = true;
  }
  Show();
}

// The size test keeps a press after the last hint from reaching Reveal, which would otherwise
// record the general line as a further hint.
void StoryHintPanel::More() {
  if (shown_ < static_cast<int>(Hints().size())) Reveal();
  Show();
}

// Hides the panel only. Step, count and hand targets stay, so the next Open resumes at the same
// hint; open() reads the alpha set here.
void StoryHintPanel::Close() {
  if (!panel) return;
  panel->alpha = 0;
  panel->blocksRaycasts = false;
}

// Unlike the reset in Update, this also abandons a video in flight, so its callbacks can no longer
// win a level the player has left.
void StoryHintPanel::Clear() {
  DropVideo();
  Close();
  HideHand();
  step_.reset();
  shown_ = 0;
  generalShown_ = false;
}

// Advances by one hint, or notes the general line once none is left, then marks and reports it.
// With 2 hints the count goes 0, 1, 2. With none it stays 0 and generalShown_ becomes true.
void StoryHintPanel::Reveal() {
  auto hints = Hints();
  if (shown_ < static_cast<int>(hints.size()))
    ++shown_;
  else
    generalShown_ = true;
  int level = HintLevelIndex();
  if (level > 0) {
    eng::Prefs& prefs = world().prefs();
    // Levels count from 1 and the save keys from 0, so level 3 is stored under HintUsed(2).
    prefs.SetInt(SaveKeys::HintUsed(level - 1), 1);
    prefs.Save();
  }
  AnalyticsEvents::TrackHintIndexEvent("storyhint", "story", level);
}

void StoryHintPanel::Show() {
  auto hints = Hints();
  int count = static_cast<int>(hints.size());
  // A hint taken off its step meanwhile (or the step gone) leaves fewer to show.
  shown_ = std::min(shown_, count);
  // The count is one ahead of the list position: with 2 shown, the current hint is hints[1]. A
  // count of 0 means the general line.
  const PZG__Component_StoryHint* current = shown_ > 0 ? hints[shown_ - 1] : nullptr;
  SetLine(current ? current->theHint : kGeneralLine);
  if (current && current->pointAt)
    PointHand(current);
  else
    HideHand();
  KeepClearOf(current);
  // With 3 hints, counts 1 and 2 offer More and 3 offers the skip. Without hints 0 >= 0 holds, so
  // the skip is there at once.
  bool last = shown_ >= count;
  if (moreBtn) moreBtn->SetActive(!last);
  if (skipBtn) skipBtn->SetActive(last);
  if (skipLabel)
    skipLabel->SetText(StoryText(AdsRoot::IsAvailableRewardVideo() ? kSkipVideo : kSkipFree));
}

void StoryHintPanel::SetLine(const std::string& text) {
  if (line) line->SetText(StoryText(text));
}

// Compares how many of the hint's one or two points each height would cover. Without a panel, hint
// or placeable point the panel stays where it was.
void StoryHintPanel::KeepClearOf(const PZG__Component_StoryHint* hint) {
  eng::RectTransform* rt = panel ? eng::RectTransform::Of(panel->node()) : nullptr;
  if (!rt || !hint) return;
  std::vector<eng::Vec2> points;
  for (const eng::Node* n : {hint->pointAt.get(), hint->dragFrom.get()}) {
    eng::Vec3 at;
    if (ScreenPoint(n, at)) points.push_back({at.x, at.y});
  }
  if (points.empty()) return;
  // The panel sits high unless it would cover more of what the hint shows than sitting low.
  auto covered = [&](float y) {
    // Measuring really moves the panel, so the last call decides where it ends up.
    rt->SetAnchoredPosition({rt->anchoredPosition.x, y});
    eng::Rect r = rt->worldRect();
    return std::count_if(points.begin(), points.end(), [&](eng::Vec2 p) { return r.Contains(p); });
  };
  auto high = covered(kHighY);
  // With 2 points covered high and 1 low, the panel stays low, where the second call left it. With
  // 1 and 1 the tie falls through and the last call puts it back high.
  if (high == 0 || covered(kLowY) < high) return;
  covered(kHighY);
}

// ---- the hand -----------------------------------------------------------------------------------

bool StoryHintPanel::ScreenPoint(const eng::Node* target, eng::Vec3& out) {
  if (!target) return false;
  // UI nodes live in screen pixels already; world pieces are seen through the main camera.
  if (eng::RectTransform::Of(target)) {
    out = target->position();
    return true;
  }
  eng::Camera* camera = eng::Camera::Main(world());
  if (!camera) return false;
  eng::Vec2 p = camera->WorldToScreen(target->position());
  out = {p.x, p.y, 0};
  return true;
}

void StoryHintPanel::PointHand(const PZG__Component_StoryHint* hint) {
  if (!hand) return;
  eng::Vec3 unused;
  // Tests the target before the hand is shown. A target that cannot be placed, such as a world
  // piece without a main camera, gives a warning and no hand.
  if (!ScreenPoint(hint->pointAt.get(), unused)) {
    GameLog::LogWarning("a hint points at '" + hint->pointAt->name() + "', which is not on screen",
                        node());
    return HideHand();
  }
  handTo_ = hint->pointAt;
  handFrom_ = hint->dragFrom;
  handTime_ = 0;
  hand->SetActive(true);
  // Places the hand at once, so it does not spend a frame at its previous spot.
  MoveHand();
}

// Clearing handTo_ is what stops Update from moving the hand.
void StoryHintPanel::HideHand() {
  if (hand) hand->SetActive(false);
  handFrom_.reset();
  handTo_.reset();
}

void StoryHintPanel::MoveHand() {
  eng::Vec3 to, from;
  if (!hand || !ScreenPoint(handTo_.get(), to)) return;
  if (ScreenPoint(handFrom_.get(), from)) {
    // One cycle lasts 1.7 s. At 0.6 s t is 0.5 and the hand is half way; at 1.5 s t is 1.25, held
    // at 1, so it rests on the target until the cycle restarts.
    double t = std::fmod(handTime_, kHandDragTime + kHandDragRest) / kHandDragTime;
    float k = static_cast<float>(std::min(t, 1.0));
    hand->SetPosition(from + (to - from) * k);
  } else {
    // A gentle tap on the spot: the hand rises and comes back down twice a second.
    float lift = static_cast<float>(std::abs(std::sin(handTime_ * 3.14159)) * 24);
    hand->SetPosition({to.x, to.y + lift, to.z});
  }
}

void StoryHintPanel::Update() {
  if (step_ && !StepLive()) {
    // The step is over (done, or the level left): its hints go with it.
    HideHand();
    step_.reset();
    shown_ = 0;
    generalShown_ = false;
    Close();
  }
  if (handTo_) {
    handTime_ += world().deltaTime();
    MoveHand();
  }
}

// ---- the skip -----------------------------------------------------------------------------------

void StoryHintPanel::Skip() {
  // A second press while a video is pending would register the callbacks twice.
  if (videoPending_) return;
  AdsManager* ads = AdsManager::Instance();
  if (!ads || !AdsRoot::IsAvailableRewardVideo()) return Finish();
  ads_ = eng::Ref<AdsManager>(ads);
  videoPending_ = true;
  videoOpened_ = false;
  AudioManager::EnableMusic(false);
  // Flags and callbacks are in place before ShowRewardVideo, so an answer arriving during that
  // call is not missed. WhileAlive ties each callback to this panel's life.
  openId_ = ads->onRewardOpen.Add(eng::WhileAlive(this, [this] { videoOpened_ = true; }));
  completeId_ = ads->onRewardComplete.Add(eng::WhileAlive(this, [this] {
    if (!videoPending_) return;
    DropVideo();
    AnalyticsEvents::LogAdjustEvent(GameRoot::analytics().tokenRewardShown);
    Analytics::SetThinkTrackEvent("ad_show2", eng::Json::object());
    Finish();
  }));
  closeId_ = ads->onRewardInterrupt.Add(eng::WhileAlive(this, [this] {
    if (!videoPending_) return;
    bool played = videoOpened_;
    DropVideo();
    // A video that never started failed on the platform's side: the skip is free then. One the
    // player closed early can be watched again.
    if (!played) return Finish();
    SetLine(kWatchToEnd);
  }));
  AnalyticsEvents::LogAdjustEvent(GameRoot::analytics().tokenRewardTriggered);
  Analytics::SetThinkTrackEvent("ad_triger2", eng::Json::object());
  AdsRoot::ShowRewardVideo();
}

void StoryHintPanel::DropVideo() {
  // Does nothing unless a video is pending, so Clear, OnDestroy and the callbacks may all call it,
  // and the music is switched back on once for each time Skip turned it off.
  if (!videoPending_) return;
  videoPending_ = false;
  AudioManager::EnableMusic(true);
  if (ads_) {
    ads_->onRewardOpen.Remove(openId_);
    ads_->onRewardComplete.Remove(completeId_);
    ads_->onRewardInterrupt.Remove(closeId_);
  }
  openId_ = completeId_ = closeId_ = 0;
  ads_.reset();
}

// Takes the callbacks off the ads manager and restores the music if the panel goes while a video
// is pending.
void StoryHintPanel::OnDestroy() {
  DropVideo();
}

// Closes the hint panel and any open dialog before the win screen is shown.
void StoryHintPanel::Finish() {
  int level = HintLevelIndex();
  Clear();
  AnalyticsEvents::TrackHintIndexEvent("storyskip", "story", level);
  if (GamingDialogCtr* dialog = GamingDialogCtr::Instance()) dialog->Close();
  if (GamingUI* ui = GamingUI::Instance()) ui->ShowWin();
}

}  // namespace bb
