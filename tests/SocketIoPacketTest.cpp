/*
 * Checks the text layer below the client, without a network. An address is parsed into its parts
 * and turned into a handshake target; a received frame is split into an Engine.IO type and a rest,
 * which is decoded into a Socket.IO packet and from there into an event name with arguments. Going
 * out, an event becomes one complete frame. Parsing and decoding failures are returned as an empty
 * result with a message, and many cases compare that message word for word because it ends up in
 * the log.
 */
#include "platform/net/SocketIoPacket.h"
#include "platform/net/SocketIoUrl.h"

#include <gtest/gtest.h>

using mk::EngineIoType;
using mk::SocketIoPacket;
using mk::SocketIoType;
using mk::SocketIoUrl;
using nlohmann::json;

// The scheme is read without regard to case and supplies the port when none is given: 443 for
// https, 80 for ws. An empty path or "/" becomes /socket.io/, and other paths gain a closing
// slash.
TEST(SocketIoUrl, ParsesServiceAddresses) {
    struct Case {
        const char* url;
        bool tls;
        const char* host;
        const char* port;
        const char* path;
    } cases[] = {
        {"ws://127.0.0.1:3000", false, "127.0.0.1", "3000", "/socket.io/"},
        {"http://localhost:3000/socket.io/", false, "localhost", "3000", "/socket.io/"},
        {"HTTPS://example.test", true, "example.test", "443", "/socket.io/"},
        {"wss://example.test:8443/", true, "example.test", "8443", "/socket.io/"},
        {"ws://example.test/custom/path", false, "example.test", "80", "/custom/path/"},
        {"ws://[::1]:9000/socket.io", false, "::1", "9000", "/socket.io/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto u = SocketIoUrl::parse(c.url);
        ASSERT_TRUE(u);
        EXPECT_EQ(u->tls, c.tls);
        EXPECT_EQ(u->host, c.host);
        EXPECT_EQ(u->port, c.port);
        EXPECT_EQ(u->path, c.path);
    }
    // `host` holds an IPv6 address without brackets, so the header has to put them back to keep
    // the address apart from the port.
    EXPECT_EQ(SocketIoUrl::parse("ws://[::1]:9000")->hostHeader(), "[::1]:9000");
}

TEST(SocketIoUrl, RejectsUnusableAddressesWithoutRepeatingThem) {
    for (const char* bad :
         {"127.0.0.1:3000", "ftp://host", "ws://", "ws://:80", "ws://host:", "ws://host:99999",
          "ws://host:12a", "ws://host/p?token=secret", "ws://user:pw@host", "ws://[::1"}) {
        SCOPED_TRACE(bad);
        std::string error;
        EXPECT_FALSE(SocketIoUrl::parse(bad, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(error.find("secret"), std::string::npos);
    }
}

TEST(SocketIoUrl, HandshakeTargetEncodesQuery) {
    // Letters, digits and "-._~" stay as they are; other bytes are encoded one by one, so the
    // two-byte letter at the end gives %C3%A9.
    EXPECT_EQ(SocketIoUrl::percentEncode("AZaz09-._~ /?&=%+\xc3\xa9"),
              "AZaz09-._~%20%2F%3F%26%3D%25%2B%C3%A9");
    auto u = *SocketIoUrl::parse("ws://h:1");
    EXPECT_EQ(u.handshakeTarget({}), "/socket.io/?EIO=4&transport=websocket");
    // EIO and transport are fixed by the client, so the caller's values for them are ignored. The
    // remaining parameters follow in key order, "device" before "session", whatever order they
    // were given in.
    EXPECT_EQ(
        u.handshakeTarget({{"session", "a b"}, {"device", "x&y=z"}, {"EIO", "3"}, {"transport", "polling"}}),
        "/socket.io/?EIO=4&transport=websocket&device=x%26y%3Dz&session=a%20b");
}

TEST(SocketIoPacket, SplitsEngineIoFrames) {
    std::string error;
    auto open = SocketIoPacket::splitFrame("0{\"sid\":\"x\"}", &error);
    ASSERT_TRUE(open);
    EXPECT_EQ(open->first, EngineIoType::Open);
    EXPECT_EQ(open->second, "{\"sid\":\"x\"}");
    EXPECT_EQ(SocketIoPacket::splitFrame("2", &error)->first, EngineIoType::Ping);
    EXPECT_FALSE(SocketIoPacket::splitFrame("", &error));
    EXPECT_FALSE(SocketIoPacket::splitFrame("7x", &error));
    EXPECT_FALSE(SocketIoPacket::splitFrame("x", &error));
    // `error` is shared by the calls above, so this is the message of the last one, "x".
    EXPECT_EQ(error, "unknown Engine.IO packet type");
}

TEST(SocketIoPacket, ReadsTheOpenPacket) {
    std::string error;
    auto open = SocketIoPacket::parseOpen(
        R"({"sid":"abc","upgrades":[],"pingInterval":25000,"pingTimeout":20000,"maxPayload":1000000})",
        &error);
    ASSERT_TRUE(open) << error;
    EXPECT_EQ(open->sid, "abc");
    EXPECT_EQ(open->pingInterval, 25000);
    EXPECT_EQ(open->pingTimeout, 20000);
    EXPECT_EQ(open->maxPayload, 1000000);
    // Fails on text that is not a JSON object, a missing sid, an interval given as a string, an
    // interval of 0 and a missing timeout.
    for (const char* bad :
         {"", "[]", "{", R"({"pingInterval":1,"pingTimeout":1})",
          R"({"sid":"a","pingInterval":"1","pingTimeout":1})",
          R"({"sid":"a","pingInterval":0,"pingTimeout":1})", R"({"sid":"a","pingInterval":1})"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(SocketIoPacket::parseOpen(bad, &error));
    }
}

TEST(SocketIoPacket, DecodesSocketIoPackets) {
    std::string error;
    auto connect = SocketIoPacket::decode(R"(0{"sid":"s1"})", &error);
    ASSERT_TRUE(connect);
    EXPECT_EQ(connect->type, SocketIoType::Connect);
    EXPECT_EQ(connect->nsp, "/");
    EXPECT_EQ(connect->data["sid"], "s1");

    auto ev = SocketIoPacket::decode(R"(2["welcome",{"a":1},[2],"t"])", &error);
    ASSERT_TRUE(ev);
    // The first array element becomes the name and the others the arguments, so an event with only
    // a name yields an empty array, not null.
    auto [name, args] = *ev->event(&error);
    EXPECT_EQ(name, "welcome");
    EXPECT_EQ(args, json::parse(R"([{"a":1},[2],"t"])"));

    auto noArgs = SocketIoPacket::decode(R"(2["ping_me"])", &error);
    EXPECT_EQ(noArgs->event(&error)->second, json::array());

    // Between the type digit and the payload come the namespace, a comma and the acknowledgement
    // id. With nothing after the namespace the comma may be missing, as in "1/admin".
    auto withNsp = SocketIoPacket::decode(R"(2/admin,17["x"])", &error);
    ASSERT_TRUE(withNsp);
    EXPECT_EQ(withNsp->nsp, "/admin");
    EXPECT_EQ(withNsp->ackId, 17);
    EXPECT_EQ(SocketIoPacket::decode("1/admin", &error)->nsp, "/admin");

    // In binary packets the digits before "-" count the attachments; they are not an
    // acknowledgement id.
    auto binary = SocketIoPacket::decode(R"(51-["up",{"_placeholder":true,"num":0}])", &error);
    ASSERT_TRUE(binary);
    EXPECT_EQ(binary->type, SocketIoType::BinaryEvent);
    EXPECT_EQ(binary->attachments, 1);

    EXPECT_EQ(SocketIoPacket::decode("1", &error)->type, SocketIoType::Disconnect);
    EXPECT_TRUE(SocketIoPacket::decode("1", &error)->data.is_null());
}

TEST(SocketIoPacket, ReportsMalformedPackets) {
    struct Case {
        const char* data;
        const char* error;
    } cases[] = {
        {"", "empty Socket.IO packet"},
        {"9", "unknown Socket.IO packet type"},
        {"2[bad",
         "Socket.IO packet payload is not valid JSON: line 1, column 2, field [0]: syntax error while "
         "parsing value - invalid literal"},
        {"2[\"a\"]trailing",
         "Socket.IO packet payload is not valid JSON: line 1, column 8: syntax error while "
         "parsing value - invalid literal; expected end of input"},
        {"2[1e400]", "Socket.IO packet payload is not valid JSON: line 1, column 2, field [0]: number out of "
                     "range (number overflow parsing '1e400')"},
        {"5[\"x\"]", "binary packet without a valid attachment count"},
        {"21234567890123456[\"x\"]", "acknowledgement id too long"},
        {"2[\"\xff\"]",
         "Socket.IO packet payload is not valid JSON: line 1, column 3, field [0]: syntax error "
         "while parsing value - invalid string: ill-formed UTF-8 byte"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.data);
        std::string error;
        EXPECT_FALSE(SocketIoPacket::decode(c.data, &error));
        EXPECT_EQ(error, c.error);
    }
    // These packets decode without error; only event() rejects them, so a caller has to check both
    // steps.
    for (const char* notEvent : {R"(2{"a":1})", "2[]", "2[5]", "2"}) {
        SCOPED_TRACE(notEvent);
        std::string error;
        auto p = SocketIoPacket::decode(notEvent, &error);
        ASSERT_TRUE(p);
        EXPECT_FALSE(p->event(&error));
        EXPECT_EQ(error, "event payload is not an array starting with the event name");
    }
}

TEST(SocketIoPacket, EncodesEventFrames) {
    // The frame starts with 4 for an Engine.IO message and 2 for a Socket.IO event, and the data
    // becomes the single argument after the name.
    EXPECT_EQ(SocketIoPacket::eventFrame("init_session", json{{"platform", 4}}),
              R"(42["init_session",{"platform":4}])");
    EXPECT_EQ(SocketIoPacket::eventFrame("log", json::object()), R"(42["log",{}])");
    // Text that is not valid UTF-8 cannot be written as JSON, so this call throws instead of
    // returning a frame.
    EXPECT_THROW(SocketIoPacket::eventFrame("log", json("\xff")), nlohmann::json::exception);
}
