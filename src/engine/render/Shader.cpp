/*
 * Builds GL programs from source text and finds them by name. Find looks in its cache, then among
 * the built-in bodies, then in the table Register fills, and makes a Shader that holds just the
 * text and the uniforms parsed from it. GL work waits until Use, which builds the program for the
 * current context. Uniform gives locations for that program, so Use has to succeed before it is
 * called.
 */
#include "engine/render/Shader.h"

#include <GLES2/gl2.h>

#include <regex>

#include "engine/base/Log.h"
#include "engine/render/Graphics.h"

namespace eng {
namespace {

// The attribute names must match those Build binds to fixed locations.
const char* kVertex = R"(
attribute vec2 a_pos;
attribute vec2 a_uv;
attribute vec4 a_color;
uniform mat4 u_mvp;
varying vec2 v_uv;
varying vec4 v_color;
void main() {
  gl_Position = u_mvp * vec4(a_pos, 0.0, 1.0);
  v_uv = a_uv;
  v_color = a_color;
}
)";

// Put before each built-in body, so a body must not declare these names again. The precision line
// is needed because GLSL ES gives fragment floats no default.
const char* kHeader = R"(
precision mediump float;
uniform sampler2D _MainTex;
uniform vec4 _Color;
// Full precision for texture coordinates where the GPU has it: a picture on a 1024-pixel atlas
// page needs finer steps than half floats give.
#ifdef GL_FRAGMENT_PRECISION_HIGH
varying highp vec2 v_uv;
#else
varying vec2 v_uv;
#endif
varying vec4 v_color;
)";

const char* kDefault = R"(
void main() { gl_FragColor = texture2D(_MainTex, v_uv) * v_color * _Color; }
)";

// With mask alpha 0.25 the picture's alpha is multiplied by 0.25, or by 0.75 when _MaskReverse is
// above 0.5.
const char* kMasked = R"(
uniform sampler2D _MaskTex;
uniform float _MaskReverse;
void main() {
  vec4 c = texture2D(_MainTex, v_uv) * v_color * _Color;
  float m = texture2D(_MaskTex, v_uv).a;
  c.a *= _MaskReverse > 0.5 ? 1.0 - m : m;
  gl_FragColor = c;
}
)";

const char* kBrush = R"(
uniform float _Alpha;
void main() {
  gl_FragColor = vec4(1.0, 1.0, 1.0, texture2D(_MainTex, v_uv).a * v_color.a * _Alpha);
}
)";

// The built-in fragment bodies by name; each follows kHeader.
const std::map<std::string, const char*>& BuiltinBodies() {
  static const std::map<std::string, const char*> bodies = {{"Sprites/Default", kDefault},
                                                            {"Sprites/Masked", kMasked},
                                                            {"Brush/Stamp", kBrush},
                                                            {"UI/Default", kDefault}};
  return bodies;
}

struct Sources {
  std::string vertex, fragment;
  bool operator==(const Sources&) const = default;
};

// Registered programs; a function-local table, so static initialisers of other units may fill it.
std::map<std::string, Sources>& Registered() {
  // Created on the first call, so it exists whichever static initialiser runs first.
  static std::map<std::string, Sources> table;
  return table;
}

