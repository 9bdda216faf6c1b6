// All Boost.Beast / Asio code of the game lives in this file (it is slow to compile).
#include <utility> // Boost 1.74's asio/awaitable.hpp uses std::exchange without including it

#include "platform/net/SocketIoClient.h"

#include "platform/net/SocketIoPacket.h"
#include "platform/net/SocketIoUrl.h"
#include "platform/storage/Log.h"

#include <boost/asio/co_spawn.hpp>
#include <boost/asio/detached.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/use_awaitable.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <deque>
#include <future>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <thread>
#include <type_traits>
#include <vector>

namespace mk {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = boost::beast::websocket;
using tcp = boost::asio::ip::tcp;

namespace {

const char* kLog = "SocketIoClient: ";

// One queued hand-over to the polling thread.
struct Delivery {
    // poll() applies this to the client's connected flag and id before it runs the handlers; None
    // marks an ordinary event.
    enum class State { None, Connected, Disconnected };
    std::string event;
    nlohmann::json args = nlohmann::json::array();
    State state = State::None;
    std::string sid;
    uint64_t join = 0; // Connected: the number of this namespace join
};

// What the polling thread and the worker share.
struct Shared {
    // Guards the query, the inbox, the outbox and both join counters. The joined flag is atomic
    // and is used without it.
    std::mutex mutex;
    std::map<std::string, std::string> query;
    std::deque<Delivery> inbox;
    std::deque<std::string> outbox; // whole frames waiting for a joined namespace
    // Set when the namespace is joined, and cleared by whoever reports the disconnect: the
    // worker's loop, or close() when the loop did not get that far. Clearing it is what keeps one
    // loss from being reported twice.
    std::atomic<bool> joined{false};
    // Namespace joins so far, and the last one whose "connect" handlers have run: the outbox is held
    // until then, so what the handlers send (a handshake) goes out before what waited.
    uint64_t joins = 0;
    // While this is below joins, flush() leaves the outbox alone.
    uint64_t released = 0;

    void deliver(Delivery d) {
        std::lock_guard lock(mutex);
        inbox.push_back(std::move(d));
    }
    void deliverEvent(std::string event, nlohmann::json args) {
        Delivery d;
        d.event = std::move(event);
        d.args = std::move(args);
        deliver(std::move(d));
    }
};

bool isIpLiteral(const std::string& host) {
    boost::system::error_code ec;
    asio::ip::make_address(host, ec);
    return !ec;
}

// How one connection ended.
struct Outcome {
    bool joined = false; // the namespace had been joined
    std::string reason;  // disconnect reason when joined
    std::string error;   // what failed when not joined
};

class Worker;

// What Worker needs from a connection, without the Tls template argument. Its members are used on
// the network thread, so joined needs no lock.
class SessionBase : public std::enable_shared_from_this<SessionBase> {
  public:
    virtual ~SessionBase() = default;
    virtual asio::awaitable<Outcome> run() = 0;
    virtual void send(std::string frame) = 0;
    virtual void stop() = 0;
    bool joined = false;
};

// One open()..close() run of the network: the io_context, its thread and the reconnection loop.
class Worker {
  public:
    // The body must go through this->, because the parameters of the same names have been moved
    // from. Certificates that cannot be loaded are logged and construction goes on; peer
    // verification stays required, so the handshake then decides.
    Worker(std::shared_ptr<Shared> shared, SocketIoUrl url, SocketIoOptions options)
        : shared(std::move(shared)), url(std::move(url)), options(std::move(options)), delayTimer(io) {
        if (this->url.tls) {
            ssl.emplace(asio::ssl::context::tls_client);
            ssl->set_verify_mode(asio::ssl::verify_peer);
            boost::system::error_code ec;
            if (this->options.caFile.empty())
                ssl->set_default_verify_paths(ec);
            else
                ssl->load_verify_file(this->options.caFile, ec);
            if (ec) Log::error(std::string(kLog) + "cannot load trusted certificates: " + ec.message());
        }
    }

