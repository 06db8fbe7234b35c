#include "engine/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>

#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace eng {

namespace {

std::string Lower(std::string s) {
  // The cast to unsigned char matters, because std::tolower is undefined for negative char values.
  for (auto& ch : s)
    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

constexpr int kShakeFrames = 12;
constexpr float kShakeSwing = 2.0f;  // g, well past any shake threshold a game would pick
constexpr int kPowerPollFrames = 60;
constexpr float kStickLean = 0.5f;      // of the stick's full swing
constexpr float kShakeStroke = 30;      // screen points of travel before a turn counts
constexpr int kShakeTurns = 3;          // turns of direction that make a shake
constexpr int kShakeWindowFrames = 40;  // within this many frames
constexpr float kPinchStart = 160;      // screen points between the wheel-pinch fingers
constexpr float kPinchStep = 24;        // per wheel notch
constexpr int kPinchLiftFrames = 30;    // the fingers lift this long after the last notch

std::optional<Tilt> ArrowPose(std::string_view key) {
  if (key == "up") return Tilt::Up;
  if (key == "down") return Tilt::Down;
  if (key == "left") return Tilt::Left;
  if (key == "right") return Tilt::Right;
  return std::nullopt;
}

}  // namespace

Input::Input(World& world) : world_(world) {
  // The destructor calls RemoveSystem on this same world, so the world must outlive the Input.
  world_.AddSystem(this);
  // Seeding both values from the default pose gives sensible readings before the first OnInput.
  acceleration_ = PoseAcceleration(pose_);
  attitude_ = PoseAttitude(pose_);
}

Input::~Input() {
  CloseSensors();
  world_.RemoveSystem(this);
}

Vec2 Input::pressPosition(int button) const {
  // The stored point stays after its frame and changes only with the next accepted press. An
  // invalid button yields (0, 0).
  return Valid(button) ? pressPos_[button] : Vec2{};
}

Touch Input::GetTouch(int index) const {
  // An index out of range returns a default Touch, which has phase Began at (0, 0), so check
  // touchCount() first.
  if (index < 0 || index >= touchCount()) return {};
  return touches_[static_cast<size_t>(index)];
}

bool Input::GetKeyDown(std::string_view key) const {
  // Names are lowered both here and when queued, so "Escape" and "escape" find the same entry.
  return keysDown_.count(Lower(std::string(key))) > 0;
}
bool Input::GetKey(std::string_view key) const {
  return keysHeld_.count(Lower(std::string(key))) > 0;
}
bool Input::GetKeyUp(std::string_view key) const {
  return keysUp_.count(Lower(std::string(key))) > 0;
}

// ---- poses of the stand-in -------------------------------------------------------------------

// The attitudes a device reports held in each pose, for one fixed heading: upright is the flat
// pose turned a quarter about the device's x axis, the side poses roll the upright one about its
// screen normal.
Quat Input::PoseAttitude(Tilt pose) {
  // h is the sine and cosine of 45 degrees, the half angle of a quarter turn. Components are in x,
  // y, z, w order: Flat times a quarter turn about x, {h, 0, 0, h}, gives {0.5, -0.5, -0.5, 0.5},
  // the Up pose.
  constexpr float h = 0.70710678f;
  switch (pose) {
    case Tilt::Up:
      return {0.5f, -0.5f, -0.5f, 0.5f};
    case Tilt::Down:
      return {-0.5f, -0.5f, 0.5f, 0.5f};
    case Tilt::Left:
      return {0, -h, 0, h};
    case Tilt::Right:
      return {h, 0, -h, 0};
    case Tilt::Flat:
      return {0, 0, -h, h};
  }
  return {};
}

// Gravity as the accelerometer sees it at rest in each pose.
Vec3 Input::PoseAcceleration(Tilt pose) {
  switch (pose) {
    case Tilt::Up:
      return {0, -1, 0};
    case Tilt::Down:
      return {0, 1, 0};
    case Tilt::Left:
      return {-1, 0, 0};
    case Tilt::Right:
      return {1, 0, 0};
    case Tilt::Flat:
      return {0, 0, -1};
  }
  return {};
}

// ---- feeding --------------------------------------------------------------------------------

Vec2 Input::WindowToScreen(Vec2 window) const {
  if (windowToScreen) return windowToScreen(window);
  // Height used when the world has no Renderer. Window point (100, 60) then becomes (100, 900).
  float h = 960;
  if (auto* r = world_.system<Renderer>()) h = static_cast<float>(r->screenHeight());
  return {window.x, h - window.y};
}

void Input::SimulateMove(Vec2 screen) {
  queue_.push_back(Event(Event::Move, screen));
}

void Input::SimulatePress(Vec2 screen, int button) {
  // Bad buttons must stop here, because Apply indexes the button arrays without a check.
  if (!Valid(button)) return;
  queue_.push_back(Event(Event::Press, screen, button));
}

void Input::SimulateRelease(int button) {
  // A negative button queues a release for each one; Apply ignores those that are not held. A
  // button past the range matches nothing.
  for (int b = 0; b < kButtons; ++b)
    if (button < 0 || b == button) queue_.push_back(Event(Event::Release, {}, b));
}

void Input::SimulateKeyDown(std::string key) {
  queue_.push_back(Event(Event::KeyDown, {}, 0, Lower(std::move(key))));
}
void Input::SimulateKeyUp(std::string key) {
  queue_.push_back(Event(Event::KeyUp, {}, 0, Lower(std::move(key))));
}

void Input::SimulateTouches(std::vector<Vec2> points) {
  Event e(Event::Touches);
  e.points = std::move(points);
  queue_.push_back(std::move(e));
}

void Input::SimulateTilt(Tilt pose) {
  restPose_ = pose;
  UpdateLean();
}

void Input::UpdateLean() {
  Tilt pose = restPose_;
  if (stickLean_) pose = *stickLean_;
  if (!leanKeys_.empty()) pose = *ArrowPose(leanKeys_.back());
  pose_ = pose;
  if (!sensorAttitude_) attitude_ = PoseAttitude(pose);
}

void Input::ApplyLean(const Event& e) {
  if (!ArrowPose(e.key)) return;
  auto it = std::find(leanKeys_.begin(), leanKeys_.end(), e.key);
  if (it != leanKeys_.end()) leanKeys_.erase(it);
  if (e.kind == Event::KeyDown) leanKeys_.push_back(e.key);
  UpdateLean();
}

void Input::LeanFromStick(float x, float y) {
  // Stick y grows downward: pushed down turns the phone over, pushed up holds it upright.
  std::optional<Tilt> lean;
  if (x < -kStickLean) lean = Tilt::Left;
  if (x > kStickLean) lean = Tilt::Right;
  if (y > kStickLean && std::fabs(y) > std::fabs(x)) lean = Tilt::Down;
  if (y < -kStickLean && std::fabs(y) > std::fabs(x)) lean = Tilt::Up;
  stickLean_ = lean;
  UpdateLean();
}

void Input::TrackMouseShake(Vec2 to) {
  if (!held_[kSecondary]) {
    shakeTravel_ = 0;
    shakeDirection_ = 0;
    shakeTurns_.clear();
    return;
  }
  const float dx = to.x - position_.x;
  if (dx == 0) return;
  const int dir = dx > 0 ? 1 : -1;
  if (dir != shakeDirection_) {
    // A turn counts once the stroke before it was long enough.
    if (shakeDirection_ != 0 && shakeTravel_ >= kShakeStroke)
      shakeTurns_.push_back(world_.frameCount());
    shakeDirection_ = dir;
    shakeTravel_ = 0;
  }
  shakeTravel_ += std::fabs(dx);
  const int64_t now = world_.frameCount();
  std::erase_if(shakeTurns_, [now](int64_t f) { return now - f > kShakeWindowFrames; });
  if (static_cast<int>(shakeTurns_.size()) >= kShakeTurns) {
    SimulateShake();
    shakeTurns_.clear();
  }
}

void Input::WheelPinch(float steps) {
  if (!fingerIds_.empty()) return;  // real fingers are down
  if (pinchFrames_ == 0) pinchSpread_ = kPinchStart;
  pinchSpread_ = std::clamp(pinchSpread_ + steps * kPinchStep, 20.0f, 2000.0f);
  pinchFrames_ = kPinchLiftFrames;
  const Vec2 half{pinchSpread_ * 0.5f, 0};
  SimulateTouches({position_ - half, position_ + half});
}

void Input::OpenControllers() {
  if (controllersOpen_) return;
  controllersOpen_ = true;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
  for (int i = 0; i < SDL_NumJoysticks(); ++i)
    if (SDL_IsGameController(i)) SDL_GameControllerOpen(i);
}

void Input::SimulateShake() {
  // A second call restarts the count instead of adding to it.
  shakeFrames_ = kShakeFrames;
}

void Input::SetBatteryOverride(std::optional<BatteryStatus> status) {
  batteryOverride_ = status;
}

void Input::SetGyroEnabled(bool on) {
  gyroEnabled_ = on;
  // This call and UseDeviceSensors each test the other's flag, so they may come in either order
  // and the later one opens the sensors.
  if (on && deviceSensors_) OpenSensors();
}

void Input::UseDeviceSensors(bool on) {
  deviceSensors_ = on;
  if (on) OpenControllers();
  if (on && gyroEnabled_) OpenSensors();
  if (!on) CloseSensors();
}

void Input::HandleEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_MOUSEMOTION:
      queue_.push_back(Event(Event::Move, WindowToScreen({float(e.motion.x), float(e.motion.y)})));
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int b = e.button.button == SDL_BUTTON_LEFT    ? kPrimary
              : e.button.button == SDL_BUTTON_RIGHT ? kSecondary
                                                    : -1;
      if (b < 0) break;
      Vec2 p = WindowToScreen({float(e.button.x), float(e.button.y)});
      queue_.push_back(Event(Event::Move, p));
      queue_.push_back(Event(e.type == SDL_MOUSEBUTTONDOWN ? Event::Press : Event::Release, p, b));
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      if (e.key.repeat) break;
      std::string name = Lower(SDL_GetKeyName(e.key.keysym.sym));
      if (name.empty()) break;
      bool downEvent = e.type == SDL_KEYDOWN;
      if (downEvent) HandleStandInKeys(name, (e.key.keysym.mod & KMOD_ALT) != 0);
      queue_.push_back(Event(downEvent ? Event::KeyDown : Event::KeyUp, {}, 0, name));
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // Fingers are kept in touch order; the pointer itself follows SDL's mouse emulation.
      int w = 0, h = 0;
      if (SDL_Window* win = SDL_GetWindowFromID(e.tfinger.windowID)) SDL_GetWindowSize(win, &w, &h);
      Vec2 p = WindowToScreen({e.tfinger.x * float(w), e.tfinger.y * float(h)});
      int id = static_cast<int>(e.tfinger.fingerId);
      auto it = std::find(fingerIds_.begin(), fingerIds_.end(), id);
      std::vector<Vec2> points;
      for (auto& t : touches_)
        points.push_back(t.position);
      if (e.type == SDL_FINGERUP) {
        if (it != fingerIds_.end()) {
          points.erase(points.begin() + (it - fingerIds_.begin()));
          fingerIds_.erase(it);
        }
      } else if (it == fingerIds_.end()) {
        fingerIds_.push_back(id);
        points.push_back(p);
      } else {
        points[static_cast<size_t>(it - fingerIds_.begin())] = p;
      }
      if (points.size() > fingerIds_.size()) points.resize(fingerIds_.size());
      SimulateTouches(points);
      break;
    }
    case SDL_MOUSEWHEEL:
      if ((SDL_GetModState() & KMOD_CTRL) && e.wheel.y != 0)
        WheelPinch(static_cast<float>(e.wheel.y));
      break;
    case SDL_CONTROLLERDEVICEADDED:
      if (SDL_IsGameController(e.cdevice.which)) SDL_GameControllerOpen(e.cdevice.which);
      break;
    case SDL_CONTROLLERAXISMOTION: {
      const float v = static_cast<float>(e.caxis.value) / 32767.0f;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stick_.x = v;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stick_.y = v;
      if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
        LeanFromStick(stick_.x, stick_.y);
      break;
    }
    default:
      break;
  }
}

