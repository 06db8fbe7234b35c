/*
 * Keeps a picture in step between its CPU copy and a GL texture that is created or refreshed when
 * it is bound. Edits change the CPU pixels, set a dirty mark and take a new version; glName later
 * acts on the marks through Upload or UploadAlphaRegion. A picture made by a decoder moves between
 * pending (decode_ set) and decoded, and ReleasePixels returns it to pending after an upload.
 * GPU-only textures have no CPU copy and are filled through UploadRegion or by drawing into them.
 */
#include "engine/render/Texture.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <atomic>

#include "engine/base/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/TextureAtlas.h"

namespace eng {

uint64_t NewContentVersion() {
  // Counting starts at 1, so 0 can mean "no version yet", as in opaqueVersion_. Relaxed order is
  // enough because only the uniqueness of the numbers matters.
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

// Members are initialised in the order the class declares them, so the size is read before the
// image is moved away.
Texture::Texture(Image image, FilterMode filter)
    : width_(image.width()), height_(image.height()), filter_(filter), image_(std::move(image)) {}

Texture::Texture(int width, int height, TextureFormat format, FilterMode filter)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      format_(format),
      filter_(filter),
      gpuOnly_(format == TextureFormat::RGBA8) {
  // Alpha canvases keep a CPU copy so the game can read and edit them pixel by pixel.
  if (!gpuOnly_) image_ = Image(width_, height_, {255, 255, 255, 255});
}

// The decoder is held twice: decode_ is the pending run and is used up by Decode, while decoder_
// stays so that ReleasePixels can make the picture pending again.
Texture::Texture(int width, int height, std::function<Image()> decode, FilterMode filter)
    : width_(std::max(1, width)),
      height_(std::max(1, height)),
      filter_(filter),
      decode_(decode),
      decoder_(std::move(decode)) {}

void Texture::ReleasePixels() const {
  // Pixels may go only if they can be made again and nobody has read them through image(). Without
  // a decoder, as after Update, they stay.
  if (!decoder_ || cpuRead_ || decode_ || gpuOnly_ || format_ != TextureFormat::RGBA8) return;
  // Whether it is opaque is asked of drawn pictures every frame: known before the pixels go.
  opaque();
  image_ = Image();
  decode_ = decoder_;
}

void Texture::Decode() const {
  // Taken out first: a decoder that reaches this texture again finds it decoded.
  auto decode = std::move(decode_);
  // A moved-from std::function has no specified content, so it is cleared explicitly; decoded()
  // and pixels() test it.
  decode_ = nullptr;
  image_ = decode();
  if (image_.width() == width_ && image_.height() == height_) return;
  LogWarning("texture: cannot decode the picture '", name_, "', drawing a placeholder");
  // The checker takes the announced size, because width_ and height_ were given out before the
  // picture was decoded.
  image_ = Image(width_, height_);
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x)
      image_.Set(x, y, ((x / 8 + y / 8) % 2) ? Pixel{0, 0, 0, 255} : Pixel{255, 0, 255, 255});
}

Texture::~Texture() {
  if (!atlasGroup_.empty()) TextureAtlas::Forget(*this);
  // A GL name means something only in the context that made it; in a newer context the same number
  // could be another texture.
  if (id_ && context_ == Graphics::context()) glDeleteTextures(1, &id_);
}

Image& Texture::pixels() const {
  if (decode_) Decode();
  return image_;
}

void Texture::SetFilter(FilterMode filter) {
  if (filter == filter_) return;
  filter_ = filter;
  // Only the sampling parameters are set again at the next glName; the pixels are not uploaded for
  // this.
  filterDirty_ = true;
  version_ = NewContentVersion();
}

bool Texture::opaque() const {
  if (gpuOnly_ || format_ != TextureFormat::RGBA8) return false;
  // The scan runs once per version. A filter change also takes a new version, so the next call
  // scans again, decoding first if the pixels were released.
  if (opaqueVersion_ != version_) {
    const Image& image = pixels();
    opaque_ = !image.empty() && std::all_of(image.pixels().begin(), image.pixels().end(),
                                            [](const Pixel& p) { return p.a == 255; });
    opaqueVersion_ = version_;
  }
  return opaque_;
}

void Texture::Update(const Image& source, int x, int y) {
  if (gpuOnly_) return;
  // Decodes a pending picture first, so the part outside the edited region keeps its content.
  Image& image = pixels();
  // Edited pixels are no longer what the decoder makes: they stay.
  decoder_ = nullptr;
  if (image.empty()) return;
  for (int sy = 0; sy < source.height(); ++sy)
    for (int sx = 0; sx < source.width(); ++sx) {
      Pixel p = source.At(sx, sy);
      if (format_ == TextureFormat::Alpha8) p = {255, 255, 255, p.a};
      image.Set(x + sx, y + sy, p);
    }
  dirty_ = true;
  version_ = NewContentVersion();
}

void Texture::SetAlpha(const std::vector<uint8_t>& alpha) {
  if (format_ != TextureFormat::Alpha8) return;
  auto& px = image_.pixels();
  // A short list leaves the remaining pixels as they were, and surplus values are ignored.
  size_t n = std::min(alpha.size(), px.size());
  for (size_t i = 0; i < n; ++i)
    px[i].a = alpha[i];
  dirty_ = true;
  version_ = NewContentVersion();
}

void Texture::SetAlphaRegion(const std::vector<uint8_t>& alpha, int x, int y, int w, int h) {
  if (format_ != TextureFormat::Alpha8 || alpha.size() < image_.pixels().size()) return;
  // Clips to the half-open range x0 to x1: x = -2 with w = 5 covers columns 0, 1 and 2. Source and
  // target use the same index, since alpha is a whole picture.
  const int x0 = std::max(0, x), y0 = std::max(0, y);
  const int x1 = std::min(width_, x + w), y1 = std::min(height_, y + h);
  if (x1 <= x0 || y1 <= y0) return;
  auto& px = image_.pixels();
  for (int row = y0; row < y1; ++row)
    for (int col = x0; col < x1; ++col) {
      const size_t i = size_t(row) * size_t(width_) + size_t(col);
      px[i].a = alpha[i];
    }
  dirtyRegion_.Include({x0, y0, x1, y1});
  version_ = NewContentVersion();
}

unsigned Texture::glName() const {
  if (!Graphics::Ready()) return 0;
  if (context_ != Graphics::context()) {
    // The old name is forgotten without deleting it, as it does not belong to this context.
    // Marking all dirty makes Upload rebuild from the CPU copy or the decoder; a GPU-only texture
    // gets new storage but not its former content.
    id_ = 0;
    dirty_ = filterDirty_ = true;
  }
  if (!id_ || dirty_)
    Upload();
  else if (!dirtyRegion_.empty())
    UploadAlphaRegion();
  // Comes after the upload because the parameters need an existing texture, and Upload sets
  // filterDirty_ for a fresh one.
  if (filterDirty_) {
    glBindTexture(GL_TEXTURE_2D, id_);
    GLint f = filter_ == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    filterDirty_ = false;
  }
  return id_;
}

unsigned Texture::Bind(int unit) const {
  if (!Graphics::Ready()) return 0;
  // Select the unit first: an upload binds the texture on the active unit.
  glActiveTexture(GL_TEXTURE0 + unit);
  unsigned id = glName();
  if (!id) return 0;
  glBindTexture(GL_TEXTURE_2D, id);
  return id;
}

void Texture::Upload() const {
  if (decode_) Decode();
  bool fresh = id_ == 0;
  if (fresh) {
    glGenTextures(1, &id_);
    context_ = Graphics::context();
    // GL's default minifying filter expects mip levels, which are not made here, so a new texture
    // must have its filter set before it is drawn.
    filterDirty_ = true;
  }
  glBindTexture(GL_TEXTURE_2D, id_);
  if (fresh) {
    // Sprites are not powers of two: ES 2 needs clamping and no mip levels for those.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }
  // Rows are packed without padding. With the default alignment of 4, an alpha row of 5 bytes
  // would be read as if the next began at byte 8.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (format_ == TextureFormat::Alpha8) {
    std::vector<uint8_t> a(image_.pixels().size());
    for (size_t i = 0; i < a.size(); ++i)
      a[i] = image_.pixels()[i].a;
    // Storage is allocated once; later uploads overwrite it in place, which works because the size
    // never changes.
    if (fresh)
      glTexImage2D(GL_TEXTURE_2D, 0, GL_ALPHA, width_, height_, 0, GL_ALPHA, GL_UNSIGNED_BYTE,
                   a.data());
    else
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_ALPHA, GL_UNSIGNED_BYTE,
                      a.data());
  } else {
    // A null pointer allocates storage without filling it, which is what a render target needs.
    const void* data = gpuOnly_ || image_.empty() ? nullptr : pixels().data();
    if (fresh)
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
    else if (data)
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, data);
  }
  dirty_ = false;
  dirtyRegion_ = {};
  // GL has copied the data by the time the calls above return, so the CPU pixels can go now.
  ReleasePixels();
}

