/*
 * Expands tagged text in one left-to-right pass, copying what lies between tags and replacing each
 * tag with a variable, a filtered colour or another part. Expand and ExpandPart both start
 * ExpandDepth at depth 0, and it calls itself for includes, passing on the same variables and
 * error list. Problems are added to that list and expansion goes on, so one run can report
 * several. Part files are read once and kept in cache_ as raw text, because their expansion
 * depends on the variables.
 */
#include "Template.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace bake {
namespace {

bool ParseColour(const std::string& c, double rgb[3]) {
  if (c.size() != 7 || c[0] != '#') return false;
  for (int i = 0; i < 3; ++i) {
    char* end = nullptr;
    std::string byte = c.substr(1 + 2 * i, 2);
    long v = std::strtol(byte.c_str(), &end, 16);
    // Both characters must have been consumed, so "1g" is refused. By then rgb may be partly
    // filled; use it only after a true result.
    if (end != byte.c_str() + 2) return false;
    rgb[i] = static_cast<double>(v);
  }
  return true;
}

// Clamping keeps each channel to two hex digits, which with the '#' and the terminator exactly
// fill the 8 bytes.
std::string FormatColour(const double rgb[3]) {
  char buf[8];
  auto clamp = [](double v) { return static_cast<int>(std::lround(std::clamp(v, 0.0, 255.0))); };
  std::snprintf(buf, sizeof buf, "#%02x%02x%02x", clamp(rgb[0]), clamp(rgb[1]), clamp(rgb[2]));
  return buf;
}

// The outer text is depth 0 and includes may go 8 levels below it. This is what ends a part that
// includes itself.
constexpr int kMaxDepth = 8;

}  // namespace

// Each channel moves by amount of the way: "#ff0000" towards white by 0.45 gives 114.75, rounded
// to 115, so "#ff7373". If either text isn't "#rrggbb", colour comes back unchanged.
std::string Template::Mix(const std::string& colour, const std::string& towards, double amount) {
  double a[3], b[3];
  if (!ParseColour(colour, a) || !ParseColour(towards, b)) return colour;
  double out[3];
  for (int i = 0; i < 3; ++i)
    out[i] = a[i] + (b[i] - a[i]) * amount;
  return FormatColour(out);
}

// The one soft shade and one highlight of the style are derived from each flat fill, so a palette
// only names base colours. Shades lean towards the warm outline colour rather than black.
std::string Template::Filter(const std::string& value, const std::string& filter, bool& ok) {
  // This reports only whether the filter name is known; a value that isn't a colour passes through
  // with ok still true.
  ok = true;
  if (filter == "shade") return Mix(value, "#8a4a50", 0.22);
  if (filter == "deep") return Mix(value, "#5a3a3a", 0.45);
  if (filter == "light") return Mix(value, "#ffffff", 0.45);
  if (filter == "pale") return Mix(value, "#ffffff", 0.75);
  if (filter == "line") return Mix(value, "#5a3a3a", 0.7);
  ok = false;
  return value;
}

bool Template::HasPart(const std::string& name) const {
  return std::filesystem::exists(partsDir_ / (name + ".svg"));
}

std::string Template::Expand(const std::string& text, const Vars& vars,
                             std::vector<std::string>& errors) const {
  return ExpandDepth(text, vars, errors, 0);
}

std::string Template::ExpandPart(const std::string& name, const Vars& vars,
                                 std::vector<std::string>& errors) const {
  // Going through an include tag gives the name the same bracket substitution and caching as a
  // nested part.
  return ExpandDepth("{{>" + name + "}}", vars, errors, 0);
}

std::string Template::ExpandDepth(const std::string& text, const Vars& vars,
                                  std::vector<std::string>& errors, int depth) const {
  if (depth > kMaxDepth) {
    errors.push_back("template includes nest too deep (a loop?)");
    return {};
  }
  std::string out;
  out.reserve(text.size());
  size_t pos = 0;
  while (true) {
    size_t open = text.find("{{", pos);
    if (open == std::string::npos) break;
    size_t close = text.find("}}", open + 2);
    // An opening without a closing ends the loop, and the final append copies it out as plain
    // text.
    if (close == std::string::npos) break;
    out.append(text, pos, open - pos);
    std::string key = text.substr(open + 2, close - open - 2);
    // The position moves past the tag before it is handled, so each continue below drops the tag
    // and carries on after it.
    pos = close + 2;
    if (!key.empty() && key[0] == '>') {
      // The part name may itself be built from variables ("hair_{style}" is written
      // "hair_[style]" inside an include because braces cannot nest).
      std::string name = key.substr(1);
      // With style set to "bun", "hair_[style]" becomes "hair_bun". An unknown key becomes empty
      // text without its own message.
      for (size_t b; (b = name.find('[')) != std::string::npos;) {
        size_t e = name.find(']', b);
        if (e == std::string::npos) break;
        auto it = vars.find(name.substr(b + 1, e - b - 1));
        name.replace(b, e - b + 1, it == vars.end() ? "" : it->second);
      }
      auto cached = cache_.find(name);
      if (cached == cache_.end()) {
        std::ifstream in(partsDir_ / (name + ".svg"));
        if (!in) {
          errors.push_back("missing part '" + name + "'");
          continue;
        }
        std::stringstream ss;
        ss << in.rdbuf();
        cached = cache_.emplace(name, ss.str()).first;
      }
      // The nested call may add to cache_ while reading this entry's text by reference; that works
      // because inserting into a std::map leaves existing entries in place.
      out += ExpandDepth(cached->second, vars, errors, depth + 1);
      continue;
    }
    std::string filter;
    // The split is at the first bar, so filters don't chain: "skin|shade|pale" asks for one filter
    // named "shade|pale".
    if (size_t bar = key.find('|'); bar != std::string::npos) {
      filter = key.substr(bar + 1);
      key.resize(bar);
    }
    auto it = vars.find(key);
    if (it == vars.end()) {
      errors.push_back("unknown key '" + key + "'");
      continue;
    }
    std::string value = it->second;
    if (!filter.empty()) {
      bool ok = false;
      value = Filter(value, filter, ok);
      // An unknown filter is reported, yet the unfiltered value is still written.
      if (!ok) errors.push_back("unknown filter '" + filter + "'");
    }
    out += value;
  }
  out.append(text, pos, std::string::npos);
  return out;
}

}  // namespace bake
