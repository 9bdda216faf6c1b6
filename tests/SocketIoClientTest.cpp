// The client against a real Socket.IO v4 server (tests/socketio_server.js on 127.0.0.1).
#include "platform/net/SocketIoClient.h"
#include "platform/storage/Log.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/NodeServer.h"

using mk::SocketIoClient;
using mk::SocketIoOptions;
using nlohmann::json;
using namespace std::chrono_literals;

namespace {

using mk::testing::haveNode;
using mk::testing::kTestsDir;
using mk::testing::NodeServer;

// A loopback port nobody listens on (bound then released).
int freePort() {
    int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // sin_port is still 0 from the zero initialisation, so the kernel picks the port; getsockname
    // then writes the chosen number back into the address.
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    close(s);
    return ntohs(a.sin_port);
}

// What the handlers saw, in order.
struct Recorder {
    // No lock guards these vectors: the handlers run inside poll() on the test's own thread, which
    // the first test confirms by comparing the thread ids.
    std::vector<std::pair<std::string, json>> seen;
    std::vector<std::thread::id> threads;

    // Registers one handler per name. Each handler holds a pointer to this Recorder, so the
    // Recorder must stay at the same address while the client can still deliver events.
    void attach(SocketIoClient& client, std::initializer_list<const char*> events) {
        for (const char* e : events) {
            std::string name = e;
            client.on(name, [this, name](const json& args) {
                seen.emplace_back(name, args);
                threads.push_back(std::this_thread::get_id());
            });
        }
    }
    int count(const std::string& name) const {
        int n = 0;
        for (auto& [e, a] : seen)
            n += e == name;
        return n;
    }
    // Searches from the newest entry back and returns null if the event was never seen. The
    // pointer leads into `seen`, so the next delivered event may invalidate it; read the value
    // before polling again.
    const json* last(const std::string& name) const {
        for (auto it = seen.rbegin(); it != seen.rend(); ++it)
            if (it->first == name) return &it->second;
        return nullptr;
    }
};

// Tests start a Node server through `server`, point a client at the returned port and drive it
// with pumpUntil(). Without Node the whole fixture is skipped, including the tests that open only
// plain sockets.
class SocketIoClientTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!haveNode())
            GTEST_SKIP() << "node or the socket.io package is missing (run `cd tests && npm install`)";
        mk::Log::setStderrLevel(mk::LogLevel::Warning);
    }

    // With port 0 no --port argument is passed and the caller must use the returned port. Passing
    // an earlier port restarts the service at the address an existing client already holds. The
    // ping settings are short, so a silent connection is noticed after about 150 + 150 = 300 ms.
    int startServer(int port = 0) {
        std::vector<std::string> args = {"--ping-interval", "150",  "--ping-timeout", "150",
                                         "--lifetime",      "20000"};
        if (port) {
            args.push_back("--port");
            args.push_back(std::to_string(port));
        }
        return server.start(args);
    }

    // Retry delays of 50 to 200 ms let several reconnection attempts fit into the five seconds
    // that pumpUntil() waits by default.
    static SocketIoOptions fastOptions() {
        SocketIoOptions o;
        o.reconnectDelay = 50ms;
        o.reconnectDelayMax = 200ms;
        o.connectTimeout = 3s;
        return o;
    }

    // Polls `client` on this thread until `done` holds or five seconds pass.
    static bool pumpUntil(SocketIoClient& client, const std::function<bool()>& done,
                          std::chrono::milliseconds limit = 5000ms) {
        auto until = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < until) {
            client.poll();
            if (done()) return true;
            std::this_thread::sleep_for(5ms);
        }
        // An event can arrive during the last sleep, so one more poll and check follow the
        // deadline before the wait counts as failed.
        client.poll();
        return done();
    }

    // Asks the server for what it has recorded and returns the first argument of its reply, or a
    // null value on timeout. The count is taken before emitting, so an older reply is not mistaken
    // for the new one. `rec` must be attached to "dump", or the wait runs to its limit.
    json dump(SocketIoClient& client, Recorder& rec) {
        int before = rec.count("dump");
        client.emit("dump", json::object());
        if (!pumpUntil(client, [&] { return rec.count("dump") > before; })) return json();
        return (*rec.last("dump"))[0];
    }

    NodeServer server;
};

std::string url(int port) {
    return "ws://127.0.0.1:" + std::to_string(port);
}

} // namespace

