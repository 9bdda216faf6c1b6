/*
 * Builds typed request records from app state and call arguments, hands them to the Socket.IO
 * client through Send, and passes decoded replies on to RemotePref or to listener lists. The
 * analytics calls funnel into one Log overload, which checks the key/value list and then sends or
 * queues the event depending on isConnected. Connection events and replies arrive while the base
 * class polls the client, so their handlers run inside update. The connection overrides call the
 * base version first, because it sets isConnected before anything is sent.
 */
#include "sdk/session/ServerLogger.h"

#include <ctime>
#include <set>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/engine/TextFormat.h"
#include "platform/storage/Settings.h"
#include "sdk/session/EncryptUtils.h"
#include "sdk/session/RemotePref.h"

namespace mk::session {

MK_COMPONENT(ServerLogger, .field("autoConnect", &ServerLogger::autoConnect)
                               .field("appId", &ServerLogger::appId)
                               .field("userProperties", &ServerLogger::userProperties));

ServerLogger* ServerLogger::Instance = nullptr;

VersionError::VersionError()
    : std::invalid_argument("Version Code format invalid. You murst use format: 1.1, 1.2, 1.3, ...") {}

ServerLogger::~ServerLogger() {
    // The comparison matters when a newer logger has taken over Instance in awake: destroying the
    // older one must not unhook it.
    if (Instance == this) Instance = nullptr;
    socketManager.reset(); // before the members its handlers use
}

// Has an effect only once awake has set Instance. SendInitSession reads both values when it builds
// its record, so a change made after the announcement goes out with the next connection.
void ServerLogger::Init(int32_t tarvikAppId, std::string_view appVersionText, int32_t abTestId) {
    mk::Log::debug("Init ServerLogger");
    if (!Instance) return;
    Instance->appId = tarvikAppId;
    Instance->appVersion = GetAppVersion(appVersionText, abTestId);
}

// The second dotted part is the version number. "2.7" gives 7, since with exactly two parts the
// first is not examined; "1.7.3" also gives 7, because further parts are accepted behind a leading
// 1; "2.7.3" and a plain "7" throw.
int32_t ServerLogger::GetAppVersion(std::string_view text, int32_t abTestId) {
    std::vector<std::string_view> parts;
    size_t from = 0;
    while (true) {
        size_t dot = text.find('.', from);
        parts.push_back(
            text.substr(from, dot == std::string_view::npos ? std::string_view::npos : dot - from));
        if (dot == std::string_view::npos) break;
        // After a trailing dot this equals text.size(), which substr accepts, so the last part is
        // then empty.
        from = dot + 1;
    }
    if (parts.size() < 2) throw VersionError();
    if (parts.size() != 2 && TextFormat::parseInt(parts[0]) != 1) throw VersionError();
    auto number = TextFormat::parseInt(parts[1]);
    if (!number) throw VersionError();
    if (abTestId < 0) return *number;
    // Widened to 64 bits so that the product cannot overflow before the range test. "1.7" with
    // test 3 gives 7003; number 2147484 with test 0 gives 2147484000, above the int32 maximum of
    // 2147483647, and throws.
    int64_t v = static_cast<int64_t>(*number) * 1000 + abTestId;
    if (!std::in_range<int32_t>(v)) throw VersionError();
    return static_cast<int32_t>(v);
}

// Register calls this while InitConnection sets up the client. The lambdas capture this, so the
// client that holds them must not outlive the logger.
void ServerLogger::socketHandlers(SocketHandlerTable& t) {
    t.on<SCInitSession>(Events::INIT_SESSION, [this](const SCInitSession& r) { OnInitSession(r); });
    t.on<SCGameSession>(Events::GAME_SESSION, [this](const SCGameSession& r) { OnGameSession(r); });
    t.on<SCLeaderBoard>(Events::LEADER_BOARD, [this](const SCLeaderBoard& r) { ReceiveLeaderBoard(r); });
    t.on<SCMyRank>(Events::MY_RANK, [this](const SCMyRank& r) { ReceiveMyRank(r); });
    t.on<SCRangeBoard>(Events::RANGE_BOARD, [this](const SCRangeBoard& r) { ReceiveRangeBoard(r); });
    t.on<SCRankNotify>(Events::RANK_NOTIFY, [this](const SCRankNotify& r) { ReceiveRankNotify(r); });
    t.on<SCUpdateRank>(Events::UPDATE_RANK, [this](const SCUpdateRank& r) { ReceiveUpdateRank(r); });
    t.on<SCUserInfo>(Events::USER_INFO, [this](const SCUserInfo& r) { ReceiveUserInfo(r); });
}

void ServerLogger::awake() {
    SocketConnection::awake();
    Instance = this;
}

void ServerLogger::start() {
    SocketConnection::start();
    RemotePref& pref = RemotePref::Instance();
    // The connection is started first, yet the first "init_session" carries the raised count: the
    // connect handler runs from a later poll and reads LaunchCount then.
    pref.LaunchCount += 1;
    pref.Save();
}

void ServerLogger::update() {
    SocketConnection::update();
    // A running total: SendGameSession reports it without resetting it.
    sessionTime += static_cast<float>(engine().time().deltaTime);
}

void ServerLogger::onDestroy() {
    SocketConnection::onDestroy();
    // Cleared here as well as in the destructor, so that Init stops reaching a component that is
    // destroyed but whose object still exists.
    if (Instance == this) Instance = nullptr;
}

void ServerLogger::onApplicationFocus(bool focused) {
    // Only the loss of focus is reported; regaining it sends nothing.
    if (!focused) SendGameSession();
}

void ServerLogger::onApplicationPause(bool paused) {
    if (paused) SendGameSession();
}

void ServerLogger::OnServerConnect(const nlohmann::json& args) {
    SocketConnection::OnServerConnect(args);
    // The announcement goes out before the queued events so that they follow it in order. The flag
    // then keeps OnReconnect from announcing the same connection twice.
    SendInitSession();
    initSentThisConnection_ = true;
    SendOffline();
}

void ServerLogger::OnServerDisconnect(const nlohmann::json& args) {
    SocketConnection::OnServerDisconnect(args);
    // Lets the next connection announce itself again, whichever of the two connect handlers sees
    // it first.
    initSentThisConnection_ = false;
}

void ServerLogger::OnReconnect(const nlohmann::json& args) {
    SocketConnection::OnReconnect(args);
    // The client raises "connect" before "reconnect": the handshake went out there already.
    if (!initSentThisConnection_) {
        SendInitSession();
        initSentThisConnection_ = true;
        SendOffline();
    }
}

std::string ServerLogger::standardTimeZoneName() {
    // Fills tzname from the zone settings of the process. Entry 0 is the standard name and entry 1
    // the daylight one, so the result does not change with the season.
    tzset();
    return tzname[0] ? std::string(tzname[0]) : std::string("UTC");
}

void ServerLogger::SendInitSession() {
    RemotePref& pref = RemotePref::Instance();
    CSInitSession m;
    // An empty stored token is sent as absent, not as an empty text.
    m.accessToken = EncryptUtils::IsNullOrEmpty(pref.AccessToken) ? std::nullopt : pref.AccessToken;
    m.platform = kPlatform;
    m.version = appVersion;
    m.timeZone = standardTimeZoneName();
    // The callback is optional and comes from outside this class, hence the guard; without one,
    // advertId keeps its default.
    if (advertIdSource) Engine::guard("ServerLogger: advertising id", [&] { m.advertId = advertIdSource(); });
    m.remoteConfigId = pref.RemoteConfigId;
    m.launchCount = pref.LaunchCount;
    // The type is tested first because get would throw on a setting that is not a string; such a
    // setting leaves packageName at its default.
    if (auto package = Settings::current().find(kPackageSetting); package && package->is_string())
        m.packageName = package->get<std::string>();
    m.appId = appId;
    m.properties = userProperties;
    Send(m);
}

// Not held back while disconnected, since the client does the waiting; only a missing client stops
// the report. The sessionId sent is the one from the latest "game_session" reply, absent until one
// has arrived.
void ServerLogger::SendGameSession() {
    if (!socketManager) return;
    CSGameSession m;
    m.sessionTime = sessionTime;
    m.launchCount = RemotePref::Instance().LaunchCount;
    m.sessionId = sessionId;
    m.actions = sessionActions;
    Send(m);
}

// Fills out while it scans, so after a repeated key out can already hold the earlier pairs. A
// caller must discard it when the result is false.
bool ServerLogger::Pairs(const char* what, const std::string& name,
                         const std::vector<std::optional<std::string>>& list,
                         std::vector<std::pair<std::string, std::string>>& out) {
    if (list.size() % 2 != 0) {
        mk::Log::warning(std::string("ServerLogger: ") + what + " \"" + name +
                         "\" not sent: its key/value list has odd length");
        return false;
    }
    std::set<std::string> seen;
    for (size_t i = 0; i + 1 < list.size(); i += 2) {
        // Incomplete pairs are skipped before the duplicate test, so they do not claim their key:
        // "a", absent, "a", "1" yields the single pair a=1, while "a", "1", "a", "2" is refused.
        if (!list[i] || !list[i + 1]) continue;
        if (!seen.insert(*list[i]).second) {
            mk::Log::error(std::string("ServerLogger: ") + what + " \"" + name + "\" not sent: the key \"" +
                           *list[i] + "\" is given twice");
            return false;
        }
        out.emplace_back(*list[i], *list[i + 1]);
    }
    return true;
}

// The other logging calls end here. Without a client the event is discarded, not queued. A list
// whose pairs all have an absent half is not empty, so its event is still sent, with nothing but
// its name.
void ServerLogger::Log(const std::string& eventName,
                       const std::vector<std::optional<std::string>>& parameters) {
    if (!socketManager || parameters.empty()) return;
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!Pairs("event", eventName, parameters, pairs)) return;
    if (!isConnected) {
        // Room is made before the new event is added: with 1000 waiting, the next one displaces
        // the first. The flag limits the warning to one until SendOffline resets it.
        if (listEventLogOffline.size() >= kMaxOffline) {
            if (!offlineOverflowReported_)
                mk::Log::warning("ServerLogger: more than " + std::to_string(kMaxOffline) +
                                 " events wait for the connection; the oldest are dropped");
            offlineOverflowReported_ = true;
            listEventLogOffline.erase(listEventLogOffline.begin());
        }
        listEventLogOffline.push_back(EventCache{eventName, std::move(pairs)});
        return;
    }
    SendLog(eventName, pairs);
}

