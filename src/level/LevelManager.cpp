/*
 * Runs a level from scene start to end screen. At start it asks ToolController for the current
 * step's tool, then replays the steps before the saved position through ToolAction so that their
 * results are in place. Each completed step clears the per-step state, moves stage and step on,
 * saves, and requests the next tool; after the last step ENDGAME sets the "Done" flag instead.
 * Meanwhile update() watches the tool and offers a helping hand when it rests. Selection records
 * live in listToolString, are loaded from preferences once and are written back as one string.
 */
#include "level/LevelManager.h"

#include "level/ExecutionOrder.h"
#include <cmath>

#include "character/CharacterBehavior.h"
#include "character/CharacterBodyPart.h"
#include "character/SpecialBehavior.h"
#include "content/ContentPaths.h"
#include "level/CallJournal.h"
#include "level/DataManager.h"
#include "level/GameManager.h"
#include "level/SelectionRecords.h"
#include "platform/engine/Camera.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Tween.h"
#include "platform/services/GameAds.h"
#include "platform/storage/Log.h"
#include "platform/storage/PrefStore.h"
#include "platform/views/AudioChannel.h"
#include "platform/views/ScratchMask.h"
#include "platform/views/UiImage.h"
#include "selection/ToolSelectable.h"
#include "tools/ToolAction.h"
#include "tools/ToolController.h"
#include "tools/ToolProgress.h"
#include "ui/UIController.h"

