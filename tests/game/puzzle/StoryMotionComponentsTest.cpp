// Moves, UI motion, skeletons and the camera: a looping move never ends its element, a single leg
// ends it with withEnd; the speed-up runs 0.2 -> 0.401 -> 0.602 -> 0.803 -> 1.004 and ends on the
// fourth step; the pause slows to a stop over its duration; the tutorial hand already seen stays
// hidden and still; a looping rectangle move starts its list on every round; the shuffle leaves
// the unpicked holder to the right picture.
#include <gtest/gtest.h>

#include "engine/anim/Skeleton.h"
#include "engine/anim/SkeletonData.h"
#include "engine/base/Prefs.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/puzzle/CameraComponents.h"
#include "game/puzzle/FollowComponents.h"
#include "game/puzzle/MotionFixture.h"
#include "game/puzzle/SkeletonComponents.h"
#include "game/puzzle/UIMotionComponents.h"

namespace bbtest {

using bb::GameState;

// Both rounds ask for withEnd, so the only difference is loop, which must override it: a looping
// move stays in Start however many legs it finishes.
TEST_F(MotionTest, LoopingMoveNeverEndsAndASingleLegEndsWithEnd) {
  for (bool loop : {true, false}) {
    bb::PZG_Base* e = Element("Cloud");
    auto* move = Add<bb::PZG__Component_Move>(e, GameState::Tap);
    move->moveB = world.CreateNode("There");
    move->moveB->SetPosition({4, 0, 0});
    move->withEnd = true;
    move->loop = loop;
    move->moveTime = 0.5f;
    // The components were added to an element that is already live, so it has to take them into
    // its snapshot before the tap can reach them. The other tests do this for the same reason.
    Resnap(e);
    e->OnTapCallBack(nullptr);
    // A leg of 0.5 s is 30 frames; two more leave room for the start and the finish.
    Frames(32);
    EXPECT_EQ(e->gameState == GameState::End, !loop) << loop;
    if (loop) {
      // 62 frames make about two legs of 30, so x is close to 0 again. A move that stopped at its
      // far end would still stand at 4.
      Frames(30);  // on the way back
      EXPECT_LT(e->node()->position().x, 1.0f);
      EXPECT_EQ(e->gameState, GameState::Start);
    } else {
      EXPECT_NEAR(e->node()->position().x, 4, 1e-4);
    }
  }
}

TEST_F(MotionTest, PointerPlacementClampsParksAndFollows) {
  bb::PZG_Base* e = Element("Net");
  auto* place = Add<bb::PZG__Component_FollowWorldPos>(e, GameState::Tap);
  // The pointer goes to (2, 3), so a limit of 1 changes y and leaves x as it is.
  place->upLimit = 1;
  auto* set = Add<bb::PZG__Component_SetPos>(e, GameState::OnCall);
  set->target = world.CreateNode("Butterfly");
  set->continueFollow = true;
  // With tapFollow the target keeps to the pointer only while it is pressed. Before the press and
  // after the release it belongs at the parking place, even though the call has already activated
  // the component.
  set->tapFollow = true;
  Resnap(e);
  MoveTo(2, 3);
  e->OnTapCallBack(nullptr);
  EXPECT_EQ(e->node()->position(), (eng::Vec3{2, 1, 10})) << "y clamped, at depth z";
  e->OnCall(nullptr);
  EXPECT_EQ(set->target->position(), bb::PZG__Component_SetPos::kParked) << "parked while up";
  // Pressed at x -1 and then moved to -2: the expected -2 shows that the target follows the move
  // and doesn't stay where the press began.
  Press(-1, 0.5f);
  MoveTo(-2, 0.5f);
  EXPECT_EQ(set->target->position(), (eng::Vec3{-2, 0.5f, 0}));
  Release();
  EXPECT_EQ(set->target->position(), bb::PZG__Component_SetPos::kParked);
}

TEST_F(MotionTest, FollowerFacesAndTweensTowardItsTarget) {
  bb::PZG_Base* e = Element("Puppy");
  auto* follow = Add<bb::PZG__Component_Follow>(e, GameState::Tap);
  follow->followTarget = world.CreateNode("Ball");
  follow->followTarget->SetPosition({-3, 2, 0});
  // Only x is switched on, so the target's y of 2 must leave the follower's y at 0.
  follow->followX = true;
  follow->withFlip = true;
  follow->followTime = 0.2f;
  Resnap(e);
  e->OnTapCallBack(nullptr);
  // 30 frames are 0.5 s, well over the follow time of 0.2 s, so the follower should have all but
  // arrived.
  Frames(30);
  EXPECT_NEAR(e->node()->position().x, -3, 0.05f);
  EXPECT_EQ(e->node()->position().y, 0) << "y is not followed";
  EXPECT_EQ(e->node()->localScale().x, -1) << "facing left";
  follow->followTarget->SetPosition({4, 2, 0});
  // Two frames are far too few to reach x = 4, so the turn must come from the side the target is
  // on, not from having got there.
  Frames(2);
  EXPECT_EQ(e->node()->localScale().x, 1);
}

// Stopping what moves a node: its tweens and its first behaviour's routines; the rest runs on.
TEST_F(MotionTest, DoKillStopsTheTargetOnly) {
  bb::PZG_Base* mover = Element("Cloud");
  auto* move = Add<bb::PZG__Component_Move>(mover, GameState::Tap);
  move->moveB = world.CreateNode("Far");
  move->moveB->SetPosition({10, 0, 0});
  move->loop = true;
  bb::PZG_Base* other = Element("Bird");
  // A second mover on another node and another axis, started by the same kind of component, shows
  // that the kill is limited to its target.
  auto* fly = Add<bb::PZG__Component_Move>(other, GameState::Tap);
  fly->moveB = world.CreateNode("Tree");
  fly->moveB->SetPosition({0, 10, 0});
  Resnap(mover);
  Resnap(other);
  mover->OnTapCallBack(nullptr);
  other->OnTapCallBack(nullptr);
  Frames(10);
  bb::PZG_Base* stop = Element("Stop");
  auto* kill = Add<bb::PZG__Component_DoKill>(stop, GameState::Tap);
  kill->target = mover->node();
  Resnap(stop);
  stop->OnTapCallBack(nullptr);
  // Read straight after the kill with no frame between, so the stopped node can be compared
  // exactly. The bird must still be under way ten frames later for the last check to hold.
  float x = mover->node()->position().x, y = other->node()->position().y;
  Frames(10);
  EXPECT_EQ(mover->node()->position().x, x);
  EXPECT_GT(other->node()->position().y, y);
}

TEST_F(MotionTest, EyesLookHalfAUnitTowardThePointer) {
  bb::PZG_Base* e = Element("Face");
  auto* eyes = Add<bb::PZG__Component_EyeFollow>(e, GameState::Tap);
  eyes->leftEye = world.CreateNode("L");
  eyes->leftEye->SetPosition({-1, 0, 0});
  eyes->rightEye = world.CreateNode("R");
  eyes->rightEye->SetPosition({1, 0, 0});
  Resnap(e);
  Frames(2);
  // The pointer is straight above the midpoint of the eyes. Both eyes get the same shift of (0,
  // 0.5): the right one keeps x = 1, which it wouldn't if each eye aimed at the pointer from its
  // own place.
  MoveTo(0, 4);
  EXPECT_EQ(eyes->leftEye->position(), (eng::Vec3{-1, 0, 0})) << "not yet active";
  e->OnTapCallBack(nullptr);
  Frames(3);
  EXPECT_NEAR(eyes->leftEye->position().y, 0.5f, 1e-5);
  EXPECT_NEAR(eyes->rightEye->position().x, 1, 1e-5);
}

// Animations with nothing but a length. That is enough for tests that look at which one is
// playing: "2" lasts 0.5 s, or 30 frames.
constexpr const char* kReactData = R"({"animations": {
  "1": {"duration": 1.0}, "2": {"duration": 0.5}, "3": {"duration": 1.0}}})";

