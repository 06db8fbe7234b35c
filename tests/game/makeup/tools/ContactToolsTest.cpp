// The contact tools played on the first character of the content with their own templates: the
// lens order rule and a new lens choice after the first lens, the trimmer's half-speed trimming,
// the roller clamped when it misses, and each tool played to its end through the flow.
#include <gtest/gtest.h>

#include <string>

#include "engine/audio/AudioSource.h"
#include "game/makeup/tools/ContactTools.h"
#include "game/services/AudioManager.h"
#include "support/ToolTest.h"

namespace {

using eng::Node;
using eng::Vec3;

class ContactToolsTest : public bbtest::ToolTest {
 protected:
  void BeforeFirstFrame() override {
    Node* sound = scene->world.CreateNode("AudioManager");
    source = sound->AddComponent<eng::AudioSource>();
    sound->AddComponent<bb::AudioManager>();
  }

  bb::TargetLayer& Layer() { return L(); }
  Vec3 TipOf(Node* tool) { return tool->FindChild("Tip")->position(); }

  // Presses beside the tool and drags its tip to a point; release as asked.
  void DragTipTo(Node* tool, Vec3 target, bool release = true) {
    Vec3 grab = tool->position() + Vec3{0.2f, -0.4f, 0};
    Vec3 offset = grab - TipOf(tool);
    Vec3 from = TipOf(tool);
    In().SimulatePress(Screen(grab));
    Frames(1);
    for (int i = 1; i <= 20; ++i) {
      In().SimulateMove(Screen(Lerp(from, target, i / 20.0f) + offset));
      Frames(1);
    }
    Frames(2);
    if (release) {
      In().SimulateRelease();
      Frames(1);
    }
  }

