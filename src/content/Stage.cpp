/*
 * Converts a stage to and from JSON and prepares its steps for use, delegating the per-step work
 * to Step. Loading does not normalize; that is a separate call.
 */
#include "content/Stage.h"

#include "content/ContentReader.h"

namespace mk {

void Stage::normalize(const SpriteExists& exists) {
    int32_t counter = 0;
    for (Step& step : listSteps) {
        // Overwrites whatever idStep was loaded: steps stored as 5, 5, 9 become 0, 1, 2.
        step.idStep = counter;
        step.loadStepIcon(exists);
        step.normalizeTargets();
        ++counter;
    }
}

Stage Stage::fromJson(const nlohmann::json& value, const ContentReader& reader, const std::string& path) {
    reader.expectObject(value, path, {"idStage", "listSteps"});
    Stage stage;
    stage.idStage = reader.readInt(value, path, "idStage", 0);
    const nlohmann::json& steps = reader.array(value, path, "listSteps");
    // Built once for all steps; with path "listStages[1]" the first step's path is
    // "listStages[1].listSteps[0]".
    const std::string listPath = ContentReader::member(path, "listSteps");
    for (size_t i = 0; i < steps.size(); ++i)
        stage.listSteps.push_back(Step::fromJson(steps[i], reader, ContentReader::element(listPath, i)));
    return stage;
}

nlohmann::ordered_json Stage::toJson() const {
    nlohmann::ordered_json j;
    j["idStage"] = idStage;
    // Set explicitly so that a stage without steps writes an empty list, not null.
    j["listSteps"] = nlohmann::ordered_json::array();
    for (const Step& s : listSteps)
        j["listSteps"].push_back(s.toJson());
    return j;
}

} // namespace mk