void Input::HandleStandInKeys(const std::string& key, bool alt) {
  if (!alt) return;
  if (key == "up")
    SimulateTilt(Tilt::Up);
  else if (key == "down")
    SimulateTilt(Tilt::Down);
  else if (key == "left")
    SimulateTilt(Tilt::Left);
  else if (key == "right")
    SimulateTilt(Tilt::Right);
  else if (key == "f")
    SimulateTilt(Tilt::Flat);
}

// ---- the frame ------------------------------------------------------------------------------

void Input::OnInput() {
  lastPosition_ = position_;
  down_.fill(false);
  up_.fill(false);
  keysDown_.clear();
  keysUp_.clear();
  for (auto& t : touches_) {
    t.deltaPosition = {};
    t.phase = TouchPhase::Stationary;
  }
  // Touches lifted last frame leave the list now.
  std::vector<Event> events;
  events.swap(queue_);
  for (auto& e : events)
    Apply(e);
  if (pinchFrames_ > 0 && --pinchFrames_ == 0) ApplyTouches({});
  UpdateDevice();
}

void Input::Apply(const Event& e) {
  switch (e.kind) {
    case Event::Move:
      TrackMouseShake(e.pos);
      position_ = e.pos;
      break;
    case Event::Press:
      position_ = e.pos;
      if (!held_[e.button]) {
        down_[e.button] = true;
        held_[e.button] = true;
        pressPos_[e.button] = e.pos;
      }
      break;
    case Event::Release:
      if (held_[e.button]) {
        held_[e.button] = false;
        up_[e.button] = true;
      }
      break;
    case Event::KeyDown:
      if (keysHeld_.insert(e.key).second) {
        keysDown_.insert(e.key);
        ApplyLean(e);
        if (e.key == "s") SimulateShake();
        if (e.key == "c")
          SetBatteryOverride(charging() ? BatteryStatus::Discharging : BatteryStatus::Charging);
      }
      break;
    case Event::KeyUp:
      if (keysHeld_.erase(e.key)) {
        keysUp_.insert(e.key);
        ApplyLean(e);
      }
      break;
    case Event::Touches:
      ApplyTouches(e.points);
      break;
  }
}

