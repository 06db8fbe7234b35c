// The desktop stand-ins for the phone's senses, fed by keys, the mouse and the wheel as a player
// uses them: a held arrow key leans the phone and letting go brings it back to its resting pose,
// S shakes, C plugs and unplugs the charger, a quick back-and-forth with the secondary button
// held shakes (a slow or short one does not), and Ctrl + wheel pinches two fingers apart.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/World.h"

namespace eng::test {
namespace {

class StandIn : public ::testing::Test {
 protected:
  void SetUp() override { world.MakeCurrent(); }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i)
      world.Step(1.0 / 60);
  }
  bool Shaking() const { return input.acceleration().Length() > 1.5f; }
  World world;
  Input input{world};
};

TEST_F(StandIn, HeldArrowLeansAndLettingGoRestsAgain) {
  input.SimulateTilt(Tilt::Flat);
  Frames();
  struct Step {
    const char* key;
    bool down;
    Tilt pose;
  } steps[] = {{"left", true, Tilt::Left},   {"down", true, Tilt::Down},
               {"down", false, Tilt::Left},  {"left", false, Tilt::Flat},
               {"right", true, Tilt::Right}, {"right", false, Tilt::Flat}};
  for (const Step& s : steps) {
    s.down ? input.SimulateKeyDown(s.key) : input.SimulateKeyUp(s.key);
    Frames();
    Quat q = input.gyroAttitude(), want = Input::PoseAttitude(s.pose);
    EXPECT_TRUE(q.x == want.x && q.y == want.y && q.z == want.z && q.w == want.w)
        << s.key << s.down;
    EXPECT_EQ(input.acceleration(), Input::PoseAcceleration(s.pose)) << s.key << s.down;
  }
}

TEST_F(StandIn, ControllerStickLeansThePhoneAndCentredItRests) {
  auto axis = [this](SDL_GameControllerAxis a, int value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = static_cast<Uint8>(a);
    e.caxis.value = static_cast<Sint16>(value);
    input.HandleEvent(e);
    Frames();
  };
  axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
  EXPECT_EQ(input.acceleration(), Input::PoseAcceleration(Tilt::Left));
  axis(SDL_CONTROLLER_AXIS_LEFTX, 8000);  // inside the dead zone
  EXPECT_EQ(input.acceleration(), Input::PoseAcceleration(Tilt::Up));
  axis(SDL_CONTROLLER_AXIS_LEFTY, 30000);
  EXPECT_EQ(input.acceleration(), Input::PoseAcceleration(Tilt::Down));
  axis(SDL_CONTROLLER_AXIS_LEFTY, 0);
  EXPECT_EQ(input.acceleration(), Input::PoseAcceleration(Tilt::Up));
}

TEST_F(StandIn, KeysShakeAndSwitchTheCharger) {
  input.SetBatteryOverride(BatteryStatus::Discharging);
  input.SimulateKeyDown("s");
  Frames();
  EXPECT_TRUE(Shaking());
  input.SimulateKeyUp("s");
  Frames(20);
  EXPECT_FALSE(Shaking());
  input.SimulateKeyDown("c");
  Frames();
  EXPECT_TRUE(input.charging());
  input.SimulateKeyUp("c");
  input.SimulateKeyDown("c");
  Frames();
  EXPECT_FALSE(input.charging());
}

TEST_F(StandIn, QuickBackAndForthWithTheSecondaryButtonShakes) {
  struct Case {
    int button;
    float stroke;
    bool shakes;
  } cases[] = {{Input::kSecondary, 80, true},
               {Input::kPrimary, 80, false},
               {Input::kSecondary, 10, false}};  // too short a stroke
  for (const Case& c : cases) {
    Frames(20);
    input.SimulatePress({200, 400}, c.button);
    Frames();
    bool shook = false;
    for (int i = 0; i < 8; ++i) {
      input.SimulateMove({200 + (i % 2 ? 0 : c.stroke), 400});
      Frames();
      shook = shook || Shaking();
    }
    input.SimulateRelease();
    Frames();
    EXPECT_EQ(shook, c.shakes) << c.button << " " << c.stroke;
  }
}

TEST_F(StandIn, CtrlWheelPinchesTwoFingersApartAndLiftsThem) {
  input.SimulateMove({270, 480});
  Frames();
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = 2;
  input.HandleEvent(e);
  Frames();
  EXPECT_EQ(input.touchCount(), 0) << "the wheel alone scrolls";
  SDL_SetModState(KMOD_LCTRL);
  input.HandleEvent(e);
  Frames();
  ASSERT_EQ(input.touchCount(), 2);
  float first = input.GetTouch(1).position.x - input.GetTouch(0).position.x;
  input.HandleEvent(e);
  Frames();
  EXPECT_NEAR(input.GetTouch(1).position.x - input.GetTouch(0).position.x, first + 48, 1e-3);
  SDL_SetModState(KMOD_NONE);
  Frames(31);
  EXPECT_EQ(input.touchCount(), 0);
}

}  // namespace
}  // namespace eng::test
