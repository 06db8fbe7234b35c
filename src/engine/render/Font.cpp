#include "engine/render/Font.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/render/Graphics.h"
#include "engine/scene/Resources.h"

namespace eng {
namespace {

constexpr int kAtlasWidth = 1024;
// One shelf of glyphs up to 62 pixels high to start with: most sizes show a few words (a button,
// a title), and the atlas doubles its height when it is full.
constexpr int kFirstAtlasHeight = 64;
constexpr int kMaxAtlasHeight = 4096;
constexpr int kMinSize = 1, kMaxSize = 512;

// The static runs its initialiser once per process, so a failed start is remembered and logged
// once rather than retried for every font.
bool InitTtf() {
  static bool ok = [] {
    if (TTF_WasInit() || TTF_Init() == 0) return true;
    LogError("font: SDL_ttf init failed: ", TTF_GetError());
    return false;
  }();
  return ok;
}

}  // namespace

// One pixel size of a font: the SDL_ttf handle and a shelf-packed atlas of its glyphs.
struct Font::SizeData {
  TTF_Font* font = nullptr;
  std::vector<TTF_Font*> fallbacks;
  Image atlas{kAtlasWidth, kFirstAtlasHeight, {255, 255, 255, 0}};
  std::shared_ptr<Texture> texture;
  void* uploadedFor = nullptr;  // the GL context the texture last got the atlas in
  std::unordered_map<char32_t, Glyph> glyphs;
  std::unordered_map<char32_t, Rect> cells;  // atlas pixels of each glyph
  // Shelves start at 1 and Place leaves one pixel between cells, which keeps bilinear samples from
  // picking up a neighbouring glyph.
  int shelfX = 1, shelfY = 1, shelfH = 0;
  bool dirty = true;