class SkeletonTest : public MotionTest {
 protected:
  // Parses the data anew for each skeleton, so two skeletons in a test share neither data nor time
  // scale.
  eng::SkeletonGraphic* Skeleton(const char* name) {
    auto* sk = world.CreateNode(name)->AddComponent<eng::SkeletonGraphic>();
    sk->SetSkeletonData(eng::SkeletonData::Parse(eng::Json::parse(kReactData), "react"));
    return sk;
  }
};

TEST_F(SkeletonTest, SpeedUpRunsToOneAndEndsOnTheFourthStep) {
  bb::PZG_Base* e = Element("Mill");
  auto* speed = Add<bb::PZG__Component_SkeletonSpeed>(e, GameState::Tap);
  auto* sk = Skeleton("Wheel");
  speed->skeletonArr.push_back(sk);
  Resnap(e);
  // The slow starting speed is there before any tap, so it comes with the element's start and not
  // with the first activation.
  Frames(1);
  EXPECT_FLOAT_EQ(sk->timeScale, 0.2f);
  // Each tap adds 0.201, and 1 is first passed on the fourth (0.2 + 4 * 0.201 = 1.004). The state
  // is checked before each tap, so an end on the third, at 0.803, would fail the test.
  for (float want : {0.401f, 0.602f, 0.803f, 1.004f}) {
    EXPECT_EQ(e->gameState, GameState::Start) << want;
    e->OnTapCallBack(nullptr);
    EXPECT_NEAR(sk->timeScale, want, 1e-5);
  }
  EXPECT_EQ(e->gameState, GameState::End);
}

