// GLSL ES 1.00 programs and the built-in shaders. Every shader draws textured, coloured vertices
// (position, uv, colour) with "_MainTex" on unit 0; the others read their own named properties:
//
//   "Sprites/Default"   texture x vertex colour.
//   "Sprites/Masked"    as the default, alpha x "_MaskTex".a at the same uv when "_MaskReverse"
//                       is 0, x (1 - "_MaskTex".a) when it is 1.
//   "Brush/Stamp"       writes white with alpha = texture alpha x "_Alpha"; with the standard
//                       blending a stamp raises the target's alpha and repeated stamps accumulate.
//   "UI/Default"        texture x vertex colour (used with the stencil properties below).
//
// Programs of the app's own join them through Register and are then found by name like these.
//
// Stencil state is part of a material, not of a shader: "_StencilComp" (0 disabled, 1 never,
// 2 less, 3 equal, 4 less-equal, 5 greater, 6 not-equal, 7 greater-equal, 8 always),
// "_Stencil" (reference), "_StencilOp" (0 keep, 1 zero, 2 replace, 3 incr-sat, 4 decr-sat,
// 5 invert, 6 incr-wrap, 7 decr-wrap), "_StencilReadMask", "_StencilWriteMask", "_ColorMask"
// (15 = all channels, 0 = none).
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Shader {
 public:
  Shader(std::string name, std::string vertexSource, std::string fragmentSource);
  ~Shader();
  Shader(const Shader&) = delete;
  Shader& operator=(const Shader&) = delete;

  const std::string& name() const { return name_; }
  // Compiles and links on first use; false (logged once) when GL is missing or compilation fails.
  bool Use() const;
  // Uniform location by name, -1 when the program has none.
  int Uniform(const std::string& uniform) const;
  // Sampler uniforms in declaration order after "_MainTex" (their texture units are 1, 2, ...).
  const std::vector<std::string>& extraSamplers() const { return samplers_; }
  // Float uniforms with the value a material without that property gets (programs keep the last
  // value set, so every draw sets them all).
  const std::vector<std::pair<std::string, float>>& floatUniforms() const { return floats_; }

  // Built-in and registered programs by name ("Sprites/Default", ...); nullptr for an unknown name.
  static std::shared_ptr<Shader> Find(const std::string& name);
  static std::shared_ptr<Shader> Default();  // "Sprites/Default"
  // The built-in names, without the registered ones.
  static std::vector<std::string> BuiltinNames();

  // Adds a named program that Find, and so Material::Named, finds from then on. Programs compile
  // on first use, so this works before graphics start, from a static initialiser as well. A name
  // that is taken is refused (false, logged), unless it is the same program registered again.
  static bool Register(const std::string& name, std::string vertexSource,
                       std::string fragmentSource);
  // What the built-ins share, for registered programs that draw the same vertices: the vertex
  // shader, and the fragment preamble that declares "_MainTex", "_Color", v_uv and v_color.
  static const char* StandardVertexSource();
  static const char* StandardFragmentHeader();

  // Attribute locations shared by every program.
  static constexpr int kPosition = 0, kUv = 1, kColor = 2;
  // The texture slot of a vertex, read by the quad batch's program of several textures.
  static constexpr int kSlot = 3;

 private:
  bool Build() const;

  std::string name_, vs_, fs_;
  std::vector<std::string> samplers_;
  std::vector<std::pair<std::string, float>> floats_;
  mutable unsigned program_ = 0;
  mutable bool failed_ = false;
  mutable void* context_ = nullptr;
  mutable std::map<std::string, int> uniforms_;
};

}  // namespace eng
