/*
 * Keeps typed preferences in an SQLite table and mirrors them in cache_, which answers the getters
 * without touching the database. Opening checks the file, prepares the statements and loads the
 * cache; an unusable existing file is moved aside for a new one, and the last resort is an
 * in-memory store. A write goes to the database first, then to the cache, then raises the
 * revision. mutex_ guards the connection, statements and cache together; find(), report() and
 * load() do not lock, so their callers hold it once the store is in use.
 */
#include "platform/storage/PrefStore.h"

#include "platform/storage/Log.h"

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <system_error>

namespace mk {
namespace {

// Must equal the user_version that kCreate sets, or a newly created store would be refused at its
// next opening.
constexpr int kSchemaVersion = 1;

// One transaction, so an interrupted creation leaves no half-made store. `value` has no declared
// type, so SQLite keeps integers, reals and text as they were bound.
const char* kCreate =
    "BEGIN;"
    "CREATE TABLE kv(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
    "PRAGMA user_version=1;"
    "COMMIT;";

std::mutex gCurrentMutex;
// One counter for all stores, so replacing the current store counts as a change too.
std::atomic<uint64_t> gRevision{1};
std::unique_ptr<PrefStore> gCurrent;

std::string utcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// Runs a statement that returns at most one text value in its first column.
bool queryText(sqlite3* db, const char* sql, std::string& out, std::string& reason) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        reason = sqlite3_errmsg(db);
        return false;
    }
    int rc = sqlite3_step(st);
    bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
    if (rc == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(st, 0);
        // An SQL NULL reads as an empty string.
        out = text ? reinterpret_cast<const char*>(text) : "";
    } else if (!ok) {
        reason = sqlite3_errmsg(db);
    }
    sqlite3_finalize(st);
    return ok;
}

bool queryColumn(sqlite3* db, const char* sql, int column, std::vector<std::string>& out,
                 std::string& reason) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) != SQLITE_OK) {
        reason = sqlite3_errmsg(db);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(st, column);
        out.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
    }
    // The loop also ends on an error, so only SQLITE_DONE means that the list is complete; after a
    // failure `out` may hold part of it.
    if (rc != SQLITE_DONE) reason = sqlite3_errmsg(db);
    sqlite3_finalize(st);
    return rc == SQLITE_DONE;
}

} // namespace

const char* prefTypeName(PrefType type) {
    switch (type) {
    case PrefType::String:
        return "string";
    case PrefType::Int:
        return "int";
    case PrefType::Float:
        return "float";
    }
    return "string";
}

std::optional<PrefType> prefTypeFromName(std::string_view name) {
    if (name == "string") return PrefType::String;
    if (name == "int") return PrefType::Int;
    if (name == "float") return PrefType::Float;
    return std::nullopt;
}

// Owns the prepared statements. Slots that prepare() did not reach stay null, which
// sqlite3_finalize accepts, so a half-prepared set can be destroyed.
struct PrefStore::Statements {
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* put = nullptr;
    sqlite3_stmt* del = nullptr;
    sqlite3_stmt* delAll = nullptr;
    sqlite3_stmt* keys = nullptr;
    sqlite3_stmt* all = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;

    ~Statements() {
        for (sqlite3_stmt* s : {get, put, del, delAll, keys, all, begin, commit, rollback})
            sqlite3_finalize(s);
    }
};

