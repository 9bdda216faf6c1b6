#pragma once
// A persisted record type T (derived as `class T : public BasePref<T>`): one scrambled JSON object in
// the preference store, under a key that is the scrambled form of T::kPrefName.
//
// T provides: static constexpr const char* kPrefName; nlohmann::ordered_json toJson() const;
// static T fromJson(const nlohmann::json&) (missing properties keep their defaults; a property of
// the wrong type throws). Instance() loads the record on first use. A stored record that does not
// decrypt or does not read is reported once in the error log and replaced by a fresh record (saved
// at once), so one damaged value does not break every later launch.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "sdk/session/JsonFields.h"

namespace mk::session {

// What the record templates share (BasePref.cpp).
struct BasePrefStorage {
    // The scrambled preference key for a record name.
    static std::string keyFor(const char* recordName);
    // The decrypted, parsed record, or nothing when none is stored. Throws std::runtime_error with
    // a message that names what was wrong (never the content) when the stored text is unusable.
    static std::optional<nlohmann::json> load(const std::string& key, const char* recordName);
    static void store(const std::string& key, const nlohmann::ordered_json& record);
    static void reportReplaced(const char* recordName, const std::string& reason);
};

template <class T> class BasePref {
  public:
    virtual ~BasePref() = default;
    // Called once on a record created fresh.
    virtual void Init() {}

    static T& Instance() {
        if (!mInstance) {
            if (prefName.empty()) prefName = BasePrefStorage::keyFor(T::kPrefName);
            bool fresh = true;
            bool replaced = false;
            try {
                if (auto j = BasePrefStorage::load(prefName, T::kPrefName)) {
                    mInstance = std::make_unique<T>(T::fromJson(*j));
                    fresh = false;
                }
            } catch (const RecordError& e) {
                BasePrefStorage::reportReplaced(T::kPrefName,
                                                std::string("does not read (") + e.what() + ")");
                replaced = true;
            } catch (const std::exception& e) {
                BasePrefStorage::reportReplaced(T::kPrefName, e.what());
                replaced = true;
            }
            if (fresh) {
                mInstance = std::make_unique<T>();
                mInstance->Init();
            }
            if (replaced) mInstance->Save();
        }
        return *mInstance;
    }

    // Writes the loaded record (scrambled) to the preference store.
    void Save() {
        if (!mInstance) return;
        if (prefName.empty()) prefName = BasePrefStorage::keyFor(T::kPrefName);
        BasePrefStorage::store(prefName, mInstance->toJson());
    }

    // Forgets the loaded record and its key: the next Instance() reads the store again (a new launch
    // in tests, or after the preference store or the key setting changed).
    static void Reset() {
        mInstance.reset();
        prefName.clear();
    }

    static const std::string& PrefName() { return prefName; }

  protected:
    static inline std::string prefName;
    static inline std::unique_ptr<T> mInstance;
};

} // namespace mk::session
