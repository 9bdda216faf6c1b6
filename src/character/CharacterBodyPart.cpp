/*
 * Switches the parts of the character's look on and off and places the items the player chose. An
 * effect runs inside a wrapper that records its name; it addresses sprites by a part and a path of
 * child indices, and a path that doesn't exist throws, which ends that effect with a log line and
 * leaves the game running. OnOff builds the starting look from smaller effects, with exceptions
 * chosen by level name. The two checkLastSelectionItem overloads turn the last selection into a
 * sprite from the tool's item folder, for one target or for a left and right pair.
 */
#include "character/CharacterBodyPart.h"

#include <algorithm>
#include <stdexcept>

#include "content/ContentPaths.h"
#include "content/Step.h"
#include "level/GameManager.h"
#include "level/LevelManager.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TextFormat.h"
#include "platform/storage/Log.h"
#include "platform/views/SkeletonView.h"
#include "platform/views/SpriteView.h"
#include "tools/ToolController.h"

namespace mk {

MK_COMPONENT(CharacterBodyPart, .field("hair", &CharacterBodyPart::hair)
                                    .field("beard", &CharacterBodyPart::beard)
                                    .field("body", &CharacterBodyPart::body)
                                    .field("face", &CharacterBodyPart::face)
                                    .field("eyeBall", &CharacterBodyPart::eyeBall)
                                    .field("eyeBrow", &CharacterBodyPart::eyeBrow)
                                    .field("eyeLash", &CharacterBodyPart::eyeLash)
                                    .field("eyeIn", &CharacterBodyPart::eyeIn)
                                    .field("eyeBag", &CharacterBodyPart::eyeBag)
                                    .field("ear", &CharacterBodyPart::ear)
                                    .field("mouth", &CharacterBodyPart::mouth)
                                    .field("nose", &CharacterBodyPart::nose)
                                    .field("mouthOpen", &CharacterBodyPart::mouthOpen)
                                    .field("faceDirty", &CharacterBodyPart::faceDirty)
                                    .field("facePink", &CharacterBodyPart::facePink)
                                    .field("faceBlood", &CharacterBodyPart::faceBlood)
                                    .field("specialSign", &CharacterBodyPart::specialSign)
                                    .field("hairEffect", &CharacterBodyPart::hairEffect)
                                    .field("Obstacles", &CharacterBodyPart::Obstacles)
                                    .field("mask", &CharacterBodyPart::mask)
                                    .field("hat", &CharacterBodyPart::hat)
                                    .field("needle", &CharacterBodyPart::needle)
                                    .invokable("OnOff", &CharacterBodyPart::OnOff)
                                    .invokable("HairCut", &CharacterBodyPart::HairCut)
                                    .invokable("HairCut2", &CharacterBodyPart::HairCut2)
                                    .invokable("HairWarmer", &CharacterBodyPart::HairWarmer)
                                    .invokable("Shampoo", &CharacterBodyPart::Shampoo)
                                    .invokable("HairBubble", &CharacterBodyPart::HairBubble)
                                    .invokable("Shower", &CharacterBodyPart::Shower)
                                    .invokable("DryHairDone", &CharacterBodyPart::DryHairDone)
                                    .invokable("AddHair", &CharacterBodyPart::AddHair)
                                    .invokable("AddHat", &CharacterBodyPart::AddHat)
                                    .invokable("SkinDone", &CharacterBodyPart::SkinDone)
                                    .invokable("FaceColoring", &CharacterBodyPart::FaceColoring)
                                    .invokable("Mask", &CharacterBodyPart::Mask)
                                    .invokable("BeautyCleanWater", &CharacterBodyPart::BeautyCleanWater)
                                    .invokable("Brush2", &CharacterBodyPart::Brush2)
                                    .invokable("Syringe2", &CharacterBodyPart::Syringe2)
                                    .invokable("JossStick", &CharacterBodyPart::JossStick)
                                    .invokable("Needle", &CharacterBodyPart::Needle)
                                    .invokable("DrinkHolyWater", &CharacterBodyPart::DrinkHolyWater)
                                    .invokable("ShavingCream", &CharacterBodyPart::ShavingCream)
                                    .invokable("Shave", &CharacterBodyPart::Shave)
                                    .invokable("BrushTeeth", &CharacterBodyPart::BrushTeeth)
                                    .invokable("LipStickDone", &CharacterBodyPart::LipStickDone)
                                    .invokable("AddLip", &CharacterBodyPart::AddLip)
                                    .invokable("AddNose", &CharacterBodyPart::AddNose)
                                    .invokable("AddEar", &CharacterBodyPart::AddEar)
                                    .invokable("importEarSprite", &CharacterBodyPart::importEarSprite)
                                    .invokable("AddEye", &CharacterBodyPart::AddEye)
                                    .invokable("importEyeSprite", &CharacterBodyPart::importEyeSprite)
                                    .invokable("EyeDrop", &CharacterBodyPart::EyeDrop)
                                    .invokable("EyeBrow", &CharacterBodyPart::EyeBrow)
                                    .invokable("EyeLiner", &CharacterBodyPart::EyeLiner)
                                    .invokable("Mascara", &CharacterBodyPart::Mascara));

SingleInstance<CharacterBodyPart> CharacterBodyPart::instance;

namespace {

// Ends the running effect: something it addresses is not part of the authored character.
class MissingLook : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Used for log lines only: an object named Hair reads "Hair (SceneObject)", and a null pointer
// reads "null".
std::string textForm(const SceneObject* o) {
    return o ? o->name() + " (SceneObject)" : std::string("null");
}

} // namespace

void CharacterBodyPart::awake() {
    // The character of a new game scene takes over from one destroyed with the previous scene.
    instance.claim(this, SingleInstance<CharacterBodyPart>::Duplicate::Keep);
}

void CharacterBodyPart::onDestroy() {
    instance.release(this);
}

// ---- level and step ----

std::string CharacterBodyPart::levelName() const {
    // The level selected in GameManager takes precedence over LevelManager's; with neither present
    // the name is empty.
    if (GameManager::instance) return GameManager::instance->selectedLevelName;
    if (LevelManager::instance) return LevelManager::instance->levelName();
    return {};
}

const Step* CharacterBodyPart::currentStep() const {
    auto* lm = LevelManager::instance.get();
    if (!lm) return nullptr;
    // LevelManager holds two positions. While isProgress is set the regular stage and step count,
    // otherwise the reprogress pair; item placement follows whichever is in force.
    return lm->isProgress ? lm->stepAt(lm->stage, lm->step)
                          : lm->stepAt(lm->stageReprogress, lm->stepReprogress);
}

bool CharacterBodyPart::levelIs(std::initializer_list<std::string_view> levels) const {
    std::string level = levelName();
    return std::find(levels.begin(), levels.end(), level) != levels.end();
}

void CharacterBodyPart::byLevel(std::initializer_list<LevelRule> rules,
                                const std::function<void(CharacterBodyPart&)>& other) {
    // The name is read once and compared with each rule in the order given.
    std::string level = levelName();
    for (const auto& rule : rules)
        if (std::find(rule.levels.begin(), rule.levels.end(), level) != rule.levels.end()) {
            // The first matching rule ends the search, so a level listed in two rules gets only
            // the earlier one.
            rule.apply(*this);
            return;
        }
    // Runs only when no rule matched; an empty function means that other levels get nothing.
    if (other) other(*this);
}

// ---- look access ----

void CharacterBodyPart::effect(const char* name, const std::function<void()>& body) {
    // Effects nest, so the outer name is kept and put back. While OnOff runs OnOffBodyPart,
    // messages carry the inner name, and afterwards they carry "OnOff" again.
    std::string outer = running_;
    running_ = name;
    // A nested effect catches its own MissingLook, so a fault in one part doesn't keep OnOff from
    // going on to the next. Exceptions of other types pass through to the caller.
    try {
        body();
    } catch (const MissingLook& e) {
        Log::debug(e.what());
    }
    running_ = outer;
}

void CharacterBodyPart::stop(const std::string& what) const {
    // This method always leaves by throwing. Callers depend on that: they use the node or
    // component they tested right after the call, without another check.
    std::string character = node() ? owner().name() : std::string("?");
    throw MissingLook("CharacterBodyPart." + running_ + ": character \"" + character + "\" (level \"" +
                      levelName() + "\"): " + what + "; the effect stops here");
}

const char* CharacterBodyPart::fieldName(const Ref<SceneObject>& part) const {
    // The table is matched by the address of the field, not by the object it refers to. Two fields
    // that share an object still get their own names, but a copied Ref yields "part". Pass parts
    // by reference all the way down to keep messages exact.
    const std::pair<const Ref<SceneObject>*, const char*> names[] = {{&hair, "hair"},
                                                                     {&beard, "beard"},
                                                                     {&body, "body"},
                                                                     {&face, "face"},
                                                                     {&eyeBall, "eyeBall"},
                                                                     {&eyeBrow, "eyeBrow"},
                                                                     {&eyeLash, "eyeLash"},
                                                                     {&eyeIn, "eyeIn"},
                                                                     {&eyeBag, "eyeBag"},
                                                                     {&ear, "ear"},
                                                                     {&mouth, "mouth"},
                                                                     {&nose, "nose"},
                                                                     {&mouthOpen, "mouthOpen"},
                                                                     {&faceDirty, "faceDirty"},
                                                                     {&facePink, "facePink"},
                                                                     {&faceBlood, "faceBlood"},
                                                                     {&specialSign, "specialSign"},
                                                                     {&hairEffect, "hairEffect"},
                                                                     {&Obstacles, "Obstacles"},
                                                                     {&mask, "mask"},
                                                                     {&hat, "hat"},
                                                                     {&needle, "needle"}};
    for (const auto& [field, name] : names)
        if (field == &part) return name;
    return "part";
}

CharacterBodyPart::Look CharacterBodyPart::at(const Ref<SceneObject>& part,
                                              std::initializer_list<int> indices) const {
    // A Look pairs an object with the path that led to it, so a later failure can say where it
    // happened.
    Look root{part.get(), fieldName(part)};
    // Tested before the overload below runs, because that one uses the node without a null check.
    if (!root.node) stop("the part " + root.label + " is missing");
    return at(root, indices);
}

CharacterBodyPart::Look CharacterBodyPart::at(const Look& from, std::initializer_list<int> indices) const {
    Look cur = from;
    for (int i : indices) {
        const long n = long(cur.node->childCount());
        // Negative indices count from the end: with 4 children, -1 gives 3 and -2 gives 2.
        const long k = i >= 0 ? i : n + i;
        // The label keeps the index as the effect wrote it, so -2 reads "last-1" in the message.
        // Once the child is found, the path below uses the resolved number instead.
        std::string label =
            i >= 0 ? std::to_string(i) : (i == last ? std::string("last") : "last" + std::to_string(i + 1));
        // Must come before the child is fetched. An object without children fails here for every
        // index, since k can't be below n when n is 0.
        if (k < 0 || k >= n)
            stop(cur.label + "[" + label + "] is missing (" + cur.node->name() + " has " + std::to_string(n) +
                 (n == 1 ? " child)" : " children)"));
        // Each pass goes one level deeper, so indices {1, 1} on hair give the label "hair[1][1]".
        // An empty list returns the starting Look unchanged.
        cur = Look{cur.node->child(size_t(k)), cur.label + "[" + std::to_string(k) + "]"};
    }
    return cur;
}

std::vector<CharacterBodyPart::Look> CharacterBodyPart::childrenOf(const Look& from) const {
    // Built with the same label form as a path, so messages about these children read alike.
    std::vector<Look> out;
    for (size_t i = 0; i < from.node->childCount(); ++i)
        out.push_back(Look{from.node->child(i), from.label + "[" + std::to_string(i) + "]"});
    return out;
}

size_t CharacterBodyPart::count(const Ref<SceneObject>& part, std::initializer_list<int> indices) const {
    // A missing part or child ends the effect instead of counting as 0.
    return at(part, indices).node->childCount();
}

void CharacterBodyPart::setShown(const Look& look, bool on) const {
    // The object's own renderer is switched, not its active state. A sprite is tried first and a
    // skeleton second; an object with neither ends the effect, so a pure holder object can't be
    // passed here.
    if (auto* s = look.node->getComponent<SpriteView>()) {
        s->setVisible(on);
    } else if (auto* k = look.node->getComponent<SkeletonView>()) {
        k->visible = on;
    } else {
        stop(look.label + " (" + look.node->name() + ") has no sprite renderer");
    }
}

bool CharacterBodyPart::isShown(const Look& look) const {
    // Tests the components in the same order as setShown, so it reads the flag that setShown
    // writes.
    if (auto* s = look.node->getComponent<SpriteView>()) return s->visible();
    if (auto* k = look.node->getComponent<SkeletonView>()) return k->visible;
    stop(look.label + " (" + look.node->name() + ") has no sprite renderer");
}

SkeletonView& CharacterBodyPart::skeletonOf(const Look& look) const {
    auto* sk = look.node->getComponent<SkeletonView>();
    // The check lets the method return a reference, so callers need no null test.
    if (!sk) stop(look.label + " (" + look.node->name() + ") has no skeleton");
    return *sk;
}

// ---- starting look ----

void CharacterBodyPart::OnOffBodyPart(const Ref<SceneObject>& part) {
    effect("OnOffBodyPart", [&] {
        // An unset part is normal here and returns quietly; going on to at would log it as
        // missing.
        if (!part) return;
        Look p = at(part);
        // For the eyeball and inner eye, the loop below hides a variant's only child instead of
        // the variant itself. Objects are compared here, not fields, so a copied Ref works too.
        const bool eyeLike = part.get() == eyeBall.get() || part.get() == eyeIn.get();
        // The loop below hides direct children only, so this grandchild needs its own line. It
        // must exist on that level's "Hair" part: if it is missing, the effect ends before the
        // loop and no other child is hidden.
        if (levelName() == LevelNames::Wednesday && part->name() == "Hair") setShown(at(p, {1, 1}), false);
        const size_t n = part->childCount();
        // With two or more children, child 0 is the starting look and stays as it is: of 3
        // children, 1 and 2 go off. A single child has no such role and is hidden itself, for eye
        // parts too.
        if (n >= 2) {
            for (size_t i = 1; i < n; ++i) {
                Look child = at(p, {int(i)});
                if (!eyeLike) {
                    // A child without a renderer ends the effect here, and the children after it
                    // keep their state.
                    setShown(child, false);
                    Log::debug(textForm(part.get()) + " child " + std::to_string(i) + " is off");
                } else if (child.node->childCount() == 1) {
                    setShown(at(child, {0}), false);
                    Log::debug(textForm(part.get()) + " child " + std::to_string(i) + " child 0 is off");
                }
            }
        } else if (n == 1) {
            setShown(at(p, {0}), false);
            Log::debug(textForm(part.get()) + " child " + "0" + " is off");
        }
    });
}

void CharacterBodyPart::OnOff2(const Ref<SceneObject>& part) {
    effect("OnOff2", [&] {
        // Two children or fewer leave nothing to hide, because this variant keeps both child 0 and
        // child 1. With 4 children, 2 and 3 go off.
        if (!part || part->childCount() <= 2) return;
        Look p = at(part);
        for (size_t i = 2; i < part->childCount(); ++i) {
            Look child = at(p, {int(i)});
            setShown(child, false);
            // An only child has its own renderer, which is switched off separately; with several
            // children they are left as they are.
            if (child.node->childCount() == 1) setShown(at(child, {0}), false);
        }
    });
}

void CharacterBodyPart::OnOff() {
    effect("OnOff", [&] {
        // This level's hair keeps its authored state; the body and everything below are treated as
        // usual.
        if (levelName() != LevelNames::TheNun) OnOffBodyPart(hair);
        OnOffBodyPart(body);
        // On these levels child 1 of the face belongs to the starting look as well, so only the
        // children from 2 on are hidden.
        byLevel({{{LevelNames::SilverZombie, LevelNames::Joker, LevelNames::Mermaid,
                   LevelNames::SoldierZombie, LevelNames::Annabelle, LevelNames::TheNun},
                  [](CharacterBodyPart& c) { c.OnOff2(c.face); }}},
                [](CharacterBodyPart& c) { c.OnOffBodyPart(c.face); });
        // The loop goes over pointers to the fields, so fieldName can still recognise each one and
        // name it in a message.
        for (const auto* part : {&eyeBall, &eyeBrow, &eyeIn, &eyeLash, &mouth})
            OnOffBodyPart(*part);
        // The same exception for the nose: two levels keep its child 1.
        byLevel(
            {{{LevelNames::SnowWhite, LevelNames::TheWitch}, [](CharacterBodyPart& c) { c.OnOff2(c.nose); }}},
            [](CharacterBodyPart& c) { c.OnOffBodyPart(c.nose); });
        OnOffBodyPart(eyeBag);
        // A character need not have these parts; unset ones are passed over so that they don't
        // count as missing.
        for (const auto* part : {&facePink, &specialSign, &mouthOpen})
            if (*part) hide(*part);
    });
}

// ---- items ----

void CharacterBodyPart::detachSelectionOnce() const {
    auto* lm = LevelManager::instance.get();
    // The flag lives in LevelManager, so both overloads share it: whichever runs first detaches
    // the selection, and later calls do nothing while it stays set.
    if (lm && !lm->isDetached) {
        lm->DetachSelectionString();
        lm->isDetached = true;
    }
}

std::string CharacterBodyPart::itemFolder() const {
    // The tool in use decides the folder. Without a ToolController the step's tool is taken, and
    // without a step the Applicator, so there is always a folder to look in.
    ToolName tool = ToolController::instance ? ToolController::instance->toolName
                    : currentStep()          ? currentStep()->toolName
                                             : ToolName::Applicator;
    return ContentPaths::selectableSprites(levelName(), toolNameString(tool));
}

int CharacterBodyPart::chosenIndex(size_t itemCount) const {
    int index = LevelManager::instance ? LevelManager::instance->GetIndexLastSelection() : 0;
    // Callers must rule out an empty list first: for 0 items this is -1 and the method still
    // returns 0, which no element matches.
    const int top = int(itemCount) - 1;
    if (index < 0 || index > top) {
        // With 5 items, a chosen 7 becomes 4 and a -1 becomes 0. The inner max keeps the upper
        // bound from falling below the lower one, which std::clamp doesn't allow.
        int clamped = std::clamp(index, 0, std::max(top, 0));
        Log::warning("CharacterBodyPart: chosen item " + std::to_string(index) + " lies outside the " +
                     std::to_string(itemCount) + " items of " + itemFolder() + "; using item " +
                     std::to_string(clamped));
        index = clamped;
    }
    return index;
}

void CharacterBodyPart::checkLastSelectionItem(SceneObject* target) {
    const Step* s = currentStep();
    if (!s) {
        Log::debug("CharacterBodyPart: no current step to place an item for");
        return;
    }
    Log::debug(enumName(s->selectionType));
    Log::debug(toolNameString(s->toolName));
    // Leaves before detaching, so a step without a selection doesn't use up the one-time detach.
    if (s->selectionType == Step::SelectionType::None) return;
    detachSelectionOnce();
    auto sprites = engine().resources().allSprites(itemFolder());
    if (sprites.empty()) return;
    int index = chosenIndex(sprites.size());
    // A null target or one without a sprite places nothing, but the selection has been detached by
    // then.
    auto* renderer = target ? target->getComponent<SpriteView>() : nullptr;
    // For hats the first entry means no hat: choosing 0 clears the sprite, and choosing 1 places
    // sprites[1]. This goes by the step's tool, whereas the folder above prefers the
    // ToolController's.
    if (s->toolName == ToolName::Hat && index == 0) {
        if (renderer) renderer->clearSprite();
        return;
    }
    if (renderer) {
        renderer->setSprite(sprites[size_t(index)]);
        Log::debug("item " + std::to_string(index) + " is selected");
    }
}

void CharacterBodyPart::checkLastSelectionItem(SceneObject* _rightItem, SceneObject* _leftItem, bool key) {
    const Step* s = currentStep();
    // Returning here leaves the visibility of both items as it was, whatever key says.
    if (!s || s->selectionType == Step::SelectionType::None) {
        Log::debug("return");
        return;
    }
    detachSelectionOnce();
    auto sprites = engine().resources().allSprites(itemFolder());
    auto* right = _rightItem ? _rightItem->getComponent<SpriteView>() : nullptr;
    auto* left = _leftItem ? _leftItem->getComponent<SpriteView>() : nullptr;
    // An empty folder is reported but doesn't end the method; the visibility below is still
    // applied.
    if (sprites.empty()) {
        Log::error("No sprite loaded in path: " + itemFolder());
    } else {
        int index = chosenIndex(sprites.size());
        // The sprite is set on both sides or on neither, so a pair never shows two different items
        // from one choice.
        if (!right || !left) {
            Log::error("Wrong target! Pls setup new exception");
        } else {
            const SpritePtr& sprite = sprites[size_t(index)];
            right->setSprite(sprite);
            left->setSprite(sprite);
            Log::debug(sprite->name + " (Sprite) loaded");
        }
    }
    // Outside the sprite handling on purpose of order: key takes effect even when no new sprite
    // was set, and a side that exists is switched even if the other is missing.
    if (right) right->setVisible(key);
    if (left) left->setVisible(key);
    Log::debug("item is " + std::string(key ? "True" : "False"));
}

} // namespace mk
