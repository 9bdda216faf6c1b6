#pragma once
// One level: its stages in order, its music and the skeletons of the tools it uses. The name is the
// level's identity everywhere (templates, preference keys, records, folders).
#include "content/EnumNames.h"
#include "content/Stage.h"
#include "content/ToolName.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mk {

class ContentReader;

class CharacterData {
  public:
    enum class ShakeType : int32_t { False = 0, True = 1 };

    // Asset name (the level name); not one of the authored fields.
    std::string name;

    int32_t id = -1;
    // Resource path of the background music; empty for none.
    std::string bgMusic;
    std::vector<Stage> listStages;
    // Resource paths of the tool skeleton assets; each asset is named like its ToolName value.
    std::vector<std::string> toolDataAsset;
    ShakeType shakeType = ShakeType::False;

    // Numbers the stages from 0 (idStage).
    void normalize();
    // normalize() and every stage's normalize(): what runs when content is loaded.
    void normalizeAll(const SpriteExists& exists = {});

    // The entry of toolDataAsset whose asset name (last path segment) is the tool's name; empty if none.
    std::string toolDataFor(ToolName tool) const;

    // `defaultName` is used when the object has no "name" (the asset's file name).
    static CharacterData fromJson(const nlohmann::json& value, const ContentReader& reader,
                                  const std::string& path, std::string_view defaultName = {});
    nlohmann::ordered_json toJson() const;
};

template <> struct EnumInfo<CharacterData::ShakeType> {
    static constexpr std::string_view typeName = "CharacterData.ShakeType";
    static constexpr std::string_view noun = "CharacterData.ShakeType";
    static constexpr std::array<EnumEntry<CharacterData::ShakeType>, 2> entries{
        {{CharacterData::ShakeType::False, "False"}, {CharacterData::ShakeType::True, "True"}}};
};

} // namespace mk
