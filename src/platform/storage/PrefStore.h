#pragma once
// The game's key-value preference store: string, int and float values by key in one key space shared
// by the game, the SDK layer and the common utilities.
//
// Backed by one SQLite file (WAL journal, synchronous=FULL). Every write outside a Batch is its own
// committed transaction, so a value is on disk when the setter returns and a killed process loses
// nothing; flush() exists for callers that ask for it and does nothing. A file that is not a usable
// store (not a database, another schema, unreadable, failing its integrity check) is renamed to
// "<file>.damaged-<UTC time>" with an error in the log, and the store starts empty.
//
// The whole file is read into memory when the store opens and reads are served from there (another
// process writing the same file meanwhile is not seen until the next open); every write goes to the
// file first (committed before the setter returns) and then to the memory copy, so a failed write
// changes nothing. A Batch groups a run of writes (the first launch's defaults) into one
// transaction: they reach the disk together when the outermost Batch ends.
//
// Reads are type-correct: a key holding another type reads as the default. Storage failures never
// throw: they are logged, reads give the default and setters return false.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace mk {

enum class PrefType : int32_t { String = 0, Int = 1, Float = 2 };

// "string", "int", "float".
const char* prefTypeName(PrefType type);
std::optional<PrefType> prefTypeFromName(std::string_view name);

class PrefStore {
  public:
    // Pass this as the path for a store that lives in memory only.
    static constexpr const char* kInMemory = ":memory:";

    // An in-memory store.
    PrefStore();
    // Opens (creating it and its folder when missing) the store file at `path`, or an in-memory store
    // for kInMemory.
    explicit PrefStore(const std::string& path);
    ~PrefStore();
    PrefStore(const PrefStore&) = delete;
    PrefStore& operator=(const PrefStore&) = delete;

    // The process-wide store. Falls back to an in-memory store (with a warning) when none was set.
    static PrefStore& current();
    // Makes `store` the process-wide store (null drops it; the next current() makes a fallback).
    static void setCurrent(std::unique_ptr<PrefStore> store);
    // Default file: $XDG_DATA_HOME/makeover/prefs.sqlite3, else ~/.local/share/makeover/prefs.sqlite3.
    static std::filesystem::path defaultPath();
    // File name of the store inside a data folder (the driver's --data-dir).
    static constexpr const char* kFileName = "prefs.sqlite3";

    // The path given at open; kInMemory for a memory store.
    const std::string& path() const { return path_; }
    // True when the data lives in memory (asked for, or the file could not be opened at all).
    bool inMemory() const { return inMemory_; }
    // Where a damaged file was moved at open, if that happened.
    const std::optional<std::string>& setAsidePath() const { return setAside_; }

    bool hasKey(std::string_view key) const;
    // Type of the stored value, or nothing when the key is absent.
    std::optional<PrefType> typeOf(std::string_view key) const;

    std::string getString(std::string_view key, std::string_view defaultValue = "") const;
    int32_t getInt(std::string_view key, int32_t defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;

    // Store the value under `key` (replacing a value of any type) and commit. False when the write
    // failed (logged).
    bool setString(std::string_view key, std::string_view value);
    bool setInt(std::string_view key, int32_t value);
    bool setFloat(std::string_view key, float value);

    bool deleteKey(std::string_view key);
    bool deleteAll();
    // Every write is already committed; kept for callers that flush explicitly.
    void flush() {}

    // All keys, sorted (byte order).
    std::vector<std::string> keys() const;

    // Grows with every change to any store's values and whenever the process-wide store is replaced,
    // so a reader of a few settings can tell cheaply whether it must read them again.
    static uint64_t revision();

    // Writes made while a Batch lives are committed together when the outermost one ends (one disk
    // flush); reads see them at once. Batches nest.
    class Batch {
      public:
        explicit Batch(PrefStore& store);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        PrefStore& store_;
    };

  private:
    struct Value {
        PrefType type = PrefType::String;
        std::string text;
        int64_t number = 0;
        double real = 0;
    };
    struct Statements;
    void openFile(const std::string& path);
    bool openConnection(const std::string& target, std::string& reason);
    void closeConnection();
    bool prepare(std::string& reason);
    bool load(std::string& reason);
    const Value* find(std::string_view key) const;
    static void changed();
    bool write(std::string_view key, PrefType type, const void* value);
    void report(std::string_view what, std::string_view key) const;

    std::string path_;
    bool inMemory_ = false;
    std::optional<std::string> setAside_;
    sqlite3* db_ = nullptr;
    std::unique_ptr<Statements> st_;
    std::map<std::string, Value, std::less<>> cache_;
    int batchDepth_ = 0;
    mutable std::mutex mutex_;
};

} // namespace mk
