/*
 * Loads the list of levels from a root document whose entries are either inline objects or
 * references to other files. load() reads and parses the root, resolves the references, normalizes
 * the levels, reports repeated names and then drops them. Problems in reading travel as
 * ContentError up to load(), which logs them and returns no holder, while repeated names cost only
 * the later entries.
 */
#include "content/CharaterDataHolder.h"

#include "content/ContentReader.h"
#include "platform/engine/BoundedFile.h"
#include "platform/engine/JsonReader.h"
#include "platform/storage/Log.h"

#include <filesystem>
#include <map>
#include <set>

namespace mk {

nlohmann::json readContentFile(const std::string& file) {
    std::string problem;
    // The size limit applies to the root document and to each referenced file alike, since both
    // are read here.
    std::optional<std::string> text = readBoundedFile(file, kMaxDocumentBytes, problem);
    if (!text) throw ContentError(file, "", problem);
    JsonReadError error;
    std::optional<nlohmann::json> doc = JsonReader::parse(*text, error);
    if (!doc)
        throw ContentError(file, error.field,
                           "malformed JSON at line " + std::to_string(error.line) + ", column " +
                               std::to_string(error.column) + ": " + error.reason);
    return std::move(*doc);
}

// Entries keep their authored order, whether inline or referenced. Without a resolver, inline
// entries still work and a reference is an error.
CharaterDataHolder CharaterDataHolder::fromJson(const nlohmann::json& value, const ContentReader& reader,
                                                const Resolver& resolve) {
    reader.expectObject(value, "", {"listCharacterDatas"});
    CharaterDataHolder holder;
    const nlohmann::json& list = reader.array(value, "", "listCharacterDatas");
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string path = ContentReader::element("listCharacterDatas", i);
        if (list[i].is_string()) {
            const std::string reference = list[i].get<std::string>();
            if (!resolve)
                reader.fail(path, "character reference '" + reference + "' cannot be resolved here");
            std::string file;
            // The resolver also fills in the file it read, which the next step needs for its error
            // messages.
            nlohmann::json doc = resolve(reference, file);
            // A referenced document gets its own reader and an empty path, so errors name that
            // file and not the root. The last segment of the reference serves as the level name if
            // the document has none.
            holder.listCharacterDatas.push_back(
                CharacterData::fromJson(doc, ContentReader(file), "", Step::objectName(reference)));
        } else {
            holder.listCharacterDatas.push_back(CharacterData::fromJson(list[i], reader, path));
        }
    }
    return holder;
}

nlohmann::ordered_json CharaterDataHolder::toJson() const {
    nlohmann::ordered_json j;
    j["listCharacterDatas"] = nlohmann::ordered_json::array();
    for (const CharacterData& c : listCharacterDatas)
        j["listCharacterDatas"].push_back(c.toJson());
    return j;
}

void CharaterDataHolder::normalizeAll(const SpriteExists& exists) {
    for (CharacterData& c : listCharacterDatas)
        c.normalizeAll(exists);
}

// Only reports; the list is left unchanged, and dropDuplicateNames does the removal.
std::vector<std::string> CharaterDataHolder::validate(const std::string& file) const {
    std::vector<std::string> problems;
    std::map<std::string, size_t, std::less<>> first;
    for (size_t i = 0; i < listCharacterDatas.size(); ++i) {
        const std::string& name = listCharacterDatas[i].name;
        // emplace keeps the existing entry, so repeats are reported against the first use: with
        // one name at 0, 2 and 5, both 2 and 5 refer to 0.
        auto [it, fresh] = first.emplace(name, i);
        if (!fresh)
            problems.push_back(
                ContentError::format(file, ContentReader::element("listCharacterDatas", i) + ".name",
                                     "level name '" + name + "' is already used by " +
                                         ContentReader::element("listCharacterDatas", it->second)));
    }
    return problems;
}

size_t CharaterDataHolder::dropDuplicateNames() {
    std::set<std::string, std::less<>> seen;
    std::vector<CharacterData> kept;
    for (CharacterData& c : listCharacterDatas) {
        // The set stores its own copy of the name before the level is moved away.
        if (seen.insert(c.name).second) kept.push_back(std::move(c));
    }
    // Moved-from levels still count in the old list, so this must come before the list is
    // replaced: A, B, A gives 3 - 2 = 1.
    size_t dropped = listCharacterDatas.size() - kept.size();
    listCharacterDatas = std::move(kept);
    return dropped;
}

// The result points into the list and is valid until the list changes.
const CharacterData* CharaterDataHolder::find(std::string_view levelName) const {
    for (const CharacterData& c : listCharacterDatas)
        if (c.name == levelName) return &c;
    return nullptr;
}

std::optional<CharaterDataHolder> CharaterDataHolder::load(const std::string& file,
                                                           const SpriteExists& exists) {
    try {
        const std::filesystem::path folder = std::filesystem::path(file).parent_path();
        Resolver resolve = [&folder](const std::string& reference, std::string& target) {
            // References are relative to the root document's folder: with "data/levels.json", the
            // reference "sets/One" becomes "data/sets/One.json".
            target = (folder / (reference + ".json")).string();
            return readContentFile(target);
        };
        CharaterDataHolder holder = fromJson(readContentFile(file), ContentReader(file), resolve);
        holder.normalizeAll(exists);
        // Validation must precede the drop, as afterwards no repeats would be left to report and
        // the indexes would no longer match the authored list.
        for (const std::string& problem : holder.validate(file))
            Log::error(problem + "; the later entry is left out");
        holder.dropDuplicateNames();
        return holder;
    } catch (const ContentError& e) {
        // One unreadable or malformed level ends the whole load, with no partial list returned.
        // Exceptions of unrelated types pass through to the caller.
        Log::error(e.what());
        return std::nullopt;
    }
}

} // namespace mk