TEST_F(SocketIoClientTest, ConnectsAndDeliversEventsOnThePollingThread) {
    int port = startServer();
    ASSERT_GT(port, 0);
    SocketIoOptions options = fastOptions();
    // A raw space, "&", "=" or "/" and the two-byte UTF-8 letter test the encoding: an unescaped
    // "&", for example, would cut the token after "a". The server's dump must show the values
    // unchanged.
    options.query = {{"device", "linux pc"}, {"token", "a&b=c/\xc3\xa9"}};
    SocketIoClient client(url(port), options);
    Recorder rec;
    rec.attach(client, {"connect", "disconnect", "error", "reconnect", "greet", "dump"});

    client.emit("greet", json{{"early", true}}); // kept until the namespace is joined
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(client.poll(), 0u); // nothing happens before open()
    client.open();
    ASSERT_TRUE(pumpUntil(client, [&] { return rec.count("greet") == 1; }));
    EXPECT_TRUE(client.connected());
    EXPECT_FALSE(client.id().empty());
    client.emit("greet", json{{"n", 2}, {"list", {1, "two"}}});
    ASSERT_TRUE(pumpUntil(client, [&] { return rec.count("greet") == 2; }));

    // "connect" comes first, then the event that had waited since before open(), then the later
    // one. The arguments always form an array, so the emitted object {"early":true} comes back as
    // [{"early":true}].
    ASSERT_EQ(rec.seen[0].first, "connect");
    EXPECT_EQ(rec.seen[0].second, json::array());
    EXPECT_EQ(rec.seen[1].second, json::parse(R"([{"early":true}])"));
    EXPECT_EQ(rec.seen[2].second, json::parse(R"([{"n":2,"list":[1,"two"]}])"));
    for (auto t : rec.threads)
        EXPECT_EQ(t, std::this_thread::get_id());

    // Several ping rounds (150 + 150 ms) pass without the server dropping us: pongs are answered.
    std::this_thread::sleep_for(700ms);
    json state = dump(client, rec);
    EXPECT_EQ(rec.count("disconnect"), 0);
    EXPECT_EQ(rec.count("error"), 0);
    ASSERT_EQ(state["queries"].size(), 1u);
    EXPECT_EQ(state["queries"][0]["device"], "linux pc");
    EXPECT_EQ(state["queries"][0]["token"], "a&b=c/\xc3\xa9");
    EXPECT_EQ(state["queries"][0]["EIO"], "4");
    EXPECT_EQ(state["queries"][0]["transport"], "websocket");

    // Handlers can be removed one by one or by name.
    int extra = 0;
    auto id = client.on("greet", [&](const json&) { ++extra; });
    client.emit("greet", json(1));
    ASSERT_TRUE(pumpUntil(client, [&] { return rec.count("greet") == 3; }));
    // Removing by id takes away only the extra handler: the recorder still counts the fourth
    // "greet" while `extra` stays at 1.
    client.off(id);
    client.emit("greet", json(2));
    ASSERT_TRUE(pumpUntil(client, [&] { return rec.count("greet") == 4; }));
    EXPECT_EQ(extra, 1);
    client.off("greet");
    client.emit("greet", json(3));
    // This round trip gives the reply to the last "greet" time to come back, so a count still at 4
    // means that no handler was left, not that the test looked too early.
    dump(client, rec);
    EXPECT_EQ(rec.count("greet"), 4);

    client.close();
    EXPECT_FALSE(client.isOpen());
    // Gives the "disconnect" event a chance to reach its handler after close(). The reason differs
    // from the ones for a lost connection, so handlers can tell a local close apart.
    client.poll();
    ASSERT_NE(rec.last("disconnect"), nullptr);
    EXPECT_EQ(*rec.last("disconnect"), json::array({"io client disconnect"}));
    EXPECT_FALSE(client.connected());
    EXPECT_EQ(client.id(), "");
}

