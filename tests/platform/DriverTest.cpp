// The driver's command table: core commands and the game layers' commands answer through one table; a
// game command cannot replace a core one; unknown commands and throws are answered as errors.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/engine/Driver.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Log.h"

using namespace mk;
using nlohmann::json;

// Commands are added through static calls after the driver exists, and it answers them all the
// same, so the table is looked up when a line arrives and is shared by the class.
TEST(DriverCommands, CoreAndGameCommandsShareOneTable) {
    Log::setStderr(false);
    Engine engine;
    engine.registerScene("Empty", [](Engine&) {});
    Driver driver(engine, "Empty");

    Driver::addCommand("test.echo", [](const json& c) -> json { return {{"echo", c.value("v", 0)}}; });
    Driver::addCommand("test.throws", [](const json&) -> json { throw std::runtime_error("no luck"); });
    // Marks the place in the log before the refused command, so the search below cannot match an
    // older line.
    int64_t logBefore = Log::lastNumber();
    Driver::addCommand("state", [](const json&) -> json { return {{"replaced", true}}; });

    // The handler returns only "echo"; the driver adds "ok" to its answer.
    EXPECT_EQ(driver.handleLine(R"({"cmd":"test.echo","v":3})"), (json{{"echo", 3}, {"ok", true}}));
    json state = driver.handleLine(R"({"cmd":"state"})");
    EXPECT_FALSE(state.contains("replaced")) << state;
    EXPECT_EQ(state["frame"], 0);
    bool refused = false;
    for (auto& l : Log::since(logBefore))
        if (l.text.find("\"state\" is a core command") != std::string::npos) refused = true;
    EXPECT_TRUE(refused);

    EXPECT_EQ(driver.handleLine(R"({"cmd":"start"})")["scene"], "Empty");
    EXPECT_EQ(driver.handleLine(R"({"cmd":"frames","n":2})")["ok"], true);
    // Starting the scene accounts for one frame and the "frames" command for two.
    EXPECT_EQ(driver.handleLine(R"({"cmd":"state"})")["frame"], 3);

    struct Case {
        const char* line;
        const char* error;
    };
    // Each answer is compared as a whole, so it may hold nothing besides "ok" and "error". A
    // handler that throws is one of the cases: the exception becomes an answer and the driver goes
    // on with the next line.
    for (const Case& c :
         {Case{R"({"cmd":"nope"})", "unknown command \"nope\""},
          Case{R"({"cmd":"test.throws"})", "command failed: no luck"},
          Case{R"({"cmd":"frames","n":-1})", "missing field \"n\" (a count of frames, 0 to 36000)"},
          Case{R"({"nocmd":1})", "missing field \"cmd\""}, Case{"[1]", "a command is a JSON object"},
          Case{"{", "not a JSON line: line 1, column 2: syntax error while parsing object key - unexpected "
                    "end of input; expected string literal"}}) {
        json answer = driver.handleLine(c.line);
        EXPECT_EQ(answer, (json{{"ok", false}, {"error", c.error}})) << c.line;
    }
    // None of the failed lines may end the session; only the quit command does.
    EXPECT_FALSE(driver.quitRequested());
    EXPECT_EQ(driver.handleLine(R"({"cmd":"quit"})")["ok"], true);
    EXPECT_TRUE(driver.quitRequested());
    // The setting is shared by the whole process, so it is put back for the tests that run after
    // this one.
    Log::setStderr(true);
}
