// ToolAction's replay of finished steps: when a level is entered part-way, each finished step's end
// state is applied at once (no sound, animation, tween, marker or count), mostly through the
// body-part effect the live step ends with.
#include "character/CharacterBodyPart.h"
#include "character/EffectController.h"
#include "level/CallJournal.h"
#include "level/LevelManager.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Log.h"
#include "platform/views/SkeletonView.h"
#include "platform/views/SpriteView.h"
#include "tools/ToolAction.h"
#include "tools/ToolController.h"
#include "tools/ToolTable.h"

namespace mk {

namespace {

using Targets = std::vector<Ref<SceneObject>>;
using Replay = void (*)(ToolAction&, CharacterBodyPart&, const Targets&);

// With no LevelManager the result is an empty string, which equals none of the level names
// compared below, so each effect then takes its general path.
std::string level() {
    return LevelManager::instance ? LevelManager::instance->levelName() : std::string();
}

// Accepts null and nodes without a SpriteView, so the result of childOf can be passed straight in
// without a check at the call.
void setSprite(SceneObject* n, bool on) {
    if (!n) return;
    if (auto* s = n->getComponent<SpriteView>()) s->setVisible(on);
}

// X[i], or null (with a debug line) when the character lacks it.
SceneObject* childOf(const Ref<SceneObject>& part, size_t i) {
    // A missing part and a child list that is too short end the same way: one debug line and null.
    // The test must come before child(i); with two children, i = 2 already stops here.
    if (!part || i >= part->childCount()) {
        Log::debug("ToolAction replay: the character has no " + std::string(part ? part->name() : "part") +
                   "[" + std::to_string(i) + "]");
        return nullptr;
    }
    return part->child(i);
}

// Each target is destroyed through its own engine, so the callers need no ToolAction for it. Null
// entries are skipped.
void destroyTargets(const Targets& targets) {
    for (const auto& t : targets)
        if (t) t->engine().destroy(t.get());
}

// Turns a CharacterBodyPart method into a plain function of the Replay signature, so a table row
// can name the method itself: effect<&B::Shave> calls b.Shave() and ignores the targets.
template <void (CharacterBodyPart::*Effect)()>
void effect(ToolAction&, CharacterBodyPart& b, const Targets&) {
    (b.*Effect)();
}

// Serves both the Applicator and AmuletPaper rows. Only the picture and the children of faceDirty
// go; the node itself is not destroyed here, because AddConcealerDone still looks it up.
void cleanDirt(ToolAction&, CharacterBodyPart& b, const Targets&) {
    if (b.faceDirty) {
        setSprite(b.faceDirty.get(), false);
        b.engine().destroyChildren(b.faceDirty.get());
    }
    // The same two changes applicatorDrag makes when its step ends in this level; keep both places
    // in step or a re-entered level will look different from a played one.
    if (level() == "TheNun") {
        setSprite(childOf(b.nose, 0), false);
        setSprite(childOf(b.body, 1), true);
    }
}
void nothing(ToolAction&, CharacterBodyPart&, const Targets&) {}
// The only row that needs the ToolAction: the concealer look is set by a ToolAction method, which
// the live step also calls from concealerDone.
void concealer(ToolAction& t, CharacterBodyPart&, const Targets&) {
    t.AddConcealerDone();
}
void dryer(ToolAction&, CharacterBodyPart& b, const Targets&) {
    b.DryHairDone();
    // DryHairDone applies in every level. Only this level goes on to hide the first child of the
    // first hair look, and it reads that look after DryHairDone has run.
    if (level() != "SquidGameDoll") return;
    if (SceneObject* look = childOf(b.hair, 0); look && look->childCount() > 0)
        setSprite(look->child(0), false);
}
// A Draw step's target was replaced in play by the chosen item's object (same place, scale and
// sorting order, drawn simply): entered again, the target takes the chosen item's picture, which the
// row's effect then shows. Steps without an item keep the authored picture.
void chosenItemOnFirstTarget(CharacterBodyPart& b, const Targets& targets) {
    SceneObject* first = targets.empty() ? nullptr : targets.front().get();
    auto* view = first ? first->getComponent<SpriteView>() : nullptr;
    if (!view) return;
    // Kept to find out whether checkLastSelectionItem really changed the picture. The draw mode is
    // switched only on a change, so an authored picture keeps its authored mode.
    const SpritePtr before = view->sprite;
    b.checkLastSelectionItem(first);
    if (view->sprite != before) view->setDrawMode(DrawMode::Simple);
}
void skin(ToolAction&, CharacterBodyPart& b, const Targets& targets) {
    chosenItemOnFirstTarget(b, targets);
    b.SkinDone();
}
void pencil(ToolAction&, CharacterBodyPart& b, const Targets& targets) {
    chosenItemOnFirstTarget(b, targets);
    setSprite(b.specialSign.get(), true);
}
// Brushed teeth keep the sparkle on every spot of the brushed target (the bubbles went with the fade).
void brushTeeth(ToolAction&, CharacterBodyPart& b, const Targets& targets) {
    // Only the first target is treated, as its direct children are the spots brushTeethPoint shows
    // in play. An empty list or a null first entry skips the spots, but BrushTeeth still runs.
    if (!targets.empty() && targets.front())
        for (const auto& spot : targets.front()->children())
            setSprite(spot.get(), true);
    b.BrushTeeth();
}
// The brush raised each target to full opacity before the brow look was shown.
void skinBrush(ToolAction&, CharacterBodyPart& b, const Targets& targets) {
    for (const auto& t : targets)
        if (auto* s = t ? t->getComponent<SpriteView>() : nullptr) s->setAlpha(1);
    b.EyeBrow();
}
void removeTargets(ToolAction&, CharacterBodyPart&, const Targets& targets) {
    destroyTargets(targets);
}
void brooch(ToolAction&, CharacterBodyPart&, const Targets& targets) {
    const std::string l = level();
    // These levels swap the skeleton for the first child's sprite. Annabelle shows the sprite and
    // keeps the skeleton, and in other levels the targets are left as they are.
    const bool hides = l == "Mummy" || l == "SnowWhite" || l == "SquidGameDoll";
    for (const auto& t : targets) {
        if (!t) continue;
        auto* sk = t->getComponent<SkeletonView>();
        SceneObject* first = t->childCount() > 0 ? t->child(0) : nullptr;
        if (hides) {
            if (sk) sk->visible = false;
            setSprite(first, true);
        } else if (l == "Annabelle") {
            setSprite(first, true);
            // Passing false plays the animation once, so the skeleton does not go on looping after
            // the level is entered.
            if (sk) sk->setAnimation(0, "Action_3", false);
        }
    }
}
// In TheWitch the end state is just the removal of the targets; elsewhere the targets stay and the
// body part changes the hair.
void scissors2(ToolAction&, CharacterBodyPart& b, const Targets& targets) {
    if (level() == "TheWitch")
        destroyTargets(targets);
    else
        b.HairCut2();
}
void knife(ToolAction&, CharacterBodyPart&, const Targets& targets) {
    // The marks are moved to the body part found on the level's character, not to the one passed
    // in, which is why that parameter is unnamed here.
    auto* lm = LevelManager::instance.get();
    CharacterBodyPart* onCharacter =
        lm && lm->character ? lm->character->getComponent<CharacterBodyPart>() : nullptr;
    for (const auto& g : targets) {
        if (!g) continue;
        if (g->childCount() > 0) {
            SceneObject* mark = g->child(0);
            if (auto* s = mark->getComponent<SpriteView>()) {
                // The mark is made visible and fully opaque at once, since no tween runs during a
                // replay to bring it there.
                s->setVisible(true);
                s->setAlpha(1);
            }
            mark->setLocalScale({0.8f, 0.8f, 0.8f});
            // The mark has to leave the target before the target is destroyed below, or it would
            // go with it.
            if (onCharacter && onCharacter->faceBlood) mark->setParent(onCharacter->faceBlood.get());
        }
        g->engine().destroy(g.get());
    }
}
void syringe(ToolAction&, CharacterBodyPart& b, const Targets& targets) {
    // Only this level changes the face: the second face child is shown at full opacity and the
    // mouth switches from child 0 to child 1. The targets are destroyed in every level.
    if (level() == "TheWitch") {
        if (SceneObject* f = childOf(b.face, 1)) {
            setSprite(f, true);
            if (auto* s = f->getComponent<SpriteView>()) s->setAlpha(1);
        }
        setSprite(childOf(b.mouth, 0), false);
        setSprite(childOf(b.mouth, 1), true);
    }
    destroyTargets(targets);
}
// The played step faded its target's picture out before the new look came.
void syringe2(ToolAction&, CharacterBodyPart& b, const Targets& targets) {
    // Sets opacity rather than visibility, and does so before Syringe2, so whatever Syringe2 sets
    // on the same picture is what remains.
    if (!targets.empty() && targets.front())
        if (auto* s = targets.front()->getComponent<SpriteView>(); s && s->hasSprite()) s->setAlpha(0);
    b.Syringe2();
}
void scissors3(ToolAction&, CharacterBodyPart& b, const Targets&) {
    SceneObject* look = childOf(b.hair, 0);
    if (!look) return;
    // The new look is fetched by index before child 0 is destroyed, so the removal cannot shift
    // the index. With a single child only the strand is removed.
    if (look->childCount() > 1) setSprite(look->child(1), true);
    if (look->childCount() > 0) b.engine().destroy(look->child(0));
}

using B = CharacterBodyPart;

// Maps each tool to the function that applies its end state. Rows with nothing mean the finished
// step leaves no state to restore here. A tool without a row is skipped by onCompletedAction, so a
// new tool whose step changes the character needs an entry.
const ToolTable<Replay> replays("ToolAction replay",
                                {
                                    {ToolName::Applicator, cleanDirt},
                                    {ToolName::AcneRemoval, nothing},
                                    {ToolName::ShampooComb, effect<&B::HairBubble>},
                                    {ToolName::BeautyCleaningWater, effect<&B::BeautyCleanWater>},
                                    {ToolName::BrushTeeth, brushTeeth},
                                    {ToolName::Blusher, effect<&B::FaceColoring>},
                                    {ToolName::Concealer, concealer},
                                    {ToolName::Dryer, dryer},
                                    {ToolName::Eyes, effect<&B::AddEye>},
                                    {ToolName::EyesDrop, effect<&B::EyeDrop>},
                                    {ToolName::EyebrowPencil, effect<&B::EyeBrow>},
                                    {ToolName::EyesPencilLine, effect<&B::EyeLiner>},
                                    {ToolName::Ear, effect<&B::AddEar>},
                                    {ToolName::Hair, effect<&B::AddHair>},
                                    {ToolName::HairWarmer, effect<&B::HairWarmer>},
                                    {ToolName::Lips, effect<&B::AddLip>},
                                    {ToolName::Lipstick, effect<&B::LipStickDone>},
                                    {ToolName::Mascara, effect<&B::Mascara>},
                                    {ToolName::Mirror, nothing},
                                    {ToolName::Nose, effect<&B::AddNose>},
                                    {ToolName::Shampoo, effect<&B::Shampoo>},
                                    {ToolName::Shower, effect<&B::Shower>},
                                    {ToolName::Pencil, pencil},
                                    {ToolName::Scissors, effect<&B::HairCut>},
                                    {ToolName::ShavingCream, effect<&B::ShavingCream>},
                                    {ToolName::Shave, effect<&B::Shave>},
                                    {ToolName::SkinBrush, skinBrush},
                                    {ToolName::Skin, skin},
                                    {ToolName::Toothpaste, nothing},
                                    {ToolName::Tweezers, removeTargets},
                                    {ToolName::WaterMagic, effect<&B::DrinkHolyWater>},
                                    {ToolName::Brush2, effect<&B::Brush2>},
                                    {ToolName::Needle, effect<&B::Needle>},
                                    {ToolName::Mask, effect<&B::Mask>},
                                    {ToolName::AmuletPaper, cleanDirt},
                                    {ToolName::JossStick, effect<&B::JossStick>},
                                    {ToolName::Hat, effect<&B::AddHat>},
                                    {ToolName::Brooch, brooch},
                                    {ToolName::Brush3, removeTargets},
                                    {ToolName::Hook, removeTargets},
                                    {ToolName::Racket, removeTargets},
                                    {ToolName::Scissors2, scissors2},
                                    {ToolName::Knife, knife},
                                    {ToolName::Syringe, syringe},
                                    {ToolName::Scissors3, scissors3},
                                    {ToolName::Syringe2, syringe2},
                                });

} // namespace

// Journals the call, looks up the tool's row and runs it on the current body part. The entry is
// written before the checks, so a call that ends up replaying nothing is journalled too.
void ToolAction::onCompletedAction(ToolName tool, const std::vector<Ref<SceneObject>>& listTarget) {
    std::string entry = "ToolAction.onCompletedAction " + std::string(toolNameString(tool));
    // The tool being replayed comes from the argument, not from the controller. The controller's
    // own toolName is only recorded beside it, as the two can differ.
    if (ToolController::instance)
        entry += " (toolName " + std::string(toolNameString(ToolController::instance->toolName)) + ")";
    entry += " [";
    // The comma is added before every entry but the first: targets a, null and b are written as
    // [a,null,b].
    for (size_t i = 0; i < listTarget.size(); ++i) {
        if (i) entry += ",";
        entry += listTarget[i] ? listTarget[i]->name() : std::string("null");
    }
    CallJournal::add(entry + "]");
    const Replay* r = replays.find(tool);
    CharacterBodyPart* b = CharacterBodyPart::instance.get();
    // Without a row the call ends silently; without a body part it also leaves a debug line. Both
    // must be present before the dereferences below.
    if (!r || !b) {
        if (!b)
            Log::debug("ToolAction replay: no character to replay " + std::string(toolNameString(tool)) +
                       " on");
        return;
    }
    (*r)(*this, *b, listTarget);
}

// Shared by the live step and the replay so that both end in the same picture. It gives the one
// Concealer sprite to each direct child of faceDirty that has a SpriteView and does nothing when
// there is no faceDirty.
void ToolAction::AddConcealerDone() {
    auto* b = CharacterBodyPart::instance.get();
    auto* fx = EffectController::instance.get();
    if (!b || !b->faceDirty) return;
    SpritePtr concealer = fx ? fx->Concealer : nullptr;
    for (const auto& c : b->faceDirty->children())
        if (auto* s = c->getComponent<SpriteView>()) s->setSprite(concealer);
}

} // namespace mk