TEST_F(SkeletonTest, PauseSlowsEverySkeletonToAStopOverItsDuration) {
  bb::PZG_Base* e = Element("Clock");
  auto* pause = Add<bb::PZG__Component_SkeletonPause>(e, GameState::Tap);
  auto *a = Skeleton("A"), *b = Skeleton("B");
  // A different starting speed tells copying from scaling: half way through, this skeleton must
  // run at 0.5 like the first one, not at 1.5.
  b->timeScale = 3;
  pause->skeletonArr = {a, b};
  pause->duration = 2;
  Resnap(e);
  e->OnTapCallBack(nullptr);
  Frames(60);
  EXPECT_NEAR(a->timeScale, 0.5f, 0.02f);
  EXPECT_FLOAT_EQ(b->timeScale, a->timeScale) << "all follow the first";
  // Frame 119 of 120: a sliver of speed must be left. Two frames later both must be exactly 0, so
  // the slowing down has to end by setting the value and not merely come close.
  Frames(59);
  EXPECT_GT(a->timeScale, 0);
  Frames(2);
  EXPECT_EQ(a->timeScale, 0);
  EXPECT_EQ(b->timeScale, 0);
}

TEST_F(SkeletonTest, ReactionPlaysTwoThenThreeAndEndsWhenAsked) {
  bb::PZG_Base* e = Element("Kitty");
  auto* play = Add<bb::PZG__Component_SkeletonPlay>(e, GameState::Tap);
  auto* sk = Skeleton("Face");
  play->skeletonArr.push_back(sk);
  play->autoEnd = true;
  auto* one = Add<bb::PZG__Component_SkeletonPlayOne>(e, GameState::OnCall);
  auto* idle = Skeleton("Idle");  // plays nothing: starts even without forceStopBefore
  one->skeletonArr.push_back(idle);
  one->forceStopBefore = false;
  one->animName = "3";
  Resnap(e);
  e->OnTapCallBack(nullptr);
  Frames(1);
  EXPECT_EQ(sk->current()->animationName(), "2");
  // 36 frames in all, six past the end of "2". The element has already ended by then although "3"
  // lasts a full second, so the end doesn't wait for "3" to finish.
  Frames(35);
  EXPECT_EQ(sk->current()->animationName(), "3");
  EXPECT_EQ(e->gameState, GameState::End);
  // The reaction has just ended the element, so it is started again before the call is sent.
  e->PZG_Start();
  e->OnCall(nullptr);
  Frames(1);
  ASSERT_NE(idle->current(), nullptr);
  EXPECT_EQ(idle->current()->animationName(), "3");
}

class RectTest : public MotionTest {
 protected:
  void SetUp() override {
    // Runs first, because the canvas node is made in the world that the base fixture prepares.
    MotionTest::SetUp();
    canvas = world.CreateNode("Canvas");
    canvas->AddComponent<eng::Canvas>();
  }
  eng::RectTransform* Rect(const char* name, eng::Vec2 at) {
    // Placed under the canvas, so that anchored positions have a canvas to refer to.
    eng::Node* n = world.CreateNode(name, canvas);
    auto* rt = n->AddComponent<eng::RectTransform>();
    rt->SetAnchoredPosition(at);
    return rt;
  }
  eng::Node* canvas = nullptr;
};