namespace mk {

// Its creation step runs before DataManager's, its start step before the HUD's.
MK_COMPONENT(LevelManager, .order(ExecutionOrder::LevelManager)
                               .field("toolProgress", &LevelManager::toolProgress)
                               .field("toolSelectable", &LevelManager::toolSelectable)
                               .field("BG_Image", &LevelManager::BG_Image)
                               .field("scratchCardManagerErase", &LevelManager::scratchCardManagerErase)
                               .field("scratchCardManagerRestore", &LevelManager::scratchCardManagerRestore)
                               .field("tool", &LevelManager::tool)
                               .field("aimTemplate", &LevelManager::aimTemplate)
                               .field("aimParent", &LevelManager::aimParent)
                               .field("handTemplate", &LevelManager::handTemplate)
                               .field("infiniteDrawHandTemplate", &LevelManager::infiniteDrawHandTemplate)
                               .field("time_NonActionLimit", &LevelManager::time_NonActionLimit)
                               .invokable("OnMenuBtn", &LevelManager::OnMenuBtn)
                               .invokable("onNextBtn", &LevelManager::onNextBtn)
                               .invokable("onReplay", &LevelManager::onReplay));

SingleInstance<LevelManager> LevelManager::instance;

namespace {
// The ads interface; with no ads controller the request is not served, and the log says which.
GameAds* ads(const char* request) {
    GameAds* a = GameAds::current();
    if (!a) Log::warning(std::string("ads: ") + request + " not served: no ads controller is installed");
    return a;
}

// An empty reference gives an empty string, so name() is not called on it.
std::string textForm(const Ref<SceneObject>& o) {
    return o ? o->name() + " (SceneObject)" : std::string();
}

// Severity callback handed to SelectionRecords: 0 is debug, 1 is a warning, and other values are
// errors.
void logAt(int level, const std::string& text) {
    if (level == 0)
        Log::debug(text);
    else if (level == 1)
        Log::warning(text);
    else
        Log::error(text);
}
} // namespace

void LevelManager::awake() {
    if (!instance.claim(this)) return; // a second one destroys its own object
    // Reached only by the instance whose claim succeeded, so a duplicate leaves the running
    // level's journal alone.
    CallJournal::clear();
    listToolSelectionName.assign(SelectionRecords::kToolNames.begin(), SelectionRecords::kToolNames.end());
}

void LevelManager::onDestroy() {
    instance.release(this);
}

// ---- content access ----

int LevelManager::stageCount() const {
    // Without content the count is zero, which makes stepCount and stepAt refuse each position.
    return characterData ? int(characterData->listStages.size()) : 0;
}

int LevelManager::stepCount(int stageNo) const {
    // An out-of-range stage has zero steps, which is why stepAt needs no stage check of its own.
    if (stageNo < 1 || stageNo > stageCount()) return 0;
    return int(characterData->listStages[size_t(stageNo - 1)].listSteps.size());
}

const Step* LevelManager::stepAt(int stageNo, int stepNo) const {
    if (stepNo < 1 || stepNo > stepCount(stageNo)) return nullptr;
    // The pointer leads into characterData, so it is valid only as long as the content is not
    // replaced or its lists resized.
    return &characterData->listStages[size_t(stageNo - 1)].listSteps[size_t(stepNo - 1)];
}

// The result is the prefix of the "Done" and "Selection" preference keys, so a changed name leads
// to different saved data.
std::string LevelManager::levelName() const {
    if (characterData) return characterData->name;
    return GameManager::instance ? GameManager::instance->selectedLevelName : std::string();
}

bool LevelManager::levelDone() const {
    auto& prefs = PrefStore::current();
    std::string key = levelName() + "Done";
    // A stored 0 counts as not done, because onReplay resets the flag with 0 and does not remove
    // the key.
    return prefs.hasKey(key) && prefs.getInt(key) != 0;
}

// Keeps one entry per name in the order of listTargetsName; a name that finds nothing leaves an
// empty reference, so users must test each entry.
std::vector<Ref<SceneObject>> LevelManager::lookupTargets(const Step& s) const {
    std::vector<Ref<SceneObject>> out;
    for (const auto& name : s.listTargetsName)
        out.emplace_back(engine().find(name));
    return out;
}

// ---- scene start and replay ----

void LevelManager::start() {
    // Registered ahead of the content check, so the back key still leads to the menu when the
    // level cannot start.
    backKey_ = engine().addBackHandler([this] { return backKey(); });
    const Step* cur = currentStep();
    if (!cur) {
        Log::error("LevelManager: level \"" + levelName() + "\" has no step " + std::to_string(stage) + "_" +
                   std::to_string(step) + "; the level cannot start");
        return;
    }
    if (CharacterBodyPart::instance)
        CharacterBodyPart::instance->OnOff();
    else
        Log::error("LevelManager: the character of \"" + levelName() + "\" has no CharacterBodyPart");
    auto* tc = ToolController::instance.get();
    if (tool && tc && tc->startPos) tool->setPosition(tc->startPos->position());
    // The request names the current step's tool explicitly, since the replay below sets
    // ToolController's toolName to the tools of earlier steps in turn.
    if (tc) tc->DelayChangeTool(std::string(toolNameString(cur->toolName)));
    // This first call loads the selection records, so they are available before the replay runs
    // the actions of finished steps.
    CreateSelectionStringFinal();
    for (auto* mask : {scratchCardManagerErase.get(), scratchCardManagerRestore.get()})
        if (mask) {
            mask->owner().setActive(false);
            mask->setInputEnabled(false);
        }
    // The replay moves its own cursor from 1_1 towards stage and step, which themselves stay
    // unchanged.
    stageReprogress = 1;
    stepReprogress = 1;
    reProgressLevel();
    if (characterBehavior) characterBehavior->voiceStartGame();
    if (GameManager::instance) GameManager::instance->setLastLevel();
}

// Completes each step before the current one, but not the current one. With stages of 3 and 2
// steps and the position at 2_2, it replays 1_1, 1_2, 1_3 and 2_1 and stops with the cursor at
// 2_2; the guard starts at 5 and four rounds use four of it.
void LevelManager::reProgressLevel() {
    std::vector<Ref<SceneObject>> targets;
    // The position is inside the content (DataManager keeps it there), so the walk ends; the bound
    // only guards against content changed under a running scene.
    int guard = 0;
    for (int s = 1; s <= stageCount(); ++s)
        guard += stepCount(s);
    while ((stageReprogress != stage || stepReprogress != step) && guard-- > 0) {
        const Step* rs = stepAt(stageReprogress, stepReprogress);
        if (!rs) break;
        targets = lookupTargets(*rs);
        // Set before the action because GetToolString picks its record by this field; a query made
        // during the action then gets the replayed step's tool.
        if (ToolController::instance) ToolController::instance->toolName = rs->toolName;
        if (ToolAction::instance) ToolAction::instance->onCompletedAction(rs->toolName, targets);
        // Past the end of a stage the cursor goes to step 1 of the next. At the last step of the
        // last stage it stays put, and then only the guard ends the loop.
        if (stepReprogress == stepCount(stageReprogress)) {
            if (stageReprogress != stageCount()) {
                ++stageReprogress;
                stepReprogress = 1;
            }
        } else {
            ++stepReprogress;
        }
    }
    isProgress = true;
    // A finished level gets the last step's tool name if the cursor stands on that step, and the
    // character check is run only for an unfinished level.
    if (levelDone()) {
        if (stageReprogress == stageCount() && stepReprogress == stepCount(stageCount()))
            if (const Step* last = stepAt(stageReprogress, stepReprogress); last && ToolController::instance)
                ToolController::instance->toolName = last->toolName;
    } else if (characterBehavior) {
        characterBehavior->check();
    }
}

// ---- step completion ----

void LevelManager::onStepCompleted() {
    // With no valid current step there is nothing to complete, and the position must not move.
    if (!currentStep()) return;
    listTarget.clear();
    // The cover image, the temporary sprite and the action count belong to the step just finished
    // and must not carry over into the next.
    if (toolSelectable) {
        toolSelectable->clearCoverImg();
        toolSelectable->spriteTemp.reset();
        toolSelectable->actionCount = 0;
    }
    if (ToolAction::instance) ToolAction::instance->isDataLoaded = false;
    // The markers are children of aimParent, so they are destroyed there; listAim holds only
    // references to them and is emptied afterwards.
    if (aimParent) engine().destroyChildren(aimParent.get());
    listAim.clear();
    auto* ui = UIController::instance.get();
    // In a stage of 3 steps, completing step 2 gives 2 + 1 = 3, so the level goes on to step 3;
    // completing step 3 gives 4 > 3, so the next stage starts at step 1.
    if (step + 1 > stepCount(stage)) {
        if (ui) ui->showStageCompleteAnnouncement();
        if (stage + 1 > stageCount()) {
            // The position stays on the last step, so it remains inside the content. ENDGAME does
            // its own saving, hence the early return.
            ENDGAME();
            logPlayDevData(true);
            return;
        }
        ++stage;
        step = 1;
        if (ui) {
            // The position has already moved on, so the UI calls run with the new stage current.
            ui->initLevelData();
            ui->nextStage();
        }
    } else {
        ++step;
        if (ui) ui->nextStep();
        // Requested only between two steps of the same stage, not on a change of stage.
        if (GameAds* a = ads("showAdsInterCapping")) a->showAdsInterCapping();
    }
    // Must follow the position change above, or the step just completed would still be the current
    // one when the progress is saved.
    if (DataManager::instance) DataManager::instance->saveFinishedStep();
    CreateSelectionStringFinal();
    if (characterBehavior) characterBehavior->check();
    if (const Step* next = currentStep(); next && ToolController::instance)
        ToolController::instance->DelayChangeTool(std::string(toolNameString(next->toolName)));
    // Comes after the position change, since its condition is written for the step about to begin.
    SpecialStepCompleted();
}

void LevelManager::SpecialStepCompleted() {
    // The step number is already that of the new step: the condition first holds on arriving at
    // 1_5, once 1_4 is completed, and again at later steps of stage 1.
    if (levelName() == LevelNames::Mummy && stage == 1 && step > 4) {
        if (SceneObject* bugs = engine().find("Bugs"))
            if (auto* audio = bugs->getComponent<AudioChannel>()) audio->stop();
    }
    if (toolSelectable) toolSelectable->coverImage.reset();
}

// ---- end of level ----

void LevelManager::ENDGAME() {
    // The end screen shows the finished look only: no step targets or their markers are left. (Entering a
    // finished level ends it at once, before its tool has arrived; see addTargetToList.)
    ended = true;
    // Both lists are emptied here too, because checkLevelDone reaches this point without passing
    // through onStepCompleted.
    listTarget.clear();
    if (aimParent) engine().destroyChildren(aimParent.get());
    listAim.clear();
    if (characterBehavior) {
        characterBehavior->isShake = false;
        if (characterBehavior->specialBehavior) characterBehavior->specialBehavior->normalize();
    }
    if (DataManager::instance) DataManager::instance->saveFinishedStep();
    if (UIController::instance) UIController::instance->endGameUI();
    if (tool) tool->setActive(false);
    // The stored flag makes the next visit take the checkLevelDone path straight to the end
    // screen, until onReplay sets it back to 0.
    PrefStore::current().setInt(levelName() + "Done", 1);
}

// Takes a finished level directly to its end screen. The replay stops before the current step, so
// that step's action is completed here first; otherwise its result would be absent from the
// finished look.
void LevelManager::checkLevelDone(const std::string& characterName) {
    auto& prefs = PrefStore::current();
    if (!prefs.hasKey(characterName + "Done") || prefs.getInt(characterName + "Done") == 0) return;
    if (const Step* cur = currentStep(); cur && ToolAction::instance)
        ToolAction::instance->onCompletedAction(cur->toolName, lookupTargets(*cur));
    ENDGAME();
}

// ---- targets and help ----

void LevelManager::addTargetToList() {
    // Call it once per step: targets are appended to listTarget, which is emptied by
    // onStepCompleted and ENDGAME and not here.
    const Step* cur = currentStep();
    if (!cur || ended) return;
    listAim.clear();
    for (const auto& name : cur->listTargetsName) {
        Ref<SceneObject> o(engine().find(name));
        listTarget.push_back(o);
        Log::debug(textForm(o) + " found!");
        // One marker per target, in the same order (none for a name that found nothing).
        Ref<SceneObject> aim;
        if (o && aimTemplate)
            aim = Ref<SceneObject>(engine().instantiate(*aimTemplate, aimParent.get(), o->position()));
        listAim.push_back(aim);
    }
}

// Returns the distance moved since the previous call, not divided by time. Each call also stores
// the new position, so a second call in the same frame would return 0 and hide the movement from
// showHelp.
float LevelManager::checkToolVeclocity() {
    if (!tool) return 0;
    Vec3 p = tool->position();
    float d = (p - toolLastPosition).length();
    toolLastPosition = p;
    return d;
}

void LevelManager::update() {
    showHelp();
}

void LevelManager::showHelp() {
    if (!tool) return;
    float moved = checkToolVeclocity();
    // Movement or a current target means the player is active: the idle time starts over and a
    // hand on screen is removed at once.
    if (moved != 0 || (ToolAction::instance && ToolAction::instance->currentTarget)) {
        time_NonAction = 0;
        if (helpingHand) engine().destroy(helpingHand.get());
        helpingHand.reset();
        return;
    }
    time_NonAction += float(engine().time().deltaTime);
    // With the default limit of 5, the hand appears once the frame times of an idle tool add up to
    // 5.
    if (time_NonAction < time_NonActionLimit) return;
    // The hand goes to the first target that exists (a name that found nothing is skipped).
    Ref<SceneObject> target;
    for (const auto& t : listTarget)
        if (t) {
            target = t;
            break;
        }
    if (target && handTemplate) {
        // The hand starts at the tool, whose position checkToolVeclocity has just refreshed, and
        // slides to the target in two seconds.
        SceneObject* hand = engine().instantiate(*handTemplate, tool.get(), toolLastPosition);
        helpingHand = Ref<SceneObject>(hand);
        Ref<SceneObject> h(hand);
        // The tween can outlast the hand, which is destroyed early when the player moves, so the
        // captured reference is tested first.
        Tween::move(h, target->position(), 2.0f).onComplete([h] {
            if (h) h->engine().destroy(h.get());
        });
    }
    // Reset even if no hand was shown, so the search for a target is repeated after another full
    // wait and not in each frame.
    time_NonAction = 0;
}

// Places the hand on the first target that exists, without a tween. If the target, the template or
// the tool is absent, it returns before anything is created or journaled.
void LevelManager::showInfiniteDrawHand() {
    Ref<SceneObject> target;
    for (const auto& t : listTarget)
        if (t) {
            target = t;
            break;
        }
    if (!target || !infiniteDrawHandTemplate || !tool) return;
    infiniteDrawHand =
        Ref<SceneObject>(engine().instantiate(*infiniteDrawHandTemplate, tool.get(), target->position()));
    CallJournal::add("InfiniteDrawHand.show");
}

void LevelManager::stopInfiniteDrawHand() {
    if (infiniteDrawHand) CallJournal::add("InfiniteDrawHand.stop");
}

// ---- camera ----

void LevelManager::frameCamera(float y, float orthographicSize) {
    Camera* cam = Camera::main();
    if (!cam) return;
    Ref<Camera> camRef(cam);
    Tween::moveLocalY(Ref<SceneObject>(cam->node()), y, 0.75f);
    // Both callbacks run after this method has returned, so they test the reference in case the
    // camera is gone by then. The size settles in 0.6 seconds, slightly before the 0.75 seconds of
    // the move.
    Tween::to<float>(
        camRef, [camRef] { return camRef ? camRef->orthographicSize : 0.0f; },
        [camRef](float v) {
            if (camRef) camRef->orthographicSize = v;
        },
        orthographicSize, 0.6f);
}

// Fits the close-up to the screen shape, where r is the aspect ratio relative to 9:16. At
// 1080x1920, r is 1: camera y 0.2, size 4, tool at (0.5, -1). At 1080x2400, r is 0.8: camera y
// about -0.32, size 3.5, tool y about -1.56. A narrower screen thus gets a smaller size and a
// lower camera.
void LevelManager::zoomIn() {
    float r = (float(engine().screenWidth()) / float(engine().screenHeight())) / 0.5625f;
    frameCamera(0.75f - 0.55f / (r * r * r), 6.0f - 2.0f / r);
    if (tool) Tween::moveLocal(tool, Vec3{0.5f, -1.0f / (r * r), 0}, 0.75f);
}

// Returns the camera to fixed values whatever the aspect ratio; the tool stays where zoomIn moved
// it.
void LevelManager::zoomOut() {
    frameCamera(0, 5);
}

// ---- buttons ----

bool LevelManager::backKey() {
    if (leaving_) return true;
    if (auto* ui = UIController::instance.get()) {
        // Settings are tested first, so with both layers open one press closes only the settings.
        if (SceneObject* settings = ui->SettingCanvas.get(); settings && settings->activeInHierarchy()) {
            settings->setActive(false);
            return true;
        }
        if (SceneObject* next = ui->nextStageAnnouncement.get(); next && next->activeInHierarchy()) {
            // Closed as its close button does once its panel is in place; while it slides in or out
            // the key does nothing.
            SceneObject* panel = next->childCount() > 0 ? next->child(0) : nullptr;
            // The panel counts as in place within one unit of the screen's centre: at width 1080
            // the centre is 540, so 539.5 passes and 541 does not.
            if (panel && std::fabs(panel->position().x - float(engine().screenWidth()) / 2) < 1)
                ui->hideNextStageAnnouncement();
            return true;
        }
    }
    OnMenuBtn();
    return true;
}

void LevelManager::OnMenuBtn() {
    // Set for the button as well as the key, so a back press following either one does not request
    // the menu again.
    leaving_ = true;
    engine().loadScene(std::string(ContentPaths::kMenuScene));
    logPlayDevData(false);
    if (GameAds* a = ads("showAdsInterEnding")) a->showAdsInterEnding();
}

void LevelManager::onNextBtn() {
    auto* gm = GameManager::instance.get();
    if (!gm) return;
    const auto& names = gm->listLevelName;
    if (names.empty()) {
        Log::error("LevelManager: no level list to pick the next level from");
        return;
    }
    // With three levels, index 1 leads to 2 and index 2 wraps to 0. A selected name that is not in
    // the list also leads to index 0.
    size_t next = 0;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == gm->selectedLevelName) {
            next = i + 1 == names.size() ? 0 : i + 1;
            break;
        }
    // Name and index are changed together, before the load, so that the new scene finds a matching
    // pair.
    gm->selectedLevelName = names[next];
    gm->selectedLevelID = int(next);
    engine().loadScene(std::string(ContentPaths::kGameScene));
}