TEST_F(SocketIoClientTest, ReadsTheQueryMapAtEveryHandshake) {
    int port = startServer();
    ASSERT_GT(port, 0);
    SocketIoClient client(url(port), fastOptions());
    Recorder rec;
    rec.attach(client, {"connect", "disconnect", "reconnect", "dump"});
    std::vector<std::string> idsAtConnect;
    // As the session layer does: the next handshake carries this connection's id.
    client.on("connect", [&](const json&) {
        idsAtConnect.push_back(client.id());
        // Changing the map inside a "connect" handler affects the next handshake only, since the
        // one for this connection has already been sent.
        client.removeQuery("session");
        client.setQuery("session", client.id());
    });
    client.open();
    ASSERT_TRUE(pumpUntil(client, [&] { return rec.count("connect") == 1; }));
    // Makes the server cut the connection. The client sees "transport close" and returns by
    // itself; the argument of "reconnect" is the attempt number, here 1 because the first try
    // succeeds.
    client.emit("drop", json::object());
    ASSERT_TRUE(pumpUntil(client, [&] { return rec.count("reconnect") == 1; }));
    EXPECT_EQ(*rec.last("disconnect"), json::array({"transport close"}));
    EXPECT_EQ(*rec.last("reconnect"), json::array({1}));

    json state = dump(client, rec);
    ASSERT_EQ(state["queries"].size(), 2u);
    // The first handshake had no session, the second carried the first id, and the map now holds
    // the second id, ready for a third handshake.
    EXPECT_FALSE(state["queries"][0].contains("session"));
    EXPECT_EQ(state["queries"][1]["session"], idsAtConnect.at(0));
    ASSERT_EQ(idsAtConnect.size(), 2u);
    EXPECT_NE(idsAtConnect[0], idsAtConnect[1]);
    EXPECT_EQ(client.query().at("session"), idsAtConnect[1]);

    // Order of the deliveries around a reconnection.
    std::vector<std::string> order;
    // Replies to "dump" are left out because their place depends on when the test asked, not on
    // the reconnection. What remains must show "reconnect" after the second "connect", so connect
    // handlers have already run by then.
    for (auto& [e, a] : rec.seen)
        if (e != "dump") order.push_back(e);
    EXPECT_EQ(order, (std::vector<std::string>{"connect", "disconnect", "connect", "reconnect"}));
}

TEST_F(SocketIoClientTest, ReconnectsAfterServerRestartAndAfterAKick) {
    int port = startServer();
    ASSERT_GT(port, 0);
    SocketIoClient client(url(port), fastOptions());
    Recorder rec;
    rec.attach(client, {"connect", "disconnect", "error", "reconnect", "echo"});
    client.open();
    ASSERT_TRUE(pumpUntil(client, [&] { return rec.count("connect") == 1; }));

    server.stop();
    ASSERT_TRUE(pumpUntil(client, [&] { return rec.count("disconnect") == 1; }));
    EXPECT_FALSE(client.connected());
    client.emit("echo", json("while down")); // sent once connected again
    // Two refused attempts must be seen before the server returns, which is why the attempt number
    // reported with "reconnect" below has to be at least 2.
    ASSERT_TRUE(pumpUntil(client, [&] { return rec.count("error") >= 2; }))
        << "refused attempts are reported";
    EXPECT_NE((*rec.last("error"))[0].get<std::string>().find("connection failed"), std::string::npos);
    ASSERT_EQ(startServer(port), port);
    // Both conditions are needed: the kept "echo" is sent only after the connection is back, and
    // its answer takes a further round trip.
    ASSERT_TRUE(pumpUntil(client, [&] { return rec.count("reconnect") == 1 && rec.count("echo") == 1; }));
    EXPECT_GE((*rec.last("reconnect"))[0].get<int>(), 2);
    EXPECT_EQ(*rec.last("echo"), json::array({"while down"}));
    EXPECT_TRUE(client.connected());

    // The service leaving the namespace ("41") is a lost connection too.
    client.emit("kick", json::object());
    ASSERT_TRUE(pumpUntil(client, [&] { return rec.count("reconnect") == 2; }));
    EXPECT_EQ(*rec.last("disconnect"), json::array({"io server disconnect"}));
    // The attempt number starts again after a successful connection: it is 1 here although the
    // earlier outage took at least two attempts.
    EXPECT_EQ(*rec.last("reconnect"), json::array({1}));
}

