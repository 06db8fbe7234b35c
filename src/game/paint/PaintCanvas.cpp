#include "game/paint/PaintCanvas.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/Sprite.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "game/common/ResMgr.h"

namespace bb {

namespace {

constexpr float kPixelsPerUnit = 100;
constexpr size_t kSampleStride = 5;
constexpr uint8_t kReferenceMinAlpha = 90;
constexpr uint8_t kPaintedMinAlpha = 11;

// Every canvas draws with its own copies of the scene's shared materials.
eng::MaterialPtr OwnCopy(const eng::MaterialPtr& shared) {
  return shared ? shared->Clone() : std::make_shared<eng::Material>();
}

eng::QuadBatch& StampBatch() {
  static eng::QuadBatch batch;
  return batch;
}

}  // namespace

int PaintCanvas::stampDrawCalls() {
  return StampBatch().drawCalls();
}

std::shared_ptr<eng::RenderTarget> PaintCanvas::NewRenderTexture(int w, int h) {
  auto rt = std::make_shared<eng::RenderTarget>(std::max(w, 1), std::max(h, 1), false);
  rt->Clear(eng::Color{0, 0, 0, 0});
  return rt;
}

std::shared_ptr<eng::Texture> PaintCanvas::ToTexture2D(const eng::RenderTarget& rTex) {
  eng::Image img = rTex.ReadPixels();
  // A colour-only copy: alpha is dropped, so it reads as opaque.
  for (eng::Pixel& p : img.pixels())
    p.a = 255;
  return std::make_shared<eng::Texture>(std::move(img), eng::FilterMode::Point);
}

void PaintCanvas::InitPaint(eng::SpriteRenderer* layer) {
  lastPercent_ = 0;
  if (layer) targetRenderer = layer;
  eng::SpriteRenderer* sr = targetRenderer.get();
  if (!sr || !sr->sprite || !sr->sprite->texture) {
    eng::LogWarning("paint canvas: no layer with a sprite to paint on '",
                    node() ? node()->name() : std::string(), "'");
    canPaint = false;
    return;
  }
  const auto& tex = sr->sprite->texture;
  mMat = OwnCopy(ResMgr::SpriteMask());
  mMat->SetInt("_MaskReverse", static_cast<int>(drawMode));
  sr->SetMaterial(mMat);

  targetRenderTexture.reset();
  targetRenderTexture = NewRenderTexture(tex->width(), tex->height());
  if (!targetRenderTexture->valid())
    eng::LogWarning("paint canvas: no mask for '", sr->node()->name(),
                    "' (no graphics context or too large); painting shows nothing");
  mMat->SetTexture("_MainTex", tex);
  mMat->SetTexture("_MaskTex", targetRenderTexture->texture());
  sr->node()->SetActive(true);

  mPenMat = OwnCopy(ResMgr::BrushMat());
  SetReference(ToTexture2D(*targetRenderTexture)->image().pixels());

  dressRoot = sr->node();
  canPaint = true;
}

void PaintCanvas::SetReference(std::vector<eng::Pixel> reference) {
  orig_Colors = std::move(reference);
  allSamplesQualify_ = true;
  for (size_t i = 0; i < orig_Colors.size() && allSamplesQualify_; ++i)
    allSamplesQualify_ = orig_Colors[i].a >= kReferenceMinAlpha;
}

void PaintCanvas::PaintAt(eng::Vec3 world) {
  if (!canPaint) return;
  eng::Node* root = dressRoot.get();
  if (!root || !targetRenderTexture) return;
  if (!brushTex) {
    if (!warnedNoBrush_)
      eng::LogWarning("paint canvas: no brush texture on '", node()->name(), "'");
    warnedNoBrush_ = true;
    return;
  }
  CopyTexture(*targetRenderTexture, *brushTex, brushSize, root->InverseTransformPoint(world),
              alphaValue);
}

void PaintCanvas::CopyTexture(eng::RenderTarget& renderTexture, const eng::Texture& source,
                              eng::Vec2 sz, eng::Vec3 penpos, float alpha) {
  if (!mPenMat) mPenMat = OwnCopy(ResMgr::BrushMat());
  const float w = static_cast<float>(renderTexture.width());
  const float h = static_cast<float>(renderTexture.height());
  // The stamp's top-left corner sits at the pen position; mask pixels run top-down.
  eng::Rect r{penpos.x * kPixelsPerUnit + w * 0.5f, h * 0.5f - penpos.y * kPixelsPerUnit,
              sz.x * static_cast<float>(source.width()),
              sz.y * static_cast<float>(source.height())};
  mPenMat->SetFloat("_Alpha", alpha);

  eng::ScopedTarget scope(&renderTexture);
  eng::QuadBatch& batch = StampBatch();
  batch.Begin(eng::Mat4::Ortho(0, w, 0, h), renderTexture.width(), renderTexture.height());
  const eng::Pixel white{255, 255, 255, 255};
  const eng::Vertex v[4] = {{{r.x, r.yMax()}, {0, 1}, white},
                            {{r.xMax(), r.yMax()}, {1, 1}, white},
                            {{r.xMax(), r.y}, {1, 0}, white},
                            {{r.x, r.y}, {0, 0}, white}};
  batch.DrawQuads(v, 1, &source, mPenMat.get());
  batch.End();
}

float PaintCanvas::GetPaintPercent() {
  lastPercent_ = MeasureCoverage();
  return lastPercent_;
}

float PaintCanvas::MeasureCoverage() {
  eng::RenderTarget* rt = targetRenderTexture.get();
  if (!rt || !rt->valid() || orig_Colors.empty()) return 0;
  const size_t n = static_cast<size_t>(rt->width()) * rt->height();
  cur_colors.resize(n);
  rt->ReadPixelsInto(cur_colors.data(), 0, 0, rt->width(), rt->height());

  size_t total = 0, unpainted = 0;
  if (allSamplesQualify_) {
    for (size_t i = 0; i < n; i += kSampleStride)
      unpainted += cur_colors[i].a < kPaintedMinAlpha;
    total = (n + kSampleStride - 1) / kSampleStride;
  } else {
    const size_t step = (orig_Colors.size() / n) * kSampleStride;
    for (size_t i = 0; i < n; i += kSampleStride) {
      if (orig_Colors[(i / kSampleStride) * step].a < kReferenceMinAlpha) continue;
      ++total;
      unpainted += cur_colors[i].a < kPaintedMinAlpha;
    }
  }
  // Without a single reference sample the share is undefined; it counts as nothing painted, so
  // such a canvas never wins instead of comparing "not a number".
  if (total == 0) return 0;
  // In double, then rounded once: exactly the threshold's share must not creep above it.
  return static_cast<float>(1.0 - static_cast<double>(unpainted) / static_cast<double>(total));
}

bool PaintCanvas::JudgeWin() {
  const float p = GetPaintPercent();
  eng::Log("painted share ", p, " of ", finishPercent, " needed");
  if (!(p > finishPercent)) return false;
  eng::Log("painted area covered");
  canPaint = false;
  ClearRenderTexture();
  return true;
}

void PaintCanvas::ClearRenderTexture() {
  if (!targetRenderTexture) return;
  const float a = drawMode == DrawMode::Draw ? 1.0f : 0.0f;
  targetRenderTexture->Clear(eng::Color{0.5f, 0.5f, 0.5f, a});
}

ENG_REGISTER(PaintCanvas) {
  t.Field("brushSize", &PaintCanvas::brushSize)
      .Field("brushOffset", &PaintCanvas::brushOffset)
      .Field("finishPercent", &PaintCanvas::finishPercent)
      .Field("canPaint", &PaintCanvas::canPaint)
      .Field("targetRenderer", &PaintCanvas::targetRenderer)
      .Field("brushTex", &PaintCanvas::brushTex)
      .Field("drawMode", &PaintCanvas::drawMode)
      .Field("alphaValue", &PaintCanvas::alphaValue)
      .Method("ClearRenderTexture", &PaintCanvas::ClearRenderTexture);
}

}  // namespace bb
