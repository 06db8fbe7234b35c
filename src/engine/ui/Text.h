// A UI text: a string laid out in its rectangle with a font, a size in canvas units, an alignment
// and a colour; rich-text colour tags and explicit line breaks are honoured. Glyphs are rendered at
// the size they appear on screen, so text stays sharp at any canvas scale.
#pragma once

#include <string>
#include <vector>

#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace eng {

class Text : public Graphic {
 public:
  Text() { raycastTarget = false; }

  std::string text;
  std::string font;  // resource name; "" = the default font
  int fontSize = 28;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  float lineSpacing = 1;
  // A rim of this colour around the glyphs, outlineWidth canvas units wide, keeps the text
  // readable over any picture; none while outlineColor is transparent.
  Color outlineColor{0, 0, 0, 0};
  float outlineWidth = 2;

  void SetText(std::string s) { text = std::move(s); }
  // The size of the text on one line per explicit break, in canvas units.
  float preferredWidth() const;
  float preferredHeight() const;

  // The text of each line as it is laid out on screen now (its rectangle and scale), tags left
  // out; empty without a rectangle or text.
  std::vector<std::string> Lines() const;
  // Whether the text, wrapped as it shows now, is no taller than its rectangle.
  bool FitsHeight() const;
  // Steps the font size down from `designed` until the text fits its rectangle's height, never
  // below minSize; a short text keeps the designed size.
  void ShrinkToFit(int designed, int minSize);

  void Paint(UIDrawList& list, float alpha) override;

 private:
  TextSettings Settings(float scale) const;
  // The settings as drawn on screen, and the top-left corner; false when nothing shows.
  bool ScreenSettings(TextSettings& s, Vec2* topLeft) const;
  FontPtr ResolveFont() const;
  mutable std::string loadedName_;
  mutable FontPtr loaded_;
};

}  // namespace eng

ENG_ENUM_NAMES(eng::TextAnchor, "UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft",
               "MiddleCenter", "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight");
