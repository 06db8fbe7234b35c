// Named messages: delivery order, upwards and broadcast walks, required messages, and handlers
// that change the scene while a message is being delivered.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "engine/scene/ComponentRegistry.h"
#include "support/EngineTestSupport.h"

namespace enginetest {

// Answers "Ping" (no argument) and "Take" (an int) and runs an optional action inside "Ping".
class Listener : public eng::Component {
 public:
  Journal* journal = nullptr;
  std::string tag;
  std::function<void(Listener&)> onPing;
  void Ping() {
    if (journal) journal->push_back(tag + ":Ping");
    // A copy: the action may delete this component together with its node.
    if (auto action = onPing) action(*this);
  }
  void Take(int v) {
    if (journal) journal->push_back(tag + ":Take " + std::to_string(v));
  }
};

// Answers through the fallback hook instead of the method table.
class Fallback : public eng::Component {
 public:
  Journal* journal = nullptr;
  bool OnMessage(std::string_view message, const std::any&) override {
    if (message != "Ping") return false;
    if (journal) journal->push_back("fallback:Ping");
    return true;
  }
};

ENG_REGISTER(Listener) {
  t.Method("Ping", &Listener::Ping).Method("Take", &Listener::Take);
}

namespace {

using ::testing::ElementsAre;

Listener* AddListener(eng::Node* n, Journal* j, std::string tag) {
  auto* l = n->AddComponent<Listener>();
  l->journal = j;
  l->tag = std::move(tag);
  return l;
}

TEST(Message, ReachesEveryAnsweringComponentInOrder) {
  Journal j;
  eng::World world;
  auto* n = world.CreateNode("N");
  AddListener(n, &j, "a");
  n->AddComponent<Fallback>()->journal = &j;
  AddListener(n, &j, "b");
  EXPECT_TRUE(n->SendMessage("Ping"));
  EXPECT_TRUE(n->SendMessage("Take", 7));
  EXPECT_THAT(j, ElementsAre("a:Ping", "fallback:Ping", "b:Ping", "a:Take 7", "b:Take 7"));
}

TEST(Message, ArgumentsConvertToTheParameterType) {
  Journal j;
  eng::World world;
  auto* n = world.CreateNode("N");
  AddListener(n, &j, "a");
  n->SendMessage("Take", 2.9f);              // truncates like a cast
  n->SendMessage("Take", std::string("5"));  // numeric text
  n->SendMessage("Take", eng::Json(3));
  n->SendMessage("Take");         // nothing: the parameter's zero
  n->SendMessage("Take", 1e300);  // out of range: saturates
  n->SendMessage("Take", std::string("-1e300"));
  EXPECT_THAT(j, ElementsAre("a:Take 2", "a:Take 5", "a:Take 3", "a:Take 0", "a:Take 2147483647",
                             "a:Take -2147483648"));
}

TEST(Message, RequiredMessageWithoutReceiverLogsAnError) {
  eng::World world;
  LogCapture log;
  auto* n = world.CreateNode("Box");
  auto* child = world.CreateNode("Lid", n);
  EXPECT_FALSE(n->SendMessage("Nobody"));  // optional: silent
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 0);
  EXPECT_FALSE(n->SendMessage("Nobody", {}, true));
  EXPECT_FALSE(child->SendMessageUpwards("Nobody", {}, true));
  EXPECT_FALSE(n->BroadcastMessage("Nobody", {}, true));
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, {"Nobody", "Box"}));
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, {"Nobody", "Box/Lid"}));
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 3);

  // An inactive node answers nothing.
  Journal j;
  AddListener(n, &j, "a");
  n->SetActive(false);
  EXPECT_FALSE(n->SendMessage("Ping", {}, true));
  EXPECT_TRUE(j.empty());
  EXPECT_EQ(log.Count(eng::LogLevel::Error), 4);
}

TEST(Message, UpwardsWalksToTheTopAndBroadcastWalksDown) {
  Journal j;
  eng::World world;
  auto* top = world.CreateNode("Top");
  auto* mid = world.CreateNode("Mid", top);
  auto* leaf = world.CreateNode("Leaf", mid);
  auto* off = world.CreateNode("Off", mid);
  AddListener(top, &j, "top");
  AddListener(leaf, &j, "leaf");
  AddListener(off, &j, "off");
  off->SetActive(false);
  EXPECT_TRUE(leaf->SendMessageUpwards("Ping"));
  EXPECT_TRUE(top->BroadcastMessage("Ping"));
  EXPECT_THAT(j, ElementsAre("leaf:Ping", "top:Ping", "top:Ping", "leaf:Ping"));
}

TEST(Message, HandlerMaySendAnotherMessage) {
  Journal j;
  eng::World world;
  auto* n = world.CreateNode("N");
  auto* a = AddListener(n, &j, "a");
  AddListener(n, &j, "b");
  a->onPing = [](Listener& self) {
    self.onPing = nullptr;  // once
    self.node()->SendMessage("Take", 1);
  };
  n->SendMessage("Ping");
  EXPECT_THAT(j, ElementsAre("a:Ping", "a:Take 1", "b:Take 1", "b:Ping"));
}

TEST(Message, HandlerThatDestroysTheNodeLetsDeliveryFinish) {
  Journal j;
  eng::World world;
  auto* n = world.CreateNode("N");
  AddListener(n, &j, "a")->onPing = [](Listener& self) { self.world().Destroy(self.node()); };
  AddListener(n, &j, "b");
  eng::Ref<eng::Node> ref(n);
  EXPECT_TRUE(n->SendMessage("Ping"));
  EXPECT_TRUE(n->SendMessage("Ping"));  // still answers for the rest of the frame
  world.Step(kFrame);
  EXPECT_FALSE(ref);
  EXPECT_THAT(j, ElementsAre("a:Ping", "b:Ping", "a:Ping", "b:Ping"));
}

TEST(Message, HandlerThatDeletesTheNodeAtOnceEndsDeliveryOnIt) {
  Journal j;
  eng::World world;
  auto* top = world.CreateNode("Top");
  auto* n = world.CreateNode("N", top);
  AddListener(top, &j, "top");
  AddListener(n, &j, "a")->onPing = [](Listener& self) {
    self.world().DestroyImmediate(self.node());
  };
  AddListener(n, &j, "b");
  EXPECT_TRUE(n->SendMessageUpwards("Ping"));
  // b went with the node; the walk goes on to the ancestors.
  EXPECT_THAT(j, ElementsAre("a:Ping", "top:Ping"));
  EXPECT_EQ(top->childCount(), 0);
}

TEST(Message, HandlerThatDeactivatesTheNodeEndsDeliveryOnIt) {
  Journal j;
  eng::World world;
  auto* n = world.CreateNode("N");
  AddListener(n, &j, "a")->onPing = [](Listener& self) { self.node()->SetActive(false); };
  AddListener(n, &j, "b");
  EXPECT_TRUE(n->SendMessage("Ping"));
  EXPECT_THAT(j, ElementsAre("a:Ping"));  // b sits on an inactive node now
}

}  // namespace
}  // namespace enginetest
