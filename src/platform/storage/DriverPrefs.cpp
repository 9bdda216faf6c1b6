/*
 * Answers one driver command by checking its fields, then reading or writing the current
 * preference store. A field that does not pass comes back as an "ok": false answer with its
 * reason, before anything is stored. Reading takes the type from the store and writing takes it
 * from the command, so a set can change the type of an existing key.
 */
#include "platform/storage/DriverPrefs.h"

#include "platform/engine/JsonReader.h"
#include "platform/storage/PrefStore.h"

namespace mk {

nlohmann::json driverPrefs(const nlohmann::json& cmd) {
    auto fail = [](const std::string& e) { return nlohmann::json{{"ok", false}, {"error", e}}; };
    if (!cmd.contains("key") || !cmd["key"].is_string()) return fail("missing field \"key\"");
    std::string key = cmd["key"].get<std::string>();
    PrefStore& store = PrefStore::current();
    // Whatever is not prefs.get goes on to the writing half below, so the caller must route only
    // the two commands here, with "cmd" present.
    if (cmd["cmd"] == "prefs.get") {
        auto type = store.typeOf(key);
        // An absent key is a successful answer, not an error.
        if (!type) return {{"ok", true}, {"exists", false}};
        nlohmann::json value;
        switch (*type) {
        case PrefType::String:
            value = store.getString(key);
            break;
        case PrefType::Int:
            value = store.getInt(key);
            break;
        case PrefType::Float:
            value = store.getFloat(key);
            break;
        }
        return {{"ok", true}, {"exists", true}, {"type", prefTypeName(*type)}, {"value", value}};
    }
    if (!cmd.contains("type") || !cmd["type"].is_string())
        return fail("missing field \"type\" (string, int or float)");
    auto type = prefTypeFromName(cmd["type"].get<std::string>());
    if (!type) return fail("field \"type\" must be \"string\", \"int\" or \"float\"");
    if (!cmd.contains("value")) return fail("missing field \"value\"");
    const auto& v = cmd["value"];
    bool stored = false;
    switch (*type) {
    case PrefType::String:
        if (!v.is_string()) return fail("field \"value\" must be a string");
        stored = store.setString(key, v.get<std::string>());
        break;
    case PrefType::Int: {
        // Refused rather than stored cut: the store's ints are 32 bits.
        std::optional<int32_t> n = jsonNumber<int32_t>(v);
        // 3000000000 is an integer above 2147483647 and gets the first message; an array gets the
        // second.
        if (!n)
            return fail(v.is_number_integer() ? "field \"value\" does not fit a 32-bit int"
                                              : "field \"value\" must be an integer");
        stored = store.setInt(key, *n);
        break;
    }
    case PrefType::Float: {
        // Refused rather than stored as an infinity.
        std::optional<float> n = jsonNumber<float>(v);
        // 1e39 is a number beyond the largest float, about 3.4e38, and gets the first message.
        if (!n)
            return fail(v.is_number() ? "field \"value\" does not fit a float"
                                      : "field \"value\" must be a number");
        stored = store.setFloat(key, *n);
        break;
    }
    }
    if (!stored) return fail("the preference store could not write \"" + key + "\"");
    return {{"ok", true}};
}

} // namespace mk
