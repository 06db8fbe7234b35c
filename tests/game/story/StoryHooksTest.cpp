// Story hooks on a bare world: a conversation component activated again while its conversation
// runs is ignored (the talk goes on and its element ends once), and the top-button switch makes
// the level's home and hint buttons deaf.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/input/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/puzzle/PZG_Base.h"
#include "game/story/GamingDialogCtr.h"
#include "game/story/GamingUI.h"
#include "game/story/StoryHookComponents.h"

namespace bbtest {

namespace {

constexpr double kHookFrame = 1.0 / 60;

// Counts the element's passes into End.
class EndCounter : public bb::PZG__Component {
 public:
  EndCounter() { activeState = bb::GameState::End; }
  int ends = 0;
  void ActiveStuff(eng::Node* n) override {
    bb::PZG__Component::ActiveStuff(n);
    ++ends;
  }
};

class StoryHooksTest : public ::testing::Test {
 protected:
  void SetUp() override { world.MakeCurrent(); }
  eng::Node* Make(const std::string& name, eng::Node* parent = nullptr) {
    eng::Node* n = world.CreateNode(name);
    if (parent) n->SetParent(parent, false);
    n->AddComponent<eng::RectTransform>();
    return n;
  }
  void Run(double seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds / kHookFrame)); i < n; ++i)
      world.Step(kHookFrame);
  }
  void Tap() {
    input.SimulatePress(10, 10);
    world.Step(kHookFrame);
    input.SimulateRelease();
    world.Step(kHookFrame);
  }

  eng::World world;
  eng::Input input{world};
  eng::EventSystem events{world, input};
};

TEST_F(StoryHooksTest, AConversationActivatedAgainWhileItRunsIsIgnored) {
  eng::Node* box = Make("Dialog");
  box->SetActive(false);
  box->AddComponent<eng::CanvasGroup>()->alpha = 0;
  auto* dialog = box->AddComponent<bb::GamingDialogCtr>();
  dialog->textMsg = Make("Msg", box)->AddComponent<eng::Text>();
  dialog->textName = Make("Name", box)->AddComponent<eng::Text>();
  dialog->tapIcon = Make("Tap", box)->AddComponent<eng::UIImage>();
  box->SetActive(true);

  eng::Node* n = Make("Talk");
  n->SetActive(false);
  auto* element = n->AddComponent<bb::PZG_Base>();
  auto* talk = n->AddComponent<bb::PZG__Component_ShowGamingDialog>();
  talk->activeState = bb::GameState::Tap;
  talk->dialogStuffs = {{bb::PeopleName::Grandma, "Hello dear"}};
  auto* ends = n->AddComponent<EndCounter>();
  n->SetActive(true);
  element->gameState = bb::GameState::Start;

  element->OnTapCallBack(nullptr);
  Run(1.6);
  ASSERT_EQ(dialog->textMsg->text, "Hello dear");
  element->OnTapCallBack(nullptr);  // while the line waits for its tap
  world.Step(kHookFrame);
  EXPECT_EQ(dialog->textMsg->text, "Hello dear") << "not started over";
  Run(0.3);
  Tap();
  Run(0.5);
  EXPECT_EQ(element->gameState, bb::GameState::End);
  EXPECT_EQ(ends->ends, 1);
}

TEST_F(StoryHooksTest, TheTopButtonSwitchMakesHomeAndHintDeaf) {
  eng::Node* gui = Make("GamingUI");
  auto* ui = gui->AddComponent<bb::GamingUI>();
  ui->backBtn = Make("Back", gui)->AddComponent<eng::Button>();
  ui->hintStoryBtn = Make("Hint", gui)->AddComponent<eng::Button>();
  eng::Node* n = Make("Watch");
  n->SetActive(false);
  // Alone on its node, the switch gets an element that starts itself at its first frame.
  n->AddComponent<bb::PZG__Component_StoryTopButtonInteractable>();
  n->SetActive(true);
  EXPECT_TRUE(ui->backBtn->interactable);
  Run(kHookFrame * 2);
  EXPECT_FALSE(ui->backBtn->interactable);
  EXPECT_FALSE(ui->hintStoryBtn->interactable);
}

}  // namespace

}  // namespace bbtest