TEST_F(SocketIoClientTest, WhatWaitedGoesOutAfterWhatTheConnectHandlersSend) {
    int port = startServer();
    ASSERT_GT(port, 0);
    SocketIoClient client(url(port), fastOptions());
    Recorder rec;
    rec.attach(client, {"connect", "disconnect", "dump"});
    int hellos = 0;
    // The growing number shows which connection a "hello" belongs to: 1 for the first, 2 for the
    // one after the restart.
    client.on("connect", [&](const json&) { client.emit("hello", json(++hellos)); });
    // Returns what the server received, in order, as [name, first argument] pairs. The "dump"
    // requests are filtered out because the server records them as well.
    auto received = [&] {
        std::vector<json> out;
        json state = dump(client, rec);
        for (const auto& e : state["events"])
            if (e["event"] != "dump") out.push_back(json::array({e["event"], e["args"][0]}));
        return out;
    };
    // Kept before the first connection, and while the service is away: the handshake still leads.
    client.emit("early", json(1));
    client.emit("early", json(2));
    client.open();
    ASSERT_TRUE(pumpUntil(client, [&] { return rec.count("connect") == 1; }));
    // "early" was emitted before "hello" yet arrives after it: the connect handlers run first and
    // only then is the waiting queue sent, in its own order. Each braced pair here becomes a JSON
    // array such as ["hello",1], the shape received() builds.
    EXPECT_EQ(received(), (std::vector<json>{{"hello", 1}, {"early", 1}, {"early", 2}}));

    server.stop();
    ASSERT_TRUE(pumpUntil(client, [&] { return rec.count("disconnect") == 1; }));
    client.emit("late", json(3));
    ASSERT_EQ(startServer(port), port);
    ASSERT_TRUE(pumpUntil(
        client, [&] { return rec.count("connect") == 2; }, 8000ms));
    // The restarted server begins with an empty record, so only the events of the second
    // connection appear, again led by "hello".
    EXPECT_EQ(received(), (std::vector<json>{{"hello", 2}, {"late", 3}}));
}

TEST_F(SocketIoClientTest, AFrameLargerThanAcceptedIsReportedAndTheClientReconnects) {
    int port = startServer();
    ASSERT_GT(port, 0);
    SocketIoOptions options = fastOptions();
    options.maxFrameBytes = 1000;
    SocketIoClient client(url(port), options);
    Recorder rec;
    rec.attach(client, {"connect", "disconnect", "big"});
    client.open();
    ASSERT_TRUE(pumpUntil(client, [&] { return rec.count("connect") == 1; }));
    int64_t logStart = mk::Log::lastNumber();
    mk::Log::setStderr(false);
    // "raw" makes the server send the given text as a frame of its own. This one has 10 bytes
    // before the 5000 letters and 2 after them, 5012 in total, well over the limit of 1000.
    client.emit("raw", json{{"frames", {"42[\"big\",\"" + std::string(5000, 'x') + "\"]"}}});
    // The result is stored rather than asserted at once, because a failing ASSERT leaves the
    // function and stderr output would stay off for later tests.
    bool back = pumpUntil(client, [&] { return rec.count("connect") == 2; });
    mk::Log::setStderr(true);
    ASSERT_TRUE(back);
    EXPECT_EQ(rec.count("big"), 0);
    bool reported = false;
    // Turning stderr off does not stop recording, so the warning can still be read from the log.
    // Only lines numbered after logStart are searched, which leaves out those of earlier tests.
    for (auto& line : mk::Log::since(logStart))
        reported = reported || (line.level == mk::LogLevel::Warning &&
                                line.text == "SocketIoClient: the service sent a frame larger than the 1000 "
                                             "bytes this client accepts; the connection is closed");
    EXPECT_TRUE(reported);
}

TEST_F(SocketIoClientTest, ClosesASilentConnectionAndReconnects) {
    int port = startServer();
    ASSERT_GT(port, 0);
    SocketIoClient client(url(port), fastOptions());
    Recorder rec;
    rec.attach(client, {"connect", "disconnect", "reconnect"});
    client.open();
    ASSERT_TRUE(pumpUntil(client, [&] { return rec.count("connect") == 1; }));
    std::string firstId = client.id();
    // The connection stays open but goes quiet. With no ping arriving, the client gives up by
    // itself after interval plus timeout, and the new id proves that a fresh connection was made.
    client.emit("freeze", json::object());
    ASSERT_TRUE(pumpUntil(client, [&] { return rec.count("reconnect") == 1; }));
    EXPECT_EQ(*rec.last("disconnect"), json::array({"ping timeout"}));
    EXPECT_NE(client.id(), firstId);
}