void ServerLogger::SendLog(const std::string& eventName,
                           const std::vector<std::pair<std::string, std::string>>& pairs) {
    nlohmann::ordered_json map = nlohmann::ordered_json::object();
    for (const auto& [k, v] : pairs)
        map[k] = v;
    // Parameters and event name share one flat object. Writing the name last means that a
    // parameter keyed "event" is overwritten by it.
    map["event"] = eventName;
    Send(Events::LOG, map);
}

void ServerLogger::SendOffline() {
    if (listEventLogOffline.empty()) return;
    // Handed to the client in order; it sends them as soon as the namespace is joined.
    std::vector<EventCache> pending;
    // Emptying the member before sending means that an event queued meanwhile lands in a fresh
    // list, not in the one being walked. The pairs were checked when they were queued, so SendLog
    // is called directly.
    pending.swap(listEventLogOffline);
    offlineOverflowReported_ = false;
    for (const auto& e : pending)
        SendLog(e.eventName, e.parameters);
}

namespace {
// Yields one text for each value in the same order, which keeps the key/value alternation that
// Pairs relies on.
std::vector<std::optional<std::string>> texts(const Tarvik::KeyValues& list) {
    std::vector<std::optional<std::string>> out;
    out.reserve(list.size());
    for (const auto& v : list)
        out.emplace_back(Tarvik::ILogger::textOf(v));
    return out;
}
} // namespace