    void start() {
        // The loop is queued before the thread starts because io.run() returns as soon as it has
        // no work. For the same reason the thread ends by itself once runLoop and the session's
        // last operations are finished.
        asio::co_spawn(io, runLoop(), asio::detached);
        thread = std::thread([this] {
            try {
                io.run();
            } catch (const std::exception& e) {
                Log::error(std::string(kLog) + "network thread stopped: " + e.what());
            }
            // Reached after a normal return and after a caught exception alike, so stop() does not
            // wait out its limit for a thread that has already left io.run().
            done.set_value();
        });
    }

    // From the polling thread. Returns true when the worker ended by itself in time.
    bool stop() {
        // stopping, delayTimer and current belong to the network thread, hence the post. If that
        // thread has already ended, the posted work does not run, but done is set and the wait
        // below returns at once.
        asio::post(io, [this] {
            stopping = true;
            delayTimer.cancel();
            if (current) current->stop();
        });
        // The session gives its closing handshake closeTimeout before it cuts the socket; the
        // extra 250 ms let the loop unwind after that. A promise hands out its future once, so
        // stop() can be called once per Worker.
        bool clean = done.get_future().wait_for(options.closeTimeout + std::chrono::milliseconds(250)) ==
                     std::future_status::ready;
        // Makes io.run() return after the handler in progress, without which the join below could
        // block for as long as the network does.
        if (!clean) io.stop();
        thread.join();
        return clean;
    }

    void kick() {
        asio::post(io, [this] { flush(); });
    }

    // Moves queued frames to the connection once the namespace is joined.
    void flush() {
        // Runs on the network thread. Without a joined session the frames stay in the outbox for
        // the next one.
        if (!current || !current->joined) return;
        std::deque<std::string> frames;
        {
            std::lock_guard lock(shared->mutex);
            if (shared->released < shared->joins) return;
            // The swap keeps the lock short, and sending happens outside it. From here on the
            // frames belong to this session's own queue and do not return to the outbox if the
            // connection ends.
            frames.swap(shared->outbox);
        }
        for (auto& f : frames)
            current->send(std::move(f));
    }

    // Taken for each WebSocket handshake, so a changed query takes effect with the next connection
    // and does not touch the current one.
    std::map<std::string, std::string> querySnapshot() {
        std::lock_guard lock(shared->mutex);
        return shared->query;
    }

    asio::awaitable<void> runLoop();

