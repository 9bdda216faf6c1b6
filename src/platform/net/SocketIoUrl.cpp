/*
 * Splits a service address into TLS flag, host, port and path, then builds the WebSocket handshake
 * target and Host value from those pieces. parse() works from left to right on views into the
 * caller's string and stops at the first problem, so a failed call yields one reason and no
 * half-filled object. handshakeTarget() and hostHeader() assume the shape parse() leaves behind: a
 * path ending in a slash with no query, and a host without brackets.
 */
#include "platform/net/SocketIoUrl.h"

#include <algorithm>
#include <cctype>

namespace mk {

namespace {

// The message is stored only if the caller passed a string, so failure paths can call this without
// checking. parse() ignores the result and returns nullopt itself.
bool setError(std::string* error, const char* what) {
    if (error) *error = what;
    return false;
}

std::string lower(std::string_view s) {
    std::string out(s);
    for (auto& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

std::optional<SocketIoUrl> SocketIoUrl::parse(std::string_view url, std::string* error) {
    SocketIoUrl out;
    auto schemeEnd = url.find("://");
    if (schemeEnd == std::string_view::npos) {
        setError(error, "address has no scheme (expected ws://, wss://, http:// or https://)");
        return std::nullopt;
    }
    std::string scheme = lower(url.substr(0, schemeEnd));
    if (scheme == "ws" || scheme == "http") {
        out.tls = false;
    } else if (scheme == "wss" || scheme == "https") {
        out.tls = true;
    } else {
        setError(error, "unsupported scheme (expected ws, wss, http or https)");
        return std::nullopt;
    }
    std::string_view rest = url.substr(schemeEnd + 3);
    if (rest.find_first_of("?#") != std::string_view::npos) {
        setError(error, "address must not carry a query or fragment");
        return std::nullopt;
    }
    auto pathStart = rest.find('/');
    // Without a slash pathStart is npos, and substr(0, npos) takes the whole rest as the
    // authority.
    std::string_view authority = rest.substr(0, pathStart);
    std::string_view path = pathStart == std::string_view::npos ? std::string_view{} : rest.substr(pathStart);
    if (authority.find('@') != std::string_view::npos) {
        setError(error, "user information in the address is not supported");
        return std::nullopt;
    }
    std::string_view portText;
    if (!authority.empty() && authority.front() == '[') {
        auto close = authority.find(']');
        if (close == std::string_view::npos) {
            setError(error, "unclosed '[' in the host");
            return std::nullopt;
        }
        // The length is close - 1 because the copy starts after the bracket: in "[::1]:80" close
        // is 4, giving the three characters "::1".
        out.host = std::string(authority.substr(1, close - 1));
        std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') {
                setError(error, "unexpected text after the IPv6 host");
                return std::nullopt;
            }
            portText = after.substr(1);
            if (portText.empty()) {
                setError(error, "empty port");
                return std::nullopt;
            }
        }
    } else {
        // The first colon ends the host, so an IPv6 address without brackets is refused: "::1"
        // leaves an empty host, and "fe80::1" leaves ":1" as a port that is not a number.
        auto colon = authority.find(':');
        out.host = std::string(authority.substr(0, colon));
        if (colon != std::string_view::npos) {
            portText = authority.substr(colon + 1);
            if (portText.empty()) {
                setError(error, "empty port");
                return std::nullopt;
            }
        }
    }
    if (out.host.empty()) {
        setError(error, "address has no host");
        return std::nullopt;
    }
    if (!portText.empty()) {
        // The limit of five digits keeps std::stoi from overflowing and throwing, and the digit
        // test refuses the signs and leading blanks it would otherwise accept.
        if (portText.size() > 5 ||
            !std::all_of(portText.begin(), portText.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            setError(error, "port is not a number");
            return std::nullopt;
        }
        int port = std::stoi(std::string(portText));
        if (port < 1 || port > 65535) {
            setError(error, "port out of range");
            return std::nullopt;
        }
        // Writing the number back drops leading zeros, so "0080" is stored as "80".
        out.port = std::to_string(port);
    } else {
        out.port = out.tls ? "443" : "80";
    }
    if (path.empty() || path == "/") {
        out.path = "/socket.io/";
    } else {
        out.path = std::string(path);
        if (out.path.back() != '/') out.path += '/';
    }
    return out;
}

std::string SocketIoUrl::percentEncode(std::string_view text) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char ch : text) {
        // The value must be unsigned: a UTF-8 byte such as 0xC3 could be negative as a char, and
        // the shift below would then index outside the digits. Here it gives 12 and 3, so "%C3".
        auto c = static_cast<unsigned char>(ch);
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out += ch;
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

std::string SocketIoUrl::handshakeTarget(const std::map<std::string, std::string>& query) const {
    std::string target = path + "?EIO=4&transport=websocket";
    for (const auto& [key, value] : query) {
        if (key == "EIO" || key == "transport") continue;
        target += '&';
        target += percentEncode(key);
        target += '=';
        target += percentEncode(value);
    }
    return target;
}

std::string SocketIoUrl::hostHeader() const {
    // A colon can be in a parsed host only if it came in brackets, since the other branch cuts at
    // the first colon. Host "::1" with port "80" gives "[::1]:80".
    bool v6 = host.find(':') != std::string::npos;
    return (v6 ? "[" + host + "]" : host) + ":" + port;
}

} // namespace mk
