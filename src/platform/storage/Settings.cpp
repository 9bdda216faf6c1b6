/*
 * Loads one JSON object from disk, answers lookups by key from memory, and writes the object back
 * through a temporary file and a rename. The constructor decides whether the file is usable; if
 * not, data_ stays an empty object and broken_ makes every later save refuse. Public calls take
 * mutex_ and then use lookup(), setLocked() and saveLocked(), which expect it to be held already.
 * secret() joins all three: look up, generate, store, save.
 */
#include "platform/storage/Settings.h"

#include "platform/engine/BoundedFile.h"
#include "platform/engine/JsonReader.h"
#include "platform/storage/Log.h"

#include <openssl/rand.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace mk {
namespace {

// Guards only the pointer. The reference current() returns outlives the lock, so setCurrent() must
// not run while others still use the previous instance.
std::mutex gCurrentMutex;
std::unique_ptr<Settings> gCurrent;

// The parts are views into `key` and last only as long as its characters. Empty parts are kept:
// "a..b" gives "a", "" and "b", and an empty key gives one empty part, so the result is never
// empty and setLocked() may call back() on it.
std::vector<std::string_view> splitDots(std::string_view key) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t dot = key.find('.', start);
        parts.push_back(
            key.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
    return parts;
}

// write() may accept only part of the data, so the loop moves on by what was taken and retries
// when a signal interrupts it. On false, errno still holds the cause for the caller.
bool writeAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

} // namespace

Settings::Settings() = default;

Settings::Settings(std::filesystem::path file) : file_(std::move(file)) {
    std::error_code ec;
    if (!std::filesystem::exists(file_, ec)) {
        Log::debug("Settings: " + file_.string() + " not found; using defaults");
        return;
    }
    std::string problem;
    std::optional<std::string> text = readBoundedFile(file_, kMaxSettingsBytes, problem);
    if (!text) {
        broken_ = true;
        problem_ = problem;
    } else {
        JsonReadError error;
        std::optional<nlohmann::json> parsed = JsonReader::parse(*text, error);
        if (!parsed) {
            broken_ = true;
            problem_ = "malformed JSON at " + error.text();
        } else if (!parsed->is_object()) {
            broken_ = true;
            // A file containing [1], for example, is reported as "holds a JSON array, not an
            // object".
            problem_ = std::string("holds a JSON ") + parsed->type_name() + ", not an object";
        } else {
            // The only place data_ is replaced as a whole, and only by an object, so lookup() and
            // setLocked() can treat the root as one.
            data_ = std::move(*parsed);
        }
    }
    if (broken_)
        Log::error("Settings: " + file_.string() + " " + problem_ +
                   "; running with default settings, the file is left as it is");
}

Settings& Settings::current() {
    std::lock_guard lock(gCurrentMutex);
    if (!gCurrent) gCurrent = std::make_unique<Settings>();
    return *gCurrent;
}

void Settings::setCurrent(std::unique_ptr<Settings> settings) {
    std::lock_guard lock(gCurrentMutex);
    gCurrent = std::move(settings);
}

std::filesystem::path Settings::defaultPath() {
    std::filesystem::path base;
    // A variable that is set but empty counts as unset. With neither variable the path is relative
    // to the working directory.
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg)
        base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        base = std::filesystem::path(home) / ".config";
    else
        base = ".";
    return base / "makeover" / "settings.json";
}

// The caller holds mutex_. The result points into data_, so it must not be used after the lock is
// released or the value changes; find() hands out a copy for that reason.
const nlohmann::json* Settings::lookup(std::string_view key) const {
    if (auto it = data_.find(key); it != data_.end()) return &*it;
    if (key.find('.') == std::string_view::npos) return nullptr;
    const nlohmann::json* node = &data_;
    for (std::string_view part : splitDots(key)) {
        // A path that runs through a plain value reads as absent: "a.b" finds nothing in {"a": 3}.
        if (!node->is_object()) return nullptr;
        auto it = node->find(part);
        if (it == node->end()) return nullptr;
        node = &*it;
    }
    return node;
}

bool Settings::has(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return lookup(key) != nullptr;
}

std::optional<nlohmann::json> Settings::find(std::string_view key) const {
    std::lock_guard lock(mutex_);
    if (const nlohmann::json* v = lookup(key)) return *v;
    return std::nullopt;
}

