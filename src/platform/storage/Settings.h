#pragma once
// The game's settings file: one JSON object holding configuration (service addresses, simulation
// choices, per-installation secrets). Values are read by plain key ("storeUrl") or by a dotted path
// into nested objects ("session.serverAddress"); a top-level member whose name is the whole key wins.
//
// A missing file means defaults. A malformed file is reported once (file, line, column) and the game
// runs with defaults; that file is never overwritten. Saves replace the file atomically and the file
// is created readable by its owner only (0600), since it holds secrets.
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/engine/JsonReader.h"

namespace mk {

class Settings {
  public:
    // Settings held in memory only, with no file (tests).
    Settings();
    // Reads `file` (a missing file is fine).
    explicit Settings(std::filesystem::path file);

    // The process-wide settings. An empty in-memory instance when none was set.
    static Settings& current();
    static void setCurrent(std::unique_ptr<Settings> settings);
    // $XDG_CONFIG_HOME/makeover/settings.json, else ~/.config/makeover/settings.json.
    static std::filesystem::path defaultPath();

    const std::filesystem::path& file() const { return file_; }
    // True when the file exists but could not be used (unreadable, malformed JSON, not an object).
    bool broken() const { return broken_; }
    // What was wrong with a broken file; empty otherwise.
    const std::string& problem() const { return problem_; }

    bool has(std::string_view key) const;
    // A copy of the value at `key`, if present.
    std::optional<nlohmann::json> find(std::string_view key) const;

    // The value at `key` as T (bool, an integer type, a floating type, std::string or nlohmann::json);
    // `defaultValue` when absent, or (with one warning per key) when it has another type or does not fit.
    template <class T> T get(std::string_view key, T defaultValue) const;
    std::string get(std::string_view key, const char* defaultValue) const {
        return get<std::string>(key, std::string(defaultValue));
    }

    // Sets a value in memory (a dotted key creates the nested objects). Not saved until save().
    void set(std::string_view key, nlohmann::json value);
    // Writes the settings to the file (owner-only, atomic replace). False, with an error logged, when
    // there is no file, the file is broken, or writing failed.
    bool save();

    // The secret text at `key`. When absent it is generated once (`length` random bytes as lowercase
    // hex, so 2 * length characters; an empty text counts as absent), stored and saved. If the file cannot be
    // saved the secret lasts for this run only (warning). The value never appears in the log.
    std::string secret(std::string_view key, size_t length);

  private:
    const nlohmann::json* lookup(std::string_view key) const;
    void warnType(std::string_view key, const char* wanted) const;
    bool saveLocked();
    void setLocked(std::string_view key, nlohmann::json value);

    std::filesystem::path file_;
    nlohmann::json data_ = nlohmann::json::object();
    bool broken_ = false;
    std::string problem_;
    mutable std::set<std::string, std::less<>> warned_;
    mutable std::mutex mutex_;
};

template <class T> T Settings::get(std::string_view key, T defaultValue) const {
    std::optional<nlohmann::json> v = find(key);
    if (!v) return defaultValue;
    if constexpr (std::is_same_v<T, nlohmann::json>) {
        return *v;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (v->is_boolean()) return v->get<bool>();
        warnType(key, "true or false");
    } else if constexpr (std::is_integral_v<T>) {
        if (auto n = jsonNumber<T>(*v)) return *n;
        warnType(key, "an integer in range");
    } else if constexpr (std::is_floating_point_v<T>) {
        if (auto n = jsonNumber<T>(*v)) return *n;
        warnType(key, "a number in range");
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (v->is_string()) return v->get<std::string>();
        warnType(key, "a string");
    } else {
        static_assert(std::is_same_v<T, bool>, "Settings::get: unsupported type");
    }
    return defaultValue;
}

} // namespace mk
