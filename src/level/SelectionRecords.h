#pragma once
// The per-level selection string: ten tool records ("name:unlocked:last"), each followed by ";", in a
// fixed order, then the skin's record once a skin was chosen. Pure text work; LevelManager keeps the parsed
// map and the preference.
#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/ToolName.h"

namespace mk {

struct SelectionRecords {
    // The ten item tools, in the order of the stored string.
    static constexpr std::array<std::string_view, 10> kToolNames{
        "Eyes",          "Hair",           "Nose",     "Hat", "Lips",
        "EyebrowPencil", "EyesPencilLine", "Lipstick", "Ear", "Pencil"};
    // Item tools whose record is written only once a choice was made, after the ten: the skin's
    // choice and unlocked items outlive the scene, while a string without it keeps the ten-record
    // form (and older strings read as before).
    static constexpr std::array<std::string_view, 1> kLaterToolNames{"Skin"};

    // name + ":0,:0"
    static std::string defaultRecord(std::string_view name);
    // The ten default records, each followed by ";".
    static std::string defaultString();
    // The record key of a piece by its substring tests; nullopt when it names none.
    static std::optional<std::string> classify(std::string_view piece);
    // The record key of a tool kind; nullopt for tools without records.
    static std::optional<std::string> keyFor(ToolName tool);
    // True when the record reads "key:indices:last" with only digits and commas between the colons
    // and a decimal last index.
    static bool wellFormed(std::string_view record, std::string_view key);
    // Parses a whole stored string into `records` (replacing entries it names); damaged records fall
    // back to their default. Every missing name gets its default. `log(level, text)`: 0 debug,
    // 1 warning, 2 error.
    static void parse(std::string_view stored, std::map<std::string, std::string>& records,
                      const std::function<void(int, const std::string&)>& log);
    // The ten records in order, each followed by ";" (missing ones as defaults), then the later
    // records that exist.
    static std::string join(const std::map<std::string, std::string>& records);
    // Unlocked indices of a record; separators and empty pieces are skipped with a debug line.
    static std::vector<int> unlocked(std::string_view record,
                                     const std::function<void(int, const std::string&)>& log);
    // Last-selection index of a record; 0 when it is missing or not a non-negative integer.
    static int lastSelection(std::string_view record,
                             const std::function<void(int, const std::string&)>& log);
    // Splits at sep keeping empty pieces.
    static std::vector<std::string> split(std::string_view text, char sep);
};

} // namespace mk
