/*
 * Ties a settings slider to AudioManager: the parent object's name picks both the stored volume to
 * start from and the channel to set, and updateVolumeValue passes the slider's value on.
 */
#include "ui/VolumeSlider.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/SceneObject.h"
#include "platform/storage/PrefStore.h"
#include "ui/AudioManager.h"

namespace mk {

MK_COMPONENT(VolumeSlider, .field("volumeSlider", &VolumeSlider::volumeSlider)
                               .invokable("updateVolumeValue", &VolumeSlider::updateVolumeValue));

namespace {
std::string parentName(const Component& c) {
    SceneObject* parent = c.node() ? c.node()->parent() : nullptr;
    return parent ? parent->name() : std::string();
}
} // namespace

void VolumeSlider::start() {
    Slider* s = volumeSlider.get();
    if (!s) return;
    s->setValueWithoutNotify(PrefStore::current().getFloat("Setting_" + parentName(*this) + "Volume", 0));
    // The value was set without notifying, so it has to be handed to AudioManager here.
    updateVolumeValue();
}

void VolumeSlider::updateVolumeValue() {
    Slider* s = volumeSlider.get();
    auto* audio = AudioManager::instance.get();
    if (s && audio) audio->setVolume(parentName(*this), s->value);
}

} // namespace mk
