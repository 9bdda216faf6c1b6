#include "platform/views/NullAudioBackend.h"

#include <cmath>
#include <utility>

#include "platform/engine/Engine.h"

namespace mk {

double NullAudioBackend::now() {
    Engine* e = Engine::currentOrNull();
    return e ? e->time().unscaledTime : 0.0;
}

bool NullAudioBackend::Record::playingAt(double t) const {
    if (stoppedAt >= 0) return false;
    return loop || t < start + length;
}

AudioBackend::Voice NullAudioBackend::play(const AudioClipPtr& clip, float volume, bool loop, bool oneShot,
                                           const std::string& tag) {
    if (!clip) return 0;
    Record r;
    r.voice = next_++;
    r.clip = clip->path;
    r.tag = tag;
    r.volume = volume;
    r.loop = loop;
    r.oneShot = oneShot;
    r.start = now();
    r.length = clip->length > 0 ? clip->length : 1.0;
    history_.push_back(r);
    return r.voice;
}

NullAudioBackend::Record* NullAudioBackend::findMut(Voice voice) {
    return const_cast<Record*>(std::as_const(*this).find(voice));
}

const NullAudioBackend::Record* NullAudioBackend::find(Voice voice) const {
    // Voices are numbered 1, 2, ... in the order of the history: voice v is entry v - 1 (the history
    // grows all run long, and every frame asks after the voices playing).
    if (voice >= 1 && voice <= history_.size() && history_[voice - 1].voice == voice)
        return &history_[voice - 1];
    for (auto& r : history_)
        if (r.voice == voice) return &r;
    return nullptr;
}

void NullAudioBackend::stop(Voice voice) {
    Record* r = findMut(voice);
    if (r && r->playingAt(now())) r->stoppedAt = now();
}

bool NullAudioBackend::isPlaying(Voice voice) const {
    const Record* r = find(voice);
    return r && r->playingAt(now());
}

void NullAudioBackend::setVolume(Voice voice, float volume) {
    if (Record* r = findMut(voice)) r->volume = volume;
}

void NullAudioBackend::setLoop(Voice voice, bool loop) {
    Record* r = findMut(voice);
    if (!r || !r->playingAt(now())) return;
    if (r->loop && !loop) {
        // The current pass finishes: the voice ends at the end of the pass it is in.
        double elapsed = now() - r->start;
        double passes = std::floor(elapsed / r->length);
        r->start += passes * r->length;
    }
    r->loop = loop;
}

std::vector<NullAudioBackend::Record> NullAudioBackend::playing() const {
    std::vector<Record> out;
    double t = now();
    for (auto& r : history_)
        if (r.playingAt(t)) out.push_back(r);
    return out;
}

} // namespace mk
