/*
 * Converts a level between JSON and memory and prepares it for use. fromJson reads the fields and
 * passes each stage to Stage; normalizeAll then numbers and normalizes the stages as a separate
 * step that the caller must run. toJson writes the same keys that fromJson lists, so a new field
 * belongs in both.
 */
#include "content/CharacterData.h"

#include "content/ContentReader.h"

namespace mk {

void CharacterData::normalize() {
    int32_t counter = 0;
    // Numbers follow list position and overwrite earlier ones, so this must run again after stages
    // are added, removed or reordered.
    for (Stage& stage : listStages)
        stage.idStage = counter++;
}

void CharacterData::normalizeAll(const SpriteExists& exists) {
    normalize();
    for (Stage& stage : listStages)
        stage.normalize(exists);
}

std::string CharacterData::toolDataFor(ToolName tool) const {
    const std::string_view wanted = toolNameString(tool);
    for (const std::string& path : toolDataAsset) {
        // The first match wins when two paths end in the same name.
        if (Step::objectName(path) == wanted) return path;
    }
    return {};
}

CharacterData CharacterData::fromJson(const nlohmann::json& value, const ContentReader& reader,
                                      const std::string& path, std::string_view defaultName) {
    reader.expectObject(value, path, {"name", "id", "bgMusic", "listStages", "toolDataAsset", "shakeType"});
    CharacterData c;
    c.name = value.contains("name") ? reader.readString(value, path, "name") : std::string(defaultName);
    // The default replaces only an absent name; an explicit empty string ends up here, as does an
    // absent name with no default.
    if (c.name.empty()) reader.fail(ContentReader::member(path, "name"), "a level needs a name");
    c.id = reader.readInt(value, path, "id", -1);
    c.bgMusic = reader.readString(value, path, "bgMusic");
    const nlohmann::json& stages = reader.array(value, path, "listStages");
    const std::string listPath = ContentReader::member(path, "listStages");
    // The index goes into the path so that an error inside a stage points to that element.
    for (size_t i = 0; i < stages.size(); ++i)
        c.listStages.push_back(Stage::fromJson(stages[i], reader, ContentReader::element(listPath, i)));
    c.toolDataAsset = reader.readStrings(value, path, "toolDataAsset", false);
    c.shakeType = reader.readEnum(value, path, "shakeType", c.shakeType);
    return c;
}

nlohmann::ordered_json CharacterData::toJson() const {
    // The ordered type keeps keys in the order they are assigned, where plain nlohmann::json would
    // sort them.
    nlohmann::ordered_json j;
    j["name"] = name;
    j["id"] = id;
    j["bgMusic"] = bgMusic;
    j["listStages"] = nlohmann::ordered_json::array();
    for (const Stage& s : listStages)
        j["listStages"].push_back(s.toJson());
    j["toolDataAsset"] = toolDataAsset;
    j["shakeType"] = std::string(enumName(shakeType));
    return j;
}

} // namespace mk