TEST_F(SocketIoClientTest, DropsMalformedFramesAndKeepsWorking) {
    int port = startServer();
    ASSERT_GT(port, 0);
    SocketIoOptions options = fastOptions();
    options.query = {{"token", "SECRET-TOKEN"}};
    SocketIoClient client(url(port), options);
    Recorder rec;
    rec.attach(client, {"connect", "disconnect", "after", "x"});
    client.open();
    ASSERT_TRUE(pumpUntil(client, [&] { return rec.count("connect") == 1; }));
    int64_t logStart = mk::Log::lastNumber();
    mk::Log::setStderr(false);
    // Each entry breaks one rule, from an empty frame up to a payload nested 20000 deep. The
    // second open packet carries 1 ms ping times: if the client took them over, it would soon time
    // out, and the check for zero disconnects would fail.
    json frames = json::array({"", "9", "42[bad", R"(42{"a":1})", "42[]", "42[5]", R"(42/other,["x"])",
                               R"(43[1])", R"(0{"sid":"again","pingInterval":1,"pingTimeout":1})", "4",
                               R"(451-["x",{"_placeholder":true,"num":0}])",
                               "42" + std::string(20000, '[') + std::string(20000, ']')});
    // After the bad frames and one binary frame the server emits a regular "after" event. Its
    // arrival shows that the same connection still works and that the frames before it have been
    // handled.
    client.emit("raw", json{{"frames", frames}, {"binary", true}, {"then", "after"}});
    bool arrived = pumpUntil(client, [&] { return rec.count("after") == 1; });
    mk::Log::setStderr(true);
    ASSERT_TRUE(arrived);
    EXPECT_EQ(*rec.last("after"), json::parse(R"([{"ok":true}])"));
    EXPECT_EQ(rec.count("disconnect"), 0);
    // "x" is the name used in the frames for another namespace and for binary data, so a handler
    // call here would mean that one of them got through.
    EXPECT_EQ(rec.count("x"), 0);

    std::vector<std::string> warnings;
    for (auto& line : mk::Log::since(logStart)) {
        if (line.level != mk::LogLevel::Warning) continue;
        warnings.push_back(line.text);
        // The token travels in the handshake query, so neither its value nor the start of that
        // query may show up in a warning.
        EXPECT_EQ(line.text.find("SECRET-TOKEN"), std::string::npos);
        EXPECT_EQ(line.text.find("socket.io/?"), std::string::npos);
    }
    // One warning per frame, in sending order: twelve text frames and the binary one make
    // thirteen. The nesting error names column 129, the first bracket beyond the 128 levels
    // allowed, so parsing stops long before the 20000th.
    std::vector<std::string> expected = {
        "SocketIoClient: frame dropped: empty Engine.IO frame",
        "SocketIoClient: frame dropped: unknown Engine.IO packet type",
        "SocketIoClient: packet dropped: Socket.IO packet payload is not valid JSON: line 1, column 2, field "
        "[0]: "
        "syntax error while parsing value - invalid literal",
        "SocketIoClient: event dropped: event payload is not an array starting with the event name",
        "SocketIoClient: event dropped: event payload is not an array starting with the event name",
        "SocketIoClient: event dropped: event payload is not an array starting with the event name",
        "SocketIoClient: packet of another namespace dropped",
        "SocketIoClient: packet of type 3 dropped (acknowledgements and binary data are not used by this "
        "client)",
        "SocketIoClient: second Engine.IO open packet dropped",
        "SocketIoClient: packet dropped: empty Socket.IO packet",
        "SocketIoClient: packet of type 5 dropped (acknowledgements and binary data are not used by this "
        "client)",
        "SocketIoClient: packet dropped: Socket.IO packet payload is not valid JSON: line 1, column 129, "
        "field "
        "[0][0][0][0][0][0][0][0][0][0][0][0][0][0][0][0]...: nested deeper than 128 levels",
        "SocketIoClient: binary frame dropped (not used by this client)",
    };
    EXPECT_EQ(warnings, expected);
}

