// Judging components: memory pairs (right and wrong pairs reaching the picked cards in the order
// they were picked, the same card twice, a piece that cannot be compared, the board's end), the
// deal with a fixed seed, the caller filter, halves combined into results, the two drop places,
// pictures in slots with and without order, a piece used at its place through "OnUse", and the
// remembered number.
#include "game/puzzle/JudgingComponents.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/base/Prefs.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Sprite.h"
#include "engine/scene/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/common/QimRandomize.h"
#include "game/puzzle/ForwardingComponents.h"
#include "game/puzzle/ItemCompare.h"
#include "support/PuzzleFixture.h"

namespace bbtest {

using bb::GameState;

class JudgingComponentsTest : public PuzzleFixture {
 protected:
  static eng::SpritePtr Pic(const std::string& name) { return eng::Sprite::Placeholder(name); }
  // A card: an element that notes its answers, with its value and a face picture on the first
  // child of its first child.
  eng::Node* Card(const std::string& name, eng::SpritePtr value, eng::Node* parent) {
    eng::Node* n = Staged(name, GameState::Start, parent);
    Listen(n);
    n->AddComponent<bb::ItemCompare>()->compare = std::move(value);
    eng::Node* face = world.CreateNode("Front", n);
    world.CreateNode("Picture", face)->AddComponent<eng::UIImage>();
    Wake(n);
    return n;
  }
  eng::Collider2D* Box(const std::string& name, eng::Vec2 at) {
    eng::Node* n = world.CreateNode(name);
    n->SetLocalPosition({at.x, at.y, 0});
    auto* c = n->AddComponent<eng::BoxCollider2D>();
    c->SetSize({1, 1});
    c->SetTrigger(true);
    return c;
  }
};

// The board of a memory game: picked cards come in as OnCall; the right and wrong answers are
// forwarded to the picked cards (callStoreObjs).
TEST_F(JudgingComponentsTest, CompareTwoJudgesEachPairOnceAndTellsBothCards) {
  auto rose = Pic("rose"), tulip = Pic("tulip");
  struct Case {
    const char* what;
    std::vector<std::string> picks;
    std::string answers;
    size_t stillPicked;
  };
  const Case cases[] = {
      {"a matching pair", {"A", "B"}, "Board:Right A:Right B:Right", 0},
      {"the cards hear it in the order they were picked",
       {"B", "A"},
       "Board:Right B:Right A:Right",
       0},
      {"a wrong pair", {"A", "C"}, "Board:Wrong A:Wrong C:Wrong", 0},
      {"the same card twice stays picked once", {"A", "A"}, "", 1},
      {"a piece without a value leaves the selection", {"A", "Plain"}, "", 1},
      {"a second pair after the first",
       {"A", "C", "C", "D"},
       "Board:Wrong A:Wrong C:Wrong Board:Right C:Right D:Right",
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    eng::Node* level = world.CreateNode("Level");
    eng::Node* boardNode = Staged("Board", GameState::Start, level);
    Listen(boardNode);
    Add<bb::PZG__Component_CompareTwo>(boardNode, GameState::OnCall);
    Add<bb::PZG__Component_OnRight>(boardNode, GameState::OnRight)->callStoreObjs = true;
    Add<bb::PZG__Component_OnWrong>(boardNode, GameState::OnWrong)->callStoreObjs = true;
    bb::PZG_Base* board = Wake(boardNode);
    std::map<std::string, eng::Node*> cards = {{"A", Card("A", rose, level)},
                                               {"B", Card("B", rose, level)},
                                               {"C", Card("C", tulip, level)},
                                               {"D", Card("D", tulip, level)},
                                               {"Plain", world.CreateNode("Plain", level)}};
    for (const auto& pick : c.picks)
      board->OnCall(cards[pick]);
    // The board's own OnCall probe notes each pick; only the answers matter here.
    std::string answers;
    for (const auto& s : journal)
      if (s.find(":Call(") == std::string::npos) answers += (answers.empty() ? "" : " ") + s;
    journal.clear();
    EXPECT_EQ(answers, c.answers);
    EXPECT_EQ(board->StoreObjs().size(), c.stillPicked);
    world.DestroyImmediate(level);
  }
}

// 0.6 s after a judged pair the board ends, once no active card is left under its parent.
TEST_F(JudgingComponentsTest, CompareTwoEndsTheBoardWhenNoActiveCardIsLeft) {
  auto rose = Pic("rose");
  eng::Node* level = world.CreateNode("Level");
  eng::Node* boardNode = Staged("Board", GameState::Start, level);
  Listen(boardNode);
  Add<bb::PZG__Component_CompareTwo>(boardNode, GameState::OnCall);
  bb::PZG_Base* board = Wake(boardNode);
  eng::Node* a = Card("A", rose, level);
  eng::Node* b = Card("B", rose, level);
  eng::Node* c = Card("C", rose, level);
  board->OnCall(a);
  board->OnCall(b);
  a->SetActive(false);
  b->SetActive(false);
  Frames(40);
  EXPECT_EQ(board->gameState, GameState::Start) << "C is still on the table";
  c->SetActive(false);
  board->node()->SendMessage("JudgeWin");  // bound by name in scenes
  EXPECT_EQ(board->gameState, GameState::End);
}

// Six cards, two pictures: the three pairs get picture 0, 1 and 0; each card shows its value on
// its face; a fixed seed deals the same way every time.
TEST_F(JudgingComponentsTest, RememberSetUpDealsPairsFromItsPicturesWithAFixedSeed) {
  auto rose = Pic("rose"), tulip = Pic("tulip");
  auto deal = [&](int cardCount, uint32_t seed) {
    eng::Node* boardNode = Staged("Board", GameState::Wait);
    auto* setup = Add<bb::PZG__Component_RememberSetUp>(boardNode);
    setup->sprites = {rose, tulip};
    std::vector<eng::Node*> cards;
    for (int i = 0; i < cardCount; ++i)
      cards.push_back(Card("Card" + std::to_string(i), nullptr, boardNode));
    bb::QimRandomize::Seed(seed);
    Wake(boardNode)->PZG_Start();
    std::vector<std::string> dealt;
    for (eng::Node* card : cards) {
      auto& value = card->GetComponent<bb::ItemCompare>()->compare;
      auto* face = card->Find("Front/Picture")->GetComponent<eng::UIImage>();
      EXPECT_EQ(face->sprite, value);
      dealt.push_back(value ? value->name : "none");
    }
    world.DestroyImmediate(boardNode);
    return dealt;
  };
  auto count = [](const std::vector<std::string>& d, const char* name) {
    return std::count(d.begin(), d.end(), name);
  };
  std::vector<std::string> first = deal(6, 7);
  EXPECT_EQ(count(first, "rose"), 4);
  EXPECT_EQ(count(first, "tulip"), 2);
  EXPECT_EQ(deal(6, 7), first);
  EXPECT_NE(deal(6, 8), first) << "another seed, another deal";
  // An odd card out gets the next picture and has no partner.
  std::vector<std::string> odd = deal(5, 7);
  EXPECT_EQ(count(odd, "rose"), 3);
  EXPECT_EQ(count(odd, "tulip"), 2);
}

TEST_F(JudgingComponentsTest, JudgeSameLetsOnlyItsNodeThrough) {
  eng::Node* other = world.CreateNode("Other");
  eng::Node* n = Staged("Gate");
  Listen(n);
  Add<bb::PZG__Component_JudgeSame>(n, GameState::OnCall);
  bb::PZG_Base* e = Wake(n);
  e->OnCall(other);
  EXPECT_EQ(Log(), "Gate:Call(Other)");
  e->OnCall(n);
  EXPECT_EQ(Log(), "Gate:Call(Gate) Gate:Right");
}

TEST_F(JudgingComponentsTest, CombineStepsTurnsTwoHalvesIntoTheirResult) {
  auto topA = Pic("topA"), bottomA = Pic("bottomA"), topB = Pic("topB"), bottomB = Pic("bottomB");
  auto half = [&](const std::string& name, eng::SpritePtr s, eng::Vec2 at) {
    eng::Collider2D* c = Box(name, at);
    auto* img = c->node()->AddComponent<eng::UIImage>();
    img->sprite = std::move(s);
    c->node()->SetLocalPosition({at.x, at.y, 0});  // a picture's rectangle placed it at 0
    return img;
  };
  eng::UIImage* t0 = half("TopA", topA, {0, 0});
  eng::UIImage* b1 = half("BottomB", bottomB, {0.5f, 0});  // lies on TopA, not its partner
  eng::UIImage* t1 = half("TopB", topB, {5, 0});
  eng::UIImage* b0 = half("BottomA", bottomA, {0.3f, 0.2f});
  std::vector<eng::UIImage*> results;
  for (const char* name : {"ResultA", "ResultB"}) {
    eng::Node* r = world.CreateNode(name);
    auto* img = r->AddComponent<eng::UIImage>();
    img->SetEnabled(false);
    results.push_back(img);
  }
  eng::Node* n = Staged("Kitchen");
  Listen(n);
  auto* steps = Add<bb::PZG__Component_CombineSteps>(n, GameState::OnCall);
  steps->combines1 = {t0, t1};
  steps->combines2 = {b0, b1};
  steps->results = {results[0], results[1]};
  bb::PZG_Base* e = Wake(n);
  Frames(1);
  e->OnCall(t1->node());  // lies on nothing
  EXPECT_EQ(Log(), "Kitchen:Call(TopB)");
  e->OnCall(t0->node());
  EXPECT_EQ(Log(), "Kitchen:Call(TopA) Kitchen:Right");
  EXPECT_FALSE(t0->node()->activeSelf());
  EXPECT_FALSE(b0->node()->activeSelf());
  EXPECT_TRUE(b1->node()->activeSelf());
  EXPECT_TRUE(results[0]->enabled());
  EXPECT_FALSE(results[1]->enabled());
  EXPECT_FLOAT_EQ(results[0]->node()->position().x, 0);
  e->OnCall(nullptr);  // no node: nothing
  EXPECT_EQ(Log(), "Kitchen:Call");
}

TEST_F(JudgingComponentsTest, CombineTwoStateAnswersByWhereThePieceLies) {
  eng::Collider2D* right = Box("Right", {0, 0});
  eng::Collider2D* wrong = Box("Wrong", {5, 0});
  eng::Node* n = Staged("Piece");
  n->AddComponent<eng::BoxCollider2D>()->SetTrigger(true);
  Listen(n);
  auto* judge = Add<bb::PZG__Component_CombineTwoState>(n, GameState::Tap);
  judge->rightCol = right;
  judge->wrongCol = wrong;
  bb::PZG_Base* e = Wake(n);
  struct Case {
    float x;
    std::string answer;
  };
  for (const Case& c : {Case{0.3f, "Piece:Right"}, Case{5.2f, "Piece:Wrong"}, Case{10, ""}}) {
    n->SetLocalPosition({c.x, 0, 0});
    e->OnTapCallBack(nullptr);
    EXPECT_EQ(Log(), c.answer) << c.x;
  }
}

TEST_F(JudgingComponentsTest, TargetGetRightSpriteTestsTheSlotsWithAndWithoutOrder) {
  auto a = Pic("a"), b = Pic("b"), c = Pic("c");
  struct Case {
    const char* what;
    bool withOrder;
    std::vector<eng::SpritePtr> slots;
    bool passes;
  };
  const Case cases[] = {
      {"in order", true, {a, b}, true},
      {"swapped, order asked", true, {b, a}, false},
      {"swapped, any order", false, {b, a}, true},
      {"more slots than pictures", false, {c, b, a}, true},
      {"a picture missing", false, {a, c}, false},
      {"fewer slots than pictures, in order", true, {a}, false},
  };
  for (const auto& cs : cases) {
    SCOPED_TRACE(cs.what);
    eng::Node* n = Staged("Slots");
    auto* judge = Add<bb::PZG__Component_TargetGetRightSprite>(n);
    judge->withOrder = cs.withOrder;
    for (const auto& s : {a, b}) {
      auto* img = world.CreateNode("Right", n)->AddComponent<eng::UIImage>();
      img->sprite = s;
      judge->rightSprites.emplace_back(img);
    }
    for (const auto& s : cs.slots) {
      auto* img = world.CreateNode("Slot", n)->AddComponent<eng::UIImage>();
      img->sprite = s;
      judge->targetImgs.emplace_back(img);
    }
    Wake(n);
    Frames(1);
    EXPECT_EQ(judge->Passes(), cs.passes);
    world.DestroyImmediate(n);
  }
}

// The check runs one frame after each release of the pointer, once the component is active.
TEST_F(JudgingComponentsTest, TargetGetRightSpriteChecksAfterEachReleaseOnceActive) {
  eng::Input input(world);
  auto a = Pic("a");
  eng::Node* n = Staged("Slots", GameState::Wait);
  Listen(n);
  auto* judge = Add<bb::PZG__Component_TargetGetRightSprite>(n);
  auto* right = world.CreateNode("Right", n)->AddComponent<eng::UIImage>();
  right->sprite = a;
  auto* slot = world.CreateNode("Slot", n)->AddComponent<eng::UIImage>();
  slot->sprite = a;
  judge->rightSprites = {right};
  judge->targetImgs = {slot};
  bb::PZG_Base* e = Wake(n);
  auto tap = [&] {
    input.SimulatePress(10, 10);
    Frames(1);
    input.SimulateRelease();
    Frames(3);
  };
  tap();
  EXPECT_EQ(Log(), "") << "not activated yet";
  e->PZG_Start();
  tap();
  EXPECT_EQ(Log(), "Slots:Right");
  tap();
  EXPECT_EQ(Log(), "Slots:Right") << "again at every release while it passes";
}

// A piece used through the named "OnUse" (sent by the OnUse component of another element) ends
// its element only once activated and only when its target stands inside the right collider.
TEST_F(JudgingComponentsTest, UseRightPosEndsWhenUsedAtItsPlace) {
  eng::Collider2D* place = Box("Place", {0, 0});
  eng::Node* piece = Staged("Piece", GameState::Wait);
  Listen(piece);
  Add<bb::PZG__Component_UseRightPos>(piece)->rightCollider = place;
  bb::PZG_Base* pieceElement = Wake(piece);
  eng::Node* hand = Staged("Hand");
  Add<bb::PZG__Component_OnUse>(hand, GameState::Tap)->onUseObj = piece;
  bb::PZG_Base* handElement = Wake(hand);
  Frames(1);

  piece->SetLocalPosition({0.2f, 0.1f, 0});
  handElement->OnTapCallBack(nullptr);
  EXPECT_EQ(Log(), "") << "not activated";
  pieceElement->PZG_Start();
  piece->SetLocalPosition({3, 0, 0});
  handElement->OnTapCallBack(nullptr);
  EXPECT_EQ(Log(), "") << "away from its place";
  piece->SetLocalPosition({0.2f, 0.1f, 0});
  handElement->OnTapCallBack(nullptr);
  EXPECT_EQ(Log(), "Piece:End");
}

TEST_F(JudgingComponentsTest, GetPrefsIntComparesTheStoredNumberWithMissingAsZero) {
  struct Case {
    const char* what;
    std::string key;
    int rightValue;
    int stored;  // -1: never written
    std::string answer;
  };
  const Case cases[] = {
      {"a missing key reads 0", "Judge_Seen", 0, -1, "Gate:Right"},
      {"a missing key is not 1", "Judge_Seen", 1, -1, "Gate:Wrong"},
      {"the stored number", "Judge_Seen", 3, 3, "Gate:Right"},
      {"another number", "Judge_Seen", 3, 2, "Gate:Wrong"},
      {"an empty key does nothing", "", 0, -1, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    world.prefs().DeleteAll();
    if (c.stored >= 0) world.prefs().SetInt(c.key, c.stored);
    eng::Node* n = Staged("Gate");
    Listen(n);
    auto* get = Add<bb::PZG__Component_GetPrefsInt>(n, GameState::Tap);
    get->key = c.key;
    get->rightValue = c.rightValue;
    Wake(n)->OnTapCallBack(nullptr);
    EXPECT_EQ(Log(), c.answer);
    world.DestroyImmediate(n);
  }
}

}  // namespace bbtest
