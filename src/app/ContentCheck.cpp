/*
 * Tests a game's content on disk without playing it: each fault in the level data, character
 * templates or assets becomes one line of text. checkContent parses the level catalogue and gives
 * each level a Check, which carries the fault list shared by all levels. checkLevel turns the
 * level's template into a TNode tree, then walks its stages and steps, running the target and
 * effect rules that the table holds for the step's tool. Those rules read the Check's root, step
 * and stepField, so these must be set before a rule runs. runCheckContent drops repeated lines,
 * prints the rest and gives the exit code.
 */
#include "app/ContentCheck.h"

#include "content/CharaterDataHolder.h"
#include "content/ContentError.h"
#include "content/ContentPaths.h"
#include "content/ContentReader.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/ResourceStore.h"
#include "platform/views/SkeletonData.h"
#include "tools/ToolTable.h"

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <set>

namespace mk {

namespace {

namespace fs = std::filesystem;
using json = nlohmann::json;

// One node of a character (or item) template, as authored.
struct TNode {
    std::string name;
    // The node's own flag only. findActive accounts for the parents by not descending into an
    // inactive node, while byPath ignores the flag.
    bool active = true;
    std::string path; // "Hair/Hair_0" below the root; "" for the root
    // Borrowed from the JSON document given to readNode, not copied, so that document must stay
    // alive and unchanged as long as the tree is used. Null when the node has no "components" key.
    const json* components = nullptr;
    std::vector<TNode> children;

    // Returns the first component of that type; a second one of the same type on the node is not
    // looked at. A missing list, a list that is not an array, and entries that are not objects all
    // count as not having the component.
    const json* component(std::string_view type) const {
        if (!components || !components->is_array()) return nullptr;
        for (const json& c : *components)
            if (c.is_object() && c.value("type", "") == type) return &c;
        return nullptr;
    }
    bool hasSpriteView() const { return component("SpriteView") != nullptr; }
    bool hasSkeleton() const { return component("SkeletonView") != nullptr; }
    bool hasRenderer() const { return hasSpriteView() || hasSkeleton(); }
    // True only when a SpriteView is there and names no sprite; a missing "sprite" key counts as
    // empty. A node without a SpriteView gives false, so it is not mistaken for an empty slot.
    bool emptySprite() const {
        const json* c = component("SpriteView");
        return c && c->value("sprite", "").empty();
    }
};

// Builds the tree depth first and hands each child its full path. The root is read with an empty
// path, so its child "Hair" gets "Hair" and the child "Hair_0" below that gets "Hair/Hair_0". The
// root's own name does not enter the paths, which is the form byPath follows.
TNode readNode(const json& j, const std::string& path) {
    TNode n;
    n.name = j.value("name", "GameObject");
    n.active = j.value("active", true);
    n.path = path;
    if (auto it = j.find("components"); it != j.end()) n.components = &*it;
    if (auto it = j.find("children"); it != j.end() && it->is_array())
        for (const json& c : *it) {
            // Entries that are not objects are dropped, and the nodes after them move up by one.
            // The child indices used by the rules count the nodes kept here, not the raw array
            // entries.
            if (!c.is_object()) continue;
            // Uses the same default as the child's own name field, so the path of an unnamed child
            // still agrees with its name and byPath can follow it.
            std::string name = c.value("name", "GameObject");
            n.children.push_back(readNode(c, path.empty() ? name : path + "/" + name));
        }
    return n;
}

// The first active object of that name, in hierarchy order (what the scene-wide lookup finds).
const TNode* findActive(const TNode& n, const std::string& name) {
    // Tested before the name, so an inactive node is not a hit itself and hides its whole subtree:
    // an active child under an inactive parent is not found.
    if (!n.active) return nullptr;
    if (n.name == name) return &n;
    // Children are searched in order, each with its whole subtree before the next one. With two
    // active nodes of one name, a deep one under the first child wins over a shallow one under the
    // second.
    for (const TNode& c : n.children)
        if (const TNode* hit = findActive(c, name)) return hit;
    return nullptr;
}

// Follows the path one name at a time and gives null as soon as a name is missing. Inactive nodes
// are found too, and among siblings of one name the first is taken. For "Hair/Hair_0" the first
// turn finds "Hair" and moves start to 5; the second finds "Hair_0" and ends the loop.
const TNode* byPath(const TNode& root, const std::string& path) {
    const TNode* n = &root;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        auto it = std::find_if(n->children.begin(), n->children.end(),
                               [&](const TNode& c) { return c.name == part; });
        if (it == n->children.end()) return nullptr;
        n = &*it;
        // The last name has no slash after it. Without this exit, npos + 1 would wrap to 0 and the
        // loop would begin again with the first name.
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return n;
}

// Negative, so they cannot collide with a real child index. need turns them into count - 1 and
// count - 2: with three children these are 2 and 1.
constexpr int kLast = -1, kBeforeLast = -2;

// What one level's check works on.
struct Check {
    // checkContent fills the members by position, so changing their order here means changing that
    // initialiser too. The store and the fault list are references owned by checkContent and
    // shared by the checks of all levels.
    ResourceStore& store;
    std::vector<std::string>& problems;
    std::string level;
    // The file that faults in the level data are reported against: the level's own file when the
    // catalogue refers to one, otherwise the catalogue itself.
    std::string dataFile;
    std::string templateFile;
    // Points at a local of checkLevel, so it is valid only while that call runs. part reads it
    // without a null test, and need, childCount and hasPart go through part, so none of them may
    // be called before it is set.
    const TNode* root = nullptr;
    std::string stepField; // "listStages[s].listSteps[t]" of the step being checked
    // Points into the level's own step list and is set together with stepField for each step. need
    // and addEye dereference it, so effect rules must not run before that.
    const Step* step = nullptr;

    // Only records the fault. Checking goes on unless the caller returns, which lets one run
    // report many faults.
    void fail(const std::string& file, const std::string& field, const std::string& reason) {
        problems.push_back(ContentError::format(file, field, reason));
    }
    // An empty sub names the step itself; otherwise sub follows after a dot, as in
    // "listStages[0].listSteps[2].toolName". The fault goes to the data file, not to the template.
    void stepFail(const std::string& sub, const std::string& reason) {
        fail(dataFile, stepField + (sub.empty() ? "" : "." + sub), reason);
    }
    bool is(std::string_view name) const { return level == name; }
    bool isAny(std::initializer_list<std::string_view> names) const {
        return std::find(names.begin(), names.end(), level) != names.end();
    }

    // The node of a body-part field ("hair") of the character's CharacterBodyPart.
    const TNode* part(const std::string& field, std::string& where) {
        where = "CharacterBodyPart." + field;
        const json* c = root->component("CharacterBodyPart");
        if (!c) return nullptr;
        auto it = c->find(field);
        // The component stores a body part as a path from the template root. A field that is
        // absent, not a string or empty gives the same null as a path that leads nowhere, so
        // callers see a single kind of missing part.
        if (it == c->end() || !it->is_string() || it->get<std::string>().empty()) return nullptr;
        return byPath(*root, it->get<std::string>());
    }

