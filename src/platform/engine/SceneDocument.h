#pragma once
// Scene and template documents: JSON trees of nodes turned into scene objects.
//
// A node:
//   {"name": "Hand", "active": true, "tag": "Player",
//    "position": [x, y, z], "rotation": [x, y, z], "scale": [x, y, z],
//    "rect": {"size": [w, h], "pivot": [x, y], "stretch": false},      (UI objects)
//    "components": [{"type": "SpriteView", "enabled": true, <authored fields>}],
//    "children": [<nodes>]}
// A template is one node; a scene is a list of root nodes, or {"roots": [<nodes>]}.
//
// Components are created by their registered type name and read their registered fields
// (ComponentRegistry.h). References inside a document are object paths, resolved by the builder's
// resolver once the whole tree exists (resolveReferences). Errors are DocumentError naming the file and
// the field that is wrong.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace mk {

class Engine;
class SceneObject;

class SceneDocument {
  public:
    using Resolver = std::function<SceneObject*(const std::string&)>;

    // file names the document in error messages; resolve turns an authored path into an object.
    SceneDocument(Engine& engine, std::string file, Resolver resolve);

    // Nodes nest at most this deep (a root is at depth 1); a deeper document is a DocumentError.
    static constexpr size_t kMaxDepth = 64;

    // Builds one node and its subtree under parent (or as a root of the current scene).
    SceneObject* build(const nlohmann::json& node, SceneObject* parent, const std::string& where);
    // Builds every root of a scene document.
    void buildRoots(const nlohmann::json& doc);
    // Resolves the references recorded while building (call once the whole tree exists).
    void resolveReferences();
    // The first object made, so a failed build can be taken down.
    SceneObject* top() const { return top_; }

  private:
    // Builds the node at path_ (which names it in errors) at nesting `depth`.
    SceneObject* buildNode(const nlohmann::json& node, SceneObject* parent, size_t depth);

    Engine& engine_;
    std::string path_; // the node being built: grown and cut back as the builder goes down and up
    std::string file_;
    Resolver resolve_;
    std::vector<std::function<void()>> fixups_;
    SceneObject* top_ = nullptr;
};

} // namespace mk