void LevelManager::onReplay() {
    std::string name = GameManager::instance ? GameManager::instance->selectedLevelName : levelName();
    // Progress and the flag are reset before the scene is requested, because the new scene reads
    // the flag at start. The selection records are not reset, so unlocked items survive a replay.
    PrefStore::current().setString(name + "Progress", DataManager::kDefaultProgress);
    PrefStore::current().setInt(name + "Done", 0);
    engine().loadScene(std::string(ContentPaths::kGameScene));
    if (GameAds* a = ads("showAdsInterEnding")) a->showAdsInterEnding();
}

void LevelManager::logPlayDevData(bool isFinished) {
    std::string name = GameManager::instance ? GameManager::instance->selectedLevelName : levelName();
    // The list alternates names and values, so an addition must come as a pair.
    if (GameAds* a = ads("showLogPlay"))
        a->showLogPlay(isFinished ? GameLoggerLevelPlayState::WIN : GameLoggerLevelPlayState::PLAY,
                       {std::string("levelName"), name, std::string("isFinishedThisLevel"), isFinished});
}

// ---- selection records ----

void LevelManager::DetachSelectionString() {
    auto& prefs = PrefStore::current();
    std::string key = levelName() + "Selection";
    // A level without stored records begins with the default ones, so parse has text to work on.
    if (!prefs.hasKey(key)) prefs.setString(key, SelectionRecords::defaultString());
    std::string stored = prefs.getString(key);
    Log::debug(stored);
    SelectionRecords::parse(stored, listToolString, logAt);
}

