// A TrueType font over SDL2_ttf with one glyph atlas per pixel size. The default font is Droid
// Sans Fallback (covers CJK); a font name that cannot be opened falls back to it with one warning.
// A code point that a font lacks is drawn from its fallback fonts (Droid Sans Fallback, then
// DejaVu Sans, which has the Latin letters Droid Sans Fallback leaves out).
// Glyphs render into the atlas on first use; the atlas texture is white with the glyph coverage
// in alpha, so text is tinted by vertex colour.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Texture.h"

namespace eng {

class Resources;

struct Glyph {
  Rect uv;                         // in the atlas, v = 0 at its top row
  int width = 0, height = 0;       // bitmap pixels
  int bearingX = 0, bearingY = 0;  // from the pen position to the bitmap's left / top (y up)
  int advance = 0;
};

class Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // nullptr when the file cannot be opened.
  static std::shared_ptr<Font> Open(const std::string& path, std::string name);
  static std::shared_ptr<Font> Default();
  static const char* DefaultPath();
  static const char* LatinFallbackPath();
  // Registers the "ttf"/"otf" loader; a missing font gives the default font and a warning.
  static void RegisterLoader(Resources& resources);

  const std::string& name() const { return name_; }
  // Metrics at a pixel size: ascent above the baseline, descent below (positive), line height.
  int Ascent(int size);
  int Descent(int size);
  int LineHeight(int size);
  // The glyph of a code point at a size (renders it into the atlas the first time).
  const Glyph& GetGlyph(char32_t codepoint, int size);
  int Kerning(char32_t a, char32_t b, int size);
  std::shared_ptr<Texture> Atlas(int size);

 private:
  struct SizeData;
  Font() = default;
  SizeData& AtSize(int size);

  std::string path_, name_;
  std::vector<std::string> fallbacks_;
  std::map<int, std::unique_ptr<SizeData>> sizes_;
};

using FontPtr = std::shared_ptr<Font>;

}  // namespace eng
