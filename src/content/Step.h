#pragma once
// One step of a stage: the tool handed to the player, the scene objects it works on and how the step
// is presented. Fields are in their authored order.
#include "content/EnumNames.h"
#include "content/ToolName.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace mk {

class ContentReader;

// Tells whether a sprite exists at a resource path (the resource store's answer). An empty function
// means "assume it does".
using SpriteExists = std::function<bool(std::string_view path)>;

class Step {
  public:
    enum class EyeBehavior : int32_t { Normal = 0, Close = 1, Open = 2 };
    enum class ZoomType : int32_t { ZoomOut = 0, ZoomIn = 1 };
    enum class ProgressBar : int32_t { None = 0, Count = 1, Percentage = 2 };
    enum class ProgressTargetType : int32_t { SingleTarget = 0, ListTarget = 1 };
    enum class SelectionType : int32_t { None = 0, Drag = 1, Draw = 2, DrawNoScratch = 3 };
    enum class DragItem : int32_t { Eyes = 0, Hair = 1, Nose = 2, Lips = 3, Hat = 4, Ear = 5 };
    enum class DrawItem : int32_t {
        EyesPencilLine = 0,
        Lipstick = 1,
        Skin = 2,
        EyebrowPencil = 3,
        Pencil = 4
    };
    enum class DrawNoScratchItem : int32_t { Mouth = 0 };

    int32_t idStep = 0;
    ToolName toolName = ToolName::Applicator;
    ZoomType zoomType = ZoomType::ZoomOut;
    EyeBehavior eyeBehavior = EyeBehavior::Normal;
    ProgressBar progressBarType = ProgressBar::None;
    ProgressTargetType progressTargetType = ProgressTargetType::SingleTarget;
    std::string progressTitleTxt;
    // Resource path of the step's icon sprite ("Icon/<tool>"), empty when there is none.
    std::string stepIcon;
    std::vector<std::string> listTargetsName;
    // Authoring aid: references (object paths inside the character template, "Head/Hair_L"; an empty
    // string is an empty entry) turned into names by normalizeTargets().
    std::vector<std::string> listTargets;
    SelectionType selectionType = SelectionType::None;
    DragItem dragItem = DragItem::Eyes;
    DrawItem drawItem = DrawItem::EyesPencilLine;
    DrawNoScratchItem drawNoScratchItem = DrawNoScratchItem::Mouth;

    // Sets stepIcon to "Icon/" + the tool's name, or empty when `exists` says there is no such sprite.
    void loadStepIcon(const SpriteExists& exists = {});
    // Appends the object name of every non-empty entry of listTargets to listTargetsName (nothing is
    // removed or de-duplicated), then empties listTargets.
    void normalizeTargets();

    // The object name a reference points at: the last segment of its path.
    static std::string objectName(std::string_view reference);

    static Step fromJson(const nlohmann::json& value, const ContentReader& reader, const std::string& path);
    nlohmann::ordered_json toJson() const;
};

template <> struct EnumInfo<Step::EyeBehavior> {
    static constexpr std::string_view typeName = "Step.EyeBehavior";
    static constexpr std::string_view noun = "Step.EyeBehavior";
    static constexpr std::array<EnumEntry<Step::EyeBehavior>, 3> entries{
        {{Step::EyeBehavior::Normal, "Normal"},
         {Step::EyeBehavior::Close, "Close"},
         {Step::EyeBehavior::Open, "Open"}}};
};
template <> struct EnumInfo<Step::ZoomType> {
    static constexpr std::string_view typeName = "Step.ZoomType";
    static constexpr std::string_view noun = "Step.ZoomType";
    static constexpr std::array<EnumEntry<Step::ZoomType>, 2> entries{
        {{Step::ZoomType::ZoomOut, "ZoomOut"}, {Step::ZoomType::ZoomIn, "ZoomIn"}}};
};
template <> struct EnumInfo<Step::ProgressBar> {
    static constexpr std::string_view typeName = "Step.ProgressBar";
    static constexpr std::string_view noun = "Step.ProgressBar";
    static constexpr std::array<EnumEntry<Step::ProgressBar>, 3> entries{
        {{Step::ProgressBar::None, "None"},
         {Step::ProgressBar::Count, "Count"},
         {Step::ProgressBar::Percentage, "Percentage"}}};
};
template <> struct EnumInfo<Step::ProgressTargetType> {
    static constexpr std::string_view typeName = "Step.ProgressTargetType";
    static constexpr std::string_view noun = "Step.ProgressTargetType";
    static constexpr std::array<EnumEntry<Step::ProgressTargetType>, 2> entries{
        {{Step::ProgressTargetType::SingleTarget, "SingleTarget"},
         {Step::ProgressTargetType::ListTarget, "ListTarget"}}};
};
template <> struct EnumInfo<Step::SelectionType> {
    static constexpr std::string_view typeName = "Step.SelectionType";
    static constexpr std::string_view noun = "Step.SelectionType";
    static constexpr std::array<EnumEntry<Step::SelectionType>, 4> entries{
        {{Step::SelectionType::None, "None"},
         {Step::SelectionType::Drag, "Drag"},
         {Step::SelectionType::Draw, "Draw"},
         {Step::SelectionType::DrawNoScratch, "DrawNoScratch"}}};
};
template <> struct EnumInfo<Step::DragItem> {
    static constexpr std::string_view typeName = "Step.DragItem";
    static constexpr std::string_view noun = "Step.DragItem";
    static constexpr std::array<EnumEntry<Step::DragItem>, 6> entries{{{Step::DragItem::Eyes, "Eyes"},
                                                                       {Step::DragItem::Hair, "Hair"},
                                                                       {Step::DragItem::Nose, "Nose"},
                                                                       {Step::DragItem::Lips, "Lips"},
                                                                       {Step::DragItem::Hat, "Hat"},
                                                                       {Step::DragItem::Ear, "Ear"}}};
};
template <> struct EnumInfo<Step::DrawItem> {
    static constexpr std::string_view typeName = "Step.DrawItem";
    static constexpr std::string_view noun = "Step.DrawItem";
    static constexpr std::array<EnumEntry<Step::DrawItem>, 5> entries{
        {{Step::DrawItem::EyesPencilLine, "EyesPencilLine"},
         {Step::DrawItem::Lipstick, "Lipstick"},
         {Step::DrawItem::Skin, "Skin"},
         {Step::DrawItem::EyebrowPencil, "EyebrowPencil"},
         {Step::DrawItem::Pencil, "Pencil"}}};
};
template <> struct EnumInfo<Step::DrawNoScratchItem> {
    static constexpr std::string_view typeName = "Step.DrawNoScratchItem";
    static constexpr std::string_view noun = "Step.DrawNoScratchItem";
    static constexpr std::array<EnumEntry<Step::DrawNoScratchItem>, 1> entries{
        {{Step::DrawNoScratchItem::Mouth, "Mouth"}}};
};

} // namespace mk
