/*
 * Turns picture names into sprites and textures. The .png loaders read just the picture's header,
 * let the sidecar adjust the sprite, and wrap the file's bytes in a texture that decodes itself
 * later. Load and LoadTexture ask Resources first and fall back to a placeholder stored under the
 * same name, and the JSON codecs go through them, so a saved name follows the same path. The
 * geometry methods derive world size, local bounds and texture coordinates from rect, pivot and
 * pixelsPerUnit.
 */
#include "engine/render/Sprite.h"

#include <fstream>
#include <optional>
#include <vector>

#include "engine/base/Files.h"
#include "engine/base/Log.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"

namespace eng {
namespace {

// Reads the optional "<name>.sprite.json" beside the picture; bad values keep the defaults.
void ReadSidecar(const std::string& pngPath, Sprite& s, FilterMode& filter) {
  // Swaps the four characters of ".png" for the sidecar ending: "a/hero.png" gives
  // "a/hero.sprite.json". The path must be at least that long.
  std::string side = pngPath.substr(0, pngPath.size() - 4) + ".sprite.json";
  std::ifstream in(side);
  // A picture without a sidecar is normal, so this is silent.
  if (!in) return;
  // With exceptions off, a syntax error gives a discarded value, which is not an object either, so
  // the check below catches both cases.
  Json j = Json::parse(in, nullptr, false);
  if (!j.is_object()) {
    LogWarning("sprite: malformed ", side);
    return;
  }
  auto num = [](const Json& a, size_t i) { return a.size() > i && a[i].is_number(); };
  if (auto it = j.find("pivot"); it != j.end() && it->is_array() && num(*it, 1))
    s.pivot = {(*it)[0].get<float>(), (*it)[1].get<float>()};
  // Zero and negative values are refused because worldSize() divides by this.
  if (auto it = j.find("pixelsPerUnit"); it != j.end() && it->is_number() && it->get<float>() > 0)
    s.pixelsPerUnit = it->get<float>();
  if (auto it = j.find("border"); it != j.end() && it->is_array() && num(*it, 3))
    s.border = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                (*it)[3].get<float>()};
  if (auto it = j.find("rect"); it != j.end() && it->is_array() && num(*it, 3))
    s.rect = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
              (*it)[3].get<float>()};
  // Any string other than "Point" means Bilinear.
  if (auto it = j.find("filter"); it != j.end() && it->is_string())
    filter = it->get<std::string>() == "Point" ? FilterMode::Point : FilterMode::Bilinear;
}

// A picture file read and its header checked, not decoded yet.
struct PictureFile {
  std::shared_ptr<const std::vector<uint8_t>> bytes;
  int width = 0, height = 0;
};

// Null, with a warning, when the file is missing or no picture: a broken file still gives the
// placeholder at once.
std::optional<PictureFile> ReadPicture(const std::string& path) {
  auto bytes = files::ReadBytes(path);
  if (!bytes) {
    LogWarning("image: cannot open ", path);
    return std::nullopt;
  }
  PictureFile f;
  if (!Image::ReadInfo(bytes->data(), bytes->size(), f.width, f.height)) {
    LogWarning("image: not a picture, or too large: ", path);
    return std::nullopt;
  }
  // Shared ownership lets the texture's decoder keep the bytes after this PictureFile is gone.
  f.bytes = std::make_shared<const std::vector<uint8_t>>(std::move(*bytes));
  return f;
}

// A texture whose pixels are decoded when it is first drawn or read. Smoothly sampled pictures
// get their edge colour carried into the transparent pixels as they are decoded.
std::shared_ptr<Texture> DeferredTexture(const PictureFile& f, FilterMode filter, bool bleed) {
  // The lambda must hold its own pointer, since f is a reference that ends with the loader call.
  // The compressed bytes stay in memory until the texture has decoded and drops its decoder.
  auto bytes = f.bytes;
  return std::make_shared<Texture>(
      f.width, f.height,
      [bytes, bleed] {
        Image img = Image::Decode(bytes->data(), bytes->size());
        if (bleed) img.BleedIntoTransparent();
        return img;
      },
      filter);
}

}  // namespace

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture> texture, std::string name,
                                            Vec2 pivot, float pixelsPerUnit) {
  auto s = std::make_shared<Sprite>();
  // Reads the size before the pointer is moved away below. Without a texture, rect keeps its
  // default.
  if (texture) s->rect = {0, 0, float(texture->width()), float(texture->height())};
  s->texture = std::move(texture);
  s->name = std::move(name);
  s->pivot = pivot;
  s->pixelsPerUnit = pixelsPerUnit > 0 ? pixelsPerUnit : 100;
  return s;
}

