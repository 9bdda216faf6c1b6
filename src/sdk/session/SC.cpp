/*
 * Turns reply JSON into SC records and back. Each fromJson wraps the JSON in a JsonFields named
 * after the record and fills a default-built record field by field, so the first wrong field
 * throws and no partly filled record gets out. A null argument reads as an empty object and gives
 * a record of defaults. Users go through optUser and users on the way in, and through opt and
 * usersJson on the way out.
 */
#include "sdk/session/SC.h"

#include "sdk/session/JsonFields.h"

namespace mk::session {

namespace {
using OJ = nlohmann::ordered_json;
using J = nlohmann::json;

OJ opt(const std::optional<std::string>& v) {
    return v ? OJ(*v) : OJ(nullptr);
}
// The overload is picked by the field's type, so the toJson methods write opt(...) for texts and
// users alike.
OJ opt(const std::optional<UserInfo>& v) {
    return v ? v->toJson() : OJ(nullptr);
}

// Absent and null both come back as nullopt. Anything else goes to UserInfo::fromJson with the
// path so far, such as SCRankNotify.below.
std::optional<UserInfo> optUser(const JsonFields& f, const char* name) {
    const J& m = f.member(name);
    if (m.is_null()) return std::nullopt;
    return UserInfo::fromJson(m, f.where(name));
}

std::vector<UserInfo> users(const JsonFields& f, const char* name) {
    std::vector<UserInfo> out;
    // An absent or null member gives an empty list. The index in the path tells the users apart:
    // the second one of SCMyRank is SCMyRank.userInfos[1]. A throw for one user gives up the whole
    // list.
    const J& a = f.array(name);
    for (size_t i = 0; i < a.size(); ++i)
        out.push_back(UserInfo::fromJson(a[i], f.where(name) + "[" + std::to_string(i) + "]"));
    return out;
}

OJ usersJson(const std::vector<UserInfo>& v) {
    // Starting from array() makes an empty list come out as [] and not null.
    OJ a = OJ::array();
    for (const auto& u : v)
        a.push_back(u.toJson());
    return a;
}
} // namespace

SCInitSession SCInitSession::fromJson(const J& j) {
    JsonFields f(j, "SCInitSession");
    SCInitSession r;
    r.accessToken = f.optText("accessToken");
    r.userInfo = optUser(f, "userInfo");
    return r;
}

OJ SCInitSession::toJson() const {
    OJ j = OJ::object();
    j["accessToken"] = opt(accessToken);
    j["userInfo"] = opt(userInfo);
    return j;
}

SCGameSession SCGameSession::fromJson(const J& j) {
    JsonFields f(j, "SCGameSession");
    SCGameSession r;
    r.id = f.optText("id");
    return r;
}

OJ SCGameSession::toJson() const {
    OJ j = OJ::object();
    j["id"] = opt(id);
    return j;
}

SCLeaderBoard SCLeaderBoard::fromJson(const J& j) {
    JsonFields f(j, "SCLeaderBoard");
    SCLeaderBoard r;
    r.userInfos = users(f, "userInfos");
    r.leaderBoardId = f.int32("leaderBoardId");
    return r;
}

OJ SCLeaderBoard::toJson() const {
    OJ j = OJ::object();
    j["userInfos"] = usersJson(userInfos);
    j["leaderBoardId"] = leaderBoardId;
    return j;
}

SCMyRank SCMyRank::fromJson(const J& j) {
    JsonFields f(j, "SCMyRank");
    SCMyRank r;
    r.userInfos = users(f, "userInfos");
    r.leaderBoardId = f.int32("leaderBoardId");
    return r;
}

OJ SCMyRank::toJson() const {
    OJ j = OJ::object();
    j["userInfos"] = usersJson(userInfos);
    j["leaderBoardId"] = leaderBoardId;
    return j;
}

SCRangeBoard SCRangeBoard::fromJson(const J& j) {
    JsonFields f(j, "SCRangeBoard");
    SCRangeBoard r;
    r.userInfos = users(f, "userInfos");
    r.leaderBoardId = f.int32("leaderBoardId");
    // An absent offset reads as 0, the same as one sent as 0; the record keeps no trace of which
    // it was.
    r.offset = f.int32("offset");
    r.count = f.int32("count");
    return r;
}

OJ SCRangeBoard::toJson() const {
    OJ j = OJ::object();
    j["userInfos"] = usersJson(userInfos);
    j["leaderBoardId"] = leaderBoardId;
    j["offset"] = offset;
    j["count"] = count;
    return j;
}

SCRankNotify SCRankNotify::fromJson(const J& j) {
    JsonFields f(j, "SCRankNotify");
    SCRankNotify r;
    // Ranks are read as int64, so 3000000000 is accepted here, while the same value in
    // leaderBoardId throws.
    r.rankBelowFrom = f.int64("rankBelowFrom");
    r.rankBelowTo = f.int64("rankBelowTo");
    r.below = optUser(f, "below");
    r.above = optUser(f, "above");
    r.rankAboveFrom = f.int64("rankAboveFrom");
    r.rankAboveTo = f.int64("rankAboveTo");
    r.leaderBoardId = f.int32("leaderBoardId");
    return r;
}

OJ SCRankNotify::toJson() const {
    OJ j = OJ::object();
    j["rankBelowFrom"] = rankBelowFrom;
    j["rankBelowTo"] = rankBelowTo;
    j["below"] = opt(below);
    j["above"] = opt(above);
    j["rankAboveFrom"] = rankAboveFrom;
    j["rankAboveTo"] = rankAboveTo;
    j["leaderBoardId"] = leaderBoardId;
    return j;
}

SCUpdateRank SCUpdateRank::fromJson(const J& j) {
    JsonFields f(j, "SCUpdateRank");
    SCUpdateRank r;
    r.id = f.optText("id");
    r.rank = f.int64("rank");
    r.total = f.int64("total");
    r.leaderBoardId = f.int32("leaderBoardId");
    return r;
}

OJ SCUpdateRank::toJson() const {
    OJ j = OJ::object();
    j["id"] = opt(id);
    j["rank"] = rank;
    j["total"] = total;
    j["leaderBoardId"] = leaderBoardId;
    return j;
}

SCUserInfo SCUserInfo::fromJson(const J& j) {
    JsonFields f(j, "SCUserInfo");
    SCUserInfo r;
    // The two members are read independently: a userId with no userInfo is not an error.
    r.userInfo = optUser(f, "userInfo");
    r.userId = f.optText("userId");
    return r;
}

OJ SCUserInfo::toJson() const {
    OJ j = OJ::object();
    j["userInfo"] = opt(userInfo);
    j["userId"] = opt(userId);
    return j;
}

} // namespace mk::session
