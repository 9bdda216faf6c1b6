#pragma once
// Packaged resources addressed by path without extension ("Icon/Dryer", "Prefabs/Character/Mermaid"),
// mapped to files under the asset root. Loads are typed and cached; a missing or mistyped resource is
// an empty reference and a debug line naming the path. Folder loads come in natural name order
// (digit runs compared as numbers: "0_Blank", "2", "9", "10").
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Math.h"

namespace mk {

struct Asset {
    std::string name; // file name without extension (the asset name)
    std::string path; // resource path without extension
    std::filesystem::path file;
    virtual ~Asset() = default;
};

// A sprite image (PNG or SVG). Sizes are in pixels; pixelsPerUnit maps them to world units.
// An optional "<file>.sprite.json" beside the image sets pixelsPerUnit, pivot and the slice border.
struct Sprite : Asset {
    int width = 0;
    int height = 0;
    float pixelsPerUnit = 100;
    Vec2 pivot{0.5f, 0.5f};
    float border[4] = {0, 0, 0, 0}; // left, bottom, right, top in pixels (sliced drawing)
    Vec2 worldSize() const { return {width / pixelsPerUnit, height / pixelsPerUnit}; }
};

struct AudioClip : Asset {
    float length = 0; // seconds, when the file tells (WAV); 0 if unknown
};

struct TextAsset : Asset {
    std::string text;
};

// A JSON document: a scene object template, a scene, level content or skeleton data.
struct JsonAsset : Asset {
    nlohmann::json doc;
};

// A scene object template: a JSON node tree (see SceneDocument.h).
struct TemplateAsset : JsonAsset {};

using SpritePtr = std::shared_ptr<const Sprite>;
using AudioClipPtr = std::shared_ptr<const AudioClip>;
using TextAssetPtr = std::shared_ptr<const TextAsset>;
using JsonAssetPtr = std::shared_ptr<const JsonAsset>;
using TemplatePtr = std::shared_ptr<const TemplateAsset>;

// Natural order compare of names (digit runs as numbers).
bool naturalLess(const std::string& a, const std::string& b);

class ResourceStore {
  public:
    explicit ResourceStore(std::filesystem::path root = {});
    const std::filesystem::path& root() const { return root_; }
    void setRoot(std::filesystem::path root);

    SpritePtr sprite(const std::string& path);
    AudioClipPtr clip(const std::string& path);
    TextAssetPtr text(const std::string& path);
    JsonAssetPtr json(const std::string& path);
    // A node-tree document (has "name" or "children" or "components"); anything else is empty.
    TemplatePtr templ(const std::string& path);

    std::vector<SpritePtr> allSprites(const std::string& folder);
    std::vector<AudioClipPtr> allClips(const std::string& folder);
    std::vector<TemplatePtr> allTemplates(const std::string& folder);

    // The file a resource path maps to for one of the extensions, or empty.
    std::filesystem::path resolve(const std::string& path, const std::vector<std::string>& extensions) const;
    bool exists(const std::string& path) const;

    void clearCache();

  private:
    std::vector<std::filesystem::path> folderFiles(const std::string& folder,
                                                   const std::vector<std::string>& extensions) const;
    SpritePtr loadSprite(const std::filesystem::path& file, const std::string& path);
    AudioClipPtr loadClip(const std::filesystem::path& file, const std::string& path);

    std::filesystem::path root_;
    std::mutex mutex_;
    std::map<std::string, std::shared_ptr<const Asset>> cache_;
};

} // namespace mk
