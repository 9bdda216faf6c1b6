/*
 * Works out a scale from the screen shape and the selected level's name and sets it on the first
 * two children of its node. start fills x, y and z, which scaleFor needs; the parameterless
 * setupScratchScale can then be called again whenever a mask is opened.
 */
#include "tools/ScratchCardScaler.h"

#include <array>
#include <string_view>

#include "level/GameManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"

namespace mk {

MK_COMPONENT(ScratchCardScaler,
             .field("x", &ScratchCardScaler::x)
                 .field("y", &ScratchCardScaler::y)
                 .field("z", &ScratchCardScaler::z)
                 .invokable("setupScratchScale", static_cast<void (ScratchCardScaler::*)()>(
                                                     &ScratchCardScaler::setupScratchScale)));

namespace {
// Levels whose characters are framed for the mask at the plain screen ratio.
constexpr std::array<std::string_view, 10> kPlainLevels{
    "SilverZombie", "SquidGameDoll", "SoldierZombie", "Mermaid",   "Mummy",
    "Joker",        "TheWitch",      "TheNun",        "Wednesday", "SnowWhite"};
} // namespace

void ScratchCardScaler::start() {
    x = 0.5625f;
    const Engine& e = engine();
    // A zero height falls back to the reference, which makes z = 1.
    y = e.screenHeight() > 0 ? float(e.screenWidth()) / float(e.screenHeight()) : x;
    z = y / x;
    setupScratchScale();
}

// Names must match exactly. On a 3:4 screen z is 0.75 / 0.5625, about 1.33: "Joker" gets 1.33, an
// unlisted level about 1.67 and "Annabelle" about 1.59.
float ScratchCardScaler::scaleFor(const std::string& level) const {
    if (level == "Annabelle") return z * 0.955f * 1.25f;
    for (std::string_view plain : kPlainLevels)
        if (level == plain) return z;
    return z * 1.25f;
}

void ScratchCardScaler::setupScratchScale() {
    const std::string level =
        GameManager::instance ? GameManager::instance->selectedLevelName : std::string();
    const float s = scaleFor(level);
    setupScratchScale(Vec3{s, s, s});
}

void ScratchCardScaler::setupScratchScale(Vec3 scale) {
    SceneObject& self = owner();
    // Stops early when there are fewer than two children.
    for (size_t i = 0; i < 2 && i < self.childCount(); ++i)
        self.child(i)->setLocalScale(scale);
}

} // namespace mk