  eng::AudioSource* source = nullptr;
};

// ---- lenses -----------------------------------------------------------------------------------

TEST_F(ContactToolsTest, TheFirstLensGoesToTheRightEyeAndANewChoiceStartsThereAgain) {
  Node* node = scene->Start("MeiTong");
  ASSERT_NE(node, nullptr);
  auto* lenses = node->GetComponent<bb::ContactLensTool>();
  EXPECT_EQ(scene->panel->content->childCount(), 4) << "one icon per lens";
  Node* right = Layer().eyeballRight->node();
  Node* left = Layer().eyeballLeft->node();
  eng::SpritePtr iris = Layer().eyeballRight->sprite;
  Vec3 rightRest = right->localPosition();
  scene->panel->ShowTool("1");
  Frames(150);
  ASSERT_TRUE(lenses->ready());
  EXPECT_EQ(scene->world.prefs().GetInt("juese_01_meitongRight_"), 1);
  EXPECT_EQ(scene->world.prefs().GetInt("juese_01_meitongLeft_"), 1);

  // Dropped on the left eye, the first lens still goes onto the right one, and the left eye
  // stays open for the second lens.
  DragTipTo(node, left->position());
  Frames(300);
  EXPECT_EQ(lenses->lensesPlaced(), 1);
  EXPECT_EQ(Layer().eyeballRight->sprite, Layer().lensRight->sprite);
  EXPECT_EQ(Layer().eyeballLeft->sprite->name, "Art/juese_01/yanQiuLeft");
  EXPECT_FALSE(right->GetComponent<eng::CircleCollider2D>()->enabled());
  EXPECT_TRUE(left->GetComponent<eng::CircleCollider2D>()->enabled());

  // Another lens chosen now: the right eye gets its own iris back and is first again.
  scene->panel->ShowTool("3");
  EXPECT_EQ(lenses->lensesPlaced(), 0);
  EXPECT_EQ(Layer().eyeballRight->sprite, iris);
  EXPECT_NEAR(right->localPosition().x, rightRest.x, 1e-4);
  EXPECT_NEAR(right->localScale().x, 1, 1e-4);
  EXPECT_TRUE(right->GetComponent<eng::CircleCollider2D>()->enabled());
  EXPECT_EQ(scene->world.prefs().GetInt("juese_01_meitongRight_"), 3);
  Frames(150);
  DragTipTo(node, right->position());
  Frames(300);
  EXPECT_EQ(Layer().eyeballRight->sprite->name, "Art/juese_01/meitongRight_3");
  DragTipTo(node, left->position());
  Frames(120);
  EXPECT_EQ(Layer().eyeballLeft->sprite->name, "Art/juese_01/meitongLeft_3");
  EXPECT_EQ(scene->caption->text, "1/1");
  EXPECT_FALSE(Layer().halfOpenLidRight->node()->activeSelf()) << "the lenses rest in open eyes";
  EXPECT_FALSE(Layer().halfOpenLidLeft->node()->activeSelf());
  EXPECT_TRUE(scene->tools->children().empty());
  EXPECT_EQ(scene->base->FindChild("Box"), nullptr) << "the lens case goes with the tool";
}

// ---- brow trimmer -------------------------------------------------------------------------------

TEST_F(ContactToolsTest, TheTrimmerWorksAtHalfSpeedWithItsSoundThenTheLeftHalfFinishes) {
  Node* node = scene->Start("XiuMei");
  ASSERT_NE(node, nullptr);
  auto* trimmer = node->GetComponent<bb::BrowTrimmerTool>();
  Node* strayRight = Layer().strayBrowHairs[0]->node();
  Node* strayLeft = Layer().strayBrowHairs[1]->node();
  EXPECT_TRUE(strayRight->activeSelf());
  Frames(185);
  ASSERT_TRUE(trimmer->ready());
  DragTipTo(node, strayRight->position(), false);
  Frames(15);
  ASSERT_TRUE(trimmer->trimming());
  auto* blade = node->GetComponent<eng::Skeleton>();
  EXPECT_FLOAT_EQ(blade->timeScale, 0.5f);
  EXPECT_TRUE(source->isPlaying()) << "the trimmer's buzz";
  // It no longer follows the pointer.
  Vec3 at = node->position();
  In().SimulateMove(Screen(at + Vec3{2, -2, 0}));
  Frames(5);
  EXPECT_NEAR(node->position().x, at.x, 0.05f);
  In().SimulateRelease();
  Frames(230);  // trimmed, moved out, the left half comes in
  EXPECT_FALSE(strayRight->activeSelf());

  Node* leftNode = scene->Tool("BrowTrimmerLeft");
  ASSERT_NE(leftNode, nullptr);
  auto* leftHalf = leftNode->GetComponent<bb::BrowTrimmerLeft>();
  ASSERT_TRUE(leftHalf->ready());
  EXPECT_EQ(scene->caption->text, "1/2") << "the right brow counts";
  DragTipTo(leftNode, strayLeft->position());
  Frames(150);
  EXPECT_FALSE(strayLeft->activeSelf());
  EXPECT_EQ(scene->caption->text, "2/2");
  EXPECT_TRUE(scene->tools->children().empty());
}

// ---- face roller --------------------------------------------------------------------------------

TEST_F(ContactToolsTest, TheRollerThatMissesIsKeptInViewAndThenSlimsTheFace) {
  Node* node = scene->Start("XiuZhengLianXing");
  ASSERT_NE(node, nullptr);
  auto* roller = node->GetComponent<bb::FaceRollerTool>();
  Node* fuller = Layer().fullerFace->node();
  EXPECT_TRUE(fuller->activeSelf());
  Frames(125);
  ASSERT_TRUE(roller->ready());
  // Dragged off the top right of the screen, away from the face.
  DragTipTo(node, Vec3{12, -14, 0});
  EXPECT_NEAR(node->position().x, 5, 1e-3);  // half the visible width on a 9:16 screen
  EXPECT_NEAR(node->position().y, -10, 1e-3);
  EXPECT_TRUE(roller->ready());
  EXPECT_TRUE(fuller->activeSelf());

  // Then onto the cheek: the fuller outline gives way and the roller fades out.
  DragTipTo(node, fuller->position() + Vec3{2, -1, 0});
  Frames(40);
  EXPECT_FALSE(fuller->activeSelf());
  Frames(80);
  EXPECT_EQ(scene->caption->text, "1/1");
  EXPECT_TRUE(scene->tools->children().empty());
}

}  // namespace
