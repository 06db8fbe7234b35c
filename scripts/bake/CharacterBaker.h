// Expands the face rig (art/rig.json) for every character (art/characters/*.json) into layer
// pictures, icons and portraits, and, once they are baked, into the character template
// ("CharacterPrefab/<name>"), its description ("CharacterDesc/<name>") and its peel-off mask
// ("MianMo/<name>").
//
// Every layer is drawn on one shared canvas the size of the screen at zoom 1 (1125 x 2000 pixels,
// 100 pixels per world unit, the character's root at its centre), so that parts line up without
// any coordinates in the rig; each layer's picture is then cut to its own opaque pixels, and its
// node is placed at the centre of that cut. Left-side parts are mirrors of the right side.
#pragma once

#include <nlohmann/json.hpp>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "BakeJob.h"
#include "Template.h"

namespace bake {

using Json = nlohmann::json;

class CharacterBaker {
 public:
  CharacterBaker(std::filesystem::path artDir, const Template& tmpl, Vars globals)
      : artDir_(std::move(artDir)), tmpl_(tmpl), globals_(std::move(globals)) {}

  // Reads the rig and the characters; false (with messages) when they cannot be read.
  bool Load(std::vector<std::string>& errors);
  const std::vector<std::string>& names() const { return names_; }

  // Adds the pictures of every character to jobs.
  void AddJobs(std::vector<BakeJob>& jobs, std::vector<std::string>& errors);
  // Writes the templates and descriptions from the baked crops.
  void WriteDocuments(const std::vector<BakeJob>& jobs, const std::string& assetRoot,
                      std::vector<std::string>& errors) const;
  // One picture: every character fresh (top) and fully made up (bottom).
  bool WriteContactSheet(const std::string& path, std::string& error) const;
  // Each character fresh and made up at half size, "<dir>/<name>_fresh.png" and "_made.png".
  bool WritePreviews(const std::string& dir, std::string& error) const;

  static constexpr double kCanvasW = 1125, kCanvasH = 2000;
  // Layers are drawn on a canvas that reaches this far below the screen's lower edge: the view
  // zooms out to 0.7 and shifts while the player works, and the torso and clothes must still
  // reach past the bottom of the screen then.
  static constexpr double kCanvasBelow = 500;

 private:
  // One node of the expanded rig for one character.
  struct Layer {
    std::string path;     // node path from the root
    std::string name;     // node name
    std::string sprite;   // resource name
    std::string content;  // SVG fragment on the shared canvas (already mirrored)
    int order = 0;
    std::string sortingLayer = "Default";
    bool fresh = true, made = true, paint = false;
    Json components = Json::array();  // extra components
    int parent = -1;                  // index of the parent layer (children of a drawn layer)
    Json descKeys = Json::array();    // where the description lists this node
  };
  struct Character {
    std::string name;
    Json doc;
    Vars vars;
    std::set<std::string> plan;  // tool names of the level plan
    std::vector<Layer> layers;
  };

  void Expand(Character& c, std::vector<std::string>& errors) const;
  void ExpandEntry(Character& c, const Json& e, const std::string& parentPath, int parentLayer,
                   const Vars& vars, int variant, std::vector<std::string>& errors) const;
  void AddLayer(Character& c, const Json& e, const std::string& path, const std::string& name,
                int parentLayer, const Vars& vars, bool mirrored, int variant,
                std::vector<std::string>& errors) const;
  bool Rule(const Character& c, const Json& rule, bool fallback) const;
  std::string Compose(const Character& c, bool made, const std::set<std::string>* only) const;
  std::string Document(const std::string& content, double x, double y, double w, double h,
                       double outW, double outH, const std::string& background = "") const;
  void AddIconJobs(const Character& c, std::vector<BakeJob>& jobs,
                   std::vector<std::string>& errors) const;
  Json BuildPrefab(const Character& c, const std::vector<BakeJob>& jobs) const;
  Json BuildDescription(const Character& c) const;
  Json BuildMaskStrip(const Character& c, const std::vector<BakeJob>& jobs) const;

  std::filesystem::path artDir_;
  const Template& tmpl_;
  Vars globals_;
  Json rig_;
  std::vector<std::string> names_;
  std::vector<Character> chars_;
};

}  // namespace bake
