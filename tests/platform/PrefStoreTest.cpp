/*
 * Checks a key-value preference store kept in SQLite, both in memory and on disk. The file tests
 * share a fixture that gives each one a path in a folder that doesn't exist yet. They prove what
 * really reached the disk by opening a second store on the same file, sometimes while the first is
 * still open and once after the writing process has died. Batches delay that moment until the
 * outermost one ends, although the store that writes sees its own changes at once. A file that the
 * store can't use is moved aside and a new, empty one takes its place.
 */
#include "platform/storage/PrefStore.h"

#include "platform/storage/Log.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>

#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using mk::PrefStore;
using mk::PrefType;

namespace {

// Builds a valid SQLite file whose contents the store doesn't expect. It returns void because
// ASSERT_ leaves the function with a plain return; a failure here therefore doesn't stop the
// calling test. The connection is closed before the store opens the file.
void makeDatabase(const std::string& path, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
}

// Supplies a separate folder per process and test, and helpers that look at the two traces a
// damaged file leaves: the moved file and the error in the log.
class PrefStoreFile : public ::testing::Test {
  protected:
    void SetUp() override {
        mk::Log::setStderr(false);
        dir = fs::temp_directory_path() /
              ("mk-prefs-" + std::to_string(::getpid()) + "-" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        // The "sub" folder isn't created here, so a store opened on this path has to create it.
        file = (dir / "sub" / "prefs.sqlite3").string();
    }
    void TearDown() override {
        fs::remove_all(dir);
        mk::Log::setStderr(true);
    }
    // Matches names that begin with the prefix; find() == 0 rules out a match further along. The
    // folder must exist, because directory_iterator throws when it doesn't.
    std::vector<fs::path> damagedFiles() const {
        std::vector<fs::path> out;
        for (auto& e : fs::directory_iterator(fs::path(file).parent_path()))
            if (e.path().filename().string().find("prefs.sqlite3.damaged-") == 0) out.push_back(e.path());
        return out;
    }
    // Counts only lines at Error level after the given number, so a warning with the same text
    // isn't enough.
    bool loggedError(int64_t since, const std::string& part) const {
        for (auto& line : mk::Log::since(since))
            if (line.level == mk::LogLevel::Error && line.text.find(part) != std::string::npos) return true;
        return false;
    }
    fs::path dir;
    std::string file;
};

} // namespace

// Walks through the rules for reading: a missing key and a key of another type both give the
// caller's default, or "" and 0 when none is passed. A read never converts, so the int stored
// under MermaidDone doesn't come back as a float or a string.
TEST(PrefStore, TypedReadsAndDefaults) {
    PrefStore s;
    EXPECT_TRUE(s.inMemory());
    EXPECT_FALSE(s.hasKey("a"));
    EXPECT_EQ(s.getString("a"), "");
    EXPECT_EQ(s.getString("a", "dflt"), "dflt");
    EXPECT_EQ(s.getInt("a"), 0);
    EXPECT_EQ(s.getInt("a", 7), 7);
    EXPECT_EQ(s.getFloat("a"), 0.0f);

    EXPECT_TRUE(s.setString("MermaidProgress", "2_3"));
    EXPECT_TRUE(s.setInt("MermaidDone", 1));
    EXPECT_TRUE(s.setFloat("Setting_BGMusicVolume", 0.1f));
    EXPECT_EQ(s.getString("MermaidProgress"), "2_3");
    EXPECT_EQ(s.getInt("MermaidDone"), 1);
    // Compared exactly on purpose: the float has to come back as the same value, not merely a
    // close one.
    EXPECT_EQ(s.getFloat("Setting_BGMusicVolume"), 0.1f);
    EXPECT_EQ(s.typeOf("MermaidDone"), PrefType::Int);
    EXPECT_EQ(s.typeOf("nothing"), std::nullopt);

    // A key of another type reads as the default.
    EXPECT_EQ(s.getInt("MermaidProgress", -1), -1);
    EXPECT_EQ(s.getString("MermaidDone", "x"), "x");
    EXPECT_EQ(s.getFloat("MermaidDone", 2.0f), 2.0f);
    // Writing another type replaces the value and its type.
    EXPECT_TRUE(s.setInt("MermaidProgress", 5));
    EXPECT_EQ(s.typeOf("MermaidProgress"), PrefType::Int);
    EXPECT_EQ(s.getString("MermaidProgress", "gone"), "gone");

    // Keys and values are bound, never spliced into SQL.
    const std::string odd = "k'); DROP TABLE kv; --";
    // The length is passed because the string holds a zero byte; built from the literal alone it
    // would end after "a".
    EXPECT_TRUE(s.setString(odd, std::string("a\0b", 3)));
    EXPECT_EQ(s.getString(odd), std::string("a\0b", 3));

    EXPECT_TRUE(s.deleteKey("MermaidDone"));
    EXPECT_FALSE(s.hasKey("MermaidDone"));
    // Left are MermaidProgress, Setting_BGMusicVolume and the odd key. The count also shows that
    // the DROP TABLE text in that key was stored as data.
    EXPECT_EQ(s.keys().size(), 3u);
    EXPECT_TRUE(s.deleteAll());
    EXPECT_TRUE(s.keys().empty());
}

TEST(PrefStore, TypeNames) {
    EXPECT_STREQ(mk::prefTypeName(PrefType::String), "string");
    EXPECT_STREQ(mk::prefTypeName(PrefType::Float), "float");
    EXPECT_EQ(mk::prefTypeFromName("int"), PrefType::Int);
    // An unknown name gives an empty optional, not a fallback type.
    EXPECT_EQ(mk::prefTypeFromName("double"), std::nullopt);
}

// The first store stays open while the second reads, so the value can't have reached the file
// through a close or destructor. The reopened store then repeats the check after both are gone.
TEST_F(PrefStoreFile, WritesAreDurableWithoutFlushAndFolderIsCreated) {
    {
        PrefStore s(file);
        EXPECT_FALSE(s.inMemory());
        s.setString("LastLevelName", "Mummy");
        s.setFloat("Setting_SoundEffectVolume", 0.75f);
        s.setInt("onSound", 0);
        // Another connection sees the committed values while the first is still open.
        PrefStore other(file);
        EXPECT_EQ(other.getString("LastLevelName"), "Mummy");
    }
    PrefStore reopened(file);
    EXPECT_EQ(reopened.getString("LastLevelName"), "Mummy");
    EXPECT_EQ(reopened.getFloat("Setting_SoundEffectVolume"), 0.75f);
    // The default 1 differs from the stored 0, so a lost value can't pass as a correct one.
    EXPECT_EQ(reopened.getInt("onSound", 1), 0);
    EXPECT_FALSE(reopened.setAsidePath().has_value());
}

// Covers three kinds of unusable file: not SQLite at all, SQLite without the expected table, and a
// table with the right name kv but other columns. In each case the old file must survive under a
// new name and the store must work on a new file at the old path.
TEST_F(PrefStoreFile, DamagedFileIsSetAsideAndStoreStartsEmpty) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas below capture nothing.
        void (*make)(const std::string& path);
        const char* reason;
    };
    const Case cases[] = {
        {"not a database",
         [](const std::string& p) {
             std::ofstream(p) << "this is not a database file, just some text......";
         },
         "not a database"},
        {"another program's database",
         [](const std::string& p) { makeDatabase(p, "CREATE TABLE other(x);"); }, "unexpected tables"},
        {"other columns", [](const std::string& p) { makeDatabase(p, "CREATE TABLE kv(k TEXT, v BLOB);"); },
         "unexpected columns"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All cases use one path, so the folder is emptied first; a file set aside by the previous
        // case would spoil the count of one.
        fs::remove_all(dir);
        fs::create_directories(fs::path(file).parent_path());
        c.make(file);
        const auto original = fs::file_size(file);
        int64_t mark = mk::Log::lastNumber();
        PrefStore s(file);
        auto moved = damagedFiles();
        // Stops the test on any other count, since moved[0] is used next.
        ASSERT_EQ(moved.size(), 1u);
        EXPECT_EQ(s.setAsidePath(), moved[0].string());
        EXPECT_EQ(fs::file_size(moved[0]), original); // kept as it was
        EXPECT_TRUE(loggedError(mark, file));
        EXPECT_TRUE(loggedError(mark, c.reason));
        EXPECT_FALSE(s.inMemory());
        EXPECT_TRUE(s.keys().empty());
        EXPECT_TRUE(s.setInt("MermaidDone", 1));
        // Opens the replacement while s is still open: it has to be accepted as a healthy store,
        // which the unchanged count of damaged files confirms.
        PrefStore again(file);
        EXPECT_EQ(again.getInt("MermaidDone"), 1);
        EXPECT_EQ(damagedFiles().size(), 1u);
    }
}

