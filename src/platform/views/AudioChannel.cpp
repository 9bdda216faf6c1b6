/*
 * Plays one main voice and overlapping one-shots through the current AudioBackend and keeps their
 * volumes in step with the channel's fields. play() and stop() both pass the old main voice to
 * releaseMain(), which stops it or moves it to fading_. From then on update() drives everything:
 * sync() pushes changed fields to live voices, then advanceFades() moves the fade levels. A
 * voice's volume is the effective volume times its own level or scale.
 */
#include "platform/views/AudioChannel.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Driver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace mk {

MK_COMPONENT(AudioChannel, .field("clip", &AudioChannel::clip)
                               .field("loop", &AudioChannel::loop)
                               .field("volume", &AudioChannel::volume)
                               .field("mute", &AudioChannel::mute)
                               .field("playOnAwake", &AudioChannel::playOnAwake)
                               .field("fadeIn", &AudioChannel::fadeIn)
                               .field("fadeOut", &AudioChannel::fadeOut)
                               .invokable("play", &AudioChannel::play)
                               .invokable("stop", &AudioChannel::stop));

// Copies only the authored fields. Voices stay with the original, so two channels never control
// the same one.
AudioChannel::AudioChannel(const AudioChannel& o)
    : Component(o), clip(o.clip), loop(o.loop), volume(o.volume), mute(o.mute), playOnAwake(o.playOnAwake),
      fadeIn(o.fadeIn), fadeOut(o.fadeOut) {}

void AudioChannel::play() {
    AudioBackend& b = AudioBackend::current();
    // Comes before the clip check, so play() without a clip still ends the previous sound.
    releaseMain();
    if (!clip) return;
    mainLevel_ = fadeIn > 0 ? 0.0f : 1.0f;
    main_ =
        b.play(clip, effectiveVolume() * mainLevel_, loop, false, node() ? node()->path() : std::string());
    syncedVolume_ = effectiveVolume();
    syncedLoop_ = loop;
}

void AudioChannel::stop() {
    AudioBackend& b = AudioBackend::current();
    releaseMain();
    for (auto& s : oneShots_)
        b.stop(s.voice);
    oneShots_.clear();
}

void AudioChannel::releaseMain() {
    AudioBackend& b = AudioBackend::current();
    if (!main_) return;
    // The fade-out starts from the level reached, not from full: stopped at level 0.4 with fadeOut
    // 2, the voice lasts 0.8 seconds more. A muted or still silent voice is stopped at once.
    if (fadeOut > 0 && effectiveVolume() * mainLevel_ > 0 && b.isPlaying(main_))
        fading_.push_back({main_, mainLevel_});
    else
        b.stop(main_);
    main_ = 0;
}

void AudioChannel::stopAll() {
    // Must come before fading_ is emptied, because stop() may add the main voice to it.
    stop();
    AudioBackend& b = AudioBackend::current();
    for (auto& f : fading_)
        b.stop(f.voice);
    fading_.clear();
}

void AudioChannel::advanceFades(float dt) {
    if (dt <= 0) return;
    AudioBackend& b = AudioBackend::current();
    const float ev = effectiveVolume();
    if (main_ && mainLevel_ < 1) {
        // With fadeIn 2 and dt 0.5 the level rises by 0.25. If fadeIn is set to 0 during the rise,
        // the level jumps to full.
        mainLevel_ = fadeIn > 0 ? std::min(1.0f, mainLevel_ + dt / fadeIn) : 1.0f;
        b.setVolume(main_, ev * mainLevel_);
    }
    for (auto& f : fading_) {
        f.level = fadeOut > 0 ? f.level - dt / fadeOut : 0.0f;
        if (f.level <= 0 || !b.isPlaying(f.voice)) {
            b.stop(f.voice);
            // Marks the entry for removal after the loop, since erasing here would disturb the
            // iteration.
            f.voice = 0;
        } else {
            b.setVolume(f.voice, ev * f.level);
        }
    }
    std::erase_if(fading_, [](const Fading& f) { return f.voice == 0; });
}

int AudioChannel::fadingOut() const {
    return int(fading_.size());
}

bool AudioChannel::isPlaying() const {
    return main_ && AudioBackend::current().isPlaying(main_);
}

void AudioChannel::playOneShot(const AudioClipPtr& c, float volumeScale) {
    if (!c) return;
    AudioBackend& b = AudioBackend::current();
    // Finished one-shots are dropped whenever a new one starts, which keeps the list from growing
    // with every sound played.
    std::erase_if(oneShots_, [&](const OneShot& s) { return !b.isPlaying(s.voice); });
    auto v = b.play(c, effectiveVolume() * volumeScale, false, true, node() ? node()->path() : std::string());
    // Voice 0 means nothing started. The scale is kept so that sync() can work out the volume
    // again.
    if (v) oneShots_.push_back({v, volumeScale});
}

// Asks the backend about each entry, because the list may still hold finished voices.
int AudioChannel::oneShotsPlaying() const {
    AudioBackend& b = AudioBackend::current();
    return int(std::count_if(oneShots_.begin(), oneShots_.end(),
                             [&](const OneShot& s) { return b.isPlaying(s.voice); }));
}

void AudioChannel::setLoop(bool on) {
    loop = on;
    sync();
}

void AudioChannel::setVolume(float v) {
    volume = clamp01(v);
    sync();
}

void AudioChannel::setMute(bool on) {
    mute = on;
    sync();
}

void AudioChannel::sync() {
    AudioBackend& b = AudioBackend::current();
    float ev = effectiveVolume();
    if (ev != syncedVolume_) {
        if (main_) b.setVolume(main_, ev * mainLevel_);
        for (auto& s : oneShots_)
            b.setVolume(s.voice, ev * s.scale);
        for (auto& f : fading_)
            b.setVolume(f.voice, ev * f.level);
        syncedVolume_ = ev;
    }
    if (loop != syncedLoop_) {
        if (main_) b.setLoop(main_, loop);
        syncedLoop_ = loop;
    }
}

void AudioChannel::onEnable() {
    // Takes the present fields as already pushed, so the first update() sends only later changes.
    syncedVolume_ = effectiveVolume();
    syncedLoop_ = loop;
    if (playOnAwake) play();
}

void AudioChannel::update() {
    sync();
    if ((main_ && mainLevel_ < 1) || !fading_.empty()) advanceFades(float(engine().time().unscaledDeltaTime));
}

void AudioChannel::onDisable() {
    stopAll();
}

// Finds nothing left to stop if onDisable() has just run, since stopAll() clears main_ and both
// lists.
void AudioChannel::onDestroy() {
    stopAll();
}

// "risen" is 0 without a main voice, because mainLevel_ keeps its last value after the voice is
// released.
void AudioChannel::describe(nlohmann::json& out) const {
    out["audio"] = {{"clip", clip ? nlohmann::json(clip->path) : nlohmann::json(nullptr)},
                    {"playing", isPlaying()},
                    {"loop", loop},
                    {"volume", Driver::round4(volume)},
                    {"mute", mute},
                    {"risen", Driver::round4(main_ ? mainLevel_ : 0.0f)},
                    {"fadingOut", fadingOut()}};
}

} // namespace mk
