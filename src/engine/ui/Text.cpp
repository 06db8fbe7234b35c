/*
 * Lays out and draws a string, measuring it in two ways. The preferred sizes use scale 1, so they
 * come out in canvas units. Lines, FitsHeight and Paint all go through ScreenSettings, which
 * scales the font and box to the screen and returns false when there is nothing to lay out.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Font.h"
#include "engine/render/UIDrawList.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Node.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"

namespace eng {

FontPtr Text::ResolveFont() const {
  if (font.empty()) return nullptr;
  // The last font is kept with its name, so the resource is looked up again only when the name
  // changes or nothing is held.
  if (font != loadedName_ || !loaded_) {
    loadedName_ = font;
    loaded_ = world().resources().Load<Font>(font);  // a missing font gives the default one
  }
  return loaded_;
}

TextSettings Text::Settings(float scale) const {
  TextSettings s;
  s.font = ResolveFont();
  // Size 28 at scale 0.5 gives 14; a tiny scale that rounds to 0 still gives 1.
  s.fontSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(fontSize) * scale)));
  s.color = color;
  s.alignment = alignment;
  s.richText = richText;
  s.lineSpacing = lineSpacing;
  return s;
}

float Text::preferredWidth() const {
  return TextLayout::PreferredSize(text, Settings(1)).x;
}
float Text::preferredHeight() const {
  return TextLayout::PreferredSize(text, Settings(1)).y;
}

bool Text::ScreenSettings(TextSettings& s, Vec2* topLeft) const {
  auto* rt = rectTransform();
  if (!rt || text.empty()) return false;
  // Lay out at the on-screen size: the node's scale times the canvas scale.
  Vec3 ls = node()->lossyScale();
  // A mirrored node has a negative scale, but sizes must stay positive. The font follows the
  // vertical scale alone, while the box width uses the horizontal one.
  float scale = std::fabs(ls.y);
  if (scale <= 1e-4f) return false;
  Rect r = rt->rect();
  s = Settings(scale);
  s.box = {r.w * std::fabs(ls.x), r.h * scale};
  if (topLeft) *topLeft = node()->TransformPoint({r.x, r.yMax(), 0}).xy();
  return true;
}

std::vector<std::string> Text::Lines() const {
  TextSettings s;
  if (!ScreenSettings(s, nullptr)) return {};
  return TextLayout::Lines(text, s);
}

bool Text::FitsHeight() const {
  TextSettings s;
  // Nothing to lay out counts as fitting, so ShrinkToFit then keeps the designed size.
  if (!ScreenSettings(s, nullptr)) return true;
  return TextLayout::Build(text, s).height <= s.box.y + 0.5f;
}

void Text::ShrinkToFit(int designed, int minSize) {
  fontSize = designed;
  // From 28 with a minimum of 15 the sizes go 28, 26 and so on to 16, then 15 rather than 14. The
  // minimum is accepted even if the text is still too tall.
  while (fontSize > minSize && !FitsHeight())
    fontSize = std::max(minSize, fontSize - 2);
}

void Text::Paint(UIDrawList& list, float alpha) {
  TextSettings s;
  Vec2 topLeft;
  if (!ScreenSettings(s, &topLeft)) return;
  if (outlineColor.a > 0 && outlineWidth > 0) {
    // The glyphs in the rim colour, moved around the text in eight directions.
    TextSettings rim = s;
    rim.color = outlineColor;
    TextLayout rimLayout = TextLayout::Build(text, rim);
    float d = outlineWidth * std::fabs(node()->lossyScale().y);
    for (int k = 0; k < 8; ++k) {
      // Steps of 45 degrees in radians: with d = 3, k = 1 moves the rim by about (2.12, 2.12).
      float a = static_cast<float>(k) * 0.7853982f;
      list.AddText(rimLayout, topLeft + Vec2{d * std::cos(a), d * std::sin(a)}, alpha, material);
    }
  }
  // Added after the rim so that the text lies over it.
  TextLayout layout = TextLayout::Build(text, s);
  list.AddText(layout, topLeft, alpha, material);
}

ENG_REGISTER(Text) {
  t.Base<Graphic>()
      .Field("text", &Text::text)
      .Field("font", &Text::font)
      .Field("fontSize", &Text::fontSize)
      .Field("alignment", &Text::alignment)
      .Field("richText", &Text::richText)
      .Field("lineSpacing", &Text::lineSpacing)
      .Field("outlineColor", &Text::outlineColor)
      .Field("outlineWidth", &Text::outlineWidth);
}

}  // namespace eng
