// Input: one pointer (mouse or first finger) with a primary and a secondary button, a touch list
// for two fingers, keyboard keys, the accelerometer and the gyroscope's attitude, and the battery.
//
// Events arrive between frames (SDL events in a window, Simulate* calls from scripts and tests)
// and are queued; the input phase at the start of each frame applies them, so "down", "held" and
// "up" are the same for every reader in that frame. Pointer positions are screen points of the
// game view: pixels, origin at the bottom-left, y up (the space of Camera::ScreenToWorld and of
// the UI).
//
// Without sensors (desktop, headless) the attitude and acceleration come from a stand-in, fed
// alike by the keyboard, a game controller, the mouse and input scripts:
// - the poses of Tilt: SimulateTilt (script "tilt", Alt + arrow keys, Alt + F) sets the resting
//   pose; while an arrow key is held (or the controller's left stick is pushed) the phone leans
//   that way and comes back to the resting pose when it is let go;
// - a shake that swings the acceleration for a few frames: SimulateShake (script "shake"), the S
//   key, or a quick back-and-forth of the mouse with the secondary button held;
// - a pinch: Ctrl + mouse wheel puts two fingers down around the pointer and moves them apart or
//   together; they lift half a second after the wheel stops;
// - the charger: the C key plugs or unplugs it (over what the platform reports).
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/World.h"

union SDL_Event;
struct _SDL_Sensor;

namespace eng {

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
  int fingerId = 0;
  Vec2 position;  // screen points
  Vec2 deltaPosition;
  TouchPhase phase = TouchPhase::Began;
};

// Anything but Discharging counts as on the charger for the game.
enum class BatteryStatus { Unknown, Discharging, Charging, NotCharging, Full };

enum class Tilt { Up, Down, Left, Right, Flat };

class Input : public WorldSystem {
 public:
  static constexpr int kPrimary = 0;
  static constexpr int kSecondary = 1;
  static constexpr int kButtons = 2;

  // Joins the world's systems; leaves them when destroyed.
  explicit Input(World& world);
  ~Input() override;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;

  World& world() const { return world_; }

  // ---- pointer (state of the current frame) -------------------------------------------------
  Vec2 pointerPosition() const { return position_; }
  Vec2 pointerDelta() const { return position_ - lastPosition_; }
  // Where the button went down in this frame (the pointer may have moved on within the frame).
  Vec2 pressPosition(int button = kPrimary) const;
  bool GetButtonDown(int button = kPrimary) const { return Valid(button) && down_[button]; }
  bool GetButton(int button = kPrimary) const { return Valid(button) && held_[button]; }
  bool GetButtonUp(int button = kPrimary) const { return Valid(button) && up_[button]; }

  // ---- touches ----------------------------------------------------------------------------
  int touchCount() const { return static_cast<int>(touches_.size()); }
  const std::vector<Touch>& touches() const { return touches_; }
  Touch GetTouch(int index) const;

  // ---- keys (lower-case SDL key names: "g", "escape", "space", "left") ----------------------
  bool GetKeyDown(std::string_view key) const;
  bool GetKey(std::string_view key) const;
  bool GetKeyUp(std::string_view key) const;

  // ---- device -----------------------------------------------------------------------------
  // In g, device axes (x right, y up the screen, z out of the screen); about (0, 0, -1) lying flat.
  Vec3 acceleration() const { return acceleration_; }
  // The device's orientation in the sensor's reference frame.
  Quat gyroAttitude() const { return attitude_; }
  bool gyroEnabled() const { return gyroEnabled_; }
  void SetGyroEnabled(bool on);
  BatteryStatus batteryStatus() const;
  bool charging() const { return batteryStatus() != BatteryStatus::Discharging; }

  // ---- feeding ----------------------------------------------------------------------------
  // Window mode: turns an SDL event into queued input. Window coordinates go through
  // windowToScreen (set by the app to its letter-box mapping; by default the y axis is flipped
  // with the screen height).
  void HandleEvent(const SDL_Event& event);
  std::function<Vec2(Vec2 window)> windowToScreen;
  Vec2 WindowToScreen(Vec2 window) const;
  // Real sensors and the power state through SDL (window mode); headless runs keep the stand-in.
  void UseDeviceSensors(bool on);

