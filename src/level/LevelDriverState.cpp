/*
 * Builds a JSON snapshot of the running level for the driver and lets the driver choose a level by
 * name. install registers both hooks; provide then fills one section for each component that
 * exists at that moment: level, tool, progress bar, HUD, character and journaled calls. A missing
 * component leaves its section out, while an unset reference inside a section is mostly written as
 * null, so a reader can tell the two apart. The snapshot only reads the components.
 */
#include "level/LevelDriverState.h"

#include <nlohmann/json.hpp>

#include "character/CharacterBehavior.h"
#include "character/SpecialBehavior.h"
#include "level/CallJournal.h"
#include "level/GameManager.h"
#include "level/LevelManager.h"
#include "platform/engine/Driver.h"
#include "platform/engine/Pointer.h"
#include "platform/views/SkeletonView.h"
#include "platform/views/Slider.h"
#include "platform/views/TextLabel.h"
#include "platform/views/UiImage.h"
#include "tools/ToolAction.h"
#include "tools/ToolController.h"
#include "tools/ToolProgress.h"
#include "ui/Line.h"
#include "ui/StepNode.h"
#include "ui/UIController.h"

namespace mk {
namespace {

nlohmann::json vec(Vec3 v) {
    return {Driver::round4(v.x), Driver::round4(v.y), Driver::round4(v.z)};
}
// The braces make an array: nlohmann builds an object only when every element is a pair that
// starts with a string. The same rule turns the nested pairs further down into objects.
nlohmann::json vec(Vec2 v) {
    return {Driver::round4(v.x), Driver::round4(v.y)};
}
nlohmann::json pathOf(const Ref<SceneObject>& o) {
    return o ? nlohmann::json(o->path()) : nlohmann::json(nullptr);
}

// Three answers are possible: null for no object, false for an inactive one and true for an active
// one.
nlohmann::json activeOf(const Ref<SceneObject>& o) {
    return o ? nlohmann::json(o->activeInHierarchy()) : nlohmann::json(nullptr);
}

nlohmann::json hudState(const UIController& ui) {
    nlohmann::json nodes = nlohmann::json::array();
    if (ui.line)
        for (const auto& n : ui.line->listStepNode) {
            // A node that is gone or about to be destroyed still takes a place, as null, so
            // positions in this array match listStepNode. With the second of three nodes pending
            // destruction the result is an object, null and an object.
            if (!n || n->owner().isDestroyPending()) {
                nodes.push_back(nullptr);
                continue;
            }
            const SceneObject& o = n->owner();
            // The icon is looked up on the node's first child; no child, no image or no sprite all
            // give a null icon.
            const UiImage* icon = o.childCount() > 0 ? o.child(0)->getComponent<UiImage>() : nullptr;
            // preview is true for a node whose parent is not the line's own object.
            nodes.push_back({{"x", Driver::round4(o.position().x)},
                             {"scale", Driver::round4(o.localScale().x)},
                             {"completed", n->isCompleted},
                             {"icon", icon && icon->sprite ? nlohmann::json(icon->spriteName())
                                                           : nlohmann::json(nullptr)},
                             {"preview", ui.line && o.parent() != &ui.line->owner()}});
        }
    // Stays null when the HUD has no progress bar, so the key is present either way.
    nlohmann::json bar = nullptr;
    if (auto* b = ui.toolProgressBar.get())
        bar = {{"active", b->owner().activeInHierarchy()},
               {"value", Driver::round4(b->value)},
               {"max", Driver::round4(b->maxValue)},
               {"x", Driver::round4(b->owner().localPosition().x)},
               {"title",
                ui.progressTitleTMP ? nlohmann::json(ui.progressTitleTMP->text) : nlohmann::json(nullptr)},
               {"count", ui.countTMP ? nlohmann::json(ui.countTMP->text) : nlohmann::json(nullptr)}};
    nlohmann::json line = nullptr;
    if (ui.line)
        line = {{"graphic",
                 ui.line->image ? nlohmann::json(ui.line->image->enabled()) : nlohmann::json(nullptr)}};
    return {{"stageTxt", ui.stageTxt ? nlohmann::json(ui.stageTxt->text) : nlohmann::json(nullptr)},
            {"numberOfStepInStage", ui.numberOfStepInStage},
            {"nodes", nodes},
            {"line", line},
            {"bar", bar},
            {"key", ui.key},
            {"layers",
             {{"main", activeOf(ui.mainCanvas)},
              {"overlay", activeOf(ui.OverlayCanvas)},
              {"bg", activeOf(ui.BGCanvas)},
              {"endGame", activeOf(ui.EndGameCanvas)},
              {"controls", activeOf(ui.controlsCanvas)},
              {"stageComplete", activeOf(ui.StageCompleteAnnouncement)},
              {"nextStage", activeOf(ui.nextStageAnnouncement)}}},
            {"buttons",
             {{"home", activeOf(ui.home_btn)},
              {"replay", activeOf(ui.replay_btn)},
              {"next", activeOf(ui.nextlevel_btn)}}}};
}

nlohmann::json characterState(const CharacterBehavior& cb) {
    nlohmann::json out = {{"isOpen", cb.isOpen},
                          {"eyeProgress", Driver::round4(cb.eyeProgress())},
                          {"isKeepEyeOpen", cb.isKeepEyeOpen},
                          {"isKeepEyeClose", cb.isKeepEyeClose},
                          {"isShake", cb.isShake},
                          {"head", cb.head ? vec(cb.head->localEulerAngles()) : nlohmann::json(nullptr)}};
    // The neck entry exists only for a character that has a special behaviour; for others the key
    // is absent, not null.
    if (auto* sb = cb.specialBehavior.get())
        out["neck"] = {{"isNeckCracked", sb->isNeckCracked},
                       {"z", sb->z},
                       {"box", sb->box ? nlohmann::json(sb->box->boxEnabled) : nlohmann::json(nullptr)}};
    return out;
}

void provide(nlohmann::json& s) {
    if (auto* lm = LevelManager::instance.get()) {
        nlohmann::json targets = nlohmann::json::array();
        // Unset targets are kept as null, so an index here is also an index into listTarget.
        for (const auto& t : lm->listTarget)
            targets.push_back(pathOf(t));
        s["level"] = {{"name", lm->levelName()},
                      {"stage", lm->stage},
                      {"step", lm->step},
                      {"stageReprogress", lm->stageReprogress},
                      {"stepReprogress", lm->stepReprogress},
                      {"isProgress", lm->isProgress},
                      {"zoomType", std::string(enumName(lm->zoomType))},
                      {"listTarget", targets}};
    }
    if (auto* tc = ToolController::instance.get()) {
        nlohmann::json box = nullptr;
        if (auto* hb = tc->box.get())
            box = {{"enabled", hb->boxEnabled}, {"offset", vec(hb->offset)}, {"size", vec(hb->size)}};
        nlohmann::json skeleton = nullptr;
        // Asset and animation are null independently, since a skeleton view may be there without
        // data or without a current animation.
        if (auto* sk = tc->skeletonAnimation.get())
            skeleton = {{"asset", sk->data() ? nlohmann::json(sk->dataName()) : nlohmann::json(nullptr)},
                        {"animation",
                         sk->current() ? nlohmann::json(sk->currentAnimation()) : nlohmann::json(nullptr)},
                        {"visible", sk->visible}};
        nlohmann::json children = nlohmann::json::array();
        for (const auto& c : tc->owner().children())
            children.push_back({{"name", c->name()}, {"localPosition", vec(c->localPosition())}});
        const SceneObject& t = tc->owner();
        // ToolAction is looked up separately and may be missing while ToolController exists. In
        // that case lastStep reads 0, but readyPos and currentTarget read null, so those two tell
        // whether a 0 is a real value.
        auto* ta = ToolAction::instance.get();
        // The enum's name and the controller's own string are separate fields, so both are
        // reported and a difference between them shows.
        s["tool"] = {{"toolName", std::string(toolNameString(tc->toolName))},
                     {"toolNameString", tc->toolNameString},
                     {"active", t.activeInHierarchy()},
                     {"curStep", tc->curStep},
                     {"lastStep", ta ? ta->lastStep : 0},
                     {"position", vec(t.position())},
                     {"rotation", vec(t.eulerAngles())},
                     {"scale", vec(t.localScale())},
                     {"travelling", tc->isTravelling()},
                     {"skeleton", skeleton},
                     {"box", box},
                     {"children", children},
                     {"readyPos", ta ? vec(ta->readyPos) : nlohmann::json(nullptr)},
                     {"currentTarget", ta ? pathOf(ta->currentTarget) : nlohmann::json(nullptr)}};
        // Added after the tool section is assigned, because that assignment replaces the whole
        // object and would drop an earlier entry. The key is absent while LevelManager has no
        // toolProgress.
        if (auto* lm = LevelManager::instance.get(); lm && lm->toolProgress)
            s["tool"]["progress"] = {{"value", Driver::round4(lm->toolProgress->value)},
                                     {"maxTargetCount", Driver::round4(lm->toolProgress->maxTargetCount)}};
    }
    if (auto* ui = UIController::instance.get()) {
        // These are the controller's own numbers, present even without a slider; the HUD's bar
        // entry reports what the slider itself holds.
        s["progressBar"] = {{"value", Driver::round4(ui->progressValue)},
                            {"max", Driver::round4(ui->progressMax)}};
        s["hud"] = hudState(*ui);
    }
    // The character is reached through LevelManager, so this section is left out until
    // characterBehavior is set.
    if (auto* lm = LevelManager::instance.get(); lm && lm->characterBehavior)
        s["character"] = characterState(*lm->characterBehavior);
    // With a level running the list is written even when empty, which shows that nothing was
    // called. Without one it appears only if entries remain in the journal.
    if (LevelManager::instance || !CallJournal::entries().empty()) s["calls"] = CallJournal::entries();
}

} // namespace

void LevelDriverState::install() {
    // Makes repeated calls harmless to the output: a second registration would hand the driver the
    // same provider again.
    static bool done = false;
    if (done) return;
    done = true;
    Driver::addStateProvider(provide);
    Driver::setLevelSelector([](const std::string& level) {
        // Sets only the name and leaves selectedLevelID as it was, which works because
        // GetCharacterData tries the name first. The choice takes effect when a game scene is next
        // created, as DataManager reads the name in its creation step. Without a GameManager there
        // is nowhere to keep the name, so the request fails with an exception instead of being
        // dropped.
        if (GameManager::instance)
            GameManager::instance->selectedLevelName = level;
        else
            throw std::runtime_error("no GameManager: start the menu scene before choosing a level");
    });
}

} // namespace mk