// Resets a prepared statement and clears its bindings when the scope ends.
class StatementUse {
  public:
    explicit StatementUse(sqlite3_stmt* st) : st_(st) {}
    ~StatementUse() {
        sqlite3_reset(st_);
        sqlite3_clear_bindings(st_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

  private:
    // Borrowed: the statement belongs to Statements, which must outlive this use.
    sqlite3_stmt* st_;
};

PrefStore::PrefStore() : PrefStore(kInMemory) {}

PrefStore::PrefStore(const std::string& path) : path_(path) {
    if (path == kInMemory) {
        inMemory_ = true;
        std::string reason;
        if (!openConnection(kInMemory, reason))
            Log::error("PrefStore: cannot create an in-memory store: " + reason);
        return;
    }
    openFile(path);
}

PrefStore::~PrefStore() {
    closeConnection();
}

// Statements go before the connection, because sqlite3_close_v2 keeps a connection alive while any
// of its statements remain. Calling it again does nothing, so both the failure paths and the
// destructor can use it.
void PrefStore::closeConnection() {
    st_.reset();
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}

// Opens, checks and loads a database, leaving db_ null and `reason` filled when it fails. `reason`
// must come in empty, since the table checks below treat any text in it as a failure.
bool PrefStore::openConnection(const std::string& target, std::string& reason) {
    int rc = sqlite3_open_v2(target.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails; it carries the message and
        // still has to be closed.
        reason = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        closeConnection();
        return false;
    }
    sqlite3_extended_result_codes(db_, 1);
    // Waits up to 2000 ms for another connection's lock before giving up.
    sqlite3_busy_timeout(db_, 2000);

    // The resulting mode is not compared, because an in-memory database answers "memory" instead
    // of "wal" and is still fine.
    std::string mode;
    if (!queryText(db_, "PRAGMA journal_mode=WAL", mode, reason)) {
        closeConnection();
        return false;
    }
    std::string ignored;
    if (!queryText(db_, "PRAGMA synchronous=FULL", ignored, reason)) {
        closeConnection();
        return false;
    }
    std::string check;
    if (!queryText(db_, "PRAGMA quick_check", check, reason)) {
        closeConnection();
        return false;
    }
    // quick_check answers a single row "ok" for a sound database, otherwise descriptions of
    // problems, of which the first is reported.
    if (check != "ok") {
        reason = "integrity check failed: " + check;
        closeConnection();
        return false;
    }

    std::vector<std::string> tables;
    if (!queryColumn(db_, "SELECT name FROM sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%'", 0,
                     tables, reason)) {
        closeConnection();
        return false;
    }
    // No tables means a new or empty file, which gets the schema. With tables present, nothing is
    // created or altered: they must match exactly, so another program's database is left as it is.
    if (tables.empty()) {
        char* err = nullptr;
        if (sqlite3_exec(db_, kCreate, nullptr, nullptr, &err) != SQLITE_OK) {
            reason = err ? err : "cannot create the table";
            sqlite3_free(err);
            closeConnection();
            return false;
        }
    } else {
        std::vector<std::string> columns;
        std::string version;
        if (tables != std::vector<std::string>{"kv"}) {
            // The chain stops at the first mismatch. The branches with empty bodies are failed
            // queries, which have already filled `reason`.
            reason = "unexpected tables (another program's database?)";
        } else if (!queryColumn(db_, "PRAGMA table_info(kv)", 1, columns, reason)) {
        } else if (columns != std::vector<std::string>{"key", "type", "value"}) {
            reason = "table kv has unexpected columns";
        } else if (!queryText(db_, "PRAGMA user_version", version, reason)) {
        } else if (version != std::to_string(kSchemaVersion)) {
            reason = "unknown store version " + version;
        }
        if (!reason.empty()) {
            closeConnection();
            return false;
        }
    }
    if (!prepare(reason)) {
        closeConnection();
        return false;
    }
    return true;
}

bool PrefStore::prepare(std::string& reason) {
    st_ = std::make_unique<Statements>();
    struct Item {
        sqlite3_stmt** slot;
        const char* sql;
    };
    const Item items[] = {
        {&st_->get, "SELECT type, value FROM kv WHERE key = ?1"},
        {&st_->put, "INSERT INTO kv(key, type, value) VALUES(?1, ?2, ?3) "
                    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&st_->del, "DELETE FROM kv WHERE key = ?1"},
        {&st_->delAll, "DELETE FROM kv"},
        {&st_->keys, "SELECT key FROM kv ORDER BY key"},
        {&st_->all, "SELECT key, type, value FROM kv"},
        {&st_->begin, "BEGIN IMMEDIATE"},
        {&st_->commit, "COMMIT"},
        {&st_->rollback, "ROLLBACK"},
    };
    for (const Item& item : items) {
        // The persistent flag tells SQLite that these statements live long. Each slot is filled in
        // turn, and a failure leaves the rest null for closeConnection() to clean up.
        if (sqlite3_prepare_v3(db_, item.sql, -1, SQLITE_PREPARE_PERSISTENT, item.slot, nullptr) !=
            SQLITE_OK) {
            reason = sqlite3_errmsg(db_);
            return false;
        }
    }
    return load(reason);
}

// Rebuilds the cache from the table, at opening and again after a failed batch. On a read error
// the cache is left empty rather than partly filled.
bool PrefStore::load(std::string& reason) {
    cache_.clear();
    // The reset at scope end also ends the read when the loop stops early on an error.
    StatementUse use(st_->all);
    int rc;
    while ((rc = sqlite3_step(st_->all)) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(st_->all, 0);
        // The byte count is asked for after the text, so it is the length of the UTF-8 form, and a
        // key with a zero byte inside keeps its full length.
        std::string key(k ? reinterpret_cast<const char*>(k) : "",
                        static_cast<size_t>(sqlite3_column_bytes(st_->all, 0)));
        int type = sqlite3_column_int(st_->all, 1);
        Value v;
        // PrefType's numeric values are part of the file format: renumbering the enum would make
        // existing rows read as another type.
        switch (type) {
        case static_cast<int>(PrefType::String): {
            v.type = PrefType::String;
            const unsigned char* text = sqlite3_column_text(st_->all, 2);
            int n = sqlite3_column_bytes(st_->all, 2);
            if (text) v.text.assign(reinterpret_cast<const char*>(text), static_cast<size_t>(n));
            break;
        }
        case static_cast<int>(PrefType::Int):
            v.type = PrefType::Int;
            v.number = sqlite3_column_int64(st_->all, 2);
            break;
        case static_cast<int>(PrefType::Float):
            v.type = PrefType::Float;
            v.real = sqlite3_column_double(st_->all, 2);
            break;
        default:
            // Such a row stays in the table until its key is written or deleted, or deleteAll()
            // runs.
            continue; // a row of no known type reads as absent
        }
        cache_.insert_or_assign(std::move(key), std::move(v));
    }
    if (rc != SQLITE_DONE) {
        reason = sqlite3_errmsg(db_);
        cache_.clear();
        return false;
    }
    return true;
}

// Tries the file, then a fresh file in its place, then memory. The store is usable after any of
// these, and inMemory_ tells whether changes will outlast the run.
void PrefStore::openFile(const std::string& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path file(path);
    if (file.has_parent_path() && !fs::exists(file.parent_path(), ec)) {
        fs::create_directories(file.parent_path(), ec);
        if (ec)
            Log::error("PrefStore: cannot create the folder " + file.parent_path().string() + ": " +
                       ec.message());
    }
    // Asked before opening, because opening creates a missing file. Only a file that was there
    // before is worth setting aside.
    const bool existed = fs::exists(file, ec);
    std::string reason;
    if (openConnection(path, reason)) return;

    if (existed) {
        std::string target = path + ".damaged-" + utcStamp();
        std::string candidate = target;
        // Never overwrites an earlier copy: if the stamped name is taken, "-2" is tried, then "-3"
        // and so on.
        for (int i = 2; fs::exists(candidate, ec); ++i)
            candidate = target + "-" + std::to_string(i);
        fs::rename(file, candidate, ec);
        if (ec) {
            Log::error("PrefStore: " + path + " cannot be used (" + reason + ") and cannot be moved aside (" +
                       ec.message() + "); preferences are kept in memory for this run");
            inMemory_ = true;
            std::string memReason;
            openConnection(kInMemory, memReason);
            return;
        }
        // The write-ahead files follow under the matching name: they may hold changes belonging to
        // the old database, and the new one must not find them.
        for (const char* side : {"-wal", "-shm"}) {
            if (fs::exists(path + side, ec)) fs::rename(path + side, candidate + side, ec);
        }
        setAside_ = candidate;
        Log::error("PrefStore: " + path + " is damaged (" + reason + "); moved to " + candidate +
                   "; starting with empty preferences");
        std::string again;
        if (openConnection(path, again)) return;
        reason = again;
    }
    Log::error("PrefStore: cannot open " + path + " (" + reason +
               "); preferences are kept in memory for this run");
    inMemory_ = true;
    std::string memReason;
    openConnection(kInMemory, memReason);
}

// Creates an in-memory store when none was set, so callers always get one. The reference lasts
// until setCurrent() replaces the store, which destroys the old one.
PrefStore& PrefStore::current() {
    std::lock_guard lock(gCurrentMutex);
    if (!gCurrent) {
        Log::warning("PrefStore: no store was opened; using an in-memory store");
        gCurrent = std::make_unique<PrefStore>();
    }
    return *gCurrent;
}

void PrefStore::setCurrent(std::unique_ptr<PrefStore> store) {
    std::lock_guard lock(gCurrentMutex);
    gCurrent = std::move(store);
    changed();
}

std::filesystem::path PrefStore::defaultPath() {
    std::filesystem::path base;
    // A variable that is set but empty counts as unset. With only HOME=/home/u, the base is
    // /home/u/.local/share.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".local" / "share";
    else
        base = ".";
    return base / "makeover" / kFileName;
}

// Must run before another call on the connection, since sqlite3_errmsg describes the latest one.
void PrefStore::report(std::string_view what, std::string_view key) const {
    Log::error("PrefStore: " + std::string(what) + " '" + std::string(key) + "' in " + path_ +
               " failed: " + (db_ ? sqlite3_errmsg(db_) : "no database"));
}

bool PrefStore::hasKey(std::string_view key) const {
    return typeOf(key).has_value();
}

// The pointer leads into cache_, so it is good only while the caller holds mutex_.
const PrefStore::Value* PrefStore::find(std::string_view key) const {
    auto it = cache_.find(key);
    return it == cache_.end() ? nullptr : &it->second;
}

std::optional<PrefType> PrefStore::typeOf(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const Value* v = find(key);
    if (!v) return std::nullopt;
    return v->type;
}

// A key of another type gives the default, just like an absent one; nothing is converted.
std::string PrefStore::getString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(mutex_);
    const Value* v = find(key);
    if (v && v->type == PrefType::String) return v->text;
    return std::string(defaultValue);
}

int32_t PrefStore::getInt(std::string_view key, int32_t defaultValue) const {
    std::lock_guard lock(mutex_);
    const Value* v = find(key);
    // The table can hold 64-bit integers. One outside the 32-bit range, such as 3000000000, gives
    // the default instead of being cut.
    if (v && v->type == PrefType::Int && v->number >= std::numeric_limits<int32_t>::min() &&
        v->number <= std::numeric_limits<int32_t>::max())
        return static_cast<int32_t>(v->number);
    return defaultValue;
}

float PrefStore::getFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(mutex_);
    const Value* v = find(key);
    if (v && v->type == PrefType::Float) return static_cast<float>(v->real);
    return defaultValue;
}

