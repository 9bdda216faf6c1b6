/*
 * Turns a JSON document into checked, named animations and picks the frame to draw at a given
 * time. load() gets the document from the store and hands it to parse(), which fills a fresh
 * object and throws DocumentError at the first fault, so a half-read skeleton does not reach the
 * caller. load() then adds the path and a fallback name. spriteAt() relies on frameTime as parse()
 * set it.
 */
#include "platform/views/SkeletonData.h"

#include <cmath>
#include <set>

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/JsonReader.h"
#include "platform/engine/Object.h"

namespace mk {

// A loop restarts at `duration` even if frames remain: with frameTime 0.15 and duration 0.2, a
// third frame is not reached. When frames run out first, a loop starts them over and a single play
// holds the last: two frames of 0.15 in a duration of 0.6 give index 2 at t = 0.35, hence frame 0
// looping or frame 1 otherwise.
SpritePtr SkeletonAnimation::spriteAt(float t, bool loop) const {
    if (frames.empty()) return nullptr;
    if (frames.size() == 1 || frameTime <= 0) return frames.front();
    if (loop && duration > 0) t = std::fmod(t, duration);
    auto i = size_t(std::max(0.0f, t) / frameTime);
    if (i >= frames.size()) i = loop ? i % frames.size() : frames.size() - 1;
    return frames[i];
}

// The pointer aims into `animations`, so it lasts no longer than this object.
const SkeletonAnimation* SkeletonData::findAnimation(const std::string& n) const {
    for (const auto& a : animations)
        if (a.name == n) return &a;
    return nullptr;
}

const std::string& SkeletonData::animationName(size_t index) const {
    if (index >= animations.size())
        throw NullReference("skeleton \"" + name + "\" has no animation " + std::to_string(index));
    return animations[index].name;
}

namespace {
// Messages read like "Skeletons/Dryer (Dryer.json): animations[1].duration: expected a number of
// seconds". Not returning lets parse() use a value right after its check.
[[noreturn]] void fail(const std::string& file, const std::string& where, const std::string& what) {
    throw DocumentError(file + ": " + where + ": " + what);
}
} // namespace

SkeletonDataPtr SkeletonData::parse(const nlohmann::json& doc, const std::string& file,
                                    ResourceStore* store) {
    if (!doc.is_object()) fail(file, "(document)", "expected an object with \"animations\"");
    auto data = std::make_shared<SkeletonData>();
    if (doc.contains("name")) {
        if (!doc["name"].is_string() || doc["name"].get<std::string>().empty())
            fail(file, "name", "expected a non-empty string");
        data->name = doc["name"].get<std::string>();
    }
    if (!doc.contains("animations")) fail(file, "animations", "missing");
    const auto& list = doc["animations"];
    if (!list.is_array()) fail(file, "animations", "expected a list");
    std::set<std::string> seen;
    for (size_t i = 0; i < list.size(); ++i) {
        std::string at = "animations[" + std::to_string(i) + "]";
        const auto& a = list[i];
        if (!a.is_object()) fail(file, at, "expected an object");
        SkeletonAnimation anim;
        if (!a.contains("name") || !a["name"].is_string() || a["name"].get<std::string>().empty())
            fail(file, at + ".name", "expected a non-empty string");
        anim.name = a["name"].get<std::string>();
        if (!seen.insert(anim.name).second) fail(file, at + ".name", "\"" + anim.name + "\" appears twice");
        std::optional<float> duration =
            a.contains("duration") ? jsonNumber<float>(a["duration"]) : std::nullopt;
        if (!duration) fail(file, at + ".duration", "expected a number of seconds");
        anim.duration = *duration;
        // Written as a negated >= so that NaN is refused too; isfinite refuses infinity.
        if (!(anim.duration >= 0) || !std::isfinite(anim.duration))
            fail(file, at + ".duration", "expected a number of seconds >= 0");
        bool hasSprite = a.contains("sprite"), hasFrames = a.contains("frames");
        // Equal flags mean both keys or neither.
        if (hasSprite == hasFrames) fail(file, at, "expected either \"sprite\" or \"frames\"");
        if (hasSprite) {
            if (!a["sprite"].is_string()) fail(file, at + ".sprite", "expected a sprite path");
            anim.framePaths.push_back(a["sprite"].get<std::string>());
        } else {
            const auto& fr = a["frames"];
            if (!fr.is_array() || fr.empty())
                fail(file, at + ".frames", "expected a non-empty list of sprite paths");
            for (size_t k = 0; k < fr.size(); ++k) {
                if (!fr[k].is_string())
                    fail(file, at + ".frames[" + std::to_string(k) + "]", "expected a sprite path");
                anim.framePaths.push_back(fr[k].get<std::string>());
            }
            if (a.contains("frameTime")) {
                std::optional<float> frameTime = jsonNumber<float>(a["frameTime"]);
                if (!frameTime || !(*frameTime > 0))
                    fail(file, at + ".frameTime", "expected a number of seconds > 0");
                anim.frameTime = *frameTime;
            } else {
                // Spreads the frames evenly: 0.6 s over 2 frames is 0.3 s each. A zero duration
                // leaves 0, which keeps spriteAt() on the first frame.
                anim.frameTime = anim.duration > 0 ? anim.duration / float(anim.framePaths.size()) : 0;
            }
        }
        // Keeps `frames` parallel to `framePaths`; without a store the entries are null, but the
        // document is still checked.
        for (const auto& p : anim.framePaths)
            anim.frames.push_back(store ? store->sprite(p) : nullptr);
        data->animations.push_back(std::move(anim));
    }
    return data;
}

SkeletonDataPtr SkeletonData::load(ResourceStore& store, const std::string& path) {
    JsonAssetPtr asset = store.json(path);
    if (!asset) {
        // A null asset can mean an absent file or a broken one, so resolving the path picks the
        // right message.
        auto file = store.resolve(path, {".json"});
        if (!file.empty()) throw DocumentError(path + " (" + file.filename().string() + "): not valid JSON");
        throw DocumentError(path + ": no skeleton data at this resource path");
    }
    std::string file = asset->file.empty() ? path : asset->file.filename().string();
    auto parsed = parse(asset->doc, path + " (" + file + ")", &store);
    // Casting const away is legal because parse() created the object non-const, and nothing else
    // holds it yet.
    auto data = std::const_pointer_cast<SkeletonData>(parsed);
    data->path = path;
    if (data->name.empty()) data->name = asset->name;
    return data;
}

} // namespace mk
