/*
 * Offscreen drawing surfaces: a framebuffer that renders into a texture, with an optional depth
 * and stencil buffer. One file-wide pointer tracks the active target; binding sets it, and a scope
 * object saves it and puts it back, so scopes can nest. Clearing goes through such a scope, while
 * reading pixels and construction save and restore the GL framebuffer binding directly. A zero
 * framebuffer name marks a target without GL storage, on which clears and reads return early.
 */
#include "engine/render/RenderTarget.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/Graphics.h"

namespace eng {
namespace {
// Not owned; the destructor resets it when the active target dies, so it does not dangle.
RenderTarget* gActive = nullptr;
}

// Sizes are clamped before anything is allocated: 0 becomes 1 and 10000 becomes 8192, so width_
// and height_ may differ from the request.
RenderTarget::RenderTarget(int width, int height, bool depthStencil, FilterMode filter)
    : width_(std::clamp(width, 1, 8192)), height_(std::clamp(height, 1, 8192)) {
  texture_ = std::make_shared<Texture>(width_, height_, TextureFormat::RGBA8, filter);
  if (width != width_ || height != height_)
    LogWarning("render target: size ", width, " x ", height, " clamped to ", width_, " x ",
               height_);
  if (!Graphics::Ready()) {
    LogWarning("render target: no graphics context; drawing into it does nothing");
    return;
  }
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glGenFramebuffers(1, &fbo_);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_->glName(),
                         0);
  if (depthStencil) {
    glGenRenderbuffers(1, &depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    // One packed renderbuffer holds both depth and stencil, which is why the same name is attached
    // twice below.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8_OES, width_, height_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth_);
  }
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    LogWarning("render target: incomplete framebuffer ", width_, " x ", height_);
    glDeleteFramebuffers(1, &fbo_);
    fbo_ = 0;
  } else {
    glViewport(0, 0, width_, height_);
    glClearColor(0, 0, 0, 0);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | (depthStencil ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0));
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
  // The viewport is not part of the framebuffer binding, so restoring the binding alone would
  // leave the active target drawing with this one's size.
  if (gActive) glViewport(0, 0, gActive->width_, gActive->height_);
}

RenderTarget::~RenderTarget() {
  // Comes before the context check so that the pointer is reset even when there is no GL to clean
  // up.
  if (gActive == this) gActive = nullptr;
  if (!Graphics::Ready()) return;
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
}

void RenderTarget::Bind() {
  gActive = this;
  if (!fbo_) return;
  // Whatever is bound for drawing may change: frames that show this target see a new version.
  texture_->MarkChanged();
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  glViewport(0, 0, width_, height_);
}

void RenderTarget::Unbind() {
  gActive = nullptr;
  if (Graphics::Ready()) glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

RenderTarget* RenderTarget::Active() {
  return gActive;
}

void RenderTarget::Clear(const Color& c, const std::optional<Rect>& within) {
  if (!fbo_) return;
  ScopedTarget scope(this);
  if (within) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(GLint(std::floor(within->x)), GLint(std::floor(within->y)),
              GLsizei(std::max(0.0f, std::ceil(within->w))),
              GLsizei(std::max(0.0f, std::ceil(within->h))));
  } else {
    glDisable(GL_SCISSOR_TEST);
  }
  // glClear obeys the write masks, so a mask left by an earlier draw would keep channels or
  // stencil bits from being cleared.
  glColorMask(1, 1, 1, 1);
  glStencilMask(0xff);
  glDepthMask(GL_TRUE);
  glClearColor(c.r, c.g, c.b, c.a);
  glClearStencil(0);
  glClear(GL_COLOR_BUFFER_BIT | (depth_ ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0));
  glDisable(GL_SCISSOR_TEST);
}

Image RenderTarget::ReadPixels() const {
  return ReadPixels(0, 0, width_, height_);
}

Image RenderTarget::ReadPixels(int x, int y, int w, int h) const {
  Image img(std::max(0, w), std::max(0, h));
  if (!img.empty()) ReadPixelsInto(img.data(), x, y, w, h);
  return img;
}

void RenderTarget::ReadPixelsInto(Pixel* out, int x, int y, int w, int h) const {
  if (!fbo_ || !out || w <= 0 || h <= 0) return;
  if (x < 0 || y < 0 || x + w > width_ || y + h > height_) {
    // Out-of-range parts of the rectangle read as transparent black, as glReadPixels leaves them.
    std::fill(out, out + static_cast<size_t>(w) * h, Pixel{});
    // The full-size read passes the range check, so the recursion is one level deep. With a width
    // of 100, x = 90 and w = 20, output columns 0 to 9 come from columns 90 to 99.
    Image whole(width_, height_);
    ReadPixelsInto(whole.data(), 0, 0, width_, height_);
    for (int row = 0; row < h; ++row)
      for (int col = 0; col < w; ++col)
        out[row * w + col] = whole.At(x + col, y + row);
    return;
  }
  GLint previous = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
  // Rows must be packed without gaps to match w pixels per row in out; an alignment of 8 would pad
  // rows of odd width.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // Row 0 of the target's memory is its top row, so no flip is needed.
  glReadPixels(x, y, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out);
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

ScopedTarget::ScopedTarget(RenderTarget* target) : previous_(RenderTarget::Active()) {
  if (target)
    target->Bind();
  else
    RenderTarget::Unbind();
}

// Rebinding also restores the previous target's viewport and marks its texture changed again. That
// target must still exist when the scope ends.
ScopedTarget::~ScopedTarget() {
  if (previous_)
    previous_->Bind();
  else
    RenderTarget::Unbind();
}

}  // namespace eng
