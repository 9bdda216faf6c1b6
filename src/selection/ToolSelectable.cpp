/*
 * Builds, shows and clears the cover sprite that a tool carries, and picks its scale from the tool
 * or the screen shape. changeCoverImg stores the sprite in spriteTemp and branches on
 * selectionType: Drag makes a hidden node and records it in coverImage, Draw makes no node, and
 * other non-empty types make a node that coverImage does not record. turnOnCover then shows the
 * recorded node and raises actionCount, which lets the next Drag cover for the same tool appear at
 * once. clearCoverImg removes the nodes but keeps spriteTemp, so the parameterless changeCoverImg
 * can build the cover again.
 */
#include "selection/ToolSelectable.h"

#include <nlohmann/json.hpp>

#include "content/ToolName.h"
#include "level/CallJournal.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TextFormat.h"
#include "platform/storage/Log.h"
#include "platform/views/SkeletonView.h"
#include "platform/views/SpriteView.h"
#include "tools/ToolAction.h"
#include "tools/ToolController.h"
#include "tools/ToolTable.h"

namespace mk {

MK_COMPONENT(ToolSelectable, .field("coverImgScale", &ToolSelectable::coverImgScale)
                                 .field("offset", &ToolSelectable::offset));

namespace {

constexpr int kCoverSortingOrder = 500;

// How a Drag cover sits on each item tool: its scale and, for hair, its local position.
struct CoverRow {
    // Also the scale of a tool whose row gives none.
    float scale = 0.2f;
    // Unset leaves the cover at the tool's own origin.
    std::optional<Vec3> position;
};

// Lists the tools by name, with toolRowNone for those that have no cover of their own. Hair is the
// one row with a position: its cover hangs 1.5 units below the tool's origin.
const ToolTable<CoverRow> coverRows("ToolSelectable cover",
                                    {
                                        {ToolName::Applicator, toolRowNone},
                                        {ToolName::AcneRemoval, toolRowNone},
                                        {ToolName::ShampooComb, toolRowNone},
                                        {ToolName::BeautyCleaningWater, toolRowNone},
                                        {ToolName::BrushTeeth, toolRowNone},
                                        {ToolName::Blusher, toolRowNone},
                                        {ToolName::Concealer, toolRowNone},
                                        {ToolName::Dryer, toolRowNone},
                                        {ToolName::Eyes, CoverRow{1.35f, std::nullopt}},
                                        {ToolName::EyesDrop, toolRowNone},
                                        {ToolName::EyebrowPencil, toolRowNone},
                                        {ToolName::EyesPencilLine, toolRowNone},
                                        {ToolName::Ear, CoverRow{0.8f, std::nullopt}},
                                        {ToolName::Hair, CoverRow{0.8f, Vec3{0, -1.5f, 0}}},
                                        {ToolName::HairWarmer, toolRowNone},
                                        {ToolName::Lips, CoverRow{0.75f, std::nullopt}},
                                        {ToolName::Lipstick, toolRowNone},
                                        {ToolName::Mascara, toolRowNone},
                                        {ToolName::Mirror, toolRowNone},
                                        {ToolName::Nose, CoverRow{0.8f, std::nullopt}},
                                        {ToolName::Shampoo, toolRowNone},
                                        {ToolName::Shower, toolRowNone},
                                        {ToolName::Pencil, toolRowNone},
                                        {ToolName::Scissors, toolRowNone},
                                        {ToolName::ShavingCream, toolRowNone},
                                        {ToolName::Shave, toolRowNone},
                                        {ToolName::SkinBrush, toolRowNone},
                                        {ToolName::Skin, toolRowNone},
                                        {ToolName::Toothpaste, toolRowNone},
                                        {ToolName::Tweezers, toolRowNone},
                                        {ToolName::WaterMagic, toolRowNone},
                                        {ToolName::Brush2, toolRowNone},
                                        {ToolName::Needle, toolRowNone},
                                        {ToolName::Mask, toolRowNone},
                                        {ToolName::AmuletPaper, toolRowNone},
                                        {ToolName::JossStick, toolRowNone},
                                        {ToolName::Hat, CoverRow{0.6f, std::nullopt}},
                                        {ToolName::Brooch, toolRowNone},
                                        {ToolName::Brush3, toolRowNone},
                                        {ToolName::Hook, toolRowNone},
                                        {ToolName::Racket, toolRowNone},
                                        {ToolName::Scissors2, toolRowNone},
                                        {ToolName::Knife, toolRowNone},
                                        {ToolName::Syringe, toolRowNone},
                                        {ToolName::Scissors3, toolRowNone},
                                        {ToolName::Syringe2, toolRowNone},
                                    });

// Gives the journal a readable word when no sprite is set.
std::string spriteText(const SpritePtr& sprite) {
    return sprite ? sprite->name : std::string("null");
}

} // namespace

void ToolSelectable::start() {
    toolController = Ref<ToolController>(owner().getComponent<ToolController>());
    toolAction = Ref<ToolAction>(owner().getComponent<ToolAction>());
}

// An unset sprite or cover is written as JSON null, so the keys are present in either case.
void ToolSelectable::describe(nlohmann::json& out) const {
    out["selectable"] = {{"selectionType", selectionType},
                         {"spriteTemp", spriteTemp ? nlohmann::json(spriteTemp->name) : nlohmann::json()},
                         {"coverImage", coverImage ? nlohmann::json(coverImage->name()) : nlohmann::json()},
                         {"lastToolName", lastToolName},
                         {"actionCount", actionCount},
                         {"coverImgScale", coverImgScale}};
}

void ToolSelectable::changeCoverImg(const SpritePtr& sprite) {
    changeCoverImg(sprite, Vec3{});
}

// Goes through the one-sprite overload, so the rebuilt cover gets a zero offset and not the one
// stored in offset.
void ToolSelectable::changeCoverImg() {
    if (spriteTemp) changeCoverImg(spriteTemp);
}

// Makes the cover for the current selectionType. It adds a node without removing an earlier one,
// so old covers stay under the tool until clearCoverImg runs.
void ToolSelectable::changeCoverImg(const SpritePtr& sprite, Vec3 spriteOffset) {
    CallJournal::add("ToolSelectable.changeCoverImg " + spriteText(sprite) +
                     (spriteOffset == Vec3{} ? std::string()
                                             : " (" + TextFormat::floatText(spriteOffset.x) + ", " +
                                                   TextFormat::floatText(spriteOffset.y) + ", " +
                                                   TextFormat::floatText(spriteOffset.z) + ")"));
    // Stored before the branches, so a Draw step, which makes no node, still remembers the sprite.
    spriteTemp = sprite;
    Log::error(selectionType);
    auto* skeleton = owner().getComponent<SkeletonView>();
    ToolController* tc = ToolController::instance.get();
    // Without a ToolController the tool counts as Applicator, which has no cover values in the
    // table.
    const ToolName tool = tc ? tc->toolName : ToolName::Applicator;
    if (selectionType == "Drag") {
        // The cover takes the place of the tool's own drawing, so the skeleton is hidden while the
        // node is made.
        if (skeleton) skeleton->visible = false;
        SceneObject* node = engine().createObject("CoverImage", &owner());
        node->setLocalPosition({});
        auto* view = node->addComponent<SpriteView>();
        view->setSprite(sprite);
        view->sortingOrder = kCoverSortingOrder;
        // Starts hidden, because the player has not confirmed a choice yet; turnOnCover shows it.
        view->setVisible(false);
        coverImage = Ref<SceneObject>(node);
        const std::string toolText(toolNameString(tool));
        // A remake for the same tool after turnOnCover has run must not vanish again, so it is
        // shown at once. With lastToolName "Eyes" and actionCount 1, a new Eyes cover is visible;
        // with actionCount 0, or after a change from Eyes to Lips, it stays hidden and the name is
        // recorded.
        if (lastToolName == toolText && actionCount > 0)
            view->setVisible(true);
        else
            lastToolName = toolText;
        const CoverRow* row = coverRows.find(tool);
        if (!row) Log::error("Case missing");
        // Drag covers take their place from the table, not from spriteOffset: Hair moves to (0,
        // -1.5, 0), the others stay at zero.
        if (row && row->position) node->setLocalPosition(*row->position);
        coverImgScale = row ? row->scale : 0.2f;
        node->setLocalScale({coverImgScale, coverImgScale, coverImgScale});
        Log::debug("create cover img");
    } else if (selectionType == "Draw") {
        Log::debug("create new scratch");
    } else if (!selectionType.empty()) {
        Log::debug("create cover img");
        // Covers of the remaining types are visible from the start and are not stored in
        // coverImage, so turnOnCover does not reach them. clearCoverImg still removes them as
        // children of the tool.
        if (skeleton) skeleton->visible = false;
        SceneObject* node = engine().createObject("CoverImage", &owner());
        node->setLocalPosition(spriteOffset);
        auto* view = node->addComponent<SpriteView>();
        view->setSprite(sprite);
        view->sortingOrder = kCoverSortingOrder;
        // Compares the 9:16 reference with the screen's width / height. A 1080 x 1920 screen gives
        // a = 1, a 3:4 screen gives 0.5625 / 0.75 = 0.75, and a narrower 1080 x 2400 screen gives
        // 1.25.
        float a = 0.5625f / (float(engine().screenWidth()) / float(engine().screenHeight()));
        // Screens narrower than 9:16 are held at 1, so the cover never gets smaller than 0.8.
        if (a > 1) a = 1;
        // Wider screens get a larger cover: a = 0.75 gives 0.8 / 0.5625, about 1.42.
        coverImgScale = 0.8f / (a * a);
        node->setLocalScale({coverImgScale, coverImgScale, coverImgScale});
    } else {
        Log::error("SelectionType missing!");
    }
    offset = spriteOffset;
}

void ToolSelectable::clearCoverImg() {
    CallJournal::add("ToolSelectable.clearCoverImg");
    // Takes every child of the tool, so a node that must outlive the cover cannot be parented
    // here.
    engine().destroyChildren(&owner());
    coverImage.reset();
    Log::debug("Clear cover images");
}

void ToolSelectable::turnOnCover() {
    SceneObject* cover = coverImage.get();
    // A node already marked for destruction can still be reached through the Ref. Counting it
    // would raise actionCount and make the next Drag cover visible too early.
    if (!cover || cover->isDestroyPending()) return;
    if (auto* view = cover->getComponent<SpriteView>()) view->setVisible(true);
    ++actionCount;
}

} // namespace mk
