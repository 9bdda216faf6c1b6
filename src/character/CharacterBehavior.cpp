/*
 * Applies the current step's settings to the character and keeps it alive between them. The update
 * method drives two independent timers: one starts the random shake routines, the other blinks the
 * eyes by moving the material's progress a little per frame. The check method sets the eye mode
 * flags that update reads, along with the zoom and progress bar, while checkSelectable opens or
 * closes the item panel. The step and level come from LevelManager, where the character registers
 * itself in awake.
 */
#include "character/CharacterBehavior.h"

#include <algorithm>

#include "character/BubbleSpawner.h"
#include "character/CharacterEyes.h"
#include "character/SpecialBehavior.h"
#include "content/ContentPaths.h"
#include "level/CallJournal.h"
#include "level/LevelManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Log.h"
#include "platform/views/AudioChannel.h"
#include "platform/views/ScratchMask.h"
#include "platform/views/SkeletonView.h"
#include "platform/views/Slider.h"
#include "platform/views/SpriteView.h"
#include "selection/ToolSelectable.h"
#include "ui/AudioManager.h"
#include "ui/UIController.h"

namespace mk {

MK_COMPONENT(CharacterBehavior, .field("eyeCloserMat", &CharacterBehavior::eyeCloserMat)
                                    .field("characterEye", &CharacterBehavior::characterEye)
                                    .field("eyeOpenTimeLimit", &CharacterBehavior::eyeOpenTimeLimit)
                                    .field("eye_ball_limit", &CharacterBehavior::eye_ball_limit)
                                    .field("eyeLashes", &CharacterBehavior::eyeLashes)
                                    .field("eyeCloses", &CharacterBehavior::eyeCloses)
                                    .field("unexceptedObject", &CharacterBehavior::unexceptedObject)
                                    .field("isShake", &CharacterBehavior::isShake)
                                    .field("body", &CharacterBehavior::body)
                                    .field("head", &CharacterBehavior::head)
                                    .field("shakeTimeLimit", &CharacterBehavior::shakeTimeLimit)
                                    .field("_distance", &CharacterBehavior::_distance)
                                    .field("_delayBetweenShakes", &CharacterBehavior::_delayBetweenShakes)
                                    .invokable("check", &CharacterBehavior::check)
                                    .invokable("keepEyeOpen", &CharacterBehavior::keepEyeOpen)
                                    .invokable("keepEyeClose", &CharacterBehavior::keepEyeClose)
                                    .invokable("keepEyeNormal", &CharacterBehavior::keepEyeNormal)
                                    .invokable("agehao", &CharacterBehavior::agehao)
                                    .invokable("stopAgehao", &CharacterBehavior::stopAgehao));

namespace {
constexpr const char* kProgress = "_Progress";
} // namespace

void CharacterBehavior::awake() {
    if (LevelManager::instance) LevelManager::instance->characterBehavior = Ref<CharacterBehavior>(this);
}

void CharacterBehavior::onDestroy() {
    // Another character may have registered in the meantime; clearing without this comparison
    // would drop that newer one.
    if (auto* lm = LevelManager::instance.get(); lm && lm->characterBehavior.get() == this)
        lm->characterBehavior.reset();
}

void CharacterBehavior::start() {
    auto* lm = LevelManager::instance.get();
    const bool shaking =
        lm && lm->characterData && lm->characterData->shakeType == CharacterData::ShakeType::True;
    isShake = shaking;
    if (shaking && head && lm->scratchCardManagerErase) {
        // The erase mask moves with the head, so what the player rubs off stays on the face.
        SceneObject& mask = lm->scratchCardManagerErase->owner();
        // The mask's holder goes under the head, not the mask itself, so the scale set below
        // applies to the mask alone.
        if (SceneObject* holder = mask.parent()) holder->setParent(head.get(), true);
        const float h = float(std::max(1, engine().screenHeight()));
        // The ratio of the screen's aspect to 9:16. At 1080x1920 r is 1 and the scale stays; at
        // 1080x2160 r is 0.5/0.5625, about 0.889, and the mask grows by 1.125. The lower bound of
        // 1 on the height and the test r > 0 keep both divisions off zero.
        const float r = (float(engine().screenWidth()) / h) / 0.5625f;
        if (r > 0) mask.setLocalScale(mask.localScale() * (1.0f / r));
    }
    // With progress at 0, the eyeOpen call below goes straight to its final part: it marks the eye
    // open and draws the first blink delay, replacing the authored eyeOpenTimeLimit.
    if (eyeCloserMat) setEyeProgress(0);
    eyeOpen();
}

void CharacterBehavior::update() {
    if (isShake) randomShake(head, body);
    // Blinking.
    if (checkListOff()) return;
    if (isKeepEyeClose) {
        eyeClose();
        return;
    }
    // After a blink has fully closed the eye, isOpen is false and this branch opens it again over
    // the next frames. The open time doesn't advance here, so the wait for the next blink starts
    // only once the eye is open.
    if (isKeepEyeOpen || !isOpen) {
        eyeOpen();
        return;
    }
    eyeOpenTime += float(engine().time().deltaTime);
    // Called each frame, but it does nothing until the open time passes the limit.
    eyeClose();
}

// ---- step settings ----

void CharacterBehavior::check() {
    CallJournal::add("CharacterBehavior.check");
    auto* lm = LevelManager::instance.get();
    const Step* s = lm ? lm->currentStep() : nullptr;
    if (!s) return;
    // A step that asks for neither Open nor Close clears both flags, which gives normal blinking.
    isKeepEyeOpen = s->eyeBehavior == Step::EyeBehavior::Open;
    isKeepEyeClose = s->eyeBehavior == Step::EyeBehavior::Close;
    // The closed-eye overlay of the last visible eyelash look.
    for (size_t i = 0; i < eyeLashes.size(); ++i) {
        SpriteView* lash = eyeLashes[i].get();
        if (!lash || !lash->visible()) continue;
        // Clearing all overlays for each visible lash is what lets the last one win. When no lash
        // is visible, the overlays keep their state; a visible lash without a matching entry
        // leaves them all off.
        for (auto& c : eyeCloses)
            if (c) c->setActive(false);
        if (i < eyeCloses.size() && eyeCloses[i]) eyeCloses[i]->setActive(true);
    }
    // Everything but ZoomIn counts as zoomed out.
    lm->zoomType = s->zoomType == Step::ZoomType::ZoomIn ? ZoomType::zoomIn : ZoomType::zoomOut;
    auto* ui = UIController::instance.get();
    if (!ui) return;
    if (s->progressBarType == Step::ProgressBar::None) {
        if (ui->toolProgressBar && ui->toolProgressBar->owner().activeSelf())
            ui->invoke("hideProgressBar", 0.25f);
    } else {
        ui->invoke("showProgressBar", 2.0f);
    }
}

void CharacterBehavior::checkSelectable() {
    CallJournal::add("CharacterBehavior.checkSelectable");
    auto* lm = LevelManager::instance.get();
    const Step* s = lm ? lm->currentStep() : nullptr;
    if (!s) return;
    ToolSelectable* selectable = lm->toolSelectable.get();
    // The level may have no ToolSelectable; the type is then dropped, and the panel is still
    // handled.
    auto setType = [&](const char* t) {
        if (selectable) selectable->selectionType = t;
    };
    auto* ui = UIController::instance.get();
    switch (s->selectionType) {
    case Step::SelectionType::Draw: {
        setType("Draw");
        std::string_view name = enumName(s->drawItem);
        // An item value without a name opens no panel, since the panel is looked up by that name.
        if (name.empty()) {
            Log::debug("Check case is missing!");
            break;
        }
        if (ui) ui->openSelectionPanel(std::string(name));
        break;
    }
    case Step::SelectionType::Drag: {
        setType("Drag");
        std::string_view name = enumName(s->dragItem);
        // Unlike the Draw case, a missing name doesn't leave the case here: the tool is still
        // hidden below.
        if (name.empty())
            Log::debug("Check case is missing!");
        else if (ui)
            ui->openSelectionPanel(std::string(name));
        // The player drags the item, not the tool.
        if (lm->tool)
            if (auto* sk = lm->tool->getComponent<SkeletonView>()) sk->visible = false;
        break;
    }
    case Step::SelectionType::None:
        setType("None");
        if (ui) ui->closeSelectionPanel();
        break;
    default:
        Log::error("Case missing!");
        break;
    }
}

// Picks the sound by level and partly by progress: KoreaZombie laughs up to stage 2, Mummy's
// "Bugs" object plays in stage 1 at steps 2 to 4, and Mermaid's spawner plays its ambience at any
// step. Other levels stay silent, as does a level whose scene object isn't found.
void CharacterBehavior::voiceStartGame() {
    CallJournal::add("CharacterBehavior.voiceStartGame");
    auto* lm = LevelManager::instance.get();
    if (!lm) return;
    const std::string level = lm->levelName();
    if (level == LevelNames::KoreaZombie) {
        if (lm->stage <= 2 && AudioManager::instance)
            AudioManager::instance->playOneShot(
                engine().resources().clip(ContentPaths::specialSound(LevelNames::KoreaZombie, "Laugh")));
    } else if (level == LevelNames::Mummy) {
        if (lm->stage == 1 && lm->step >= 2 && lm->step <= 4)
            if (SceneObject* bugs = engine().find("Bugs"))
                if (auto* audio = bugs->getComponent<AudioChannel>()) audio->play();
    } else if (level == LevelNames::Mermaid) {
        if (SceneObject* spawner = engine().find("BubbleSpawner"))
            if (auto* b = spawner->getComponent<BubbleSpawner>()) b->playSoundUnderWater();
    }
}

// ---- eye modes ----

void CharacterBehavior::keepEyeOpen() {
    // The two flags are never both set by these methods; both false means normal blinking. The
    // next call of check replaces whatever was chosen here.
    isKeepEyeOpen = true;
    isKeepEyeClose = false;
}
void CharacterBehavior::keepEyeClose() {
    isKeepEyeOpen = false;
    isKeepEyeClose = true;
}
void CharacterBehavior::keepEyeNormal() {
    isKeepEyeOpen = false;
    isKeepEyeClose = false;
}

void CharacterBehavior::agehao() {
    // Acts only on an eye that has fully closed. The eyeOpen call takes just one step; update
    // takes the rest, because isOpen is still false.
    if (isOpen) return;
    eyeOpen();
    if (characterEye) characterEye->isAgehao = true;
}

void CharacterBehavior::stopAgehao() {
    if (characterEye) characterEye->isAgehao = false;
}

void CharacterBehavior::shake(const Ref<SceneObject>&, float) {
    stopAllRoutines();
    agehao();
}

// ---- blinking ----

float CharacterBehavior::eyeProgress() const {
    return eyeCloserMat ? eyeCloserMat->materialFloat(kProgress) : 0.0f;
}

void CharacterBehavior::setEyeProgress(float p) {
    // Steps of 1/15 don't add up exactly in floating point. The clamp makes the last one land on 0
    // or 1, the limits eyeOpen and eyeClose test for.
    if (eyeCloserMat) eyeCloserMat->setMaterialFloat(kProgress, std::clamp(p, 0.0f, 1.0f));
}

// A single visible sprite from this list is enough to pause blinking, and the eye then stays at
// the progress it has reached.
bool CharacterBehavior::checkListOff() const {
    return std::any_of(unexceptedObject.begin(), unexceptedObject.end(),
                       [](const Ref<SpriteView>& r) { return r && r->visible(); });
}

void CharacterBehavior::eyeOpen() {
    // One step per call: from fully closed this takes about 15 frames, and isOpen turns true only
    // on the call after progress has reached 0.
    if (eyeCloserMat && eyeProgress() > 0) {
        setEyeProgress(eyeProgress() - kBlinkStep);
        return;
    }
    isOpen = true;
    eyeOpenTimeLimit = engine().random().range(1.0f, 10.0f);
}

void CharacterBehavior::eyeClose() {
    // The open time is reset only when the eye is shut, so this test keeps passing through all the
    // closing steps.
    if (!(eyeOpenTime > eyeOpenTimeLimit)) return;
    if (eyeCloserMat && eyeProgress() < 1) {
        setEyeProgress(eyeProgress() + kBlinkStep);
        return;
    }
    isOpen = false;
    eyeOpenTime = 0;
}

// ---- shaking ----

void CharacterBehavior::randomShake(const Ref<SceneObject>& _head, const Ref<SceneObject>& _body) {
    shakeTime += float(engine().time().deltaTime);
    if (shakeTime < shakeTimeLimit) return;
    auto& rnd = engine().random();
    const float duration = rnd.range(0.2f, 0.5f);
    // The current position is handed over as the rest position before the routine moves the part;
    // Shake returns the part to it.
    if (_head) startRoutine(Shake(_head, duration, _head->localPosition()));
    if (_body) startRoutine(Shake(_body, duration, _body->localPosition()));
    shakeTimeLimit = rnd.range(5.0f, 15.0f);
    shakeTime = 0;
}

Routine CharacterBehavior::Shake(Ref<SceneObject> bodyPart, float _duration, Vec3 startPos) {
    _timer = 0;
    while (_timer < _duration) {
        // The part can be destroyed during a wait, so it is tested again after each one, here and
        // after the loop.
        if (!bodyPart) co_return;
        auto& rnd = engine().random();
        const bool isHead = bodyPart.get() == head.get();
        if (isHead) bodyPart->setLocalEulerAngles({0, 0, rnd.range(-10.0f, 10.0f)});
        _timer += float(engine().time().deltaTime);
        // Offsets are taken from the rest position, not from the last one, so the part can't drift
        // further than _distance from it.
        _randomPos = startPos + rnd.insideUnitSphere() * _distance;
        // Finished moves are dropped first, which keeps the list from growing by one entry per
        // pass.
        std::erase_if(tweens_, [](const Tween& t) { return !t.isRunning(); });
        tweens_.push_back(Tween::moveLocal(bodyPart, _randomPos, 0));
        if (_delayBetweenShakes > 0)
            co_await WaitSeconds{_delayBetweenShakes};
        else
            co_await WaitFrame{};
    }
    if (!bodyPart) co_return;
    // The position returns exactly to rest, but the head keeps a new random tilt of up to 10
    // degrees either way.
    bodyPart->setLocalPosition(startPos);
    if (bodyPart.get() == head.get()) {
        bodyPart->setLocalEulerAngles({0, 0, engine().random().range(-10.0f, 10.0f)});
        // Only the head's routine gets here, so a shake of head and body together cracks the neck
        // once.
        if (specialBehavior) {
            specialBehavior->z += 20;
            specialBehavior->neckCrack(20);
        }
    }
    if (characterEye) characterEye->isAgehao = false;
}

void CharacterBehavior::completeOwnTweens() {
    // The list is moved out first, so a completion callback that adds a tween can't disturb the
    // loop.
    auto tweens = std::move(tweens_);
    tweens_.clear();
    for (auto& t : tweens)
        t.complete();
}

} // namespace mk
