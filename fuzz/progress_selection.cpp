// The stored per-level strings: the selection records ("name:unlocked:last;" x 10) and the progress
// ("stage_step"), clamped to a small level.
#include "FuzzInput.h"
#include "content/CharacterData.h"
#include "level/DataManager.h"
#include "level/SelectionRecords.h"

// Runs one fuzz input, as the same text, through two parsers: the selection records first, then
// the progress. The records are parsed, read one by one, and joined and parsed again. Progress is
// clamped only when the text parses as one.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLog quietLog;
    using mk::SelectionRecords;
    std::string_view stored = fuzz::text(data, size);
    auto quiet = [](int, const std::string&) {};
    std::map<std::string, std::string> records;
    SelectionRecords::parse(stored, records, quiet);
    // Checked for empty and malformed input too, so parse has to supply the tools the text leaves
    // out.
    fuzz::check(records.size() >= SelectionRecords::kToolNames.size(), "every tool has a record");
    for (const auto& [key, record] : records) {
        for (int index : SelectionRecords::unlocked(record, quiet))
            fuzz::check(index >= 0, "unlocked indices are not negative");
        fuzz::check(SelectionRecords::lastSelection(record, quiet) >= 0, "last selection is not negative");
    }
    // What is joined parses back to the same records.
    std::string joined = SelectionRecords::join(records);
    std::map<std::string, std::string> again;
    SelectionRecords::parse(joined, again, quiet);
    // Compares the two joined strings, not the input, which may be malformed and need not come
    // back unchanged.
    fuzz::check(SelectionRecords::join(again) == joined, "selection string round trip");
    (void)SelectionRecords::classify(stored);

    if (auto progress = mk::DataManager::parseProgress(std::string(stored))) {
        fuzz::check(progress->first >= 1 && progress->second >= 1, "progress starts at 1_1");
        // Built once and shared by later inputs: stages of 2, 0 and 4 steps, so clamping also
        // meets a stage without steps.
        static const mk::CharacterData level = [] {
            mk::CharacterData c;
            c.listStages.resize(3);
            c.listStages[0].listSteps.resize(2);
            c.listStages[2].listSteps.resize(4);
            return c;
        }();
        auto [stage, step] = mk::DataManager::clampProgress(*progress, level);
        // 4 is the longest stage's step count, not a limit for each stage.
        fuzz::check(stage >= 1 && stage <= 3 && step >= 1 && step <= 4, "progress clamped into the level");
    }
    return 0;
}
