// Lifecycle hooks, frame order, activation and end-of-frame destruction.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/scene/Tween.h"
#include "support/EngineTestSupport.h"

namespace enginetest {
namespace {

using ::testing::ElementsAre;

// Records the engine phases a frame goes through.
class PhaseSystem : public eng::WorldSystem {
 public:
  explicit PhaseSystem(Journal* j) : j_(j) {}
  void OnInput() override { j_->push_back("sys:Input"); }
  void OnFixedStep(float) override { j_->push_back("sys:FixedStep"); }
  void OnPostUpdate() override { j_->push_back("sys:PostUpdate"); }
  void OnRender() override { j_->push_back("sys:Render"); }
  void OnEndOfFrame() override { j_->push_back("sys:EndOfFrame"); }

 private:
  Journal* j_;
};

eng::Routine EveryFrame(Probe* p) {
  for (;;) {
    p->Note("Routine");
    co_await eng::NextFrame();
  }
}

TEST(Lifecycle, AwakeAndEnableRunAtOnceStartBeforeTheFirstUpdate) {
  Journal j;
  eng::World world;
  auto* node = world.CreateNode("N");
  node->AddComponent<Probe>(&j, "a");
  node->AddComponent<Probe>(&j, "b");
  EXPECT_THAT(j, ElementsAre("a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable"));
  j.clear();
  world.Step(kFrame);
  EXPECT_THAT(
      j, ElementsAre("a:Start", "b:Start", "a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"));
  j.clear();
  world.Step(kFrame);
  EXPECT_THAT(j, ElementsAre("a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate"));
}

TEST(Lifecycle, ComponentAddedInAwakeWakesBeforeTheCallReturns) {
  Journal j;  // outlives the world, whose teardown still writes to it
  eng::World world;
  auto* node = world.CreateNode("N");
  // The outer awake adds a component, which wakes and enables inside that call.
  auto outer = std::make_unique<Probe>(&j, "outer");
  outer->onAwake = [&](Probe& self) { self.node()->AddComponent<Probe>(&j, "inner"); };
  node->AddComponent(std::move(outer));
  j.push_back("returned");
  EXPECT_THAT(
      j, ElementsAre("outer:Awake", "inner:Awake", "inner:OnEnable", "outer:OnEnable", "returned"));
}

TEST(Lifecycle, FrameRunsPhasesInOrder) {
  Journal j;  // outlives the world, whose teardown still writes to it
  eng::World world;
  PhaseSystem sys(&j);
  world.AddSystem(&sys);
  world.fixedDeltaTime = static_cast<float>(kFrame);  // exactly one fixed step per frame
  auto* node = world.CreateNode("N");
  auto* p = node->AddComponent<Probe>(&j, "p");
  p->noteFixed = true;
  auto* doomed = world.CreateNode("Doomed")->AddComponent<Probe>(&j, "d");
  world.Step(kFrame);
  p->StartRoutine(EveryFrame(p));
  eng::tw::Value(world, 0, 1, 10, [&](float) { j.push_back("tween"); });
  p->onUpdate = [&](Probe&) { world.Destroy(doomed->node()); };
  doomed->onUpdate = nullptr;
  world.Step(kFrame);  // the tween joins in this frame and first advances in the next
  j.clear();
  doomed = world.CreateNode("Doomed2")->AddComponent<Probe>(&j, "d");
  doomed->noteFixed = true;
  j.clear();
  world.Step(kFrame);  // Doomed2 starts this frame
  EXPECT_THAT(j, ElementsAre("d:Start", "sys:Input", "p:FixedUpdate", "d:FixedUpdate",
                             "sys:FixedStep", "p:Update", "d:Update", "p:Routine", "tween",
                             "p:LateUpdate", "d:LateUpdate", "sys:PostUpdate", "sys:Render",
                             "d:OnDisable", "d:OnDestroy", "sys:EndOfFrame"));
  world.RemoveSystem(&sys);
}

TEST(Lifecycle, FixedStepsFollowAnAccumulatorOfGameTime) {
  Journal j;  // outlives the world, whose teardown still writes to it
  eng::World world;
  auto* p = world.CreateNode("N")->AddComponent<Probe>(nullptr, "p");
  int fixed = 0;
  double lastFixedDelta = 0;
  p->onFixedUpdate = [&](Probe& self) {
    ++fixed;
    lastFixedDelta = self.world().deltaTime();
  };
  StepFrames(world, 60);  // one second of 1/60 s frames, 0.02 s steps
  EXPECT_EQ(fixed, 50);
  EXPECT_FLOAT_EQ(lastFixedDelta, 0.02f);
  EXPECT_NEAR(world.time(), 1.0, 1e-9);
  EXPECT_EQ(world.frameCount(), 60);

  world.timeScale = 0;  // paused game time runs no fixed steps
  StepFrames(world, 10);
  EXPECT_EQ(fixed, 50);
  EXPECT_NEAR(world.time(), 1.0, 1e-9);
  EXPECT_NEAR(world.unscaledTime(), 70 * kFrame, 1e-9);
}

TEST(Lifecycle, ComponentCreatedDuringAFrameStartsInTheNextFrame) {
  Journal j;  // outlives the world, whose teardown still writes to it
  eng::World world;
  auto* spawner = world.CreateNode("Spawner")->AddComponent<Probe>(nullptr, "s");
  world.Step(kFrame);
  Probe* child = nullptr;
  spawner->onUpdate = [&](Probe& self) {
    if (!child) child = self.world().CreateNode("Child")->AddComponent<Probe>(&j, "c");
  };
  world.Step(kFrame);
  EXPECT_THAT(j, ElementsAre("c:Awake", "c:OnEnable"));  // no start, update or late update yet
  j.clear();
  world.Step(kFrame);
  EXPECT_THAT(j, ElementsAre("c:Start", "c:Update", "c:LateUpdate"));
}

TEST(Lifecycle, DisabledComponentStartsWhenFirstEnabled) {
  Journal j;  // outlives the world, whose teardown still writes to it
  eng::World world;
  auto* node = world.CreateNode("N");
  auto* p = node->AddComponent<Probe>(&j, "p");
  p->SetEnabled(false);
  world.Step(kFrame);
  EXPECT_THAT(j, ElementsAre("p:Awake", "p:OnEnable", "p:OnDisable"));
  j.clear();
  p->SetEnabled(true);
  world.Step(kFrame);
  p->SetEnabled(false);
  p->SetEnabled(true);
  world.Step(kFrame);
  EXPECT_THAT(j, ElementsAre("p:OnEnable", "p:Start", "p:Update", "p:LateUpdate", "p:OnDisable",
                             "p:OnEnable", "p:Update", "p:LateUpdate"));
}

TEST(Lifecycle, ActivationFollowsTheHierarchy) {
  Journal j;  // outlives the world, whose teardown still writes to it
  eng::World world;
  auto* parent = world.CreateNode("P");
  auto* child = world.CreateNode("C", parent);
  parent->AddComponent<Probe>(&j, "p");
  child->AddComponent<Probe>(&j, "c");
  world.Step(kFrame);
  j.clear();

  parent->SetActive(false);
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_TRUE(child->activeSelf());
  world.Step(kFrame);  // nothing runs below an inactive node
  parent->SetActive(true);
  world.Step(kFrame);
  // Reactivation enables again but never wakes or starts a second time.
  EXPECT_THAT(j, ElementsAre("p:OnDisable", "c:OnDisable", "p:OnEnable", "c:OnEnable", "p:Update",
                             "c:Update", "p:LateUpdate", "c:LateUpdate"));

  // Re-parenting under an inactive node disables, back under an active one enables.
  auto* off = world.CreateNode("Off");
  off->SetActive(false);
  j.clear();
  child->SetParent(off);
  child->SetParent(parent);
  EXPECT_THAT(j, ElementsAre("c:OnDisable", "c:OnEnable"));
}

TEST(Lifecycle, ComponentsOnInactiveNodesWakeWhenFirstActive) {
  Journal j;  // outlives the world, whose teardown still writes to it
  eng::World world;
  auto* parent = world.CreateNode("P");
  parent->SetActive(false);
  auto* child = world.CreateNode("C", parent);
  child->SetActive(false);
  child->AddComponent<Probe>(&j, "c");
  world.Step(kFrame);
  parent->SetActive(true);  // the child itself is still inactive
  world.Step(kFrame);
  EXPECT_TRUE(j.empty());
  child->SetActive(true);
  EXPECT_THAT(j, ElementsAre("c:Awake", "c:OnEnable"));
  world.Step(kFrame);
  EXPECT_THAT(j, ElementsAre("c:Awake", "c:OnEnable", "c:Start", "c:Update", "c:LateUpdate"));
}

TEST(Lifecycle, HookThatDeactivatesItsNodeStopsThePropagation) {
  Journal j;  // outlives the world, whose teardown still writes to it
  eng::World world;
  auto* node = world.CreateNode("N");
  node->SetActive(false);
  auto* a = node->AddComponent<Probe>(&j, "a");
  node->AddComponent<Probe>(&j, "b");
  a->onEnable = [](Probe& self) { self.node()->SetActive(false); };
  node->SetActive(true);
  EXPECT_FALSE(node->activeInHierarchy());
  EXPECT_FALSE(a->isActiveAndEnabled());
  EXPECT_THAT(j, ElementsAre("a:Awake", "a:OnEnable", "a:OnDisable"));
  world.Step(kFrame);
}

TEST(Lifecycle, DestroyedNodeAnswersUntilTheEndOfTheFrame) {
  Journal j;  // outlives the world, whose teardown still writes to it
  eng::World world;
  auto* root = world.CreateNode("Root");
  auto* mid = world.CreateNode("Mid", root);
  auto* leaf = world.CreateNode("Leaf", mid);
  root->AddComponent<Probe>(&j, "root");
  mid->AddComponent<Probe>(&j, "mid");
  auto* leafProbe = leaf->AddComponent<Probe>(&j, "leaf");
  auto* killer = world.CreateNode("Killer")->AddComponent<Probe>(nullptr, "k");
  world.Step(kFrame);
  j.clear();

  eng::Ref<eng::Node> rootRef(root), leafRef(leaf);
  eng::Ref<Probe> leafProbeRef(leafProbe);
  bool seenInLateUpdate = false;
  killer->onUpdate = [&](Probe&) { world.Destroy(root); };
  killer->onLateUpdate = [&](Probe&) {
    seenInLateUpdate = world.Find("Root/Mid/Leaf") == leaf && rootRef && root->IsDestroying();
  };
  world.Step(kFrame);
  EXPECT_TRUE(seenInLateUpdate);
  // Disable top-down, then destroy hooks children first; handles read as empty afterwards.
  EXPECT_THAT(j,
              ElementsAre("root:Update", "mid:Update", "leaf:Update", "root:LateUpdate",
                          "mid:LateUpdate", "leaf:LateUpdate", "root:OnDisable", "mid:OnDisable",
                          "leaf:OnDisable", "leaf:OnDestroy", "mid:OnDestroy", "root:OnDestroy"));
  EXPECT_FALSE(rootRef);
  EXPECT_FALSE(leafRef);
  EXPECT_FALSE(leafProbeRef);
  EXPECT_EQ(world.Find("Root"), nullptr);
  killer->onUpdate = nullptr;
  world.Step(kFrame);
}

TEST(Lifecycle, DestroyingAComponentKeepsTheNode) {
  Journal j;  // outlives the world, whose teardown still writes to it
  eng::World world;
  auto* node = world.CreateNode("N");
  auto* a = node->AddComponent<Probe>(&j, "a");
  node->AddComponent<Probe>(&j, "b");
  world.Step(kFrame);
  j.clear();
  eng::Ref<Probe> aRef(a);
  world.Destroy(a);
  EXPECT_TRUE(aRef);
  world.Step(kFrame);
  EXPECT_THAT(j, ElementsAre("a:Update", "b:Update", "a:LateUpdate", "b:LateUpdate", "a:OnDisable",
                             "a:OnDestroy"));
  EXPECT_FALSE(aRef);
  EXPECT_EQ(node->components().size(), 1u);
}

TEST(Lifecycle, DestroyHooksMayDestroyMoreInTheSamePass) {
  Journal j;  // outlives the world, whose teardown still writes to it
  eng::World world;
  auto* a = world.CreateNode("A")->AddComponent<Probe>(&j, "a");
  auto* b = world.CreateNode("B")->AddComponent<Probe>(&j, "b");
  eng::Ref<eng::Node> bNode(b->node());
  a->onDestroy = [&](Probe&) {
    world.Destroy(bNode.get());
    world.Destroy(bNode.get());  // twice is harmless
  };
  world.Step(kFrame);
  j.clear();
  world.Destroy(a->node());
  world.Step(kFrame);
  EXPECT_FALSE(bNode);
  EXPECT_TRUE(world.TopLevelNodes().empty());
}

TEST(Lifecycle, NeverWokenComponentsGetNoDestroyHook) {
  Journal j;  // outlives the world, whose teardown still writes to it
  eng::World world;
  auto* node = world.CreateNode("N");
  node->SetActive(false);
  node->AddComponent<Probe>(&j, "p");
  world.Destroy(node);
  world.Step(kFrame);
  EXPECT_TRUE(j.empty());
  EXPECT_TRUE(world.TopLevelNodes().empty());
}

}  // namespace
}  // namespace enginetest
