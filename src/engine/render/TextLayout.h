// Lays out a text in a box: explicit line breaks, word wrap at the box width (CJK breaks between
// any two characters, except before closing and after opening punctuation), alignment, colour and
// the rich-text tag <color=#RRGGBB>...</color> (also #RRGGBBAA; unknown or malformed tags are shown
// as text). Positions are pixels from the box's top-left corner, y down. Preferred width/height is
// the size of the text without wrapping.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/render/Font.h"

namespace eng {

enum class TextAnchor {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};

struct TextSettings {
  FontPtr font;  // nullptr = the default font
  int fontSize = 28;
  Color color = Color::Black();
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  bool wrap = true;
  float lineSpacing = 1;
  Vec2 box{0, 0};  // width, height in pixels; width 0 = no wrapping
};

struct TextGlyph {
  Rect rect;  // pixels from the box's top-left, y down
  Rect uv;
  Color color;
};

struct TextLayout {
  std::vector<TextGlyph> glyphs;
  std::shared_ptr<Texture> atlas;
  int lineCount = 0;
  float width = 0, height = 0;  // of the laid-out text

  static TextLayout Build(const std::string& utf8, const TextSettings& settings);
  // Size of the text on one line per explicit break (no wrapping).
  static Vec2 PreferredSize(const std::string& utf8, const TextSettings& settings);
  // The text without rich-text tags.
  static std::string StripTags(const std::string& utf8);
  // Whether a wrapped line may end between these two characters: after a space, before or after
  // a CJK character, but never so that a line starts with closing punctuation ("。", "，", "）",
  // "」", "…", "!") or ends with opening punctuation ("（", "「", "“").
  static bool MayBreakBetween(char32_t before, char32_t after);
  // The characters of each line the text lays out into, tags left out (for checks of the
  // breaks).
  static std::vector<std::string> Lines(const std::string& utf8, const TextSettings& settings);
};

}  // namespace eng