void Input::ApplyTouches(const std::vector<Vec2>& points) {
  std::vector<Touch> next;
  for (size_t i = 0; i < points.size(); ++i) {
    Touch t;
    t.fingerId = static_cast<int>(i);
    t.position = points[i];
    // Fingers are matched by list position. One going from (10, 10) to (13, 14) gets delta (3, 4)
    // and Moved; an index beyond the old list keeps the default Began and a zero delta.
    if (i < touches_.size()) {
      t.deltaPosition = points[i] - touches_[i].position;
      t.phase = t.deltaPosition == Vec2{} ? TouchPhase::Stationary : TouchPhase::Moved;
    }
    next.push_back(t);
  }
  touches_ = std::move(next);
}

void Input::UpdateDevice() {
  if (deviceSensors_) ReadSensors();
  Vec3 rest = PoseAcceleration(pose_);
  if (accelSensor_) return;  // the real reading stays
  acceleration_ = rest;
  // The count runs from 12 down to 1, starting with a positive swing. In the Up pose the readings
  // alternate between (2, -1, 0) and (-2, -1, 0).
  if (shakeFrames_ > 0) {
    // A swing left and right on alternate frames, as a hand shaking the phone produces.
    float swing = (shakeFrames_ % 2 == 0) ? kShakeSwing : -kShakeSwing;
    acceleration_ = rest + Vec3{swing, 0, 0};
    --shakeFrames_;
  }
}

