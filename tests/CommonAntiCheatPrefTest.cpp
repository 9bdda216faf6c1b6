/*
 * Tests AntiCheatPref, which keeps encrypted values in PrefStore under "anticheat_" keys, and the
 * DataBase records saved through it. The fixture gives each test an empty store, a fixed pass
 * phrase and no loaded records, so tests don't depend on their order. The first tests check single
 * values: round trips, known cipher texts, defaults, number format and damaged entries. The later
 * ones check the generated pass phrase and the life of a record through Init, Save and
 * resetInstance.
 */
#include <clocale>
#include <memory>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "common/AntiCheatPref.h"
#include "common/DataBase.h"
#include "platform/net/Crypto.h"
#include "platform/storage/Log.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/Settings.h"

using namespace mk;

namespace {

// initCalls counts the InitData calls and is left out of the JSON, so it always describes the
// object in memory and not an earlier one that was saved.
struct Progress : DataBase<Progress> {
    int coins = 10;
    std::string name = "none";
    int initCalls = 0;
    void InitData() override { ++initCalls; }
};
void to_json(nlohmann::json& j, const Progress& p) {
    j = {{"coins", p.coins}, {"name", p.name}};
}
// Absent fields are skipped rather than treated as errors, which is why a partly filled record
// keeps its defaults.
void from_json(const nlohmann::json& j, Progress& p) {
    if (j.contains("coins")) j.at("coins").get_to(p.coins);
    if (j.contains("name")) j.at("name").get_to(p.name);
}
MK_ANNOTATE(Progress, DataAttribute("progress"));

struct Unmarked : DataBase<Unmarked> { // no DataAttribute
    int level = 1;
};
void to_json(nlohmann::json& j, const Unmarked& u) {
    j = {{"level", u.level}};
}
void from_json(const nlohmann::json& j, Unmarked& u) {
    if (j.contains("level")) j.at("level").get_to(u.level);
}

class AntiCheatPrefTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::setStderr(false);
        PrefStore::setCurrent(std::make_unique<PrefStore>());
        auto s = std::make_unique<Settings>();
        s->set(AntiCheatPref::kPassPhraseSetting, "qwertyuiopas");
        Settings::setCurrent(std::move(s));
        // Records live in static instances that outlast a test, so they are dropped here or one
        // test's data would show up in the next.
        Progress::resetInstance();
        Unmarked::resetInstance();
    }
    void TearDown() override {
        PrefStore::setCurrent(nullptr);
        Settings::setCurrent(nullptr);
        Log::setStderr(true);
    }
    static PrefStore& store() { return PrefStore::current(); }
};

// Counts the messages logged after the given number whose whole text matches; a partial match
// doesn't count.
int countLines(int64_t since, const std::string& text) {
    int n = 0;
    for (const auto& l : Log::since(since))
        n += l.text == text;
    return n;
}

} // namespace

TEST_F(AntiCheatPrefTest, StringRoundTripsAndRawEntryIsWholeCipherBlocks) {
    for (const char* value : {"", "a", "12345678", "héllo wörld ✓", "{\"coins\":5}"}) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(AntiCheatPref::SetString("k", value));
        std::string raw = store().getString("anticheat_k");
        ASSERT_FALSE(raw.empty());
        // Searching for an empty text would succeed at position 0, so the empty case looks for a
        // control character that Base64 never contains.
        EXPECT_EQ(raw.find(value[0] ? value : "\x01"), std::string::npos) << "value stored in the clear";
        Crypto::Bytes bytes = Crypto::base64Decode(raw);
        // Triple-DES works on blocks of 8 bytes, and padding gives even the empty text one full
        // block; hence both the multiple of 8 and the minimum of 8.
        EXPECT_EQ(bytes.size() % 8, 0u);
        EXPECT_GE(bytes.size(), 8u);
        EXPECT_EQ(AntiCheatPref::Decrypt(raw), value);
        // An empty text decrypts to nothing, so the default comes back.
        EXPECT_EQ(AntiCheatPref::GetString("k", "def"), value[0] ? value : "def");
    }
    // Only the prefixed key may be written, never the plain one.
    EXPECT_FALSE(store().hasKey("k"));
}

