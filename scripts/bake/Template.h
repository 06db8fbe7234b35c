// Text templates for the art sources: "{{key}}" is replaced by a variable, "{{key|filter}}" by a
// variable passed through a colour filter, and "{{>part}}" by another template file (expanded
// with the same variables). Unknown keys expand to nothing and are reported, so a typo in a
// palette shows up in the bake log instead of as a silently black shape.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace bake {

using Vars = std::map<std::string, std::string>;

class Template {
 public:
  explicit Template(std::filesystem::path partsDir) : partsDir_(std::move(partsDir)) {}

  // Expands text; problems (unknown keys, missing parts, include loops) go to errors.
  std::string Expand(const std::string& text, const Vars& vars,
                     std::vector<std::string>& errors) const;
  // Expands the part file "<partsDir>/<name>.svg" (the name itself may hold placeholders).
  std::string ExpandPart(const std::string& name, const Vars& vars,
                         std::vector<std::string>& errors) const;
  bool HasPart(const std::string& name) const;

  // Colour helpers shared with the generators: "#rrggbb" mixed towards another colour.
  static std::string Mix(const std::string& colour, const std::string& towards, double amount);
  static std::string Filter(const std::string& value, const std::string& filter, bool& ok);

 private:
  std::string ExpandDepth(const std::string& text, const Vars& vars,
                          std::vector<std::string>& errors, int depth) const;
  std::filesystem::path partsDir_;
  mutable std::map<std::string, std::string> cache_;
};

}  // namespace bake