  ~SizeData() {
    if (font) TTF_CloseFont(font);
    for (TTF_Font* f : fallbacks)
      TTF_CloseFont(f);
  }
  // The font that has the code point: this one, else the first fallback that does.
  TTF_Font* For(char32_t cp) const {
    if (!font || TTF_GlyphIsProvided32(font, cp)) return font;
    for (TTF_Font* f : fallbacks)
      if (TTF_GlyphIsProvided32(f, cp)) return f;
    // No font has the code point, so the main font draws its own missing-glyph shape.
    return font;
  }
  // UVs are fractions of the atlas size, so growth invalidates them while the pixel cells stay
  // valid. A cell at y = 128 has v = 0.5 in a 256-high atlas and 0.25 once it is 512 high. A blank
  // glyph gets an empty cell here and keeps a zero UV.
  void RefreshUvs() {
    for (auto& [cp, g] : glyphs) {
      Rect c = cells[cp];
      g.uv = {c.x / atlas.width(), c.y / atlas.height(), c.w / atlas.width(), c.h / atlas.height()};
    }
  }
  // Finds room for a w x h bitmap, growing the atlas downward when it is full; false when even
  // the largest atlas has no room (the glyph then draws as a blank of its advance).
  bool Place(int w, int h, int& x, int& y) {
    if (shelfX + w + 1 > atlas.width()) {
      shelfX = 1;
      shelfY += shelfH + 1;
      shelfH = 0;
    }
    while (shelfY + h + 1 > atlas.height()) {
      // Height doubles from 256 up to 4096; the next doubling would exceed the limit, so the glyph
      // is refused.
      if (atlas.height() * 2 > kMaxAtlasHeight) return false;
      Image bigger(atlas.width(), atlas.height() * 2, {255, 255, 255, 0});
      // The width never changes, so a straight copy of the row-major pixels keeps each old glyph
      // at the same x and y.
      std::copy(atlas.pixels().begin(), atlas.pixels().end(), bigger.pixels().begin());
      atlas = std::move(bigger);
      // The old texture has the wrong height; dropping it makes Atlas create a new one.
      texture.reset();
      RefreshUvs();
    }
    x = shelfX, y = shelfY;
    shelfX += w + 1;
    shelfH = std::max(shelfH, h);
    return true;
  }
};

// Defined here because destroying the map's unique_ptrs needs the complete SizeData type.
Font::~Font() = default;

const char* Font::DefaultPath() {
  return "/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf";
}

const char* Font::LatinFallbackPath() {
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
}

std::shared_ptr<Font> Font::Open(const std::string& path, std::string name) {
  if (!InitTtf()) return nullptr;
  // Probe once so a broken file is refused here rather than at every size.
  TTF_Font* probe = TTF_OpenFont(path.c_str(), 16);
  if (!probe) return nullptr;
  TTF_CloseFont(probe);
  std::shared_ptr<Font> f(new Font());
  f->path_ = path;
  f->name_ = std::move(name);
  // A font is not listed as its own fallback, so opening the default font leaves only the Latin
  // one.
  for (const char* p : {DefaultPath(), LatinFallbackPath()})
    if (path != p) f->fallbacks_.push_back(p);
  return f;
}

std::shared_ptr<Font> Font::Default() {
  static std::shared_ptr<Font> f = [] {
    auto font = Open(DefaultPath(), "Default");
    if (!font)
      LogError("font: the default font ", DefaultPath(), " cannot be opened; text is blank");
    return font;
  }();
  return f;
}

void Font::RegisterLoader(Resources& resources) {
  resources.RegisterLoader<Font>(
      {".ttf", ".otf"},
      [](const std::string& path, const std::string& name) -> std::shared_ptr<Font> {
        if (auto f = Open(path, name)) return f;
        LogWarning("font: cannot open '", path, "', using the default font");
        return Default();
      });
}

// Sizes outside 1 to 512 share the slot of the nearest limit. The slot is kept even when the font
// fails to open, so callers must expect a null font.
Font::SizeData& Font::AtSize(int size) {
  size = std::clamp(size, kMinSize, kMaxSize);
  auto& slot = sizes_[size];
  if (!slot) {
    slot = std::make_unique<SizeData>();
    slot->font = TTF_OpenFont(path_.c_str(), size);
    if (slot->font) TTF_SetFontHinting(slot->font, TTF_HINTING_LIGHT);
    for (auto& path : fallbacks_)
      if (TTF_Font* f = TTF_OpenFont(path.c_str(), size)) slot->fallbacks.push_back(f);
  }
  return *slot;
}

int Font::Ascent(int size) {
  auto& s = AtSize(size);
  return s.font ? TTF_FontAscent(s.font) : size;
}

int Font::Descent(int size) {
  auto& s = AtSize(size);
  // SDL_ttf reports descent as negative below the baseline; the sign is flipped, so -4 becomes 4.
  return s.font ? -TTF_FontDescent(s.font) : 0;
}

int Font::LineHeight(int size) {
  auto& s = AtSize(size);
  return s.font ? TTF_FontLineSkip(s.font) : size;
}

int Font::Kerning(char32_t a, char32_t b, int size) {
  auto& s = AtSize(size);
  TTF_Font* f = s.For(a);
  // Kerning pairs exist only within one font, so characters drawn from different fonts get none.
  return f && f == s.For(b) ? TTF_GetFontKerningSizeGlyphs32(f, a, b) : 0;
}

const Glyph& Font::GetGlyph(char32_t cp, int size) {
  auto& s = AtSize(size);
  // Blank results are cached too, so a glyph that failed once is not rendered again.
  if (auto it = s.glyphs.find(cp); it != s.glyphs.end()) return it->second;
  Glyph g;
  int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
  TTF_Font* font = s.For(cp);
  if (font && TTF_GlyphMetrics32(font, cp, &minx, &maxx, &miny, &maxy, &advance) == 0) {
    g.advance = advance;
    SDL_Surface* raw = TTF_RenderGlyph32_Blended(font, cp, SDL_Color{255, 255, 255, 255});
    // RGBA32 fixes the byte order in memory, which is why coverage can be read from byte 3 of each
    // pixel below.
    SDL_Surface* surf = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (raw) SDL_FreeSurface(raw);
    int x = 0, y = 0;
    if (surf && surf->w > 0 && surf->h > 0 && s.Place(surf->w, surf->h, x, y)) {
      // The rendered cell spans the font's full height with its top at the ascent line.
      for (int row = 0; row < surf->h; ++row) {
        auto* src = static_cast<const uint8_t*>(surf->pixels) + row * surf->pitch;
        for (int col = 0; col < surf->w; ++col)
          s.atlas.Set(x + col, y + row, {255, 255, 255, src[col * 4 + 3]});
      }
      g.width = surf->w;
      g.height = surf->h;
      g.bearingX = 0;
      g.bearingY = TTF_FontAscent(font);
      s.cells[cp] = {float(x), float(y), float(surf->w), float(surf->h)};
      s.dirty = true;
    }
    if (surf) SDL_FreeSurface(surf);
  }
  // Computed after Place, which may have grown the atlas; RefreshUvs could not reach this glyph
  // because it is not in the map yet.
  if (auto c = s.cells.find(cp); c != s.cells.end())
    g.uv = {c->second.x / s.atlas.width(), c->second.y / s.atlas.height(),
            c->second.w / s.atlas.width(), c->second.h / s.atlas.height()};
  return s.glyphs[cp] = g;
}

std::shared_ptr<Texture> Font::Atlas(int size) {
  auto& s = AtSize(size);
  // The atlas here is the glyphs' one CPU copy: the texture keeps them on the GPU only, and gets
  // the whole atlas again when glyphs were added or its storage is new (another GL context).
  if (!s.texture) {
    s.texture = std::make_shared<Texture>(s.atlas.width(), s.atlas.height(), TextureFormat::RGBA8,
                                          FilterMode::Bilinear);
    s.texture->SetName("FontAtlas/" + name_);
    s.dirty = true;
  }
  if ((s.dirty || s.uploadedFor != Graphics::context()) && Graphics::Ready()) {
    s.texture->UploadRegion(s.atlas, 0, 0);
    s.uploadedFor = Graphics::context();
    s.dirty = false;
  }
  return s.texture;
}

}  // namespace eng
