/*
 * Runs the level screen's HUD. On start it shows the play canvases and builds the row of step
 * nodes; nextStep and nextStage then move the highlight along that row, while the stage-complete
 * banner leads through tween callbacks to the next-stage panel. Stage and step are read from
 * LevelManager at the moment of use, so they must be up to date before the HUD is told of a
 * change. Motion runs in tweens that outlast the call, which is why their callbacks hold Ref
 * handles and test them before touching anything.
 */
#include "ui/UIController.h"

#include <cmath>

#include "character/CharacterBodyPart.h"
#include "character/CharacterScaler.h"
#include "level/CallJournal.h"
#include "level/ExecutionOrder.h"
#include "level/GameManager.h"
#include "level/LevelManager.h"
#include "platform/engine/AppInfo.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TextFormat.h"
#include "platform/services/GameAds.h"
#include "platform/storage/Log.h"
#include "platform/views/Button.h"
#include "platform/views/Slider.h"
#include "platform/views/SpriteView.h"
#include "platform/views/TextLabel.h"
#include "platform/views/UiImage.h"
#include "selection/SelectionPanel.h"
#include "tools/ToolProgress.h"
#include "ui/Line.h"
#include "ui/StepNode.h"

namespace mk {

// Starts after LevelManager.
MK_COMPONENT(UIController,
             .order(ExecutionOrder::UIController)
                 .field("stageTxt", &UIController::stageTxt)
                 .field("selectionPanel", &UIController::selectionPanel)
                 .field("stepNodeTemplate", &UIController::stepNodeTemplate)
                 .field("StageCompleteAnnouncement", &UIController::StageCompleteAnnouncement)
                 .field("nextStageAnnouncement", &UIController::nextStageAnnouncement)
                 .field("line", &UIController::line)
                 .field("mainCanvas", &UIController::mainCanvas)
                 .field("EndGameCanvas", &UIController::EndGameCanvas)
                 .field("BGCanvas", &UIController::BGCanvas)
                 .field("OverlayCanvas", &UIController::OverlayCanvas)
                 .field("SettingCanvas", &UIController::SettingCanvas)
                 .field("controlsCanvas", &UIController::controlsCanvas)
                 .field("versionTxt", &UIController::versionTxt)
                 .field("hideUIBtn", &UIController::hideUIBtn)
                 .field("toolProgressBar", &UIController::toolProgressBar)
                 .field("progressTitleTMP", &UIController::progressTitleTMP)
                 .field("countTMP", &UIController::countTMP)
                 .field("home_btn", &UIController::home_btn)
                 .field("replay_btn", &UIController::replay_btn)
                 .field("nextlevel_btn", &UIController::nextlevel_btn)
                 .field("_light", &UIController::_light)
                 .field("startAlpha", &UIController::startAlpha)
                 .field("endAlpha", &UIController::endAlpha)
                 .field("delayTime", &UIController::delayTime)
                 .field("lightDuration", &UIController::lightDuration)
                 .invokable("showProgressBar", &UIController::showProgressBar)
                 .invokable("hideProgressBar", &UIController::hideProgressBar)
                 .invokable("hideNextStageAnnouncement", &UIController::hideNextStageAnnouncement)
                 .invokable("offUI", &UIController::offUI)
                 .invokable("flipTool", &UIController::flipTool)
                 .invokable("light_Lightning", &UIController::light_Lightning));

SingleInstance<UIController> UIController::instance;

namespace {

Ref<SceneObject> refOf(SceneObject* n) {
    return Ref<SceneObject>(n);
}

// An unset reference is skipped, so callers can pass authored fields the scene may leave empty.
void setActive(const Ref<SceneObject>& n, bool on) {
    if (n) n->setActive(on);
}

// The alpha an image gets for a value on the 0..255 scale.
float alphaOf(float v) {
    // The value is cut to a whole number and wrapped at 256: 255 gives 1.0 and 128.9 gives
    // 128/255, about 0.5, but 256 wraps to 0. Keep authored alphas within 0..255.
    return float(int(v) % 256) / 255.0f;
}

} // namespace

void UIController::awake() {
    if (!instance.claim(this)) return; // a second one destroys its own object
}

void UIController::onDestroy() {
    instance.release(this);
}

// ---- start ----

void UIController::start() {
    CallJournal::add("UIController.start");
    if (versionTxt) versionTxt->setText("Version v" + AppInfo::version());
    gameStartUI();
    buildLine();
    if (toolProgressBar) toolProgressBar->owner().setActive(false);
    setActive(nextStageAnnouncement, false);
    // The check needs both singletons, the level name from one and the level data from the other;
    // it is skipped if either is absent.
    if (LevelManager::instance && GameManager::instance)
        LevelManager::instance->checkLevelDone(GameManager::instance->selectedLevelName);
    // Starts a loop that renews itself, so call it once: a second call would run a second loop on
    // the same image.
    light_Blink(startAlpha, endAlpha, delayTime);
    // The hide-interface control works with or without ads: a control the player can see but never use
    // would only look broken. (Ads keep their own layer; hiding the interface leaves them alone.)
    if (hideUIBtn) hideUIBtn->interactable = true;
}

// endGameUI undoes this at the end of the level, except for BGCanvas, which it leaves as it is.
void UIController::gameStartUI() {
    setActive(mainCanvas, true);
    setActive(BGCanvas, true);
    setActive(OverlayCanvas, true);
    setActive(controlsCanvas, true);
    setActive(SettingCanvas, false);
    setActive(EndGameCanvas, false);
}

// ---- geometry ----

float UIController::canvasScale(const SceneObject* node) const {
    // The nearest canvas above the node decides. Without one, the scale is the screen width over
    // the reference width, so a 540-pixel screen against 1080 units gives 0.5.
    const Canvas* c = node ? node->getComponentInParent<Canvas>() : nullptr;
    if (c) return c->scaleFactor();
    return float(engine().screenWidth()) / Canvas::kReferenceWidth;
}

// The result is in canvas units, not pixels, because the slides that use it set local positions.
float UIController::canvasWidth(const SceneObject* node) const {
    const Canvas* c = node ? node->getComponentInParent<Canvas>() : nullptr;
    if (c && c->node() && c->node()->hasRect()) return c->node()->rectSize().x;
    return Canvas::kReferenceWidth;
}

// The first and last nodes sit on the ends of the line. With width 800, 5 nodes, scale 0.5 and
// centre 540, node 0 lands at (0 - 400) * 0.5 + 540 = 340, node 1 at 440 and node 4 at 740. Fewer
// than two nodes return the centre at once, which also avoids dividing by n - 1 = 0.
float UIController::nodeX(int i, int n, float width, float centreX, float scale) {
    if (n < 2) return std::floor(centreX);
    return (width * float(i) / float(n - 1) - width / 2) * scale + std::floor(centreX);
}

// ---- the node line ----

StepNode* UIController::makeNode(SceneObject* parent, const std::string& icon, Vec3 world) {
    if (!stepNodeTemplate) {
        Log::error("UIController: no step node template");
        return nullptr;
    }
    SceneObject* n = engine().instantiate(*stepNodeTemplate, parent, world);
    if (!n) return nullptr;
    n->setPosition(world);
    // The icon belongs to the template's first child, so the order of children in the template
    // matters. An empty icon name clears the sprite instead of looking one up.
    if (n->childCount() > 0)
        if (auto* img = n->child(0)->getComponent<UiImage>())
            img->setSprite(icon.empty() ? nullptr : engine().resources().sprite(icon));
    StepNode* node = n->getComponent<StepNode>();
    // A template without a StepNode gets one here, so callers can use the node either way.
    if (!node) node = n->addComponent<StepNode>();
    return node;
}

// Node i stands for step i + 1, since LevelManager counts steps from 1. The parent's world
// position is read once, so the parent must already be where the nodes are to be laid out.
void UIController::buildNodes(SceneObject* parent, UiImage* lineImage, float width, bool animate) {
    auto* lm = LevelManager::instance.get();
    if (!lm || !parent) return;
    const int stage = lm->stage;
    const int n = lm->stepCount(stage);
    const Vec3 at = parent->position();
    const float scale = canvasScale(parent);
    if (n < 1) return;
    // A single step has nothing to connect: the line image is hidden and the lone node sits at the
    // centre, without the punch even when animate is set.
    if (n < 2) {
        if (lineImage) lineImage->setEnabled(false);
        const Step* s = lm->stepAt(stage, 1);
        if (StepNode* node = makeNode(parent, s ? s->stepIcon : std::string(),
                                      {nodeX(0, 1, width, at.x, scale), at.y, at.z}))
            if (line) line->listStepNode.emplace_back(node);
        return;
    }
    // Switched back on because an earlier stage with a single step may have hidden it.
    if (lineImage) lineImage->setEnabled(true);
    for (int i = 0; i < n; ++i) {
        const Step* s = lm->stepAt(stage, i + 1);
        StepNode* node =
            makeNode(parent, s ? s->stepIcon : std::string(), {nodeX(i, n, width, at.x, scale), at.y, at.z});
        if (!node) continue;
        if (line) line->listStepNode.emplace_back(node);
        // Each node starts 0.1 s after the one before it, so the row pops in from left to right;
        // the third node (i = 2) waits 0.2 s.
        if (animate)
            Tween::punchScale(refOf(&node->owner()), Vec3{1, 1, 1}, 0.5f, 2, 0.1f).setDelay(float(i) / 10);
    }
}

// The list is emptied before the objects go, so it holds no entries for destroyed nodes.
// Everything under the line's object is destroyed, so nothing permanent may be placed there.
void UIController::destroyRemainingNode() {
    if (!line) return;
    line->listStepNode.clear();
    engine().destroyChildren(&line->owner());
}

void UIController::initLevelData() {
    CallJournal::add("UIController.initLevelData");
    buildLine();
}

// Old nodes go first, because buildNodes appends to the list and nextStep finds nodes by their
// index in it. The stage title is set even when there is no line to fill.
void UIController::buildLine() {
    destroyRemainingNode();
    auto* lm = LevelManager::instance.get();
    if (!lm) return;
    numberOfStepInStage = lm->stepCount(lm->stage);
    if (stageTxt) stageTxt->setText("Stage " + std::to_string(lm->stage));
    if (!line) return;
    x = line->owner().rectSize().x;
    buildNodes(&line->owner(), line->image.get(), x, true);
    // The current step's highlight is delayed until the row has had time to pop in. With 5 nodes
    // the wait is 6 * 0.15 = 0.9 s, just when the last node's punch, begun at 0.4 s and 0.5 s
    // long, ends.
    const int at = lm->step - 1;
    if (at >= 0 && at < int(line->listStepNode.size()))
        if (StepNode* node = line->listStepNode[size_t(at)].get())
            node->invoke("onStep", float(line->listStepNode.size() + 1) * 0.15f);
}

// An index outside the list gives nullptr, which lets callers subtract from the step number
// without checking the range themselves.
static StepNode* nodeAt(const Ref<Line>& line, int index) {
    if (!line || index < 0 || index >= int(line->listStepNode.size())) return nullptr;
    return line->listStepNode[size_t(index)].get();
}

// Call this after LevelManager has moved on to the new step. With step now 3, the node at index 1
// (step 2) is completed and the one at index 2 (step 3) is highlighted; at step 1 the first lookup
// asks for index -1 and nothing is completed.
void UIController::nextStep() {
    CallJournal::add("UIController.nextStep");
    auto* lm = LevelManager::instance.get();
    if (!lm) return;
    if (StepNode* done = nodeAt(line, lm->step - 2)) done->completed(0.75f);
    if (StepNode* now = nodeAt(line, lm->step - 1)) now->onStep();
}

// Only highlights the first node and does not rebuild the row, so the new stage's nodes must
// already be in place through initLevelData.
void UIController::nextStage() {
    CallJournal::add("UIController.nextStage");
    if (StepNode* first = nodeAt(line, 0)) first->onStep();
}

// ---- announcements ----

void UIController::showStageCompleteAnnouncement() {
    CallJournal::add("UIController.showStageCompleteAnnouncement");
    SceneObject* banner = StageCompleteAnnouncement.get();
    if (!banner) return;
    banner->setActive(true);
    const float w = canvasWidth(banner);
    Vec3 p = banner->localPosition();
    // The banner starts one canvas width to the left and slides to the middle: on a 1080-unit
    // canvas, from -1080 to 0 in half a second.
    banner->setLocalPosition({-w, p.y, p.z});
    Ref<UIController> self(this);
    Tween::moveLocalX(StageCompleteAnnouncement, 0, 0.5f).onComplete([self] {
        if (!self) return;
        // Both delays count from the banner's arrival, so the next-stage panel starts moving at
        // 0.3 s, shortly before the banner leaves at 0.5 s.
        self->hideStageCompleteAnnouncement(0.5f);
        self->showNextStageAnnouncement(0.3f);
    });
}

// The banner leaves to the right, carrying on in the direction it came from, and is switched off
// only once it is out of view.
void UIController::hideStageCompleteAnnouncement(float delay) {
    SceneObject* banner = StageCompleteAnnouncement.get();
    if (!banner) return;
    Ref<SceneObject> b = StageCompleteAnnouncement;
    Tween::moveLocalX(b, canvasWidth(banner), 0.5f).setDelay(delay).onComplete([b] {
        if (b) b->setActive(false);
    });
}

void UIController::showNextStageAnnouncement(float delay) {
    CallJournal::add("UIController.showNextStageAnnouncement");
    // Nodes from an earlier announcement are removed first, otherwise the new ones would be added
    // beside them.
    nextStageClear();
    SceneObject* next = nextStageAnnouncement.get();
    if (!next) return;
    next->setActive(true);
    // The scene must follow a fixed layout: the announcement's first child is the sliding panel,
    // and the panel's second child is the group that holds the nodes and the line image.
    if (next->childCount() == 0) return;
    Ref<SceneObject> panel(next->child(0));
    // The panel comes in from beyond the right edge.
    const float w = float(engine().screenWidth());
    // These are world positions measured in screen widths: on a 1080-wide screen the panel travels
    // from 2160 to 540, the middle.
    panel->setPosition({w * 2, panel->position().y, panel->position().z});
    Ref<UIController> self(this);
    // The nodes are built on arrival, so their pop-in plays on a panel the player can see. They
    // show the stage LevelManager holds at that moment, not the one it held when the announcement
    // was requested.
    Tween::moveX(panel, w / 2, 0.5f).setDelay(delay).setEase(Ease::Linear).onComplete([self, panel] {
        if (!self || !panel || panel->childCount() < 2) return;
        SceneObject* group = panel->child(1);
        self->buildNodes(group, group->getComponent<UiImage>(), group->rectSize().x, true);
    });
}

// Empties the node group but keeps the group itself for the next announcement. The checks mirror
// the layout showNextStageAnnouncement expects.
void UIController::nextStageClear() {
    SceneObject* next = nextStageAnnouncement.get();
    if (!next || next->childCount() == 0 || next->child(0)->childCount() < 2) return;
    engine().destroyChildren(next->child(0)->child(1));
}

void UIController::hideNextStageAnnouncement() {
    CallJournal::add("UIController.hideNextStageAnnouncement");
    SceneObject* next = nextStageAnnouncement.get();
    if (!next || next->childCount() == 0) return;
    Ref<SceneObject> panel(next->child(0));
    Ref<UIController> self(this);
    Tween::moveX(panel, float(engine().screenWidth()) * 2, 0.5f).setEase(Ease::Linear).onComplete([self] {
        if (!self) return;
        // The order matters to the player: the panel is switched off and emptied before the ad is
        // requested, so the ad comes after the announcement. With no ads controller only a warning
        // is logged and play goes on.
        setActive(self->nextStageAnnouncement, false);
        self->nextStageClear();
        if (GameAds* ads = GameAds::current())
            ads->showAdsInterFinishStage();
        else
            Log::warning("ads: showAdsInterFinishStage not served: no ads controller is installed");
    });
}

// ---- progress bar ----

std::string UIController::percentText(float fraction) {
    // Takes a fraction, not a percentage: 0.5 becomes "50.0%".
    return TextFormat::oneDecimalText(fraction * 100) + "%";
}

std::string UIController::countText(float value, float max) {
    return TextFormat::floatText(value) + " / " + TextFormat::floatText(max);
}

// The slider is reset without notifying, so its change listeners don't take the reset for player
// input. maxValue must be stored before the final call, because the count text written there reads
// it.
void UIController::setToolProgressMaxValue(float max) {
    CallJournal::add("UIController.setToolProgressMaxValue " + TextFormat::floatText(max));
    if (toolProgressBar) {
        toolProgressBar->setMaxValue(max);
        toolProgressBar->setValueWithoutNotify(0);
    }
    maxValue = max;
    progressMax = max;
    progressValue = 0;
    updateToolProgressUI(0);
}

void UIController::updateToolProgressUI(float value) {
    CallJournal::add("UIController.updateToolProgressUI " + TextFormat::floatText(value));
    // Drops a hide that is still waiting, so the bar isn't taken away while progress is coming in.
    // This happens before the early return and so applies to steps without a bar too.
    cancelInvoke("hideProgressBar");
    const Step* s = LevelManager::instance ? LevelManager::instance->currentStep() : nullptr;
    if (!s || s->progressBarType == Step::ProgressBar::None) return;
    progressValue = value;
    // What value means depends on the step: a fraction for Percentage, a plain count out of
    // maxValue for the other kind. The text changes at once, while the bar takes half a second to
    // catch up.
    if (countTMP)
        countTMP->setText(s->progressBarType == Step::ProgressBar::Percentage ? percentText(value)
                                                                              : countText(value, maxValue));
    if (!toolProgressBar) return;
    Ref<Slider> bar = toolProgressBar;
    // Stops the slide still under way, so that two tweens don't write to the same slider. The new
    // one starts from the value now shown, so quick updates move on without a jump back.
    barTween_.kill();
    barTween_ = Tween::to<float>(
        bar, [bar] { return bar ? bar->value : 0.0f; },
        [bar](float v) {
            if (bar) bar->setValueWithoutNotify(v);
        },
        value, 0.5f);
    barTween_.setEase(Ease::Linear);
}

void UIController::showProgressBar() {
    CallJournal::add("UIController.showProgressBar");
    auto* lm = LevelManager::instance.get();
    const Step* s = lm ? lm->currentStep() : nullptr;
    if (progressTitleTMP)
        progressTitleTMP->setText(s && !s->progressTitleTxt.empty() ? s->progressTitleTxt + ":"
                                                                    : "Progress:");
    if (toolProgressBar) toolProgressBar->setValueWithoutNotify(0);
    // The tool's own counter is reset along with the bar, otherwise the next update could carry on
    // from the previous step's count.
    if (lm && lm->toolProgress) lm->toolProgress->value = 0;
    updateToolProgressUI(0);
    if (!toolProgressBar) return;
    SceneObject& bar = toolProgressBar->owner();
    Vec3 p = bar.localPosition();
    // Starts off screen to the left: with a 1080-unit canvas and a bar 400 wide, x is -(540 + 540
    // + 200) = -1280, and the bar slides from there to its resting place at -540. hideProgressBar
    // uses the same sum for its exit, so change the two together.
    bar.setLocalPosition({-(canvasWidth(&bar) / 2 + 540 + bar.rectSize().x / 2), p.y, p.z});
    bar.setActive(true);
    Tween::moveLocalX(refOf(&bar), -540, 1.0f);
}

// The bar stays active while it slides out and is switched off on arrival, so the exit can be
// seen.
void UIController::hideProgressBar() {
    CallJournal::add("UIController.hideProgressBar");
    if (!toolProgressBar) return;
    Ref<SceneObject> bar(&toolProgressBar->owner());
    Tween::moveLocalX(bar, -(canvasWidth(bar.get()) / 2 + 540 + bar->rectSize().x / 2), 0.75f)
        .onComplete([bar] {
            if (bar) bar->setActive(false);
        });
}

// ---- end screen ----

void UIController::endGameUI() {
    CallJournal::add("UIController.endGameUI");
    // The three buttons stay hidden until the whole chain below has played: 2 s of camera
    // movement, then 1 s for the character, so they appear about 3 s after the call.
    for (auto* b : {&home_btn, &replay_btn, &nextlevel_btn})
        setActive(*b, false);
    setActive(mainCanvas, false);
    setActive(OverlayCanvas, false);
    setActive(SettingCanvas, false);
    setActive(controlsCanvas, false);
    setActive(EndGameCanvas, true);
    Camera* cam = Camera::main();
    if (!cam) return;
    Ref<Camera> camRef(cam);
    Ref<UIController> self(this);
    // The camera moves to size 5 from whatever size the level left it at. The rest of the end
    // screen hangs on this tween's completion.
    Tween::to<float>(
        camRef, [camRef] { return camRef ? camRef->orthographicSize : 5.0f; },
        [camRef](float v) {
            if (camRef) camRef->orthographicSize = v;
        },
        5.0f, 2.0f)
        .onComplete([self] {
            if (!self) return;
            auto* lm = LevelManager::instance.get();
            if (auto* scaler = self->engine().findComponent<CharacterScaler>(); scaler && scaler->BG_render)
                scaler->BG_render->setVisible(true);
            if (auto* parts = CharacterBodyPart::instance.get()) {
                // The body's last child is the one shown, so the order of its children matters
                // here.
                if (SceneObject* body = parts->body.get(); body && body->childCount() > 0)
                    if (auto* r = body->child(body->childCount() - 1)->getComponent<SpriteView>())
                        r->setVisible(true);
                if (parts->hat)
                    if (auto* r = parts->hat->getComponent<SpriteView>()) r->setVisible(true);
            }
            if (!lm || !lm->character) return;
            // Move and shrink run side by side for the same second; only the shrink carries the
            // callback that brings in the buttons.
            Tween::moveLocal(lm->character, Vec3{0, -2, 0}, 1.0f);
            Tween::scale(lm->character, Vec3{0.6f, 0.6f, 0.6f}, 1.0f).onComplete([self] {
                if (!self) return;
                for (auto* b : {&self->home_btn, &self->replay_btn, &self->nextlevel_btn}) {
                    if (!*b) continue;
                    (*b)->setActive(true);
                    Tween::punchScale(*b, Vec3{1, 1, 1}, 0.5f, 9, 0.1f);
                }
            });
        });
}

// ---- controls ----

void UIController::offUI() {
    // key is true while the interface is hidden. The first call passes false and hides both
    // layers, the next passes true and brings them back. controlsCanvas is left alone, so the
    // control that undoes the hiding stays on screen.
    setActive(mainCanvas, key);
    setActive(OverlayCanvas, key);
    key = !key;
}

void UIController::flipTool() {
    auto* lm = LevelManager::instance.get();
    if (!lm || !lm->tool) return;
    // An x scale of 1 becomes -1, and anything else goes back to 1. The whole scale is replaced,
    // so a tool sized other than 1 would lose its size.
    lm->tool->setLocalScale(lm->tool->localScale().x != 1 ? Vec3{1, 1, 1} : Vec3{-1, 1, 1});
}

// ---- light ----

void UIController::light_Blink(float from, float to, float delay) {
    // One round is wait, fade to the second alpha, wait, fade back to the first; then the method
    // calls itself again. With a delay and a fade of 1 s each, a round takes 4 s. The loop ends by
    // itself once the controller or the image is gone.
    if (!_light) return;
    Ref<UiImage> img = _light;
    Ref<UIController> self(this);
    // Captures this directly for lightDuration, so it may be called only after self has been
    // checked, as the callback below does.
    auto colourTween = [img, this](float alpha255) {
        const float c = float(int(img->color.r)) / 255.0f;
        return Tween::to<Color>(
                   img, [img] { return img ? img->color : Color{}; },
                   [img](Color v) {
                       if (img) img->color = v;
                   },
                   Color{c, c, c, alphaOf(alpha255)}, lightDuration)
            .setEase(Ease::Linear);
    };
    Tween first = colourTween(to);
    first.setDelay(delay);
    first.onComplete([self, img, from, to, delay, colourTween] {
        if (!self || !img) return;
        Tween back = colourTween(from);
        back.setDelay(delay);
        back.onComplete([self, from, to, delay] {
            if (self) self->light_Blink(from, to, delay);
        });
    });
}

void UIController::light_Lightning() {
    if (!_light) return;
    SceneObject& src = _light->owner();
    // The flash plays on a copy, so it doesn't disturb the colour that light_Blink is animating on
    // the original.
    SceneObject* copy = engine().instantiate(src, &src, src.position());
    if (!copy) return;
    // Copies are parented to the light itself, so a new copy can bring along earlier flashes that
    // are still playing; they are removed to leave a bare image.
    engine().destroyChildren(copy);
    auto* img = copy->getComponent<UiImage>();
    if (!img) return;
    img->color = {1, 1, 1, 0};
    Ref<UiImage> ref(img);
    Ref<SceneObject> node(copy);
    // The number of loops is drawn anew for each flash, so they don't all look alike.
    const int times = engine().random().range(2, 4);
    Tween::to<Color>(
        ref, [ref] { return ref ? ref->color : Color{}; },
        [ref](Color v) {
            if (ref) ref->color = v;
        },
        Color{0.9f, 0.9f, 0.9f, 0.5f}, 0.1f)
        .setLoops(times)
        .setEase(Ease::InOutElastic)
        .onComplete([node] {
            if (node) node->engine().destroy(node.get());
        });
}

// ---- item chooser ----

void UIController::openSelectionPanel(const std::string& toolName) {
    // The journal entry bears the panel's name rather than this class's, and it is written even
    // when no panel is found.
    CallJournal::add("SelectionPanel.createPanel " + toolName);
    SelectionPanel* p = selectionPanel ? selectionPanel.get() : SelectionPanel::instance.get();
    if (p) p->createPanel(toolName);
}

void UIController::closeSelectionPanel() {
    SelectionPanel* p = selectionPanel ? selectionPanel.get() : SelectionPanel::instance.get();
    if (p) p->offPanel();
}

} // namespace mk
