/*
 * Routes play and stop requests by name to the sounds registered in awake(), and holds the three
 * switches as static state. The switches can be changed with no manager alive, since each setter
 * updates the static value and the preference before anything else. Sound::Play reads them back,
 * so the two classes depend on each other.
 */
#include "common/SoundManager.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/services/Vibration.h"
#include "platform/storage/Log.h"
#include "platform/storage/PrefStore.h"

namespace mk {

MK_COMPONENT(SoundManager, .order(-100));

namespace {
Ref<SoundManager> g_instance;
} // namespace

SoundManager* SoundManager::INSTANCE() {
    return g_instance.get();
}

void SoundManager::awake() {
    g_instance = Ref<SoundManager>(this);
    engine().dontDestroyOnLoad(node());
    PrefStore& prefs = PrefStore::current();
    // Only a stored 1 means on; an absent key counts as 1, and another number switches it off.
    onSound = prefs.getInt(kOnSound, 1) == 1;
    onMusic = prefs.getInt(kOnMusic, 1) == 1;
    onVibration = prefs.getInt(kOnVibration, 1) == 1;
    for (Sound* s : node()->getComponentsInChildren<Sound>()) {
        const std::string& name = s->node()->name();
        if (dicSound.count(name)) {
            Log::warning("Sound exist: " + name);
            break;
        }
        dicSound.emplace(name, Ref<Sound>(s));
        if (s->isMusic) listMusic.push_back(Ref<Sound>(s));
    }
}

// Null covers three cases: no manager, an unknown name, or a registered sound that has since been
// destroyed. Play and Stop then do nothing.
Sound* SoundManager::find(const std::string& name) {
    SoundManager* m = INSTANCE();
    if (!m) return nullptr;
    auto it = m->dicSound.find(name);
    return it == m->dicSound.end() ? nullptr : it->second.get();
}

void SoundManager::Play(const std::string& name) {
    if (Sound* s = find(name)) s->Play();
}

void SoundManager::Stop(const std::string& name) {
    if (Sound* s = find(name)) s->Stop();
}

void SoundManager::OnSound(bool on) {
    // This affects later Play calls only; sounds already playing go on.
    onSound = on;
    PrefStore::current().setInt(kOnSound, on ? 1 : 0);
}

void SoundManager::OnMusic(bool on) {
    onMusic = on;
    PrefStore::current().setInt(kOnMusic, on ? 1 : 0);
    SoundManager* m = INSTANCE();
    if (!m) return;
    // Music is muted by volume, not stopped. A track with startVolumn 0.6 goes to 0 when switched
    // off and back to 0.6 when switched on. Destroyed tracks leave null handles, which are
    // skipped.
    for (const Ref<Sound>& r : m->listMusic) {
        Sound* s = r.get();
        if (!s) continue;
        if (on)
            s->ResetVolumn();
        else
            s->SetVolumn(0);
    }
}

void SoundManager::OnVibration(bool on) {
    onVibration = on;
    PrefStore::current().setInt(kOnVibration, on ? 1 : 0);
}

void SoundManager::Vibrate() {
    if (onVibration) Vibration::request(Vibration::Kind::Short);
}

void SoundManager::VibrateMedium() {
    if (onVibration) Vibration::request(Vibration::Kind::MediumHaptic);
}

} // namespace mk
