/*
 * Binds a shader to a set of named properties and turns them into OpenGL state for drawing. Named
 * finds or builds a shared material and caches it; the codec at the end goes through it, so a
 * saved material is just a name. Apply then picks the shader, fills its uniforms and textures, and
 * sets blending, stencil and colour mask from the same properties. Every change to the shader or a
 * property takes a new content version, so a holder can tell that the material differs.
 */
#include "engine/render/Material.h"

#include <GLES2/gl2.h>

#include "engine/base/Log.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"

namespace eng {
namespace {

// Index 0 and index 8 both mean no test, and a number outside 0..8 does too, so a bad property
// still draws.
GLenum StencilFunc(int comp) {
  static const GLenum k[] = {GL_ALWAYS,  GL_NEVER,    GL_LESS,   GL_EQUAL, GL_LEQUAL,
                             GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
  return comp >= 0 && comp <= 8 ? k[comp] : GL_ALWAYS;
}

GLenum StencilOp(int op) {
  static const GLenum k[] = {GL_KEEP, GL_ZERO,   GL_REPLACE,   GL_INCR,
                             GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP};
  return op >= 0 && op <= 7 ? k[op] : GL_KEEP;
}

void ApplyStencil(const Material& m) {
  int comp = m.GetInt("_StencilComp", 8);
  int op = m.GetInt("_StencilOp", 0);
  // A test that lets everything through and keeps the stored value has no effect, so the stencil
  // is switched off. With op 2 the same comparison must stay on, because the stencil is written
  // only while the test is enabled.
  if ((comp == 8 || comp == 0) && op == 0) {
    glDisable(GL_STENCIL_TEST);
    return;
  }
  glEnable(GL_STENCIL_TEST);
  glStencilFunc(StencilFunc(comp), m.GetInt("_Stencil", 0), m.GetInt("_StencilReadMask", 255));
  glStencilOp(GL_KEEP, GL_KEEP, StencilOp(op));
  glStencilMask(m.GetInt("_StencilWriteMask", 255));
}

void ApplyColorMask(const Material& m) {
  // Bits from high to low are red, green, blue, alpha: 15 writes all four, 8 only red, 0 none.
  int cm = m.GetInt("_ColorMask", 15);
  glColorMask(cm & 8, cm & 4, cm & 2, cm & 1);
}

// A material document: {"shader": "Sprites/Masked", "properties": {"_MaskReverse": 1, ...}}.
std::shared_ptr<Material> FromDocument(const Json& j, const std::string& name) {
  if (!j.is_object() || !j.contains("shader") || !j["shader"].is_string()) return nullptr;
  auto shader = Shader::Find(j["shader"].get<std::string>());
  if (!shader) {
    LogWarning("material ", name, ": unknown shader ", j["shader"].dump());
    return nullptr;
  }
  auto m = std::make_shared<Material>(shader);
  m->name = name;
  if (auto p = j.find("properties"); p != j.end() && p->is_object())
    for (auto& [k, v] : p->items()) {
      // A value of another kind is skipped without a warning. An array of three numbers is an
      // opaque colour: [1, 0, 0] becomes (1, 0, 0, 1).
      Color c;
      if (v.is_number())
        m->SetFloat(k, v.get<float>());
      else if (v.is_string() && ParseHexColor(v.get<std::string>(), c))
        m->SetColor(k, c);
      else if (v.is_array() && v.size() >= 3 && v[0].is_number())
        m->SetColor(k, {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                        v.size() > 3 && v[3].is_number() ? v[3].get<float>() : 1.0f});
    }
  return m;
}

}  // namespace

Material::Material(std::shared_ptr<Shader> shader)
    : shader_(shader ? std::move(shader) : Shader::Default()), version_(NewContentVersion()) {}

void Material::VisitTextures(const std::function<void(const Texture&)>& visit) const {
  for (auto& [key, value] : props_)
    if (auto* t = std::get_if<std::shared_ptr<Texture>>(&value); t && *t) visit(**t);
}

// The copy has its own properties but shares the shader and the textures they point to.
std::shared_ptr<Material> Material::Clone() const {
  auto m = std::make_shared<Material>(shader_);
  m->props_ = props_;
  m->name = name;
  return m;
}

void Material::SetShader(std::shared_ptr<Shader> shader) {
  shader_ = shader ? std::move(shader) : Shader::Default();
  version_ = NewContentVersion();
}

void Material::SetFloat(const std::string& key, float v) {
  props_[key] = v;
  version_ = NewContentVersion();
}

void Material::SetColor(const std::string& key, const Color& c) {
  props_[key] = c;
  version_ = NewContentVersion();
}

void Material::SetTexture(const std::string& key, std::shared_ptr<Texture> t) {
  props_[key] = std::move(t);
  version_ = NewContentVersion();
}

// A key holds one value of one type, so a key last set as a colour or texture gives the fallback
// here.
float Material::GetFloat(const std::string& key, float fallback) const {
  auto it = props_.find(key);
  if (it == props_.end()) return fallback;
  if (auto* f = std::get_if<float>(&it->second)) return *f;
  return fallback;
}

int Material::GetInt(const std::string& key, int fallback) const {
  return static_cast<int>(std::lround(GetFloat(key, static_cast<float>(fallback))));
}

Color Material::GetColor(const std::string& key, Color fallback) const {
  auto it = props_.find(key);
  if (it == props_.end()) return fallback;
  if (auto* c = std::get_if<Color>(&it->second)) return *c;
  return fallback;
}

std::shared_ptr<Texture> Material::GetTexture(const std::string& key) const {
  auto it = props_.find(key);
  if (it == props_.end()) return nullptr;
  if (auto* t = std::get_if<std::shared_ptr<Texture>>(&it->second)) return *t;
  return nullptr;
}

// Returns false before changing uniforms, blending or masks when the shader cannot be used. The
// caller's texture wins over the material's own "_MainTex", and white stands in when neither is
// set, leaving the tint alone to colour the shape.
bool Material::Apply(const Texture* mainTexture, const float* projection) const {
  if (!shader_ || !shader_->Use()) return false;
  const Shader& s = *shader_;
  glUniformMatrix4fv(s.Uniform("u_mvp"), 1, GL_FALSE, projection);
  auto main = GetTexture("_MainTex");
  const Texture* t0 = mainTexture ? mainTexture : main ? main.get() : Texture::White().get();
  t0->Bind(0);
  glUniform1i(s.Uniform("_MainTex"), 0);
  int unit = 1;
  for (auto& sampler : s.extraSamplers()) {
    auto t = GetTexture(sampler);
    (t ? t : Texture::White())->Bind(unit);
    glUniform1i(s.Uniform(sampler), unit);
    ++unit;
  }
  glActiveTexture(GL_TEXTURE0);
  Color tint = GetColor("_Color", Color::White());
  glUniform4f(s.Uniform("_Color"), tint.r, tint.g, tint.b, tint.a);
  // Uniforms keep their values in the shader program, so unset ones are written too; otherwise a
  // material would inherit those of the last one drawn with that shader.
  for (auto& [key, fallback] : s.floatUniforms())
    glUniform1f(s.Uniform(key), GetFloat(key, fallback));
  // Alpha 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75.
  glEnable(GL_BLEND);
  // Colour blends over; alpha accumulates (a + d(1 - a)) so targets keep a usable coverage.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Both are set on every call because GL state outlasts the draw: a colour mask of 0 left behind
  // would hide whatever is drawn next.
  ApplyStencil(*this);
  ApplyColorMask(*this);
  return true;
}

std::shared_ptr<Material> Material::DefaultSprite() {
  static auto m = [] {
    auto mat = std::make_shared<Material>(Shader::Find("Sprites/Default"));
    mat->name = "Sprites/Default";
    return mat;
  }();
  return m;
}

std::shared_ptr<Material> Material::DefaultUI() {
  static auto m = [] {
    auto mat = std::make_shared<Material>(Shader::Find("UI/Default"));
    mat->name = "UI/Default";
    return mat;
  }();
  return m;
}

// Callers share the returned object, so a change to it shows everywhere the name is used; Clone
// first for a private variant. Built-in names come before shaders, and shaders before documents.
// Failures are not cached, so a later call tries again.
std::shared_ptr<Material> Material::Named(const std::string& name, Resources* resources) {
  static std::map<std::string, std::shared_ptr<Material>> cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::shared_ptr<Material> m;
  if (name == "Sprites/Default") {
    m = DefaultSprite();
  } else if (name == "UI/Default") {
    m = DefaultUI();
  } else if (name == "UI/SeeThrough") {
    // Draws everywhere except where a mask wrote the stencil: a see-through hole.
    m = DefaultUI()->Clone();
    m->name = name;
    // 6 selects GL_NOTEQUAL: with reference 1, pixels holding 0 are drawn and pixels holding 1 are
    // left out.
    m->SetInt("_StencilComp", 6);
    m->SetInt("_Stencil", 1);
  } else if (name == "UI/StencilWrite") {
    // The mask of a see-through hole: writes 1 into the stencil where it draws, and no colour.
    m = DefaultUI()->Clone();
    m->name = name;
    m->SetInt("_StencilComp", 8);
    // 2 selects GL_REPLACE, which stores the reference value set on the next line.
    m->SetInt("_StencilOp", 2);
    m->SetInt("_Stencil", 1);
    m->SetInt("_ColorMask", 0);
  } else if (auto shader = Shader::Find(name)) {
    m = std::make_shared<Material>(shader);
    m->name = name;
  } else if (resources) {
    if (auto doc = resources->LoadJson(name)) m = FromDocument(*doc, name);
  }
  if (!m) {
    LogWarning("material: unknown material or shader '", name, "'");
    return nullptr;
  }
  cache[name] = m;
  return m;
}

// Null and the empty string both mean no material. An unknown name also reads as nullptr yet still
// counts as success; only a value that is neither null nor a string is refused.
bool Codec<MaterialPtr>::Read(const Json& j, MaterialPtr& v, LoadContext& ctx) {
  if (j.is_null() || (j.is_string() && j.get<std::string>().empty())) {
    v = nullptr;
    return true;
  }
  if (!j.is_string()) return false;
  v = Material::Named(j.get<std::string>(), &ctx.world().resources());
  return true;
}

Json Codec<MaterialPtr>::Write(const MaterialPtr& v, SaveContext&) {
  return v ? Json(v->name) : Json(nullptr);
}

}  // namespace eng