void Texture::UploadRegion(const Image& source, int x, int y) {
  // glName is tested last: it creates the storage on first use, and a rejected picture causes no
  // GL work.
  if (!gpuOnly_ || source.empty() || x < 0 || y < 0 || x + source.width() > width_ ||
      y + source.height() > height_ || !glName())
    return;
  glBindTexture(GL_TEXTURE_2D, id_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, source.width(), source.height(), GL_RGBA,
                  GL_UNSIGNED_BYTE, source.data());
  version_ = NewContentVersion();
}

void Texture::UploadAlphaRegion() const {
  const PixelBox& r = dirtyRegion_;
  const int w = r.width(), h = r.height();
  // ES 2 cannot skip bytes between source rows, so the box is first copied into a tight buffer.
  // For columns 2 to 4 from row 1 of a texture 8 wide, the first row starts at 1 x 8 + 2 = 10.
  std::vector<uint8_t> a(size_t(w) * size_t(h));
  const auto& px = image_.pixels();
  for (int row = 0; row < h; ++row) {
    const size_t from = size_t(r.y0 + row) * size_t(width_) + size_t(r.x0);
    for (int col = 0; col < w; ++col)
      a[size_t(row) * size_t(w) + size_t(col)] = px[from + size_t(col)].a;
  }
  glBindTexture(GL_TEXTURE_2D, id_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexSubImage2D(GL_TEXTURE_2D, 0, r.x0, r.y0, w, h, GL_ALPHA, GL_UNSIGNED_BYTE, a.data());
  // Cleared last, because r refers to this same box and the upload call still reads its corner.
  dirtyRegion_ = {};
}

// Made on the first call and shared by every caller from then on, so changing its pixels or filter
// would show wherever it is used.
std::shared_ptr<Texture> Texture::White() {
  static auto t = [] {
    auto tex = std::make_shared<Texture>(Image(1, 1, {255, 255, 255, 255}), FilterMode::Point);
    tex->SetName("White");
    return tex;
  }();
  return t;
}

std::shared_ptr<Texture> Texture::Placeholder() {
  static auto t = [] {
    Image img(64, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        img.Set(x, y, ((x / 8 + y / 8) % 2) ? Pixel{0, 0, 0, 255} : Pixel{255, 0, 255, 255});
    auto tex = std::make_shared<Texture>(std::move(img), FilterMode::Point);
    tex->SetName("Placeholder");
    return tex;
  }();
  return t;
}

}  // namespace eng