TEST_F(PrefStoreFile, CurrentFallsBackToMemoryAndCanBeReplaced) {
    PrefStore::setCurrent(nullptr);
    PrefStore::current().setInt("x", 3);
    EXPECT_TRUE(PrefStore::current().inMemory());
    EXPECT_EQ(PrefStore::current().getInt("x"), 3);
    PrefStore::setCurrent(std::make_unique<PrefStore>(file));
    // Installing a store replaces the current one without carrying over its values: x was set only
    // in the memory store.
    EXPECT_FALSE(PrefStore::current().hasKey("x"));
    EXPECT_EQ(PrefStore::current().path(), file);
    // Releases the file store before TearDown removes its folder, and leaves no current store
    // behind for other tests.
    PrefStore::setCurrent(nullptr);
}

// The child writes values and ends without running any destructor; the parent then opens the file
// and must find them all. This shows that a write, or the end of a batch, is enough for
// durability.
TEST_F(PrefStoreFile, ValuesWrittenByAProcessThatDiesAreReadByTheNext) {
    {
        // The block closes this store before the fork, since an SQLite connection must not be
        // carried into a child process.
        PrefStore seed(file); // creates the file; the child then finds a store to read into memory
        seed.setString("LastLevelName", "Before");
    }
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        PrefStore s(file);
        // The child reports through its exit code, as a failed gtest check there wouldn't reach
        // the parent. The && chain stops at the first failed step and keeps ok false.
        bool ok = s.getString("LastLevelName") == "Before" && s.setString("LastLevelName", "Mummy") &&
                  s.setInt("MummyDone", 1);
        {
            // The inner scope ends the batch before _Exit, which runs no destructors; without it
            // the two settings would never be committed.
            PrefStore::Batch batch(s);
            ok = ok && s.setFloat("Setting_BGMusicVolume", 0.5f) && s.setString("Setting_BGMusic", "false");
            ok = ok && s.getString("Setting_BGMusic") == "false"; // seen at once inside the batch
        }
        std::_Exit(ok ? 0 : 1); // no destructor, no checkpoint: as if the process were killed
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // WEXITSTATUS has a meaning only for a child that exited normally, so a child killed by a
    // signal must stop the test here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    PrefStore next(file);
    EXPECT_EQ(next.getString("LastLevelName"), "Mummy");
    EXPECT_EQ(next.getInt("MummyDone"), 1);
    EXPECT_EQ(next.getFloat("Setting_BGMusicVolume"), 0.5f);
    EXPECT_EQ(next.getString("Setting_BGMusic"), "false");
    // The exact list also fixes the order, which is alphabetical and not the order of writing.
    EXPECT_EQ(next.keys(), (std::vector<std::string>{"LastLevelName", "MummyDone", "Setting_BGMusic",
                                                     "Setting_BGMusicVolume"}));
}

// Nested batches act as one: closing the inner one commits nothing, so a second store sees neither
// a nor b until the outer one closes.
TEST_F(PrefStoreFile, BatchReachesTheDiskWhenItEndsAndChangesMoveTheRevision) {
    PrefStore s(file);
    uint64_t before = PrefStore::revision();
    {
        PrefStore::Batch outer(s);
        s.setInt("a", 1);
        {
            PrefStore::Batch inner(s);
            s.setInt("b", 2);
        }
        EXPECT_EQ(s.getInt("b"), 2);
        PrefStore other(file);
        EXPECT_FALSE(other.hasKey("a")); // not committed before the outermost batch ends
        EXPECT_FALSE(other.hasKey("b"));
    }
    // Only growth is checked, since the amount by which the revision moves isn't part of the
    // contract tested here.
    EXPECT_GT(PrefStore::revision(), before);
    PrefStore after(file);
    EXPECT_EQ(after.getInt("a"), 1);
    EXPECT_EQ(after.getInt("b"), 2);
    EXPECT_TRUE(s.deleteKey("a"));
    EXPECT_FALSE(s.hasKey("a"));
    EXPECT_FALSE(PrefStore(file).hasKey("a"));
}
