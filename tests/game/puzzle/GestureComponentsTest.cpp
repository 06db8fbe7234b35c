// Gestures and the phone's senses: the rubbing series changes look at 25, 50 and 75 and ends the
// element past 75; the tilt test fires once or every frame; the shake component takes a shake
// that came before its activation; the charger is reported about a second after activation and
// at every change; a pinch and two spread fingers are recognised.
#include "game/puzzle/GestureComponents.h"

#include <gtest/gtest.h>

#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "game/puzzle/GyroControl.h"
#include "game/puzzle/MotionFixture.h"

namespace bbtest {

using bb::GameState;

TEST_F(MotionTest, RubbingSeriesChangesAtEachQuarterAndEndsPastTheLast) {
  bb::PZG_Base* e = Element("Window");
  auto* rub = Add<bb::PZG__Component_ChangeImgArr>(e, GameState::OnCall);
  auto image = [&](const char* name) {
    auto* img = world.CreateNode(name)->AddComponent<eng::UIImage>();
    img->sprite = eng::Sprite::Placeholder(name);
    return img;
  };
  // The picture on show is the first look and the array holds the other three, which makes four
  // looks and a step of 100 / 4 = 25.
  rub->selfImg = image("Dirty");
  for (const char* n : {"Less", "Clean", "Shiny"})
    rub->changeImgArr.push_back(image(n));
  Resnap(e);
  // stayDis 100 over four looks; the pointer moves in world units.
  struct Step {
    // Each limit is tested on both sides: a travel of exactly 25 keeps "Dirty" and 25.5 brings
    // "Less"; exactly 75 keeps "Clean", while 75.5 brings "Shiny" and ends the element.
    float x;  // pointer x; the travel is the sum of the moves
    const char* look;
    bool ended;
  } steps[] = {{0, "Dirty", false},    {25, "Dirty", false}, {25.5f, "Less", false},
               {50, "Less", false},    {60, "Clean", false}, {75, "Clean", false},
               {75.5f, "Shiny", true}, {140, "Shiny", true}};
  camera->orthographicSize = 100;  // room for a long rub
  for (const Step& s : steps) {
    input->SimulateMove(camera->WorldToScreen({s.x, 0, 0}));
    Frames(1);
    // The rub is measured on a call, not on its own each frame, so the call must follow the frame
    // that takes in the new pointer position.
    e->OnCall(nullptr);
    EXPECT_EQ(rub->selfImg->sprite->name, s.look) << s.x;
    EXPECT_EQ(e->gameState == GameState::End, s.ended) << s.x;
  }
  // The last step moves the pointer on to 140, but the sum stays at 75.5. The tolerance covers the
  // trip from world to screen and back.
  EXPECT_NEAR(rub->travelled(), 75.5, 0.05) << "an ended element dispatches no more rubs";
}

class TiltTest : public MotionTest {
 protected:
  // The phone lies flat and one frame has passed before any element exists, so each test starts
  // from a pose already read.
  void SetUp() override {
    MotionTest::SetUp();
    gyro = world.CreateNode("Gyro")->AddComponent<bb::GyroControl>();
    input->SimulateTilt(eng::Tilt::Flat);
    Frames(1);
  }
  bb::GyroControl* gyro = nullptr;
};

TEST_F(TiltTest, OnceOrEveryFrameWhileHeldTheWantedWay) {
  bb::PZG_Base* e = Element("Yarn");
  auto* once = Add<bb::PZG__Component_OnGyro>(e, GameState::Tap);
  once->gyroType = bb::GyroType::Left2Down;
  bb::PZG_Base* f = Element("Ball");
  auto* loop = Add<bb::PZG__Component_OnGyroLoop>(f, GameState::Tap);
  loop->gyroType = bb::GyroType::Right2Down;
  KindCounter* onceCalls = Count(e, GameState::OnCall);
  KindCounter* loopCalls = Count(f, GameState::OnCall);
  // The tap only arms both tests; from then on they watch the pose frame by frame.
  e->OnTapCallBack(nullptr);
  f->OnTapCallBack(nullptr);
  Frames(3);
  EXPECT_EQ(onceCalls->count + loopCalls->count, 0) << "lying flat";
  input->SimulateTilt(eng::Tilt::Left);
  Frames(4);
  // Four frames in the wanted pose give one call here, whereas the looping test below gives four
  // for four.
  EXPECT_EQ(onceCalls->count, 1);
  EXPECT_EQ(onceCalls->args.front(), e->node()) << "with its own node";
  EXPECT_EQ(loopCalls->count, 0);
  input->SimulateTilt(eng::Tilt::Right);
  Frames(4);
  EXPECT_EQ(loopCalls->count, 4) << "right side down fires every frame";
  // Back to the pose the single test wanted: it stays silent, and the loop pauses because its own
  // pose no longer holds.
  input->SimulateTilt(eng::Tilt::Left);
  Frames(2);
  EXPECT_EQ(onceCalls->count, 1) << "the single test has ended";
  EXPECT_EQ(loopCalls->count, 4);
  EXPECT_TRUE(bb::GyroPoseHolds(bb::GyroType::Left2Down));
  // A frame is needed between setting a tilt and asking for it. Upright is what Normal means here,
  // and upside down is Up2Down.
  input->SimulateTilt(eng::Tilt::Up);
  Frames(1);
  EXPECT_TRUE(bb::GyroPoseHolds(bb::GyroType::Normal));
  input->SimulateTilt(eng::Tilt::Down);
  Frames(1);
  EXPECT_TRUE(bb::GyroPoseHolds(bb::GyroType::Up2Down));
}

TEST_F(TiltTest, AShakeIsTakenOnceAndNotTiltingOrRest) {
  bb::PZG_Base* tree = Element("Tree");
  // Set to activate on a tap, which this test does not give, so every OnRight counted below comes
  // before activation.
  Add<bb::PZG__Component_MobileShake>(tree, GameState::Tap);
  KindCounter* right = Count(tree, GameState::OnRight);
  Frames(2);
  for (eng::Tilt pose : {eng::Tilt::Up, eng::Tilt::Down, eng::Tilt::Left, eng::Tilt::Flat}) {
    input->SimulateTilt(pose);
    Frames(2);
  }
  EXPECT_FALSE(gyro->shaked) << "turning the phone over is no shake";
  EXPECT_EQ(right->count, 0);
  // A shake before the component is activated still counts, while the element is in Start.
  input->SimulateShake();
  Frames(20);
  // A lower bound, since one simulated shake spans several frames and the exact count is not fixed
  // here. The cleared flag below shows that the component consumed the shake.
  EXPECT_GE(right->count, 1);
  EXPECT_FALSE(gyro->shaked);
  int seen = right->count;
  tree->PZG_End();
  input->SimulateShake();
  Frames(20);
  EXPECT_EQ(right->count, seen) << "dropped outside Start";
}

TEST_F(MotionTest, ChargerReportedAfterASecondAndAtEveryChange) {
  // Set before the element exists, so that the result does not depend on the battery of the
  // machine running the test.
  input->SetBatteryOverride(eng::BatteryStatus::Discharging);
  bb::PZG_Base* e = Element("Phone");
  Add<bb::PZG__Component_BatteryState>(e, GameState::Tap);
  KindCounter* right = Count(e, GameState::OnRight);
  KindCounter* wrong = Count(e, GameState::OnWrong);
  e->OnTapCallBack(nullptr);
  Frames(53);  // 0.88 s
  EXPECT_EQ(wrong->count, 0);
  // 53 frames at 60 a second are 0.88 s and 57 are 0.95 s, so the first check falls between the
  // two.
  Frames(4);
  EXPECT_EQ(wrong->count, 1) << "the first check always reports";
  Frames(30);
  EXPECT_EQ(wrong->count, 1);
  // The comma keeps both calls in the loop body, giving each status two frames. Only moving on or
  // off the charger is reported, so four statuses in a row make one OnRight.
  for (auto status : {eng::BatteryStatus::Charging, eng::BatteryStatus::Full,
                      eng::BatteryStatus::NotCharging, eng::BatteryStatus::Unknown})
    input->SetBatteryOverride(status), Frames(2);
  EXPECT_EQ(right->count, 1) << "every status but discharging is on the charger";
  input->SetBatteryOverride(eng::BatteryStatus::Discharging);
  Frames(2);
  // One from the first check and one from coming off the charger again.
  EXPECT_EQ(wrong->count, 2);
}

TEST_F(MotionTest, PinchAndSpreadFingersAreRecognised) {
  bb::PZG_Base* e = Element("Photo");
  Add<bb::PZG__Component_OnScale>(e, GameState::Tap);
  auto* spread = Add<bb::PZG__Component_TwoFingers>(e, GameState::Tap);
  spread->autoEndDistance = 2;
  spread->judgeType = bb::TwoJudgeType::XDis;
  KindCounter* calls = Count(e, GameState::OnCall);
  // The fingers are down before the tap, so the starting distance is 1. They stay on one
  // horizontal line, which makes the x distance that XDis judges the full distance.
  input->SimulateTouches({Screen(-0.5f, 0), Screen(0.5f, 0)});
  Frames(1);
  e->OnTapCallBack(nullptr);
  input->SimulateTouches({Screen(-0.7f, 0), Screen(0.7f, 0)});
  Frames(1);
  EXPECT_EQ(calls->count, 0) << "0.4 farther apart; a pinch needs more than 0.5";
  input->SimulateTouches({Screen(-0.8f, 0), Screen(0.8f, 0)});
  Frames(1);
  EXPECT_EQ(calls->count, 1);
  EXPECT_EQ(e->gameState, GameState::Start) << "spread only 0.6 across";
  // The distance is now 3.2, which is 2.2 more than at the start and past the autoEndDistance of
  // 2; at 1.6 it was only 0.6 more.
  input->SimulateTouches({Screen(-1.6f, 0), Screen(1.6f, 0)});
  Frames(1);
  EXPECT_EQ(e->gameState, GameState::End) << "spread 2.2 across";
  EXPECT_EQ(calls->count, 2);
}

TEST_F(MotionTest, OnDragCallsWhileThePointerComesCloser) {
  bb::PZG_Base* e = Element("Leash");
  auto* toward = Add<bb::PZG__Component_OnDrag>(e, GameState::Tap);
  toward->dragDir = world.CreateNode("Door");
  toward->dragDir->SetPosition({4, 0, 0});
  toward->moveDis = 1;
  KindCounter* calls = Count(e, GameState::OnCall);
  // The press is 5 from the door. At 0 the pointer is 1 closer, which does not exceed moveDis; at
  // 1 and 1.5 it is 2 and 2.5 closer, and each frame calls. The last move alone is just 0.5, so it
  // is the total approach that counts.
  Press(-1, 0);
  e->OnTapCallBack(nullptr);
  MoveTo(0, 0);
  EXPECT_EQ(calls->count, 0);
  MoveTo(1, 0);
  MoveTo(1.5f, 0);
  EXPECT_EQ(calls->count, 2);
  Release();
  // Closer to the door than ever, so only the release can explain the missing call.
  MoveTo(3, 0);
  EXPECT_EQ(calls->count, 2) << "ended with the release";
}

}  // namespace bbtest
