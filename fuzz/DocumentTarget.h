// What the targets that read JSON documents share: a silent log (the loaders warn about nearly
// every input they are given) and the document parsed as the resource loader parses it, comments
// allowed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "engine/base/Log.h"
#include "engine/scene/Json.h"
#include "engine/scene/Resources.h"
#include "engine/scene/World.h"

namespace bbfuzz {

inline int SilenceLog() {
  eng::SetLogSink([](eng::LogLevel, std::string_view) {});
  return 0;
}

// The document, or nothing when the bytes are not JSON.
inline std::optional<eng::Json> ParseDocument(const uint8_t* data, size_t size) {
  eng::Json doc = eng::Json::parse(data, data + size, nullptr, false, true);
  if (doc.is_discarded()) return std::nullopt;
  return doc;
}

// Builds a template or scene document with build(world, doc) in a world kept for the whole run,
// then runs one frame, whose end-of-frame work removes the discarded staging trees. The world
// finds the documents' own folder only: templates and scenes are found, pictures are not (a
// missing picture is a placeholder), so runs stay short.
template <class Build>
int BuildDocument(const uint8_t* data, size_t size, Build build) {
  std::optional<eng::Json> doc = ParseDocument(data, size);
  if (!doc) return 0;
  static eng::World* world = [] {
    auto* w = new eng::World();
    w->resources().SetRoots({BLUSHBOX_SOURCE_ASSETS});
    return w;
  }();
  build(*world, *doc);
  world->Step(1.0 / 60);
  return 0;
}

}  // namespace bbfuzz
