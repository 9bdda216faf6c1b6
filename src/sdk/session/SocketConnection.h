#pragma once
// The session service connection: one Socket.IO client for the address in the setting
// "session.serverAddress" (empty: the client stays off). The component outlives scene loads and
// pumps the client from its update, so every handler runs on the main thread during a frame.
//
// Handlers are declared by receivers in an explicit table (SocketReceiver::socketHandlers): an event
// name with a typed reply handler (the first event argument is decoded into the record; a reply that
// does not decode is written to the error log and the handler is not called), or a connection-state
// handler called with Connected / Disconnected / Error.
//
// The connection URL never reaches the log: it carries the session id in its query.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Component.h"
#include "platform/net/SocketIoClient.h"
#include "platform/storage/Log.h"

namespace mk::session {

enum class ConnectionEvents { Connected = 0, Disconnected = 1, Error = 2 };

// One registered handler: a named event, or (Event absent) a built-in connection event.
struct CallbackInfo {
    std::optional<std::string> Event;
    ConnectionEvents EventType = ConnectionEvents::Connected;
    SocketIoClient::HandlerId id = 0;
};

// The handlers one receiver declares.
class SocketHandlerTable {
  public:
    struct Entry {
        std::optional<std::string> event; // absent: connection-state handler
        SocketIoClient::Handler named;    // gets the event's argument array
        std::function<void(ConnectionEvents)> state;
    };

    // `Record::fromJson(firstArgument)` then `fn(record)`; decoding and handler errors are logged.
    template <class Record> void on(const std::string& event, std::function<void(const Record&)> fn) {
        entries.push_back(
            Entry{event,
                  [event, fn](const nlohmann::json& args) {
                      static const nlohmann::json kNull;
                      const nlohmann::json& first = args.is_array() && !args.empty() ? args[0] : kNull;
                      std::optional<Record> record;
                      try {
                          record = Record::fromJson(first);
                      } catch (const std::exception& e) {
                          Log::error("Session: reply \"" + event + "\" dropped: " + e.what());
                          return;
                      }
                      try {
                          fn(*record);
                      } catch (const std::exception& e) {
                          Log::error("Session: handler of \"" + event + "\" failed: " + e.what());
                      }
                  },
                  {}});
    }
    void onConnection(std::function<void(ConnectionEvents)> fn) {
        entries.push_back(Entry{std::nullopt, {}, std::move(fn)});
    }

    std::vector<Entry> entries;
};

class SocketReceiver {
  public:
    virtual ~SocketReceiver() = default;
    virtual void socketHandlers(SocketHandlerTable& table) = 0;
};

class SocketConnection : public Component {
  public:
    static constexpr const char* kAddressSetting = "session.serverAddress";

    std::unique_ptr<SocketIoClient> socketManager;
    // Query parameters of the connection URL; "session" is kept by the connection itself.
    std::map<std::string, std::string> headers;
    // Empty: taken from the setting when the component is created.
    std::string serverAddress;
    bool autoConnect = true;
    bool connect = false;
    std::map<const SocketReceiver*, std::vector<CallbackInfo>> callbacks;
    bool quitting = false;
    bool isConnected = false;
    // Reconnection timing and limits of the client (defaults suit the game; tests shorten them).
    SocketIoOptions options;

    SocketConnection() = default;
    SocketConnection(const SocketConnection&) = delete;
    ~SocketConnection() override;

    void onApplicationQuit() override;
    void onDestroy() override;
    void awake() override;
    void start() override;
    void update() override;
    virtual void OnServerConnect(const nlohmann::json& args);
    virtual void OnError(const nlohmann::json& args);
    virtual void OnServerDisconnect(const nlohmann::json& args);
    virtual void OnReconnect(const nlohmann::json& args);

    void InitConnection();
    void Connect();
    void Disconnect();
    bool IsConnected() const { return isConnected; }

    void Register(SocketReceiver* obj);
    void UnRegister(SocketReceiver* obj);

    // Emits `obj` as the single argument of `eventName` (nothing without a client). Does not look
    // at the connection state: the client keeps events until it is connected.
    void Send(const std::string& eventName, const nlohmann::ordered_json& obj);
    // Emits a record under its own event name (Record::kEvent).
    template <class Record> void Send(const Record& obj) {
        if constexpr (requires { Record::kEvent; }) {
            Send(Record::kEvent, obj.toJson());
        } else {
            Log::debug(std::string("Emit unknown event: ") + typeid(Record).name());
        }
    }

    SocketIoClient* SocketManager() const { return socketManager.get(); }

  private:
    bool addressMissingReported_ = false;
};

} // namespace mk::session
