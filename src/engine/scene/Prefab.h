// Building node trees from prefab and scene documents, and copying live trees.
//
// A node: {"name", "active", "layer", "transform": {"position", "rotation", "scale"}, "rect",
// "components": [{"type": "...", "enabled": bool, field: value, ...}], "children": [...]}.
// A node may instead be {"prefab": "Resource/Name", ...} with its own name, active and transform.
// A scene: {"nodes": [node, ...]}. References inside a document are "@Path/To/Node" or
// "@Path:ComponentType", relative to the document's root ("@" is the root itself).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Json.h"

namespace eng {

class Node;
class World;

struct Prefab {
  std::string name;  // resource name, for messages
  Json doc;
};

// Builds the prefab under parent (the top level when null) and wakes it. On any load error the
// errors are logged, nothing is created and nullptr is returned.
Node* Instantiate(World& world, const Prefab& prefab, Node* parent = nullptr);
Node* Instantiate(World& world, const Json& doc, const std::string& file, Node* parent = nullptr);
// A deep copy of a live node with its components; references into the copied tree point into
// the copy, others keep pointing where they did.
Node* Clone(Node* original, Node* parent = nullptr);
// Writes a live tree as a document (references inside it as paths, others as externals).
Json Serialize(const Node* root, std::vector<Object*>* externals = nullptr);
// Builds every top-level node of a scene document; false (nothing created) on a load error.
bool LoadScene(World& world, const Json& doc, const std::string& file);
// The load errors a document would give, without waking anything (used by content checks).
std::vector<std::string> Validate(World& world, const Json& doc, const std::string& file);
// The same for a scene document.
std::vector<std::string> ValidateScene(World& world, const Json& doc, const std::string& file);

}  // namespace eng