BatteryStatus Input::batteryStatus() const {
  // The override wins even without device sensors. Without either the answer is Unknown, which
  // charging() treats as on the charger.
  if (batteryOverride_) return *batteryOverride_;
  if (!deviceSensors_) return BatteryStatus::Unknown;
  // Reading the power state touches the system; once a second is plenty for a charger cable.
  int64_t frame = world_.frameCount();
  // Polls on the first query, after 60 frames, or when the frame counter has gone backwards. After
  // a poll at frame 100, queries up to frame 159 return the cached value.
  if (powerFrame_ < 0 || frame - powerFrame_ >= kPowerPollFrames || frame < powerFrame_) {
    powerFrame_ = frame;
    switch (SDL_GetPowerInfo(nullptr, nullptr)) {
      case SDL_POWERSTATE_ON_BATTERY:
        power_ = BatteryStatus::Discharging;
        break;
      case SDL_POWERSTATE_CHARGING:
        power_ = BatteryStatus::Charging;
        break;
      case SDL_POWERSTATE_CHARGED:
        power_ = BatteryStatus::Full;
        break;
      // A machine without a battery also lands here.
      default:
        power_ = BatteryStatus::Unknown;
        break;
    }
  }
  return power_;
}

// ---- SDL sensors ----------------------------------------------------------------------------