void ServerLogger::Log(const std::string& eventName, const Tarvik::KeyValues& parameters) {
    Log(eventName, texts(parameters));
}

void ServerLogger::LogAdRevenue(const std::string& source, double revenue, const std::string& currencyCode,
                                const Tarvik::KeyValues& otherParameters) {
    LogAdRevenue(source, revenue, currencyCode, texts(otherParameters));
}

void ServerLogger::LogIAP(const std::string& productId, double revenue, const std::string& currencyCode,
                          const std::string& receipt, const Tarvik::KeyValues& otherParameters) {
    LogIAP(productId, revenue, currencyCode, std::optional<std::string>(receipt), texts(otherParameters));
}

void ServerLogger::LogAdRevenue(const std::string& source, double revenue, const std::string& currencyCode,
                                const std::vector<std::optional<std::string>>& otherParameters) {
    // The fixed keys share one list with the caller's. Since Pairs refuses repeats, a "source",
    // "revenue" or "currency" in otherParameters stops the whole event.
    std::vector<std::optional<std::string>> p = {
        "source", source, "revenue", TextFormat::doubleText(revenue), "currency", currencyCode};
    p.insert(p.end(), otherParameters.begin(), otherParameters.end());
    Log("ad_revenue", p);
}

void ServerLogger::LogIAP(const std::string& productId, double revenue, const std::string& currencyCode,
                          const std::optional<std::string>& receipt,
                          const std::vector<std::optional<std::string>>& otherParameters) {
    // A missing receipt becomes an empty text; as an absent entry it would make Pairs leave the
    // "receipt" key out. The four fixed keys must not recur in otherParameters.
    std::vector<std::optional<std::string>> p = {"product_id", productId,
                                                 "receipt",    receipt.value_or(""),
                                                 "revenue",    TextFormat::doubleText(revenue),
                                                 "currency",   currencyCode};
    p.insert(p.end(), otherParameters.begin(), otherParameters.end());
    Log("in_app_purchase", p);
}

void ServerLogger::UpdateProperty(const std::vector<std::optional<std::string>>& keyValues) {
    UpdateProperty(std::vector<std::string>{}, keyValues);
}

