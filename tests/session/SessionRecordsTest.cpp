// Session records, the persisted state and the version number, without a server.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/net/Crypto.h"
#include "platform/storage/Log.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/Settings.h"
#include "sdk/session/CS.h"
#include "sdk/session/EncryptUtils.h"
#include "sdk/session/JsonFields.h"
#include "sdk/session/RemotePref.h"
#include "sdk/session/SC.h"
#include "sdk/session/ServerLogger.h"
#include "sdk/session/UserInfo.h"

using namespace mk;
using namespace mk::session;
using nlohmann::json;

namespace {

// Compared with EXPECT_STREQ, so it has to equal the thrown message character for character,
// spelling included.
const char* kVersionError = "Version Code format invalid. You murst use format: 1.1, 1.2, 1.3, ...";

// Gives each test its own empty PrefStore and Settings as the process-wide current ones.
// RemotePref::Instance() keeps its record between calls, so a test that wants the stored text read
// again calls Reset() first.
class SessionStateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setStderrLevel(LogLevel::Error);
        PrefStore::setCurrent(std::make_unique<PrefStore>());
        Settings::setCurrent(std::make_unique<Settings>());
        Settings::current().set(EncryptUtils::kKeySetting, "Ab3dE5gH9jK1mN2pQ4sT");
        // Without this, Instance() could return a record cached before the new store was
        // installed.
        RemotePref::Reset();
    }
    void TearDown() override {
        RemotePref::Reset();
        PrefStore::setCurrent(nullptr);
        Settings::setCurrent(nullptr);
        Log::setStderrLevel(LogLevel::Warning);
    }
    // Has to stay equal to the key SetUp puts into Settings: a record scrambled with another key
    // is reported as "does not decrypt".
    static std::string key() { return "Ab3dE5gH9jK1mN2pQ4sT"; }
    // The entry's name in the store is scrambled too. Tests can find it again because scramble
    // gives the same text for the same input.
    static std::string prefKey() { return Crypto::scramble(key(), "remote_pref"); }
    static std::vector<LogLine> errorsSince(int64_t n) {
        std::vector<LogLine> out;
        for (auto& l : Log::since(n))
            if (l.level == LogLevel::Error) out.push_back(l);
        return out;
    }
};

} // namespace

