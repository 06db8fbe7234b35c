// Text measurement and layout: sizes, breaks, wrapping, alignment, rich-text colours, bad input.
#include <gtest/gtest.h>

#include "engine/render/Font.h"
#include "engine/render/Graphics.h"
#include "engine/render/TextLayout.h"
#include "engine/scene/Resources.h"
#include "support/GraphicsFixture.h"
#include "support/TempDir.h"

namespace eng::test {
namespace {

// The first character of a UTF-8 text.
char32_t Decode32(const char* s) {
  auto c = static_cast<unsigned char>(s[0]);
  if (c < 0x80) return c;
  int n = (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : 3;
  char32_t cp = c & (0x3F >> n);
  for (int k = 1; k <= n; ++k)
    cp = (cp << 6) | (static_cast<unsigned char>(s[k]) & 0x3F);
  return cp;
}

// Layouts are checked here mostly against widths and line heights measured from the default font,
// so few expectations depend on its exact metrics. SetUp gives each test fresh settings, which a
// test changes directly or through a copy before it measures or builds a layout. The last test
// sends a layout through a UI painter and counts the lit pixels of the finished frame.
class Text : public GraphicsTest {
 protected:
  void SetUp() override {
    GraphicsTest::SetUp();
    // A fatal failure in SetUp makes gtest skip the test body, so tests can dereference
    // Font::Default() without checking it again.
    ASSERT_TRUE(Font::Default()) << "the default font is missing";
    settings.fontSize = 32;
    settings.color = Color::White();
  }
  // Works on a copy, so the size stays local to this call, while changes a test has made to
  // settings still apply.
  float Width(const std::string& s, int size = 32) {
    TextSettings t = settings;
    t.fontSize = size;
    return TextLayout::PreferredSize(s, t).x;
  }
  TextSettings settings;
};

TEST_F(Text, PreferredSizeGrowsWithCharactersLinesAndFontSize) {
  float a = Width("a");
  // Guards the ratios below: with a zero width, four times nothing would match and the division
  // would be meaningless.
  ASSERT_GT(a, 5);
  EXPECT_NEAR(Width("aaaa"), 4 * a, 1);
  EXPECT_NEAR(Width("a", 64) / a, 2.0, 0.15);
  int line = Font::Default()->LineHeight(32);
  EXPECT_FLOAT_EQ(TextLayout::PreferredSize("a", settings).y, float(line));
  EXPECT_FLOAT_EQ(TextLayout::PreferredSize("a\nb\nc", settings).y, float(3 * line));
  settings.lineSpacing = 1.5f;
  // Spacing stretches the step from one line to the next, not the last line: a line height of 40
  // gives 1.5 * 40 + 40 = 100, not 120.
  EXPECT_FLOAT_EQ(TextLayout::PreferredSize("a\nb", settings).y, 1.5f * line + line);
  EXPECT_EQ(TextLayout::PreferredSize("", settings).x, 0);
  // The wider of two lines sets the width; trailing spaces do not count.
  settings.lineSpacing = 1;
  EXPECT_NEAR(TextLayout::PreferredSize("aa\naaaa   ", settings).x, 4 * a, 1);
  // Latin letters have their own shapes (not the missing-glyph box, whose advance is shared).
  EXPECT_LT(Width("i") * 1.5f, Width("W"));
  // CJK comes from the default font itself.
  EXPECT_GT(Width("化妆"), 1.5f * 32);
}

TEST_F(Text, WrapsAtSpacesBetweenCjkCharactersAndInsideOverlongWords) {
  struct Case {
    const char* text;
    const char* unit;
    float boxWidth;  // in widths of unit
    int lines;
  } cases[] = {
      {"hello world", "hello", 1.2f, 2},     {"hello world", "hello", 3.0f, 1},
      {"hello\nworld", "hello", 3.0f, 2},    {"aaaaaaaaaaaa", "aaaaa", 1.05f, 3},
      {"化妆化妆化妆化妆", "化妆", 1.2f, 4},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    TextSettings t = settings;
    // Measuring the box in units keeps the line counts independent of the font. A box of 1.05
    // times "aaaaa" has room for 5.25 letters, so twelve letters break as 5, 5 and 2.
    t.box = {c.boxWidth * Width(c.unit), 0};
    TextLayout l = TextLayout::Build(c.text, t);
    EXPECT_EQ(l.lineCount, c.lines);
    EXPECT_LE(l.width, t.box.x + 0.5f);
    for (auto& g : l.glyphs)
      EXPECT_LE(g.rect.x, t.box.x);
  }
}

TEST_F(Text, BreaksNeverStartALineWithClosingNorEndOneWithOpeningPunctuation) {
  struct Pair {
    const char* before;
    const char* after;
    bool breaks;
  } pairs[] = {
      {"化", "妆", true},  {"。", "化", true},  {"化", "（", true},  {" ", "a", true},
      {"a", "化", true},   {"a", "b", false},   {"化", "。", false}, {"化", "，", false},
      {"化", "、", false}, {"化", "；", false}, {"化", "：", false}, {"化", "？", false},
      {"化", "！", false}, {"化", "）", false}, {"化", "」", false}, {"化", "』", false},
      {"化", "】", false}, {"化", "》", false}, {"化", "〉", false}, {"化", "…", false},
      {"化", "”", false},  {"化", "!", false},  {"化", ")", false},  {"a", "。", false},
      {"（", "化", false}, {"「", "化", false}, {"“", "化", false},  {"《", "化", false},
      {" ", "。", false},  {"。", "」", false},
  };
  for (auto& p : pairs) {
    SCOPED_TRACE(std::string(p.before) + "|" + p.after);
    auto one = [](const char* s) { return static_cast<char32_t>(Decode32(s)); };
    EXPECT_EQ(TextLayout::MayBreakBetween(one(p.before), one(p.after)), p.breaks);
  }

  // Texts whose plain cut at the box width would start a line with a stop or a closing mark,
  // or end one with an opening mark: the character next to it moves along.
  struct Case {
    const char* text;
    float boxWidth;  // in widths of "化"
    std::vector<std::string> lines;
  } cases[] = {
      {"化妆化妆。化妆", 4.2f, {"化妆化", "妆。化妆"}},
      {"我来帮你找。", 5.2f, {"我来帮你", "找。"}},
      {"化妆化妆」。好", 4.2f, {"化妆化", "妆」。好"}},
      {"化妆化（好）", 4.2f, {"化妆化", "（好）"}},
      {"眼镜就在沙发上，靠垫旁边。点一下它。", 17.3f, {"眼镜就在沙发上，靠垫旁边。点一下", "它。"}},
      {"化妆化妆化妆", 4.2f, {"化妆化妆", "化妆"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    TextSettings t = settings;
    t.box = {c.boxWidth * Width("化"), 0};
    EXPECT_EQ(TextLayout::Lines(c.text, t), c.lines);
    TextLayout l = TextLayout::Build(c.text, t);
    EXPECT_EQ(l.lineCount, static_cast<int>(c.lines.size()));
    EXPECT_LE(l.width, t.box.x + 0.5f);
  }
}

TEST_F(Text, AlignmentPlacesTheLineInItsBox) {
  struct Case {
    TextAnchor anchor;
    float hFactor, vFactor;
  } cases[] = {{TextAnchor::UpperLeft, 0, 0},
               {TextAnchor::MiddleCenter, 0.5f, 0.5f},
               {TextAnchor::LowerRight, 1, 1},
               {TextAnchor::UpperRight, 1, 0}};
  settings.box = {400, 200};
  TextLayout base = TextLayout::Build("Hi", settings);
  ASSERT_FALSE(base.glyphs.empty());
  for (auto& c : cases) {
    TextSettings t = settings;
    t.alignment = c.anchor;
    TextLayout l = TextLayout::Build("Hi", t);
    ASSERT_EQ(l.glyphs.size(), base.glyphs.size());
    // Subtracting the upper-left layout cancels the glyph's own offset and leaves the share of
    // free space: a 30 wide line centred in 400 moves by (400 - 30) * 0.5 = 185.
    EXPECT_NEAR(l.glyphs[0].rect.x - base.glyphs[0].rect.x, (400 - l.width) * c.hFactor, 0.5f);
    EXPECT_NEAR(l.glyphs[0].rect.y - base.glyphs[0].rect.y, (200 - l.height) * c.vFactor, 0.5f);
  }
}

TEST_F(Text, RichTextColoursRunsAndKeepsMalformedTagsAsText) {
  TextLayout l = TextLayout::Build("a<color=#ff0000>bc</color>d", settings);
  ASSERT_EQ(l.glyphs.size(), 4u);
  EXPECT_EQ(l.glyphs[0].color, Color::White());
  EXPECT_EQ(l.glyphs[1].color, Color(1, 0, 0, 1));
  EXPECT_EQ(l.glyphs[2].color, Color(1, 0, 0, 1));
  EXPECT_EQ(l.glyphs[3].color, Color::White());
  // Unreadable colours, unknown tags and unclosed opening tags stay as text, but a closing tag
  // with nothing open is dropped.
  struct Case {
    const char* in;
    const char* stripped;
  } cases[] = {{"<color=#00ff00>ok</color>", "ok"},
               {"<color=#zz>x", "<color=#zz>x"},
               {"<b>x</b>", "<b>x</b>"},
               {"</color>x<color=#123456", "x<color=#123456"},
               {"<color=#11223344>a<color=#ffffff>b</color></color>", "ab"}};
  for (auto& c : cases)
    EXPECT_EQ(TextLayout::StripTags(c.in), c.stripped) << c.in;
  settings.richText = false;
  // With rich text off each tag character becomes a glyph: 15 for the opening tag, 1 for the
  // letter and 8 for the closing tag.
  EXPECT_EQ(TextLayout::Build("<color=#ff0000>a</color>", settings).glyphs.size(), 24u);
}

TEST_F(Text, BrokenUtf8AndMissingFontsFallBack) {
  // The first two bad bytes never occur in UTF-8, and the last starts a sequence that the string
  // ends too early. Only the two good letters are required as glyphs.
  TextLayout l = TextLayout::Build(std::string("ok\xff\xfe\xc3", 5), settings);
  EXPECT_EQ(l.lineCount, 1);
  EXPECT_GE(l.glyphs.size(), 2u);
  EXPECT_EQ(Font::Open("/no/such/font.ttf", "x"), nullptr);

  bbtest::TempDir dir;
  dir.Write("Fonts/Broken.ttf", "not a font");
  world->resources().AddRoot(dir.path());
  Font::RegisterLoader(world->resources());
  // Capture starts before Load so that the single warning about the broken file is counted.
  LogCapture log;
  auto f = world->resources().Load<Font>("Fonts/Broken");
  EXPECT_EQ(f, Font::Default());
  EXPECT_EQ(log.warnings.size(), 1u);
}

TEST_F(Text, DrawnTextLandsInsideItsBoxOnScreen) {
  settings.fontSize = 40;
  settings.box = {100, 50};
  settings.alignment = TextAnchor::MiddleCenter;
  TextLayout l = TextLayout::Build("II", settings);
  renderer->AddUIPainter([&](UIDrawList& ui) { ui.AddText(l, {0, 100}); });  // box: top 50 rows
  Image img = Frame();
  int lit = 0, outside = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 100; ++x)
      if (img.At(x, y).r > 128) (y < 50 ? lit : outside)++;
  // Without this lower bound, a frame with no text at all would pass the check for stray pixels.
  EXPECT_GT(lit, 40);
  EXPECT_EQ(outside, 0);
}

// The glyph atlas keeps its pixels on the GPU and its one CPU copy in the font: glyphs added after
// the atlas was first drawn, and the atlas in a new GL context, still draw.
TEST_F(Text, GlyphsDrawAfterTheAtlasGrewAndInANewContext) {
  settings.fontSize = 40;
  settings.box = {100, 50};
  auto litPixels = [&](const std::string& text) {
    TextLayout l = TextLayout::Build(text, settings);
    renderer = std::make_unique<Renderer>(*world, 100, 100);
    renderer->AddUIPainter([&](UIDrawList& ui) { ui.AddText(l, {0, 100}); });
    Image img = Frame();
    int lit = 0;
    for (int y = 0; y < 50; ++y)
      for (int x = 0; x < 100; ++x)
        lit += img.At(x, y).r > 128;
    return lit;
  };
  const int first = litPixels("II");
  EXPECT_GT(first, 40);
  EXPECT_GT(litPixels("IIW"), first + 40) << "a glyph added after the first upload";
  // Far more glyphs than the first shelf of the atlas holds at this size: it grows.
  TextLayout::Build("ABCDEFGHJKLMNOPQRSTUVXYZabcdefghijklmnopqrstuvwxyz0123456789", settings);
  EXPECT_EQ(litPixels("II"), first) << "after the atlas grew";
  renderer.reset();
  Graphics::Shutdown();
  ASSERT_TRUE(Graphics::EnsureHeadless());
  EXPECT_EQ(litPixels("II"), first) << "the atlas in a new context";
}

}  // namespace
}  // namespace eng::test
