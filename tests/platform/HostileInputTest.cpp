// Damaged and malicious input for every reader of outside data: each case gives a clear error that
// names the file (or source) and the field, and the reader's caller goes on.
#include "content/CharaterDataHolder.h"
#include "platform/engine/BoundedFile.h"
#include "platform/engine/Driver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/JsonReader.h"
#include "platform/net/SocketIoPacket.h"
#include "platform/storage/Log.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/Settings.h"
#include "sdk/ads/AdsConfig.h"
#include "sdk/ads/TarvikAdsSdk.h"
#include "sdk/core/TarvikConfig.h"
#include "sdk/core/TarvikSdk.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <fstream>
#include <sstream>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace mk;
using json = nlohmann::json;

namespace {

// Puts inner at the bottom of depth arrays, so nested(3) is "[[[1]]]". The parser under test
// accepts 128 levels and refuses the next one, and since each level here is one character, the
// bracket that breaks the limit stands at column 129.
std::string nested(size_t depth, const std::string& inner = "1") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

// The object counterpart of nested(): each level is the five characters {"a": and so level 129
// opens at column 128 * 5 + 1 = 641, the column that the error is expected to give.
std::string nestedObjects(size_t depth) {
    std::string s;
    for (size_t i = 0; i < depth; ++i)
        s += "{\"a\":";
    s += "1";
    s += std::string(depth, '}');
    return s;
}

// Gives each test an empty folder of its own and a view of just the log lines written since mark.
// The process id and the test name are both in the folder name, so test processes running side by
// side don't share files.
class TempDir : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setStderr(false);
        dir = fs::temp_directory_path() /
              ("mk-hostile-" + std::to_string(::getpid()) + "-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // A killed run may have left a folder under the same process id and test name; stale files
        // in it would be read as this test's input.
        fs::remove_all(dir);
        fs::create_directories(dir);
        // Taken last, so that logText() leaves out whatever was logged before the test body.
        mark = Log::lastNumber();
    }
    void TearDown() override {
        fs::remove_all(dir);
        Log::setStderr(true);
    }
    // Returns the full path, which the tests then look for in the error text. The parent folder
    // must exist already: tests that write into "Prefabs/" or "Scenes/" create it first.
    fs::path write(const std::string& name, const std::string& text) {
        fs::path f = dir / name;
        // Binary mode keeps the bytes and the size exactly as given, which the size limit and
        // column checks rely on. The stream is a temporary, so the file is flushed and closed
        // before the path is returned.
        std::ofstream(f, std::ios::binary) << text;
        return f;
    }
    // Joins the lines numbered after mark. Tests that loop over cases move mark forward in each
    // round, otherwise a message from an earlier case could satisfy a later check.
    std::string logText() const {
        std::string all;
        for (auto& l : Log::since(mark))
            all += l.text + "\n";
        return all;
    }
    fs::path dir;
    int64_t mark = 0;
};

} // namespace

