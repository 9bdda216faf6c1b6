/*
 * Exercises the JSON-backed Settings store against real files in a temporary directory. Each
 * fixture test writes a file or leaves it absent, builds a Settings on its path, then checks typed
 * reads, in-memory changes, saving and generated secrets. The log is part of the contract: a mark
 * taken before each test limits the search to lines that test caused. The file must be written
 * before the Settings is built, and a second Settings on the same path shows what really reached
 * the disk.
 */
#include "platform/storage/Settings.h"

#include "platform/storage/Log.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using mk::Settings;

namespace {

class SettingsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        mk::Log::setStderr(false);
        // Process id and test name make the directory unique, so test processes running side by
        // side do not share files. Removing it first clears what a crashed run with the same id
        // may have left.
        dir = fs::temp_directory_path() /
              ("mk-settings-" + std::to_string(::getpid()) + "-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "settings.json";
        mark = mk::Log::lastNumber();
    }
    void TearDown() override {
        fs::remove_all(dir);
        mk::Log::setStderr(true);
    }
    // The temporary stream truncates the file and closes it at the end of the statement, so a
    // Settings built on the next line reads the complete text.
    void write(const std::string& text) { std::ofstream(file) << text; }
    std::string read() const {
        std::ifstream in(file);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    std::string logText() const {
        std::string all;
        for (auto& l : mk::Log::since(mark))
            all += l.text + "\n";
        return all;
    }
    fs::path dir;
    fs::path file;
    int64_t mark = 0;
};

} // namespace

TEST_F(SettingsFile, TypedReadsByPlainAndDottedKey) {
    write(R"({"session": {"serverAddress": "wss://example.test", "port": 443, "retry": {"max": 2.5}},
              "storeUrl": "https://store.test", "ads.fill": true, "big": 5000000000, "neg": -1})");
    Settings s(file);
    EXPECT_FALSE(s.broken());
    EXPECT_EQ(s.get<std::string>("session.serverAddress", ""), "wss://example.test");
    EXPECT_EQ(s.get("storeUrl", ""), "https://store.test");
    EXPECT_EQ(s.get<int>("session.port", 0), 443);
    EXPECT_EQ(s.get<double>("session.retry.max", 0.0), 2.5);
    EXPECT_EQ(s.get<float>("session.port", 0.0f), 443.0f);
    EXPECT_TRUE(s.get<bool>("ads.fill", false)); // a member named with a dot wins
    EXPECT_EQ(s.get<std::string>("session.missing", "d"), "d");
    // storeUrl holds a string, so the path cannot go below it and the default comes back.
    EXPECT_EQ(s.get<int>("storeUrl.x", 9), 9);
    EXPECT_TRUE(s.get<nlohmann::json>("session", {}).is_object());

    // Wrong type or out of range: the default, and one warning per key.
    EXPECT_EQ(s.get<int>("storeUrl", 4), 4);
    // Asked twice on purpose: find and rfind below agree only if the quoted key is not logged a
    // second time. The quotes keep 'storeUrl.x' from matching.
    EXPECT_EQ(s.get<int>("storeUrl", 4), 4);
    EXPECT_EQ(s.get<int32_t>("big", 1), 1);
    EXPECT_EQ(s.get<int64_t>("big", 1), 5000000000);
    // A value that does not fit gives the default instead of wrapping -1 to 4294967295; likewise
    // 2.5 below is not cut to 2.
    EXPECT_EQ(s.get<unsigned>("neg", 3u), 3u);
    EXPECT_EQ(s.get<int>("session.retry.max", 0), 0);
    std::string log = logText();
    EXPECT_EQ(log.find("'storeUrl'"), log.rfind("'storeUrl'"));
    EXPECT_NE(log.find(file.string()), std::string::npos);
}

TEST_F(SettingsFile, MissingFileGivesDefaultsAndSetWorksInMemory) {
    Settings s(file);
    EXPECT_FALSE(s.broken());
    EXPECT_EQ(s.get<int>("a", 5), 5);
    s.set("session.serverAddress", "ws://127.0.0.1:1");
    s.set("plain", 3);
    EXPECT_EQ(s.get("session.serverAddress", ""), "ws://127.0.0.1:1");
    EXPECT_EQ(s.get<int>("plain", 0), 3);
    // set changes memory only; the file first appears with save.
    EXPECT_FALSE(fs::exists(file));
    ASSERT_TRUE(s.save());
    EXPECT_EQ(Settings(file).get("session.serverAddress", ""), "ws://127.0.0.1:1");
}

TEST_F(SettingsFile, SecretIsGeneratedOnceAndSavedOwnerOnly) {
    write(R"({"keep": "me"})");
    std::string first;
    {
        Settings s(file);
        first = s.secret("prefs.passPhrase", 16);
        // 16 random bytes are written as two hex digits each, hence 32 characters.
        EXPECT_EQ(first.size(), 32u);
        EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
        EXPECT_EQ(s.secret("prefs.passPhrase", 16), first);
    }
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // No save was called above, so finding the same secret here proves that secret() stored it
    // itself, next to the existing "keep" member.
    Settings again(file);
    EXPECT_EQ(again.secret("prefs.passPhrase", 16), first);
    EXPECT_EQ(again.get("keep", ""), "me");
    EXPECT_NE(Settings(dir / "other.json").secret("prefs.passPhrase", 16), first);
    EXPECT_EQ(logText().find(first), std::string::npos); // never logged
}

TEST_F(SettingsFile, MalformedFileIsReportedOnceAndNeverOverwritten) {
    const std::string broken = "{\n  \"a\": 1,\n  \"b\": tru\n}\n";
    write(broken);
    Settings s(file);
    EXPECT_TRUE(s.broken());
    // "a" stands before the error, yet the default is returned: nothing of a half-readable
    // document is used.
    EXPECT_EQ(s.get<int>("a", 7), 7);
    std::string secret = s.secret("k", 8);
    EXPECT_EQ(secret.size(), 16u);
    EXPECT_EQ(s.secret("k", 8), secret); // stable for the run
    // Saving is refused while the file is malformed, which keeps the user's text intact for repair
    // by hand.
    EXPECT_FALSE(s.save());
    EXPECT_EQ(read(), broken);
    std::string log = logText();
    EXPECT_NE(log.find(file.string() + " malformed JSON at line 3"), std::string::npos) << log;
    EXPECT_NE(log.find("for this run only"), std::string::npos);
    EXPECT_EQ(log.find(secret), std::string::npos);

    // Valid JSON, but a top level other than an object also counts as broken.
    write("[1, 2]");
    Settings notObject(file);
    EXPECT_TRUE(notObject.broken());
    EXPECT_NE(notObject.problem().find("array"), std::string::npos);
}

TEST(Settings, CurrentAndDefaultPath) {
    Settings::setCurrent(nullptr);
    EXPECT_EQ(Settings::current().get<int>("x", 2), 2);
    auto s = std::make_unique<Settings>();
    s->set("x", 5);
    Settings::setCurrent(std::move(s));
    EXPECT_EQ(Settings::current().get<int>("x", 2), 5);
    // The current Settings is shared by the whole process; resetting it keeps x = 5 out of later
    // tests.
    Settings::setCurrent(nullptr);
    EXPECT_EQ(Settings::defaultPath().filename(), "settings.json");
    EXPECT_EQ(Settings::defaultPath().parent_path().filename(), "makeover");
}
