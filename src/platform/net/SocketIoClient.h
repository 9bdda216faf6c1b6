#pragma once
// Socket.IO client: Engine.IO v4 / Socket.IO v5 over a WebSocket (ws:// or wss://), default namespace.
//
// Threads. The network runs on one worker thread of the client's own, started by open(). No handler
// ever runs on it: connection changes and incoming events are queued and handed to the handlers by
// poll(), on the thread that calls it (the game calls it once a frame). Every public member is meant
// to be called from that one thread.
//
// Connection. open() connects to "<path>?EIO=4&transport=websocket&<query>" (see SocketIoUrl), reads
// the open packet, answers each ping "2" with a pong "3", joins the default namespace ("40") and,
// once the service confirms it, raises "connect". A connection that stays silent for longer than
// pingInterval + pingTimeout is closed ("ping timeout"). The query map is read again for every
// handshake, so a change made now applies to the next (re)connection.
//
// Reconnection. When a connection attempt fails or an open connection is lost (also after the
// service's own "41"), the client tries again after a delay that starts at reconnectDelay and
// doubles up to reconnectDelayMax. When the default namespace is joined again after such an attempt,
// "connect" is raised and then "reconnect" with the attempt count.
//
// Built-in events and the argument arrays their handlers get:
//   "connect"     []                     the namespace is joined; id() holds the new socket id
//   "disconnect"  [reason]               "transport close", "transport error", "ping timeout",
//                                        "io server disconnect" or "io client disconnect" (close())
//   "error"       [message]              a connection attempt failed, or the service refused the
//                                        namespace; the message never contains the URL or query
//   "reconnect"   [attempt count]        after the "connect" that ended a run of attempts
// Any other name is an event of the service: its handlers get the event's arguments as a JSON array.
//
// Bad input: a malformed frame, an unknown packet or an event that does not decode is written to the
// log as a warning naming what was wrong, then dropped; the connection carries on. Events of other
// namespaces and binary packets (not used by this game) are dropped the same way.
//
// Emitting. emit() sends one event with one JSON argument, without acknowledgement. While the
// namespace is not joined (before open(), while reconnecting) events are kept, up to maxBuffered;
// beyond that they are dropped with a warning. The kept events go out, in order, once poll() has run
// the "connect" handlers of the next join, after whatever those handlers emit (so a handshake sent on
// connect always comes first).
//
// Frames larger than maxFrameBytes are refused: the connection is closed with a warning that says so,
// and the client reconnects as after any lost connection.
//
// close() leaves the namespace ("41") when joined, closes the WebSocket and stops the worker. It
// returns within about closeTimeout whatever the network does (an unreachable host, a pending
// reconnection delay); the destructor calls it. After close(), poll() still delivers what was
// queued, including "disconnect" ["io client disconnect"] when a connection was up; open() may start
// the client again.
#include <nlohmann/json_fwd.hpp>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace mk {

struct SocketIoOptions {
    std::chrono::milliseconds reconnectDelay{1000};
    std::chrono::milliseconds reconnectDelayMax{5000};
    bool reconnection = true;
    // Limit for resolving, connecting, the TLS and WebSocket handshakes and the wait for the open
    // packet (after it, silence is limited by the service's pingInterval + pingTimeout).
    std::chrono::milliseconds connectTimeout{20000};
    // How long close() lets a polite goodbye take before it cuts the connection.
    std::chrono::milliseconds closeTimeout{500};
    // wss: the peer certificate and host name are always verified. Trusted roots are the system's
    // unless caFile names a PEM file of roots to trust instead (used by tests).
    std::string caFile;
    size_t maxBuffered = 1000;
    // Largest WebSocket message read from the service.
    size_t maxFrameBytes = 16 * 1024 * 1024;
    // First query parameters (the map can be changed later with setQuery / removeQuery).
    std::map<std::string, std::string> query;
};

class SocketIoClient {
  public:
    using Handler = std::function<void(const nlohmann::json& args)>;
    using HandlerId = std::uint64_t;

    static constexpr const char* kConnect = "connect";
    static constexpr const char* kDisconnect = "disconnect";
    static constexpr const char* kError = "error";
    static constexpr const char* kReconnect = "reconnect";

    // Throws std::invalid_argument when `url` is not a usable address (the message names the
    // problem, not the address). Nothing connects until open().
    explicit SocketIoClient(const std::string& url, SocketIoOptions options = {});
    ~SocketIoClient();
    SocketIoClient(const SocketIoClient&) = delete;
    SocketIoClient& operator=(const SocketIoClient&) = delete;

    void open();         // no-op when already open
    void close();        // no-op when not open
    bool isOpen() const; // between open() and close()

    // Subscribes `handler` to `event`; handlers of one event run in subscription order. A handler
    // that throws is logged and the others still run. Subscribing and unsubscribing from inside a
    // handler is allowed (it takes effect from the next delivery).
    HandlerId on(const std::string& event, Handler handler);
    void off(HandlerId id);             // one handler; unknown ids are ignored
    void off(const std::string& event); // every handler of `event`

    // Queues the event "42[event,arg]". An `arg` holding text that is not UTF-8 is refused with a
    // warning (nothing is sent).
    void emit(const std::string& event, const nlohmann::json& arg);
    // The same for an argument whose object members must keep their insertion order on the wire.
    void emit(const std::string& event, const nlohmann::ordered_json& arg);

    // Runs the handlers of everything that arrived since the last call; returns how many
    // deliveries were made (events, not handler calls).
    size_t poll();

    // State as last delivered by poll(): joined or not, and the socket id of the current
    // connection ("" when not connected).
    bool connected() const;
    const std::string& id() const;

    // Query parameters of later handshakes.
    void setQuery(const std::string& key, const std::string& value);
    void removeQuery(const std::string& key);
    std::map<std::string, std::string> query() const;

  private:
    void queueFrame(const std::string& event, std::string frame);
    struct Core;
    std::shared_ptr<Core> core_;
};

} // namespace mk
