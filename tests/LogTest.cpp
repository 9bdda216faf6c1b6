/*
 * Checks that log lines take consecutive numbers and that reading since a number returns only
 * later lines, oldest first, with their text and level.
 */
#include "platform/storage/Log.h"

#include <gtest/gtest.h>

TEST(Log, KeepsNumberedLinesForReaders) {
    mk::Log::setStderr(false);
    int64_t before = mk::Log::lastNumber();
    mk::Log::debug("one");
    mk::Log::error("two");
    auto lines = mk::Log::since(before);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].n, before + 1);
    EXPECT_EQ(lines[1].text, "two");
    EXPECT_EQ(lines[1].level, mk::LogLevel::Error);
    EXPECT_TRUE(mk::Log::since(before + 2).empty());
    mk::Log::setStderr(true);
}