TEST_F(AntiCheatPrefTest, EntryMatchesTheOpensslCommandLine) {
    // printf %s 42 | openssl enc -des-ede -K $(printf %s qwertyuiopas | md5sum | cut -c1-32) -nosalt -base64
    // -A
    AntiCheatPref::SetInt("n", 42);
    // Fixed results from an outside tool pin the stored format. A change to key derivation, cipher
    // mode or padding could still pass the round-trip test but would fail here, and existing saves
    // would become unreadable.
    EXPECT_EQ(store().getString("anticheat_n"), "+OGcPxVtjb0=");
    AntiCheatPref::SetString("s", "h\xc3\xa9llo");
    EXPECT_EQ(store().getString("anticheat_s"), "JnKZ/1C5+88=");
}

TEST_F(AntiCheatPrefTest, NothingStoredGivesTheDefault) {
    EXPECT_EQ(AntiCheatPref::GetInt("missing", 3), 3);
    EXPECT_FLOAT_EQ(AntiCheatPref::GetFloat("missing", 2.5f), 2.5f);
    EXPECT_EQ(AntiCheatPref::GetString("missing", "d"), "d");
    // An entry that exists but is empty counts as nothing stored; it gives the default and is not
    // reported as damaged.
    store().setString("anticheat_empty", "");
    EXPECT_EQ(AntiCheatPref::GetInt("empty", 4), 4);
}

TEST_F(AntiCheatPrefTest, NumbersUseInvariantTextWhateverTheLocale) {
    const char* old = std::setlocale(LC_ALL, nullptr);
    // Copied at once, because a later setlocale call may overwrite the text the pointer refers to.
    std::string saved = old ? old : "C";
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // may be missing; the text must not depend on it anyway
    AntiCheatPref::SetFloat("f", -1.25f);
    // The smallest int is written as a subtraction because 2147483648 alone doesn't fit in an int.
    AntiCheatPref::SetInt("i", -2147483647 - 1);
    EXPECT_EQ(AntiCheatPref::Decrypt(store().getString("anticheat_f")), "-1.25");
    EXPECT_FLOAT_EQ(AntiCheatPref::GetFloat("f", 0), -1.25f);
    EXPECT_EQ(AntiCheatPref::GetInt("i", 0), -2147483647 - 1);
    std::setlocale(LC_ALL, saved.c_str());
}

