// Hair effects of CharacterBodyPart: cuts, washing effects on the hair, drying, the chosen hair and hat.
#include "character/CharacterBodyPart.h"
#include "character/EffectController.h"
#include "content/ContentPaths.h"
#include "platform/engine/Engine.h"
#include "platform/views/SkeletonView.h"

namespace mk {
// Visibility is set per renderer, so the direct children of the first hair look are hidden one by
// one along with it. HairCut2 does the same for the second look.
void CharacterBodyPart::HairCut() {
    effect("HairCut", [&] {
        Look cut = at(hair, {0});
        setShown(cut, false);
        for (const Look& c : childrenOf(cut))
            setShown(c, false);
    });
}

void CharacterBodyPart::HairCut2() {
    effect("HairCut2", [&] {
        Look cut = at(hair, {1});
        setShown(cut, false);
        for (const Look& c : childrenOf(cut))
            setShown(c, false);
    });
}

// Levels without a rule keep their hair here. Mermaid also hides the child of its first look, and
// DryHairDone later leaves that level's hair alone.
void CharacterBodyPart::HairWarmer() {
    effect("HairWarmer", [&] {
        byLevel({{{LevelNames::Avatar},
                  [](CharacterBodyPart& c) {
                      c.hide(c.hair, {0});
                      c.show(c.hair, {1});
                  }},
                 {{LevelNames::Mummy},
                  [](CharacterBodyPart& c) {
                      c.hide(c.hair, {1});
                      c.show(c.hair, {2});
                  }},
                 {{LevelNames::Mermaid},
                  [](CharacterBodyPart& c) {
                      c.hide(c.hair, {0});
                      c.hide(c.hair, {0, 0});
                      c.show(c.hair, {1});
                  }}},
                nullptr);
    });
}

// Start of the washing chain on the children of hairEffect: gel here, bubbles on their children in
// HairBubble, water in Shower, and all of it hidden by DryHairDone.
void CharacterBodyPart::Shampoo() {
    effect("Shampoo", [&] {
        if (!EffectController::instance) stop("there is no EffectController for the gel");
        auto gel = EffectController::instance->ShampooGel;
        for (const Look& c : childrenOf(at(hairEffect))) {
            setShown(c, true);
            auto& sk = skeletonOf(c);
            sk.loop = true;
            sk.setSkeletonData(gel);
        }
    });
}

void CharacterBodyPart::HairBubble() {
    effect("HairBubble", [&] {
        if (!EffectController::instance) stop("there is no EffectController for the bubbles");
        auto bubble = EffectController::instance->Bubble;
        for (const Look& c : childrenOf(at(hairEffect))) {
            // The gel's renderer goes off while its node stays, because the bubbles are its
            // children.
            setShown(c, false);
            for (const Look& d : childrenOf(c)) {
                setShown(d, true);
                auto& sk = skeletonOf(d);
                sk.loop = true;
                sk.setSkeletonData(bubble);
            }
        }
    });
}

void CharacterBodyPart::Shower() {
    effect("Shower", [&] {
        if (!EffectController::instance) stop("there is no EffectController for the water");
        auto pond = EffectController::instance->Pond;
        for (const Look& c : childrenOf(at(hairEffect))) {
            // HairBubble hid this renderer, so it has to come back on for the water. The loop flag
            // isn't set here and keeps the value it had, true after Shampoo.
            setShown(c, true);
            auto& sk = skeletonOf(c);
            sk.setSkeletonData(pond);
            // Once these are gone, HairBubble has nothing left to fill, so the bubbles must come
            // before the shower, in a replay too.
            engine().destroyChildren(c.node); // the bubbles
        }
    });
}

void CharacterBodyPart::DryHairDone() {
    effect("DryHairDone", [&] {
        if (!levelIs(
                {LevelNames::Avatar, LevelNames::Mermaid, LevelNames::TheNun, LevelNames::SquidGameDoll})) {
            // With three looks this shows hair[2] and hides hair[1]; with two, it shows hair[1]
            // and hides hair[0].
            show(hair, {last});
            hide(hair, {beforeLast});
        }
        // Children have their own renderers and are swapped separately. Avatar, TheNun and
        // SquidGameDoll skip the swap above but still take this one when the last look has a
        // child.
        if (count(hair, {last}) >= 1 && !levelIs({LevelNames::Mermaid})) {
            hide(hair, {0, 0});
            show(hair, {last, 0});
        }
        if (count(hair, {beforeLast}) >= 1 &&
            !levelIs({LevelNames::Mermaid, LevelNames::TheNun, LevelNames::SquidGameDoll}))
            hide(hair, {beforeLast, 0});
        byLevel({{{LevelNames::SquidGameDoll},
                  [](CharacterBodyPart& c) {
                      // Switches off the whole node here, where the other levels only hide a
                      // renderer.
                      c.setActive(c.hair, {0}, false);
                      c.show(c.hair, {1});
                  }},
                 {{LevelNames::Wednesday},
                  [](CharacterBodyPart& c) {
                      // This child stays hidden until AddHair shows it.
                      c.hide(c.hair, {1, 1});
                  }}},
                nullptr);
        // Runs last, so a missing hair look further up ends the effect with the washing effects
        // still visible.
        for (const Look& c : childrenOf(at(hairEffect))) {
            auto& sk = skeletonOf(c);
            sk.visible = false;
        }
    });
}

void CharacterBodyPart::AddHair() {
    effect("AddHair", [&] {
        // Wednesday has fixed hair: its authored look and child are shown and no chosen item is
        // placed.
        byLevel({{{LevelNames::Wednesday},
                  [](CharacterBodyPart& c) {
                      c.show(c.hair, {1});
                      c.show(c.hair, {1, 1});
                  }}},
                [](CharacterBodyPart& c) {
                    // With two looks the chosen hair goes on the last, hair[1]. With three or more
                    // it goes on hair[1] again, not on the last, and also on its first child, so
                    // that child must exist.
                    if (c.count(c.hair) < 3) {
                        c.place(c.hair, {last});
                        c.show(c.hair, {last});
                    } else {
                        c.place(c.hair, {1});
                        c.show(c.hair, {1});
                        c.place(c.hair, {1, 0});
                        c.show(c.hair, {1, 0});
                    }
                });
    });
}

void CharacterBodyPart::AddHat() {
    effect("AddHat", [&] {
        place(hat);
        show(hat);
    });
}

} // namespace mk
