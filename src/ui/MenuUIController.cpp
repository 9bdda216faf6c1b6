/*
 * Runs the menu's backdrop, its layers and its buttons. Two loops keep themselves going after
 * start: the backdrop pulse begins again from its own completion, and each lightning flash
 * schedules the next one when it ends. The button handlers switch layers on and off or slide the
 * gallery, and the back key goes through most of the same handlers. Finished levels are read from
 * the preferences under keys made from the level name, which the replay button resets.
 */
#include "ui/MenuUIController.h"

#include <cmath>

#include "content/ContentPaths.h"
#include "level/ExecutionOrder.h"
#include "level/GameManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Log.h"
#include "platform/storage/PrefStore.h"
#include "ui/AudioManager.h"
#include "ui/CanvasTransition.h"
#include "ui/MenuBtn.h"

namespace mk {

// The invokable names are the strings by which delayed calls find their method. "light_Lightning"
// leads to lightningNow and is also spelled out in lightningLater and thunderStop, so the three
// must change together.
MK_COMPONENT(MenuUIController,
             .order(-110)
                 .field("CharacterCanvas", &MenuUIController::CharacterCanvas)
                 .field("MenuCanvas", &MenuUIController::MenuCanvas)
                 .field("UpdateCanvas", &MenuUIController::UpdateCanvas)
                 .field("SettingCanvas", &MenuUIController::SettingCanvas)
                 .field("levelOptionPopup", &MenuUIController::levelOptionPopup)
                 .field("btnGroup", &MenuUIController::btnGroup)
                 .field("playBtn", &MenuUIController::playBtn)
                 .field("galleryBtn", &MenuUIController::galleryBtn)
                 .field("characterCanvas", &MenuUIController::characterCanvas)
                 .field("transparentBG", &MenuUIController::transparentBG)
                 .field("startAlpha", &MenuUIController::startAlpha)
                 .field("endAlpha", &MenuUIController::endAlpha)
                 .field("delayTime", &MenuUIController::delayTime)
                 .field("duration", &MenuUIController::duration)
                 .invokable("light_Lightning", &MenuUIController::lightningNow)
                 .invokable("playBtnOnClick", &MenuUIController::playBtnOnClick)
                 .invokable("galleryBtnOnClick", &MenuUIController::galleryBtnOnClick)
                 .invokable("galleryBackBtnOnClick", &MenuUIController::galleryBackBtnOnClick)
                 .invokable("checkListLevelDone", &MenuUIController::checkListLevelDone)
                 .invokable("showLevelOptionPopup", &MenuUIController::showLevelOptionPopup)
                 .invokable("hideLevelOptionPopup", &MenuUIController::hideLevelOptionPopup)
                 .invokable("onReplayBtn", &MenuUIController::onReplayBtn)
                 .invokable("onContinueBtn", &MenuUIController::onContinueBtn)
                 .invokable("onSettingBtn", &MenuUIController::onSettingBtn)
                 .invokable("onCloseSettingBtn", &MenuUIController::onCloseSettingBtn)
                 .invokable("thunderStop", &MenuUIController::thunderStop));

SingleInstance<MenuUIController> MenuUIController::instance;

namespace {
constexpr float kGrey = 0.15686275f; // 40 of 255

// An alpha on the 0..255 scale as a colour alpha: integer part, modulo 256, over 255.
float alpha255(float a) {
    long v = long(std::trunc(a)) % 256;
    // The remainder keeps the sign of the dividend, so -1 is lifted to 255 and becomes fully
    // opaque. On the other side 300 wraps to 44, about 0.17.
    if (v < 0) v += 256;
    return float(v) / 255.0f;
}
} // namespace

void MenuUIController::start() {
    instance.claim(this); // a second one destroys its own object; the rest still runs
    backKey_ = engine().addBackHandler([this] { return backKey(); });

    // The clips are collected before the first flash is scheduled. With none, the flashes still
    // run, silently.
    for (auto& clip : engine().resources().allClips(std::string(ContentPaths::kMenuThunder)))
        listThunderSound.push_back(clip);
    if (listThunderSound.empty())
        Log::debug("MenuUIController: no thunder clips under " + std::string(ContentPaths::kMenuThunder));

    // The backdrop gets the pulse's starting alpha first, so it does not jump when the first leg
    // begins.
    if (auto* bg = transparentBG.get()) bg->color = {kGrey, kGrey, kGrey, alpha255(startAlpha)};
    lightBlink(startAlpha, endAlpha);
    lightningLater(1, 2);

    // Two fields differ only in their first letter: CharacterCanvas is the object switched on
    // here, characterCanvas the transition that moves the gallery. The gallery is not hidden but
    // parked at 10, the position the back button also returns it to; opening it moves it to 0.
    if (auto* c = CharacterCanvas.get()) c->setActive(true);
    if (auto* t = characterCanvas.get()) t->moveTransitionImmidiately(10);
    if (auto* m = MenuCanvas.get()) m->setActive(true);
    if (auto* p = levelOptionPopup.get()) p->setActive(false);
    if (auto* s = SettingCanvas.get(); s && s->activeSelf()) s->setActive(false);
}

void MenuUIController::onDestroy() {
    instance.release(this);
}

// One cycle waits delayTime, fades to `to` over duration, waits again, fades back to `from` and
// then calls this method anew. With a delay of 1 and a duration of 2 that is 6 seconds. The
// callbacks hold Refs and test them, since the image or the controller may be gone when a tween
// reports back.
void MenuUIController::lightBlink(float from, float to) {
    UiImage* bg = transparentBG.get();
    if (!bg) return;
    Ref<UiImage> img(bg);
    Ref<MenuUIController> self(this);
    auto get = [img]() { return img ? img->color : Color{}; };
    auto set = [img](Color c) {
        if (img) img->color = c;
    };
    auto target = [img](float a) {
        float red = img ? img->color.r : 0;
        // The grey set in start, about 0.157, floors to 0, so the first leg also takes the colour
        // to black and later legs keep it there.
        float c = std::floor(red) / 255.0f; // the integer part of the red component, over 255
        return Color{c, c, c, alpha255(a)};
    };
    pulse_ = Tween::to<Color>(img, get, set, target(to), duration)
                 .setDelay(delayTime)
                 .setEase(Ease::Linear)
                 .onComplete([self, img, get, set, target, from, to] {
                     if (!self || !img) return;
                     // The return target is worked out only now, from the colour the image has
                     // after the first leg.
                     self->pulse_ = Tween::to<Color>(img, get, set, target(from), self->duration)
                                        .setDelay(self->delayTime)
                                        .setEase(Ease::Linear)
                                        .onComplete([self, from, to] {
                                            if (self) self->lightBlink(from, to);
                                        });
                 });
}

void MenuUIController::lightningLater(float minSeconds, float maxSeconds) {
    invoke("light_Lightning", engine().random().range(minSeconds, maxSeconds));
}

// Flashes a temporary copy of the backdrop, placed under it at the same position, so the pulse on
// the original goes on undisturbed. An early return schedules nothing, which ends the chain of
// flashes.
Tween MenuUIController::light_Lightning() {
    UiImage* bg = transparentBG.get();
    if (!bg || !bg->node()) return {};
    SceneObject* src = bg->node();
    SceneObject* copy = engine().instantiate(*src, src, src->position());
    if (!copy) return {};
    copy->setName(src->name() + "Flash");
    auto* img = copy->getComponent<UiImage>();
    if (!img) {
        engine().destroy(copy);
        return {};
    }
    // White but fully transparent, so the copy stays unseen until the tween raises its alpha
    // towards 0.5.
    img->color = {1, 1, 1, 0};
    Ref<UiImage> imgRef(img);
    Ref<SceneObject> copyRef(copy);
    Ref<MenuUIController> self(this);
    int loops = engine().random().range(2, 4); // 2 or 3
    thunder = Tween::to<Color>(
                  imgRef, [imgRef]() { return imgRef ? imgRef->color : Color{}; },
                  [imgRef](Color c) {
                      if (imgRef) imgRef->color = c;
                  },
                  Color{0.9f, 0.9f, 0.9f, 0.5f}, 0.1f)
                  .setLoops(loops)
                  .setEase(Ease::InOutElastic)
                  .onStart([self] {
                      // The sound is tied to the start of the flash, so both begin together.
                      if (self) self->thunderStrike();
                  })
                  .onComplete([self, copyRef] {
                      // The copy serves one flash; without this, copies would pile up under the
                      // backdrop. The next flash follows 5 to 10 seconds later.
                      if (SceneObject* c = copyRef.get()) Engine::current().destroy(c);
                      if (self) self->lightningLater(5, 10);
                  });
    return thunder;
}

// indexSoundThunder is the upper bound of the random draw, not the clip last played. It is 0
// before the first strike, so that one takes clip 0; afterwards it is the clip count minus one.
// With a single clip the bound stays 0 and no draw is made.
void MenuUIController::thunderStrike() {
    if (listThunderSound.empty()) return; // nothing to play
    int index = indexSoundThunder > 0 ? engine().random().range(0, indexSoundThunder) : 0;
    if (index < 0 || size_t(index) >= listThunderSound.size()) index = 0;
    const AudioClipPtr& clip = listThunderSound[size_t(index)];
    if (clip) {
        // The name is recorded even when there is no AudioManager to play the clip.
        thunderPlayed.push_back(clip->name);
        if (auto* audio = AudioManager::instance.get()) audio->playOneShot(clip);
    }
    indexSoundThunder = int(listThunderSound.size()) - 1;
}

// The cycle is either in a running flash or waiting for its delayed call, so both have to be
// stopped.
void MenuUIController::thunderStop() {
    thunder.kill(false);
    cancelInvoke("light_Lightning");
}

void MenuUIController::playBtnOnClick() {
    if (auto* gm = GameManager::instance.get()) gm->loadLastLevel();
}

void MenuUIController::galleryBtnOnClick() {
    // Refreshes the pictures before the gallery slides into view.
    checkListLevelDone();
    if (auto* t = characterCanvas.get()) t->moveTransition(0);
    // The inactive play button is also how backKey recognises an open gallery, so both gallery
    // handlers must keep switching it.
    if (auto* b = playBtn.get()) b->setActive(false);
    if (auto* b = galleryBtn.get()) b->setActive(false);
}

void MenuUIController::galleryBackBtnOnClick() {
    if (auto* t = characterCanvas.get()) t->moveTransition(10);
    if (auto* b = playBtn.get()) b->setActive(true);
    if (auto* b = galleryBtn.get()) b->setActive(true);
    // The popup belongs to a gallery button and must not stay open over the main buttons.
    hideLevelOptionPopup();
}

// Pairs entry i of the manager's name list with child i of the group, so the two must have the
// same order. The loop ends with the shorter of them, and a child without a MenuBtn is skipped
// without shifting the rest. For a level "cat" the key is "catDone"; a missing key or 0 shows the
// before picture.
void MenuUIController::checkListLevelDone() {
    auto* gm = GameManager::instance.get();
    SceneObject* group = btnGroup.get();
    if (!gm || !group) return;
    auto& prefs = PrefStore::current();
    for (size_t i = 0; i < gm->listLevelName.size() && i < group->childCount(); ++i) {
        auto* btn = group->child(i)->getComponent<MenuBtn>();
        if (!btn) continue;
        std::string key = gm->listLevelName[i] + "Done";
        if (prefs.hasKey(key) && prefs.getInt(key, 0) != 0)
            btn->changeToPicAfter();
        else
            btn->changeToPicBefore();
    }
}

// One press closes one layer. The popup is tested before the gallery because going back from the
// gallery hides the popup too: with the popup open, the first press closes it and the second
// leaves the gallery.
bool MenuUIController::backKey() {
    auto shown = [](const Ref<SceneObject>& r) { return r && r->activeInHierarchy(); };
    if (shown(SettingCanvas)) {
        onCloseSettingBtn();
        return true;
    }
    if (auto* gm = GameManager::instance.get(); gm && shown(gm->updateAnouncement)) {
        gm->updateAnouncement->setActive(false); // as its cancel button does
        return true;
    }
    if (popupShown()) {
        hideLevelOptionPopup();
        return true;
    }
    if (auto* play = playBtn.get(); play && !play->activeSelf()) { // the gallery is open
        galleryBackBtnOnClick();
        return true;
    }
    return false;
}

bool MenuUIController::popupShown() const {
    SceneObject* p = levelOptionPopup.get();
    return p && p->activeSelf();
}

void MenuUIController::showLevelOptionPopup() {
    SceneObject* p = levelOptionPopup.get();
    if (!p) return;
    p->setActive(true);
    // Counts calls, including one made while the popup is already open.
    ++popupOpenCount;
    if (p->childCount() > 1) {
        SceneObject* panel = p->child(1);
        // The panel starts at zero width and height and grows for 0.8 seconds. A popup without a
        // second child simply appears.
        panel->setLocalScale({0, 0, 1});
        Tween::scale(Ref<SceneObject>(panel), 1.0f, 0.8f);
    }
}

void MenuUIController::hideLevelOptionPopup() {
    if (auto* p = levelOptionPopup.get()) p->setActive(false);
}

void MenuUIController::onReplayBtn() {
    auto* gm = GameManager::instance.get();
    if (!gm) return;
    auto& prefs = PrefStore::current();
    // For a selected level "cat" this sets "catProgress" to "1_1" and "catDone" to 0, so the next
    // done check shows its before picture again. Both are written before the scene change is asked
    // for.
    prefs.setString(gm->selectedLevelName + "Progress", "1_1");
    prefs.setInt(gm->selectedLevelName + "Done", 0);
    engine().loadScene(std::string(ContentPaths::kGameScene));
}

// Leaves the stored progress and done mark as they are, unlike the replay button.
void MenuUIController::onContinueBtn() {
    engine().loadScene(std::string(ContentPaths::kGameScene));
}

void MenuUIController::onSettingBtn() {
    if (auto* s = SettingCanvas.get()) s->setActive(true);
}

void MenuUIController::onCloseSettingBtn() {
    if (auto* s = SettingCanvas.get()) s->setActive(false);
}

} // namespace mk
