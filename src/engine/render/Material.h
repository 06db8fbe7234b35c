// A shader with named properties (floats, colours, textures) and render state read from those
// properties (see Shader.h for the stencil names). Materials are shared by pointer; a renderer
// that wants to change its own look asks for its own copy (SpriteRenderer::material()).
// "_MainTex" set on a material wins over the sprite's texture only for quads drawn without one.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "engine/base/Math.h"
#include "engine/scene/Json.h"

namespace eng {

class Resources;
class Shader;
class Texture;

class Material {
 public:
  explicit Material(std::shared_ptr<Shader> shader = nullptr);
  // Copies shader and properties (textures are shared).
  std::shared_ptr<Material> Clone() const;

  const std::shared_ptr<Shader>& shader() const { return shader_; }
  void SetShader(std::shared_ptr<Shader> shader);
  std::string name;

  void SetFloat(const std::string& key, float v);
  void SetInt(const std::string& key, int v) { SetFloat(key, static_cast<float>(v)); }
  void SetColor(const std::string& key, const Color& c);
  void SetTexture(const std::string& key, std::shared_ptr<Texture> t);
  float GetFloat(const std::string& key, float fallback = 0) const;
  int GetInt(const std::string& key, int fallback = 0) const;
  Color GetColor(const std::string& key, Color fallback = Color::White()) const;
  std::shared_ptr<Texture> GetTexture(const std::string& key) const;
  bool HasProperty(const std::string& key) const { return props_.count(key) != 0; }

  // Changes with every change; batches compare it with the value they were built with. Never the
  // same for two materials (NewContentVersion).
  uint64_t version() const { return version_; }
  // Calls visit with each texture the properties hold (not the main texture of a draw).
  void VisitTextures(const std::function<void(const Texture&)>& visit) const;

  // Binds the program, uniforms, extra textures (units 1..) and blend/stencil/colour-mask state.
  // mainTexture goes to unit 0. False when the shader cannot be used.
  bool Apply(const Texture* mainTexture, const float* projection) const;

  // The shared default materials ("Sprites/Default", "UI/Default").
  static std::shared_ptr<Material> DefaultSprite();
  static std::shared_ptr<Material> DefaultUI();
  // A built-in shader or a material resource (looked up in resources when given) by name:
  // "Sprites/Masked" gives a fresh material of that shader; "UI/SeeThrough" gives the UI material
  // with "_StencilComp" 6; "UI/StencilWrite" the UI material that only writes 1 into the stencil
  // (the mask the see-through materials leave out). nullptr (and a warning) for an unknown name.
  static std::shared_ptr<Material> Named(const std::string& name, Resources* resources = nullptr);

 private:
  using Value = std::variant<float, Color, std::shared_ptr<Texture>>;
  std::shared_ptr<Shader> shader_;
  std::map<std::string, Value> props_;
  uint64_t version_;
};

using MaterialPtr = std::shared_ptr<Material>;

// A material field reads a built-in shader or material name.
template <>
struct Codec<MaterialPtr> {
  static bool Read(const Json& j, MaterialPtr& v, LoadContext& ctx);
  static Json Write(const MaterialPtr& v, SaveContext&);
};

}  // namespace eng
