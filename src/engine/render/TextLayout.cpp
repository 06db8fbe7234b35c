/*
 * Turns UTF-8 text into positioned, coloured glyph quads, or into the plain strings of its lines.
 * Decode makes code points, Parse removes colour tags and gives each remaining character its
 * colour, BreakLines splits at newlines and hands each paragraph to Wrap, and Build places the
 * resulting lines in the box. Lines runs the same steps up to the breaks and encodes them back to
 * UTF-8, so it reports the breaks that Build uses. Sizes and kerning come from the font, so line
 * breaks depend on the clamped font size.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>

#include "engine/scene/Json.h"

namespace eng {
namespace {

// Carries its own colour, so a colour span that is wrapped over several lines needs no further
// tracking after Parse.
struct Char {
  char32_t cp;
  Color color;
};

// Decodes UTF-8; a malformed sequence becomes U+FFFD so bad text still lays out.
std::u32string Decode(const std::string& s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    auto c = static_cast<unsigned char>(s[i]);
    // n is the number of continuation bytes the lead byte announces, or -1 for a byte that cannot
    // start a sequence. A sequence cut off by the end of the string fails the bounds test below.
    int n = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    bool ok = n >= 0 && i + n < s.size();
    // The mask keeps the payload bits of the lead byte. For C3 A9, n is 1, C3 & 1F gives 3, and (3
    // << 6) | 29 gives E9.
    char32_t cp = ok ? (n == 0 ? c : c & (0x3F >> n)) : 0;
    for (int k = 1; ok && k <= n; ++k) {
      auto d = static_cast<unsigned char>(s[i + k]);
      ok = (d >> 6) == 2;
      cp = (cp << 6) | (d & 0x3F);
    }
    if (!ok) {
      out.push_back(0xFFFD);
      // Only one byte is skipped, so a valid character right after a broken lead byte is still
      // decoded.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += n + 1;
  }
  return out;
}

// Splits tags off the text; colour tags nest. Anything that is not a well-formed tag stays text.
std::vector<Char> Parse(const std::u32string& text, Color base, bool rich) {
  std::vector<Char> out;
  // The base colour stays at the bottom of the stack, so back() is valid for every character.
  std::vector<Color> stack{base};
  auto startsWith = [&](size_t i, std::u32string_view p) {
    return text.compare(i, p.size(), p) == 0;
  };
  for (size_t i = 0; i < text.size(); ++i) {
    if (rich && text[i] == U'<') {
      if (startsWith(i, U"</color>")) {
        // A closing tag with nothing open is still removed from the text, but the base colour is
        // not popped.
        if (stack.size() > 1) stack.pop_back();
        // Seven here and one from the loop's increment skip the eight characters of the tag.
        i += 7;
        continue;
      }
      if (startsWith(i, U"<color=")) {
        size_t end = text.find(U'>', i);
        if (end != std::u32string::npos) {
          std::string value;
          for (size_t k = i + 7; k < end; ++k)
            value.push_back(static_cast<char>(text[k] & 0x7F));
          Color c;
          // A value that does not parse falls through, and so does a tag without '>': the '<' is
          // then added as an ordinary character and the rest follows as text.
          if (ParseHexColor(value, c)) {
            stack.push_back(c);
            i = end;
            continue;
          }
        }
      }
    }
    out.push_back({text[i], stack.back()});
  }
  return out;
}

bool IsSpace(char32_t c) {
  return c == U' ' || c == U'\t' || c == 0x3000;
}
// Ideographs, kana and full-width forms may break anywhere.
bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0xAC00 && c <= 0xD7AF);
}

// Closing punctuation that no line may start with (CJK and Western: stops, commas, closing
// brackets and quotes, the ellipsis, iteration marks and the small kana that belong to the
// syllable before them).
bool IsNoLineStart(char32_t c) {
  static constexpr std::u32string_view kClosing =
      U"!),.:;?]}\u00BB\u2019\u201D\u2026\u2025\u3001\u3002\u3009\u300B\u300D\u300F\u3011"
      U"\u3015\u3017\u3019\u301B\u301E\u301F\u3005\u309D\u309E\u30FB\u30FC\u30FD\u30FE"
      U"\u3041\u3043\u3045\u3047\u3049\u3063\u3083\u3085\u3087\u308E\u30A1\u30A3\u30A5"
      U"\u30A7\u30A9\u30C3\u30E3\u30E5\u30E7\u30EE\u30F5\u30F6\uFF01\uFF09\uFF0C\uFF0E"
      U"\uFF1A\uFF1B\uFF1F\uFF3D\uFF5D\uFF60\uFF61\uFF63\uFF64";
  return kClosing.find(c) != std::u32string_view::npos;
}
// Opening punctuation that no line may end with.
bool IsNoLineEnd(char32_t c) {
  static constexpr std::u32string_view kOpening =
      U"([{\u00AB\u2018\u201C\u3008\u300A\u300C\u300E\u3010\u3014\u3016\u3018\u301A\u301D"
      U"\uFF08\uFF3B\uFF5B\uFF5F\uFF62";
  return kOpening.find(c) != std::u32string_view::npos;
}

}  // namespace

bool TextLayout::MayBreakBetween(char32_t before, char32_t after) {
  // The prohibitions come first and win over the rules below: a space followed by "!" gives no
  // break, although a space otherwise allows one.
  if (IsNoLineStart(after) || IsNoLineEnd(before)) return false;
  return IsSpace(before) || IsCjk(before) || IsCjk(after);
}

namespace {

struct Line {
  std::vector<Char> chars;
  float width = 0;  // without trailing spaces
};

float Advance(Font& f, const std::vector<Char>& cs, size_t from, size_t to, int size) {
  float w = 0;
  for (size_t i = from; i < to; ++i) {
    w += float(f.GetGlyph(cs[i].cp, size).advance);
    // Kerning is added only between two characters inside the range, so a line's width does not
    // depend on the character that follows it.
    if (i + 1 < to) w += float(f.Kerning(cs[i].cp, cs[i + 1].cp, size));
  }
  return w;
}

// Trailing spaces stay in the line's characters but not in its width, so centred and right-aligned
// lines are placed by their visible part.
float TrimmedWidth(Font& f, const std::vector<Char>& cs, int size) {
  size_t end = cs.size();
  while (end > 0 && IsSpace(cs[end - 1].cp))
    --end;
  return Advance(f, cs, 0, end, size);
}

// Breaks one paragraph into lines no wider than maxWidth (0 = unlimited).
void Wrap(Font& f, const std::vector<Char>& para, float maxWidth, int size,
          std::vector<Line>& out) {
  if (maxWidth <= 0) {
    out.push_back({para, TrimmedWidth(f, para, size)});
    return;
  }
  size_t start = 0;
  while (true) {
    // Greedy search: i runs until a character no longer fits, and lastBreak remembers the first
    // index of the next line at the latest allowed break. With a width of 50 and advances of 10,
    // "aaa bbb" overflows at index 5 with lastBreak 4, giving "aaa " (width 30) and "bbb".
    size_t lastBreak = std::string::npos;
    float w = 0;
    size_t i = start;
    for (; i < para.size(); ++i) {
      float adv = float(f.GetGlyph(para[i].cp, size).advance);
      // A space never overflows a line, it hangs past the edge. The test i > start lets the first
      // character in even when it is wider than the box, so each line takes at least one character
      // and the loop ends.
      if (!IsSpace(para[i].cp) && w + adv > maxWidth && i > start) break;
      w += adv;
      if (i + 1 < para.size() && TextLayout::MayBreakBetween(para[i].cp, para[i + 1].cp))
        lastBreak = i + 1;
    }
    // The rest fits. An empty paragraph also ends here and adds an empty line, which keeps blank
    // lines in the text.
    if (i >= para.size()) {
      std::vector<Char> rest(para.begin() + start, para.end());
      out.push_back({rest, TrimmedWidth(f, rest, size)});
      return;
    }
    // An allowed break already satisfies MayBreakBetween, so the loop below only moves forced
    // cuts, those made at i. It leaves at least one character on the line.
    size_t cut = lastBreak != std::string::npos && lastBreak > start ? lastBreak : i;
    // A line too narrow for any allowed break is cut inside a word; even then the next line does
    // not start with a stop or a closing bracket: the character before it goes along.
    while (cut > start + 1 && !IsSpace(para[cut].cp) &&
           (IsNoLineStart(para[cut].cp) || IsNoLineEnd(para[cut - 1].cp)))
      --cut;
    std::vector<Char> line(para.begin() + start, para.begin() + cut);
    out.push_back({line, TrimmedWidth(f, line, size)});
    start = cut;
    // Spaces at a wrap are dropped from the start of the next line, and if only spaces remain no
    // further line is made. Spaces that open the paragraph itself are kept.
    while (start < para.size() && IsSpace(para[start].cp))
      ++start;
    if (start >= para.size()) return;
  }
}

// The lines of a text: its explicit breaks, each paragraph wrapped at the box width.
std::vector<Line> BreakLines(Font& font, const std::vector<Char>& chars, const TextSettings& st,
                             int size) {
  std::vector<Line> lines;
  std::vector<Char> para;
  float wrapWidth = st.wrap ? st.box.x : 0;
  // Running one step past the end closes the last paragraph like a newline would. Empty text
  // therefore gives one empty line, and "a\n" gives two lines.
  for (size_t i = 0; i <= chars.size(); ++i) {
    if (i == chars.size() || chars[i].cp == U'\n') {
      Wrap(font, para, wrapWidth, size, lines);
      // A carriage return is dropped below, so "\r\n" counts as one break.
      para.clear();
    } else if (chars[i].cp != U'\r') {
      para.push_back(chars[i]);
    }
  }
  return lines;
}

// The reverse of Decode, with the colours left out: U+20AC becomes E2 82 AC. A byte that Decode
// replaced comes back as U+FFFD, not as the original byte.
std::string Encode(const std::vector<Char>& chars) {
  std::string out;
  for (const Char& c : chars) {
    char32_t cp = c.cp;
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> TextLayout::Lines(const std::string& utf8, const TextSettings& st) {
  std::vector<std::string> out;
  FontPtr font = st.font ? st.font : Font::Default();
  // Without any font there is nothing to measure with, so the result is empty rather than one
  // unwrapped line.
  if (!font) return out;
  int size = std::clamp(st.fontSize, 1, 512);
  for (const Line& l : BreakLines(*font, Parse(Decode(utf8), st.color, st.richText), st, size))
    out.push_back(Encode(l.chars));
  return out;
}

std::string TextLayout::StripTags(const std::string& utf8) {
  return Encode(Parse(Decode(utf8), Color::White(), true));
}

TextLayout TextLayout::Build(const std::string& utf8, const TextSettings& st) {
  TextLayout layout;
  FontPtr font = st.font ? st.font : Font::Default();
  if (!font) return layout;
  int size = std::clamp(st.fontSize, 1, 512);
  std::vector<Line> lines = BreakLines(*font, Parse(Decode(utf8), st.color, st.richText), st, size);

  float lineHeight = float(font->LineHeight(size)) * st.lineSpacing;
  float ascent = float(font->Ascent(size));
  layout.lineCount = static_cast<int>(lines.size());
  for (auto& l : lines)
    layout.width = std::max(layout.width, l.width);
  // Line spacing applies between lines only; one line has the font's plain height. Three lines at
  // height 30 and spacing 1.5 give 45 x 2 + 30 = 120.
  layout.height =
      lines.empty() ? 0 : lineHeight * float(lines.size() - 1) + float(font->LineHeight(size));

  int a = static_cast<int>(st.alignment);
  // Relies on the order of TextAnchor, three columns by three rows. LowerCenter is 7: 7 % 3 = 1
  // gives 0.5 across, and 7 / 3 = 2 gives 1 down.
  float hFactor = (a % 3) * 0.5f, vFactor = (a / 3) * 0.5f;
  // A side of the box left at 0 takes the text's own size, so lines are aligned against the widest
  // one. Text taller than the box gets a negative top when anchored to the middle or bottom, and
  // spills over the upper edge.
  float boxW = st.box.x > 0 ? st.box.x : layout.width;
  float boxH = st.box.y > 0 ? st.box.y : layout.height;
  float top = (boxH - layout.height) * vFactor;

  std::vector<std::pair<char32_t, size_t>> placed;
  for (size_t li = 0; li < lines.size(); ++li) {
    const Line& l = lines[li];
    float pen = (boxW - l.width) * hFactor;
    float baseline = top + ascent + lineHeight * float(li);
    for (size_t i = 0; i < l.chars.size(); ++i) {
      const Glyph& g = font->GetGlyph(l.chars[i].cp, size);
      // Spaces and glyphs without a picture make no quad but still move the pen, so indices in
      // glyphs differ from character positions; placed records which character each quad belongs
      // to.
      if (g.width > 0 && !IsSpace(l.chars[i].cp)) {
        layout.glyphs.push_back({{pen + float(g.bearingX), baseline - float(g.bearingY),
                                  float(g.width), float(g.height)},
                                 {},
                                 l.chars[i].color});
        placed.emplace_back(l.chars[i].cp, layout.glyphs.size() - 1);
      }
      pen += float(g.advance);
      if (i + 1 < l.chars.size())
        pen += float(font->Kerning(l.chars[i].cp, l.chars[i + 1].cp, size));
    }
  }
  // The atlas may have grown while glyphs were added: read the final texture coordinates.
  for (auto& [cp, index] : placed)
    layout.glyphs[index].uv = font->GetGlyph(cp, size).uv;
  layout.atlas = font->Atlas(size);
  return layout;
}

Vec2 TextLayout::PreferredSize(const std::string& utf8, const TextSettings& settings) {
  TextSettings s = settings;
  // Turning wrap off makes the wrap width 0, so only explicit breaks split the text. This runs the
  // whole of Build, glyph placement included, and keeps just the size.
  s.wrap = false;
  s.box = {0, 0};
  TextLayout l = Build(utf8, s);
  return {l.width, l.height};
}

}  // namespace eng
