#pragma once
// Engine.IO v4 and Socket.IO v5 text framing, as carried by one WebSocket text frame.
//
// Engine.IO: one leading digit gives the packet type (0 open, 1 close, 2 ping, 3 pong, 4 message,
// 5 upgrade, 6 noop); the rest is its data. A Socket.IO packet travels as the data of an Engine.IO
// message: "<type>[<attachments>-][<namespace>,][<ack id>][<JSON>]", e.g. "2[\"ev\",{}]" inside
// the frame "42[\"ev\",{}]".
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace mk {

enum class EngineIoType { Open = 0, Close = 1, Ping = 2, Pong = 3, Message = 4, Upgrade = 5, Noop = 6 };

enum class SocketIoType {
    Connect = 0,
    Disconnect = 1,
    Event = 2,
    Ack = 3,
    ConnectError = 4,
    BinaryEvent = 5,
    BinaryAck = 6
};

// The open packet's handshake values (times in milliseconds).
struct EngineIoOpen {
    std::string sid;
    int pingInterval = 0;
    int pingTimeout = 0;
    int maxPayload = 0; // 0 when not given
};

class SocketIoPacket {
  public:
    SocketIoType type = SocketIoType::Event;
    std::string nsp = "/";
    std::optional<long long> ackId;
    int attachments = 0;
    nlohmann::json data; // null when the packet has no payload

    // --- Engine.IO level ---
    // Splits a text frame into its Engine.IO type and data; nullopt (with a reason) when the frame is
    // empty or starts with an unknown type.
    static std::optional<std::pair<EngineIoType, std::string_view>> splitFrame(std::string_view frame,
                                                                               std::string* error);
    // Reads the open packet's JSON; nullopt (with a reason) when it is not an object with a string
    // "sid" and positive integer "pingInterval" and "pingTimeout".
    static std::optional<EngineIoOpen> parseOpen(std::string_view data, std::string* error);

    // --- Socket.IO level (the data of an Engine.IO message) ---
    static std::optional<SocketIoPacket> decode(std::string_view data, std::string* error);

    // For an Event packet: the event name and its argument array (the data without the name);
    // nullopt (with a reason) when the data is not an array whose first element is a string.
    std::optional<std::pair<std::string, nlohmann::json>> event(std::string* error) const;

    // Whole frames, ready to send.
    static std::string connectFrame() { return "40"; }
    static std::string disconnectFrame() { return "41"; }
    static std::string pongFrame() { return "3"; }
    // "42[<event>,<arg>]" in the default namespace, no acknowledgement.
    static std::string eventFrame(const std::string& event, const nlohmann::json& arg);
    static std::string eventFrame(const std::string& event, const nlohmann::ordered_json& arg);
};

} // namespace mk
