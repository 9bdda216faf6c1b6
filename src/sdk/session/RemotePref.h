#pragma once
// The session client's persisted state: access token, launch counter, last user record and remote
// configuration id, stored scrambled under the record name "remote_pref".
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "sdk/session/BasePref.h"
#include "sdk/session/UserInfo.h"

namespace mk::session {

class RemotePref : public BasePref<RemotePref> {
  public:
    static constexpr const char* kPrefName = "remote_pref";

    std::optional<std::string> AccessToken;
    int32_t LaunchCount = 0;
    std::optional<session::UserInfo> UserInfo;
    int32_t RemoteConfigId = 0;

    // {"AccessToken", "LaunchCount", "UserInfo", "RemoteConfigId"} in this order.
    nlohmann::ordered_json toJson() const;
    // Throws RecordError naming a property of the wrong type.
    static RemotePref fromJson(const nlohmann::json& j);
};

} // namespace mk::session