// Shared body of the three setters. `value` must point to what `type` implies: a string_view for
// String, an int32_t for Int, a float for Float. A mismatch would read the wrong memory, as the
// compiler cannot check it.
bool PrefStore::write(std::string_view key, PrefType type, const void* value) {
    std::lock_guard lock(mutex_);
    if (!st_) {
        report("writing", key);
        return false;
    }
    // Declared after the lock, so the statement is reset before another thread can use it.
    StatementUse use(st_->put);
    sqlite3_bind_text(st_->put, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(st_->put, 2, static_cast<int>(type));
    switch (type) {
    case PrefType::String: {
        auto text = *static_cast<const std::string_view*>(value);
        sqlite3_bind_text(st_->put, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        break;
    }
    case PrefType::Int:
        sqlite3_bind_int64(st_->put, 3, *static_cast<const int32_t*>(value));
        break;
    case PrefType::Float:
        // A double holds any finite float exactly, so 0.1f comes back from getFloat() as the same
        // float.
        sqlite3_bind_double(st_->put, 3, static_cast<double>(*static_cast<const float*>(value)));
        break;
    }
    // On failure the cache is untouched, so readers keep seeing the earlier value.
    if (sqlite3_step(st_->put) != SQLITE_DONE) {
        report("writing", key);
        return false;
    }
    Value v;
    v.type = type;
    switch (type) {
    case PrefType::String:
        v.text = std::string(*static_cast<const std::string_view*>(value));
        break;
    case PrefType::Int:
        v.number = *static_cast<const int32_t*>(value);
        break;
    case PrefType::Float:
        v.real = static_cast<double>(*static_cast<const float*>(value));
        break;
    }
    // Looked up by view first, so a key string is built only for a new entry.
    if (auto it = cache_.find(key); it != cache_.end())
        it->second = std::move(v);
    else
        cache_.emplace(std::string(key), std::move(v));
    changed();
    return true;
}

bool PrefStore::setString(std::string_view key, std::string_view value) {
    return write(key, PrefType::String, &value);
}
bool PrefStore::setInt(std::string_view key, int32_t value) {
    return write(key, PrefType::Int, &value);
}
bool PrefStore::setFloat(std::string_view key, float value) {
    return write(key, PrefType::Float, &value);
}

bool PrefStore::deleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    if (!st_) return false;
    StatementUse use(st_->del);
    sqlite3_bind_text(st_->del, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(st_->del) != SQLITE_DONE) {
        report("deleting", key);
        return false;
    }
    // Deleting an absent key also succeeds and still raises the revision, since the SQL statement
    // completes without matching a row.
    if (auto it = cache_.find(key); it != cache_.end()) cache_.erase(it);
    changed();
    return true;
}

bool PrefStore::deleteAll() {
    std::lock_guard lock(mutex_);
    if (!st_) return false;
    StatementUse use(st_->delAll);
    if (sqlite3_step(st_->delAll) != SQLITE_DONE) {
        report("deleting", "*");
        return false;
    }
    cache_.clear();
    changed();
    return true;
}

std::vector<std::string> PrefStore::keys() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> out;
    out.reserve(cache_.size());
    for (const auto& [key, value] : cache_)
        out.push_back(key);
    return out;
}

