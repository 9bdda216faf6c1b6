#pragma once
// The catalogue of all levels. Its document lists characters inline (objects) or by reference (a string:
// the character's file relative to the catalogue's folder, without ".json"; the level name defaults to
// the file name).
#include "content/CharacterData.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace mk {

class ContentReader;

class CharaterDataHolder {
  public:
    std::vector<CharacterData> listCharacterDatas;

    // Finds the document a string entry refers to; returns its parsed JSON and sets `file` to its name for
    // messages. Throws ContentError when it cannot.
    using Resolver = std::function<nlohmann::json(const std::string& reference, std::string& file)>;

    // Parses the catalogue; characters listed by reference go through `resolve` (references are an
    // error without one). Throws ContentError.
    static CharaterDataHolder fromJson(const nlohmann::json& value, const ContentReader& reader,
                                       const Resolver& resolve = {});
    nlohmann::ordered_json toJson() const;

    // Runs every character's normalizeAll.
    void normalizeAll(const SpriteExists& exists = {});

    // Faults that parsing cannot see: a level name used twice (the gallery keys levels by name). One
    // message per fault, naming `file` and the entry.
    std::vector<std::string> validate(const std::string& file) const;
    // Drops every character whose name was already used by an earlier entry; returns how many.
    size_t dropDuplicateNames();

    // The first character with this name, or null.
    const CharacterData* find(std::string_view levelName) const;

    // Reads, normalises and validates a catalogue file. Faults are logged as errors naming the file and
    // field; a broken document gives nothing, a duplicated level name keeps the first entry.
    static std::optional<CharaterDataHolder> load(const std::string& file, const SpriteExists& exists = {});
};

// Parses a JSON file for content loading; throws ContentError naming the file and the parse position.
nlohmann::json readContentFile(const std::string& file);

} // namespace mk
