/*
 * Converts the session client's saved state to and from JSON. The member names must match in both
 * methods: fromJson reads a name it does not find as the default, so a mismatch would lose the
 * value at the next launch without an error.
 */
#include "sdk/session/RemotePref.h"

#include "sdk/session/JsonFields.h"

namespace mk::session {

nlohmann::ordered_json RemotePref::toJson() const {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["AccessToken"] = AccessToken ? nlohmann::ordered_json(*AccessToken) : nlohmann::ordered_json(nullptr);
    j["LaunchCount"] = LaunchCount;
    j["UserInfo"] = UserInfo ? UserInfo->toJson() : nlohmann::ordered_json(nullptr);
    j["RemoteConfigId"] = RemoteConfigId;
    return j;
}

RemotePref RemotePref::fromJson(const nlohmann::json& j) {
    JsonFields f(j, "remote_pref");
    RemotePref r;
    r.AccessToken = f.optText("AccessToken");
    r.LaunchCount = f.int32("LaunchCount");
    const auto& u = f.member("UserInfo");
    // The session:: prefix is needed because the member UserInfo hides the type of that name. A
    // RecordError leaving this method makes BasePref's Instance() replace the whole record, token
    // and launch count included.
    if (!u.is_null()) r.UserInfo = session::UserInfo::fromJson(u, f.where("UserInfo"));
    r.RemoteConfigId = f.int32("RemoteConfigId");
    return r;
}

} // namespace mk::session