// Takes mutex_ itself, so it must be called without it; get() does so after find() has released
// the lock.
void Settings::warnType(std::string_view key, const char* wanted) const {
    std::lock_guard lock(mutex_);
    // insert() reports true only for a key not yet in the set, which limits the warning to one per
    // key and instance.
    if (warned_.insert(std::string(key)).second)
        Log::warning("Settings: " + (file_.empty() ? std::string("(memory)") : file_.string()) + ": '" +
                     std::string(key) + "' should be " + wanted + "; using the default");
}

void Settings::set(std::string_view key, nlohmann::json value) {
    std::lock_guard lock(mutex_);
    setLocked(key, std::move(value));
}

void Settings::setLocked(std::string_view key, nlohmann::json value) {
    // Follows the precedence of lookup(): if a top-level member is literally named "a.b", it is
    // the one replaced, so a later read returns the value just set.
    if (data_.contains(key) || key.find('.') == std::string_view::npos) {
        data_[std::string(key)] = std::move(value);
        return;
    }
    nlohmann::json* node = &data_;
    auto parts = splitDots(key);
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        nlohmann::json& child = (*node)[std::string(parts[i])];
        // A child just created is null and becomes an object here. A plain value in the way is
        // replaced too: setting "a.b" to 1 in {"a": 3} gives {"a": {"b": 1}}.
        if (!child.is_object()) child = nlohmann::json::object();
        node = &child;
    }
    (*node)[std::string(parts.back())] = std::move(value);
}

bool Settings::save() {
    std::lock_guard lock(mutex_);
    return saveLocked();
}

bool Settings::saveLocked() {
    if (file_.empty()) {
        Log::error("Settings: no settings file to save to");
        return false;
    }
    // Saving now would replace the user's unreadable file with little more than an empty object.
    if (broken_) {
        Log::error("Settings: " + file_.string() + " is not saved: it could not be read (" + problem_ + ")");
        return false;
    }
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    // Written next to the target with owner-only permissions from creation, then renamed over it.
    std::string tmp = file_.string() + ".tmp-" + std::to_string(::getpid());
    // The process id keeps two processes from sharing a temporary, O_TRUNC empties a leftover one,
    // and O_NOFOLLOW makes the open fail if a symbolic link has that name.
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        Log::error("Settings: cannot write " + tmp + ": " + std::strerror(errno));
        return false;
    }
    ::fchmod(fd, 0600); // an old temporary left behind may have other bits
    std::string text = data_.dump(2) + "\n";
    // The data is synced before the rename, so the real name does not come to point at contents
    // that are not yet on disk.
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    // Kept now because close() and unlink() below may change errno before it is logged.
    int err = errno;
    // close() stands first so that the descriptor is released even when writing failed.
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(tmp.c_str(), file_.c_str()) != 0) {
        err = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        Log::error("Settings: cannot write " + file_.string() + ": " + std::strerror(err));
    }
    return ok;
}

// Holds mutex_ from lookup to save, so two threads asking for the same missing secret get one
// value.
std::string Settings::secret(std::string_view key, size_t length) {
    std::lock_guard lock(mutex_);
    const nlohmann::json* v = lookup(key);
    if (v && v->is_string() && !v->get_ref<const std::string&>().empty()) return v->get<std::string>();

    std::vector<unsigned char> bytes(length);
    // On failure nothing is stored, so a later call tries again.
    if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
        Log::error("Settings: no random bytes for the secret '" + std::string(key) + "'");
        return {};
    }
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        // High half first: byte 163 (0xA3) becomes "a3".
        out.push_back(hex[b >> 4]);
        out.push_back(hex[b & 15]);
    }
    if (v && !v->is_string()) {
        // Someone put a non-text value there: keep it in the file, use a fresh secret for this run.
        Log::warning("Settings: '" + std::string(key) + "' in " + file_.string() +
                     " is not a text secret; a new one is used for this run only");
        return out;
    }
    // Stored in memory first so that the rest of this run sees the same value.
    setLocked(key, out);
    if (file_.empty()) {
        Log::warning("Settings: secret '" + std::string(key) +
                     "' created for this run only (no settings file)");
    } else if (broken_) {
        Log::warning("Settings: secret '" + std::string(key) + "' created for this run only: " +
                     file_.string() + " is not saved because it could not be read");
    } else if (saveLocked()) {
        Log::debug("Settings: secret '" + std::string(key) + "' created and saved in " + file_.string());
    } else {
        Log::warning("Settings: secret '" + std::string(key) + "' created for this run only");
    }
    return out;
}

} // namespace mk