    // Declared before delayTimer, which is constructed from it; members are destroyed in reverse
    // order, so the timer also goes first.
    asio::io_context io;
    std::shared_ptr<Shared> shared;
    SocketIoUrl url;
    SocketIoOptions options;
    std::optional<asio::ssl::context> ssl;
    asio::steady_timer delayTimer;
    std::shared_ptr<SessionBase> current;
    bool stopping = false;
    int attempts = 0; // reconnection attempts since the last joined connection
    std::thread thread;
    std::promise<void> done;
};

template <bool Tls> class Session final : public SessionBase {
    using Stream = std::conditional_t<Tls, websocket::stream<beast::ssl_stream<beast::tcp_stream>>,
                                      websocket::stream<beast::tcp_stream>>;

  public:
    // A Tls session may dereference worker.ssl because runLoop picks this variant just when
    // url.tls is set, the same condition under which the Worker constructor fills it.
    explicit Session(Worker& worker) : w(worker), resolver(worker.io), deadline(worker.io) {
        if constexpr (Tls)
            ws.emplace(worker.io, *worker.ssl);
        else
            ws.emplace(worker.io);
    }

    // Carries one connection from name lookup to its end and returns how it ended. Setup steps and
    // reads report failure by throwing, and phase says which step was under way. handleFrame()
    // ends the loop by setting ended; timers, stop() and the writer end it by closing the socket,
    // which makes the pending operation throw.
    asio::awaitable<Outcome> run() override {
        auto self = shared_from_this(); // keeps this alive while the timers and writer hold it
        Outcome out;
        std::string phase = "connection failed";
        try {
            // One deadline covers lookup, connect, TLS and the WebSocket handshake together; it is
            // not renewed between them.
            arm(w.options.connectTimeout, "timed out connecting");
            auto& tcpStream = beast::get_lowest_layer(*ws);
            if (isIpLiteral(w.url.host)) {
                tcp::endpoint ep(asio::ip::make_address(w.url.host),
                                 static_cast<unsigned short>(std::stoi(w.url.port)));
                co_await tcpStream.socket().async_connect(ep, asio::use_awaitable);
            } else {
                auto results = co_await resolver.async_resolve(w.url.host, w.url.port, asio::use_awaitable);
                co_await tcpStream.async_connect(results, asio::use_awaitable);
            }
            tcpStream.socket().set_option(tcp::no_delay(true));
            if constexpr (Tls) {
                phase = "TLS handshake failed";
                auto& tls = ws->next_layer();
                // Server name indication carries host names, not addresses, so it is left out for
                // an IP literal. The certificate is checked against the host in both cases.
                if (!isIpLiteral(w.url.host))
                    SSL_set_tlsext_host_name(tls.native_handle(), w.url.host.c_str());
                tls.set_verify_callback(asio::ssl::host_name_verification(w.url.host));
                co_await tls.async_handshake(asio::ssl::stream_base::client, asio::use_awaitable);
            }
            phase = "WebSocket handshake failed";
            ws->set_option(websocket::stream_base::decorator([](websocket::request_type& req) {
                req.set(beast::http::field::user_agent, "makeover-socketio");
            }));
            std::string target = w.url.handshakeTarget(w.querySnapshot());
            co_await ws->async_handshake(w.url.hostHeader(), target, asio::use_awaitable);
            ws->text(true);
            ws->read_message_max(w.options.maxFrameBytes);
            // From here send() accepts frames, stop() tries an orderly close and abort() also sets
            // ended. Before this point stop() can merely cut the socket.
            wsOpen = true;
            phase = "no Engine.IO open packet";
            arm(w.options.connectTimeout, "timed out waiting for the open packet");
            beast::flat_buffer buffer;
            while (!ended) {
                buffer.clear();
                co_await ws->async_read(buffer, asio::use_awaitable);
                // Any received frame shows that the service is alive, not just a ping, so each one
                // restarts the full period. Until the open packet arrives pingDeadline is 0 and
                // the open-packet deadline keeps running.
                if (pingDeadline.count() > 0) arm(pingDeadline, "ping timeout");
                if (!ws->got_text()) {
                    Log::warning(std::string(kLog) + "binary frame dropped (not used by this client)");
                    continue;
                }
                std::string frame = beast::buffers_to_string(buffer.data());
                handleFrame(frame, out, phase);
            }
            // A packet ended the connection (close, server disconnect, namespace refused).
            abort();
        } catch (const boost::system::system_error& e) {
            if (e.code() == websocket::error::message_too_big)
                Log::warning(std::string(kLog) + "the service sent a frame larger than the " +
                             std::to_string(w.options.maxFrameBytes) +
                             " bytes this client accepts; the connection is closed");
            // A deadline closes the socket, so it shows up here as an ordinary cancelled
            // operation. timedOut has to be looked at first, or the message would name the
            // cancellation and not the timeout.
            if (!timedOut.empty()) {
                if (joined)
                    out.reason = timedOut == "ping timeout" ? "ping timeout" : "transport close";
                else
                    out.error = timedOut;
            } else if (!joined) {
                // An error already set by a packet is kept. Otherwise the stage leads, for example
                // "TLS handshake failed: " followed by the system's message.
                if (out.error.empty()) out.error = phase + ": " + e.code().message();
            } else if (out.reason.empty()) {
                out.reason = e.code() == websocket::error::closed ? "transport close" : "transport error";
            }
        }
        disarm();
        out.joined = joined;
        // Comes after the other reasons were chosen and overrides them: once stop() was called on
        // a joined connection, a timeout or close reply counts as the client's own disconnect.
        if (stopping && joined) out.reason = "io client disconnect";
        if (joined && out.reason.empty()) out.reason = "transport close";
        co_return out;
    }

    void send(std::string frame) override {
        // A frame for a connection that is not open yet or has ended is dropped without a message.
        // flush() calls this after the join, so queued events do not get here too early.
        if (!wsOpen || ended) return;
        queue.push_back(std::move(frame));
        startWriter();
    }

    void stop() override {
        stopping = true;
        if (!wsOpen || ended) {
            abort();
            return;
        }
        // Queued before closeWanted is set: the writer empties its queue first, so the service
        // receives the disconnect packet ahead of the WebSocket close.
        if (joined) send(SocketIoPacket::disconnectFrame());
        closeWanted = true;
        // Replaces the ping deadline, so a service that does not answer the close is cut off after
        // closeTimeout.
        arm(w.options.closeTimeout, "closing");
        startWriter();
    }

  private:
    // Acts on one text frame and reports back through out, phase and ended. A frame that cannot be
    // understood is logged and dropped while the connection lives on, except for a bad open
    // packet, without which no ping period is known.
    void handleFrame(const std::string& frame, Outcome& out, std::string& phase) {
        std::string error;
        auto split = SocketIoPacket::splitFrame(frame, &error);
        if (!split) {
            Log::warning(std::string(kLog) + "frame dropped: " + error);
            return;
        }
        auto [type, data] = *split;
        switch (type) {
        case EngineIoType::Open: {
            // A non-zero pingDeadline doubles as the mark that the open packet has been handled.
            if (pingDeadline.count() > 0) {
                Log::warning(std::string(kLog) + "second Engine.IO open packet dropped");
                return;
            }
            auto open = SocketIoPacket::parseOpen(data, &error);
            if (!open) {
                Log::warning(std::string(kLog) + "bad Engine.IO open packet: " + error);
                out.error = "bad Engine.IO open packet: " + error;
                ended = true;
                return;
            }
            // The service pings once per interval and may be late by the timeout. An interval of
            // 25000 and a timeout of 20000 allow 45000 ms of silence.
            pingDeadline = std::chrono::milliseconds(open->pingInterval + open->pingTimeout);
            arm(pingDeadline, "ping timeout");
            phase = "no reply to the namespace connect";
            send(SocketIoPacket::connectFrame());
            return;
        }
        case EngineIoType::Close:
            // Both texts are filled in because the use depends on the state: runLoop reports
            // reason for a joined connection and error for one that had not joined.
            out.reason = "transport close";
            out.error = "connection closed by the service";
            ended = true;
            return;
        case EngineIoType::Ping:
            send(SocketIoPacket::pongFrame());
            return;
        case EngineIoType::Pong:
        case EngineIoType::Upgrade:
        case EngineIoType::Noop:
            return;
        case EngineIoType::Message:
            break;
        }
        if (pingDeadline.count() == 0) {
            Log::warning(std::string(kLog) + "message before the Engine.IO open packet dropped");
            return;
        }
        auto packet = SocketIoPacket::decode(data, &error);
        if (!packet) {
            Log::warning(std::string(kLog) + "packet dropped: " + error);
            return;
        }
        if (packet->nsp != "/") {
            Log::warning(std::string(kLog) + "packet of another namespace dropped");
            return;
        }
        switch (packet->type) {
        case SocketIoType::Connect: {
            if (joined) {
                Log::warning(std::string(kLog) + "repeated namespace connect reply dropped");
                return;
            }
            auto sid = packet->data.is_object() ? packet->data.find("sid") : packet->data.end();
            // The object test comes first so that sid is compared and read just when it came from
            // a lookup in an object.
            if (!packet->data.is_object() || sid == packet->data.end() || !sid->is_string()) {
                Log::warning(std::string(kLog) + "namespace connect reply without a \"sid\" text dropped");
                return;
            }
            // Two flags for two threads: this one lets flush() and stop() on the network thread
            // use the session, the shared one lets close() on the polling thread see that a
            // disconnect is still owed.
            joined = true;
            w.shared->joined = true;
            Delivery d;
            d.event = SocketIoClient::kConnect;
            d.state = Delivery::State::Connected;
            d.sid = sid->get<std::string>();
            {
                std::lock_guard lock(w.shared->mutex);
                // Counted before the delivery is queued. From this moment released lags behind
                // joins and the outbox is held, until poll() reaches this delivery and copies the
                // number back.
                d.join = ++w.shared->joins;
            }
            w.shared->deliver(std::move(d));
            // Queued behind the connect delivery, so the reconnect handlers run after the connect
            // handlers. It carries the number of attempts, which must be read before the reset
            // below.
            if (w.attempts > 0) {
                nlohmann::json args = nlohmann::json::array();
                args.push_back(w.attempts);
                w.shared->deliverEvent(SocketIoClient::kReconnect, std::move(args));
            }
            w.attempts = 0;
            Log::debug(std::string(kLog) + "connected to " + w.url.hostHeader());
            return; // the outbox goes once the polling thread has run the "connect" handlers
        }
        case SocketIoType::ConnectError: {
            std::string message = "namespace connect refused";
            if (packet->data.is_object() && packet->data.contains("message") &&
                packet->data["message"].is_string())
                message += ": " + packet->data["message"].get<std::string>();
            out.error = message;
            // A refusal ends this connection but not the loop: runLoop reports the error and tries
            // again if reconnection is on.
            ended = true;
            return;
        }
        case SocketIoType::Disconnect:
            out.reason = "io server disconnect";
            out.error = "namespace left by the service";
            ended = true;
            return;
        case SocketIoType::Event: {
            if (!joined) {
                Log::warning(std::string(kLog) + "event before the namespace connect dropped");
                return;
            }
            auto event = packet->event(&error);
            if (!event) {
                Log::warning(std::string(kLog) + "event dropped: " + error);
                return;
            }
            w.shared->deliverEvent(std::move(event->first), std::move(event->second));
            return;
        }
        case SocketIoType::Ack:
        case SocketIoType::BinaryEvent:
        case SocketIoType::BinaryAck:
            Log::warning(std::string(kLog) + "packet of type " + std::to_string(int(packet->type)) +
                         " dropped (acknowledgements and binary data are not used by this client)");
            return;
        }
    }

    // One writer at a time: Beast allows a single outstanding write (or close).
    void startWriter() {
        if (writing) return;
        // Set here and not inside the coroutine, which may start later: a second send() before
        // then would otherwise spawn a second writer.
        writing = true;
        asio::co_spawn(w.io, writer(), asio::detached);
    }

    // Sends until the queue is empty, including frames added while a write was pending, then
    // performs the close if one is wanted. A stop() during a write therefore needs no second
    // writer; this one finds closeWanted when it is done.
    asio::awaitable<void> writer() {
        auto self = shared_from_this();
        try {
            while (!queue.empty() && !ended) {
                // The frame is moved into a local that lives across the await, because
                // asio::buffer merely points at the bytes.
                std::string frame = std::move(queue.front());
                queue.pop_front();
                co_await ws->async_write(asio::buffer(frame), asio::use_awaitable);
            }
            if (closeWanted && !ended) {
                closeWanted = false;
                websocket::close_reason reason(websocket::close_code::normal);
                co_await ws->async_close(reason, asio::use_awaitable);
            }
        } catch (const boost::system::system_error&) {
            abort(); // the reader sees the failure and ends the connection
        }
        writing = false;
    }

    // Sets the session's single deadline, replacing the previous one. The handler holds a weak
    // pointer, so a waiting timer does not keep a finished session alive.
    void arm(std::chrono::milliseconds d, const char* reason) {
        deadline.expires_after(d);
        uint64_t gen = ++armGen;
        std::weak_ptr<SessionBase> weak = shared_from_this();
        deadline.async_wait([this, weak, gen, reason](const boost::system::error_code& ec) {
            auto self = weak.lock();
            // Cancelling cannot recall a handler that is already queued with success, so the
            // generation number tells it that a later arm() or disarm() has replaced it.
            if (!self || ec || gen != armGen) return;
            // Recorded before the abort so that run() finds the cause when its pending operation
            // fails.
            timedOut = reason;
            if (timedOut == std::string("ping timeout"))
                Log::warning(std::string(kLog) + "no ping from the service in time, closing");
            abort();
        });
    }

    void disarm() {
        ++armGen;
        deadline.cancel();
    }

    // Does not end run() directly: cancelling the lookup and closing the socket make the awaited
    // operation fail, and run() handles that. Once the WebSocket is open, ended also stops further
    // sends and reads.
    void abort() {
        ended = ended || wsOpen;
        resolver.cancel();
        beast::get_lowest_layer(*ws).close();
    }

    Worker& w;
    std::optional<Stream> ws;
    tcp::resolver resolver;
    asio::steady_timer deadline;
    uint64_t armGen = 0;
    std::string timedOut;
    std::chrono::milliseconds pingDeadline{0};
    std::deque<std::string> queue;
    bool writing = false;
    bool wsOpen = false;
    bool ended = false;
    bool stopping = false;
    bool closeWanted = false;
};

// Makes a new session per attempt, reports its end to the inbox and waits before the next one. It
// leaves when stop() was called or reconnection is off; an unexpected exception also ends it, with
// a log entry.
asio::awaitable<void> Worker::runLoop() {
    try {
        while (!stopping) {
            if (url.tls)
                current = std::make_shared<Session<true>>(*this);
            else
                current = std::make_shared<Session<false>>(*this);
            Log::debug(std::string(kLog) + "connecting to " + url.hostHeader());
            Outcome out = co_await current->run();
            // Dropped before the pause, so a flush() or stop() posted meanwhile finds no session
            // and does not touch a dead one.
            current.reset();
            if (out.joined) {
                shared->joined = false;
                Delivery d;
                d.event = SocketIoClient::kDisconnect;
                d.args.push_back(out.reason);
                d.state = Delivery::State::Disconnected;
                shared->deliver(std::move(d));
                Log::debug(std::string(kLog) + "disconnected: " + out.reason);
            } else if (!stopping) {
                Log::warning(std::string(kLog) + url.hostHeader() + ": " + out.error);
                nlohmann::json args = nlohmann::json::array();
                args.push_back(out.error);
                shared->deliverEvent(SocketIoClient::kError, std::move(args));
            }
            if (stopping || !options.reconnection) break;
            ++attempts;
            auto delay = options.reconnectDelay;
            // Doubles per failed attempt up to the limit: with a delay of 1000 ms and a maximum of
            // 5000 the waits are 1000, 2000, 4000, 5000. Stopping at the maximum also keeps the
            // value from overflowing after many attempts.
            for (int k = 1; k < attempts && delay < options.reconnectDelayMax; ++k)
                delay *= 2;
            delay = std::min(delay, options.reconnectDelayMax);
            delayTimer.expires_after(delay);
            boost::system::error_code ec;
            try {
                co_await delayTimer.async_wait(asio::use_awaitable);
            } catch (const boost::system::system_error&) {
                // cancelled by close()
            }
        }
    } catch (const std::exception& e) {
        Log::error(std::string(kLog) + "connection loop failed: " + e.what());
    }
}

} // namespace

struct SocketIoClient::Core {
    SocketIoUrl url;
    SocketIoOptions options;
    // Outlives any single Worker, so waiting frames, undelivered events and the query carry over
    // from one open() to the next.
    std::shared_ptr<Shared> shared = std::make_shared<Shared>();
    std::unique_ptr<Worker> worker;

