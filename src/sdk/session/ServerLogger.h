#pragma once
// The session service client: announces the app on every connection ("init_session"), reports play
// time when the app goes to the background ("game_session"), forwards analytics events ("log"),
// updates user properties and asks for leaderboards and user records. Persists its state in
// RemotePref. One instance (Instance) lives in the first scene and outlives scene loads.
//
// Events that arrive while the connection is down are kept in listEventLogOffline (up to
// kMaxOffline, oldest dropped with a warning) and handed to the client, in order, right after the
// "init_session" of the next connection; the list is emptied as they are handed over. A reply to
// "game_session" flushes it as well.
//
// The access token is never written to the log; full replies are written at debug level only.
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/core/ILogger.h"
#include "sdk/session/CS.h"
#include "sdk/session/EventCache.h"
#include "sdk/session/SC.h"
#include "sdk/session/SocketConnection.h"

namespace mk::session {

// The application's version text is not of the form "<n>.<m>" or "1.<m>.<...>".
class VersionError : public std::invalid_argument {
  public:
    VersionError();
};

class ServerLogger : public SocketConnection, public SocketReceiver, public Tarvik::ILogger {
  public:
    static constexpr size_t kMaxOffline = 1000;
    static constexpr const char* kPackageSetting = "app.packageName";
    static constexpr int32_t kPlatform = 4;

    static ServerLogger* Instance;

    std::vector<int32_t> sessionActions;
    float sessionTime = 0;
    std::optional<std::string> sessionId;
    int32_t appVersion = 1;
    int32_t appId = 1;
    std::vector<std::string> userProperties;
    std::vector<std::function<void(const SCLeaderBoard&)>> OnLeaderBoard;
    std::vector<std::function<void(const SCMyRank&)>> OnMyRank;
    std::vector<std::function<void(const SCRangeBoard&)>> OnRangeBoard;
    std::vector<std::function<void(const SCRankNotify&)>> OnRankNotify;
    std::vector<std::function<void(const SCUpdateRank&)>> OnUpdateRank;
    std::vector<std::function<void(const SCUserInfo&)>> OnUserInfo;
    std::vector<EventCache> listEventLogOffline;

    // The attribution service's device id, when the SDK has one (sent as `advertId`).
    static inline std::function<std::optional<std::string>()> advertIdSource;

    ServerLogger() = default;
    ~ServerLogger() override;

    // SDK start-up: logs "Init ServerLogger"; with an instance, sets its appId and its appVersion
    // (GetAppVersion). Throws VersionError for a bad version text (appId is set, appVersion kept).
    static void Init(int32_t tarvikAppId, std::string_view appVersionText, int32_t abTestId);
    // "1.7" -> 7; with abTestId >= 0: number * 1000 + abTestId. Throws VersionError.
    static int32_t GetAppVersion(std::string_view appVersionText, int32_t abTestId);

    // One of the SDK's loggers (on the TarvikLogger object): the same, values in their text form.
    void Log(const std::string& eventName, const Tarvik::KeyValues& parameters) override;
    void LogAdRevenue(const std::string& source, double revenue, const std::string& currencyCode,
                      const Tarvik::KeyValues& otherParameters) override;
    void LogIAP(const std::string& productId, double revenue, const std::string& currencyCode,
                const std::string& receipt, const Tarvik::KeyValues& otherParameters) override;

    // Analytics fan-out. `parameters` alternates key, value (absent entries skip their pair); an
    // empty or odd-length list, or a key given twice, sends nothing (the latter two are logged).
    void Log(const std::string& eventName, const std::vector<std::optional<std::string>>& parameters);
    void LogAdRevenue(const std::string& source, double revenue, const std::string& currencyCode,
                      const std::vector<std::optional<std::string>>& otherParameters);
    void LogIAP(const std::string& productId, double revenue, const std::string& currencyCode,
                const std::optional<std::string>& receipt,
                const std::vector<std::optional<std::string>>& otherParameters);

    void UpdateProperty(const std::vector<std::optional<std::string>>& keyValues);
    void UpdateProperty(const std::vector<std::string>& properties,
                        const std::vector<std::optional<std::string>>& keyValues);

    void GetLeaderBoard(int32_t leaderBoardId, int32_t from, int32_t to,
                        const std::vector<std::string>& properties);
    void GetMyRank(int32_t leaderBoardId, int32_t above, int32_t below,
                   const std::vector<std::string>& properties);
    void FetchRank(int32_t leaderBoardId, const std::string& userId);
    void GetRangeBoard(int32_t leaderBoardId, double startScore, bool startScoreInclusive, double endScore,
                       bool endScoreInclusive, int32_t offset, int32_t count,
                       const std::vector<std::string>& properties);
    void GetUserInfo(const std::string& userId, const std::vector<std::string>& properties);

    void AddGameSession(const std::vector<int32_t>& actions);

    void OnInitSession(const SCInitSession& reply);
    void OnGameSession(const SCGameSession& reply);
    void ReceiveLeaderBoard(const SCLeaderBoard& reply);
    void ReceiveMyRank(const SCMyRank& reply);
    void ReceiveRangeBoard(const SCRangeBoard& reply);
    void ReceiveRankNotify(const SCRankNotify& reply);
    void ReceiveUpdateRank(const SCUpdateRank& reply);
    void ReceiveUserInfo(const SCUserInfo& reply);

    void socketHandlers(SocketHandlerTable& table) override;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;
    void onApplicationFocus(bool focused) override;
    void onApplicationPause(bool paused) override;
    void OnServerConnect(const nlohmann::json& args) override;
    void OnServerDisconnect(const nlohmann::json& args) override;
    void OnReconnect(const nlohmann::json& args) override;

    // The device's standard time-zone name ("UTC", "CET", ...).
    static std::string standardTimeZoneName();

  private:
    void SendInitSession();
    void SendGameSession();
    void SendOffline();
    void SendLog(const std::string& eventName, const std::vector<std::pair<std::string, std::string>>& pairs);
    // Pairs of a key/value list; false (with the reason logged) when odd or a key repeats.
    static bool Pairs(const char* what, const std::string& name,
                      const std::vector<std::optional<std::string>>& list,
                      std::vector<std::pair<std::string, std::string>>& out);

    bool initSentThisConnection_ = false;
    bool offlineOverflowReported_ = false;
};

} // namespace mk::session
