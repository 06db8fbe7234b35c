// A sprite: a rectangle of a texture with a pivot, drawn at pixelsPerUnit texture pixels per world
// unit. Loaded by resource name from "<name>.png" with an optional "<name>.sprite.json" sidecar
// {"pivot":[0.5,0.5], "pixelsPerUnit":100, "border":[left,bottom,right,top], "rect":[x,y,w,h],
// "filter":"Point"|"Bilinear"}. A missing picture gives a placeholder sprite (magenta checker,
// one world unit square) and one warning per name.
#pragma once

#include <memory>
#include <string>

#include "engine/base/Math.h"
#include "engine/render/Texture.h"
#include "engine/scene/Json.h"

namespace eng {

class Resources;

class Sprite {
 public:
  std::shared_ptr<Texture> texture;
  Rect rect;               // pixels in the texture, x/y from the top-left corner
  Vec2 pivot{0.5f, 0.5f};  // normalised in rect, (0, 0) = bottom-left
  float pixelsPerUnit = 100;
  Vec4 border;  // left, bottom, right, top in pixels (9-sliced UI images)
  std::string name;
  bool placeholder = false;

  // A sprite covering the whole texture.
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture,
                                             std::string name = {}, Vec2 pivot = {0.5f, 0.5f},
                                             float pixelsPerUnit = 100);
  static std::shared_ptr<Sprite> Placeholder(std::string name);

  // Size in world units, and the rectangle in the sprite's local space (pivot at the origin).
  Vec2 worldSize() const;
  Rect localBounds() const;
  // Texture coordinates of rect (u right, v down), 0..1.
  Rect uvRect() const;

  // A sprite resource by name; a missing or broken picture gives the placeholder, cached under
  // that name so the warning comes once. An empty name gives nullptr.
  static std::shared_ptr<Sprite> Load(Resources& resources, const std::string& name);
  static std::shared_ptr<Texture> LoadTexture(Resources& resources, const std::string& name);

  // Registers the "png" loader for Sprite and Texture resources; the app and tests call it once
  // per Resources object.
  static void RegisterLoaders(Resources& resources);
};

using SpritePtr = std::shared_ptr<Sprite>;

// Sprite fields read a resource name ("" or null = none) and write it back.
template <>
struct Codec<SpritePtr> {
  static bool Read(const Json& j, SpritePtr& v, LoadContext& ctx);
  static Json Write(const SpritePtr& v, SaveContext&);
};
template <>
struct Codec<std::shared_ptr<Texture>> {
  static bool Read(const Json& j, std::shared_ptr<Texture>& v, LoadContext& ctx);
  static Json Write(const std::shared_ptr<Texture>& v, SaveContext&);
};

}  // namespace eng