void Input::OpenSensors() {
  if (accelSensor_ || gyroSensor_) return;
  if (SDL_InitSubSystem(SDL_INIT_SENSOR) != 0) return;
  for (int i = 0; i < SDL_NumSensors(); ++i) {
    SDL_SensorType type = SDL_SensorGetDeviceType(i);
    // The first sensor of each type wins; later ones are not opened.
    if (type == SDL_SENSOR_ACCEL && !accelSensor_) accelSensor_ = SDL_SensorOpen(i);
    if (type == SDL_SENSOR_GYRO && !gyroSensor_) gyroSensor_ = SDL_SensorOpen(i);
  }
  if (!accelSensor_ && !gyroSensor_) Log("input: no motion sensors; using the stand-in");
}

void Input::CloseSensors() {
  if (accelSensor_) SDL_SensorClose(accelSensor_);
  if (gyroSensor_) SDL_SensorClose(gyroSensor_);
  // Null pointers make a second close harmless and let UpdateDevice return to the pose's
  // acceleration.
  accelSensor_ = gyroSensor_ = nullptr;
}

void Input::ReadSensors() {
  if (!accelSensor_ && !gyroSensor_) return;
  SDL_SensorUpdate();
  float v[3];
  // A failed read keeps the previous acceleration. Lying flat, SDL reports about +9.81 on z, which
  // becomes -1 g.
  if (accelSensor_ && SDL_SensorGetData(accelSensor_, v, 3) == 0) {
    // SDL reports the reaction to gravity in m/s^2; the game reads gravity itself in g.
    acceleration_ = Vec3{v[0], v[1], v[2]} * (-1.0f / SDL_STANDARD_GRAVITY);
  }
  if (gyroSensor_ && gyroEnabled_ && SDL_SensorGetData(gyroSensor_, v, 3) == 0) {
    // The gyroscope gives angular speed (rad/s); integrate it into the attitude.
    float dt = world_.unscaledDeltaTime();
    Vec3 w{v[0], v[1], v[2]};
    // Unscaled time is used because the device turns in real time, whatever the game's time scale.
    // At 2 rad/s over 0.02 s the angle is 0.04 rad, about 2.3 degrees.
    float angle = w.Length() * dt;
    // With no rotation there is no axis to normalize, so the step is skipped.
    if (angle > 0) {
      Quat step = Quat::AngleAxis(angle * kRad2Deg, w.Normalized());
      // The step is multiplied on the right because the rates are measured about the device's own
      // axes.
      attitude_ = attitude_ * step;
      sensorAttitude_ = true;
    }
  }
}

}  // namespace eng