// Uses the same list check as events but not the offline list: the record goes straight to Send.
// Without key/value entries nothing is sent, even when properties is filled.
void ServerLogger::UpdateProperty(const std::vector<std::string>& properties,
                                  const std::vector<std::optional<std::string>>& keyValues) {
    if (keyValues.empty()) return;
    CSUpdateProperty m;
    if (!Pairs("property update", Events::UPDATE_PROPERTY, keyValues, m.keyValues)) return;
    m.properties = properties;
    Send(m);
}

// Returns no result: LEADER_BOARD replies arrive later in ReceiveLeaderBoard, which calls the
// OnLeaderBoard listeners. The other queries likewise only send a record.
void ServerLogger::GetLeaderBoard(int32_t leaderBoardId, int32_t from, int32_t to,
                                  const std::vector<std::string>& properties) {
    CSLeaderBoard m;
    m.leaderBoardId = leaderBoardId;
    m.from = from;
    m.to = to;
    m.properties = properties;
    Send(m);
}

void ServerLogger::GetMyRank(int32_t leaderBoardId, int32_t above, int32_t below,
                             const std::vector<std::string>& properties) {
    CSMyRank m;
    m.leaderBoardId = leaderBoardId;
    m.above = above;
    m.below = below;
    m.properties = properties;
    Send(m);
}

void ServerLogger::FetchRank(int32_t leaderBoardId, const std::string& userId) {
    CSFetchRank m;
    m.leaderBoardId = leaderBoardId;
    m.userId = userId;
    Send(m);
}

void ServerLogger::GetRangeBoard(int32_t leaderBoardId, double startScore, bool startScoreInclusive,
                                 double endScore, bool endScoreInclusive, int32_t offset, int32_t count,
                                 const std::vector<std::string>& properties) {
    CSRangeBoard m;
    m.leaderBoardId = leaderBoardId;
    m.startScore = startScore;
    m.startScoreInclusive = startScoreInclusive;
    m.endScore = endScore;
    m.endScoreInclusive = endScoreInclusive;
    m.offset = offset;
    m.count = count;
    m.properties = properties;
    Send(m);
}

void ServerLogger::GetUserInfo(const std::string& userId, const std::vector<std::string>& properties) {
    CSUserInfo m;
    m.userId = userId;
    m.properties = properties;
    Send(m);
}

void ServerLogger::AddGameSession(const std::vector<int32_t>& actions) {
    // SendGameSession copies this list without clearing it, so later reports repeat the earlier
    // actions.
    sessionActions.insert(sessionActions.end(), actions.begin(), actions.end());
}

void ServerLogger::OnInitSession(const SCInitSession& reply) {
    RemotePref& pref = RemotePref::Instance();
    // Stored and saved at once, so that the next "init_session" can present this token, even after
    // a restart.
    pref.AccessToken = reply.accessToken;
    pref.UserInfo = reply.userInfo;
    pref.Save();
    nlohmann::ordered_json shown = reply.toJson();
    // Must stay ahead of the dump below, which writes whatever is left in this JSON copy.
    shown.erase("accessToken");
    mk::Log::debug("OnInitSession: " + shown.dump());
}

void ServerLogger::OnGameSession(const SCGameSession& reply) {
    mk::Log::debug("ServerLogger: OnGameSession, sessionId=" + reply.id.value_or(""));
    // A reply without an id clears the stored one.
    sessionId = reply.id;
    SendOffline();
}

namespace {
// Runs the listeners in list order, each under its own guard, and skips empty functions because
// calling one throws. The list is walked directly, so a listener must not add or remove entries in
// it during the call. The reply is logged even when nobody listens.
template <class R>
void notify(const std::vector<std::function<void(const R&)>>& listeners, const R& reply, const char* label) {
    for (const auto& fn : listeners)
        if (fn) Engine::guard(label, [&] { fn(reply); });
    mk::Log::debug(std::string(label) + ": " + reply.toJson().dump());
}
} // namespace

void ServerLogger::ReceiveLeaderBoard(const SCLeaderBoard& r) {
    notify(OnLeaderBoard, r, "ReceiveLeaderBoard");
}
void ServerLogger::ReceiveMyRank(const SCMyRank& r) {
    notify(OnMyRank, r, "ReceiveMyRank");
}
void ServerLogger::ReceiveRangeBoard(const SCRangeBoard& r) {
    notify(OnRangeBoard, r, "ReceiveRangeBoard");
}
void ServerLogger::ReceiveRankNotify(const SCRankNotify& r) {
    notify(OnRankNotify, r, "ReceiveRankNotify");
}
void ServerLogger::ReceiveUpdateRank(const SCUpdateRank& r) {
    notify(OnUpdateRank, r, "ReceiveUpdateRank");
}
void ServerLogger::ReceiveUserInfo(const SCUserInfo& r) {
    notify(OnUserInfo, r, "ReceiveUserInfo");
}

} // namespace mk::session
