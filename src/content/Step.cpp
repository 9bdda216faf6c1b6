/*
 * Loads, saves and normalizes one step. fromJson rejects unknown fields and then fills the members
 * through the reader, and toJson writes the same set of fields back with enumerations as names.
 * Between the two, loadStepIcon derives the icon path from the tool, and normalizeTargets folds
 * the authored references into the list of target names.
 */
#include "content/Step.h"

#include "content/ContentPaths.h"
#include "content/ContentReader.h"

namespace mk {

void Step::loadStepIcon(const SpriteExists& exists) {
    std::string path = ContentPaths::stepIcon(toolNameString(toolName));
    // Replaces any icon read from the document. Without an exists function the path is kept
    // unchecked; the condition runs before the move, so exists sees the full path.
    stepIcon = (!exists || exists(path)) ? std::move(path) : std::string();
}

void Step::normalizeTargets() {
    for (const std::string& reference : listTargets) {
        // New names go after those already present: names ["Nose"] with references ["Head/Hair_L",
        // ""] end as ["Nose", "Hair_L"].
        if (!reference.empty()) listTargetsName.push_back(objectName(reference));
    }
    // Emptying the list makes a second call harmless; otherwise each run would append the same
    // names again.
    listTargets.clear();
}

std::string Step::objectName(std::string_view reference) {
    size_t slash = reference.rfind('/');
    // For "Head/Hair_L" the last slash is at 4, so the name starts at 5. A reference without a
    // slash is already a name and is returned whole.
    return std::string(slash == std::string_view::npos ? reference : reference.substr(slash + 1));
}

Step Step::fromJson(const nlohmann::json& value, const ContentReader& reader, const std::string& path) {
    // This list must match the fields read below and those toJson writes; a field missing here
    // would make saved steps fail to load.
    reader.expectObject(value, path,
                        {"idStep", "toolName", "zoomType", "eyeBehavior", "progressBarType",
                         "progressTargetType", "progressTitleTxt", "stepIcon", "listTargetsName",
                         "listTargets", "selectionType", "dragItem", "drawItem", "drawNoScratchItem"});
    Step s;
    s.idStep = reader.readInt(value, path, "idStep", 0);
    // The default passed in is the member's own initial value, so defaults for absent enumeration
    // fields are set only in the class definition.
    s.toolName = reader.readEnum(value, path, "toolName", s.toolName);
    s.zoomType = reader.readEnum(value, path, "zoomType", s.zoomType);
    s.eyeBehavior = reader.readEnum(value, path, "eyeBehavior", s.eyeBehavior);
    s.progressBarType = reader.readEnum(value, path, "progressBarType", s.progressBarType);
    s.progressTargetType = reader.readEnum(value, path, "progressTargetType", s.progressTargetType);
    s.progressTitleTxt = reader.readString(value, path, "progressTitleTxt");
    s.stepIcon = reader.readString(value, path, "stepIcon");
    s.listTargetsName = reader.readStrings(value, path, "listTargetsName", false);
    // Null is accepted here but not in listTargetsName, since only references may be empty
    // entries.
    s.listTargets = reader.readStrings(value, path, "listTargets", true);
    s.selectionType = reader.readEnum(value, path, "selectionType", s.selectionType);
    s.dragItem = reader.readEnum(value, path, "dragItem", s.dragItem);
    s.drawItem = reader.readEnum(value, path, "drawItem", s.drawItem);
    s.drawNoScratchItem = reader.readEnum(value, path, "drawNoScratchItem", s.drawNoScratchItem);
    return s;
}

nlohmann::ordered_json Step::toJson() const {
    // The ordered type keeps insertion order, so the order of these assignments is the order in
    // the output.
    nlohmann::ordered_json j;
    j["idStep"] = idStep;
    j["toolName"] = std::string(enumName(toolName));
    j["zoomType"] = std::string(enumName(zoomType));
    j["eyeBehavior"] = std::string(enumName(eyeBehavior));
    j["progressBarType"] = std::string(enumName(progressBarType));
    j["progressTargetType"] = std::string(enumName(progressTargetType));
    j["progressTitleTxt"] = progressTitleTxt;
    j["stepIcon"] = stepIcon;
    j["listTargetsName"] = listTargetsName;
    nlohmann::ordered_json targets = nlohmann::ordered_json::array();
    // Empty entries are written as null, which fromJson reads back as empty strings, so the list
    // keeps its length and positions.
    for (const std::string& t : listTargets)
        targets.push_back(t.empty() ? nlohmann::ordered_json() : nlohmann::ordered_json(t));
    j["listTargets"] = targets;
    j["selectionType"] = std::string(enumName(selectionType));
    j["dragItem"] = std::string(enumName(dragItem));
    j["drawItem"] = std::string(enumName(drawItem));
    j["drawNoScratchItem"] = std::string(enumName(drawNoScratchItem));
    return j;
}

} // namespace mk
