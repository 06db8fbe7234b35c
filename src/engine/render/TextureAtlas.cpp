#include "engine/render/TextureAtlas.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/RectPacker.h"
#include "engine/render/Graphics.h"
#include "engine/render/Texture.h"

namespace eng {
namespace {

constexpr int kBorder = 1;

struct Page {
  Page(int size)
      : texture(std::make_shared<Texture>(size, size, TextureFormat::RGBA8, FilterMode::Bilinear)),
        packer(size, size) {}
  std::shared_ptr<Texture> texture;
  RectPacker packer;
  // Number of placements pointing at this page; Forget frees the page when it drops to zero.
  int pictures = 0;
};

struct Placement {
  Page* page;
  std::string group;
  int x, y;  // the picture's first pixel in the page
  // Picture version last uploaded here; a mismatch makes Find upload again.
  uint64_t version;
};

// The pages and placements of the open context. One context serves the process; when another
// is opened, what was placed in the closed one is dropped and placed again on demand.
struct State {
  void* context = nullptr;
  int pageSize = 0;
  std::map<std::string, std::vector<std::unique_ptr<Page>>> groups;
  std::unordered_map<const Texture*, Placement> placements;
};

// Never destroyed: pictures held by other statics may still go after the exit handlers ran.
State& state() {
  static State& s = *new State;
  return s;
}

// Placements go first because they hold raw pointers into the pages that clearing the groups
// destroys.
State* OpenState() {
  State& s = state();
  if (s.context != Graphics::context()) {
    s.placements.clear();
    s.groups.clear();
    s.context = Graphics::context();
    GLint max = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &max);
    s.pageSize = std::min<int>(TextureAtlas::kPageSize, max);
  }
  return &s;
}

// The frame counts towards the page: a 1022-pixel picture needs 1024, a full page. The last test
// matters where the driver's texture limit makes pages smaller.
bool Fits(const Texture& t, int pageSize) {
  return !t.atlasGroup().empty() && !t.gpuOnly() && t.format() == TextureFormat::RGBA8 &&
         t.width() > 0 && t.height() > 0 && t.filter() == FilterMode::Bilinear &&
         t.width() <= TextureAtlas::kMaxPicture && t.height() <= TextureAtlas::kMaxPicture &&
         t.width() + 2 * kBorder <= pageSize && t.height() + 2 * kBorder <= pageSize;
}

// The picture with a one-pixel frame of copies of its edge pixels.
Image Framed(const Image& picture) {
  const int w = picture.width(), h = picture.height();
  Image framed(w + 2 * kBorder, h + 2 * kBorder);
  const Pixel* from = picture.data();
  Pixel* to = framed.data();
  for (int y = 0; y < framed.height(); ++y) {
    // For h = 4 the loop reads rows 0, 0, 1, 2, 3, 3. The picture must have at least one pixel
    // each way, which Find ensures before calling.
    const Pixel* row = from + size_t(std::clamp(y - kBorder, 0, h - 1)) * size_t(w);
    Pixel* out = to + size_t(y) * size_t(framed.width());
    std::fill(out, out + kBorder, row[0]);
    std::copy(row, row + w, out + kBorder);
    std::fill(out + kBorder + w, out + framed.width(), row[w - 1]);
  }
  return framed;
}

std::optional<Placement> Place(State& s, const Texture& t) {
  auto& pages = s.groups[t.atlasGroup()];
  const int w = t.width() + 2 * kBorder, h = t.height() + 2 * kBorder;
  std::optional<RectPacker::Spot> spot;
  // Only the newest page is tried; room left in earlier ones is not revisited.
  if (!pages.empty()) spot = pages.back()->packer.Place(w, h);
  if (!spot) {
    pages.push_back(std::make_unique<Page>(s.pageSize));
    pages.back()->texture->SetName("Atlas/" + t.atlasGroup());
    spot = pages.back()->packer.Place(w, h);
  }
  if (!spot) return std::nullopt;
  Page* page = pages.back().get();
  ++page->pictures;
  // The complement can never equal the version itself, so the first Find uploads. A spot at 0 puts
  // the picture's own pixels at 1, inside the frame.
  return Placement{page, t.atlasGroup(), spot->x + kBorder, spot->y + kBorder, ~t.version()};
}

}  // namespace

std::optional<TextureAtlas::Slot> TextureAtlas::Find(const Texture& picture) {
  if (picture.atlasGroup().empty() || !Graphics::Ready()) return std::nullopt;
  State& s = *OpenState();
  if (!Fits(picture, s.pageSize)) return std::nullopt;
  auto it = s.placements.find(&picture);
  if (it == s.placements.end()) {
    std::optional<Placement> placed = Place(s, picture);
    if (!placed) return std::nullopt;
    it = s.placements.emplace(&picture, std::move(*placed)).first;
  }
  Placement& p = it->second;
  if (p.version != picture.version()) {
    // A picture whose pixels are not its size (an empty image) is drawn on its own.
    const Image& image = picture.pixelsToDraw();
    if (image.width() != picture.width() || image.height() != picture.height()) return std::nullopt;
    p.page->texture->UploadRegion(Framed(image), p.x - kBorder, p.y - kBorder);
    p.version = picture.version();
    // The page holds the picture now.
    picture.ReleasePixels();
  }
  const float size = float(s.pageSize);
  return Slot{p.page->texture.get(),
              {float(p.x) / size, float(p.y) / size, float(picture.width()) / size,
               float(picture.height()) / size}};
}

void TextureAtlas::Forget(const Texture& picture) {
  State& s = state();
  auto it = s.placements.find(&picture);
  if (it == s.placements.end()) return;
  Page* page = it->second.page;
  // Copied because erasing the placement destroys its string, which is still needed to drop an
  // empty group.
  const std::string group = it->second.group;
  auto& pages = s.groups[group];
  s.placements.erase(it);
  if (--page->pictures > 0) return;
  std::erase_if(pages, [page](const auto& p) { return p.get() == page; });
  if (pages.empty()) s.groups.erase(group);
}

int TextureAtlas::pageCount(const std::string& group) {
  auto it = state().groups.find(group);
  return it == state().groups.end() ? 0 : int(it->second.size());
}

}  // namespace eng