  // Simulated input, in screen points; applied at the next frame's input phase.
  void SimulateMove(Vec2 screen);
  void SimulatePress(Vec2 screen, int button = kPrimary);
  void SimulatePress(float x, float y, int button = kPrimary) { SimulatePress({x, y}, button); }
  // Releases one button, or every held one when button is -1.
  void SimulateRelease(int button = -1);
  void SimulateKeyDown(std::string key);
  void SimulateKeyUp(std::string key);
  // Two (or more) fingers down at these points; an empty list lifts them.
  void SimulateTouches(std::vector<Vec2> points);
  void SimulateTilt(Tilt pose);
  void SimulateShake();
  // Overrides the battery reading (nullopt returns to the device's).
  void SetBatteryOverride(std::optional<BatteryStatus> status);

  // The attitude and resting acceleration the stand-in uses for a pose.
  static Quat PoseAttitude(Tilt pose);
  static Vec3 PoseAcceleration(Tilt pose);

  void OnInput() override;

 private:
  struct Event {
    enum Kind { Move, Press, Release, KeyDown, KeyUp, Touches } kind;
    Event(Kind k, Vec2 p = {}, int b = 0, std::string name = {})
        : kind(k), pos(p), button(b), key(std::move(name)) {}
    Vec2 pos;
    int button = 0;
    std::string key;
    std::vector<Vec2> points;
  };
  static bool Valid(int b) { return b >= 0 && b < kButtons; }
  void Apply(const Event& e);
  void ApplyTouches(const std::vector<Vec2>& points);
  void UpdateDevice();
  void ReadSensors();
  void OpenSensors();
  void CloseSensors();
  void HandleStandInKeys(const std::string& key, bool alt);
  // Held arrow keys and the controller stick lean the phone; let go, it rests again.
  void ApplyLean(const Event& e);
  void LeanFromStick(float x, float y);
  void UpdateLean();
  void TrackMouseShake(Vec2 to);
  void WheelPinch(float steps);
  void OpenControllers();

  World& world_;
  std::vector<Event> queue_;
  Vec2 position_, lastPosition_;
  std::array<bool, kButtons> down_{}, held_{}, up_{};
  std::array<Vec2, kButtons> pressPos_{};
  std::vector<Touch> touches_;
  std::vector<int> fingerIds_;  // SDL finger ids of the real touches, in touch order
  std::set<std::string, std::less<>> keysHeld_, keysDown_, keysUp_;

  Tilt pose_ = Tilt::Up;
  Tilt restPose_ = Tilt::Up;
  std::vector<std::string> leanKeys_;  // held arrow keys, the latest last
  std::optional<Tilt> stickLean_;
  Vec2 stick_;  // the left stick, -1..1 each way (y grows downward)
  // The mouse shake: horizontal travel in the current direction and the frames of the recent
  // turns of direction.
  float shakeTravel_ = 0;
  int shakeDirection_ = 0;
  std::vector<int64_t> shakeTurns_;
  // The wheel pinch: the fingers' distance apart (screen points) and the frames until they lift.
  float pinchSpread_ = 0;
  int pinchFrames_ = 0;
  bool controllersOpen_ = false;
  Vec3 acceleration_;
  Quat attitude_;
  bool gyroEnabled_ = false;
  int shakeFrames_ = 0;
  std::optional<BatteryStatus> batteryOverride_;
  bool deviceSensors_ = false;
  _SDL_Sensor* accelSensor_ = nullptr;
  _SDL_Sensor* gyroSensor_ = nullptr;
  bool sensorAttitude_ = false;
  mutable int64_t powerFrame_ = -1;  // the battery is polled at most once a second
  mutable BatteryStatus power_ =
      BatteryStatus::Unknown;  // the attitude integrates a real gyroscope
};

}  // namespace eng