std::shared_ptr<Sprite> Sprite::Placeholder(std::string name) {
  // One world unit square: large enough to be noticed.
  auto s = FromTexture(Texture::Placeholder(), std::move(name), {0.5f, 0.5f}, 64);
  s->placeholder = true;
  return s;
}

Vec2 Sprite::worldSize() const {
  // A 200 x 100 pixel rect at 100 pixels per unit is 2 x 1 world units.
  return {rect.w / pixelsPerUnit, rect.h / pixelsPerUnit};
}

Rect Sprite::localBounds() const {
  Vec2 size = worldSize();
  // Shifts the rectangle so that the pivot lands on the origin: a 2 x 1 sprite with pivot (0.5,
  // 0.5) starts at (-1, -0.5).
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Rect Sprite::uvRect() const {
  // The whole texture stands in when there is no size to divide by.
  if (!texture || texture->width() == 0 || texture->height() == 0) return {0, 0, 1, 1};
  float tw = float(texture->width()), th = float(texture->height());
  // In a 64 x 64 texture, rect {32, 0, 32, 64} gives {0.5, 0, 0.5, 1}, the right half.
  return {rect.x / tw, rect.y / th, rect.w / tw, rect.h / th};
}

void Sprite::RegisterLoaders(Resources& resources) {
  resources.RegisterLoader<Sprite>(
      {".png"},
      [&resources](const std::string& path, const std::string& name) -> std::shared_ptr<Sprite> {
        auto file = ReadPicture(path);
        if (!file) return nullptr;
        auto s = std::make_shared<Sprite>();
        FilterMode filter = FilterMode::Bilinear;
        // The full picture is the default and must be set before the sidecar, which may narrow it.
        s->rect = {0, 0, float(file->width), float(file->height)};
        ReadSidecar(path, *s, filter);
        // Comes after the sidecar, because its filter also decides whether edge colours are bled:
        // point sampling does not mix neighbouring pixels, so it needs none.
        s->texture = DeferredTexture(*file, filter, filter == FilterMode::Bilinear);
        s->texture->SetName(name);
        s->texture->SetAtlasGroup(resources.AtlasGroupOf(name));
        s->name = name;
        return s;
      });
  resources.RegisterLoader<Texture>(
      {".png"},
      [&resources](const std::string& path, const std::string& name) -> std::shared_ptr<Texture> {
        auto file = ReadPicture(path);
        if (!file) return nullptr;
        // A plain texture ignores the sidecar: it is smooth and its pixels stay as they are in the
        // file.
        auto t = DeferredTexture(*file, FilterMode::Bilinear, false);
        t->SetName(name);
        t->SetAtlasGroup(resources.AtlasGroupOf(name));
        return t;
      });
}

std::shared_ptr<Sprite> Sprite::Load(Resources& resources, const std::string& name) {
  if (name.empty()) return nullptr;
  RegisterLoaders(resources);
  if (auto s = resources.Load<Sprite>(name)) return s;
  LogWarning("sprite: missing picture '", name, "', drawing a placeholder");
  // The placeholder keeps the requested name, so writing the sprite back through the codec
  // preserves the reference to the missing picture.
  auto p = Placeholder(name);
  resources.Provide<Sprite>(name, p);
  return p;
}

std::shared_ptr<Texture> Sprite::LoadTexture(Resources& resources, const std::string& name) {
  if (name.empty()) return nullptr;
  RegisterLoaders(resources);
  if (auto t = resources.Load<Texture>(name)) return t;
  LogWarning("texture: missing picture '", name, "', drawing a placeholder");
  auto p = Texture::Placeholder();
  resources.Provide<Texture>(name, p);
  return p;
}

// Returns false, leaving v alone, only for JSON that is neither null nor a string. A missing
// picture still counts as success and gives the placeholder.
bool Codec<SpritePtr>::Read(const Json& j, SpritePtr& v, LoadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return true;
  }
  if (!j.is_string()) return false;
  v = Sprite::Load(ctx.world().resources(), j.get<std::string>());
  return true;
}

Json Codec<SpritePtr>::Write(const SpritePtr& v, SaveContext&) {
  return v ? Json(v->name) : Json(nullptr);
}

bool Codec<std::shared_ptr<Texture>>::Read(const Json& j, std::shared_ptr<Texture>& v,
                                           LoadContext& ctx) {
  // Same rules as for sprites: null clears the field, and a name goes through LoadTexture.
  if (j.is_null()) {
    v = nullptr;
    return true;
  }
  if (!j.is_string()) return false;
  v = Sprite::LoadTexture(ctx.world().resources(), j.get<std::string>());
  return true;
}

Json Codec<std::shared_ptr<Texture>>::Write(const std::shared_ptr<Texture>& v, SaveContext&) {
  return v ? Json(v->name()) : Json(nullptr);
}

}  // namespace eng