// Compares the whole error text, so position, field path and reason are all fixed. Lines and
// columns count from 1 and array indexes from 0: in the first case 1e400 starts at character 20
// and is the third element of b, hence "column 20, field a.b[2]". A field path stops after 16
// steps and ends in "...", which keeps the message short at 20,000 levels.
TEST(JsonReader, ErrorsSayWhereAndWhat) {
    struct Case {
        std::string text;
        std::string error; // JsonReadError::text()
    } cases[] = {
        {R"({"a": {"b": [1, 2, 1e400]}})", "line 1, column 20, field a.b[2]: number out of range (number "
                                           "overflow parsing '1e400')"},
        {"{\n  \"x\": -1e999\n}", "line 2, column 8, field x: number out of range (number overflow parsing "
                                  "'-1e999')"},
        {nested(129), "line 1, column 129, field [0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0]...: nested "
                      "deeper than 128 levels"},
        {nested(20000),
         "line 1, column 129, field [0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0]...: nested "
         "deeper than 128 levels"},
        {nestedObjects(5000), "line 1, column 641, field a.a.a.a.a.a.a.a.a.a.a.a.a.a.a.a...: nested deeper "
                              "than 128 levels"},
        {"{\"k\": \"\xff\"}", "line 1, column 8, field k: syntax error while parsing value - invalid string: "
                              "ill-formed UTF-8 byte"},
        {"", "line 1, column 1: syntax error while parsing value - unexpected end of input; expected '[', "
             "'{', or a literal"},
        {"[1] [2]", "line 1, column 5: syntax error while parsing value - unexpected '['; expected end of "
                    "input"},
    };
    for (const auto& c : cases) {
        // The deepest input is 40,001 characters long, so only its start goes into the failure
        // trace.
        SCOPED_TRACE(c.text.substr(0, 60));
        JsonReadError error;
        EXPECT_FALSE(JsonReader::parse(c.text, error));
        EXPECT_EQ(error.text(), c.error);
    }
    // At the limit, and numbers that only lose precision, are fine.
    JsonReadError error;
    // 128 levels is the last accepted depth, one less than the refused nested(129) above, so the
    // two together pin the limit exactly.
    auto deepest = JsonReader::parse(nested(128), error);
    ASSERT_TRUE(deepest) << error.text();
    auto numbers = JsonReader::parse("[1e-400, 123456789012345678901234567890, -9223372036854775808]", error);
    ASSERT_TRUE(numbers) << error.text();
    // Too small for a double is not an error: 1e-400 becomes 0, whereas 1e400 is refused.
    EXPECT_EQ((*numbers)[0].get<double>(), 0.0);
    // Thirty digits don't fit 64 bits, so the value is kept as a rounded double. The next element
    // is the lowest 64-bit integer and must stay exact.
    EXPECT_TRUE((*numbers)[1].is_number_float());
    EXPECT_EQ((*numbers)[2].get<int64_t>(), INT64_MIN);
    auto same = JsonReader::parse(R"({"a": [1, {"b": null}], "a": "last wins", "s": "\u00e9"})", error);
    ASSERT_TRUE(same);
    EXPECT_EQ(*same, json::parse(R"({"a": "last wins", "s": "é"})"));
}

// jsonNumber gives an empty optional whenever the value can't be held by the requested type; it
// neither wraps nor clamps. The same element is read as several types to show that the decision
// depends on the type: 4294967296 is 2^32, too big for int32_t, fine for int64_t, and exact as a
// float because it is a power of two.
TEST(JsonReader, NumbersFitTheirTypeOrAreRefused) {
    json values = json::parse(R"([3, -3, 2.5, 4294967296, 1e300, -1e300, 3.4e38, true, "7", 1.0])");
    EXPECT_EQ(jsonNumber<int>(values[0]), 3);
    EXPECT_EQ(jsonNumber<unsigned>(values[1]), std::nullopt);
    EXPECT_EQ(jsonNumber<int>(values[2]), std::nullopt); // no fraction in an integer
    EXPECT_EQ(jsonNumber<int32_t>(values[3]), std::nullopt);
    EXPECT_EQ(jsonNumber<int64_t>(values[3]), 4294967296);
    EXPECT_EQ(jsonNumber<float>(values[4]), std::nullopt);
    EXPECT_EQ(jsonNumber<float>(values[5]), std::nullopt);
    EXPECT_EQ(jsonNumber<double>(values[4]), 1e300);
    // 3.4e38 lies just under the largest float, about 3.4028e38, so it is rounded to the nearest
    // float and accepted, while 1e300 above is refused.
    EXPECT_EQ(jsonNumber<float>(values[6]), 3.4e38f);
    // There is no conversion between kinds: true isn't read as 1, nor the string "7" as 7.
    EXPECT_EQ(jsonNumber<int>(values[7]), std::nullopt);
    EXPECT_EQ(jsonNumber<int>(values[8]), std::nullopt);
    // 1.0 is stored as a floating-point value, and an integer read refuses it even though it has
    // no fraction.
    EXPECT_EQ(jsonNumber<int>(values[9]), std::nullopt);
    EXPECT_EQ(jsonNumber<float>(values[3]), 4294967296.0f);
}

