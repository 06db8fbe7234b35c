// UI pictures: the Graphic base (colour, hit flag, material) and the two picture kinds, Image
// (a sprite drawn simple, nine-sliced or filled) and RawImage (a whole texture or a part of it).
// Graphics draw in the canvas pass (see Canvas.h) in the world space of their canvas, which is
// screen pixels for the screen-space canvas.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Material.h"
#include "engine/render/QuadBatch.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/SpriteSwap.h"

namespace eng {

class RectTransform;
class UIDrawList;

class Graphic : public Component {
 public:
  Color color = Color::White();
  // Takes pointer hits (see Canvas::RaycastAll).
  bool raycastTarget = true;
  // A hit on this graphic means the pointer is over the game area rather than the interface,
  // whatever else is hit there: a bar or panel that pieces are dragged across (see
  // EventSystem::pointer().overUI).
  bool countsAsWorld = false;
  MaterialPtr material;  // nullptr = the default UI material

  RectTransform* rectTransform() const;
  void SetAlpha(float a) { color.a = a; }
  float alpha() const { return color.a; }

  // Emits the picture into list; alpha is the product of the enclosing canvas groups.
  virtual void Paint(UIDrawList& list, float alpha) = 0;
  // Whether a world point hits this graphic (its rectangle by default).
  virtual bool HitTest(Vec2 worldPoint) const;

 protected:
  void Awake() override;
  // Transforms local-space vertices through the node into world space and adds them.
  void EmitMesh(UIDrawList& list, std::vector<Vertex>& vertices,
                const std::vector<uint16_t>& indices, std::shared_ptr<Texture> texture) const;
  Pixel VertexColor(float alpha) const;
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// Registered as "Image".
class UIImage : public Graphic, public SpriteSwapTarget {
 public:
  SpritePtr sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top,
  // 3 left.
  int fillOrigin = 0;
  float fillAmount = 1;
  bool fillClockwise = true;
  bool preserveAspect = false;

  // Sizes the rectangle to the sprite's pixel size (canvas units are sprite pixels).
  void SetNativeSize();
  void SetFillAmount(float amount) { fillAmount = Clamp01(amount); }
  void SwapSprite(const std::string& spriteName) override;

  void Paint(UIDrawList& list, float alpha) override;

 private:
  void BuildSimple(const Rect& r, std::vector<Vertex>& v, std::vector<uint16_t>& i) const;
  void BuildSliced(const Rect& r, std::vector<Vertex>& v, std::vector<uint16_t>& i) const;
  void BuildFilled(const Rect& r, std::vector<Vertex>& v, std::vector<uint16_t>& i) const;
};

class RawImage : public Graphic {
 public:
  std::shared_ptr<Texture> texture;
  Vec4 uvRect{0, 0, 1, 1};  // x, y, width, height in texture coordinates, y up from the bottom
  // Sampling of the texture; applied to the texture itself, which is where sampling lives.
  std::optional<FilterMode> filter;  // unset: keep the texture's own sampling

  void SetTexture(std::shared_ptr<Texture> t);
  void SetFilter(FilterMode f);
  void Paint(UIDrawList& list, float alpha) override;
};

}  // namespace eng

ENG_ENUM_NAMES(eng::ImageType, "Simple", "Sliced", "Filled");
ENG_ENUM_NAMES(eng::FillMethod, "Horizontal", "Vertical", "Radial360");
ENG_ENUM_NAMES(eng::FilterMode, "Point", "Bilinear");
