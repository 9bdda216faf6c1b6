/*
 * Converts between the stored selection string and one record per item tool. A record is a key,
 * the unlocked indexes and the last selection, as in "Hair:0,2,:2", and each is followed by ";" in
 * the string. parse splits the string, finds each key with classify and puts defaults in place of
 * damaged or absent records; join is the way back. unlocked and lastSelection read a single record
 * and skip or replace bad parts, reporting through the log callback, which must be set.
 */
#include "level/SelectionRecords.h"

#include <charconv>

namespace mk {
namespace {

bool has(std::string_view s, std::string_view part) {
    return s.find(part) != std::string_view::npos;
}

std::optional<int> parseIndex(std::string_view s) {
    // Only digits pass, so signs and spaces are refused; from_chars then catches a number too
    // large for int.
    if (s.empty()) return std::nullopt;
    for (char c : s)
        if (c < '0' || c > '9') return std::nullopt;
    int v = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

} // namespace

std::string SelectionRecords::defaultRecord(std::string_view name) {
    // For "Hair" this gives "Hair:0,:0": index 0 is unlocked and also selected.
    return std::string(name) + ":0,:0";
}

std::string SelectionRecords::defaultString() {
    std::string out;
    for (auto n : kToolNames)
        out += defaultRecord(n) + ";";
    return out;
}

// Yields one piece more than there are separators: "0,2," gives "0", "2" and an empty piece, and
// empty text gives one empty piece.
std::vector<std::string> SelectionRecords::split(std::string_view text, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t p = text.find(sep, start);
        if (p == std::string_view::npos) {
            out.emplace_back(text.substr(start));
            return out;
        }
        out.emplace_back(text.substr(start, p - start));
        start = p + 1;
    }
}

// Looks for names anywhere in the piece, so overlapping names need the exclusions:
// "EyesPencilLine" contains "Eyes", "Lipstick" contains "Lips", and "EyebrowPencil" contains
// "Pencil". A new name must be tested against these as well.
std::optional<std::string> SelectionRecords::classify(std::string_view p) {
    if (has(p, "Eyes") && !has(p, "Pencil")) return "Eyes";
    if (has(p, "Hair")) return "Hair";
    if (has(p, "Nose")) return "Nose";
    if (has(p, "Hat")) return "Hat";
    if (has(p, "Lips") && !has(p, "stick")) return "Lips";
    if (has(p, "EyebrowPencil")) return "EyebrowPencil";
    if (has(p, "EyesPencilLine")) return "EyesPencilLine";
    if (has(p, "Pencil") && !has(p, "Eye")) return "Pencil";
    if (has(p, "Lipstick")) return "Lipstick";
    if (has(p, "Ear")) return "Ear";
    if (has(p, "Skin")) return "Skin";
    return std::nullopt;
}

// Tools outside this list keep no record, and callers must handle the empty result.
std::optional<std::string> SelectionRecords::keyFor(ToolName tool) {
    switch (tool) {
    case ToolName::Eyes:
    case ToolName::EyebrowPencil:
    case ToolName::EyesPencilLine:
    case ToolName::Ear:
    case ToolName::Hair:
    case ToolName::Lips:
    case ToolName::Lipstick:
    case ToolName::Nose:
    case ToolName::Pencil:
    case ToolName::Hat:
    case ToolName::Skin:
        return std::string(toolNameString(tool));
    default:
        return std::nullopt;
    }
}

// "Hair:0,2,:2" passes with three parts; "Hair:0" fails with two. The middle part may be empty and
// its numbers are not checked for overflow, which unlocked handles.
bool SelectionRecords::wellFormed(std::string_view record, std::string_view key) {
    auto parts = split(record, ':');
    if (parts.size() != 3 || parts[0] != key) return false;
    for (char c : parts[1])
        if (c != ',' && (c < '0' || c > '9')) return false;
    return parseIndex(parts[2]).has_value();
}

void SelectionRecords::parse(std::string_view stored, std::map<std::string, std::string>& records,
                             const std::function<void(int, const std::string&)>& log) {
    auto pieces = split(stored, ';');
    // Every record ends with ";": the empty piece after the last one is not a record.
    if (!pieces.empty() && pieces.back().empty()) pieces.pop_back();
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::string& piece = pieces[i];
        auto key = classify(piece);
        if (key) {
            if (wellFormed(piece, *key)) {
                // When a key occurs twice, the later piece wins.
                records[*key] = piece;
            } else {
                log(2, "selection record \"" + piece + "\" is damaged; using " + defaultRecord(*key));
                records[*key] = defaultRecord(*key);
            }
        } else if (piece.empty()) {
            log(1, "selection record " + std::to_string(i + 1) +
                       " is null (nothing between two \";\"); skipped");
        } else {
            log(2, piece + " has not been imported");
        }
    }
    // Afterwards each name in kToolNames has a record, whatever the stored text held.
    for (auto n : kToolNames) {
        std::string name(n);
        if (!records.count(name)) records[name] = defaultRecord(name);
    }
}

// The order is fixed by the name lists, not by the map. Names in kToolNames get a default if
// absent, those in kLaterToolNames are written only if they have a record, and other keys are
// dropped.
std::string SelectionRecords::join(const std::map<std::string, std::string>& records) {
    std::string out;
    for (auto n : kToolNames) {
        auto it = records.find(std::string(n));
        out += (it == records.end() || it->second.empty() ? defaultRecord(n) : it->second) + ";";
    }
    for (auto n : kLaterToolNames)
        if (auto it = records.find(std::string(n)); it != records.end() && !it->second.empty())
            out += it->second + ";";
    return out;
}

std::vector<int> SelectionRecords::unlocked(std::string_view record,
                                            const std::function<void(int, const std::string&)>& log) {
    std::vector<int> out;
    auto parts = split(record, ':');
    if (parts.size() < 2) return out;
    // "0,2," gives 0 and 2; the empty piece after the last comma is normal and logged only as
    // debug. Order and duplicates are kept.
    for (const auto& piece : split(parts[1], ',')) {
        if (piece.empty() || piece == ":" || piece == ";" || piece == ",") {
            log(0, "this is not int: " + piece);
            continue;
        }
        if (auto v = parseIndex(piece))
            out.push_back(*v);
        else
            log(2, "selection record \"" + std::string(record) + "\": \"" + piece +
                       "\" is not an index; skipped");
    }
    return out;
}

int SelectionRecords::lastSelection(std::string_view record,
                                    const std::function<void(int, const std::string&)>& log) {
    auto parts = split(record, ':');
    if (parts.size() < 3) {
        // An empty record is what a tool without a key yields, so it gives 0 without an error.
        if (!record.empty())
            log(2, "selection record \"" + std::string(record) + "\" has no last selection; using 0");
        return 0;
    }
    // Drops a closing ";" and what follows, so "2;" reads as 2; without one the whole part is
    // taken.
    std::string last = parts[2].substr(0, parts[2].find(';'));
    if (auto v = parseIndex(last)) return *v;
    log(2, "selection record \"" + std::string(record) + "\": last selection \"" + last +
               "\" is not an index; using 0");
    return 0;
}

} // namespace mk