// An unusable file leaves a Settings object that still answers with the caller's defaults, says
// why in problem(), logs the same reason after the path and refuses to save. In the nested case
// two objects already take two levels, so the 127th bracket is level 129: the brackets begin at
// column 29 and 29 + 126 = 155.
TEST_F(TempDir, SettingsFileThatCannotBeUsedMeansDefaults) {
    struct Case {
        std::string text;
        std::string problem;
    } cases[] = {
        {R"({"ads": {"simulator": {"loadTime": 1e400}}})",
         "malformed JSON at line 1, column 36, field ads.simulator.loadTime: number out of range"},
        {"{\"remoteConfig\": {\"values\": " + nested(5000) + "}}",
         "malformed JSON at line 1, column 155, field remoteConfig.values[0][0][0][0][0][0][0][0][0][0][0][0]"
         "[0][0]...: nested deeper than 128 levels"},
        {"{\"storeUrl\": \"\xc3\x28\"}", "malformed JSON at line 1, column 16, field storeUrl: syntax error"},
        {std::string(kMaxSettingsBytes + 1, ' '), "is 1048577 bytes, more than the limit of 1048576 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        fs::path file = write("settings.json", c.text);
        // Moved for each case because the same file name is reused and its messages would
        // otherwise mix.
        mark = Log::lastNumber();
        Settings s(file);
        EXPECT_TRUE(s.broken());
        // rfind(text, 0) == 0 means "starts with"; the expected text is only the beginning, since
        // the parser's own explanation may follow it. The oversized file is all spaces, which
        // isn't JSON either, yet the size is what gets reported: it is checked before the parsing.
        EXPECT_EQ(s.problem().rfind(c.problem, 0), 0u) << s.problem();
        // Asks for the very key whose number broke the first file: the default comes back, not
        // infinity or a partly read value.
        EXPECT_EQ(s.get<double>("ads.simulator.loadTime", 1.0), 1.0);
        EXPECT_NE(logText().find("Settings: " + file.string() + " " + c.problem), std::string::npos)
            << logText();
        EXPECT_FALSE(s.save()); // a file that could not be read is never overwritten
    }
    // A number that fits a double but not the type asked for: that key's default, with a warning.
    Settings s(write("ok.json", R"({"seconds": 1e300, "count": 1e10, "frac": 2.5})"));
    EXPECT_FALSE(s.broken());
    // The range is checked when a value is read, against the type asked for, so a single key can
    // fail as float and succeed as double on the next line. The file as a whole stays usable.
    EXPECT_EQ(s.get<float>("seconds", 5.0f), 5.0f);
    EXPECT_EQ(s.get<double>("seconds", 5.0), 1e300);
    // 1e10 is above the int limit of 2147483647 and 2.5 has a fraction; both give the default
    // instead of a truncated number.
    EXPECT_EQ(s.get<int>("count", 3), 3);
    EXPECT_EQ(s.get<int>("frac", 3), 3);
    EXPECT_NE(logText().find("'seconds' should be a number in range"), std::string::npos);
}

// Here the field comes before the reason, and the position appears only when the text itself can't
// be parsed. 1e10 parses, but a number written with an exponent is stored as floating point, so
// the id is refused for its type, not its range. In the nested case the outer object takes one
// level and the brackets begin at column 24, so the 128th of them, at 24 + 127 = 151, is one level
// too deep.
TEST_F(TempDir, ContentDocumentsNameFileAndField) {
    struct Case {
        std::string catalogue;
        std::string message; // after "<file>: "
    } cases[] = {
        {R"({"listCharacterDatas": [{"name": "A", "id": 1e400}]})",
         "listCharacterDatas[0].id: malformed JSON at line 1, column 45: number out of range"},
        {R"({"listCharacterDatas": [{"name": "A", "id": 1e10}]})",
         "listCharacterDatas[0].id: must be an integer, not number"},
        {"{\"listCharacterDatas\": " + nested(3000) + "}",
         "listCharacterDatas[0][0][0][0][0][0][0][0][0][0][0][0][0][0][0]...: malformed JSON at line 1, "
         "column 151: nested deeper than 128 levels"},
        {std::string(kMaxDocumentBytes + 1, ' '), "is 16777217 bytes, more than the limit of 16777216 bytes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        fs::path file = write("Levels.json", c.catalogue);
        mark = Log::lastNumber();
        // A refused catalogue is an empty optional, so the caller must look at the result; the
        // reason is only in the log.
        EXPECT_FALSE(CharaterDataHolder::load(file.string()).has_value());
        EXPECT_NE(logText().find(file.string() + ": " + c.message), std::string::npos) << logText();
    }
}

// The leading "2" is the packet type, and columns count from the character after it: in 2["ev",
// 1e400] the number is at column 8 of the payload. In the object case the array and the first
// object use two levels, so the 127th nested object is the one refused, at 14 + 126 * 5 = 644.
TEST(HostileInput, SocketIoFramesFromAHostileServer) {
    struct Case {
        std::string data;
        std::string error;
    } cases[] = {
        {"2" + nested(20000, "\"ev\""),
         "Socket.IO packet payload is not valid JSON: line 1, column 129, field "
         "[0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0]...: nested deeper "
         "than 128 levels"},
        {"2[\"ev\", {\"a\": " + nestedObjects(200) + "}]",
         "Socket.IO packet payload is not valid JSON: line 1, column 644, field [1].a.a.a.a.a.a.a.a.a.a.a.a.a"
         ".a.a...: nested deeper than 128 levels"},
        {"2[\"ev\", 1e400]",
         "Socket.IO packet payload is not valid JSON: line 1, column 8, field [1]: number "
         "out of range (number overflow parsing '1e400')"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        std::string error;
        EXPECT_FALSE(SocketIoPacket::decode(c.data, &error));
        EXPECT_EQ(error, c.error);
    }
    std::string error;
    // 1e400 stops the JSON parser, so this error has a position. The 2.5e9 in the next packet is
    // valid JSON and fails only as a ping interval, so its error names the field alone.
    EXPECT_FALSE(SocketIoPacket::parseOpen(R"({"sid":"s","pingInterval":1e400,"pingTimeout":1})", &error));
    EXPECT_EQ(error.rfind("open packet is not valid JSON: line 1, column 27, field pingInterval", 0), 0u)
        << error;
    EXPECT_FALSE(SocketIoPacket::parseOpen(R"({"sid":"s","pingInterval":2.5e9,"pingTimeout":1})", &error));
    EXPECT_EQ(error, "open packet has no valid \"pingInterval\"");
    auto open = SocketIoPacket::parseOpen(R"({"sid":"s","pingInterval":1,"pingTimeout":1,"maxPayload":1e20})",
                                          &error);
    ASSERT_TRUE(open);
    // maxPayload is treated more leniently than the ping times: a value that can't be used reads
    // as 0 and the packet is still accepted.
    EXPECT_EQ(open->maxPayload, 0);
}

// The first two cases are numbers a double can hold but a float can't (the largest is about
// 3.4e38), so they parse and are refused by field, with the index for a list element. 1e999
// doesn't fit a double either, so it is already refused by the parser, with line and column.
TEST(HostileInput, RemoteAdTimingOutOfRange) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {R"({"timeStartToShowBanner": 1e39})", "\"timeStartToShowBanner\" must be a number in range"},
        {R"({"listTimeBetweenShowInterstitial": [1, -1e300]})",
         "\"listTimeBetweenShowInterstitial\"[1] must be a number in range"},
        {R"({"timeStartToShowBanner": 1e999})",
         "not valid JSON: line 1, column 27, field timeStartToShowBanner: number out of range (number "
         "overflow parsing '1e999')"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(Tarvik::AdsConfig::FromJson(c.text, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(HostileInput, ConfigurationResourceReadsEveryLineOnce) {
    // 30,000 lines of names that no field has, then real ones: all read, the last line wins nothing
    // twice. A duplicate still ends the read, keeping the lines before it.
    std::string text;
    // The numbering keeps the 30,000 names distinct. Repeating one name could trigger the
    // duplicate rule and end the read before the real fields.
    for (int i = 0; i < 30000; ++i)
        text += "unknown" + std::to_string(i) + " = x\n";
    // Traced: maxSdkKey becomes "key", admobAppId becomes "app", the second maxSdkKey is the
    // duplicate that ends the read, and so adjustAppToken is never reached and stays empty.
    text += "maxSdkKey = key\nadmobAppId = app\nmaxSdkKey = again\nadjustAppToken = late\n";
    Log::setStderr(false);
    Tarvik::TarvikConfig::Load(text);
    Log::setStderr(true);
    EXPECT_EQ(Tarvik::TarvikConfig::CONFIG.maxSdkKey, "key");
    EXPECT_EQ(Tarvik::TarvikConfig::CONFIG.admobAppId, "app");
    EXPECT_EQ(Tarvik::TarvikConfig::CONFIG.adjustAppToken, "");
    // Load writes into one static object shared by the whole process, so it is put back to its
    // defaults for the tests that follow.
    Tarvik::TarvikConfig::CONFIG = Tarvik::TarvikConfig{};
}

// Sends out-of-range commands to a started driver and expects an error reply for each, then shows
// that the limits themselves are accepted and that the driver still works. No case may change
// state, since they all share one engine and one driver.
TEST(HostileInput, DriverBoundsItsCommandsAndAlwaysAnswers) {
    Log::setStderr(false);
    // Commands that touch preferences go through the current store; an in-memory one keeps this
    // test off the disk.
    PrefStore::setCurrent(std::make_unique<PrefStore>());
    Engine engine;
    engine.registerScene("Empty", [](Engine&) {});
    Driver driver(engine, "Empty");
    // Asserted, not just expected: the cases below are meant for a driver whose scene is running.
    ASSERT_EQ(driver.handleLine(R"({"cmd":"start"})")["ok"], true);
    // Counts and durations are tried one past the limit (36001, 601, 61) and far past it. 1e30 and
    // 3e9 would fit a float, yet are refused as coordinates, so the bound there is tighter than
    // the type. The nested log command spends one level on its object, with brackets from column
    // 23, so the error is at 23 + 127 = 150.
    struct Case {
        std::string line;
        std::string error;
    } cases[] = {
        {R"({"cmd":"frames","n":36001})", "missing field \"n\" (a count of frames, 0 to 36000)"},
        {R"({"cmd":"frames","n":1e10})", "missing field \"n\" (a count of frames, 0 to 36000)"},
        {R"({"cmd":"wait","seconds":601})", "missing field \"seconds\" (0 to 600)"},
        {R"({"cmd":"wait","seconds":1e300})", "missing field \"seconds\" (0 to 600)"},
        {R"({"cmd":"wait","seconds":1e400})",
         "not a JSON line: line 1, column 25, field seconds: number out of "
         "range (number overflow parsing '1e400')"},
        {R"({"cmd":"drag","path":[[0,0]],"seconds":61})", "field \"seconds\" must be 0 to 60"},
        {R"({"cmd":"drag","path":[[0,1e30]]})", "every point of \"path\" must be [x, y]"},
        {R"({"cmd":"pixel","screen":[3e9,0]})", "field \"screen\" must be [x, y]"},
        {R"({"cmd":"load","scene":"NoSuchScene"})", "scene \"NoSuchScene\" did not load: not found"},
        {R"({"cmd":"start","scene":"NoSuchScene"})", "scene \"NoSuchScene\" did not load: not found"},
        {R"({"cmd":"prefs.set","key":"k","type":"int","value":4294967296})",
         "field \"value\" does not fit a 32-bit int"},
        {R"({"cmd":"prefs.set","key":"k","type":"int","value":2.5})", "field \"value\" must be an integer"},
        {R"({"cmd":"prefs.set","key":"k","type":"float","value":1e39})",
         "field \"value\" does not fit a float"},
        {R"({"cmd":"log","params":)" + nested(5000) + "}",
         "not a JSON line: line 1, column 150, field params[0][0][0][0][0][0][0][0][0][0][0][0][0][0][0]...: "
         "nested deeper than 128 levels"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.substr(0, 80));
        // Compares the whole reply, so an extra member beside "ok" and "error" fails too.
        EXPECT_EQ(driver.handleLine(c.line), (json{{"ok", false}, {"error", c.error}}));
    }
    // Three refused prefs.set commands named this key; none may have stored anything, not even a
    // truncated value.
    EXPECT_EQ(driver.handleLine(R"({"cmd":"prefs.get","key":"k"})")["exists"], false);
    // Both limits are inclusive: 36000 frames and 600 seconds still run.
    EXPECT_EQ(driver.handleLine(R"({"cmd":"frames","n":36000})")["ok"], true);
    EXPECT_EQ(driver.handleLine(R"({"cmd":"wait","seconds":600})")["ok"], true);

    // A log line holding bytes that are not UTF-8 is answered with replacement characters.
    Log::error("bad bytes: \xff\xfe end");
    // Asks for the lines after the last number minus one, which takes in the bad line just logged.
    // The second command is there to show that the loop survives answering the first.
    std::istringstream in(R"({"cmd":"log","since":)" + std::to_string(Log::lastNumber() - 1) + "}\n" +
                          R"({"cmd":"state"})" + "\n");
    std::ostringstream out;
    driver.run(in, out);
    std::string answers = out.str();
    // Each of the two bad bytes is replaced on its own by U+FFFD, which is EF BF BD in UTF-8, so
    // two replacements are expected and the text around them is kept.
    EXPECT_NE(answers.find("bad bytes: \xef\xbf\xbd\xef\xbf\xbd end"), std::string::npos) << answers;
    EXPECT_NE(answers.find("\n{"), std::string::npos) << answers; // the next command is answered too
    // Undoes the two process-wide settings made at the start, so later tests don't inherit this
    // store or a silent log.
    PrefStore::setCurrent(nullptr);
    Log::setStderr(true);
}

// Covers two separate depth limits: 128 levels of JSON in the file reader, and 64 levels of
// objects when a template is built into the scene.
TEST_F(TempDir, TemplatesNestedTooDeepAreRefusedWithTheirFile) {
    Engine engine;
    // 3,000 nodes deep on disk: the reader refuses the file before anything walks it.
    std::string deep;
    // Each node opens an object and an array in 24 characters. After 64 nodes all 128 levels are
    // used, so the brace of the 65th, at column 64 * 24 + 1 = 1537, is the one refused.
    for (int i = 0; i < 3000; ++i)
        deep += R"({"name":"n","children":[)";
    deep += "{}";
    for (int i = 0; i < 3000; ++i)
        deep += "]}";
    fs::create_directories(dir / "Prefabs");
    write("Prefabs/Deep.json", deep);
    engine.resources().setRoot(dir);
    // The caller gets a null template and must check for it; what went wrong is only in the log.
    EXPECT_EQ(engine.resources().templ("Prefabs/Deep"), nullptr);
    EXPECT_NE(
        logText().find((dir / "Prefabs/Deep.json").string() +
                       ": not valid JSON: line 1, column 1537, field children[0].children[0].children[0]"),
        std::string::npos)
        << logText();

    // Built in code past the builder's own bound: an error naming the node, nothing left behind.
    TemplateAsset templ;
    // This template comes from no file, so the path set here is what the error uses to name it.
    templ.path = "Prefabs/Chain";
    json* node = &templ.doc;
    for (int i = 0; i < 70; ++i) {
        (*node)["name"] = "n" + std::to_string(i);
        (*node)["children"] = json::array({json::object()});
        // Steps into the child just added. The pointer stays valid because a parent isn't changed
        // again once the loop has gone below it. The result is n0 to n69 with an empty object at
        // the end.
        node = &(*node)["children"][0];
    }
    size_t before = engine.sceneRoots().size();
    mark = Log::lastNumber();
    EXPECT_EQ(engine.instantiate(templ), nullptr);
    std::string chain = "root";
    // The root plus 64 child steps is the 65th object on the path, the first past the limit of 64,
    // and the error must name exactly that one.
    for (int i = 0; i < 64; ++i)
        chain += ".children[0]";
    EXPECT_NE(logText().find("Prefabs/Chain: " + chain + ": objects nested deeper than 64 levels"),
              std::string::npos)
        << logText();
    // The roots are counted after a full frame, so a partly built object that turns up or lingers
    // during the frame would show as a higher count.
    engine.frame(1.0 / 60);
    EXPECT_EQ(engine.sceneRoots().size(), before);
}

TEST(HostileInput, StoredFirstOpenTimeAnywhereInRange) {
    // The stored first-open time is any 64-bit number: the elapsed time is clamped, never overflowing
    // (the sanitizer build checks that), and a time in the future counts as just now.
    const int64_t saved = Tarvik::TarvikSdk::timeFirstOpen;
    // The cast on -1 is needed: the list is deduced from its elements, and a plain int among
    // 64-bit values wouldn't compile. Subtracting INT64_MIN from a positive current time is the
    // case that would overflow without a clamp.
    for (int64_t stored : {INT64_MIN, INT64_MIN + 1, int64_t(-1), INT64_MAX}) {
        SCOPED_TRACE(stored);
        Tarvik::TarvikSdk::timeFirstOpen = stored;
        double elapsed = Tarvik::TarvikAdsSdk::ElapsedSinceFirstOpen();
        EXPECT_GE(elapsed, 0.0);
        if (stored == INT64_MAX) {
            EXPECT_EQ(elapsed, 0.0);
        } else if (stored < 0) {
            // A stored time before zero makes the elapsed time at least the clock's own value, so
            // even -1 must give more than 1e9.
            EXPECT_GT(elapsed, 1e9);
        }
    }
    // The stored time is static and shared with other tests, so the value found at the start is
    // put back.
    Tarvik::TarvikSdk::timeFirstOpen = saved;
}

// One case for each way a scene can fail: the parser refuses the number (with line and column),
// the number parses but is too large for a position, or the value has the wrong type. One engine
// runs all three, so each load also follows an earlier failed one.
TEST_F(TempDir, BrokenSceneDocumentsNameFileAndFieldAndTheGameGoesOn) {
    struct Case {
        const char* scene;
        const char* text;
        const char* error; // after "<file>: "
    } cases[] = {
        {"Huge", R"({"roots": [{"name": "A", "position": [1e400, 0, 0]}]})",
         "not valid JSON: line 1, column 39, field roots[0].position[0]: number out of range"},
        {"Wide", R"({"roots": [{"name": "A", "position": [1e300, 0, 0]}]})",
         "roots[0].position: number out of range"},
        {"Bad", R"({"roots": [{"name": "A", "rect": {"size": [1, 2], "stretch": 3}}]})",
         "roots[0].rect.stretch: expected true or false"},
    };
    fs::create_directories(dir / "Scenes");
    Engine engine;
    engine.resources().setRoot(dir);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene);
        write(std::string("Scenes/") + c.scene + ".json", c.text);
        mark = Log::lastNumber();
        engine.loadScene(c.scene);
        engine.frame(1.0 / 60);
        EXPECT_FALSE(engine.sceneLoadError().empty());
        // "not found" would mean that the file was never opened, and the case would then prove
        // nothing about its contents.
        EXPECT_NE(engine.sceneLoadError(), "not found");
        // Nothing of a refused scene may remain, even though the "Bad" document has a usable root
        // name before the faulty field.
        EXPECT_TRUE(engine.sceneRoots().empty());
        EXPECT_NE(logText().find((dir / "Scenes").string() + "/" + c.scene + ".json: " + c.error),
                  std::string::npos)
            << logText();
        engine.frame(1.0 / 60); // and the game goes on
    }
}