// Returns 0 on failure, after logging the driver's message and deleting the shader object.
GLuint Compile(GLenum kind, const std::string& src, const std::string& name) {
  GLuint s = glCreateShader(kind);
  const char* p = src.c_str();
  glShaderSource(s, 1, &p, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    LogError("shader ", name, ": ", log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

// Finds samplers and floats by searching the fragment text, so it needs no GL. The patterns accept
// one name per declaration and no precision qualifier: "uniform float x;" is found, "uniform highp
// float x;" is not. Uniforms in the vertex source are not searched.
Shader::Shader(std::string name, std::string vertexSource, std::string fragmentSource)
    : name_(std::move(name)), vs_(std::move(vertexSource)), fs_(std::move(fragmentSource)) {
  static const std::regex kSampler(R"(uniform\s+sampler2D\s+(\w+)\s*;)");
  for (std::sregex_iterator it(fs_.begin(), fs_.end(), kSampler), end; it != end; ++it)
    if ((*it)[1] != "_MainTex") samplers_.push_back((*it)[1]);
  static const std::regex kFloat(R"(uniform\s+float\s+(\w+)\s*;)");
  // _Alpha defaults to 1, so a brush whose material doesn't set it stamps at full strength; other
  // floats start at 0.
  for (std::sregex_iterator it(fs_.begin(), fs_.end(), kFloat), end; it != end; ++it)
    floats_.emplace_back((*it)[1], (*it)[1] == "_Alpha" ? 1.0f : 0.0f);
}

Shader::~Shader() {
  // Program names belong to a context. After a change of context the same number could name
  // another program, so it is left alone.
  if (program_ && context_ == Graphics::context()) glDeleteProgram(program_);
}

bool Shader::Build() const {
  // Both stages are compiled before either result is checked, so errors in both get logged in one
  // go.
  GLuint vs = Compile(GL_VERTEX_SHADER, vs_, name_);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, fs_, name_);
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  // Locations take effect at link time, so they are bound before glLinkProgram. Binding a name the
  // program lacks, such as a_slot in the standard vertex shader, is allowed.
  glBindAttribLocation(p, kPosition, "a_pos");
  glBindAttribLocation(p, kUv, "a_uv");
  glBindAttribLocation(p, kColor, "a_color");
  glBindAttribLocation(p, kSlot, "a_slot");
  glLinkProgram(p);
  // The program keeps attached shaders alive, so they can be deleted now and go when it does.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    LogError("shader ", name_, ": link failed: ", log);
    glDeleteProgram(p);
    return false;
  }
  program_ = p;
  context_ = Graphics::context();
  // Cached locations came from the earlier program and may differ in this one.
  uniforms_.clear();
  return true;
}

bool Shader::Use() const {
  if (!Graphics::Ready()) return false;
  // A program from another context is forgotten without being deleted, and a new one is built from
  // the kept source.
  if (context_ != Graphics::context()) {
    program_ = 0;
    failed_ = false;
  }
  if (!program_ && !failed_) failed_ = !Build();
  if (!program_) return false;
  glUseProgram(program_);
  return true;
}

int Shader::Uniform(const std::string& uniform) const {
  if (!program_) return -1;
  auto it = uniforms_.find(uniform);
  if (it != uniforms_.end()) return it->second;
  int loc = glGetUniformLocation(program_, uniform.c_str());
  // A missing uniform is cached as -1 too, so GL is asked once per name and program.
  uniforms_[uniform] = loc;
  return loc;
}

std::shared_ptr<Shader> Shader::Find(const std::string& name) {
  static std::map<std::string, std::shared_ptr<Shader>> cache;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  std::shared_ptr<Shader> s;
  if (auto body = BuiltinBodies().find(name); body != BuiltinBodies().end())
    s = std::make_shared<Shader>(name, kVertex, std::string(kHeader) + body->second);
  else if (auto reg = Registered().find(name); reg != Registered().end())
    s = std::make_shared<Shader>(name, reg->second.vertex, reg->second.fragment);
  // Unknown names are not cached, so a program registered after a failed lookup is still found.
  // Callers of one name share one Shader.
  if (s) cache[name] = s;
  return s;
}

std::shared_ptr<Shader> Shader::Default() {
  return Find("Sprites/Default");
}

std::vector<std::string> Shader::BuiltinNames() {
  std::vector<std::string> names;
  for (const auto& [name, body] : BuiltinBodies())
    names.push_back(name);
  return names;
}

bool Shader::Register(const std::string& name, std::string vertexSource,
                      std::string fragmentSource) {
  Sources sources{std::move(vertexSource), std::move(fragmentSource)};
  if (BuiltinBodies().count(name)) {
    LogWarning("shader ", name, ": a built-in has that name; not registered");
    return false;
  }
  // Copies sources rather than moving it, because the text is compared below when the name is
  // already taken.
  auto [it, added] = Registered().emplace(name, sources);
  if (!added && !(it->second == sources)) {
    LogWarning("shader ", name, ": another program has that name; not registered");
    return false;
  }
  return true;
}

const char* Shader::StandardVertexSource() {
  return kVertex;
}

const char* Shader::StandardFragmentHeader() {
  return kHeader;
}

}  // namespace eng
