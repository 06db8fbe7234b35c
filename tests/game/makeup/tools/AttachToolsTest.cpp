// The attach tools played on the first character of the content with their own templates: each
// tool is dragged by its tip onto its target with a scripted pointer (fixed 1/60 s frames) until
// its trigger touches, then glides and works by itself. The false lashes take four attaches (upper
// and lower lash of each eye, right first) and restart on a new choice; the nose highlight goes
// from the pen to the sponge, whose sweep paints the highlight top to bottom. The story attach
// tool is played on a small fixture of its own.
#include <gtest/gtest.h>

#include <string>

#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Prefab.h"
#include "game/makeup/tools/AttachTools.h"
#include "game/puzzle/PZG_Base.h"
#include "support/TestToolHost.h"
#include "support/ToolTest.h"

namespace {

using eng::Node;
using eng::Vec3;

class AttachToolsTest : public bbtest::ToolTest {
 protected:
  static bool Drawn(const bb::TargetLayer::Layer& l) { return On(l) && l->enabled(); }
  static Vec3 Centre(const bb::TargetLayer::Layer& l) {
    auto box = l->WorldBounds();
    return {box->Center().x, box->Center().y, 0};
  }

  // Presses on the tool and drags it in small steps so that its tip heads for `to`; stops once
  // the tool has taken over (no longer dragging) and releases. Returns whether it took over.
  bool DragTipTo(Node* tool, bb::AttachTool* t, Vec3 to, int steps = 40) {
    Node* tip = tool->Find("Tip");
    Vec3 grab = tool->position(), from = tip->position();
    scene->input->SimulatePress(scene->Screen(grab));
    Frames(1);
    bool took = false;
    for (int i = 1; i <= steps && !took; ++i) {
      Vec3 p = grab + (to - from) * (static_cast<float>(i) / steps);
      scene->input->SimulateMove(scene->Screen(p));
      Frames(1);
      took = !t->dragging();
    }
    scene->input->SimulateRelease();
    Frames(1);
    return took;
  }
  template <class T>
  T* UntilReady(const char* path, int limit = 200) {
    for (int i = 0; i < limit; ++i) {
      for (Node* n : scene->tools->children())
        if (n->name() == path && !n->IsDestroying() && n->activeInHierarchy())
          if (auto* t = n->GetComponent<T>(); t && t->ready()) return t;
      Frames(1);
    }
    return nullptr;
  }
};

TEST_F(AttachToolsTest, FalseLashesTakeFourAttachesAndRestartOnANewChoice) {
  ASSERT_NE(scene->Start("JiaJieMao"), nullptr);
  EXPECT_EQ(scene->caption->text, "0/1");
  Frames(62);
  EXPECT_NEAR(scene->base->localScale().x, 1.6575f, 1e-3);
  ASSERT_TRUE(scene->panel->node()->activeSelf());
  EXPECT_EQ(scene->panel->content->childCount(), 3);
  scene->panel->ShowTool("0");
  auto* tweezers = UntilReady<bb::LashTweezersTool>("JiaJieMao");
  ASSERT_NE(tweezers, nullptr);
  EXPECT_TRUE(On(L().halfOpenLidRight));  // the lashes go on the half-open eye
  EXPECT_FALSE(On(L().closedLidRight));
  Shot("jiajiemao_ready.png");
  ASSERT_TRUE(DragTipTo(tweezers->node(), tweezers, Centre(L().upperLashHalfOpenRight)));
  Frames(70);  // the glide and the work
  EXPECT_TRUE(Drawn(L().upperLashHalfOpenRight));

  // The brush comes for the right lower lash; a touch of anything else does not count.
  auto* brush = UntilReady<bb::LowerLashBrushTool>("JieMaoShua");
  ASSERT_NE(brush, nullptr);
  EXPECT_FALSE(Drawn(L().lowerLashRight));
  Node* stray = scene->world.CreateNode("stray");
  stray->SetPosition({0, 2.5f, 0});
  stray->AddComponent<eng::BoxCollider2D>()->SetSize({1, 1});
  EXPECT_FALSE(DragTipTo(brush->node(), brush, stray->position()));
  EXPECT_TRUE(brush->ready());
  ASSERT_TRUE(DragTipTo(brush->node(), brush, Centre(L().lowerLashRight)));
  Frames(90);
  EXPECT_TRUE(Drawn(L().lowerLashRight));
  Shot("jiajiemao_right.png");

  // Another choice while on the left eye starts over on the right with every lash hidden.
  tweezers = UntilReady<bb::LashTweezersTool>("JiaJieMao");
  ASSERT_NE(tweezers, nullptr);
  EXPECT_EQ(tweezers->eyeIndex(), 1);
  scene->panel->ShowTool("2");
  EXPECT_EQ(Pref("juese_01_jiajiemao_"), 2);
  EXPECT_EQ(Pref("juese_01_jiajiemaofinish_"), 0);
  EXPECT_EQ(tweezers->eyeIndex(), 0);
  EXPECT_FALSE(Drawn(L().upperLashHalfOpenRight));
  EXPECT_FALSE(On(L().lowerLashRight));
  EXPECT_EQ(L().lowerLashRight->node()->name(), "xiaRight_2");

  int attaches = 0;
  for (int side = 0; side < 2; ++side) {
    tweezers = UntilReady<bb::LashTweezersTool>("JiaJieMao");
    ASSERT_NE(tweezers, nullptr);
    const auto& upper = side == 0 ? L().upperLashHalfOpenRight : L().upperLashHalfOpenLeft;
    const auto& lower = side == 0 ? L().lowerLashRight : L().lowerLashLeft;
    attaches += DragTipTo(tweezers->node(), tweezers, Centre(upper));
    Frames(70);
    brush = UntilReady<bb::LowerLashBrushTool>("JieMaoShua");
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(scene->caption->text, "0/1");  // not done before the last lower lash
    if (side == 1) Shot("jiajiemao_left.png");
    attaches += DragTipTo(brush->node(), brush, Centre(lower));
    Frames(90);
  }
  EXPECT_EQ(attaches, 4);
  Shot("jiajiemao_done.png");
  EXPECT_EQ(Pref("juese_01_jiajiemaofinish_"), 1);
  EXPECT_FALSE(On(L().halfOpenLidRight));
  EXPECT_TRUE(On(L().upperLashOpenRight));
  EXPECT_TRUE(On(L().upperLashOpenLeft));
  EXPECT_TRUE(On(L().lowerLashLeft));
  EXPECT_FALSE(On(L().upperLashHalfOpenLeft));
  EXPECT_EQ(L().upperLashOpenLeft->node()->name(), "shangzhengLeft_2");
  EXPECT_EQ(scene->caption->text, "1/1");
  EXPECT_TRUE(scene->tools->children().empty());
}

TEST_F(AttachToolsTest, HighlighterHandsTheNoseToTheSpongeWhichSweepsItTopToBottom) {
  ASSERT_NE(scene->Start("BiZiGaoGuang"), nullptr);
  ASSERT_TRUE(scene->panel->node()->activeSelf());
  EXPECT_EQ(scene->panel->content->childCount(), 3);
  scene->panel->ShowTool("1");
  EXPECT_EQ(Pref("juese_01_bizigaoguang_"), 1);
  auto* pen = UntilReady<bb::HighlighterTool>("BiZiGaoGuang");
  ASSERT_NE(pen, nullptr);
  EXPECT_NEAR(scene->base->localScale().x, 1.3f, 1e-3);
  EXPECT_EQ(L().noseHighlight->node()->name(), "bizigaoguang_1");
  EXPECT_FALSE(Drawn(L().noseHighlight));
  Shot("bizigaoguang_pen.png");
  ASSERT_TRUE(DragTipTo(pen->node(), pen, Centre(L().noseHighlight)));

  auto* sponge = UntilReady<bb::BlendingSpongeTool>("MeiZhuangDan");
  ASSERT_NE(sponge, nullptr);
  EXPECT_TRUE(Drawn(L().noseHighlight));
  auto* canvas = sponge->node()->GetComponent<bb::PaintCanvas>();
  EXPECT_FLOAT_EQ(canvas->GetPaintPercent(), 0);
  ASSERT_TRUE(DragTipTo(sponge->node(), sponge, Centre(L().noseHighlight)));
  // The sweep runs by itself; halfway the top of the highlight is painted and its bottom is not.
  for (int i = 0; i < 120 && !sponge->sweeping(); ++i)
    Frames(1);
  ASSERT_TRUE(sponge->sweeping());
  Frames(25);
  eng::Image mask = canvas->mask()->ReadPixels();
  int w = mask.width(), h = mask.height();
  auto painted = [&](int x, int y) { return mask.At(x, y).a >= 11; };
  EXPECT_TRUE(painted(w / 2, h / 4));
  EXPECT_FALSE(painted(w / 2, h - 2));
  Shot("bizigaoguang_sponge.png");
  for (int i = 0; i < 120 && sponge->sweeping(); ++i)
    Frames(1);
  mask = canvas->mask()->ReadPixels();
  // The band reaches down to the bottom edge, across the whole narrow highlight.
  EXPECT_TRUE(painted(w / 2, h - 2));
  EXPECT_TRUE(painted(1, h / 2));
  EXPECT_TRUE(painted(w - 2, h / 2));
  Frames(140);  // the move out, then the view back to the whole face
  Shot("bizigaoguang_done.png");
  EXPECT_TRUE(Drawn(L().noseHighlight));
  EXPECT_EQ(L().noseHighlight->node()->GetComponent<eng::BoxCollider2D>(), nullptr);
  EXPECT_EQ(scene->caption->text, "1/1");
  EXPECT_NEAR(scene->base->localScale().x, 1, 1e-3);
}

TEST_F(AttachToolsTest, WithASingleHighlightThePenComesInAtOnce) {
  scene->flow->face().description().noseHighlight =
      std::vector<std::string>{"face/nose/bizigaoguang/bizigaoguang_2"};
  ASSERT_NE(scene->Start("BiZiGaoGuang"), nullptr);
  EXPECT_FALSE(scene->panel->node()->activeSelf());
  EXPECT_EQ(Pref("juese_01_bizigaoguang_"), 0);
  EXPECT_NE(UntilReady<bb::HighlighterTool>("BiZiGaoGuang"), nullptr);
}

// ---- the story attach tool on a fixture of its own ----------------------------------------------

TEST(CommonAnimToolTest, WorksOnlyOnItsTargetAndTellsTheReceiverThatItIsRight) {
  eng::World world;
  world.MakeCurrent();
  eng::Renderer renderer(world, 540, 960);
  eng::Input input(world);
  eng::EventSystem events(world, input);
  eng::Physics physics(world);
  eng::Node* cam = world.CreateNode("Main Camera");
  cam->SetLocalPosition({0, 0, -10});
  auto* camera = cam->AddComponent<eng::Camera>();
  camera->orthographicSize = 10;
  camera->isMain = true;

  auto box = [&](const char* name, Vec3 at) {
    Node* n = world.CreateNode(name);
    n->SetPosition(at);
    n->AddComponent<eng::SpriteRenderer>();
    n->AddComponent<eng::BoxCollider2D>()->SetSize({1, 1});
    return n;
  };
  Node* target = box("cup", {0, 0, 0});
  target->SetActive(false);
  box("other", {-3, 0, 0});
  auto* receiver = world.CreateNode("receiver")->AddComponent<bb::PZG_Base>();
  Node* toolNode = world.CreateNode("Tool");
  auto* trigger = toolNode->AddComponent<eng::BoxCollider2D>();
  trigger->SetTrigger(true);
  trigger->SetSize({0.4f, 0.4f});
  auto* tool = toolNode->AddComponent<bb::CommonAnimTool>();
  tool->startPos = {6, -6, 0};
  tool->endPos = {3, -3, 0};
  tool->animStartPos = {0.5f, 0.5f, 0};
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i)
      world.Step(1.0 / 60);
  };
  auto* host = world.CreateNode("StoryLevel")->AddComponent<bbtest::TestToolHost>();
  tool->InitTool(*host,
                 {std::any(eng::Ref<Node>(target)), std::any(eng::Ref<Node>(receiver->node()))});
  EXPECT_TRUE(target->activeSelf());
  frames(65);
  ASSERT_TRUE(tool->ready());
  receiver->gameState = bb::GameState::Start;  // the element is in play

  auto drag = [&](Vec3 to) {
    Vec3 from = toolNode->position();
    input.SimulatePress(camera->WorldToScreen(from));
    frames(1);
    for (int i = 1; i <= 30 && tool->ready(); ++i) {
      input.SimulateMove(camera->WorldToScreen(from + (to - from) * (i / 30.0f)));
      frames(1);
    }
    input.SimulateRelease();
    frames(1);
  };
  drag({-3, 0, 0});  // onto something that is not its target
  EXPECT_TRUE(tool->ready());
  EXPECT_FALSE(receiver->lastActiveState.has_value());
  drag({0, 0, 0});
  EXPECT_FALSE(tool->ready());
  frames(28);  // the glide to its working place
  EXPECT_NEAR(toolNode->position().x, 0.5f, 0.2f);
  frames(4);
  EXPECT_EQ(receiver->lastActiveState, bb::GameState::OnRight);
  eng::Ref<Node> watched(toolNode);
  frames(72);  // the move out, then the tool removes itself
  EXPECT_FALSE(watched);
}

}  // namespace
