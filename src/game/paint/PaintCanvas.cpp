#include "game/paint/PaintCanvas.h"

#include <algorithm>
#include <cmath>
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
constexpr int kMissingGrid = 8;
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
  afterStroke_.clear();
  beforeStroke_.clear();
  afterPercent_ = beforePercent_ = 0;
  canUndo_ = false;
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
  layerPicture_ = tex;
  mMat->SetTexture("_MaskTex", targetRenderTexture->texture());
  sr->node()->SetActive(true);

  mPenMat = OwnCopy(ResMgr::BrushMat());
  SetReference(ToTexture2D(*targetRenderTexture)->image().pixels());

  dressRoot = sr->node();
  canPaint = true;
}

void PaintCanvas::SetReference(std::vector<eng::Pixel> reference) {
  countedVersion_ = 0;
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
  // Whether the counts still describe the mask apart from the rows stamped since.
  const bool counted = &renderTexture == targetRenderTexture.get() && countedVersion_ != 0 &&
                       renderTexture.texture()->version() == countedVersion_;
  {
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
  if (!counted) return;
  // Rows the quad touches, with a row more on each side for the smooth sampling at its edges.
  const int top = std::clamp(static_cast<int>(std::floor(std::min(r.y, r.yMax()))) - 1, 0,
                             renderTexture.height());
  const int bottom = std::clamp(static_cast<int>(std::ceil(std::max(r.y, r.yMax()))) + 1, 0,
                                renderTexture.height());
  if (bottom > top) {
    if (dirtyBottom_ <= dirtyTop_) dirtyTop_ = top, dirtyBottom_ = bottom;
    dirtyTop_ = std::min(dirtyTop_, top), dirtyBottom_ = std::max(dirtyBottom_, bottom);
  }
  countedVersion_ = renderTexture.texture()->version();
}

float PaintCanvas::GetPaintPercent() {
  lastPercent_ = MeasureCoverage();
  return lastPercent_;
}

float PaintCanvas::MeasureCoverage() {
  eng::RenderTarget* rt = targetRenderTexture.get();
  if (!rt || !rt->valid() || orig_Colors.empty()) return 0;
  const int w = rt->width(), h = rt->height();
  const uint64_t version = rt->texture()->version();
  // Only the layer's own picture is there to paint: its clear surroundings never show as missing.
  const eng::Image* picture = layerPicture_ ? &layerPicture_->image() : nullptr;
  if (picture && (picture->width() != w || picture->height() != h)) picture = nullptr;
  const uint64_t pictureVersion = picture ? layerPicture_->version() : 0;
  if (countedVersion_ == 0 || version != countedVersion_ || rowSamples_.size() != size_t(h) ||
      pictureVersion != countedPictureVersion_) {
    rowSamples_.assign(size_t(h), 0);
    rowUnpainted_.assign(size_t(h), 0);
    rowCells_.assign(size_t(h) * kMissingGrid, RowCell{});
    dirtyTop_ = 0, dirtyBottom_ = h;
  }
  if (dirtyBottom_ > dirtyTop_) {
    cur_colors.resize(size_t(w) * size_t(h));
    rt->ReadPixelsInto(cur_colors.data() + size_t(dirtyTop_) * size_t(w), 0, dirtyTop_, w,
                       dirtyBottom_ - dirtyTop_);
    CountRows(dirtyTop_, dirtyBottom_, picture);
  }
  dirtyTop_ = dirtyBottom_ = 0;
  countedVersion_ = version;
  countedPictureVersion_ = pictureVersion;
  size_t total = 0, unpainted = 0;
  // The samples also count per cell of a coarse grid, for where paint is still missing: a stray
  // unpainted pixel at an edge does not make the whole part look missing.
  int cellTotal[kMissingGrid][kMissingGrid] = {}, cellMissing[kMissingGrid][kMissingGrid] = {};
  for (int row = 0; row < h; ++row) {
    total += rowSamples_[size_t(row)], unpainted += rowUnpainted_[size_t(row)];
    const int cy = row * kMissingGrid / h;
    for (int cx = 0; cx < kMissingGrid; ++cx) {
      const RowCell& c = rowCells_[size_t(row) * kMissingGrid + size_t(cx)];
      cellTotal[cy][cx] += c.total, cellMissing[cy][cx] += c.missing;
    }
  }
  const int width = w, height = h;
  // The bounds of the cells that are mostly unpainted and hold a fair part of what is missing
  // (a thin tip of the part, hardly touched, does not stretch them), in mask pixels.
  int most = 0;
  for (auto& row : cellMissing)
    for (int m : row)
      most = std::max(most, m);
  missing_ = false;
  for (int cy = 0; cy < kMissingGrid; ++cy)
    for (int cx = 0; cx < kMissingGrid; ++cx) {
      if (cellTotal[cy][cx] == 0 || 2 * cellMissing[cy][cx] <= cellTotal[cy][cx] ||
          3 * cellMissing[cy][cx] < most)
        continue;
      int x0 = cx * width / kMissingGrid, x1 = (cx + 1) * width / kMissingGrid - 1;
      int y0 = cy * height / kMissingGrid, y1 = (cy + 1) * height / kMissingGrid - 1;
      if (!missing_) {
        missingX0_ = x0, missingX1_ = x1, missingY0_ = y0, missingY1_ = y1;
        missing_ = true;
        continue;
      }
      missingX0_ = std::min(missingX0_, x0), missingX1_ = std::max(missingX1_, x1);
      missingY0_ = std::min(missingY0_, y0), missingY1_ = std::max(missingY1_, y1);
    }
  // Without a single reference sample the share is undefined; it counts as nothing painted, so
  // such a canvas never wins instead of comparing "not a number".
  if (total == 0) return 0;
  // In double, then rounded once: exactly the threshold's share must not creep above it.
  return static_cast<float>(1.0 - static_cast<double>(unpainted) / static_cast<double>(total));
}

void PaintCanvas::CountRows(int top, int bottom, const eng::Image* picture) {
  const int width = targetRenderTexture->width();
  const size_t w = static_cast<size_t>(width);
  const size_t n = w * static_cast<size_t>(targetRenderTexture->height());
  // Every kSampleStride-th pixel of the mask in row-major order is a sample.
  const size_t step = (orig_Colors.size() / n) * kSampleStride;
  for (int row = top; row < bottom; ++row) {
    const size_t begin = size_t(row) * w, end = begin + w;
    const eng::Pixel* drawn = picture ? picture->pixels().data() + begin : nullptr;
    uint32_t samples = 0, unpainted = 0;
    RowCell* cells = rowCells_.data() + size_t(row) * kMissingGrid;
    std::fill(cells, cells + kMissingGrid, RowCell{});
    // The grid column of x (x * kMissingGrid / width), and the first x past it.
    auto columnEnd = [width](int column) {
      return ((column + 1) * width + kMissingGrid - 1) / kMissingGrid;
    };
    int cx = 0, cellEnd = columnEnd(0);
    for (size_t i = (begin + kSampleStride - 1) / kSampleStride * kSampleStride; i < end;
         i += kSampleStride) {
      if (!allSamplesQualify_ && orig_Colors[(i / kSampleStride) * step].a < kReferenceMinAlpha)
        continue;
      ++samples;
      const bool painted = cur_colors[i].a >= kPaintedMinAlpha;
      unpainted += !painted;
      const int x = static_cast<int>(i - begin);
      if (drawn && drawn[x].a < kReferenceMinAlpha) continue;
      while (x >= cellEnd)
        cellEnd = (++cx + 1) * width / kMissingGrid;
      ++cells[cx].total;
      cells[cx].missing += !painted;
    }
    rowSamples_[size_t(row)] = samples;
    rowUnpainted_[size_t(row)] = unpainted;
  }
}

bool PaintCanvas::MissingBounds(eng::Rect& local) const {
  const eng::RenderTarget* rt = targetRenderTexture.get();
  if (!missing_ || !rt) return false;
  const float w = static_cast<float>(rt->width()), h = static_cast<float>(rt->height());
  // Mask pixels as stamped: x from the left, rows from the top, the layer's centre in the middle.
  float left = (static_cast<float>(missingX0_) - w * 0.5f) / kPixelsPerUnit;
  float right = (static_cast<float>(missingX1_ + 1) - w * 0.5f) / kPixelsPerUnit;
  float top = (h * 0.5f - static_cast<float>(missingY0_)) / kPixelsPerUnit;
  float bottom = (h * 0.5f - static_cast<float>(missingY1_ + 1)) / kPixelsPerUnit;
  local = {left, bottom, right - left, top - bottom};
  return true;
}

bool PaintCanvas::JudgeWin() {
  const float p = GetPaintPercent();
  eng::Log("painted share ", p, " of ", finishPercent, " needed");
  if (!(p > finishPercent)) {
    KeepStroke(p);
    return false;
  }
  eng::Log("painted area covered");
  canPaint = false;
  canUndo_ = false;
  ClearRenderTexture();
  return true;
}

void PaintCanvas::KeepStroke(float percent) {
  // The measurement just read the mask into cur_colors: that is the state after this stroke, and
  // the one after the stroke before is the state to go back to.
  const eng::RenderTarget* rt = targetRenderTexture.get();
  if (!canPaint || !rt || cur_colors.size() != static_cast<size_t>(rt->width()) * rt->height())
    return;
  // A stroke that changed nothing (the tool dragged beside the layer) is no stroke to take back:
  // the one before it stays the last.
  const bool unchanged = afterStroke_.empty() ? std::all_of(cur_colors.begin(), cur_colors.end(),
                                                            [](const eng::Pixel& p) {
                                                              return p == eng::Pixel{0, 0, 0, 0};
                                                            })
                                              : afterStroke_ == cur_colors;
  if (unchanged) return;
  beforeStroke_.swap(afterStroke_);
  // A copy: cur_colors stays the whole mask, of which the next measurement reads back only the
  // rows stamped since.
  afterStroke_ = cur_colors;
  beforePercent_ = afterPercent_;
  afterPercent_ = percent;
  canUndo_ = true;
}

bool PaintCanvas::UndoStroke() {
  if (!canUndo()) return false;
  eng::RenderTarget* rt = targetRenderTexture.get();
  if (!rt) return false;
  const size_t n = static_cast<size_t>(rt->width()) * static_cast<size_t>(rt->height());
  if (beforeStroke_.size() == n) {
    eng::Image before(rt->width(), rt->height());
    std::copy(beforeStroke_.begin(), beforeStroke_.end(), before.pixels().begin());
    rt->texture()->UploadRegion(before, 0, 0);
  } else {
    rt->Clear(eng::Color{0, 0, 0, 0});  // before the first stroke: the fresh mask
    beforeStroke_.clear();
  }
  afterStroke_.swap(beforeStroke_);
  beforeStroke_.clear();
  afterPercent_ = lastPercent_ = beforePercent_;
  canUndo_ = false;
  eng::Log("stroke undone; painted share ", lastPercent_);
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
