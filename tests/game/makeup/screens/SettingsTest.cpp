/*
 * Checks the settings screen and the dialogs around it: the stored switches, the reset button, the
 * consent panel and the confirm dialog. Each test builds its nodes by hand in a fresh world, then
 * calls the handlers directly instead of simulating taps. Start code and tweens run only when the
 * world is stepped, so a step or a run of steps comes before the checks that depend on them.
 * Results are read back from the preferences, the scene nodes, the event gate and the calls logged
 * by the fake platform bridge.
 */
#include <gtest/gtest.h>

#include "engine/base/Prefs.h"
#include "engine/input/Input.h"
#include "engine/scene/Tween.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "game/makeup/screens/PrivacyPanel.h"
#include "game/makeup/screens/SettingUI.h"
#include "game/platform/PlatformBridge.h"
#include "game/services/AudioManager.h"
#include "game/services/Vibration.h"
#include "game/ui/ConfirmUI.h"
#include "support/TempDir.h"

namespace {

using eng::Node;

// Logs each call as "object.method", for example "utils.requestPermission", and drops the
// arguments. checkPermission is answered with the granted flag, false by default; any other method
// gets a null value.
class RecordingBridge : public bb::PlatformBridge {
 public:
  eng::Json Call(std::string_view object, std::string_view method, const eng::Json& args) override {
    calls.push_back(std::string(object) + "." + std::string(method));
    (void)args;
    if (method == "checkPermission") return granted;
    return nullptr;
  }
  std::vector<std::string> calls;
  bool granted = false;
};

class SettingsTest : public ::testing::Test {
 protected:
  // The preferences are opened in this test's own temporary directory, so a key counts as missing
  // until the test stores it.
  void SetUp() override {
    world.MakeCurrent();
    world.prefs().Open(data.path());
    bb::PlatformBridge::Install(bridge);
  }
  // The installed bridge and the vibration switch are static state that outlives the fixture.
  // Without this reset, a test that turns vibration off would leave it off for the next one.
  void TearDown() override {
    bb::PlatformBridge::Install(nullptr);
    bb::Vibration::SetVibrationOnOff(true);
  }
  eng::Toggle* MakeToggle(const char* name) {
    Node* n = world.CreateNode(name);
    auto* t = n->AddComponent<eng::Toggle>();
    return t;
  }
  // Declaration order matters: input and events hold references to the world, so it is built
  // before them and destroyed after them. The directory comes first so that it outlives the world
  // whose preferences live in it.
  bbtest::TempDir data;
  eng::World world;
  eng::Input input{world};
  eng::EventSystem events{world, input};
  // Shared with the installed bridge, so a test can read or clear the call log while the game code
  // uses it.
  std::shared_ptr<RecordingBridge> bridge = std::make_shared<RecordingBridge>();
};

TEST_F(SettingsTest, SwitchesAreStoredAndApplied) {
  Node* audioNode = world.CreateNode("Audio");
  audioNode->AddComponent<eng::AudioSource>();
  auto* audio = audioNode->AddComponent<bb::AudioManager>();
  auto* music = world.CreateNode("Music")->AddComponent<eng::AudioSource>();
  audio->bgmSource = eng::Ref<eng::AudioSource>(music);
  world.prefs().SetInt("MusicOn", 0);
  world.prefs().SetInt("VibrateOn", 2);  // anything but 1 is off
  auto* panel = world.CreateNode("Settings")->AddComponent<bb::SettingUI>();
  // The toggles must be wired before the first step, because start writes the stored values into
  // them.
  panel->toggleSound = eng::Ref<eng::Toggle>(MakeToggle("Sound"));
  panel->toggleMusic = eng::Ref<eng::Toggle>(MakeToggle("Music"));
  panel->toggleVibrate = eng::Ref<eng::Toggle>(MakeToggle("Vibrate"));
  world.Step(1.0 / 60);  // start applies the stored switches
  // SoundOn was never stored, so a missing key counts as on.
  EXPECT_TRUE(panel->toggleSound->isOn);
  EXPECT_FALSE(panel->toggleMusic->isOn);
  EXPECT_TRUE(music->mute);
  EXPECT_FALSE(bb::Vibration::VibrateOn);

  // Changing the toggles without notifying leaves the storing and muting to the ChangeSounds call
  // below, which handles both switches at once.
  panel->toggleMusic->SetIsOnWithoutNotify(true);
  panel->toggleSound->SetIsOnWithoutNotify(false);
  panel->ChangeSounds();
  EXPECT_EQ(world.prefs().GetInt("MusicOn"), 1);
  EXPECT_EQ(world.prefs().GetInt("SoundOn"), 0);
  EXPECT_FALSE(music->mute);
  EXPECT_FALSE(audio->soundOn);

  panel->SettingUIOnShow();
  EXPECT_TRUE(events.gated());
  panel->SettingUIOnHide();
  EXPECT_FALSE(events.gated());
}

// Each switch's "off" mark is its toggle's target graphic: drawn exactly while the setting is off,
// also after the panel closes and opens again (which re-enables the toggles).
TEST_F(SettingsTest, OffMarksFollowTheSwitches) {
  // Only the sound is stored as off; the other two keys are missing and so start as on.
  world.prefs().SetInt("SoundOn", 0);
  Node* panelNode = world.CreateNode("Settings");
  auto* panel = panelNode->AddComponent<bb::SettingUI>();
  eng::UIImage* marks[3];
  eng::Toggle* toggles[3];
  const char* names[] = {"Sound", "Music", "Vibrate"};
  for (int i = 0; i < 3; ++i) {
    Node* n = world.CreateNode(names[i], panelNode);
    toggles[i] = n->AddComponent<eng::Toggle>();
    marks[i] = world.CreateNode("Off", n)->AddComponent<eng::UIImage>();
    toggles[i]->targetGraphic = eng::Ref<eng::Graphic>(marks[i]);
  }
  panel->toggleSound = eng::Ref<eng::Toggle>(toggles[0]);
  panel->toggleMusic = eng::Ref<eng::Toggle>(toggles[1]);
  panel->toggleVibrate = eng::Ref<eng::Toggle>(toggles[2]);
  // A mark counts as drawn only if its node and all ancestors are active and the image itself is
  // enabled.
  auto drawn = [](eng::UIImage* m) { return m->node()->activeInHierarchy() && m->enabled(); };
  world.Step(1.0 / 60);
  EXPECT_FALSE(panelNode->activeSelf());  // it waits hidden for the settings button
  panelNode->SetActive(true);
  EXPECT_TRUE(drawn(marks[0]));
  EXPECT_FALSE(drawn(marks[1]));

  toggles[0]->SetIsOn(true);  // a tap: the toggle changes, then the panel stores and applies
  panel->ChangeSounds();
  toggles[2]->SetIsOn(false);
  panel->ChangeVibration();
  panelNode->SetActive(false);
  panelNode->SetActive(true);
  EXPECT_FALSE(drawn(marks[0]));
  EXPECT_TRUE(drawn(marks[2]));
  EXPECT_EQ(world.prefs().GetInt("SoundOn"), 1);
  EXPECT_EQ(world.prefs().GetInt("VibrateOn"), 0);
  EXPECT_FALSE(bb::Vibration::VibrateOn);
}

// Reset progress only asks; the dialog's Cancel keeps every preference, its OK clears them all
// and gives the pointer back to the tools. Without a dialog nothing is wiped.
TEST_F(SettingsTest, ResetWipesOnlyAfterConfirmation) {
  world.prefs().SetInt("UserChooseAgree", 1);
  auto* reset = world.CreateNode("ResetBtn")->AddComponent<bb::BtnDeleteAllPrefs>();
  reset->Active();
  EXPECT_EQ(world.prefs().GetInt("UserChooseAgree"), 1);

  Node* dialog = world.CreateNode("Confirm");
  auto* confirm = dialog->AddComponent<bb::ConfirmUI>();
  // Hidden first, so the check after Active shows that the button opened it.
  dialog->SetActive(false);
  reset->confirm = eng::Ref<bb::ConfirmUI>(confirm);
  reset->Active();
  EXPECT_TRUE(dialog->activeSelf());
  confirm->OnCancel();
  confirm->OnConfirm();  // a late OK after Cancel confirms nothing
  EXPECT_EQ(world.prefs().GetInt("UserChooseAgree"), 1);

  // The gate is closed by hand here. Cancel dropped the earlier request, so Active has to ask
  // again before OK can count.
  events.SetGate(true);  // the settings panel is open
  reset->Active();
  confirm->OnConfirm();
  EXPECT_FALSE(world.prefs().HasKey("UserChooseAgree"));
  EXPECT_FALSE(events.gated());
  world.Step(1.0 / 60);  // a reload asked for runs at the end of the frame, with this world
}

TEST_F(SettingsTest, ConsentShownUntilAgreedAndAsksForOnePermission) {
  auto* consent = world.CreateNode("Consent")->AddComponent<bb::PrivacyPanel>();
  world.Step(1.0 / 60);
  EXPECT_TRUE(consent->node()->activeSelf());
  consent->OnClickAgree();
  EXPECT_FALSE(consent->node()->activeSelf());
  EXPECT_EQ(world.prefs().GetInt("UserChooseAgree"), 1);
  // Counting this one entry allows other bridge calls, such as a permission check, to appear in
  // the log.
  EXPECT_EQ(std::count(bridge->calls.begin(), bridge->calls.end(), "utils.requestPermission"), 1);

  // The next start: hidden at once, nothing asked.
  bridge->calls.clear();
  // A second panel in the same world plays the next start: it finds the stored consent. The log
  // was cleared, so empty means no bridge call at all.
  auto* again = world.CreateNode("Consent2")->AddComponent<bb::PrivacyPanel>();
  world.Step(1.0 / 60);
  EXPECT_FALSE(again->node()->activeSelf());
  EXPECT_TRUE(bridge->calls.empty());

  again->OnClickRefuse();
  EXPECT_TRUE(world.quitRequested());
}

// The fade has to finish within 31 frames, about 0.52 s, while the panel is still below full size;
// after 62 frames, about 1.03 s, the pop is finished too. Closing clears isShowing at once, but
// the node gets 32 more frames to become inactive.
TEST_F(SettingsTest, ConfirmDialogPopsAndCloses) {
  Node* dialog = world.CreateNode("Confirm");
  auto* confirm = dialog->AddComponent<bb::ConfirmUI>();
  Node* panel = world.CreateNode("Panel", dialog);
  auto* bg = world.CreateNode("Background", dialog)->AddComponent<eng::CanvasGroup>();
  confirm->panel = eng::Ref<Node>(panel);
  confirm->background = eng::Ref<eng::CanvasGroup>(bg);
  confirm->OnShow();
  EXPECT_TRUE(bb::ConfirmUI::isShowing);
  EXPECT_FLOAT_EQ(bg->alpha, 0);
  for (int i = 0; i < 31; ++i)
    world.Step(1.0 / 60);
  EXPECT_NEAR(bg->alpha, 1, 1e-4);
  EXPECT_LT(panel->localScale().x, 1);  // the pop follows the fade
  for (int i = 0; i < 31; ++i)
    world.Step(1.0 / 60);
  EXPECT_NEAR(panel->localScale().x, 1, 1e-4);
  confirm->OnQuit();
  EXPECT_FALSE(bb::ConfirmUI::isShowing);
  for (int i = 0; i < 32; ++i)
    world.Step(1.0 / 60);
  EXPECT_FALSE(dialog->activeSelf());
}

}  // namespace
