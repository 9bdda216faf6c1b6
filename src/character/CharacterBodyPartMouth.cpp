// Mouth, nose and ear effects of CharacterBodyPart: teeth, lipstick, the chosen lips, nose and ears.
#include "character/CharacterBodyPart.h"
#include "content/ContentPaths.h"

namespace mk {

// The result depends on how many looks the mouth has and, for larger mouths, on the level. Each
// branch hides the looks it replaces itself; an index that a branch does not name keeps its state.
void CharacterBodyPart::BrushTeeth() {
    effect("BrushTeeth", [&] {
        // With a count of 2 or less the level is not consulted: index 1 replaces index 0, and the
        // return keeps the level table, which reaches up to index 3, from running.
        if (count(mouth) <= 2) {
            show(mouth, {1});
            hide(mouth, {0});
            return;
        }
        // Mermaid and the fallback both end on index 2, but Mermaid also hides 3. The Witch ends
        // on 3 and the Nun on 1.
        byLevel({{{LevelNames::Mermaid},
                  [](CharacterBodyPart& c) {
                      c.hide(c.mouth, {3});
                      c.show(c.mouth, {2});
                      c.hide(c.mouth, {1});
                      c.hide(c.mouth, {0});
                  }},
                 {{LevelNames::TheWitch},
                  [](CharacterBodyPart& c) {
                      c.hide(c.mouth, {2});
                      c.hide(c.mouth, {1});
                      c.hide(c.mouth, {0});
                      c.show(c.mouth, {3});
                  }},
                 {{LevelNames::TheNun},
                  [](CharacterBodyPart& c) {
                      c.hide(c.mouth, {2});
                      c.show(c.mouth, {1});
                      c.hide(c.mouth, {0});
                  }}},
                [](CharacterBodyPart& c) {
                    c.show(c.mouth, {2});
                    c.hide(c.mouth, {1});
                    c.hide(c.mouth, {0});
                });
    });
}

// The index comes from the member `last`, so the lips shown depend on what it holds when the
// effect runs.
void CharacterBodyPart::LipStickDone() {
    effect("LipStickDone", [&] {
        place(mouth, {last});
        show(mouth, {last});
    });
}

void CharacterBodyPart::AddLip() {
    effect("AddLip", [&] {
        // Snow White's lips are nested: path {1, 0} lies under {1}, so both levels are placed and
        // shown, and both {0} and {0, 0} are hidden. Avatar swaps 2 for 3, Mermaid swaps 0 for 1
        // without placing it, and the fallback hides nothing.
        byLevel({{{LevelNames::SnowWhite},
                  [](CharacterBodyPart& c) {
                      c.hide(c.mouth, {0});
                      c.hide(c.mouth, {0, 0});
                      c.place(c.mouth, {1});
                      c.place(c.mouth, {1, 0});
                      c.show(c.mouth, {1});
                      c.show(c.mouth, {1, 0});
                  }},
                 {{LevelNames::Avatar},
                  [](CharacterBodyPart& c) {
                      c.show(c.mouth, {3});
                      c.hide(c.mouth, {2});
                      c.place(c.mouth, {3});
                  }},
                 {{LevelNames::Mermaid},
                  [](CharacterBodyPart& c) {
                      c.hide(c.mouth, {0});
                      c.show(c.mouth, {1});
                  }}},
                [](CharacterBodyPart& c) {
                    c.place(c.mouth, {0});
                    c.show(c.mouth, {0});
                });
    });
}

void CharacterBodyPart::AddNose() {
    effect("AddNose", [&] {
        byLevel({{{LevelNames::SnowWhite},
                  [](CharacterBodyPart& c) {
                      c.place(c.nose, {1});
                      c.show(c.nose, {1});
                  }},
                 {{LevelNames::TheNun},
                  [](CharacterBodyPart& c) {
                      // A nose with a single look uses index 0, while one with two looks uses
                      // index 1.
                      const int look = c.count(c.nose) == 1 ? 0 : 1;
                      c.place(c.nose, {look});
                      c.show(c.nose, {look});
                  }}},
                [](CharacterBodyPart& c) {
                    c.place(c.nose, {0});
                    c.show(c.nose, {0});
                });
    });
}

// Places the pair first and then hides it, so the ears are in position but unseen until AddEar
// shows the same two entries.
void CharacterBodyPart::importEarSprite() {
    effect("importEarSprite", [&] {
        Look right = at(ear, {0, 1}), left = at(ear, {0, 0});
        placePair(right, left, true);
        setShown(left, false);
        setShown(right, false);
    });
}

void CharacterBodyPart::AddEar() {
    effect("AddEar", [&] {
        // These paths must match the ones in importEarSprite: under entry 0, child 1 is the right
        // ear and child 0 the left.
        Look right = at(ear, {0, 1}), left = at(ear, {0, 0});
        setShown(left, true);
        setShown(right, true);
        placePair(right, left, true);
    });
}

} // namespace mk
