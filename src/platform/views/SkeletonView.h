#pragma once
// A skeleton animation player and renderer with one track (track 0). Playing an animation replaces
// the current play; its TrackEntry is that one play. The entry's onComplete runs when the play
// reaches its end: once for a play that does not loop, and at every loop end for a looping play.
// A play replaced (or cleared by re-initialising) before its end never fires its completion.
// Animation time advances with the engine's scaled time in the Late phase (tweens and animations);
// completions run there, guarded (a throw ends that callback only). A disabled or inactive skeleton
// does not advance. `visible` is the renderer's visibility: hiding it keeps it animating.
//
// Authored fields: "skeletonData" (resource path), "animation" (starting animation, played on
// initialise), "loop", "visible", "sortingOrder", "maskInteraction" (0, 1, 2), "timeScale".
#include <functional>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Signal.h"
#include "platform/views/MaskInteraction.h"
#include "platform/views/SkeletonData.h"

namespace mk {

struct TrackEntry {
    std::string animation;
    bool loop = false;
    float duration = 0;
    float time = 0;      // seconds since the play began (scaled by the skeleton's timeScale)
    int completions = 0; // loop ends reached so far
    std::function<void(TrackEntry&)> onComplete;
};

class SkeletonView : public Component {
  public:
    SkeletonDataPtr skeletonData;
    std::string animation; // starting animation
    bool loop = false;
    bool visible = true;
    int sortingOrder = 0;
    MaskInteraction maskInteraction = MaskInteraction::None;
    float timeScale = 1;

    SkeletonView() = default;
    SkeletonView(const SkeletonView& o); // a copy shares the data, starts its own track
    SkeletonView& operator=(const SkeletonView&) = delete;

    // Sets the data and re-initialises: the track is cleared (no completion fires) and the starting
    // animation, if any and known, is played with `loop`.
    void setSkeletonData(SkeletonDataPtr data);
    // Loads "Skeletons/..." and sets it; false (error logged) when the data cannot be read.
    bool setSkeletonData(const std::string& path);
    void initialize(bool overwrite = true);
    const SkeletonData* data() const { return skeletonData.get(); }
    // Name of the data ("" without data).
    std::string dataName() const;

    // Plays `name` on track 0 from its start. Unknown name (or no data): a debug line, the current
    // play goes on, null is returned. Only track 0 exists; other tracks are refused the same way.
    std::shared_ptr<TrackEntry> setAnimation(int track, const std::string& name, bool loop);
    std::shared_ptr<TrackEntry> current() const { return track_; }
    // The animation playing on track 0, "" when none.
    std::string currentAnimation() const;
    void clearTrack();
    // What to draw now (null without a play or sprite).
    SpritePtr currentSprite() const;

    // Advances the track by dt seconds (the Late-phase hook calls it with the frame's deltaTime).
    void advance(float dt);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void describe(nlohmann::json& out) const override;
    bool sortingOrderForHits(int& order) const override;

  private:
    void removeHook();
    std::shared_ptr<TrackEntry> track_;
    Connection hook_; // the animation step in the engine's late phase while enabled
};

} // namespace mk