TEST(ServerLoggerVersion, ReadsTheMinorNumberAndAddsTheTestGroup) {
    // With abTest -1 the result is the minor number; otherwise it is minor * 1000 + group, so
    // "1.7" gives 7002 with group 2 and 7000 with group 0. A third part is accepted after major 1
    // but refused after 2 or 0. "1.3000000" with group 2 would need 3000000002, more than a 32-bit
    // int holds.
    struct Case {
        const char* text;
        int abTest;
        int expected; // -1: the version error
    } cases[] = {{"1.7", -1, 7},   {"1.7", 2, 7002},  {"1.7", 0, 7000},  {"2.5", -1, 5},
                 {"1.5.3", -1, 5}, {"2.5.3", -1, -1}, {"7", -1, -1},     {"", -1, -1},
                 {"1.x", -1, -1},  {"1.5.", 3, 5003}, {"0.5.1", -1, -1}, {"1.3000000", 2, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        if (c.expected >= 0) {
            EXPECT_EQ(ServerLogger::GetAppVersion(c.text, c.abTest), c.expected);
        } else {
            try {
                ServerLogger::GetAppVersion(c.text, c.abTest);
                ADD_FAILURE() << "no error";
            } catch (const VersionError& e) {
                EXPECT_STREQ(e.what(), kVersionError);
            }
        }
    }
}

TEST_F(SessionStateTest, InitConfiguresTheInstanceAndWithoutAnAddressTheClientStaysOff) {
    ServerLogger::Init(9, "1.7", 2); // no instance yet: only the log line
    Engine engine;
    int64_t start = Log::lastNumber();
    auto* logger = engine.createObject("Session")->addComponent<ServerLogger>();
    EXPECT_EQ(ServerLogger::Instance, logger);
    ServerLogger::Init(9, "1.7", 2);
    EXPECT_EQ(logger->appId, 9);
    EXPECT_EQ(logger->appVersion, 7002);
    EXPECT_THROW(ServerLogger::Init(11, "2.5.3", -1), VersionError);
    // The refused version throws after the new id is stored, so id 11 ends up beside the earlier
    // version, 7 * 1000 + 2.
    EXPECT_EQ(logger->appId, 11);
    EXPECT_EQ(logger->appVersion, 7002);

    // Several frames, so that a notice repeated per frame would be counted more than once below.
    for (int i = 0; i < 3; ++i)
        engine.frame(1.0 / 60);
    EXPECT_EQ(logger->SocketManager(), nullptr);
    int offLines = 0;
    for (auto& l : Log::since(start))
        offLines += l.text.find("the session client stays off") != std::string::npos;
    EXPECT_EQ(offLines, 1);
    // With no client, neither a logged event nor the loss of focus may leave anything in the
    // offline list.
    logger->Log("log_play", Tarvik::KeyValues{"levelName", "Mermaid"});
    engine.sendApplicationFocus(false);
    EXPECT_TRUE(logger->listEventLogOffline.empty());
    EXPECT_EQ(RemotePref::Instance().LaunchCount, 1); // launches are counted all the same
    EXPECT_NEAR(logger->sessionTime, 3.0 / 60, 1e-5);
}

TEST_F(SessionStateTest, ADamagedStoredRecordIsReportedOnceAndReplaced) {
    // Rows are ordered by how far loading gets: decrypting, parsing, the object check, then
    // reading the fields. The "not json" text lacks its closing brace. Each row carries
    // "secret-token", so the log check below has something to find if stored content leaks into
    // the message.
    struct Case {
        const char* what;
        std::string stored;
        const char* reason;
    } cases[] = {
        {"not base64", "%%% secret-token %%%", "does not decrypt"},
        {"other key", Crypto::scramble("zzzzzzzzzzzzzzzzzzzz", R"({"AccessToken":"secret-token"})"),
         "does not decrypt"},
        {"not json", Crypto::scramble(key(), R"({"AccessToken":"secret-token")"), "is not JSON"},
        {"not an object", Crypto::scramble(key(), R"(["secret-token"])"), "is not a JSON object"},
        {"wrong type", Crypto::scramble(key(), R"({"AccessToken":"secret-token","LaunchCount":"x"})"),
         "does not read (remote_pref.LaunchCount: expected an integer)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RemotePref::Reset();
        PrefStore::current().setString(prefKey(), c.stored);
        int64_t start = Log::lastNumber();
        EXPECT_EQ(RemotePref::Instance().LaunchCount, 0);
        // In the last row AccessToken itself is well formed, yet it is dropped too: one unreadable
        // field discards the whole record.
        EXPECT_FALSE(RemotePref::Instance().AccessToken.has_value());
        auto errors = errorsSince(start);
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].text.find("\"remote_pref\""), std::string::npos) << errors[0].text;
        EXPECT_NE(errors[0].text.find(c.reason), std::string::npos) << errors[0].text;
        EXPECT_NE(errors[0].text.find("replaced by a fresh record"), std::string::npos);
        EXPECT_EQ(errors[0].text.find("secret-token"), std::string::npos);
        // The fresh record is stored at once: the next launch reads it without complaint.
        RemotePref::Reset();
        EXPECT_EQ(RemotePref::Instance().LaunchCount, 0);
        // Still counted from the same start, so a total of one means the second load added no
        // error.
        EXPECT_TRUE(errorsSince(start).size() == 1u);
        // Reads the store directly, past RemotePref, to show that the entry now decrypts with the
        // current key and holds valid JSON.
        EXPECT_EQ(
            json::parse(Crypto::unscramble(key(), PrefStore::current().getString(prefKey())))["LaunchCount"],
            0);
    }
}

TEST_F(SessionStateTest, StoredRecordRoundTripsAndMissingPropertiesTakeDefaults) {
    PrefStore::current().setString(prefKey(),
                                   Crypto::scramble(key(), R"({"LaunchCount":3,"RemoteConfigId":5})"));
    RemotePref& p = RemotePref::Instance();
    EXPECT_EQ(p.LaunchCount, 3);
    EXPECT_EQ(p.RemoteConfigId, 5);
    EXPECT_FALSE(p.AccessToken);
    EXPECT_FALSE(p.UserInfo);
    p.AccessToken = "tok";
    p.UserInfo = UserInfo{"u", 2, "FR", {{"coins", "9"}}};
    p.Save();
    // Pins the property order, which is not alphabetical, and the nested UserInfo text.
    // RemoteConfigId keeps the 5 that was loaded.
    EXPECT_EQ(
        Crypto::unscramble(key(), PrefStore::current().getString(prefKey())),
        R"({"AccessToken":"tok","LaunchCount":3,"UserInfo":{"id":"u","rank":2,"country":"FR","properties":{"coins":"9"}},"RemoteConfigId":5})");
    RemotePref::Reset();
    EXPECT_EQ(RemotePref::Instance().UserInfo->country, "FR");
}