TEST_F(RectTest, HandAlreadySeenStaysHiddenAndAnUnseenOneSavesItsKey) {
  // The seen round goes first and leaves its loop early. The key is set again for each round, so
  // the unseen one really starts from 0.
  for (int seen : {1, 0}) {
    world.prefs().SetInt("hand_tilt", seen);
    bb::PZG_Base* e = Element("Hand");
    e->node()->AddComponent<eng::CanvasGroup>();
    auto* hand = Add<bb::PZG__Component_MoveHand>(e, GameState::Tap);
    hand->handName = "hand_tilt";
    hand->targetRt = Rect("Finger", {0, 0});
    hand->targetPos = {100, 0};
    hand->duration = 0.5f;
    Resnap(e);
    e->OnTapCallBack(nullptr);
    // 20 of the 30 frames the move takes: the hand is visible and on its way but not finished. At
    // 35 frames it has arrived, and its key is saved so that it stays hidden next time.
    Frames(20);
    auto* group = e->node()->GetComponent<eng::CanvasGroup>();
    if (seen) {
      EXPECT_EQ(group->alpha, 0);
      EXPECT_EQ(hand->targetRt->anchoredPosition.x, 0) << "never moves";
      continue;
    }
    EXPECT_EQ(group->alpha, 1);
    EXPECT_GT(hand->targetRt->anchoredPosition.x, 0);
    EXPECT_FALSE(hand->finished());
    Frames(15);
    EXPECT_TRUE(hand->finished());
    EXPECT_EQ(world.prefs().GetInt("hand_tilt"), 1);
    Press(0, 0);
    Frames(1);
    EXPECT_FALSE(e->node()->activeSelf()) << "the first press puts the hand away";
  }
}

TEST_F(RectTest, LoopingRectangleMoveStartsItsListOnEveryRound) {
  bb::PZG_Base* e = Element("Bird");
  auto* move = Add<bb::PZG__Component_MoveRt>(e, GameState::Tap);
  move->targetRt = Rect("Wing", {0, 0});
  move->targetPos = {50, 0};
  move->duration = 0.25f;
  move->back = true;
  move->delayBack = 0.25f;
  bb::PZG_Base* chirp = Element("Chirp");
  // Counts the Start dispatches on the listed element, one for each round of the move that really
  // starts it.
  KindCounter* starts = Count(chirp, GameState::Start);
  move->startPZG_Arr.push_back(chirp);
  Resnap(e);
  e->OnTapCallBack(nullptr);
  // Each round: 0.25 s there, the start list, 0.25 s wait, 0.25 s back.
  for (int round = 1; round <= 3; ++round) {
    chirp->PZG_End();  // so that the next start runs again
    // 45 frames are exactly one round. The start falls 15 frames into it, far enough from either
    // edge that a frame of drift can't shift it into the neighbouring round.
    Frames(45);
    EXPECT_EQ(starts->count, round);
  }
  EXPECT_NEAR(move->targetRt->anchoredPosition.x, 0, 1) << "back at the start";
}

TEST_F(RectTest, ShuffleLeavesTheUnpickedHolderToTheRightPicture) {
  // Several fixed seeds give several orders that can be repeated; the checks below hold for any
  // order and name none.
  for (uint32_t seed : {1u, 2u, 3u, 4u}) {
    world.Seed(seed);
    bb::PZG_Base* e = Element("Cups");
    auto* grid = Add<bb::PZG__Component_RandomGrid>(e, GameState::Tap);
    for (float x : {-300.f, 0.f, 300.f})
      grid->holders.push_back(Rect("Holder", {x, 0}));
    // All the pictures begin well above the row of holders at y = 0, so standing in the row means
    // the shuffle put them there.
    grid->images = {Rect("Empty1", {0, 500}), Rect("Empty2", {0, 600})};
    grid->rightImage = Rect("Ball", {0, 700});
    Resnap(e);
    e->OnTapCallBack(nullptr);
    Frames(1);
    float xs[3] = {grid->images[0]->anchoredPosition.x, grid->images[1]->anchoredPosition.x,
                   grid->rightImage->anchoredPosition.x};
    // Three different values, each one of the three holder places: together this means that every
    // holder is taken exactly once.
    EXPECT_NE(xs[0], xs[1]);
    EXPECT_NE(xs[0], xs[2]);
    EXPECT_NE(xs[1], xs[2]);
    for (float x : xs)
      EXPECT_TRUE(x == -300 || x == 0 || x == 300) << x;
    EXPECT_EQ(grid->rightImage->anchoredPosition.y, 0);
    // The step lets the destroyed element go before the next seed builds its own.
    world.Destroy(e->node());
    Frames(1);
  }
  // Too few holders: the right picture keeps its place.
  bb::PZG_Base* e = Element("Few");
  auto* grid = Add<bb::PZG__Component_RandomGrid>(e, GameState::Tap);
  // One holder for two pictures. The ordinary image is served first and takes it, which leaves
  // none for the right picture.
  grid->holders = {Rect("H", {-300, 0})};
  grid->images = {Rect("I", {0, 500})};
  grid->rightImage = Rect("R", {0, 700});
  Resnap(e);
  e->OnTapCallBack(nullptr);
  Frames(1);
  EXPECT_EQ(grid->images[0]->anchoredPosition, (eng::Vec2{-300, 0}));
  EXPECT_EQ(grid->rightImage->anchoredPosition, (eng::Vec2{0, 700}));
}

