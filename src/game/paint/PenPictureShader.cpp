#include "game/paint/PenPictureShader.h"

#include <string>

#include "engine/render/Shader.h"

namespace bb {
namespace {

// The pen canvas is stored bottom row first, so its v runs the other way.
const char* kFragmentBody = R"(
uniform sampler2D _UserLut;
uniform float _AllClear;
void main() {
  vec4 c = texture2D(_MainTex, v_uv) * v_color * _Color;
  c.a *= texture2D(_UserLut, vec2(v_uv.x, 1.0 - v_uv.y)).a;
  if (_AllClear > 0.5) c.a = 0.0;
  gl_FragColor = c;
}
)";

[[maybe_unused]] const bool kRegistered =
    eng::Shader::Register(PenPictureShader::kName, eng::Shader::StandardVertexSource(),
                          std::string(eng::Shader::StandardFragmentHeader()) + kFragmentBody);

}  // namespace

}  // namespace bb