TEST_F(AntiCheatPrefTest, TamperedEntriesAreReportedNotCrashing) {
    AntiCheatPref::SetString("word", "abc");
    std::string otherKey = Crypto::scramble("another-phrase", "12");
    // Each case breaks a different stage of reading: the Base64 text, the block length (four
    // Base64 characters give at most 3 bytes, not a multiple of 8), the decryption, and finally
    // the number, where "abc" decrypts well but can't be parsed.
    struct Case {
        const char* what;
        std::string raw;
        const char* message;
    } cases[] = {
        {"not base64", "%%%%", "Base64"},
        {"not whole blocks", "QUJD", "Triple-DES"},
        {"other pass phrase", otherKey, "anticheat_t"},
        {"not a number", store().getString("anticheat_word"), "not a whole number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        store().setString("anticheat_t", c.raw);
        try {
            AntiCheatPref::GetInt("t", 1);
            ADD_FAILURE() << "no error";
        } catch (const AntiCheatPrefError& e) {
            std::string m = e.what();
            // The error must name the cause and the entry, but never reveal the pass phrase.
            EXPECT_NE(m.find(c.message), std::string::npos) << m;
            EXPECT_NE(m.find("anticheat_t"), std::string::npos) << m;
            EXPECT_EQ(m.find("qwertyuiopas"), std::string::npos) << "pass phrase in an error";
        }
    }
    store().setString("anticheat_t", "QUJD");
    EXPECT_THROW(AntiCheatPref::GetString("t", ""), AntiCheatPrefError);
    EXPECT_THROW(AntiCheatPref::GetFloat("t", 0), AntiCheatPrefError);
}

TEST_F(AntiCheatPrefTest, PassPhraseIsGeneratedOnceWhenNotConfigured) {
    // Empty settings replace the fixture's, so no pass phrase is configured.
    Settings::setCurrent(std::make_unique<Settings>());
    std::string phrase = AntiCheatPref::key();
    EXPECT_EQ(phrase.size(), 12u);
    EXPECT_EQ(AntiCheatPref::key(), phrase);
    AntiCheatPref::SetInt("x", 9);
    EXPECT_EQ(AntiCheatPref::GetInt("x", 0), 9);
    // The generated phrase has to be written back to the settings, otherwise entries encrypted
    // with it couldn't be read later.
    EXPECT_EQ(Settings::current().get<std::string>(AntiCheatPref::kPassPhraseSetting, ""), phrase);
}

TEST_F(AntiCheatPrefTest, RecordSavesAndLoadsUnderItsKey) {
    Progress::Init();
    ASSERT_NE(Progress::INSTANCE(), nullptr);
    EXPECT_EQ(Progress::INSTANCE()->coins, 10);
    EXPECT_EQ(Progress::INSTANCE()->initCalls, 1);
    Progress::INSTANCE()->coins = 77;
    Progress::INSTANCE()->name = "Ann";
    EXPECT_TRUE(Progress::Save());
    EXPECT_EQ(nlohmann::json::parse(AntiCheatPref::GetString("progress", "")),
              (nlohmann::json{{"coins", 77}, {"name", "Ann"}}));

    // Dropping the instance makes the next Init read from the store, so the values checked below
    // can't come from memory.
    Progress::resetInstance();
    Progress::Init();
    ASSERT_NE(Progress::INSTANCE(), nullptr);
    EXPECT_EQ(Progress::INSTANCE()->coins, 77);
    EXPECT_EQ(Progress::INSTANCE()->name, "Ann");
    // One call again: this is a new object, and InitData runs on loaded records as well as on
    // fresh ones.
    EXPECT_EQ(Progress::INSTANCE()->initCalls, 1);

    // Fields absent from the stored text keep their defaults; "null" leaves no record.
    AntiCheatPref::SetString("progress", "{\"coins\":5}");
    Progress::Init();
    EXPECT_EQ(Progress::INSTANCE()->name, "none");
    AntiCheatPref::SetString("progress", "null");
    Progress::Init();
    EXPECT_EQ(Progress::INSTANCE(), nullptr);
    EXPECT_FALSE(Progress::Save());
}

// One text is broken JSON, the other valid JSON with the wrong type for coins. Both decrypt
// without trouble, so the error comes from reading the record. Init throws yet leaves a default
// record behind, on which InitData has not run.
TEST_F(AntiCheatPrefTest, UnreadableRecordIsReportedAndAFreshOneIsKept) {
    for (const char* text : {"{not json", "{\"coins\":\"many\"}"}) {
        SCOPED_TRACE(text);
        AntiCheatPref::SetString("progress", text);
        EXPECT_THROW(Progress::Init(), AntiCheatPrefError);
        ASSERT_NE(Progress::INSTANCE(), nullptr);
        EXPECT_EQ(Progress::INSTANCE()->coins, 10);
        EXPECT_EQ(Progress::INSTANCE()->initCalls, 0);
    }
}

TEST_F(AntiCheatPrefTest, RecordClassWithoutAnnotationUsesTheEmptyKeyAndSaysSo) {
    // Marks the log's current end, so that messages from earlier tests aren't counted.
    int64_t mark = Log::lastNumber();
    Unmarked::Init();
    ASSERT_NE(Unmarked::INSTANCE(), nullptr);
    Unmarked::INSTANCE()->level = 4;
    EXPECT_TRUE(Unmarked::Save());
    EXPECT_TRUE(store().hasKey("anticheat_"));
    EXPECT_EQ(AntiCheatPref::GetString("", ""), "{\"level\":4}");
    EXPECT_EQ(Unmarked::INSTANCE()->Pref(), "");
    // Asked by Init, by Save and once more: the key is never cached, the message comes every time.
    EXPECT_EQ(countLines(mark, "Cannot find atrtribute: Unmarked"), 3);
}
