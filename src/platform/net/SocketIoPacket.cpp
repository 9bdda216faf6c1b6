/*
 * Turns received text frames into typed packets and builds the text of outgoing events, keeping no
 * state between calls. A frame goes first through splitFrame; what follows its type digit goes to
 * parseOpen for an open packet or to decode for a message, and event() then takes the name and
 * arguments out of the decoded data. Malformed input is reported as nullopt plus a reason, so a
 * caller can drop one packet and carry on.
 */
#include "platform/net/SocketIoPacket.h"

#include "platform/engine/JsonReader.h"

namespace mk {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A null `error` is allowed and discards the reason.
void setError(std::string* error, std::string what) {
    if (error) *error = std::move(what);
}

} // namespace

// The returned view points into `frame`, so the caller must keep that text alive while using it.
std::optional<std::pair<EngineIoType, std::string_view>> SocketIoPacket::splitFrame(std::string_view frame,
                                                                                    std::string* error) {
    if (frame.empty()) {
        setError(error, "empty Engine.IO frame");
        return std::nullopt;
    }
    char c = frame.front();
    // This range matches the enum's values exactly, which is what makes the cast below valid; a
    // new packet type needs both changed.
    if (c < '0' || c > '6') {
        setError(error, "unknown Engine.IO packet type");
        return std::nullopt;
    }
    return std::make_pair(static_cast<EngineIoType>(c - '0'), frame.substr(1));
}

std::optional<EngineIoOpen> SocketIoPacket::parseOpen(std::string_view data, std::string* error) {
    std::string problem;
    auto parsed = JsonReader::parse(data, problem);
    if (!parsed) {
        setError(error, "open packet is not valid JSON: " + problem);
        return std::nullopt;
    }
    const nlohmann::json& doc = *parsed;
    if (!doc.is_object()) {
        setError(error, "open packet is not a JSON object");
        return std::nullopt;
    }
    EngineIoOpen open;
    auto sid = doc.find("sid");
    if (sid == doc.end() || !sid->is_string() || sid->get_ref<const std::string&>().empty()) {
        setError(error, "open packet has no \"sid\" text");
        return std::nullopt;
    }
    open.sid = sid->get<std::string>();
    for (auto [key, target] :
         {std::pair{"pingInterval", &open.pingInterval}, std::pair{"pingTimeout", &open.pingTimeout}}) {
        auto it = doc.find(key);
        std::optional<int> ms = it == doc.end() ? std::nullopt : jsonNumber<int>(*it);
        // The upper bound is one day, 86,400,000 ms, so even the sum of both times (at most
        // 172,800,000) fits in an int.
        if (!ms || *ms <= 0 || *ms > 24 * 3600 * 1000) {
            setError(error, std::string("open packet has no valid \"") + key + "\"");
            return std::nullopt;
        }
        *target = *ms;
    }
    // Optional: an unusable value leaves 0 and does not fail the handshake.
    auto maxPayload = doc.find("maxPayload");
    if (maxPayload != doc.end())
        if (auto n = jsonNumber<int>(*maxPayload); n && *n > 0) open.maxPayload = *n;
    return open;
}

// Walks `i` over the optional parts in their fixed order. For 51-/admin,12["ev"] it finds type 5,
// 1 attachment, namespace /admin, ack id 12 and the payload ["ev"].
std::optional<SocketIoPacket> SocketIoPacket::decode(std::string_view data, std::string* error) {
    if (data.empty()) {
        setError(error, "empty Socket.IO packet");
        return std::nullopt;
    }
    SocketIoPacket p;
    char c = data.front();
    if (c < '0' || c > '6') {
        setError(error, "unknown Socket.IO packet type");
        return std::nullopt;
    }
    p.type = static_cast<SocketIoType>(c - '0');
    size_t i = 1;
    if (p.type == SocketIoType::BinaryEvent || p.type == SocketIoType::BinaryAck) {
        size_t start = i;
        // At most six digits are taken, so stoi cannot overflow. With a seventh, the loop stops on
        // a digit instead of '-' and the packet is refused.
        while (i < data.size() && isDigit(data[i]) && i - start < 6)
            ++i;
        if (i == start || i >= data.size() || data[i] != '-') {
            setError(error, "binary packet without a valid attachment count");
            return std::nullopt;
        }
        p.attachments = std::stoi(std::string(data.substr(start, i - start)));
        ++i;
    }
    if (i < data.size() && data[i] == '/') {
        auto comma = data.find(',', i);
        // Without a comma the namespace runs to the end, as in "1/admin", and no ack id or payload
        // follows.
        if (comma == std::string_view::npos) {
            p.nsp = std::string(data.substr(i));
            i = data.size();
        } else {
            p.nsp = std::string(data.substr(i, comma - i));
            i = comma + 1;
        }
    }
    if (i < data.size() && isDigit(data[i])) {
        size_t start = i;
        while (i < data.size() && isDigit(data[i]))
            ++i;
        // Fifteen digits always fit in a long long, so stoll below cannot throw.
        if (i - start > 15) {
            setError(error, "acknowledgement id too long");
            return std::nullopt;
        }
        p.ackId = std::stoll(std::string(data.substr(start, i - start)));
    }
    // With nothing left, `data` stays null and the packet is still valid.
    if (i < data.size()) {
        std::string problem;
        auto payload = JsonReader::parse(data.substr(i), problem);
        if (!payload) {
            setError(error, "Socket.IO packet payload is not valid JSON: " + problem);
            return std::nullopt;
        }
        p.data = std::move(*payload);
    }
    return p;
}

// Does not check `type`; that is up to the caller. ["ev",1,2] gives "ev" and [1,2], while ["ev"]
// gives an empty array.
std::optional<std::pair<std::string, nlohmann::json>> SocketIoPacket::event(std::string* error) const {
    if (!data.is_array() || data.empty() || !data.front().is_string()) {
        setError(error, "event payload is not an array starting with the event name");
        return std::nullopt;
    }
    nlohmann::json args = nlohmann::json::array();
    for (size_t k = 1; k < data.size(); ++k)
        args.push_back(data[k]);
    return std::make_pair(data.front().get<std::string>(), std::move(args));
}

// The argument is nested as one element, so [1,2] is sent as 42["ev",[1,2]]. dump() throws when a
// string is not valid UTF-8.
std::string SocketIoPacket::eventFrame(const std::string& event, const nlohmann::json& arg) {
    nlohmann::json payload = nlohmann::json::array();
    payload.push_back(event);
    payload.push_back(arg);
    return "42" + payload.dump();
}

std::string SocketIoPacket::eventFrame(const std::string& event, const nlohmann::ordered_json& arg) {
    // The outer array must be ordered_json too: a plain json would sort the keys of `arg`.
    nlohmann::ordered_json payload = nlohmann::ordered_json::array();
    payload.push_back(event);
    payload.push_back(arg);
    return "42" + payload.dump();
}

} // namespace mk
