/*
 * Builds the JSON objects that the request records send. Each toJson starts from an empty object
 * and assigns its members one by one; ordered_json keeps insertion order, so the order of the
 * assignments is the order of the fields on output. Optional texts go through opt and text lists
 * through list, so an unset text is null and an empty list is [].
 */
#include "sdk/session/CS.h"

namespace mk::session {

namespace {
using OJ = nlohmann::ordered_json;

OJ opt(const std::optional<std::string>& v) {
    return v ? OJ(*v) : OJ(nullptr);
}
OJ list(const std::vector<std::string>& v) {
    return OJ(v);
}
} // namespace

OJ CSInitSession::toJson() const {
    OJ j = OJ::object();
    j["accessToken"] = opt(accessToken);
    j["platform"] = platform;
    j["version"] = version;
    j["timeZone"] = opt(timeZone);
    j["advertId"] = opt(advertId);
    j["remoteConfigId"] = remoteConfigId;
    j["launchCount"] = launchCount;
    j["packageName"] = opt(packageName);
    j["appId"] = appId;
    j["properties"] = list(properties);
    return j;
}

OJ CSGameSession::toJson() const {
    OJ j = OJ::object();
    // The float widens to double, so 0.1f is written as 0.10000000149011612.
    j["sessionTime"] = sessionTime;
    j["launchCount"] = launchCount;
    j["sessionId"] = opt(sessionId);
    j["actions"] = OJ(actions);
    return j;
}

OJ CSUpdateProperty::toJson() const {
    OJ j = OJ::object();
    OJ kv = OJ::object();
    // A repeated key keeps its first place and takes the last value: a=1, b=2, a=3 gives
    // {"a":"3","b":"2"}. With no pairs the result is {}, since kv starts as an object.
    for (const auto& [k, v] : keyValues)
        kv[k] = v;
    j["keyValues"] = kv;
    j["properties"] = list(properties);
    return j;
}

OJ CSLeaderBoard::toJson() const {
    OJ j = OJ::object();
    j["leaderBoardId"] = leaderBoardId;
    j["from"] = from;
    j["to"] = to;
    j["properties"] = list(properties);
    return j;
}

OJ CSMyRank::toJson() const {
    OJ j = OJ::object();
    j["leaderBoardId"] = leaderBoardId;
    j["above"] = above;
    j["below"] = below;
    j["properties"] = list(properties);
    return j;
}

OJ CSFetchRank::toJson() const {
    OJ j = OJ::object();
    j["leaderBoardId"] = leaderBoardId;
    j["userId"] = opt(userId);
    return j;
}

OJ CSRangeBoard::toJson() const {
    OJ j = OJ::object();
    j["leaderBoardId"] = leaderBoardId;
    // JSON has no NaN or infinity: dump() writes such a score as null, so it would go out without
    // a number.
    j["startScore"] = startScore;
    j["startScoreInclusive"] = startScoreInclusive;
    j["endScore"] = endScore;
    j["endScoreInclusive"] = endScoreInclusive;
    j["offset"] = offset;
    j["count"] = count;
    j["properties"] = list(properties);
    return j;
}

OJ CSUserInfo::toJson() const {
    OJ j = OJ::object();
    j["userId"] = opt(userId);
    j["properties"] = list(properties);
    return j;
}

} // namespace mk::session
