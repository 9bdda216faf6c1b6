/*
 * Defines the tool enumeration and the table that ties each value to its identifier string. The
 * generic lookups in EnumNames.h scan this table in both directions, so content may give a tool by
 * name or by number, while Step::toJson writes the name. Enumeration and table are maintained by
 * hand and must change together: a tool without an entry has an empty name and cannot be read from
 * content.
 */
#pragma once
// The tool kinds a step hands to the player. The numbers are stored in authored steps and must never be
// reordered; the value names are the tools' identifier strings everywhere (icons "Icon/<name>",
// skeleton asset names, item folders, selection records, the per-tool tables).
#include "content/EnumNames.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace mk {

// A new tool takes the next free number, 46, at the end. It also needs a table entry, a larger
// array size and an update of both static_asserts in ToolName.cpp.
enum class ToolName : int32_t {
    // Also the initial value of Step::toolName, so a step document that leaves the field out gets
    // this tool.
    Applicator = 0,
    AcneRemoval = 1,
    ShampooComb = 2,
    BeautyCleaningWater = 3,
    BrushTeeth = 4,
    Blusher = 5,
    Concealer = 6,
    Dryer = 7,
    // Some names recur in Step's item enumerations under other numbers: Eyes is 8 here but 0 in
    // Step::DragItem, so numbers must not be carried from one type to the other.
    Eyes = 8,
    EyesDrop = 9,
    EyebrowPencil = 10,
    EyesPencilLine = 11,
    Ear = 12,
    Hair = 13,
    HairWarmer = 14,
    Lips = 15,
    Lipstick = 16,
    Mascara = 17,
    Mirror = 18,
    Nose = 19,
    Shampoo = 20,
    Shower = 21,
    Pencil = 22,
    Scissors = 23,
    ShavingCream = 24,
    Shave = 25,
    SkinBrush = 26,
    Skin = 27,
    Toothpaste = 28,
    Tweezers = 29,
    WaterMagic = 30,
    // The digit is part of the identifier string, so the icon path is "Icon/Brush2".
    Brush2 = 31,
    Needle = 32,
    Mask = 33,
    AmuletPaper = 34,
    JossStick = 35,
    Hat = 36,
    Brooch = 37,
    Brush3 = 38,
    Hook = 39,
    Racket = 40,
    Scissors2 = 41,
    Knife = 42,
    Syringe = 43,
    Scissors3 = 44,
    Syringe2 = 45,
};

// ContentReader::readEnum and the lookup helpers find the table through this specialisation, so it
// must be visible wherever a ToolName is read or named.
template <> struct EnumInfo<ToolName> {
    static constexpr std::string_view typeName = "ToolName";
    // Used for values that match no entry, as in "unknown tool 'Foo'"; typeName appears when the
    // JSON type itself is wrong, as in "must be a ToolName name or number, not null".
    static constexpr std::string_view noun = "tool";
    // Lookups compare the stored value, not the position, and stop at the first match. The size is
    // written out, and too few entries would still compile, leaving value-initialised ones with an
    // empty name at the end.
    static constexpr std::array<EnumEntry<ToolName>, 46> entries{{
        EnumEntry<ToolName>{ToolName::Applicator, "Applicator"},
        EnumEntry<ToolName>{ToolName::AcneRemoval, "AcneRemoval"},
        EnumEntry<ToolName>{ToolName::ShampooComb, "ShampooComb"},
        EnumEntry<ToolName>{ToolName::BeautyCleaningWater, "BeautyCleaningWater"},
        EnumEntry<ToolName>{ToolName::BrushTeeth, "BrushTeeth"},
        EnumEntry<ToolName>{ToolName::Blusher, "Blusher"},
        EnumEntry<ToolName>{ToolName::Concealer, "Concealer"},
        EnumEntry<ToolName>{ToolName::Dryer, "Dryer"},
        EnumEntry<ToolName>{ToolName::Eyes, "Eyes"},
        EnumEntry<ToolName>{ToolName::EyesDrop, "EyesDrop"},
        EnumEntry<ToolName>{ToolName::EyebrowPencil, "EyebrowPencil"},
        EnumEntry<ToolName>{ToolName::EyesPencilLine, "EyesPencilLine"},
        EnumEntry<ToolName>{ToolName::Ear, "Ear"},
        EnumEntry<ToolName>{ToolName::Hair, "Hair"},
        EnumEntry<ToolName>{ToolName::HairWarmer, "HairWarmer"},
        EnumEntry<ToolName>{ToolName::Lips, "Lips"},
        EnumEntry<ToolName>{ToolName::Lipstick, "Lipstick"},
        EnumEntry<ToolName>{ToolName::Mascara, "Mascara"},
        EnumEntry<ToolName>{ToolName::Mirror, "Mirror"},
        EnumEntry<ToolName>{ToolName::Nose, "Nose"},
        EnumEntry<ToolName>{ToolName::Shampoo, "Shampoo"},
        EnumEntry<ToolName>{ToolName::Shower, "Shower"},
        EnumEntry<ToolName>{ToolName::Pencil, "Pencil"},
        EnumEntry<ToolName>{ToolName::Scissors, "Scissors"},
        EnumEntry<ToolName>{ToolName::ShavingCream, "ShavingCream"},
        EnumEntry<ToolName>{ToolName::Shave, "Shave"},
        EnumEntry<ToolName>{ToolName::SkinBrush, "SkinBrush"},
        EnumEntry<ToolName>{ToolName::Skin, "Skin"},
        EnumEntry<ToolName>{ToolName::Toothpaste, "Toothpaste"},
        EnumEntry<ToolName>{ToolName::Tweezers, "Tweezers"},
        EnumEntry<ToolName>{ToolName::WaterMagic, "WaterMagic"},
        EnumEntry<ToolName>{ToolName::Brush2, "Brush2"},
        EnumEntry<ToolName>{ToolName::Needle, "Needle"},
        EnumEntry<ToolName>{ToolName::Mask, "Mask"},
        EnumEntry<ToolName>{ToolName::AmuletPaper, "AmuletPaper"},
        EnumEntry<ToolName>{ToolName::JossStick, "JossStick"},
        EnumEntry<ToolName>{ToolName::Hat, "Hat"},
        EnumEntry<ToolName>{ToolName::Brooch, "Brooch"},
        EnumEntry<ToolName>{ToolName::Brush3, "Brush3"},
        EnumEntry<ToolName>{ToolName::Hook, "Hook"},
        EnumEntry<ToolName>{ToolName::Racket, "Racket"},
        EnumEntry<ToolName>{ToolName::Scissors2, "Scissors2"},
        EnumEntry<ToolName>{ToolName::Knife, "Knife"},
        EnumEntry<ToolName>{ToolName::Syringe, "Syringe"},
        EnumEntry<ToolName>{ToolName::Scissors3, "Scissors3"},
        EnumEntry<ToolName>{ToolName::Syringe2, "Syringe2"},
    }};
};

// The identifier string of a tool ("Dryer"); empty for a number outside the enumeration.
std::string_view toolNameString(ToolName tool);
// The match is exact and case-sensitive: "Dryer" gives the tool, "dryer" gives nullopt.
std::optional<ToolName> toolNameFromString(std::string_view name);

} // namespace mk
