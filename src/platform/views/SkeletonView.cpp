/*
 * Plays one animation at a time from a skeleton and yields the sprite for the current moment.
 * Starting an animation puts a new entry in track_; while the component is enabled, an engine hook
 * in the animation phase calls advance() to move that entry's time and fire its completion
 * callback. currentSprite() combines the entry with skeletonData on demand. track_ may be empty,
 * so its readers check it first.
 */
#include "platform/views/SkeletonView.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Log.h"

namespace mk {

namespace {
// Null and an empty path both clear the data, and a DocumentError is passed on through ctx.fail.
// Playback is not started here; awake() does that.
void readData(SkeletonView& v, const nlohmann::json& j, FieldContext& ctx) {
    if (j.is_null()) {
        v.skeletonData.reset();
        return;
    }
    if (!j.is_string()) ctx.fail("expected a skeleton data path");
    std::string path = j.get<std::string>();
    if (path.empty()) {
        v.skeletonData.reset();
        return;
    }
    if (!ctx.resources) ctx.fail("no resources to read \"" + path + "\" from");
    try {
        v.skeletonData = SkeletonData::load(*ctx.resources, path);
    } catch (const DocumentError& e) {
        ctx.fail(e.what());
    }
}
} // namespace

MK_COMPONENT(SkeletonView, .custom("skeletonData", readData)
                               .field("animation", &SkeletonView::animation)
                               .field("loop", &SkeletonView::loop)
                               .field("visible", &SkeletonView::visible)
                               .field("sortingOrder", &SkeletonView::sortingOrder)
                               .field("maskInteraction", &SkeletonView::maskInteraction)
                               .field("timeScale", &SkeletonView::timeScale));

// The data is shared, but track_ and hook_ are not copied: the copy starts its own playback in
// awake() and adds its own hook in onEnable().
SkeletonView::SkeletonView(const SkeletonView& o)
    : Component(o), skeletonData(o.skeletonData), animation(o.animation), loop(o.loop), visible(o.visible),
      sortingOrder(o.sortingOrder), maskInteraction(o.maskInteraction), timeScale(o.timeScale) {}

void SkeletonView::setSkeletonData(SkeletonDataPtr data) {
    skeletonData = std::move(data);
    initialize(true);
}

// load() throws before anything is assigned, so on failure the previous data and track stay in
// place.
bool SkeletonView::setSkeletonData(const std::string& path) {
    try {
        setSkeletonData(SkeletonData::load(engine().resources(), path));
        return true;
    } catch (const DocumentError& e) {
        Log::error(std::string("skeleton data: ") + e.what());
        return false;
    }
}

void SkeletonView::initialize(bool overwrite) {
    if (!overwrite && track_) return;
    track_.reset();
    if (skeletonData && !animation.empty()) {
        if (skeletonData->findAnimation(animation))
            setAnimation(0, animation, loop);
        else
            Log::debug("skeleton \"" + skeletonData->name + "\": no starting animation \"" + animation +
                       "\"");
    }
}

std::string SkeletonView::dataName() const {
    return skeletonData ? skeletonData->name : std::string();
}

// A refused request returns null and leaves the running track alone. Otherwise a new entry
// replaces the old one, even for the animation already playing, and the caller shares it, for
// example to set onComplete.
std::shared_ptr<TrackEntry> SkeletonView::setAnimation(int track, const std::string& name, bool looping) {
    std::string who = node() ? node()->path() : std::string("?");
    if (track != 0) {
        Log::debug("skeleton " + who + ": only track 0 plays (asked for track " + std::to_string(track) +
                   ")");
        return nullptr;
    }
    const SkeletonAnimation* a = skeletonData ? skeletonData->findAnimation(name) : nullptr;
    if (!a) {
        Log::debug("skeleton " + who + ": no animation \"" + name + "\" in " +
                   (skeletonData ? "\"" + skeletonData->name + "\"" : std::string("(no data)")));
        return nullptr;
    }
    auto e = std::make_shared<TrackEntry>();
    e->animation = a->name;
    e->loop = looping;
    e->duration = a->duration;
    track_ = e;
    return e;
}

std::string SkeletonView::currentAnimation() const {
    return track_ ? track_->animation : std::string();
}

void SkeletonView::clearTrack() {
    track_.reset();
}

SpritePtr SkeletonView::currentSprite() const {
    if (!track_ || !skeletonData) return nullptr;
    // Looked up by name on each call, so swapping the data under a running track leaves no stale
    // pointer behind.
    const SkeletonAnimation* a = skeletonData->findAnimation(track_->animation);
    return a ? a->spriteAt(track_->time, track_->loop) : nullptr;
}

void SkeletonView::advance(float dt) {
    // This extra reference keeps the entry alive if onComplete replaces or clears track_.
    std::shared_ptr<TrackEntry> e = track_;
    if (!e) return;
    float before = e->time;
    e->time += dt * timeScale;
    bool fire = false;
    if (e->loop) {
        if (e->duration <= 0) {
            fire = true;
            ++e->completions;
        } else {
            // Counts whole passes so far: with duration 0.5, going from 0.4 to 1.2 gives
            // floor(2.4) = 2 against a stored 0, so completions jumps to 2.
            int ends = int(std::floor(e->time / e->duration));
            if (ends > e->completions) {
                e->completions = ends; // several loop ends inside one frame fire once
                fire = true;
            }
        }
    } else if (e->completions == 0 && e->time >= e->duration && (before < e->duration || e->duration <= 0)) {
        // Setting this stops a second firing while time runs on past the end.
        e->completions = 1;
        fire = true;
    }
    if (fire && e->onComplete) {
        Engine::guard("skeleton complete", [&] { e->onComplete(*e); });
    }
}

void SkeletonView::awake() {
    // Keeps an animation that was started before awake.
    if (!track_) initialize(true);
}

void SkeletonView::onEnable() {
    // A second hook would advance time twice a frame. The callback holds a Ref and resolves it on
    // each run, so it does nothing once the view is gone.
    if (hook_.connected()) return;
    Ref<SkeletonView> self(this);
    hook_ = engine().addHook(Phase::Animations, [self] {
        SkeletonView* s = self.get();
        if (s && s->isActiveAndEnabled() && !s->isDestroyPending())
            s->advance(float(s->engine().time().deltaTime));
    });
}

void SkeletonView::removeHook() {
    hook_.disconnect();
}

// track_ stays, so enabling again resumes from the same time.
void SkeletonView::onDisable() {
    removeHook();
}
void SkeletonView::onDestroy() {
    removeHook();
}

// "loop" is the running track's setting, or the authored one when nothing plays.
void SkeletonView::describe(nlohmann::json& out) const {
    out["skeleton"] = {{"asset", skeletonData ? nlohmann::json(skeletonData->name) : nlohmann::json(nullptr)},
                       {"animation", track_ ? nlohmann::json(track_->animation) : nlohmann::json(nullptr)},
                       {"loop", track_ ? track_->loop : loop},
                       {"visible", visible}};
}

bool SkeletonView::sortingOrderForHits(int& order) const {
    order = sortingOrder;
    return true;
}

} // namespace mk
