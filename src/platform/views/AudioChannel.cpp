#include "platform/views/AudioChannel.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Driver.h"
#include "platform/engine/SceneObject.h"

namespace mk {

MK_COMPONENT(AudioChannel, .field("clip", &AudioChannel::clip)
                               .field("loop", &AudioChannel::loop)
                               .field("volume", &AudioChannel::volume)
                               .field("mute", &AudioChannel::mute)
                               .field("playOnAwake", &AudioChannel::playOnAwake)
                               .invokable("play", &AudioChannel::play)
                               .invokable("stop", &AudioChannel::stop));

AudioChannel::AudioChannel(const AudioChannel& o)
    : Component(o), clip(o.clip), loop(o.loop), volume(o.volume), mute(o.mute), playOnAwake(o.playOnAwake) {}

void AudioChannel::play() {
    AudioBackend& b = AudioBackend::current();
    if (main_) b.stop(main_);
    main_ = 0;
    if (!clip) return;
    main_ = b.play(clip, effectiveVolume(), loop, false, node() ? node()->path() : std::string());
    syncedVolume_ = effectiveVolume();
    syncedLoop_ = loop;
}

void AudioChannel::stop() {
    AudioBackend& b = AudioBackend::current();
    if (main_) b.stop(main_);
    main_ = 0;
    for (auto& s : oneShots_)
        b.stop(s.voice);
    oneShots_.clear();
}

bool AudioChannel::isPlaying() const {
    return main_ && AudioBackend::current().isPlaying(main_);
}

void AudioChannel::playOneShot(const AudioClipPtr& c, float volumeScale) {
    if (!c) return;
    AudioBackend& b = AudioBackend::current();
    std::erase_if(oneShots_, [&](const OneShot& s) { return !b.isPlaying(s.voice); });
    auto v = b.play(c, effectiveVolume() * volumeScale, false, true, node() ? node()->path() : std::string());
    if (v) oneShots_.push_back({v, volumeScale});
}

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
        if (main_) b.setVolume(main_, ev);
        for (auto& s : oneShots_)
            b.setVolume(s.voice, ev * s.scale);
        syncedVolume_ = ev;
    }
    if (loop != syncedLoop_) {
        if (main_) b.setLoop(main_, loop);
        syncedLoop_ = loop;
    }
}

void AudioChannel::onEnable() {
    syncedVolume_ = effectiveVolume();
    syncedLoop_ = loop;
    if (playOnAwake) play();
}

void AudioChannel::update() {
    sync();
}

void AudioChannel::onDisable() {
    stop();
}

void AudioChannel::onDestroy() {
    stop();
}

void AudioChannel::describe(nlohmann::json& out) const {
    out["audio"] = {{"clip", clip ? nlohmann::json(clip->path) : nlohmann::json(nullptr)},
                    {"playing", isPlaying()},
                    {"loop", loop},
                    {"volume", Driver::round4(volume)},
                    {"mute", mute}};
}

} // namespace mk
