// A level content document (the catalogue or one character's levels).
#include "FuzzInput.h"
#include "content/CharaterDataHolder.h"
#include "content/ContentReader.h"
#include "platform/engine/JsonReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog quiet;
    std::string error;
    auto doc = mk::JsonReader::parse(fuzz::text(data, size), error);
    if (!doc) return 0;
    mk::ContentReader reader("Fuzz.json");
    try {
        // References to other documents resolve to this same document, so they are read too.
        mk::CharaterDataHolder::Resolver resolve = [&](const std::string&, std::string& file) {
            file = "Fuzz.json";
            if (doc->is_object() && doc->contains("listCharacterDatas")) return nlohmann::json::object();
            return *doc;
        };
        mk::CharaterDataHolder holder = mk::CharaterDataHolder::fromJson(*doc, reader, resolve);
        holder.normalizeAll([](std::string_view path) { return path.size() % 2 == 0; });
        (void)holder.validate("Fuzz.json");
        holder.dropDuplicateNames();
        // What was read writes back as a document that reads the same.
        std::string again = holder.toJson().dump();
        auto reparsed = mk::JsonReader::parse(again, error);
        fuzz::check(reparsed.has_value(), "content writes valid JSON");
        mk::CharaterDataHolder::fromJson(*reparsed, reader, nullptr);
    } catch (const mk::ContentError&) {
    }
    try {
        mk::CharacterData::fromJson(*doc, reader, "", "Fuzz");
    } catch (const mk::ContentError&) {
    }
    return 0;
}
