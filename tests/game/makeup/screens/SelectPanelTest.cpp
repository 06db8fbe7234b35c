// Both selection panels on the flow fixture: icons, locks, the reward video through the desktop
// ad overlay (watched to the end or closed early), and the dressing panel's check marks.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "game/services/AudioManager.h"
#include "game/ui/BannerClearance.h"
#include "support/ScreensFixture.h"

namespace {

using bbtest::ScreensTest;
using eng::Json;

class Panels : public ScreensTest {
 protected:
  void SetUp() override {
    ScreensTest::SetUp();
    Node* audio = world.CreateNode("Audio");
    audio->AddComponent<eng::AudioSource>();
    auto* manager = audio->AddComponent<bb::AudioManager>();
    music = world.CreateNode("Music")->AddComponent<eng::AudioSource>();
    manager->bgmSource = eng::Ref<eng::AudioSource>(music);
    flow->OnStart();
    Lock({"KouHong,1,2", "MeiTong,0", "HuaMei,1", "TouFa,0,2"});
  }
  void Lock(std::vector<std::string> table) {
    flow->face().description().unlock = table;
    flow->face().description().Init();
  }
  std::vector<bool> Locks(Node* content, int count) {
    std::vector<bool> out;
    for (int i = 0; i < count; ++i)
      out.push_back(Locked(Icon(content, i)));
    return out;
  }
  bb::VariantOwner Owner() {
    return {flow->CharacterName(), flow->face().description().unlockDict};
  }
  Node* ToolIcon(int i) { return Icon(toolPanel->content.get(), i); }
  Node* DressIcon(int i) { return Icon(dressing->content.get(), i); }
  bool Checked(int i) { return bb::DressingSelectPanel::CheckMark(DressIcon(i))->isOn; }

