#pragma once
// Skeleton data: a named list of animations, each with a duration and what it draws (one sprite, or
// frames shown frameTime apart). Read from a JSON resource ("Skeletons/Dryer"):
//   {
//     "name": "Dryer",                                   optional, default the file's name
//     "animations": [
//       {"name": "Idle", "duration": 1.0, "sprite": "Tools/Dryer"},
//       {"name": "Blow", "duration": 0.6, "frames": ["Tools/Dryer_0", "Tools/Dryer_1"],
//        "frameTime": 0.15}                              optional, default duration / frame count
//     ]
//   }
// Every animation needs a unique non-empty name, a duration >= 0 and either "sprite" or a non-empty
// "frames". A broken document throws DocumentError naming the file and the field.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/engine/ResourceStore.h"

namespace mk {

struct SkeletonAnimation {
    std::string name;
    float duration = 0;
    std::vector<std::string> framePaths; // one entry for a single sprite
    std::vector<SpritePtr> frames;       // loaded sprites (empty where missing)
    float frameTime = 0;                 // seconds per frame (0 for a single sprite)

    // The sprite to draw at time t into the animation (frames advance by frameTime and hold the last
    // one past the end unless looping).
    SpritePtr spriteAt(float t, bool loop) const;
};

class SkeletonData {
  public:
    std::string name;
    std::string path; // resource path it was read from
    std::vector<SkeletonAnimation> animations;

    const SkeletonAnimation* findAnimation(const std::string& name) const;
    size_t animationCount() const { return animations.size(); }
    const std::string& animationName(size_t index) const; // throws NullReference out of range

    // Parses a document; `file` names it in errors; sprites are loaded through `store` when given.
    static std::shared_ptr<const SkeletonData> parse(const nlohmann::json& doc, const std::string& file,
                                                     ResourceStore* store);
    // Reads the resource at `path`; a missing resource or a broken document throws DocumentError.
    static std::shared_ptr<const SkeletonData> load(ResourceStore& store, const std::string& path);
};

using SkeletonDataPtr = std::shared_ptr<const SkeletonData>;

} // namespace mk
