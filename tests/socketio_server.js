// Socket.IO v4 test peer for SocketIoClientTest.
//   node socketio_server.js [--port N] [--ping-interval MS] [--ping-timeout MS] [--lifetime MS]
//                           [--tls CERT KEY] [--session]
// Listens on 127.0.0.1 (port 0 = any free one) and prints the chosen port as its first stdout line.
// Every event but the commands below is echoed back under its own name. Commands (events):
//   "dump"    -> replies "dump" with {queries: [handshake query of every connection], events: [...]}
//   "drop"    -> closes the underlying connection without leaving the namespace
//   "kick"    -> leaves the namespace from the server side ("41") and closes
//   "freeze"  -> stops pinging this connection (the server goes silent)
//   "raw"     -> arg {frames: [text...], binary: bool, then: name}: writes each text as a raw
//                WebSocket frame, a binary frame when asked, then emits `then` normally
// Every recorded event also lists the member names of its first argument in wire order (`keys`).
// With --session the server answers as the session service does: "init_session" gets
// {accessToken: "tok-<n>", userInfo} (n counts handshakes), "game_session" gets {id: "game-<n>"},
// "log" and "update_property" get no answer; other events are still echoed.
// Stops by itself after --lifetime (default 30 s).
const fs = require("fs");
const http = require("http");
const https = require("https");
const { Server } = require("socket.io");

const args = process.argv.slice(2);
const opt = { port: 0, pingInterval: 25000, pingTimeout: 20000, lifetime: 30000, tls: null };
for (let i = 0; i < args.length; ++i) {
  const a = args[i];
  if (a === "--port") opt.port = Number(args[++i]);
  else if (a === "--ping-interval") opt.pingInterval = Number(args[++i]);
  else if (a === "--ping-timeout") opt.pingTimeout = Number(args[++i]);
  else if (a === "--lifetime") opt.lifetime = Number(args[++i]);
  else if (a === "--session") opt.session = true;
  else if (a === "--tls") opt.tls = { cert: fs.readFileSync(args[++i]), key: fs.readFileSync(args[++i]) };
}

const server = opt.tls ? https.createServer(opt.tls) : http.createServer();
const io = new Server(server, {
  transports: ["websocket"],
  pingInterval: opt.pingInterval,
  pingTimeout: opt.pingTimeout,
});

const queries = [];
const events = [];
let handshakes = 0;
let gameSessions = 0;

io.on("connection", (socket) => {
  queries.push(socket.handshake.query);
  socket.onAny((event, ...eventArgs) => {
    const first = eventArgs[0];
    const keys = first && typeof first === "object" && !Array.isArray(first) ? Object.keys(first) : [];
    events.push({ event, args: eventArgs, keys });
    if (opt.session && event === "init_session") {
      ++handshakes;
      socket.emit("init_session", {
        accessToken: "tok-" + handshakes,
        userInfo: { id: "user-1", rank: 12, country: "DE", properties: { coins: "40" } },
      });
    } else if (opt.session && event === "game_session") {
      socket.emit("game_session", { id: "game-" + ++gameSessions });
    } else if (opt.session && (event === "log" || event === "update_property")) {
      // no answer
    } else if (event === "dump") {
      socket.emit("dump", { queries, events });
    } else if (event === "drop") {
      socket.conn.close();
    } else if (event === "kick") {
      socket.disconnect(true);
    } else if (event === "freeze") {
      const conn = socket.conn;
      clearTimeout(conn.pingIntervalTimer);
      clearTimeout(conn.pingTimeoutTimer);
      conn.pingIntervalTimer = null;
      conn.pingTimeoutTimer = null;
      conn.schedulePing = () => {};
      conn.resetPingTimeout = () => {};
    } else if (event === "raw") {
      const order = eventArgs[0] || {};
      const ws = socket.conn.transport.socket;
      for (const frame of order.frames || []) ws.send(frame);
      if (order.binary) ws.send(Buffer.from([1, 2, 3]));
      if (order.then) socket.emit(order.then, { ok: true });
    } else {
      socket.emit(event, ...eventArgs);
    }
  });
});

server.listen(opt.port, "127.0.0.1", () => {
  process.stdout.write(server.address().port + "\n");
});
setTimeout(() => process.exit(0), opt.lifetime).unref();
process.on("SIGTERM", () => process.exit(0));
