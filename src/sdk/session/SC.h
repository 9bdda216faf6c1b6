/*
 * Reply records, one type per event, each filled by its static fromJson from JSON that the caller
 * has already parsed. kEvent ties a record to its event name, so code generic over the record type
 * can take both the name and the reader from one type. A missing field is not reported: it shows
 * up as 0, an empty list or an unset optional, and the caller has to allow for that.
 */
#pragma once
// Replies of the session service. fromJson reads the event's first argument (absent or null fields
// keep their defaults) and throws RecordError naming the field that has the wrong type; toJson
// writes the record back, fields in order, for the debug log.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/session/Events.h"
#include "sdk/session/UserInfo.h"

namespace mk::session {

// Both fields are optional, so test each before use; a reply of {} is accepted and gives neither.
struct SCInitSession {
    static constexpr const char* kEvent = Events::INIT_SESSION;
    std::optional<std::string> accessToken;
    std::optional<UserInfo> userInfo;
    static SCInitSession fromJson(const nlohmann::json& j);
    nlohmann::ordered_json toJson() const;
};

struct SCGameSession {
    static constexpr const char* kEvent = Events::GAME_SESSION;
    std::optional<std::string> id;
    static SCGameSession fromJson(const nlohmann::json& j);
    nlohmann::ordered_json toJson() const;
};

struct SCLeaderBoard {
    static constexpr const char* kEvent = Events::LEADER_BOARD;
    std::vector<UserInfo> userInfos;
    int32_t leaderBoardId = 0;
    static SCLeaderBoard fromJson(const nlohmann::json& j);
    nlohmann::ordered_json toJson() const;
};

// Same fields as SCLeaderBoard, but a type of its own because kEvent differs.
struct SCMyRank {
    static constexpr const char* kEvent = Events::MY_RANK;
    std::vector<UserInfo> userInfos;
    int32_t leaderBoardId = 0;
    static SCMyRank fromJson(const nlohmann::json& j);
    nlohmann::ordered_json toJson() const;
};

struct SCRangeBoard {
    static constexpr const char* kEvent = Events::RANGE_BOARD;
    std::vector<UserInfo> userInfos;
    int32_t leaderBoardId = 0;
    int32_t offset = 0;
    int32_t count = 0;
    static SCRangeBoard fromJson(const nlohmann::json& j);
    nlohmann::ordered_json toJson() const;
};

// below and above are set independently, and either can be unset while its rank numbers are given,
// since the reader does not compare them.
struct SCRankNotify {
    static constexpr const char* kEvent = Events::RANK_NOTIFY;
    int64_t rankBelowFrom = 0;
    int64_t rankBelowTo = 0;
    std::optional<UserInfo> below;
    std::optional<UserInfo> above;
    int64_t rankAboveFrom = 0;
    int64_t rankAboveTo = 0;
    int32_t leaderBoardId = 0;
    static SCRankNotify fromJson(const nlohmann::json& j);
    nlohmann::ordered_json toJson() const;
};

// rank and total are taken as sent; nothing here checks that rank lies within total.
struct SCUpdateRank {
    static constexpr const char* kEvent = Events::UPDATE_RANK;
    std::optional<std::string> id;
    int64_t rank = 0;
    int64_t total = 0;
    int32_t leaderBoardId = 0;
    static SCUpdateRank fromJson(const nlohmann::json& j);
    nlohmann::ordered_json toJson() const;
};

struct SCUserInfo {
    static constexpr const char* kEvent = Events::USER_INFO;
    std::optional<UserInfo> userInfo;
    std::optional<std::string> userId;
    static SCUserInfo fromJson(const nlohmann::json& j);
    nlohmann::ordered_json toJson() const;
};

} // namespace mk::session
