// Eye effects of CharacterBodyPart: the chosen eyes in their two layouts, eye drops, brows, liner and
// mascara.
#include "character/CharacterBodyPart.h"
#include "content/ContentPaths.h"
#include "content/Step.h"
#include "platform/storage/Log.h"

namespace mk {
namespace {

// Levels whose eyes hold the eyeball sprite as their only child; the flat ones carry it themselves.
const std::vector<std::string_view> kNestedEyes{
    LevelNames::Annabelle, LevelNames::SnowWhite, LevelNames::SquidGameDoll, LevelNames::SoldierZombie,
    LevelNames::Mermaid,   LevelNames::Mummy,     LevelNames::TheWitch,      LevelNames::TheNun};
// Together with the nested list this covers twelve levels. A level in neither list is treated as
// flat by importEyeSprite, while AddEye only logs an error for it, so a new level with eyes has to
// be entered in one of the two.
const std::vector<std::string_view> kFlatEyes{LevelNames::SilverZombie, LevelNames::Avatar,
                                              LevelNames::KoreaZombie, LevelNames::Wednesday};

} // namespace

// Prepares the chosen eyes without revealing them: the pair is placed with key false, and AddEye
// later places it again with true. Child 1 of each pair is the right eye, child 0 the left.
void CharacterBodyPart::importEyeSprite() {
    effect("importEyeSprite", [&] {
        byLevel({{kNestedEyes,
                  [](CharacterBodyPart& c) {
                      c.placePair(c.at(c.eyeBall, {1, 1, 0}), c.at(c.eyeBall, {1, 0, 0}), false);
                      // The eye and the eyeball below it have separate renderers, so both are
                      // switched off here and both switched on again in AddEye.
                      c.hide(c.eyeBall, {1, 1});
                      c.hide(c.eyeBall, {1, 0});
                      Log::debug("ball is on");
                  }}},
                [](CharacterBodyPart& c) {
                    c.placePair(c.at(c.eyeBall, {1, 1}), c.at(c.eyeBall, {1, 0}), false);
                    c.hide(c.eyeBall, {1, 1});
                    c.hide(c.eyeBall, {1, 0});
                });
    });
}

void CharacterBodyPart::AddEye() {
    effect("AddEye", [&] {
        const Step* s = currentStep();
        if (!s) stop("there is no current step");
        // A step without a selection has no item to place on the pair, so the finished eyes are
        // made up from authored children, level by level.
        if (s->selectionType == Step::SelectionType::None) {
            checkLastSelectionItem(eyeBall.get());
            Log::debug("No eye reward");
            byLevel({{{LevelNames::SilverZombie, LevelNames::Avatar},
                      [](CharacterBodyPart& c) {
                          c.hide(c.eyeBall, {0});
                          c.show(c.eyeBall, {1});
                      }},
                     {{LevelNames::Mermaid, LevelNames::Mummy},
                      [](CharacterBodyPart& c) {
                          // Only the renderer of eyeBall[1] goes off; the eyeballs two levels
                          // below it are turned on one by one further down.
                          c.hide(c.eyeBall, {0});
                          c.hide(c.eyeBall, {1});
                          c.hide(c.eyeIn, {0});
                          c.show(c.eyeIn, {1});
                          c.show(c.eyeBall, {1, 0, 0});
                          c.show(c.eyeBall, {1, 1, 0});
                          Log::debug("eye ball on");
                      }},
                     {{LevelNames::SnowWhite, LevelNames::SquidGameDoll, LevelNames::TheWitch,
                       LevelNames::TheNun},
                      [](CharacterBodyPart& c) {
                          c.show(c.eyeBall, {1, 0});
                          c.show(c.eyeBall, {1, 1});
                          c.show(c.eyeBall, {1, 0, 0});
                          c.show(c.eyeBall, {1, 1, 0});
                      }}},
                    [](CharacterBodyPart&) { Log::error("Eye complete not scripted!"); });
            return;
        }
        Log::debug("Eye reward");
        // The two lists don't overlap, so their order here doesn't matter.
        byLevel({{kFlatEyes,
                  [](CharacterBodyPart& c) {
                      c.placePair(c.at(c.eyeBall, {1, 1}), c.at(c.eyeBall, {1, 0}), true);
                      Log::debug("add eye");
                  }},
                 {kNestedEyes,
                  [](CharacterBodyPart& c) {
                      c.placePair(c.at(c.eyeBall, {1, 1, 0}), c.at(c.eyeBall, {1, 0, 0}), true);
                      c.show(c.eyeBall, {1, 1});
                      c.show(c.eyeBall, {1, 0});
                      Log::debug("add eye");
                  }}},
                [](CharacterBodyPart&) { Log::error("Eye object missing!"); });
    });
}

// Adds the last eyeball child on top of the present state; nothing else is hidden.
void CharacterBodyPart::EyeDrop() {
    effect("EyeDrop", [&] { show(eyeBall, {last}); });
}

void CharacterBodyPart::EyeBrow() {
    effect("EyeBrow", [&] {
        place(eyeBrow, {last});
        show(eyeBrow, {last});
    });
}

void CharacterBodyPart::EyeLiner() {
    effect("EyeLiner", [&] {
        // The last lash belongs to Mascara, so the liner takes the one before it: index 1 of
        // three, index 0 of two. A single lash has no second to last, hence the fallback to 0.
        const int look = count(eyeLash) < 2 ? 0 : beforeLast;
        place(eyeLash, {look});
        show(eyeLash, {look});
    });
}

void CharacterBodyPart::Mascara() {
    effect("Mascara", [&] { show(eyeLash, {last}); });
}

} // namespace mk