TEST(SessionUserInfo, TypedReadersFallBackToTheDefault) {
    UserInfo u;
    u.properties = {{"i", " 42 "},  {"f", "2.5"},  {"b", "true"},
                    {"B", "False"}, {"bad", "x1"}, {"obj", R"({"a":[1,2]})"}};
    EXPECT_EQ(u.GetIntProperty("i", -1), 42);
    EXPECT_EQ(u.GetIntProperty("bad", -1), -1);
    EXPECT_EQ(u.GetIntProperty("missing", -1), -1);
    EXPECT_FLOAT_EQ(u.GetFloatProperty("f", 0), 2.5f);
    EXPECT_DOUBLE_EQ(u.GetDoubleProperty("bad", 1.5), 1.5);
    // The two successful reads get the opposite of the expected value as default, so a fallback
    // cannot pass for a read. "False" also shows that a capital letter is accepted.
    EXPECT_TRUE(u.GetBooleanProperty("b", false));
    EXPECT_FALSE(u.GetBooleanProperty("B", true));
    EXPECT_TRUE(u.GetBooleanProperty("bad", true));
    EXPECT_EQ(u.GetProperty("bad", "d"), "x1");
    EXPECT_EQ(u.GetProperty("missing", "d"), "d");
    using Lists = std::map<std::string, std::vector<int>>;
    EXPECT_EQ(u.GetObjectProperty<Lists>("obj", {}).at("a"), (std::vector<int>{1, 2}));
    // Valid JSON of another shape and text that is not JSON both end in the default, without an
    // exception.
    EXPECT_EQ(u.GetObjectProperty<int>("obj", 7), 7);
    EXPECT_EQ(u.GetObjectProperty<int>("bad", 7), 7);
}

TEST(SessionRecords, WriteFieldsInOrderAndReadRepliesStrictly) {
    CSRangeBoard r;
    r.leaderBoardId = 3;
    r.startScore = 1.5;
    r.endScoreInclusive = true;
    r.count = 10;
    r.properties = {"name"};
    EXPECT_EQ(
        r.toJson().dump(),
        R"({"leaderBoardId":3,"startScore":1.5,"startScoreInclusive":false,"endScore":0.0,"endScoreInclusive":true,"offset":0,"count":10,"properties":["name"]})");
    CSUpdateProperty u;
    u.keyValues = {{"z", "1"}, {"a", "2"}};
    // "z" stays before "a": pairs are written in the order given, not sorted.
    EXPECT_EQ(u.toJson().dump(), R"({"keyValues":{"z":"1","a":"2"},"properties":[]})");
    EXPECT_EQ(CSFetchRank{}.toJson().dump(), R"({"leaderBoardId":0,"userId":null})");

    // 9007199254740993 is 2^53 + 1, which a double cannot represent, so passing through one would
    // change it. The reply also omits rankAboveFrom and rankAboveTo (read as 0), has a null
    // "above" (left empty) and an unknown "extra" (ignored).
    auto n = SCRankNotify::fromJson(json::parse(
        R"({"rankBelowFrom":9007199254740993,"rankBelowTo":2,"below":{"id":"b","rank":4},"above":null,"leaderBoardId":6,"extra":1})"));
    EXPECT_EQ(n.rankBelowFrom, 9007199254740993LL);
    EXPECT_EQ(n.below->id, "b");
    EXPECT_FALSE(n.above);
    EXPECT_EQ(n.leaderBoardId, 6);
    EXPECT_EQ(
        n.toJson().dump(),
        R"({"rankBelowFrom":9007199254740993,"rankBelowTo":2,"below":{"id":"b","rank":4,"country":"","properties":{}},"above":null,"rankAboveFrom":0,"rankAboveTo":0,"leaderBoardId":6})");

    // The message names the field as well, unless the reply itself is not an object. 3000000000 is
    // an integer but exceeds the int32 maximum, 2147483647.
    struct Bad {
        const char* text;
        const char* message;
    } bad[] = {{R"("text")", "SCUpdateRank: expected a JSON object"},
               {R"({"rank":1.5})", "SCUpdateRank.rank: expected an integer"},
               {R"({"id":3})", "SCUpdateRank.id: expected a string"},
               {R"({"leaderBoardId":3000000000})", "SCUpdateRank.leaderBoardId: expected an int32"}};
    for (const auto& b : bad) {
        SCOPED_TRACE(b.text);
        try {
            SCUpdateRank::fromJson(json::parse(b.text));
            ADD_FAILURE() << "no error";
        } catch (const RecordError& e) {
            EXPECT_STREQ(e.what(), b.message);
        }
    }
    // Property values have to be strings; the number 1 is refused even inside the nested record.
    EXPECT_THROW(SCUserInfo::fromJson(json::parse(R"({"userInfo":{"properties":{"a":1}}})")), RecordError);
}

TEST_F(SessionStateTest, AnUnusableAddressIsReportedWithoutTheAddress) {
    // The colon after "http" is missing, which makes the address unusable. The query gives the
    // last check a text to search the log for.
    Settings::current().set("session.serverAddress", "http//session.example?session=abc");
    Engine engine;
    int64_t start = Log::lastNumber();
    auto* logger = engine.createObject("Session")->addComponent<ServerLogger>();
    engine.frame(1.0 / 60);
    EXPECT_EQ(logger->SocketManager(), nullptr);
    auto errors = errorsSince(start);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].text.find("server address is not usable"), std::string::npos);
    EXPECT_EQ(errors[0].text.find("session=abc"), std::string::npos);
}
