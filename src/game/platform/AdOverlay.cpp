/*
 * Builds three hidden screens in code and plays the desktop bridge's ad requests on them. Attach
 * hooks OnAdRequest to the bridge; a request shows or hides a screen, and the full-screen ads end
 * through Close when a button is pressed. Outcomes go to AdsManager::Deliver within the same call,
 * so game handlers run before OnAdRequest or Close returns. Because of that, screens change state
 * before their report is sent.
 */
#include "game/platform/AdOverlay.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/platform/AdsManager.h"
#include "game/platform/DesktopBridge.h"
#include "game/platform/PlatformBridge.h"

namespace bb {

ENG_REGISTER(AdOverlay) {}

namespace {

// Above every screen of the game, so the covering ads also take every tap.
constexpr int kOverlayOrder = 1000;

// Equal anchors on an axis make size the extent on that axis; anchors 0 and 1 stretch with the
// parent, and size is then added to the parent's extent. Hence Fill passes zero size to cover its
// parent exactly, and the banner passes width 0 with height 160.
eng::Node* Rect(eng::World& w, const char* name, eng::Node* parent, eng::Vec2 anchorMin,
                eng::Vec2 anchorMax, eng::Vec2 pos, eng::Vec2 size) {
  eng::Node* n = w.CreateNode(name, parent);
  auto* rt = n->AddComponent<eng::RectTransform>();
  rt->anchorMin = anchorMin;
  rt->anchorMax = anchorMax;
  rt->anchoredPosition = pos;
  rt->sizeDelta = size;
  return n;
}

eng::Node* Fill(eng::World& w, const char* name, eng::Node* parent, eng::Color color) {
  eng::Node* n = Rect(w, name, parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  n->AddComponent<eng::UIImage>()->color = color;
  return n;
}

void Label(eng::World& w, eng::Node* parent, const std::string& text, int size) {
  eng::Node* n = Rect(w, "Text", parent, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* t = n->AddComponent<eng::Text>();
  t->text = text;
  t->fontSize = size;
  t->alignment = eng::TextAnchor::MiddleCenter;
  t->color = eng::Color::White();
}

eng::Button* MakeButton(eng::World& w, const char* name, eng::Node* parent, eng::Vec2 pos,
                        const std::string& text, eng::Color color) {
  eng::Node* n = Rect(w, name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, {620, 150});
  n->AddComponent<eng::UIImage>()->color = color;
  Label(w, n, text, 56);
  return n->AddComponent<eng::Button>();
}

}  // namespace

void AdOverlay::Awake() {
  // The bridge outlives scene reloads, and so does its screen.
  if (!node()->parent()) node()->dontDestroyOnLoad = true;
  Build();
}

void AdOverlay::Build() {
  // A set banner marks the overlay as built, so calling Build again after Awake adds no second
  // canvas or listeners.
  if (banner) return;
  eng::World& w = world();
  if (!eng::RectTransform::Of(node())) node()->AddComponent<eng::RectTransform>();
  node()->AddComponent<eng::Canvas>()->sortingOrder = kOverlayOrder;

  // The offset of 80 is half the height of 160, which with a centred pivot puts the strip just
  // inside the top edge. OnAdRequest relies on the same figure when it moves the strip.
  eng::Node* strip = Rect(w, "Banner", node(), {0, 1}, {1, 1}, {0, -80}, {0, 160});
  strip->AddComponent<eng::UIImage>()->color = eng::Color(0.15f, 0.15f, 0.2f, 0.95f);
  Label(w, strip, "Ad banner", 48);
  banner = eng::Ref<eng::Node>(strip);

  eng::Node* inter = Fill(w, "Interstitial", node(), eng::Color(0.05f, 0.05f, 0.1f, 0.97f));
  Label(w, Rect(w, "Title", inter, {0, 0.5f}, {1, 0.5f}, {0, 300}, {0, 200}), "Advertisement", 80);
  interstitialClose = eng::Ref<eng::Button>(
      MakeButton(w, "CloseBtn", inter, {0, -300}, "Close", eng::Color(0.8f, 0.3f, 0.4f, 1)));
  interstitial = eng::Ref<eng::Node>(inter);

  eng::Node* reward = Fill(w, "RewardVideo", node(), eng::Color(0.05f, 0.1f, 0.1f, 0.97f));
  Label(w, Rect(w, "Title", reward, {0, 0.5f}, {1, 0.5f}, {0, 400}, {0, 200}), "Reward video", 80);
  rewardWatch = eng::Ref<eng::Button>(MakeButton(
      w, "WatchBtn", reward, {0, -150}, "Watch to the end", eng::Color(0.3f, 0.7f, 0.5f, 1)));
  rewardClose = eng::Ref<eng::Button>(
      MakeButton(w, "CloseBtn", reward, {0, -350}, "Close", eng::Color(0.8f, 0.3f, 0.4f, 1)));
  rewardVideo = eng::Ref<eng::Node>(reward);

  interstitialClose->AddListener(
      eng::WhileAlive(this, [](AdOverlay* o) { o->Close(o->interstitial, "INTERSTITIAL_CLOSE"); }));
  // The two buttons give the video different outcomes: this one reports completion and the other
  // an early close. Whichever is pressed first hides the screen, so one showing does not report
  // both.
  rewardWatch->AddListener(
      eng::WhileAlive(this, [](AdOverlay* o) { o->Close(o->rewardVideo, "REWARD_COMPLETE"); }));
  rewardClose->AddListener(
      eng::WhileAlive(this, [](AdOverlay* o) { o->Close(o->rewardVideo, "REWARD_CLOSE"); }));
  // Hidden last, once the parts and listeners are in place; a request later switches on the screen
  // it needs.
  strip->SetActive(false);
  inter->SetActive(false);
  reward->SetActive(false);
}

void AdOverlay::Attach(DesktopBridge& bridge) {
  // Copied once, so a later change to the bridge's options does not reach this overlay.
  ads = bridge.options().ads;
  bridge.onAdRequest = eng::WhileAlive(this, &AdOverlay::OnAdRequest);
}

void AdOverlay::OnAdRequest(std::string_view method, const eng::Json& args) {
  // No report is sent in this mode, not even a failure, so a caller waiting for an ad event gets
  // none.
  if (ads == "none") return;
  // Any value besides "available" and "none" counts as failing, not just "fail".
  bool fail = ads != "available";
  // Hiding works in failing mode too and sends no report; AdsManager clears its own shown flag
  // when it makes the request.
  if (method == "hideBanner") {
    if (banner) banner->SetActive(false);
  } else if (method == "showBanner") {
    if (fail) return void(AdsManager::Deliver("BANNER_LOAD_FAIL"));
    // The position is the first argument and must be a JSON boolean. [true] gives anchor 1 and
    // offset -80, while an empty array or another type falls back to the bottom with anchor 0 and
    // offset 80.
    bool top = args.is_array() && !args.empty() && args[0].is_boolean() && args[0].get<bool>();
    if (auto* rt = banner ? eng::RectTransform::Of(banner.get()) : nullptr) {
      rt->anchorMin = {0, top ? 1.f : 0.f};
      rt->anchorMax = {1, top ? 1.f : 0.f};
      rt->anchoredPosition = {0, top ? -80.f : 80.f};
    }
    if (banner) banner->SetActive(true);
    AdsManager::Deliver("BANNER_IMPRESSION");
  } else if (method == "showInterstitial") {
    // A failed interstitial still closes, so the game never waits for it.
    if (fail) return void(AdsManager::Deliver("INTERSTITIAL_CLOSE"));
    if (interstitial) interstitial->SetActive(true);
    AdsManager::Deliver("INTERSTITIAL_OPEN");
  } else if (method == "showRewardVideo") {
    // A failure looks like a video closed early: the game gets the interrupt event with no open
    // event before it.
    if (fail) return void(AdsManager::Deliver("REWARD_CLOSE"));
    if (rewardVideo) rewardVideo->SetActive(true);
    AdsManager::Deliver("REWARD_OPEN");
  }
}

void AdOverlay::Close(const eng::Ref<eng::Node>& screen, const char* report) {
  // A screen already hidden reports nothing, so a repeated press cannot deliver the outcome twice.
  if (!screen || !screen->activeSelf()) return;
  // Hidden before the report, because a handler may ask for the next ad at once; hiding afterwards
  // would take that new screen away.
  screen->SetActive(false);
  AdsManager::Deliver(report);
}

}  // namespace bb