// Destroys a client in two states where it is waiting: between retries, and during a handshake
// that gets no answer. The waits are set to 10 and 20 seconds, so finishing within 2 shows that
// they were interrupted.
TEST_F(SocketIoClientTest, CloseIsPromptWhateverTheNetworkDoes) {
    struct Case {
        const char* what;
        bool silentListener; // accepts TCP connections but never answers
    } cases[] = {{"refused port, waiting to retry", false}, {"listener that never answers", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int port = freePort();
        int listener = -1;
        if (c.silentListener) {
            listener = socket(AF_INET, SOCK_STREAM, 0);
            sockaddr_in a{};
            a.sin_family = AF_INET;
            a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
            socklen_t len = sizeof a;
            getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
            port = ntohs(a.sin_port);
            // accept() is never called: the kernel completes the TCP connection from the backlog,
            // so the client connects and then waits for a reply that does not come.
            ASSERT_EQ(listen(listener, 4), 0);
        }
        SocketIoOptions options;
        options.reconnectDelay = 10s; // close() must not wait for the retry
        options.reconnectDelayMax = 10s;
        options.connectTimeout = 20s; // nor for the handshake to time out
        auto client = std::make_unique<SocketIoClient>(url(port), options);
        Recorder rec;
        rec.attach(*client, {"connect", "error"});
        mk::Log::setStderr(false);
        client->open();
        if (!c.silentListener) {
            // The first error marks the moment from which the client sits in its 10 second retry
            // delay. The message must not contain the service address either.
            ASSERT_TRUE(pumpUntil(*client, [&] { return rec.count("error") == 1; }));
            EXPECT_EQ((*rec.last("error"))[0].get<std::string>().find("ws://"), std::string::npos);
        } else {
            // This state produces no event to wait for, so a fixed pause gives the client time to
            // connect and send its handshake.
            std::this_thread::sleep_for(200ms);
        }
        auto t0 = std::chrono::steady_clock::now();
        client.reset(); // the destructor closes
        auto took = std::chrono::steady_clock::now() - t0;
        mk::Log::setStderr(true);
        EXPECT_LT(took, 2s) << "close() waited for the network";
        EXPECT_EQ(rec.count("connect"), 0);
        if (listener >= 0) ::close(listener);
    }
}

TEST_F(SocketIoClientTest, SecureConnectionVerifiesTheServerCertificate) {
    // The process id in the directory name keeps test runs going on at the same time from
    // overwriting each other's certificate and key.
    auto dir = std::filesystem::temp_directory_path() / ("mk-wss-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    std::string cert = (dir / "cert.pem").string(), key = (dir / "key.pem").string();
    // The address in the URL is an IP, and certificate checks match an IP against the
    // subjectAltName entries of type IP, so the common name alone would not do.
    std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -days 1 -subj /CN=127.0.0.1 "
                      "-addext subjectAltName=IP:127.0.0.1 -keyout " +
                      key + " -out " + cert + " >/dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0)
        GTEST_SKIP() << "the openssl command line cannot make a test certificate";
    int port = server.start({"--tls", cert, key, "--lifetime", "20000"});
    ASSERT_GT(port, 0);
    std::string wss = "wss://127.0.0.1:" + std::to_string(port);

    {
        SocketIoOptions options = fastOptions();
        // A self-signed certificate is its own issuer, so naming it as the CA file is enough for
        // the check to succeed.
        options.caFile = cert;
        SocketIoClient client(wss, options);
        Recorder rec;
        rec.attach(client, {"connect", "greet"});
        client.open();
        client.emit("greet", json("over tls"));
        ASSERT_TRUE(pumpUntil(client, [&] { return rec.count("greet") == 1; }));
        EXPECT_EQ(*rec.last("greet"), json::array({"over tls"}));
    }
    {
        SocketIoClient client(wss, fastOptions()); // system roots only: the self-signed peer is refused
        Recorder rec;
        rec.attach(client, {"connect", "error"});
        mk::Log::setStderr(false);
        client.open();
        bool failed = pumpUntil(client, [&] { return rec.count("error") >= 1; });
        mk::Log::setStderr(true);
        ASSERT_TRUE(failed);
        // The refusal must come from the TLS handshake and be reported as such; an unreachable
        // server would also give an error, but with other text.
        EXPECT_NE((*rec.last("error"))[0].get<std::string>().find("TLS handshake failed"), std::string::npos);
        EXPECT_EQ(rec.count("connect"), 0);
    }
    std::filesystem::remove_all(dir);
}

// The constructor itself throws, before any open(). The message must leave out the address, since
// its query may carry a token as it does here.
TEST(SocketIoClient, RefusesAnUnusableAddress) {
    try {
        SocketIoClient client("ftp://127.0.0.1/?token=secret");
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos);
    }
}