    // Polling thread only.
    std::map<std::string, std::vector<std::pair<HandlerId, Handler>>> handlers;
    HandlerId nextId = 1;
    bool connected = false;
    std::string sid;
    bool announcing = false;            // the "connect" handlers are running
    std::vector<std::string> announced; // what they emitted: sent ahead of the held events
};

// Throws std::invalid_argument for a URL that cannot be parsed. Nothing connects until open().
SocketIoClient::SocketIoClient(const std::string& url, SocketIoOptions options)
    : core_(std::make_shared<Core>()) {
    std::string error;
    auto parsed = SocketIoUrl::parse(url, &error);
    if (!parsed) throw std::invalid_argument("SocketIoClient: " + error);
    core_->url = std::move(*parsed);
    // A delay of 0 would stay 0 however often it is doubled, and the loop would retry without a
    // pause.
    if (options.reconnectDelay.count() < 1) options.reconnectDelay = std::chrono::milliseconds(1);
    if (options.reconnectDelayMax < options.reconnectDelay)
        options.reconnectDelayMax = options.reconnectDelay;
    core_->shared->query = options.query;
    core_->options = std::move(options);
}

SocketIoClient::~SocketIoClient() {
    close();
}

// Does nothing when already open. After close() it builds a new Worker, because an old one cannot
// be restarted.
void SocketIoClient::open() {
    if (core_->worker) return;
    core_->worker = std::make_unique<Worker>(core_->shared, core_->url, core_->options);
    core_->worker->start();
}

void SocketIoClient::close() {
    if (!core_->worker) return;
    // Moved out first, so the client already counts as closed and a second close() returns at
    // once.
    std::unique_ptr<Worker> worker = std::move(core_->worker);
    bool clean = worker->stop();
    // Still set when the loop could not report the loss itself. Either way the disconnect goes
    // through the inbox, so its handlers run at the next poll() and not inside close().
    if (core_->shared->joined.exchange(false)) {
        Delivery d;
        d.event = kDisconnect;
        d.args.push_back("io client disconnect");
        d.state = Delivery::State::Disconnected;
        core_->shared->deliver(std::move(d));
    }
    if (clean) return;
    // The network did not wind down in time (for instance a name lookup that hangs): let a spare
    // thread finish tearing it down so that quitting never waits for it.
    Log::warning(std::string(kLog) + "network did not stop in time; left to finish in the background");
    // Destroying the io_context can block on a lookup that is still running, so the last owner is
    // moved into the detached thread.
    std::thread([w = std::move(worker)]() mutable { w.reset(); }).detach();
}

bool SocketIoClient::isOpen() const {
    return core_->worker != nullptr;
}

SocketIoClient::HandlerId SocketIoClient::on(const std::string& event, Handler handler) {
    HandlerId id = core_->nextId++;
    core_->handlers[event].emplace_back(id, std::move(handler));
    return id;
}

// Ids are unique across events, so the search may stop at the first hit. It must also return
// there, because the erase invalidates the iterators in use. An unknown id changes nothing.
void SocketIoClient::off(HandlerId id) {
    for (auto it = core_->handlers.begin(); it != core_->handlers.end(); ++it) {
        auto& list = it->second;
        for (auto h = list.begin(); h != list.end(); ++h) {
            if (h->first == id) {
                list.erase(h);
                if (list.empty()) core_->handlers.erase(it);
                return;
            }
        }
    }
}

void SocketIoClient::off(const std::string& event) {
    core_->handlers.erase(event);
}

// Builds the frame on the calling thread. JSON that cannot be written out, such as a string that
// is not valid UTF-8, is logged and dropped here and does not throw at the caller.
void SocketIoClient::emit(const std::string& event, const nlohmann::json& arg) {
    std::string frame;
    try {
        frame = SocketIoPacket::eventFrame(event, arg);
    } catch (const nlohmann::json::exception& e) {
        Log::warning(std::string(kLog) + "event \"" + event + "\" not sent: " + e.what());
        return;
    }
    queueFrame(event, std::move(frame));
}

void SocketIoClient::emit(const std::string& event, const nlohmann::ordered_json& arg) {
    std::string frame;
    try {
        frame = SocketIoPacket::eventFrame(event, arg);
    } catch (const nlohmann::json::exception& e) {
        Log::warning(std::string(kLog) + "event \"" + event + "\" not sent: " + e.what());
        return;
    }
    queueFrame(event, std::move(frame));
}

// Accepts events while closed or disconnected; they wait for a join. What the connect handlers
// emit is set aside and does not count against maxBuffered.
void SocketIoClient::queueFrame(const std::string& event, std::string frame) {
    if (core_->announcing) {
        core_->announced.push_back(std::move(frame));
        return;
    }
    {
        std::lock_guard lock(core_->shared->mutex);
        // At the limit the new event is dropped and the older ones keep their places.
        if (core_->shared->outbox.size() >= core_->options.maxBuffered) {
            Log::warning(std::string(kLog) + "event \"" + event +
                         "\" dropped: " + std::to_string(core_->options.maxBuffered) +
                         " events already wait for a connection");
            return;
        }
        core_->shared->outbox.push_back(std::move(frame));
    }
    if (core_->worker) core_->worker->kick();
}

// Runs the handlers on the calling thread and returns how many deliveries it took, including those
// without a handler. Call it regularly: the connected state changes here, and held events are
// released here.
size_t SocketIoClient::poll() {
    std::deque<Delivery> batch;
    {
        std::lock_guard lock(core_->shared->mutex);
        // The handlers run without the lock, since emit() and setQuery() take the same
        // non-recursive mutex. Deliveries that arrive meanwhile wait for the next call.
        batch.swap(core_->shared->inbox);
    }
    for (auto& d : batch) {
        bool connect = d.state == Delivery::State::Connected;
        if (connect) {
            core_->connected = true;
            core_->sid = d.sid;
            core_->announcing = true;
        } else if (d.state == Delivery::State::Disconnected) {
            core_->connected = false;
            core_->sid.clear();
        }
        if (auto it = core_->handlers.find(d.event); it != core_->handlers.end()) {
            auto handlers = it->second; // handlers may subscribe or unsubscribe while running
            // Because this walks the copy, a handler removed by an earlier one still receives this
            // delivery, and one added now starts with the next.
            for (auto& [id, handler] : handlers) {
                // A throwing handler must not keep the others from running, nor skip the release
                // of the outbox below.
                try {
                    handler(d.args);
                } catch (const std::exception& e) {
                    Log::error(std::string(kLog) + "handler of \"" + d.event + "\" failed: " + e.what());
                } catch (...) {
                    Log::error(std::string(kLog) + "handler of \"" + d.event + "\" failed");
                }
            }
        }
        if (connect) {
            // What the connect handlers sent leads; then what waited for the connection follows.
            core_->announcing = false;
            {
                // With A and B waiting and H emitted by a handler, the outbox becomes H, A, B.
                // Insertion and release share one lock, so flush() cannot send A before H is in
                // place.
                std::lock_guard lock(core_->shared->mutex);
                core_->shared->outbox.insert(core_->shared->outbox.begin(),
                                             std::make_move_iterator(core_->announced.begin()),
                                             std::make_move_iterator(core_->announced.end()));
                // If the link dropped and was joined again before this poll, joins is 2 while this
                // delivery carries 1: released becomes 1 and the outbox stays held until the
                // second connect has been handled.
                core_->shared->released = std::max(core_->shared->released, d.join);
            }
            core_->announced.clear();
            if (core_->worker) core_->worker->kick();
        }
    }
    return batch.size();
}

// The state as of the last poll(), which may lag behind the network; it matches what the handlers
// have been told.
bool SocketIoClient::connected() const {
    return core_->connected;
}

// Empty while disconnected. The reference shows later changes made by poll(), so copy the text to
// keep it.
const std::string& SocketIoClient::id() const {
    return core_->sid;
}

void SocketIoClient::setQuery(const std::string& key, const std::string& value) {
    std::lock_guard lock(core_->shared->mutex);
    core_->shared->query[key] = value;
}

void SocketIoClient::removeQuery(const std::string& key) {
    std::lock_guard lock(core_->shared->mutex);
    core_->shared->query.erase(key);
}

// Returns a copy made under the lock, so the caller can read it while the network thread takes its
// own snapshot.
std::map<std::string, std::string> SocketIoClient::query() const {
    std::lock_guard lock(core_->shared->mutex);
    return core_->shared->query;
}

} // namespace mk