    // Requires part[i][j]...: indices count children in order; kLast and kBeforeLast count from the end.
    const TNode* need(const std::string& field, std::initializer_list<int> index = {}, const char* why = "") {
        std::string where;
        const TNode* n = part(field, where);
        // A missing part is reported on the step in the data file, a missing child on the template
        // node that has too few. Either way the result is null, and one call records at most one
        // fault.
        if (!n) {
            stepFail("toolName", "the " + std::string(toolNameString(step->toolName)) + " step" + why +
                                     " needs the body part " + field + ", but " + templateFile + " has no " +
                                     where);
            return nullptr;
        }
        std::string text = field;
        // Each turn goes one level down. For need("mouth", {1, 0}) with three children in mouth,
        // the first turn tests 1 against 3 and moves to that child; the second tests 0 against
        // that child's own count. With no indices the loop is skipped and the part itself is the
        // result.
        for (int i : index) {
            const int count = int(n->children.size());
            // On a node with one child kLast gives 0 and kBeforeLast gives -1; on a node with none
            // both come out negative. The k < 0 test below turns these into a fault instead of a
            // huge index after the cast to size_t.
            const int k = i == kLast ? count - 1 : i == kBeforeLast ? count - 2 : i;
            // The text grows before the range test, so the message ends with the index that
            // failed, such as "mouth[1][0]".
            text += i == kLast ? "[last]" : i == kBeforeLast ? "[last-1]" : "[" + std::to_string(i) + "]";
            if (k < 0 || k >= count) {
                fail(templateFile, n->path.empty() ? n->name : n->path,
                     "the " + std::string(toolNameString(step->toolName)) + " step of " + dataFile + " " +
                         stepField + why + " addresses " + text + ", but the node has " +
                         std::to_string(count) + " children");
                return nullptr;
            }
            n = &n->children[size_t(k)];
        }
        return n;
    }
    // Gives 0 both for a part without children and for a missing part, and reports nothing. A rule
    // that must tell the two apart calls need first, as looks does.
    size_t childCount(const std::string& field) {
        std::string where;
        const TNode* n = part(field, where);
        return n ? n->children.size() : 0;
    }
    // A silent test for a part that a level may leave out: drinkHolyWater asks for eyeBag[2] only
    // when eyeBag is there.
    bool hasPart(const std::string& field) {
        std::string where;
        return part(field, where) != nullptr;
    }
};

// What a target of the step must carry for the tool, tested on the target's template node.
using TargetRule = std::function<void(Check&, const TNode& target, const std::string& field)>;
// The body-part nodes the step's end effect (and its replay) addresses on this level.
using EffectRule = std::function<void(Check&)>;

// One row of the table, filled by position, so the order of the members matters to each row. A
// rule written as {} is an empty function, and checkLevel tests for that before the call. The
// target rule runs for each target found, the effect rule once per step.
struct ToolRules {
    std::vector<std::string> animations; // played on the tool's own skeleton by name
    std::vector<std::string> sounds;     // resource paths of the clips its behaviour plays
    TargetRule target;
    EffectRule effect;
    // The default 0 asks for nothing, since no count is below it. Blusher asks for 1 and Skin for
    // 2.
    size_t minAnimations = 0; // for tools that play their first or second animation by position
};

// --- target rules ---------------------------------------------------------------------------
void needPoints(Check& c, const TNode& t, const std::string& field, const char* what) {
    // An empty list is one fault for the whole target. Callers that loop over the points
    // afterwards then have nothing to visit, so it is not reported again for single points.
    if (t.children.empty()) c.stepFail(field, "target '" + t.name + "' has no points (children) for " + what);
}

// Makes a rule that wants at least one point and runs ok on each, with one fault per point that
// fails. The returned function copies the two text pointers but not the text, so what and need
// must outlive it, as string literals do.
TargetRule pointsWith(const char* what, std::function<bool(const TNode&)> ok, const char* need) {
    return [=](Check& c, const TNode& t, const std::string& field) {
        needPoints(c, t, field, what);
        for (const TNode& p : t.children)
            if (!ok(p)) c.stepFail(field, "point '" + p.path + "' of target '" + t.name + "' needs " + need);
    };
}

// An object that holds a function, not a function itself. Rows of the table take a copy of it, and
// the Scissors rule calls it by name.
const TargetRule spritePoints = pointsWith(
    "the tool", [](const TNode& p) { return p.hasSpriteView(); }, "a SpriteView");
const TargetRule skeletonPoints = pointsWith(
    "the tool", [](const TNode& p) { return p.hasSkeleton(); }, "a SkeletonView");

// Scratch-mask tools: the target's sprite is the surface and its children are the points.
void surfaceAndPoints(Check& c, const TNode& t, const std::string& field) {
    // Both tests run whatever the first one finds, so a target with neither a sprite nor children
    // gives two faults.
    if (!t.hasSpriteView())
        c.stepFail(field, "target '" + t.name + "' needs a SpriteView (the drawing surface)");
    needPoints(c, t, field, "the drawing");
}

void sprite(Check& c, const TNode& t, const std::string& field) {
    if (!t.hasSpriteView()) c.stepFail(field, "target '" + t.name + "' needs a SpriteView");
}

// Shared by Tweezers, Hook and Racket. It makes two independent demands, a view of either kind and
// a RigidBody2D, and a target that lacks both gives two faults.
void picked(Check& c, const TNode& t, const std::string& field) {
    if (!t.hasRenderer()) c.stepFail(field, "target '" + t.name + "' needs a SpriteView or a SkeletonView");
    if (!t.component("RigidBody2D")) c.stepFail(field, "target '" + t.name + "' needs a RigidBody2D to fall");
}

// Accepts whatever node it is given. An empty rule has the same effect in checkLevel; in both
// cases the target must still be found as an active object.
void anyNode(Check&, const TNode&, const std::string&) {}

// --- effect rules ---------------------------------------------------------------------------
void looks(Check& c, const std::string& field, size_t atLeast, const char* why = "") {
    // need reports a missing part, and returning then keeps childCount's 0 from being reported as
    // too few looks as well. Looks are the direct children, so atLeast = 2 means that indices 0
    // and 1 exist.
    if (!c.need(field, {}, why)) return;
    if (c.childCount(field) < atLeast)
        c.stepFail("toolName", field + " needs at least " + std::to_string(atLeast) + " looks" + why + ", " +
                                   c.templateFile + " has " + std::to_string(c.childCount(field)));
}

// The part must exist and have at least one child of whatever kind. A missing part is reported by
// need alone, since the second test runs only on a node that was found. The ShampooComb, Shampoo,
// Shower and Dryer rows use it.
void hairEffectChildren(Check& c) {
    if (const TNode* fx = c.need("hairEffect"))
        if (fx->children.empty()) c.stepFail("toolName", "hairEffect has no children in " + c.templateFile);
}

// The results of need are not used: each call reports its own fault, so one missing look does not
// hide the next. An index states the least number of children; body {2} needs three.
void drinkHolyWater(Check& c) {
    // TheWitch has a complete list of its own. Without the return at its end the shared demands
    // below, such as eyeIn[1], would be added to it.
    if (c.is(LevelNames::TheWitch)) {
        c.need("body", {2});
        c.need("face", {1});
        c.need("mouth", {2});
        c.need("nose", {1});
        c.need("ear", {1});
        c.need("hair", {1});
        c.need("eyeBall", {1});
        return;
    }
    // The chain picks the mouth look by level, with index 0 for levels not named. SnowWhite has
    // more in its branch, and some of its looks lie a level deeper: mouth {1, 0} is the first
    // child of mouth's second child.
    if (c.is(LevelNames::Wednesday))
        c.need("mouth", {1});
    else if (c.is(LevelNames::Avatar))
        c.need("mouth", {3});
    else if (c.is(LevelNames::SnowWhite)) {
        c.need("mouth", {1, 0});
        c.need("mouth", {2});
        c.need("nose", {2});
        c.need("face", {2});
        c.need("ear", {1, 1});
    } else
        c.need("mouth", {0});
    c.need("body", {1});
    c.need("face", {1});
    // These two levels are exempt from the eye looks only; the body and face demands above hold
    // for them as well.
    if (!c.isAny({LevelNames::Mummy, LevelNames::SnowWhite})) {
        c.need("eyeIn", {1});
        c.need("eyeBall", {0});
    }
    if (c.hasPart("eyeBag")) c.need("eyeBag", {2});
    // kLast asks just that hair has a child at all. With four children it resolves to index 3;
    // with none it becomes -1 and need reports it.
    if (c.is(LevelNames::Avatar)) c.need("hair", {kLast});
}

// When the step offers items, eyeBall can have two shapes. The flat levels hold the looks
// directly, as eyeBall[1][0] and eyeBall[1][1]; on the others each lies one level deeper, as
// eyeBall[1][0][0] and eyeBall[1][1][0].
void addEye(Check& c) {
    const bool flat = c.isAny(
        {LevelNames::SilverZombie, LevelNames::Avatar, LevelNames::KoreaZombie, LevelNames::Wednesday});
    // Without items the look is fixed by the level. A level in none of the three lists is
    // reported, so a new level with such a step needs an entry here. Being in the flat list is not
    // enough: Wednesday and KoreaZombie are flat but end in the fault.
    if (c.step->selectionType == Step::SelectionType::None) {
        if (c.isAny({LevelNames::SilverZombie, LevelNames::Avatar}))
            c.need("eyeBall", {1});
        else if (c.isAny({LevelNames::Mermaid, LevelNames::Mummy})) {
            c.need("eyeIn", {1});
            c.need("eyeBall", {1, 0, 0});
            c.need("eyeBall", {1, 1, 0});
        } else if (c.isAny({LevelNames::SnowWhite, LevelNames::SquidGameDoll, LevelNames::TheWitch,
                            LevelNames::TheNun})) {
            c.need("eyeBall", {1, 0, 0});
            c.need("eyeBall", {1, 1, 0});
        } else
            c.stepFail("toolName", "an Eyes step without items has no look on level '" + c.level + "'");
        return;
    }
    if (flat) {
        c.need("eyeBall", {1, 1});
        c.need("eyeBall", {1, 0});
    } else {
        c.need("eyeBall", {1, 1, 0});
        c.need("eyeBall", {1, 0, 0});
    }
}

// face {1} and looks with 2 both ask for two children, but a short list is reported on the
// template node by need and on the step by looks. Mermaid and SoldierZombie need a third child,
// index 2. SilverZombie needs a second body look on top of the general face demand.
void skinDone(Check& c) {
    if (c.is(LevelNames::Mummy) || c.is(LevelNames::SnowWhite))
        c.need("face", {1});
    else if (c.isAny({LevelNames::Mermaid, LevelNames::SoldierZombie}))
        c.need("face", {2});
    else
        looks(c, "face", 2);
    if (c.is(LevelNames::SilverZombie)) c.need("body", {1});
}

// Mermaid takes a shorter way: after mask and two body looks it needs one face look and returns,
// so Obstacles and ear[0] are not asked of it.
void mask(Check& c) {
    c.need("mask");
    looks(c, "body", 2);
    if (c.is(LevelNames::Mermaid)) {
        looks(c, "face", 1);
        return;
    }
    c.need("Obstacles");
    c.need("ear", {0});
}

// Built once, on the first call, and shared by all levels, so whatever differs by level is decided
// inside the lambdas by asking the Check. For a tool without a row checkLevel skips the sounds,
// the target rule and the effect rule, but still checks the skeleton, the step icon, the items and
// that the targets exist.
const ToolTable<ToolRules>& rules() {
    static const std::string T = "Sound/Tool/";
    static const ToolTable<ToolRules> table("check-content rules",
                                            {
                                                {ToolName::Applicator,
                                                 ToolRules{
                                                     {},
                                                     {T + "Applicator"},
                                                     [](Check& c, const TNode& t, const std::string& f) {
                                                         // Two levels lie below this target: the surface
                                                         // holds spots and each spot holds points. needPoints
                                                         // covers the first level, the loop the second. A
                                                         // surface with two spots, one of them childless,
                                                         // gives one fault with that spot's path.
                                                         if (!t.hasSpriteView())
                                                             c.stepFail(
                                                                 f, "target '" + t.name +
                                                                        "' needs a SpriteView (the surface)");
                                                         needPoints(c, t, f, "the applicator");
                                                         for (const TNode& spot : t.children) {
                                                             if (!spot.hasSpriteView())
                                                                 c.stepFail(f, "spot '" + spot.path +
                                                                                   "' needs a SpriteView");
                                                             if (spot.children.empty())
                                                                 c.stepFail(f, "spot '" + spot.path +
                                                                                   "' has no points");
                                                         }
                                                     },
                                                     [](Check& c) {
                                                         c.need("faceDirty");
                                                         if (c.is(LevelNames::TheNun)) {
                                                             c.need("nose", {0});
                                                             c.need("body", {1});
                                                         }
                                                     }}},
                                                {ToolName::AcneRemoval, ToolRules{{}, {}, anyNode, {}}},
                                                {ToolName::ShampooComb,
                                                 ToolRules{{},
                                                           {T + "Brush"},
                                                           skeletonPoints,
                                                           [](Check& c) { hairEffectChildren(c); }}},
                                                {ToolName::BeautyCleaningWater,
                                                 ToolRules{
                                                     {"Start"},
                                                     {T + "Shampoo"},
                                                     [](Check& c, const TNode& t, const std::string& f) {
                                                         // Counts the children whose SpriteView names no
                                                         // sprite. A child with a sprite, or with no
                                                         // SpriteView, is allowed but does not count: three
                                                         // children of which one is empty give slots = 1 and
                                                         // pass.
                                                         size_t slots = 0;
                                                         for (const TNode& p : t.children)
                                                             slots += p.emptySprite() ? 1 : 0;
                                                         if (slots == 0)
                                                             c.stepFail(f,
                                                                        "target '" + t.name +
                                                                            "' has no spot slots (children "
                                                                            "with an empty SpriteView)");
                                                     },
                                                     [](Check& c) { c.need("face", {1}); }}},
                                                {ToolName::BrushTeeth,
                                                 ToolRules{{"IdleNoBrush"},
                                                           {T + "BrushTeeth"},
                                                           spritePoints,
                                                           [](Check& c) {
                                                               // Two mouth looks are enough on each level. On
                                                               // Mermaid and TheWitch a third look raises the
                                                               // demand to four, so there two children pass,
                                                               // exactly three fail and four pass.
                                                               looks(c, "mouth", 2);
                                                               if (c.childCount("mouth") >= 3 &&
                                                                   c.isAny({LevelNames::Mermaid,
                                                                            LevelNames::TheWitch}))
                                                                   looks(c, "mouth", 4, " on this level");
                                                           }}},
                                                {ToolName::Blusher,
                                                 ToolRules{{},
                                                           {T + "Pencil"},
                                                           surfaceAndPoints,
                                                           [](Check& c) { c.need("facePink"); },
                                                           1}},
                                                {ToolName::Concealer,
                                                 ToolRules{{"Start", "Idle"},
                                                           {T + "Concealer"},
                                                           spritePoints,
                                                           [](Check& c) { c.need("faceDirty"); }}},
                                                {ToolName::Dryer,
                                                 ToolRules{
                                                     {"Start", "Idle"},
                                                     {T + "Dryer/On", T + "Dryer/Action", T + "Dryer/Off"},
                                                     skeletonPoints,
                                                     [](Check& c) {
                                                         // Four levels are exempt from the two-look minimum.
                                                         // SquidGameDoll asks for hair[1] instead, which is
                                                         // again two children but is reported on the template
                                                         // node when it is missing. Avatar, Mermaid and
                                                         // TheNun need no hair look here. hairEffect is asked
                                                         // of each level.
                                                         if (!c.isAny({LevelNames::Avatar,
                                                                       LevelNames::Mermaid,
                                                                       LevelNames::TheNun,
                                                                       LevelNames::SquidGameDoll}))
                                                             looks(c, "hair", 2);
                                                         if (c.is(LevelNames::SquidGameDoll))
                                                             c.need("hair", {1});
                                                         hairEffectChildren(c);
                                                     }}},
                                                {ToolName::Eyes, ToolRules{{}, {T + "Hair"}, sprite, addEye}},
                                                {ToolName::EyesDrop,
                                                 ToolRules{{"Start"},
                                                           {T + "EyesDrop/Drop"},
                                                           anyNode,
                                                           [](Check& c) { looks(c, "eyeBall", 1); }}},
                                                {ToolName::EyebrowPencil,
                                                 ToolRules{{},
                                                           {T + "Eyebrow"},
                                                           surfaceAndPoints,
                                                           [](Check& c) { looks(c, "eyeBrow", 1); }}},
                                                {ToolName::EyesPencilLine,
                                                 ToolRules{{},
                                                           {T + "Pencil"},
                                                           surfaceAndPoints,
                                                           [](Check& c) { looks(c, "eyeLash", 1); }}},
                                                {ToolName::Ear, ToolRules{{},
                                                                          {T + "Eyes"},
                                                                          sprite,
                                                                          [](Check& c) {
                                                                              // Both looks lie under the first child of ear, so
                                                                              // that child must hold at least two children.
                                                                              // Further children of ear are not looked at by this
                                                                              // rule.
                                                                              c.need("ear", {0, 0});
                                                                              c.need("ear", {0, 1});
                                                                          }}},
                                                {ToolName::Hair,
                                                 ToolRules{{},
                                                           {T + "Hair"},
                                                           sprite,
                                                           [](Check& c) {
                                                               // The look's place depends on the level and on the
                                                               // number of children. Wednesday needs hair[1][1];
                                                               // other levels need hair[1][0] once hair has three
                                                               // or more children, and a single child below that. A
                                                               // missing hair counts as 0 and so reaches looks,
                                                               // which reports it.
                                                               if (c.is(LevelNames::Wednesday))
                                                                   c.need("hair", {1, 1});
                                                               else if (c.childCount("hair") >= 3)
                                                                   c.need("hair", {1, 0});
                                                               else
                                                                   looks(c, "hair", 1);
                                                           }}},
                                                {ToolName::HairWarmer,
                                                 ToolRules{{"Start", "Idle"},
                                                           {T + "HairWarmer/On", T + "HairWarmer/Action",
                                                            T + "HairWarmer/Off"},
                                                           anyNode,
                                                           [](Check& c) {
                                                               // Levels not named here need no hair look for this
                                                               // tool. Avatar needs two children and Mummy three;
                                                               // Mermaid needs two, the first of which has a child
                                                               // of its own.
                                                               if (c.is(LevelNames::Avatar))
                                                                   c.need("hair", {1});
                                                               if (c.is(LevelNames::Mummy))
                                                                   c.need("hair", {2});
                                                               if (c.is(LevelNames::Mermaid)) {
                                                                   c.need("hair", {0, 0});
                                                                   c.need("hair", {1});
                                                               }
                                                           }}},
                                                {ToolName::Lips,
                                                 ToolRules{{},
                                                           {T + "Hair"},
                                                           sprite,
                                                           [](Check& c) {
                                                               // On SnowWhite the looks are nested: each of the
                                                               // first two children of mouth must hold a child.
                                                               // Elsewhere they are direct children, and the index
                                                               // sets the minimum: four on Avatar, two on Mermaid,
                                                               // one on the rest.
                                                               if (c.is(LevelNames::SnowWhite)) {
                                                                   c.need("mouth", {0, 0});
                                                                   c.need("mouth", {1, 0});
                                                               } else if (c.is(LevelNames::Avatar))
                                                                   c.need("mouth", {3});
                                                               else if (c.is(LevelNames::Mermaid))
                                                                   c.need("mouth", {1});
                                                               else
                                                                   c.need("mouth", {0});
                                                           }}},
                                                {ToolName::Lipstick,
                                                 ToolRules{{"Start"},
                                                           {T + "Eyebrow"},
                                                           surfaceAndPoints,
                                                           [](Check& c) { looks(c, "mouth", 1); }}},
                                                {ToolName::Mascara,
                                                 ToolRules{{"Start"},
                                                           {T + "Mascara"},
                                                           surfaceAndPoints,
                                                           [](Check& c) { looks(c, "eyeLash", 1); }}},
                                                {ToolName::Mirror,
                                                 ToolRules{
                                                     {},
                                                     {},
                                                     [](Check& c, const TNode& t, const std::string& f) {
                                                         // A point may carry either kind of view here, which
                                                         // neither spritePoints nor skeletonPoints would
                                                         // accept, so the row has a loop of its own. A target
                                                         // with no points is reported once by needPoints.
                                                         needPoints(c, t, f, "the mirror");
                                                         for (const TNode& p : t.children)
                                                             if (!p.hasRenderer())
                                                                 c.stepFail(f, "point '" + p.path +
                                                                                   "' needs a SkeletonView "
                                                                                   "or a SpriteView");
                                                     },
                                                     [](Check&) {}}},
                                                {ToolName::Nose, ToolRules{{},
                                                                           {T + "Eyes"},
                                                                           sprite,
                                                                           [](Check& c) {
                                                                               // TheNun passes with one nose look or with more:
                                                                               // with one, childCount is 1 and nose[0] is asked
                                                                               // for; with two, nose[1]. SnowWhite must have the
                                                                               // second look in any case.
                                                                               if (c.is(LevelNames::
                                                                                            SnowWhite) ||
                                                                                   (c.is(
                                                                                        LevelNames::TheNun) &&
                                                                                    c.childCount("nose") > 1))
                                                                                   c.need("nose", {1});
                                                                               else
                                                                                   c.need("nose", {0});
                                                                           }}},
                                                {ToolName::Shampoo,
                                                 ToolRules{{"Start"},
                                                           {T + "Shampoo"},
                                                           skeletonPoints,
                                                           [](Check& c) { hairEffectChildren(c); }}},
                                                {ToolName::Shower,
                                                 ToolRules{
                                                     {"Start", "Idle"},
                                                     {T + "Shower"},
                                                     [](Check& c, const TNode& t, const std::string& f) {
                                                         // Makes the same demand as skeletonPoints; the
                                                         // difference is that the faults speak of zones.
                                                         needPoints(c, t, f, "the shower");
                                                         for (const TNode& z : t.children)
                                                             if (!z.hasSkeleton())
                                                                 c.stepFail(f, "zone '" + z.path +
                                                                                   "' needs a SkeletonView");
                                                     },
                                                     [](Check& c) { hairEffectChildren(c); }}},
                                                {ToolName::Pencil,
                                                 ToolRules{{},
                                                           {T + "Pencil"},
                                                           surfaceAndPoints,
                                                           [](Check& c) { c.need("specialSign"); }}},
                                                {ToolName::Scissors,
                                                 ToolRules{
                                                     {"Start", "Idle"},
                                                     {T + "Scissors"},
                                                     [](Check& c, const TNode& t, const std::string& f) {
                                                         // Here the target needs a sprite of its own besides
                                                         // the sprites on its points, so that test is added
                                                         // before the shared rule is called. The two do not
                                                         // depend on each other and can both report.
                                                         if (!t.hasSpriteView())
                                                             c.stepFail(f, "target '" + t.name +
                                                                               "' needs a SpriteView");
                                                         spritePoints(c, t, f);
                                                     },
                                                     [](Check& c) { c.need("hair", {0}); }}},
                                                {ToolName::ShavingCream,
                                                 ToolRules{{"Start"},
                                                           {T + "Shampoo"},
                                                           spritePoints,
                                                           [](Check& c) { c.need("beard"); }}},
                                                {ToolName::Shave, ToolRules{{},
                                                                            {T + "Applicator"},
                                                                            spritePoints,
                                                                            [](Check& c) {
                                                                                c.need("beard");
                                                                                c.need("mouth", {1});
                                                                            }}},
                                                {ToolName::SkinBrush,
                                                 ToolRules{{},
                                                           {"Sound/SkinBrush"},
                                                           sprite,
                                                           [](Check& c) { looks(c, "eyeBrow", 1); }}},
                                                {ToolName::Skin,
                                                 ToolRules{{}, {T + "Skin"}, surfaceAndPoints, skinDone, 2}},
                                                {ToolName::Toothpaste, ToolRules{{}, {}, anyNode, {}}},
                                                {ToolName::Tweezers,
                                                 ToolRules{{"Start", "Idle"}, {T + "Tweezers"}, picked, {}}},
                                                {ToolName::WaterMagic, ToolRules{{"Start"},
                                                                                 {T + "WaterMagic/Twist",
                                                                                  T + "WaterMagic/Water_flow",
                                                                                  T + "WaterMagic/Drink"},
                                                                                 anyNode,
                                                                                 [](Check& c) {
                                                                                     // mouthOpen is needed on each level. The other parts
                                                                                     // depend on the level and are listed in
                                                                                     // drinkHolyWater.
                                                                                     c.need("mouthOpen");
                                                                                     drinkHolyWater(c);
                                                                                 }}},
                                                {ToolName::Brush2,
                                                 ToolRules{{},
                                                           {T + "Applicator"},
                                                           surfaceAndPoints,
                                                           [](Check& c) {
                                                               c.need("face", {1});
                                                               // Annabelle and TheNun are exempt from the second
                                                               // eyebrow look only; face[1] and eyeLash[0] are
                                                               // asked of them too.
                                                               if (!c.isAny({LevelNames::Annabelle,
                                                                             LevelNames::TheNun}))
                                                                   c.need("eyeBrow", {1});
                                                               c.need("eyeLash", {0});
                                                               if (c.is(LevelNames::SoldierZombie))
                                                                   c.need("ear", {1});
                                                           }}},
                                                {ToolName::Needle,
                                                 ToolRules{{"AcneRemoval_2"},
                                                           {T + "Eyes"},
                                                           sprite,
                                                           [](Check& c) { looks(c, "needle", 1); }}},
                                                {ToolName::Mask, ToolRules{{}, {}, anyNode, mask}},
                                                {ToolName::AmuletPaper, ToolRules{{}, {}, anyNode, {}}},
                                                {ToolName::JossStick,
                                                 ToolRules{{"Start"},
                                                           {T + "JossStick"},
                                                           anyNode,
                                                           [](Check& c) {
                                                               // One needle look is needed on each level. For
                                                               // SoldierZombie face {3} means a fourth child of
                                                               // face, one more than the Skin rule asks of that
                                                               // level with face {2}.
                                                               looks(c, "needle", 1);
                                                               if (c.is(LevelNames::KoreaZombie))
                                                                   c.need("face", {1});
                                                               if (c.is(LevelNames::SoldierZombie)) {
                                                                   c.need("face", {3});
                                                                   c.need("body", {1});
                                                               }
                                                           }}},
                                                {ToolName::Hat, ToolRules{{},
                                                                          {T + "Hair"},
                                                                          sprite,
                                                                          [](Check& c) { c.need("hat"); }}},
                                                {ToolName::Brooch,
                                                 ToolRules{
                                                     {"AcneRemoval_2"},
                                                     {},
                                                     [](Check& c, const TNode& t, const std::string& f) {
                                                         if (!t.hasSkeleton())
                                                             c.stepFail(f, "target '" + t.name +
                                                                               "' needs a SkeletonView (its "
                                                                               "touch animation)");
                                                         // The test for an empty list must stay in front of
                                                         // children[0], which would otherwise read past the
                                                         // end of an empty vector. On levels not in this list
                                                         // a target with just a SkeletonView passes.
                                                         if (c.isAny({LevelNames::Mummy,
                                                                      LevelNames::SnowWhite,
                                                                      LevelNames::SquidGameDoll,
                                                                      LevelNames::Annabelle}) &&
                                                             (t.children.empty() ||
                                                              !t.children[0].hasSpriteView()))
                                                             c.stepFail(f,
                                                                        "target '" + t.name +
                                                                            "' needs a child 0 with a "
                                                                            "SpriteView (its touched look)");
                                                     },
                                                     [](Check&) {}}},
                                                {ToolName::Brush3, ToolRules{{}, {T + "Pencil"}, sprite, {}}},
                                                {ToolName::Hook,
                                                 ToolRules{{"AcneRemoval_1"}, {T + "Tweezers"}, picked, {}}},
                                                {ToolName::Racket,
                                                 ToolRules{{"AcneRemoval_3"}, {T + "Racket"}, picked, {}}},
                                                {ToolName::Scissors2,
                                                 ToolRules{{"Start", "Idle"},
                                                           {T + "Scissors"},
                                                           spritePoints,
                                                           [](Check& c) {
                                                               // TheWitch needs no second hair look here, but its
                                                               // targets must still have points with sprites, since
                                                               // the target rule does not ask for the level.
                                                               if (!c.is(LevelNames::TheWitch))
                                                                   c.need("hair", {1});
                                                           }}},
                                                {ToolName::Knife,
                                                 ToolRules{{},
                                                           {T + "Knife"},
                                                           sprite,
                                                           [](Check& c) { c.need("faceBlood"); }}},
                                                {ToolName::Syringe,
                                                 ToolRules{{"Action", "Idle"},
                                                           {T + "Syringe"},
                                                           sprite,
                                                           [](Check& c) {
                                                               // The second face look is needed on each level;
                                                               // TheWitch needs a second mouth look besides.
                                                               c.need("face", {1});
                                                               if (c.is(LevelNames::TheWitch))
                                                                   c.need("mouth", {1});
                                                           }}},
                                                {ToolName::Scissors3,
                                                 ToolRules{
                                                     {"Start", "Idle"},
                                                     {T + "Scissors"},
                                                     [](Check& c, const TNode& t, const std::string& f) {
                                                         needPoints(c, t, f, "the scissors");
                                                         // The size test stands before children[0], so a
                                                         // point without children is not read out of range.
                                                         // The three conditions share one message: a point
                                                         // with a sprite but only two children gives the same
                                                         // text as one with no sprite.
                                                         for (const TNode& p : t.children)
                                                             if (!p.hasSpriteView() ||
                                                                 p.children.size() < 3 ||
                                                                 !p.children[0].hasSpriteView())
                                                                 c.stepFail(
                                                                     f, "point '" + p.path +
                                                                            "' needs a SpriteView and three "
                                                                            "children (the lock first)");
                                                     },
                                                     [](Check& c) {
                                                         // Together these mean that the first child of hair
                                                         // has at least two children and that the first of
                                                         // those has a child of its own. If hair is missing,
                                                         // both calls give the same line.
                                                         c.need("hair", {0, 1});
                                                         c.need("hair", {0, 0, 0});
                                                     }}},
                                                {ToolName::Syringe2, ToolRules{{"Action_Hut", "Idle"},
                                                                               {T + "Syringe"},
                                                                               sprite,
                                                                               [](Check& c) {
                                                                                   // No level test here: the list is the same on each
                                                                                   // level that uses this tool. body {0, 0} and body
                                                                                   // {1} together need two children of body, the first
                                                                                   // with a child of its own.
                                                                                   c.need("face", {1});
                                                                                   c.need("ear", {0, 1});
                                                                                   c.need("ear", {1, 1});
                                                                                   c.need("body", {0, 0});
                                                                                   c.need("body", {1});
                                                                                   c.need("mouth", {1});
                                                                               }}},
                                            });
    return table;
}

// Level-tied sounds of a tool.
std::vector<std::string> levelSounds(const Check& c, ToolName tool) {
    // The rows of the table are the same for each level, so clips that depend on the level are
    // given here and checkLevel adds them to the row's list. Pairs of tool and level not named
    // below give an empty list.
    std::vector<std::string> out;
    if (tool == ToolName::Brooch && c.isAny({LevelNames::SnowWhite, LevelNames::Mummy}))
        out.push_back("Sound/Tool/Brooch_Bug");
    if (tool == ToolName::Brooch && c.is(LevelNames::Annabelle)) out.push_back("Sound/Tool/Brooch_Acne");
    if (tool == ToolName::Mask && c.is(LevelNames::KoreaZombie))
        out.push_back(ContentPaths::specialSound(c.level, "Transform"));
    if (tool == ToolName::WaterMagic && c.is(LevelNames::Avatar))
        out.push_back(ContentPaths::specialSound(c.level, "Transform"));
    return out;
}

std::string fileOf(ResourceStore& store, const std::string& path, std::initializer_list<const char*> ext) {
    // Turns an asset path into the file name shown in a fault, relative to the store's root where
    // possible. If nothing is found under the given extensions, the asset path itself is returned,
    // so the fault still names something.
    fs::path f = store.resolve(path, std::vector<std::string>(ext.begin(), ext.end()));
    if (f.empty()) return path;
    // With an error_code, fs::relative reports failure instead of throwing, and the path as
    // resolved is shown instead of the relative one.
    std::error_code ec;
    fs::path rel = fs::relative(f, store.root(), ec);
    return ec ? f.string() : rel.string();
}

// Every sprite, skeleton and clip a template names must exist.
void checkReferences(Check& c, const TNode& n, const std::string& file) {
    // The root's path is empty, so its name takes the place of the path in the fault.
    const std::string where = n.path.empty() ? n.name : n.path;
    if (const json* sv = n.component("SpriteView")) {
        std::string s = sv->value("sprite", "");
        // An empty name is no fault: it refers to nothing, as in the slots that
        // BeautyCleaningWater needs. The same holds for the skeleton, animation and clip names
        // below.
        if (!s.empty() && !c.store.sprite(s))
            c.fail(file, where + ".SpriteView.sprite", "sprite '" + s + "' not found");
    }
    if (const json* sk = n.component("SkeletonView")) {
        std::string s = sk->value("skeletonData", "");
        if (!s.empty()) {
            // A skeleton that cannot be loaded throws. Catching it here turns it into a fault on
            // this node, and the walk goes on with the node's sound and its children.
            try {
                SkeletonDataPtr data = SkeletonData::load(c.store, s);
                std::string anim = sk->value("animation", "");
                if (!anim.empty() && !data->findAnimation(anim))
                    c.fail(file, where + ".SkeletonView.animation",
                           "skeleton '" + s + "' has no animation '" + anim + "'");
            } catch (const std::exception& e) {
                c.fail(file, where + ".SkeletonView.skeletonData", e.what());
            }
        }
    }
    if (const json* a = n.component("AudioChannel")) {
        std::string s = a->value("clip", "");
        if (!s.empty() && !c.store.clip(s))
            c.fail(file, where + ".AudioChannel.clip", "sound '" + s + "' not found");
    }
    // Inactive children are visited as well, since the active flag is not tested here. A look that
    // starts hidden must have its sprite too.
    for (const TNode& ch : n.children)
        checkReferences(c, ch, file);
}

// Called once per tool and level, from the first step that uses the tool, so a missing asset is
// reported on that step. If there is no asset or it fails to load, nothing is left to test and it
// returns.
void checkSkeleton(Check& c, const CharacterData& level, ToolName tool, const ToolRules* r) {
    const std::string name(toolNameString(tool));
    const std::string path = level.toolDataFor(tool);
    if (path.empty()) {
        c.stepFail("toolName", "no skeleton asset named '" + name + "' in toolDataAsset");
        return;
    }
    SkeletonDataPtr data;
    try {
        data = SkeletonData::load(c.store, path);
    } catch (const std::exception& e) {
        c.fail(c.dataFile, "toolDataAsset", e.what());
        return;
    }
    const std::string file = fileOf(c.store, path, {".json"});
    if (data->name != name)
        c.fail(file, "name", "the skeleton of " + name + " is named '" + data->name + "'");
    // frames and framePaths run in parallel: a null at index i is a sprite that was not found, and
    // the path at the same index says which one.
    for (const SkeletonAnimation& a : data->animations)
        for (size_t i = 0; i < a.frames.size(); ++i)
            if (!a.frames[i])
                c.fail(file, "animations." + a.name, "frame sprite '" + a.framePaths[i] + "' not found");
    // The tests above hold for each tool. Those below compare with what the tool's row lists, so
    // they need one.
    if (!r) return;
    for (const std::string& anim : r->animations)
        if (!data->findAnimation(anim))
            c.fail(file, "animations", "no animation '" + anim + "', which the " + name + " tool plays");
    // For an animation played by position the count matters, not the name. With minAnimations = 2
    // a skeleton with one animation is reported.
    if (data->animationCount() < r->minAnimations)
        c.fail(file, "animations",
               "the " + name + " tool plays its animation number " + std::to_string(r->minAnimations) +
                   "; it has " + std::to_string(data->animationCount()));
}

// Items are matched across folders by position and by name: item i must have the same name among
// the sprites, the icons and, for drawing, the item objects. With no sprites there is nothing to
// match, so that is the one fault given.
void checkItems(Check& c, const std::string& tool, bool draw) {
    const std::string spritesPath = ContentPaths::selectableSprites(c.level, tool);
    const auto sprites = c.store.allSprites(spritesPath);
    if (sprites.empty()) {
        c.stepFail(draw ? "drawItem" : "dragItem", "no item sprites in " + spritesPath);
        return;
    }
    const std::string iconsPath = ContentPaths::selectableIcons(c.level, tool);
    const auto icons = c.store.allSprites(iconsPath);
    for (size_t i = 0; i < sprites.size(); ++i) {
        // The size test guards icons[i]. As the match is by position, one missing icon also
        // affects the items behind it: sprites A, B, C with icons A, C give a fault for B, where C
        // is found, and one for C, where the list has ended.
        if (i >= icons.size() || icons[i]->name != sprites[i]->name)
            c.fail(iconsPath, sprites[i]->name,
                   "no icon for item sprite " + std::to_string(i) + " '" + sprites[i]->name + "'");
    }
    // One fault stands for the whole surplus and names the first extra icon: with three sprites
    // and five icons that is icons[3].
    if (icons.size() > sprites.size())
        c.fail(iconsPath, icons[sprites.size()]->name, "an icon without an item sprite in " + spritesPath);
    // Dragged items need only a sprite and an icon. Drawn items are also objects that take the
    // place of the step's first target, so they are checked further.
    if (!draw) return;
    const std::string prefabsPath = ContentPaths::selectablePrefabs(c.level, tool);
    const auto prefabs = c.store.allTemplates(prefabsPath);
    for (size_t i = 0; i < sprites.size(); ++i) {
        if (i >= prefabs.size() || prefabs[i]->name != sprites[i]->name) {
            c.fail(prefabsPath, sprites[i]->name,
                   "no item object for item sprite " + std::to_string(i) + " '" + sprites[i]->name + "'");
            // At this point prefabs[i] may lie past the end or be another item's object, so the
            // tests below must not run on it.
            continue;
        }
        // item borrows the JSON of prefabs[i], which the vector declared above keeps alive for the
        // whole loop.
        TNode item = readNode(prefabs[i]->doc, "");
        const std::string file = fileOf(c.store, prefabs[i]->path, {".json"});
        if (!item.hasSpriteView()) c.fail(file, item.name, "the item object needs a SpriteView");
        if (item.children.empty())
            c.fail(file, item.name, "the item object has no points (children) to draw over");
        checkReferences(c, item, file);
    }
}

// Checks one level, from its template down to the single steps. The template comes first: the
// target and effect rules read its tree, so without it the level gives one fault and the rest is
// skipped.
void checkLevel(Check& c, const CharacterData& level, size_t index) {
    c.level = level.name;
    const std::string prefab = ContentPaths::characterPrefab(level.name);
    TemplatePtr t = c.store.templ(prefab);
    if (!t) {
        c.fail("Data/CharaterDataHolder.json", ContentReader::element("listCharacterDatas", index),
               "level '" + level.name + "' has no character template " + prefab);
        return;
    }
    c.templateFile = fileOf(c.store, prefab, {".json"});
    // The tree borrows from t->doc, and t stays in scope to the end of the function, as root does,
    // whose address is stored in c.root. Neither may be used after this call.
    TNode root = readNode(t->doc, "");
    c.root = &root;
    // Checking goes on without the component. part then gives null for each field, so the effect
    // rules report the parts they need one by one.
    if (!root.component("CharacterBodyPart"))
        c.fail(c.templateFile, root.name, "the root has no CharacterBodyPart");
    checkReferences(c, root, c.templateFile);
    if (!level.bgMusic.empty() && !c.store.clip(level.bgMusic))
        c.fail(c.dataFile, "bgMusic", "sound '" + level.bgMusic + "' not found");
    // Covers each listed asset, including those of tools that no step uses; checkSkeleton looks
    // only at the tools that appear in steps.
    for (const std::string& path : level.toolDataAsset)
        if (!c.store.exists(path))
            c.fail(c.dataFile, "toolDataAsset", "skeleton asset '" + path + "' not found");

    // Skeletons and sounds are checked once per tool, at its first step, and not again at later
    // ones. The sets are made anew for each level because the skeleton paths come from the level's
    // data and levelSounds depends on the level.
    std::set<ToolName> skeletonsChecked, soundsChecked;
    for (size_t s = 0; s < level.listStages.size(); ++s) {
        const Stage& stage = level.listStages[s];
        if (stage.listSteps.empty())
            c.fail(c.dataFile, ContentReader::element("listStages", s), "a stage without steps");
        for (size_t k = 0; k < stage.listSteps.size(); ++k) {
            const Step& step = stage.listSteps[k];
            c.step = &step;
            // Must be set, like c.step, before the checks below, since stepFail builds its field
            // from it. The third step of the first stage gives "listStages[0].listSteps[2]".
            c.stepField = ContentReader::element(ContentReader::element("listStages", s) + ".listSteps", k);
            const ToolName tool = step.toolName;
            const ToolRules* r = rules().find(tool);
            const std::string toolName(toolNameString(tool));
            if (skeletonsChecked.insert(tool).second) checkSkeleton(c, level, tool, r);
            if (!c.store.sprite(ContentPaths::stepIcon(toolName)))
                c.stepFail("toolName", "no step icon " + ContentPaths::stepIcon(toolName));
            if (r && soundsChecked.insert(tool).second) {
                std::vector<std::string> sounds = r->sounds;
                // The clips are collected in a copy, so the level's extra sounds do not end up in
                // the shared table and carry over to other levels.
                for (std::string& extra : levelSounds(c, tool))
                    sounds.push_back(std::move(extra));
                for (const std::string& clip : sounds)
                    if (!c.store.clip(clip))
                        c.stepFail("toolName", "sound '" + clip + "' (played by " + toolName + ") not found");
            }
            const bool draw = step.selectionType == Step::SelectionType::Draw;
            if (step.selectionType == Step::SelectionType::Drag)
                checkItems(c, std::string(enumName(step.dragItem)), false);
            if (draw) checkItems(c, std::string(enumName(step.drawItem)), true);
            if (step.listTargetsName.empty()) c.stepFail("listTargetsName", "the step has no targets");
            for (size_t i = 0; i < step.listTargetsName.size(); ++i) {
                const std::string field = ContentReader::element("listTargetsName", i);
                const std::string& name = step.listTargetsName[i];
                // The lookup also covers the first target of a drawing step, so that object must
                // exist and be active although its rule is skipped below. A target that is not
                // found is reported and its rule is not run.
                const TNode* target = findActive(root, name);
                if (!target) {
                    c.stepFail(field, "no active object '" + name + "' in " + c.templateFile);
                    continue;
                }
                // A drawing step replaces its first target by the chosen item's object (checked with the
                // items).
                if (r && r->target && !(draw && i == 0)) r->target(c, *target, field);
            }
            // Runs at each step, not once per tool, because the result can depend on the step:
            // addEye asks for different nodes with and without items.
            if (r && r->effect) r->effect(c);
        }
    }
}

} // namespace

// Returns the faults in the order in which they were found, repeats included; an empty list means
// that none was found. It reads the catalogue first, then lets the holder validate itself, then
// goes through the levels one by one.
std::vector<std::string> checkContent(const fs::path& assets) {
    std::vector<std::string> problems;
    ResourceStore store(assets);
    const std::string catalogue = (assets / "Data" / "CharaterDataHolder.json").string();
    CharaterDataHolder holder;
    try {
        const fs::path folder = fs::path(catalogue).parent_path();
        // A reference is a path relative to the catalogue's folder, without its extension: "X"
        // becomes X.json beside the catalogue. The full path goes back through target and the
        // content is the return value.
        auto resolve = [&](const std::string& reference, std::string& target) {
            target = (folder / (reference + ".json")).string();
            return readContentFile(target);
        };
        holder = CharaterDataHolder::fromJson(readContentFile(catalogue), ContentReader(catalogue), resolve);
    } catch (const ContentError& e) {
        // Without a parsed catalogue there are no levels to go through, so this one fault is the
        // whole result.
        problems.push_back(e.what());
        return problems;
    }
    for (const std::string& p : holder.validate(catalogue))
        problems.push_back(p);
    // The raw JSON is read again to see which entries are references to a level file and which
    // hold the level inline. Index i must mean the same level here and in the holder.
    const json doc = readContentFile(catalogue);
    for (size_t i = 0; i < holder.listCharacterDatas.size(); ++i) {
        const CharacterData& level = holder.listCharacterDatas[i];
        // Filled by position: the level starts with the catalogue as its data file and with no
        // template, root or step. checkLevel sets those; the data file is replaced below for an
        // entry that is a reference.
        Check c{store, problems, level.name, catalogue, {}, nullptr, {}, nullptr};
        const json& entry = doc["listCharacterDatas"][i];
        // Builds the same path as resolve above, so that faults of a level with its own file name
        // that file. The two must be changed together.
        if (entry.is_string())
            c.dataFile = (fs::path(catalogue).parent_path() / (entry.get<std::string>() + ".json")).string();
        checkLevel(c, level, i);
    }
    return problems;
}

// Faults and their count go to err, the success line to out. Returns 0 when there was no fault,
// and 1 for a fault or when the path is not a folder.
int runCheckContent(const fs::path& assets, std::ostream& out, std::ostream& err) {
    if (!fs::is_directory(assets)) {
        err << "check-content: " << assets.string() << " is not a folder\n";
        return 1;
    }
    std::vector<std::string> problems;
    std::set<std::string> seen;
    // The same fault can be found more than once: two need calls on one missing part give equal
    // lines, as do two steps that use the same items. Only the first is kept, in the order found.
    // The set takes its own copy before p is moved away.
    for (std::string& p : checkContent(assets))
        if (seen.insert(p).second) problems.push_back(std::move(p));
    for (const std::string& p : problems)
        err << p << "\n";
    if (!problems.empty()) {
        err << "check-content: " << problems.size() << " content fault" << (problems.size() == 1 ? "" : "s")
            << " in " << assets.string() << "\n";
        return 1;
    }
    out << "check-content: the content of " << assets.string() << " is sound\n";
    return 0;
}

} // namespace mk