std::string LevelManager::CheckToolStringExisted(const std::string& record,
                                                 const std::string& toolName) const {
    return record.empty() ? SelectionRecords::defaultRecord(toolName) : record;
}

// Finds the record of ToolController's current tool. Without a controller it falls back to
// Applicator, which has no record key, so the result is empty; GetListUnlocked then gives an empty
// list and GetIndexLastSelection gives 0.
std::string LevelManager::GetToolString() {
    ToolName tn = ToolController::instance ? ToolController::instance->toolName : ToolName::Applicator;
    Log::debug(std::to_string(stageReprogress) + " " + std::to_string(stepReprogress));
    Log::debug("get toolstring for: " + std::string(toolNameString(tn)));
    if (auto key = SelectionRecords::keyFor(tn)) {
        auto it = listToolString.find(*key);
        return CheckToolStringExisted(it == listToolString.end() ? std::string() : it->second, *key);
    }
    Log::debug("Case is missing, pls check LevelManager");
    Log::debug(std::string(toolNameString(tn)));
    return {};
}

// Reads the record afresh on each call and overwrites toolString and listUnlocked, so their
// earlier contents do not survive.
std::vector<int> LevelManager::GetListUnlocked() {
    listUnlocked.clear();
    toolString = GetToolString();
    listUnlocked = SelectionRecords::unlocked(toolString, logAt);
    return listUnlocked;
}

int LevelManager::GetIndexLastSelection() {
    toolString = GetToolString();
    Log::error(toolString);
    return SelectionRecords::lastSelection(toolString, logAt);
}

// The records must already be loaded, as start() does: a first load inside
// CreateSelectionStringFinal would replace the record set here with the stored one. The text is
// not checked here, only when it is next parsed.
void LevelManager::CreateToolString(const std::string& record) {
    ToolName tn = ToolController::instance ? ToolController::instance->toolName : ToolName::Applicator;
    if (auto key = SelectionRecords::keyFor(tn)) {
        listToolString[*key] = record;
    } else {
        Log::debug("Case is missing, pls check LevelManager");
    }
    CreateSelectionStringFinal();
}

void LevelManager::CreateSelectionStringFinal() {
    // Loaded once only, since a later load would overwrite changes in memory. Saving right after
    // it also writes the defaults that parse put in place of damaged or absent records.
    if (!isDetached) {
        DetachSelectionString();
        isDetached = true;
    }
    PrefStore::current().setString(levelName() + "Selection", SelectionRecords::join(listToolString));
}

} // namespace mk
