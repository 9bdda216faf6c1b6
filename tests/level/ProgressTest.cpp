/*
 * Checks how a saved position such as "2_3", stage then step, is read from text and then fitted to
 * a level's content. The two halves are separate static calls: parseProgress() yields nothing for
 * malformed text, and clampProgress() pulls a pair back inside the level. Both count from 1.
 */
#include "content/CharacterData.h"
#include "level/DataManager.h"

#include <gtest/gtest.h>

using mk::DataManager;

namespace {

TEST(Progress, ParsesOnlyStageUnderscoreStep) {
    struct Case {
        const char* text;
        // Stage 0 can mark a rejected case because it is never a valid stage: "0_1" is itself
        // refused.
        int stage, step; // 0 = rejected
    } cases[] = {
        {"1_1", 1, 1}, {"2_3", 2, 3},  {"10_12", 10, 12}, {"02_3", 2, 3}, {"", 0, 0},
        {"3", 0, 0},   {"a_b", 0, 0},  {"1_", 0, 0},      {"_1", 0, 0},   {"0_1", 0, 0},
        {"1_0", 0, 0}, {"-1_2", 0, 0}, {"1_2_3", 0, 0},   {" 1_2", 0, 0}, {"99999999999_1", 0, 0},
    };
    for (const auto& c : cases) {
        auto p = DataManager::parseProgress(c.text);
        if (c.stage == 0) {
            EXPECT_FALSE(p) << c.text;
        } else {
            ASSERT_TRUE(p) << c.text;
            EXPECT_EQ(*p, (std::pair{c.stage, c.step})) << c.text;
        }
    }
}

TEST(Progress, PositionsBeyondTheContentAreClamped) {
    mk::CharacterData level;
    level.listStages.resize(2);
    level.listStages[0].listSteps.resize(4);
    level.listStages[1].listSteps.resize(3);
    struct Case {
        // A step too far stops at the last step of its own stage, so 1_9 becomes 1_4. A stage too
        // far goes to the very end, so 3_1 becomes 2_3 and not 2_1.
        int stage, step, wantStage, wantStep;
    } cases[] = {
        {1, 1, 1, 1}, {2, 3, 2, 3}, {1, 4, 1, 4}, {1, 9, 1, 4}, {2, 4, 2, 3}, {3, 1, 2, 3}, {9, 9, 2, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DataManager::clampProgress({c.stage, c.step}, level), (std::pair{c.wantStage, c.wantStep}))
            << c.stage << "_" << c.step;
    mk::CharacterData empty;
    EXPECT_EQ(DataManager::clampProgress({3, 2}, empty), (std::pair{1, 1}));
}

} // namespace
