// Rendering SVG text to PNG through librsvg and cairo, in process (one handle per document, no
// program start-up per file).
#pragma once

#include <cairo.h>

#include <string>

#include "Rect.h"

namespace bake {

class SvgRender {
 public:
  // Renders a whole document at its own size (width/height attributes), times scale.
  // Returns nullptr (and sets error) when the text is not a valid SVG.
  static cairo_surface_t* Render(const std::string& svg, double scale, std::string& error);
  // Draws a document into an existing context, into the given rectangle.
  static bool RenderInto(cairo_t* cr, const std::string& svg, double x, double y, double w,
                         double h, std::string& error);
  // The smallest rectangle holding every pixel with any opacity (empty when none has).
  static Rect OpaqueBounds(cairo_surface_t* surface);
  // A copy of part of a surface.
  static cairo_surface_t* Crop(cairo_surface_t* surface, const Rect& r);
  // Writes PNG, creating the folders; false on failure.
  static bool WritePng(cairo_surface_t* surface, const std::string& path);
};

}  // namespace bake
