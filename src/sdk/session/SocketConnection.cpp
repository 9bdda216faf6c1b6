/*
 * Owns the Socket.IO client and ties it to the component's life: awake settles the address, start
 * builds the client and may open it, and update polls it. Connection events come back through
 * virtual hooks that keep isConnected and the session id current. Receivers add their own handlers
 * with Register, which stores the client's handler ids in callbacks so that UnRegister can remove
 * exactly those.
 */
#include "sdk/session/SocketConnection.h"

#include <stdexcept>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/storage/Settings.h"

namespace mk::session {

MK_COMPONENT(SocketConnection, .field("autoConnect", &SocketConnection::autoConnect));

SocketConnection::~SocketConnection() {
    // Handlers point at this object: the client goes before anything else of it.
    socketManager.reset();
}

void SocketConnection::onApplicationQuit() {
    quitting = true;
}

void SocketConnection::onDestroy() {
    // Closes explicitly only if onApplicationQuit came first; otherwise the client stays until the
    // destructor resets it.
    if (quitting && socketManager) socketManager->close();
}

void SocketConnection::awake() {
    engine().dontDestroyOnLoad(&owner());
    // An address assigned before awake takes precedence over the setting.
    if (serverAddress.empty()) serverAddress = Settings::current().get(kAddressSetting, "");
}

void SocketConnection::start() {
    InitConnection();
    if (autoConnect) Connect();
}

void SocketConnection::update() {
    if (socketManager) socketManager->poll();
}

// Returns at once when a client exists. With a missing or unusable address socketManager stays
// null, and update and Send then do nothing.
void SocketConnection::InitConnection() {
    if (socketManager) return;
    if (serverAddress.empty()) {
        if (!addressMissingReported_)
            Log::debug(std::string("Session: no server address (setting \"") + kAddressSetting +
                       "\"); the session client stays off");
        addressMissingReported_ = true;
        return;
    }
    SocketIoOptions o = options;
    // The query goes into a copy, so options stays as configured.
    o.query = headers;
    try {
        socketManager = std::make_unique<SocketIoClient>(serverAddress, o);
    } catch (const std::invalid_argument& e) {
        // The message names the problem, never the address.
        Log::error(std::string("Session: the server address is not usable: ") + e.what());
        return;
    }
    socketManager->on(SocketIoClient::kConnect, [this](const nlohmann::json& a) { OnServerConnect(a); });
    socketManager->on(SocketIoClient::kDisconnect,
                      [this](const nlohmann::json& a) { OnServerDisconnect(a); });
    socketManager->on(SocketIoClient::kError, [this](const nlohmann::json& a) { OnError(a); });
    socketManager->on(SocketIoClient::kReconnect, [this](const nlohmann::json& a) { OnReconnect(a); });
    // A derived class that is also a receiver gets registered without further calls. The cast
    // needs the fully built object, so this cannot move into the constructor.
    if (auto* self = dynamic_cast<SocketReceiver*>(this)) Register(self);
}

void SocketConnection::Connect() {
    if (connect) return;
    connect = true;
    if (socketManager) socketManager->open();
}

void SocketConnection::Disconnect() {
    if (socketManager) socketManager->close();
}

// Runs as a client handler, so socketManager is set. The id goes to both places because the client
// was given a copy of headers: changing the map alone would not reach its query.
void SocketConnection::OnServerConnect(const nlohmann::json&) {
    headers.erase("session");
    headers["session"] = socketManager->id();
    socketManager->removeQuery("session");
    socketManager->setQuery("session", socketManager->id());
    isConnected = true;
}

void SocketConnection::OnError(const nlohmann::json&) {}

void SocketConnection::OnServerDisconnect(const nlohmann::json&) {
    isConnected = false;
}

void SocketConnection::OnReconnect(const nlohmann::json&) {
    isConnected = true;
}

void SocketConnection::Register(SocketReceiver* obj) {
    // A receiver already in callbacks is ignored, which prevents its handlers from being called
    // twice for one event.
    if (!obj || !socketManager || callbacks.count(obj)) return;
    SocketHandlerTable table;
    obj->socketHandlers(table);
    std::vector<CallbackInfo>& infos = callbacks[obj];
    for (auto& entry : table.entries) {
        if (entry.event) {
            CallbackInfo info;
            info.Event = entry.event;
            info.id = socketManager->on(*entry.event, entry.named);
            infos.push_back(info);
            continue;
        }
        // One state handler becomes three client handlers, each with its own id. The function and
        // the kind are captured by value because the table and loop variables are gone when an
        // event arrives.
        const std::pair<const char*, ConnectionEvents> kinds[] = {
            {SocketIoClient::kConnect, ConnectionEvents::Connected},
            {SocketIoClient::kDisconnect, ConnectionEvents::Disconnected},
            {SocketIoClient::kError, ConnectionEvents::Error}};
        for (const auto& [name, kind] : kinds) {
            CallbackInfo info;
            info.EventType = kind;
            auto fn = entry.state;
            ConnectionEvents k = kind;
            info.id = socketManager->on(name, [fn, k](const nlohmann::json&) { fn(k); });
            infos.push_back(info);
        }
    }
}

// Needed before a receiver dies while the client lives on, since its handlers may still point at
// it.
void SocketConnection::UnRegister(SocketReceiver* obj) {
    auto it = callbacks.find(obj);
    if (it == callbacks.end()) return;
    if (socketManager)
        for (const auto& info : it->second)
            socketManager->off(info.id);
    callbacks.erase(it);
}

void SocketConnection::Send(const std::string& eventName, const nlohmann::ordered_json& obj) {
    // Null is dropped, but an empty object is still sent.
    if (!socketManager || obj.is_null()) return;
    socketManager->emit(eventName, obj);
}

} // namespace mk::session
