#pragma once
// The address of a Socket.IO service and the handshake request built from it.
//
// Accepted forms: ws://, wss://, http:// and https:// (http/https are taken as ws/wss), a host name,
// an IPv4 address or a bracketed IPv6 address, an optional port (default 80 / 443) and an optional
// path. An empty path or "/" means the usual "/socket.io/"; any other path is used as given (with a
// trailing "/" added), so "http://host:3000/socket.io/" and "http://host:3000" name the same endpoint.
// A query or fragment in the address is not accepted: query parameters come from the client's map.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace mk {

class SocketIoUrl {
  public:
    bool tls = false;
    std::string host; // without brackets for IPv6
    std::string port; // decimal
    std::string path; // starts and ends with '/'

    // Parses `url`; on failure returns nullopt and, when `error` is given, a reason that does not
    // repeat the address.
    static std::optional<SocketIoUrl> parse(std::string_view url, std::string* error = nullptr);

    // Percent-encodes everything but the unreserved characters A-Z a-z 0-9 - . _ ~ (UTF-8 bytes are
    // encoded one by one).
    static std::string percentEncode(std::string_view text);

    // The request target of the WebSocket handshake:
    // "<path>?EIO=4&transport=websocket&k1=v1&k2=v2" with keys and values percent-encoded, in key
    // order. Keys "EIO" and "transport" belong to the protocol and are left out of `query`.
    std::string handshakeTarget(const std::map<std::string, std::string>& query) const;

    // "host:port" (brackets around IPv6) for the Host header and for log lines.
    std::string hostHeader() const;
};

} // namespace mk