uint64_t PrefStore::revision() {
    // Relaxed is enough: the number only tells that something changed, while the values themselves
    // are read under mutex_.
    return gRevision.load(std::memory_order_relaxed);
}

void PrefStore::changed() {
    gRevision.fetch_add(1, std::memory_order_relaxed);
}

// Groups writes into one transaction, and so one commit to disk. The mutex is held only while
// starting and ending, so the setters can lock it in between; writes from other threads in that
// time join the same transaction. The store must outlive the batch.
PrefStore::Batch::Batch(PrefStore& store) : store_(store) {
    std::lock_guard lock(store_.mutex_);
    // Only the outermost batch begins a transaction: depth 0 to 1 runs BEGIN, 1 to 2 does not. The
    // count rises even without statements, to match the destructor.
    if (store_.batchDepth_++ > 0 || !store_.st_) return;
    StatementUse use(store_.st_->begin);
    if (sqlite3_step(store_.st_->begin) != SQLITE_DONE) store_.report("starting a batch of", "*");
}

PrefStore::Batch::~Batch() {
    std::lock_guard lock(store_.mutex_);
    // Nested batches end by counting down, and the step from 1 to 0 commits. Autocommit being on
    // means that no transaction is open, as after a failed BEGIN, so there is nothing to commit.
    if (--store_.batchDepth_ > 0 || !store_.st_ || sqlite3_get_autocommit(store_.db_)) return;
    StatementUse use(store_.st_->commit);
    if (sqlite3_step(store_.st_->commit) == SQLITE_DONE) return;
    store_.report("committing a batch of", "*");
    StatementUse undo(store_.st_->rollback);
    // The setters have already put the batch's values in the cache, so undoing the transaction has
    // to be followed by the reload and a new revision.
    sqlite3_step(store_.st_->rollback);
    // The cache follows what is on disk.
    std::string reason;
    if (!store_.load(reason)) Log::error("PrefStore: cannot re-read " + store_.path_ + ": " + reason);
    changed();
}

} // namespace mk