  eng::AudioSource* music = nullptr;
};

TEST_F(Panels, LocksFollowTheUnlockTableOnlyWhileRewardVideosAreOn) {
  struct Case {
    int showReward;
    const char* tool;
    std::vector<bool> locks;
  } cases[] = {
      {1, "KouHong", {false, true, true}},
      {1, "meitongRight", {true, false, false}},  // looked up as "MeiTong"
      {1, "huameiRight", {false, true, false}},   // looked up as "HuaMei"
      {1, "SaiHong", {false, false, false}},      // no entry
      {0, "KouHong", {false, false, false}},
      {2, "KouHong", {false, false, false}},
  };
  for (auto& c : cases) {
    bb::GameRoot::config().showReward = c.showReward;
    toolPanel->OnShow(3, c.tool, Owner());
    Frames(1);  // the previous icons go at the end of the frame
    ASSERT_EQ(toolPanel->content->children().size(), 4u) << c.tool;  // template kept
    EXPECT_EQ(Locks(toolPanel->content.get(), 3), c.locks) << c.showReward << " " << c.tool;
  }
  bb::GameRoot::config().showReward = 1;
  dressing->OnShow(3, "TouFa", Owner());
  EXPECT_EQ(Locks(dressing->content.get(), 3), (std::vector<bool>{true, false, true}));
  dressing->OnShow(3, "meitongRight", Owner());  // the dressing panel looks names up unchanged
  Frames(1);
  EXPECT_EQ(Locks(dressing->content.get(), 3), (std::vector<bool>{false, false, false}));
}

TEST_F(Panels, ToolPanelSlidesOutAndAppliesFreeAndUnavailableLockedVariantsAtOnce) {
  toolPanel->OnShow(3, "KouHong", Owner());
  Frames(30);
  EXPECT_EQ(eng::RectTransform::Of(toolPanel->node())->anchoredPosition, (eng::Vec2{-466, 613}));
  EXPECT_TRUE(toolPanel->expandOffBtn->node()->activeSelf());
  Tap(ToolIcon(0));
  EXPECT_EQ(chosen, std::vector<int>{0});
  Frames(30);
  EXPECT_EQ(eng::RectTransform::Of(toolPanel->node())->anchoredPosition, (eng::Vec2{456, 613}));
  EXPECT_TRUE(toolPanel->expandOnBtn->node()->activeSelf());

  // No video to show: the locked variant is free.
  InstallBridge("none");
  Tap(ToolIcon(2));
  EXPECT_EQ(chosen, (std::vector<int>{0, 2}));
  EXPECT_TRUE(Calls("showRewardVideo").empty());
}

TEST_F(Panels, RewardVideoWatchedToTheEndUnlocksAndAppliesTheVariant) {
  toolPanel->OnShow(3, "KouHong", Owner());
  Tap(ToolIcon(1));
  EXPECT_TRUE(chosen.empty());
  EXPECT_FALSE(music->enabled());
  ASSERT_TRUE(overlay->rewardVideo->activeSelf());
  EXPECT_EQ(Calls("showRewardVideo")[0]["args"][0], "MainGame");
  EXPECT_EQ(Events("ad_triger2").size(), 1u);
  overlay->rewardWatch->Click();
  EXPECT_FALSE(overlay->rewardVideo->activeSelf());
  EXPECT_EQ(chosen, std::vector<int>{1});
  EXPECT_TRUE(music->enabled());
  EXPECT_FALSE(Locked(ToolIcon(1)));
  EXPECT_EQ(Events("ad_show2").size(), 1u);
  EXPECT_EQ(ads->onRewardComplete.size(), 1u);  // only the flow's own log line
  // Unlocks last only while the panel is open.
  toolPanel->OnShow(3, "KouHong", Owner());
  Frames(1);
  EXPECT_TRUE(Locked(ToolIcon(1)));
}

TEST_F(Panels, RewardVideoClosedEarlyRestoresTheMusicAndAppliesNothing) {
  // Both panels, closed through the overlay's button and through the platform's text.
  struct Case {
    bool dressingPanel, byButton;
  } cases[] = {{false, true}, {false, false}, {true, true}, {true, false}};
  for (auto& c : cases) {
    chosen.clear();
    if (c.dressingPanel)
      dressing->OnShow(3, "TouFa", Owner());
    else
      toolPanel->OnShow(3, "KouHong", Owner());
    Node* icon = c.dressingPanel ? DressIcon(0) : ToolIcon(1);
    Tap(icon);
    ASSERT_FALSE(music->enabled());
    if (c.byButton)
      overlay->rewardClose->Click();
    else
      bb::AdsManager::Deliver("REWARD_CLOSE");
    EXPECT_TRUE(music->enabled()) << c.dressingPanel << c.byButton;
    EXPECT_TRUE(Locked(icon));
    EXPECT_TRUE(chosen.empty());
    // A completion arriving later finds no subscription left.
    bb::AdsManager::Deliver("REWARD_COMPLETE");
    EXPECT_TRUE(chosen.empty()) << c.dressingPanel << c.byButton;
    EXPECT_TRUE(Events("ad_show2").empty());
    EXPECT_EQ(ads->onRewardInterrupt.size(), 0u);
    Frames(1);
  }
}

TEST_F(Panels, DressingCheckMarksActLikeRadioButtonsThatSwitchOff) {
  dressing->OnShow(3, "YiFu", Owner());
  ASSERT_EQ(dressing->checkboxes.size(), 3u);
  struct Step {
    int tap;
    std::vector<bool> checked;
  } steps[] = {{0, {true, false, false}},
               {2, {false, false, true}},
               {2, {false, false, false}},  // tapping the checked icon switches it off
               {1, {false, true, false}}};
  for (auto& s : steps) {
    Tap(DressIcon(s.tap));
    EXPECT_EQ((std::vector<bool>{Checked(0), Checked(1), Checked(2)}), s.checked) << s.tap;
  }
  EXPECT_EQ(chosen, (std::vector<int>{0, 2, 2, 1}));  // every tap reports its index
  // A locked item applies and checks itself once the video completes.
  dressing->OnShow(3, "TouFa", Owner());
  Tap(DressIcon(2));
  bb::AdsManager::Deliver("REWARD_COMPLETE");
  EXPECT_EQ(chosen.back(), 2);
  EXPECT_TRUE(Checked(2));
  EXPECT_FALSE(Locked(DressIcon(2)));
  EXPECT_EQ(Calls("hideBanner").size(), 2u);  // the dressing panel hides the banner
}

TEST_F(Panels, OverlayFollowsTheAdsOption) {
  // A bar at the bottom edge that keeps clear of the banner, 100 units tall.
  Node* bar = UI("Bar", nullptr);
  auto* barRect = eng::RectTransform::Of(bar);
  barRect->anchorMin = barRect->anchorMax = barRect->pivot = {0.5f, 0};
  barRect->sizeDelta = {400, 100};
  auto* clearance = bar->AddComponent<bb::BannerClearance>();
  auto barBottom = [&] {
    Frames(1);
    return barRect->worldCorners()[0].y;
  };
  float resting = barBottom();

  // The banner strip at the top or the bottom, reporting its impression.
  ads->ShowBanner(true);
  EXPECT_TRUE(overlay->banner->activeSelf());
  EXPECT_EQ(eng::RectTransform::Of(overlay->banner.get())->anchorMin.y, 1.f);
  EXPECT_TRUE(flow->ads().isBannerShowed);
  EXPECT_FLOAT_EQ(barBottom(), resting);  // a top banner leaves the bottom alone
  ads->ShowBanner(false);
  EXPECT_EQ(eng::RectTransform::Of(overlay->banner.get())->anchorMin.y, 0.f);
  EXPECT_FLOAT_EQ(barBottom(), resting + clearance->bannerHeight);
  barRect->SetAnchoredPosition({0, -480});  // moved away while raised: still raised from there
  EXPECT_FLOAT_EQ(barBottom(), resting - 480 + clearance->bannerHeight);
  barRect->SetAnchoredPosition({0, 0});
  ads->HideBanner();
  EXPECT_FALSE(overlay->banner->activeSelf());
  EXPECT_FLOAT_EQ(barBottom(), resting);

  // An interstitial holds the capture until its close button (once the player has agreed).
  world.prefs().SetInt("UserChooseAgree", 1);
  bb::GameRoot::config().showInter = 1;
  int captures = 0;
  ASSERT_TRUE(flow->ads().ShowInterstitial([&] { ++captures; }));
  EXPECT_TRUE(overlay->interstitial->activeSelf());
  EXPECT_FALSE(music->enabled());
  EXPECT_EQ(captures, 0);
  overlay->interstitialClose->Click();
  EXPECT_EQ(captures, 1);
  EXPECT_TRUE(music->enabled());
  EXPECT_EQ(Events("ad_show").size(), 1u);
  EXPECT_EQ(ads->onInterstitialClose.size(), 1u);  // only the flow's log line

  // "none" answers unavailable and shows nothing; "fail" answers unavailable and fails requests.
  InstallBridge("none");
  EXPECT_FALSE(flow->ads().ShowInterstitial([] {}));
  ads->ShowBanner(true);
  EXPECT_FALSE(overlay->banner->activeSelf());
  InstallBridge("fail");
  EXPECT_FALSE(bb::AdsRoot::IsAvailableRewardVideo());
  int failures = 0;
  ads->onBannerLoadFail.Add([&] { ++failures; });
  ads->ShowBanner(true);
  EXPECT_EQ(failures, 1);
  EXPECT_FALSE(overlay->banner->activeSelf());
}

}  // namespace
