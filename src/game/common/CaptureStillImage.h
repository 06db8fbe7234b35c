// Photographs the face: on Capture the main camera renders once into a fixed 512 x 421 target
// framed on the character, and the pixels read back reach the callback before Capture returns.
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
