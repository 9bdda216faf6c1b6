// Face and body effects of CharacterBodyPart: skins, masks, cleaning, syringes, needles, the holy
// water and shaving.
#include "character/CharacterBodyPart.h"
#include "character/EffectController.h"
#include "content/ContentPaths.h"
#include "platform/engine/Engine.h"
#include "platform/views/SkeletonView.h"
#include "platform/views/SpriteView.h"

namespace mk {

// Two passes, because byLevel applies just the first rule that names the level. SilverZombie has
// no face rule, so it takes the fallback for the face and then its own body change in the second
// pass.
void CharacterBodyPart::SkinDone() {
    effect("SkinDone", [&] {
        byLevel({{{LevelNames::Mummy},
                  [](CharacterBodyPart& c) {
                      c.show(c.face, {1});
                      c.hide(c.face, {0});
                  }},
                 {{LevelNames::Mermaid, LevelNames::SoldierZombie},
                  [](CharacterBodyPart& c) {
                      c.show(c.face, {2});
                      c.hide(c.face, {0});
                  }},
                 {{LevelNames::SnowWhite}, [](CharacterBodyPart& c) { c.show(c.face, {1}); }}},
                [](CharacterBodyPart& c) {
                    // Needs at least two skins: with one, last and 0 are the same child, which
                    // would end up hidden.
                    c.show(c.face, {last});
                    c.hide(c.face, {0});
                });
        byLevel({{{LevelNames::SilverZombie},
                  [](CharacterBodyPart& c) {
                      c.show(c.body, {1});
                      c.hide(c.body, {0});
                  }}},
                nullptr);
    });
}

void CharacterBodyPart::FaceColoring() {
    effect("FaceColoring", [&] { show(facePink); });
}

// Takes the mask off and swaps the body to its last look; with two looks that shows body[1] and
// hides body[0]. Mermaid also gets its last face, while the other levels lose the obstacles and
// the first ear look.
void CharacterBodyPart::Mask() {
    effect("Mask", [&] {
        hide(mask);
        byLevel({{{LevelNames::Mermaid},
                  [](CharacterBodyPart& c) {
                      c.show(c.body, {last});
                      c.hide(c.body, {beforeLast});
                      c.show(c.face, {last});
                  }}},
                [](CharacterBodyPart& c) {
                    c.hide(c.Obstacles);
                    c.show(c.body, {last});
                    c.hide(c.body, {beforeLast});
                    c.hide(c.ear, {0});
                });
    });
}

void CharacterBodyPart::BeautyCleanWater() {
    effect("BeautyCleanWater", [&] {
        // Checked before anything is touched, so without the controller the look stays exactly as
        // it was.
        if (!EffectController::instance) stop("there is no EffectController for the water spots");
        auto water = EffectController::instance->BeautyCleanWater;
        // Only spots with an empty sprite take the water, such as those cleared by Brush2. A spot
        // that still has a picture keeps it, and a child without a SpriteView is passed over.
        for (const Look& spot : childrenOf(at(face, {1})))
            if (auto* s = spot.node->getComponent<SpriteView>(); s && !s->hasSprite()) s->setSprite(water);
        // The beard is optional. Addressing an unset part would stop the effect and lose the lash
        // change for Joker below.
        if (beard) show(beard);
        byLevel({{{LevelNames::Joker},
                  [](CharacterBodyPart& c) {
                      c.hide(c.eyeLash, {0});
                      c.show(c.eyeLash, {1});
                  }}},
                nullptr);
    });
}

// Goes back from face[1] to face[0], the reverse of most skin swaps here, and empties the spots on
// face[1] so that BeautyCleanWater can fill them.
void CharacterBodyPart::Brush2() {
    effect("Brush2", [&] {
        show(face, {0});
        hide(face, {1});
        for (const Look& spot : childrenOf(at(face, {1})))
            if (auto* s = spot.node->getComponent<SpriteView>()) s->clearSprite();
        if (!levelIs({LevelNames::Annabelle, LevelNames::TheNun})) {
            hide(eyeBrow, {0});
            show(eyeBrow, {1});
        }
        hide(eyeLash, {0});
        byLevel({{{LevelNames::SoldierZombie}, [](CharacterBodyPart& c) { c.hide(c.ear, {1}); }},
                 {{LevelNames::Annabelle},
                  [](CharacterBodyPart& c) {
                      // The acnes aren't a field of this class, so they are looked up by object
                      // name. The Look is built by hand to give childrenOf a node and the log a
                      // label.
                      SceneObject* acnes = c.engine().find("Acnes");
                      if (!acnes) c.stop("there is no object named \"Acnes\"");
                      for (const Look& a : c.childrenOf(Look{acnes, "Acnes"}))
                          c.skeletonOf(a).visible = false;
                  }}},
                nullptr);
    });
}

// Moves every listed part from its first look to its second without asking for the level. The ears
// are pairs, so each look is switched through its two children, and the body's first look has a
// child of its own to hide.
void CharacterBodyPart::Syringe2() {
    effect("Syringe2", [&] {
        hide(face, {0});
        show(face, {1});
        hide(ear, {0, 0});
        hide(ear, {0, 1});
        show(ear, {1, 0});
        show(ear, {1, 1});
        hide(body, {0});
        hide(body, {0, 0});
        show(body, {1});
        hide(mouth, {0});
        show(mouth, {1});
    });
}

// Hides the needles that Needle shows, then changes the skin on two levels. SoldierZombie gets
// face[3] without any other face being hidden here.
void CharacterBodyPart::JossStick() {
    effect("JossStick", [&] {
        for (const Look& n : childrenOf(at(needle)))
            setShown(n, false);
        byLevel({{{LevelNames::KoreaZombie},
                  [](CharacterBodyPart& c) {
                      c.hide(c.face, {0});
                      c.show(c.face, {1});
                  }},
                 {{LevelNames::SoldierZombie},
                  [](CharacterBodyPart& c) {
                      c.show(c.face, {3});
                      c.hide(c.body, {0});
                      c.show(c.body, {1});
                  }}},
                nullptr);
    });
}

void CharacterBodyPart::Needle() {
    effect("Needle", [&] {
        for (const Look& n : childrenOf(at(needle)))
            setShown(n, true);
    });
}

void CharacterBodyPart::DrinkHolyWater() {
    effect("DrinkHolyWater", [&] {
        // The witch turns back in one go; on exactly three looks the third is the turned one.
        auto turn = [this](const Ref<SceneObject>& part) {
            // With two looks, [0] goes off and [1] comes on; with three, [0] and [1] go off and
            // [2] comes on. Four looks would again end on [1].
            hide(part, {0});
            if (count(part) == 3) {
                hide(part, {1});
                show(part, {2});
            } else {
                show(part, {1});
            }
        };
        if (levelName() == LevelNames::TheWitch) {
            hide(body, {0});
            hide(body, {1});
            show(body, {2});
            turn(face);
            hide(mouth, {0});
            hide(mouth, {1});
            show(mouth, {2});
            hide(nose, {0});
            hide(nose, {1});
            // Both earlier noses are already hidden, so with only two looks no nose is left
            // visible.
            if (count(nose) == 3) show(nose, {2});
            turn(ear);
            turn(hair);
            setActive(eyeBall, {0}, false);
            setActive(eyeBall, {1}, true);
            // The witch is complete here; the shared changes below would undo part of it, for
            // example by showing body[1] again.
            return;
        }
        byLevel({{{LevelNames::Wednesday}, [](CharacterBodyPart& c) { c.show(c.mouth, {1}); }},
                 {{LevelNames::Avatar}, [](CharacterBodyPart& c) { c.show(c.mouth, {3}); }},
                 {{LevelNames::SnowWhite},
                  [](CharacterBodyPart& c) {
                      c.hide(c.mouth, {1});
                      c.hide(c.mouth, {1, 0});
                      c.show(c.mouth, {2});
                      c.hide(c.nose, {0});
                      c.hide(c.nose, {1});
                      c.show(c.nose, {2});
                  }}},
                [](CharacterBodyPart& c) { c.show(c.mouth, {0}); });
        show(body, {1});
        hide(body, {0});
        // Each drink moves the face on by one skin.
        const bool snowWhite = levelName() == LevelNames::SnowWhite;
        // The result depends on which face is visible now: from face[0] the first drink leads to
        // face[1], the second to face[2]. The branches must stay exclusive, since the first one
        // makes face[1] visible and a separate test would then advance twice. A replay therefore
        // has to run each drink once and in order. SnowWhite skips the middle stage and goes
        // straight to face[2].
        if (!snowWhite && isShown(at(face, {0}))) {
            show(face, {1});
            hide(face, {0});
        } else if (!snowWhite && isShown(at(face, {1}))) {
            show(face, {2});
            hide(face, {1});
        } else if (snowWhite) {
            hide(face, {1});
            hide(face, {0});
            show(face, {2});
            hide(ear, {0, 0});
            hide(ear, {0, 1});
            hide(ear, {1, 0});
            hide(ear, {1, 1});
        }
        // Parts tested like this may be unset on a level; without the test, at() would end the
        // effect and the eye and hair changes below would be lost.
        if (faceDirty && levelName() != LevelNames::Avatar) show(faceDirty);
        if (eyeLash) hide(eyeLash, {0});
        // For Mummy the same eyeIn swap is made in AddEye, when its step has no selection.
        if (!levelIs({LevelNames::Mummy, LevelNames::SnowWhite})) {
            hide(eyeIn, {0});
            show(eyeIn, {1});
            hide(eyeBall, {0});
        }
        // A set eyeBag needs three children, as both [1] and [2] are shown.
        if (eyeBag) {
            hide(eyeBag, {0});
            show(eyeBag, {1});
            show(eyeBag, {2});
        }
        byLevel({{{LevelNames::Avatar}, [](CharacterBodyPart& c) { c.show(c.hair, {last}); }}}, nullptr);
    });
}

void CharacterBodyPart::ShavingCream() {
    effect("ShavingCream", [&] {
        if (!EffectController::instance) stop("there is no EffectController for the cream");
        auto cream = EffectController::instance->Cream;
        Look b = at(beard);
        for (const Look& patch : childrenOf(b))
            if (auto* s = patch.node->getComponent<SpriteView>()) s->setSprite(cream);
        // Hides only the beard's own renderer; the patches that now carry the cream have their
        // own.
        setShown(b, false);
    });
}

void CharacterBodyPart::Shave() {
    effect("Shave", [&] {
        Look b = at(beard);
        for (const Look& patch : childrenOf(b))
            if (auto* s = patch.node->getComponent<SpriteView>()) s->clearSprite();
        // Comes before the mouth swap, so a beard without a renderer ends the effect with the
        // patches cleared but the mouth unchanged.
        setShown(b, false);
        hide(mouth, {0});
        show(mouth, {1});
    });
}

} // namespace mk
