/*
 * Plain request data: a caller fills the fields, takes kEvent as the event name and calls toJson
 * for the payload. No record checks its values, and a field left alone is still written, with its
 * default. Where SC.h has a record with the same kEvent, as SCMyRank for CSMyRank, that one reads
 * the reply.
 */
#pragma once
// Messages from the client to the session service. Each record names its event (kEvent) and writes
// itself as a JSON object with its fields in the order the service expects; absent values are null.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/session/Events.h"

namespace mk::session {

// accessToken, launchCount and remoteConfigId have the same types as the fields persisted in
// RemotePref, so they can be copied over directly.
struct CSInitSession {
    static constexpr const char* kEvent = Events::INIT_SESSION;
    std::optional<std::string> accessToken;
    int32_t platform = 0;
    int32_t version = 0;
    std::optional<std::string> timeZone;
    std::optional<std::string> advertId;
    int32_t remoteConfigId = 0;
    int32_t launchCount = 0;
    std::optional<std::string> packageName;
    int32_t appId = 0;
    std::vector<std::string> properties;
    nlohmann::ordered_json toJson() const;
};

struct CSGameSession {
    static constexpr const char* kEvent = Events::GAME_SESSION;
    float sessionTime = 0;
    int32_t launchCount = 0;
    std::optional<std::string> sessionId;
    std::vector<int32_t> actions;
    nlohmann::ordered_json toJson() const;
};

struct CSUpdateProperty {
    static constexpr const char* kEvent = Events::UPDATE_PROPERTY;
    // A vector of pairs and not a map, because a map would sort the keys. It also lets a key occur
    // twice, which toJson folds into one member.
    std::vector<std::pair<std::string, std::string>> keyValues; // in the caller's order
    std::vector<std::string> properties;
    nlohmann::ordered_json toJson() const;
};

struct CSLeaderBoard {
    static constexpr const char* kEvent = Events::LEADER_BOARD;
    int32_t leaderBoardId = 0;
    int32_t from = 0;
    int32_t to = 0;
    std::vector<std::string> properties;
    nlohmann::ordered_json toJson() const;
};

struct CSMyRank {
    static constexpr const char* kEvent = Events::MY_RANK;
    int32_t leaderBoardId = 0;
    int32_t above = 0;
    int32_t below = 0;
    std::vector<std::string> properties;
    nlohmann::ordered_json toJson() const;
};

struct CSFetchRank {
    static constexpr const char* kEvent = Events::FETCH_RANK;
    int32_t leaderBoardId = 0;
    std::optional<std::string> userId;
    nlohmann::ordered_json toJson() const;
};

// Both inclusive flags start false, so a caller that wants a bound itself in the range must set
// its flag.
struct CSRangeBoard {
    static constexpr const char* kEvent = Events::RANGE_BOARD;
    int32_t leaderBoardId = 0;
    double startScore = 0;
    bool startScoreInclusive = false;
    double endScore = 0;
    bool endScoreInclusive = false;
    int32_t offset = 0;
    int32_t count = 0;
    std::vector<std::string> properties;
    nlohmann::ordered_json toJson() const;
};

struct CSUserInfo {
    static constexpr const char* kEvent = Events::USER_INFO;
    // Unset and empty are sent differently: null against "".
    std::optional<std::string> userId;
    std::vector<std::string> properties;
    nlohmann::ordered_json toJson() const;
};

} // namespace mk::session
