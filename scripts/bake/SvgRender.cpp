/*
 * Parses SVG text with librsvg and draws it through cairo, either onto a new image surface or into
 * a context the caller already has. A surface from Render can be measured with OpaqueBounds, cut
 * with Crop and saved with WritePng. Render and Crop hand their surface to the caller, who must
 * destroy it; no method frees a surface passed to it. Parsed handles live only within one call and
 * are released on failure as well as on success.
 */
#include "SvgRender.h"

#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace bake {
namespace {

// The caller owns the returned handle and must unref it. On null, error has been set.
RsvgHandle* Parse(const std::string& svg, std::string& error) {
  GError* err = nullptr;
  RsvgHandle* handle =
      rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &err);
  if (!handle) {
    error = err ? err->message : "unreadable SVG";
    if (err) g_error_free(err);
  }
  return handle;
}

}  // namespace

bool SvgRender::RenderInto(cairo_t* cr, const std::string& svg, double x, double y, double w,
                           double h, std::string& error) {
  RsvgHandle* handle = Parse(svg, error);
  if (!handle) return false;
  RsvgRectangle viewport{x, y, w, h};
  GError* err = nullptr;
  bool ok = rsvg_handle_render_document(handle, cr, &viewport, &err);
  if (!ok) {
    error = err ? err->message : "render failed";
    if (err) g_error_free(err);
  }
  g_object_unref(handle);
  return ok;
}

cairo_surface_t* SvgRender::Render(const std::string& svg, double scale, std::string& error) {
  RsvgHandle* handle = Parse(svg, error);
  if (!handle) return nullptr;
  gdouble w = 0, h = 0;
  // Sizes given in percentages can't be turned into pixels, so such a document is refused here
  // too.
  if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &w, &h) || w <= 0 || h <= 0) {
    error = "SVG has no width and height";
    g_object_unref(handle);
    return nullptr;
  }
  // At least one pixel each way: a width of 3 at scale 0.1 rounds to 0 and becomes 1.
  int pw = std::max(1, static_cast<int>(std::lround(w * scale)));
  int ph = std::max(1, static_cast<int>(std::lround(h * scale)));
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
  cairo_t* cr = cairo_create(surface);
  // The scaling happens here, by fitting the document to the rounded pixel size; the context
  // itself stays unscaled.
  RsvgRectangle viewport{0, 0, static_cast<double>(pw), static_cast<double>(ph)};
  GError* err = nullptr;
  if (!rsvg_handle_render_document(handle, cr, &viewport, &err)) {
    error = err ? err->message : "render failed";
    if (err) g_error_free(err);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return nullptr;
  }
  cairo_destroy(cr);
  g_object_unref(handle);
  cairo_surface_flush(surface);
  return surface;
}

Rect SvgRender::OpaqueBounds(cairo_surface_t* surface) {
  int w = cairo_image_surface_get_width(surface);
  int h = cairo_image_surface_get_height(surface);
  int stride = cairo_image_surface_get_stride(surface);
  const unsigned char* data = cairo_image_surface_get_data(surface);
  // The bounds start inside out, so the first visible pixel sets all four, and x1 stays -1 if
  // there is none.
  int x0 = w, y0 = h, x1 = -1, y1 = -1;
  for (int y = 0; y < h; ++y) {
    // Rows are found by stride, in bytes, since cairo may pad them beyond w * 4.
    auto* row = reinterpret_cast<const uint32_t*>(data + static_cast<size_t>(y) * stride);
    for (int x = 0; x < w; ++x) {
      // ARGB32 keeps alpha in the top byte of the native 32-bit value, so even the faintest edge
      // pixel counts.
      if ((row[x] >> 24) == 0) continue;
      x0 = std::min(x0, x);
      x1 = std::max(x1, x);
      y0 = std::min(y0, y);
      y1 = std::max(y1, y);
    }
  }
  if (x1 < 0) return {};
  // Both ends are inclusive: columns 3 to 7 give a width of 5.
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

cairo_surface_t* SvgRender::Crop(cairo_surface_t* surface, const Rect& r) {
  cairo_surface_t* out =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, r.w), std::max(1, r.h));
  cairo_t* cr = cairo_create(out);
  // The negative offset brings the rectangle's corner to 0,0. The SOURCE operator then copies
  // pixels, alpha included, instead of blending them.
  cairo_set_source_surface(cr, surface, -r.x, -r.y);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  cairo_surface_flush(out);
  return out;
}

bool SvgRender::WritePng(cairo_surface_t* surface, const std::string& path) {
  std::error_code ec;
  // A failure here isn't checked, because writing into a missing folder fails below anyway; the
  // rename sets ec afresh.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  // Write next to the target and rename, so an interrupted bake never leaves half a PNG that
  // the cache would take for finished.
  std::string tmp = path + ".tmp";
  if (cairo_surface_write_to_png(surface, tmp.c_str()) != CAIRO_STATUS_SUCCESS) return false;
  std::filesystem::rename(tmp, path, ec);
  return !ec;
}

}  // namespace bake
