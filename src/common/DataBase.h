#pragma once
// Base of typed records kept as scrambled JSON text, one record per class:
//   struct Progress : DataBase<Progress> { int coins = 0; ... };
//   void to_json(nlohmann::json&, const Progress&); void from_json(const nlohmann::json&, Progress&);
//   MK_ANNOTATE(Progress, DataAttribute("progress"));   // stored under "anticheat_progress"
//   Progress::Init(); Progress::INSTANCE()->coins += 5; Progress::Save();
//
// A record read back starts from T's defaults; fields absent from the stored text keep them. A record
// class without DataAttribute is stored under the empty key ("anticheat_") and logs
// "Cannot find atrtribute: <class>" each time its key is asked for.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>

#include <nlohmann/json.hpp>

#include "common/AntiCheatPref.h"
#include "common/ClassName.h"
#include "common/DataAttribute.h"
#include "platform/storage/Log.h"

namespace mk {

namespace detail {
// The stored text of record `pref` as JSON; AntiCheatPrefError when it is not JSON.
nlohmann::json parseRecordText(const std::string& pref, const std::string& text);
// Reads `j` into `record` through fill(); AntiCheatPrefError naming the record when a field does not fit.
void fillRecord(const std::string& pref, const std::function<void()>& fill);
} // namespace detail

template <class T> class DataBase {
  public:
    virtual ~DataBase() = default;

    // The live record, or null (before Init, or after a stored "null").
    static T* INSTANCE() { return instance_.get(); }

    // Makes a fresh record, then replaces it by the stored one if there is one, then calls InitData().
    // A stored entry that cannot be read throws AntiCheatPrefError; INSTANCE() is then the fresh record
    // (InitData not called) and the stored entry is left as it was.
    static void Init() {
        instance_ = std::make_unique<T>();
        const std::string pref = instance_->Pref();
        std::optional<std::string> text = AntiCheatPref::FindString(pref);
        if (text) {
            nlohmann::json j = detail::parseRecordText(pref, *text);
            if (j.is_null()) {
                instance_.reset();
            } else {
                auto record = std::make_unique<T>();
                detail::fillRecord(pref, [&] { j.get_to(*record); });
                instance_ = std::move(record);
            }
        }
        if (instance_) instance_->InitData();
    }

    // Stores the record's JSON text; false when there is no record or the store could not write.
    static bool Save() {
        if (!instance_) return false;
        nlohmann::json j = static_cast<const T&>(*instance_);
        return AntiCheatPref::SetString(instance_->Pref(), j.dump());
    }

    // The record's storage key (from DataAttribute, cached once found).
    std::string Pref() {
        if (!pref.empty()) return pref;
        if (const DataAttribute* a = DataAttribute::of(typeid(T))) {
            pref = a->pref;
            return pref;
        }
        Log::debug("Cannot find atrtribute: " + ClassName::of(typeid(T)));
        return {};
    }

    // Called after Init() has the record.
    virtual void InitData() {}

    // Test support: forget the live record.
    static void resetInstance() { instance_.reset(); }

  protected:
    std::string pref;

  private:
    static inline std::unique_ptr<T> instance_;
};

} // namespace mk
