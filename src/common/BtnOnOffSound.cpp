/*
 * Ties a button's click to the SoundManager switches picked by the flags and swaps two bodies to
 * match. The on/off state lives in SoundManager alone, so another instance showing the same switch
 * keeps its old look until its own Display runs.
 */
#include "common/BtnOnOffSound.h"

#include "common/SoundManager.h"
#include "platform/engine/ComponentRegistry.h"

namespace mk {

MK_COMPONENT(BtnOnOffSound, .field("sound", &BtnOnOffSound::sound)
                                .field("music", &BtnOnOffSound::music)
                                .field("vibration", &BtnOnOffSound::vibration)
                                .field("bodyOn", &BtnOnOffSound::bodyOn)
                                .field("bodyOff", &BtnOnOffSound::bodyOff));

// Leaves btnClick and the connection empty, so a copy connects for itself in start.
BtnOnOffSound::BtnOnOffSound(const BtnOnOffSound& o)
    : Component(o), sound(o.sound), music(o.music), vibration(o.vibration), bodyOn(o.bodyOn),
      bodyOff(o.bodyOff) {}

void BtnOnOffSound::start() {
    if (auto* b = getComponent<Button>()) {
        btnClick = Ref<Button>(b);
        // The slot holds a Ref instead of a raw this, so a click arriving after destruction does
        // nothing.
        Ref<BtnOnOffSound> self(this);
        clickConnection_ = b->clicked.connect([self] {
            if (BtnOnOffSound* s = self.get()) s->OnClick();
        });
    }
    Display();
}

void BtnOnOffSound::OnClick() {
    if (sound) SoundManager::OnSound(!SoundManager::onSound);
    if (music) SoundManager::OnMusic(!SoundManager::onMusic);
    if (vibration) SoundManager::OnVibration(!SoundManager::onVibration);
    Display();
}

// Later flags overwrite earlier ones: with sound and music both set, onSound true and onMusic
// false give false.
bool BtnOnOffSound::shownState() const {
    bool on = sound && SoundManager::onSound;
    if (music) on = SoundManager::onMusic;
    if (vibration) on = SoundManager::onVibration;
    return on;
}

void BtnOnOffSound::Display() {
    bool on = shownState();
    if (SceneObject* n = bodyOn.get()) n->setActive(on);
    if (SceneObject* n = bodyOff.get()) n->setActive(!on);
}

} // namespace mk