TEST_F(MotionTest, CameraMovesZoomsAndFocusesAfterItsDelay) {
  bb::PZG_Base* e = Element("Wall");
  auto* move = Add<bb::PZG__Component_Camera_Move>(e, GameState::Tap);
  move->targetCamera = camera;
  move->targetPos = {6, 0, -10};
  // 12 frames of waiting, so the camera must not have moved at frame 10. By frame 42 the wait and
  // a pan of up to 0.5 s are over.
  move->delay = 0.2f;
  auto* size = Add<bb::PZG__Component_Camera_Size>(e, GameState::Tap);
  size->targetCamera = camera;
  size->endValue = 3;
  auto* focus = Add<bb::PZG__Component_Camera_Focus>(e, GameState::OnCall);
  focus->targetCamera = camera;
  focus->targetNode = world.CreateNode("Frame2");
  // Taken as an offset: from (6, 0) the camera ends at (4, 1), which is 6 - 2 and 0 + 1, not at
  // (-2, 1).
  focus->targetNode->SetLocalPosition({-2, 1, 0});
  Resnap(e);
  e->OnTapCallBack(nullptr);
  Frames(10);
  EXPECT_EQ(cameraNode->position().x, 0) << "still waiting";
  Frames(32);
  EXPECT_NEAR(cameraNode->position().x, 6, 1e-4);
  EXPECT_NEAR(camera->orthographicSize, 3, 1e-4);
  e->OnCall(nullptr);
  Frames(32);
  EXPECT_EQ(cameraNode->localPosition(), (eng::Vec3{4, 1, -10})) << "keeps its depth";
  // A pan under way (still in its delay) stops with what moves the camera.
  move->targetPos = {-6, 0, -10};
  e->OnTapCallBack(nullptr);
  // Still inside the 12-frame delay, so the kill has to cancel a pan that is waiting and hasn't
  // moved anything yet.
  Frames(5);
  auto* kill = Add<bb::PZG__Component_DoKill>(e, GameState::OnWrong);
  kill->target = cameraNode;
  // The kill component was added after the last snapshot, so without this OnWrong wouldn't reach
  // it.
  Resnap(e);
  e->OnWrong();
  // Longer than the delay and the pan together: if the pan had survived, the camera would have
  // left x = 4 for -6.
  Frames(60);
  EXPECT_EQ(cameraNode->localPosition().x, 4);
}

}  // namespace bbtest

namespace bbtest {

// Scene documents place these kinds by name.
TEST(MotionComponentKinds, EveryKindIsRegisteredAsAPuzzleComponent) {
  // Written without the common prefix, which is put in front at the lookup. A new kind that scenes
  // should be able to place belongs in this list too.
  const char* kinds[] = {"Drag",          "DragExt",        "DragRotate",      "Scale",
                         "Follow",        "FollowWorldPos", "SetPos",          "Move",
                         "ChangeImgArr",  "OnDrag",         "OnScale",         "OnGyro",
                         "OnGyroLoop",    "MobileShake",    "TwoFingers",      "BatteryState",
                         "MoveRt",        "MoveHand",       "TutorMovement",   "RotateRt",
                         "ScaleRt",       "SetParent",      "RandomGrid",      "RotateRandom",
                         "DoKill",        "Camera_Focus",   "Camera_Move",     "Camera_Size",
                         "EyeFollow",     "SkeletonPlay",   "SkeletonPlayOne", "SkeletonPause",
                         "SkeletonSpeed", "PlaySound",      "PlaySoundClip"};
  auto& registry = eng::ComponentRegistry::Global();
  const eng::ComponentType* base = registry.Find("PZG__Component");
  ASSERT_NE(base, nullptr);
  for (const char* kind : kinds) {
    const eng::ComponentType* t = registry.Find(std::string("PZG__Component_") + kind);
    // Stops the test at the first missing kind and prints its name, since the type is used right
    // after.
    ASSERT_NE(t, nullptr) << kind;
    auto made = t->create();
    EXPECT_TRUE(base->isA(made.get())) << kind;
    // A fresh component listens for Start, so a document that gives no state gets one that runs
    // when its element starts.
    EXPECT_EQ(static_cast<bb::PZG__Component*>(made.get())->activeState, bb::GameState::Start)
        << kind;
  }
  // Registered under its bare name, without the prefix, so it is looked up separately from the
  // list above.
  EXPECT_NE(registry.Find("GyroControl"), nullptr);
}

}  // namespace bbtest
