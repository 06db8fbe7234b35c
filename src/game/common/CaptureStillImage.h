// Photographs the face: on Capture the main camera renders once into a fixed 512 x 421 target
// framed on the character, and the pixels read back reach the callback before Capture returns.
// The framing (the camera's orthographic size and centre for the photo) is a scene setting, so
// the photo can sit on the face and shoulders of the characters' art.
#pragma once

#include <functional>
#include <memory>

#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTarget.h"
#include "engine/scene/Component.h"

namespace bb {

class CaptureStillImage : public eng::Component {
 public:
  std::function<void(const eng::Image&)> callback;
  float frameSize = 7.5f;             // orthographic size of the photo (half its height, units)
  eng::Vec3 frameCentre{0, 1.4f, 0};  // the world point at the photo's centre

  void Capture();
  eng::Image GetRTPixels(eng::RenderTarget& target) const;

  int width() const { return width_; }
  int height() const { return height_; }
  eng::RenderTarget* target() const { return myTexture_.get(); }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  bool captureStillImage_ = false;
  eng::Ref<eng::Camera> captureCamera_;
  int width_ = 512;
  int height_ = 512;
  std::shared_ptr<eng::RenderTarget> myTexture_;
  float aspectRatio_ = 1.2155173f;
  int hook_ = 0;
};

}  // namespace bb
