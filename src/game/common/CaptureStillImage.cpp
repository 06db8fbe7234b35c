/*
 * Takes a still by borrowing the component's own camera for one off-screen render. Start creates
 * the target and hooks the camera's post-render event; Capture raises a flag, reframes the camera
 * and renders, and the hook reads the pixels back and hands them to the callback. Start must
 * therefore run before Capture, which returns without a picture when the camera or target is
 * absent.
 */
#include "game/common/CaptureStillImage.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"

namespace bb {

ENG_REGISTER(CaptureStillImage) {
  t.Field("frameSize", &CaptureStillImage::frameSize)
      .Field("frameCentre", &CaptureStillImage::frameCentre);
}

void CaptureStillImage::Start() {
  captureCamera_ = eng::Ref<eng::Camera>(GetComponent<eng::Camera>());
  // 512 / 1.2155173 is about 421.2, cut to 421 rows.
  height_ = static_cast<int>(static_cast<float>(width_) / aspectRatio_);
  myTexture_ = std::make_shared<eng::RenderTarget>(width_, height_, true);
  if (captureCamera_) {
    hook_ = captureCamera_->AddPostRender(
        eng::WhileAlive(this, [](CaptureStillImage* self, eng::Camera&, eng::RenderTarget& rt) {
          // Other renders of this camera reach the hook too; only one begun by Capture is read
          // back.
          if (!self->captureStillImage_) return;
          eng::Image image = self->GetRTPixels(rt);
          // Lowered before the callback, so a render the callback causes is not captured again.
          self->captureStillImage_ = false;
          if (self->callback) self->callback(image);
        }));
  }
}

void CaptureStillImage::OnDestroy() {
  if (captureCamera_ && hook_) captureCamera_->RemovePostRender(hook_);
}

void CaptureStillImage::Capture() {
  eng::Camera* cam = captureCamera_.get();
  if (!cam || !myTexture_) return;
  float aspect = cam->aspect;
  float size = cam->orthographicSize;
  eng::Color background = cam->backgroundColor;
  cam->aspect = aspectRatio_;
  cam->orthographicSize = frameSize;
  cam->node()->SetPosition({frameCentre.x, frameCentre.y, -10});
  cam->backgroundColor = eng::Color::Clear();
  captureStillImage_ = true;
  cam->targetTexture = myTexture_;
  cam->Render();
  // Back to the fixed framing of the makeup view, not the remembered position.
  cam->node()->SetPosition({0, 0, -10});
  cam->aspect = aspect;
  cam->orthographicSize = size;
  cam->backgroundColor = background;
  cam->targetTexture = nullptr;
  captureStillImage_ = false;
}

eng::Image CaptureStillImage::GetRTPixels(eng::RenderTarget& target) const {
  int w = std::min(width_, target.width()), h = std::min(height_, target.height());
  eng::Image image = target.ReadPixels(0, 0, w, h);
  // A smaller target still yields a full-size image, with the pixels read placed from (0, 0).
  if (image.width() != width_ || image.height() != height_) {
    eng::Image full(width_, height_);
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        full.Set(x, y, image.At(x, y));
    return full;
  }
  return image;
}

}  // namespace bb
