// The shader of the story pen canvas, "Story/PenPicture": a picture that the pen paints away.
// It draws texture x vertex colour, alpha x "_UserLut".a, where "_UserLut" is an alpha canvas whose
// rows run from the bottom up (255 = untouched shows, 0 = painted hides); with "_AllClear" = 1 the
// picture is fully hidden. The program registers itself with the engine from a static initialiser
// of its unit, so Material::Named(PenPictureShader::kName) finds it like a built-in.
#pragma once

namespace bb {

struct PenPictureShader {
  static constexpr const char* kName = "Story/PenPicture";
};

}  // namespace bb
