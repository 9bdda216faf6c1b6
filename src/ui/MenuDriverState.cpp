/*
 * Connects the menu to the driver. One function adds values of the game manager and the menu
 * controller to the state report; the other plays a press and hold by pushing pointer events and
 * stepping the engine's frames itself. Both are registered together, once.
 */
#include "ui/MenuDriverState.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "level/GameManager.h"
#include "platform/engine/Driver.h"
#include "platform/engine/Engine.h"
#include "ui/CanvasTransition.h"
#include "ui/MenuUIController.h"

namespace mk {
namespace {

bool shown(const Ref<SceneObject>& o) {
    return o && o->activeInHierarchy();
}

void provide(nlohmann::json& s) {
    auto& e = Engine::current();
    if (e.quitRequested()) s["quitRequested"] = true;
    auto* gm = GameManager::instance.get();
    if (gm)
        s["gameManager"] = {{"listLevelName", gm->listLevelName},
                            {"selectedLevelName", gm->selectedLevelName},
                            {"selectedLevelID", gm->selectedLevelID}};
    auto* menu = MenuUIController::instance.get();
    // Without a menu controller the report stops here, keeping the game manager's part added
    // above.
    if (!menu) return;
    nlohmann::json m;
    if (gm) m["update"] = shown(gm->updateAnouncement);
    m["galleryX"] = menu->characterCanvas ? nlohmann::json(menu->characterCanvas->position()) : nullptr;
    m["popup"] = shown(menu->levelOptionPopup);
    m["popupOpenCount"] = menu->popupOpenCount;
    m["settings"] = shown(menu->SettingCanvas);
    m["thunderClips"] = menu->listThunderSound.size();
    m["thunderPlayed"] = menu->thunderPlayed;
    m["indexSoundThunder"] = menu->indexSoundThunder;
    s["menu"] = m;
}

// Bad input throws before the press is pushed, so a refused command leaves no pointer held down.
nlohmann::json hold(const nlohmann::json& cmd) {
    auto& e = Engine::current();
    if (!cmd.contains("object") || !cmd["object"].is_string())
        throw std::runtime_error("missing field \"object\" (a name or path)");
    std::string name = cmd["object"].get<std::string>();
    SceneObject* n = e.findByPath(name);
    if (!n || !n->activeInHierarchy()) throw std::runtime_error("no active object \"" + name + "\"");
    if (!n->hasRect()) throw std::runtime_error("\"" + n->path() + "\" is not a UI object");
    double seconds =
        cmd.contains("seconds") && cmd["seconds"].is_number() ? cmd["seconds"].get<double>() : 0.5;
    // Written as a negated range so that NaN, which fails every comparison, is refused as well.
    if (!(seconds >= 0 && seconds <= 60)) throw std::runtime_error("field \"seconds\" must be 0 to 60");
    Vec2 size = n->rectSize(), piv = n->pivot();
    // The local origin is the pivot, so the centre is offset from it: a 200 by 100 object with
    // pivot (0, 1) has its centre at (100, -50).
    Vec3 centre = n->transformPoint({(0.5f - piv.x) * size.x, (0.5f - piv.y) * size.y, 0});
    Vec2 screen{centre.x, float(e.screenHeight()) - centre.y};
    e.pointer().push(PointerInput::Action::Down, screen);
    e.frame(Driver::kFrame);
    // Read after the frame that handles the press and before the release can change it.
    auto receiver = e.pointer().lastReceiver();
    int frames = int(std::lround(seconds / Driver::kFrame));
    // Starts at 1 because the press frame already counts. If a frame were 1/60 s, 0.5 s would give
    // 30 frames, 29 of them run here.
    for (int i = 1; i < frames; ++i)
        e.frame(Driver::kFrame);
    e.pointer().push(PointerInput::Action::Up, screen);
    e.frame(Driver::kFrame);
    return {{"receiver", receiver ? nlohmann::json(*receiver) : nlohmann::json(nullptr)},
            {"frames", frames + 1}};
}

} // namespace

void MenuDriverState::install() {
    static bool done = false;
    if (done) return;
    done = true;
    Driver::addStateProvider(provide);
    Driver::addCommand("hold", hold);
}

} // namespace mk
