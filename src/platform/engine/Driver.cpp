/*
 * Turns JSON commands into engine calls and answers each with a JSON object. A line goes from run
 * through handleLine and handle to an entry of one command table, which holds the core commands
 * and those of the game. Commands that act on the game queue a scene load, pointer event or key,
 * then run frames so that the engine applies it, and read the result afterwards. The table and the
 * game's callbacks live in one process-wide Hooks object, so they can be registered before a
 * Driver exists and are shared by its instances.
 */
#include "platform/engine/Driver.h"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <set>

#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/Engine.h"
#include "platform/engine/JsonReader.h"
#include "platform/engine/Pointer.h"
#include "platform/engine/SceneObject.h"
#include "platform/services/OutsideEvents.h"
#include "platform/services/SimulatedAd.h"
#include "platform/storage/DriverPrefs.h"
#include "platform/storage/Log.h"

using nlohmann::json;

namespace mk {

struct DriverCoreCommands;
namespace {

// State shared by the static setters and the command lambdas. An unset function stays empty and
// must be tested before the call, as an empty std::function throws when called.
struct Hooks {
    std::vector<std::function<void(json&)>> state;
    std::function<void(const std::string&)> levelSelector;
    std::function<std::string(const std::string&)> screenshot;
    std::function<std::string(int, int, int*)> pixel;
    std::map<std::string, Driver::Command> commands; // the core commands first, then the game's
    std::set<std::string> core;
};
// Declared ahead of its body, which needs DriverCoreCommands::fill and so stands at the end of the
// file.
Hooks& hooks();

// A missing key and a value of another type both give def, so a wrong type here is not reported as
// an error.
double number(const json& cmd, const char* key, double def) {
    return cmd.contains(key) && cmd[key].is_number() ? cmd[key].get<double>() : def;
}

// "ok" is written last, so a field of that name put in by a caller or a state provider is
// overwritten.
json ok(json fields = json::object()) {
    fields["ok"] = true;
    return fields;
}

json fail(const std::string& error) {
    return {{"ok", false}, {"error", error}};
}

// Rounding also hides the noise of widening float to double: 0.1f would otherwise print as
// 0.10000000149011612.
json vec3(Vec3 v) {
    return {Driver::round4(v.x), Driver::round4(v.y), Driver::round4(v.z)};
}

// [x, y] with both coordinates within kMaxCoordinate.
std::optional<Vec2> readPoint(const json& j) {
    // Elements after the second are ignored, so [x, y, z] is accepted as a point.
    if (!j.is_array() || j.size() < 2) return std::nullopt;
    auto x = jsonNumber<float>(j[0]), y = jsonNumber<float>(j[1]);
    // NaN fails this comparison as well, so it is refused along with values that are too large.
    auto inRange = [](float v) { return std::fabs(double(v)) <= Driver::kMaxCoordinate; };
    if (!x || !y || !inRange(*x) || !inRange(*y)) return std::nullopt;
    return Vec2{*x, *y};
}

} // namespace

// Keeps four decimals: 1.23456 becomes 12345.6, then 12346, then 1.2346. A tiny negative such as
// -0.00001 rounds to -0, which the next line turns into plain 0 so that text comparisons of
// answers stay stable.
double Driver::round4(double v) {
    double r = std::round(v * 10000.0) / 10000.0;
    return r == 0 ? 0.0 : r; // no "-0"
}

// Providers add up and run in the order they were added, while the level selector, screenshotter
// and pixel reader each have one slot that a later call replaces.
void Driver::addStateProvider(std::function<void(json&)> fn) {
    hooks().state.push_back(std::move(fn));
}
void Driver::setLevelSelector(std::function<void(const std::string&)> fn) {
    hooks().levelSelector = std::move(fn);
}
void Driver::addCommand(const std::string& name, std::function<json(const json&)> fn) {
    Hooks& h = hooks();
    // The core set is fixed when the table is built, so this test tells a core name from a game
    // name. Only the former is refused; a game command registered twice keeps the later function.
    if (h.core.count(name)) {
        Log::error("driver command \"" + name + "\" is a core command; the game's version is ignored");
        return;
    }
    // Wraps the function to fit Driver::Command. Game commands do not get the driver, so the
    // argument is dropped.
    h.commands[name] = [fn = std::move(fn)](Driver&, const json& cmd) { return fn(cmd); };
}
void Driver::setScreenshotter(std::function<std::string(const std::string&)> fn) {
    hooks().screenshot = std::move(fn);
}
void Driver::setPixelReader(std::function<std::string(int, int, int*)> fn) {
    hooks().pixel = std::move(fn);
}

Driver::Driver(Engine& engine, std::string firstScene) : engine_(engine), firstScene_(std::move(firstScene)) {
    // From here on time advances only through the deltas passed to frame(), so the same commands
    // give the same times however fast the machine is.
    engine_.setSimulatedClock(true);
}

// Each frame advances the clock by exactly kFrame. A count of zero or less runs nothing.
void Driver::runFrames(int n) {
    for (int i = 0; i < n; ++i)
        engine_.frame(kFrame);
}

// Builds the answer in a fixed order: common fields, the rect, the components' own fields, then
// the child list. Being static it has no engine_, so the screen box is computed only when an
// engine is current.
json Driver::describe(const SceneObject& n, bool deep) {
    json o;
    o["name"] = n.name();
    o["path"] = n.path();
    o["active"] = n.activeSelf();
    o["activeInHierarchy"] = n.activeInHierarchy();
    o["position"] = vec3(n.position());
    o["localPosition"] = vec3(n.localPosition());
    o["rotation"] = vec3(n.eulerAngles());
    o["scale"] = vec3(n.localScale());
    if (!n.tag().empty()) o["tag"] = n.tag();
    if (n.hasRect()) {
        o["rect"] = {{"size", {round4(n.rectSize().x), round4(n.rectSize().y)}}};
        if (n.hasAnchors())
            o["rect"]["anchors"] = {round4(n.anchorMin().x), round4(n.anchorMin().y), round4(n.anchorMax().x),
                                    round4(n.anchorMax().y)};
        // On a canvas: the rect's box on the screen in pixels, [left, top, right, bottom] (y down).
        bool ui = false;
        // The search starts at the object itself and climbs, so a canvas counts as lying on a
        // canvas too.
        for (const SceneObject* p = &n; p && !ui; p = p->parent())
            ui = p->getComponent<Canvas>() != nullptr;
        if (auto* e = Engine::currentOrNull(); ui && e) {
            Vec2 size = n.rectSize(), piv = n.pivot();
            Mat4 m = n.worldMatrix();
            // Starts inside out, so the first corner replaces all four bounds. All four corners
            // are needed because a rotated rect has its extremes at different ones.
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            for (float fx : {0.0f, 1.0f})
                for (float fy : {0.0f, 1.0f}) {
                    // Corners are measured from the pivot: a 100 x 40 rect with pivot (0.5, 0.5)
                    // has x at -50 and 50, y at -20 and 20, before the world matrix is applied.
                    Vec3 p = m.transformPoint({(fx - piv.x) * size.x, (fy - piv.y) * size.y, 0});
                    // World y grows upwards here and screen y downwards: on a 720 pixel high
                    // screen, y = 700 becomes 20.
                    float sy = float(e->screenHeight()) - p.y;
                    x0 = std::min(x0, p.x);
                    x1 = std::max(x1, p.x);
                    y0 = std::min(y0, sy);
                    y1 = std::max(y1, sy);
                }
            o["rect"]["screen"] = {round4(x0), round4(y0), round4(x1), round4(y1)};
        }
    }
    json comps = json::array();
    for (const auto& c : n.components()) {
        comps.push_back(c->typeName());
        // Components write straight into o, so they can add or replace the fields set above, but
        // not "components" and "children", which are set afterwards. The guard keeps one throwing
        // component from losing the whole description.
        Engine::guard("describe", [&] { c->describe(o); });
    }
    o["components"] = comps;
    json children = json::array();
    for (const auto& c : n.children()) {
        // Deep descends through the whole subtree, so its answer grows with the tree; shallow
        // stops at the names of the direct children.
        if (deep)
            children.push_back(describe(*c, true));
        else
            children.push_back(c->name());
    }
    o["children"] = children;
    return o;
}

// Returns null and fills error on failure; on success error is left as it was. The pointer is not
// owned, and running a frame may destroy the object behind it.
SceneObject* Driver::lookup(const json& cmd, std::string& error) {
    if (!cmd.contains("object") || !cmd["object"].is_string()) {
        error = "missing field \"object\" (a name or a path)";
        return nullptr;
    }
    std::string name = cmd["object"].get<std::string>();
    SceneObject* n = engine_.findByPath(name);
    if (!n) error = "no such object: \"" + name + "\"";
    return n;
}

// Only parsing is handled here. A line that parses to something other than an object is refused in
// handle.
json Driver::handleLine(const std::string& line) {
    std::string error;
    std::optional<json> cmd = JsonReader::parse(line, error);
    if (!cmd) return fail("not a JSON line: " + error);
    return handle(*cmd);
}

// The core commands, in the table the game layers' commands join (Driver::addCommand).
struct DriverCoreCommands {
    // A struct of its own because Driver names it as a friend: the lambdas written inside fill can
    // therefore use the driver's private members.
    static void fill(std::map<std::string, Driver::Command>& t);
};

// Runs while hooks() is still building its static object, so code here must not call hooks()
// directly. The lambdas may, since they run later.
void DriverCoreCommands::fill(std::map<std::string, Driver::Command>& t) {
    // Only sets the flag. The run loop tests it before reading the next line, so the answer to
    // "quit" is still written.
    t["quit"] = [](Driver& d, const json&) -> json {
        d.quit_ = true;
        return ok();
    };
    t["start"] = [](Driver& d, const json& cmd) -> json {
        // value() uses the first scene when the key is absent, but throws when "scene" is not a
        // string; handle turns that into a "command failed" answer.
        std::string scene = cmd.value("scene", d.firstScene_);
        d.engine_.loadScene(scene);
        // loadScene only notes the name. The scene is built at the start of the next frame, so the
        // error text is meaningful only after this call.
        d.runFrames(1);
        if (!d.engine_.sceneLoadError().empty())
            return fail("scene \"" + scene + "\" did not load: " + d.engine_.sceneLoadError());
        if (d.engine_.activeSceneName() != scene) return fail("scene \"" + scene + "\" did not load");
        return ok({{"scene", d.engine_.activeSceneName()}});
    };
    t["load"] = [](Driver& d, const json& cmd) -> json {
        if (!cmd.contains("scene") || !cmd["scene"].is_string()) return fail("missing field \"scene\"");
        if (cmd.contains("level")) {
            if (!cmd["level"].is_string()) return fail("field \"level\" must be a string");
            if (!hooks().levelSelector) return fail("no game is loaded that selects levels");
            // Selected before the load is applied, so the scene's builder and awakes already see
            // the chosen level. The field checks come earlier so that a malformed command changes
            // nothing.
            hooks().levelSelector(cmd["level"].get<std::string>());
        }
        std::string scene = cmd["scene"].get<std::string>();
        d.engine_.loadScene(scene);
        d.runFrames(1);
        if (!d.engine_.sceneLoadError().empty())
            return fail("scene \"" + scene + "\" did not load: " + d.engine_.sceneLoadError());
        return ok({{"scene", d.engine_.activeSceneName()}});
    };
    t["frames"] = [](Driver& d, const json& cmd) -> json {
        // Zero is a valid count: no frame runs and the answer just reports the current time. A
        // fraction or a text depends on jsonNumber giving no value.
        std::optional<int> n = cmd.contains("n") ? jsonNumber<int>(cmd["n"]) : std::nullopt;
        if (!n || *n < 0 || *n > Driver::kMaxFrames)
            return fail("missing field \"n\" (a count of frames, 0 to " + std::to_string(Driver::kMaxFrames) +
                        ")");
        d.runFrames(*n);
        return ok({{"time", Driver::round4(d.engine_.time().time)}});
    };
    t["wait"] = [](Driver& d, const json& cmd) -> json {
        std::optional<double> seconds =
            cmd.contains("seconds") ? jsonNumber<double>(cmd["seconds"]) : std::nullopt;
        // Written as a negated range test so that NaN, for which both comparisons are false, is
        // refused too.
        if (!seconds || !(*seconds >= 0 && *seconds <= Driver::kMaxWaitSeconds))
            return fail("missing field \"seconds\" (0 to " + std::to_string(int(Driver::kMaxWaitSeconds)) +
                        ")");
        // Rounds up to whole frames: 0.02 s is 1.2 frames, so 2 run. The small subtraction stops
        // rounding noise from adding a frame, as when 0.5 s comes out a hair above 30; for 0 s it
        // gives a slightly negative number, which still ends as 0.
        int n = std::max(0, int(std::ceil(*seconds / Driver::kFrame - 1e-6)));
        d.runFrames(n);
        return ok({{"time", Driver::round4(d.engine_.time().time)}});
    };
    t["pointer"] = [](Driver& d, const json& cmd) -> json {
        std::string action = cmd.value("action", "");
        PointerInput::Action a;
        if (action == "down")
            a = PointerInput::Action::Down;
        else if (action == "move")
            a = PointerInput::Action::Move;
        else if (action == "up")
            a = PointerInput::Action::Up;
        else
            return fail("field \"action\" must be \"down\", \"move\" or \"up\"");
        Vec2 screen;
        // "screen" wins when both fields are given. Only "world" needs a camera, so screen points
        // work in a scene without one.
        if (cmd.contains("screen")) {
            auto p = readPoint(cmd["screen"]);
            if (!p) return fail("field \"screen\" must be [x, y]");
            screen = *p;
        } else if (cmd.contains("world")) {
            auto p = readPoint(cmd["world"]);
            if (!p) return fail("field \"world\" must be [x, y]");
            Camera* cam = Camera::main();
            if (!cam) return fail("no camera to place a world point");
            screen = cam->worldToScreen({p->x, p->y, 0});
        } else {
            return fail("missing field \"world\" or \"screen\"");
        }
        // The event waits in the pointer queue until the frame dispatches it, so the receiver is
        // read after the frame.
        d.engine_.pointer().push(a, screen);
        d.runFrames(1);
        auto r = d.engine_.pointer().lastReceiver();
        return ok({{"receiver", r ? json(*r) : json(nullptr)}});
    };
    t["key"] = [](Driver& d, const json& cmd) -> json {
        // The window's keys that reach the game: Esc, the back key.
        std::string key = cmd.contains("key") && cmd["key"].is_string() ? cmd["key"].get<std::string>() : "";
        if (key != "Escape") return fail("field \"key\" must be \"Escape\"");
        // As in the window, a showing ad keeps the key.
        bool taken = SimulatedAd::showing() || d.engine_.pressBack();
        d.runFrames(1);
        return ok({{"taken", taken}, {"quitRequested", d.engine_.quitRequested()}});
    };
    // Plays a whole gesture: a press at the first point, moves spread evenly over the path's
    // length, and a release at the last point, with one frame each. All fields and the camera are
    // checked before the press, so a refused drag leaves no pointer held down.
    t["drag"] = [](Driver& d, const json& cmd) -> json {
        if (!cmd.contains("path") || !cmd["path"].is_array() || cmd["path"].empty() ||
            cmd["path"].size() > Driver::kMaxDragPoints)
            return fail("missing field \"path\" (a list of 1 to " + std::to_string(Driver::kMaxDragPoints) +
                        " [x, y] world points)");
        std::vector<Vec2> pts;
        for (auto& p : cmd["path"]) {
            auto v = readPoint(p);
            if (!v) return fail("every point of \"path\" must be [x, y]");
            pts.push_back(*v);
        }
        double seconds = number(cmd, "seconds", 0.5);
        if (!(seconds >= 0 && seconds <= Driver::kMaxDragSeconds))
            return fail("field \"seconds\" must be 0 to " + std::to_string(int(Driver::kMaxDragSeconds)));
        Camera* cam = Camera::main();
        if (!cam) return fail("no camera to place world points");
        // 0.5 s gives 30 moves. At least one move is made, so even a drag of 0 s reaches its last
        // point before the release.
        int moves = std::max(1, int(std::lround(seconds / Driver::kFrame)));
        // Running length up to each point: for (0,0), (3,0), (3,4) it becomes 0, 3, 7.
        std::vector<float> seg{0};
        for (size_t i = 1; i < pts.size(); ++i)
            seg.push_back(seg.back() + (pts[i] - pts[i - 1]).length());
        // Maps a fraction of the total length to a point, so speed is constant however the points
        // are spaced. With lengths 0, 3, 7 and f = 0.5, d is 3.5, which falls in the second
        // segment at t = 0.125, giving (3, 0.5).
        auto at = [&](float f) {
            if (pts.size() == 1 || seg.back() <= 0) return pts.back();
            float d = f * seg.back();
            // The last segment is taken even if d exceeds its end through rounding; t is then
            // capped at 1.
            for (size_t i = 1; i < pts.size(); ++i)
                if (d <= seg[i] || i + 1 == pts.size()) {
                    float len = seg[i] - seg[i - 1];
                    // Repeated points make a segment of length zero; t = 1 avoids dividing by it.
                    float t = len > 0 ? (d - seg[i - 1]) / len : 1;
                    return pts[i - 1] + (pts[i] - pts[i - 1]) * std::min(1.0f, t);
                }
            return pts.back();
        };
        // Asks for the camera at each step because the frames in between run game code that may
        // move, replace or remove it. Without one the point falls back to a default Vec2.
        auto toScreen = [&](Vec2 w) {
            return Camera::main() ? Camera::main()->worldToScreen({w.x, w.y, 0}) : Vec2{};
        };
        d.engine_.pointer().push(PointerInput::Action::Down, toScreen(pts.front()));
        d.runFrames(1);
        // Kept from the press, as the later move and release events may change the last receiver.
        auto receiver = d.engine_.pointer().lastReceiver();
        for (int i = 1; i <= moves; ++i) {
            d.engine_.pointer().push(PointerInput::Action::Move, toScreen(at(float(i) / float(moves))));
            d.runFrames(1);
        }
        d.engine_.pointer().push(PointerInput::Action::Up, toScreen(pts.back()));
        d.runFrames(1);
        // The count is the moves plus one frame each for press and release: 32 for a drag of 0.5
        // s.
        return ok({{"receiver", receiver ? json(*receiver) : json(nullptr)}, {"frames", moves + 2}});
    };
    // Presses and releases at the middle of an object. The event goes through the normal pointer
    // path, so an object lying on top may receive it instead; the answer's receiver shows which
    // one did.
    t["tap"] = [](Driver& d, const json& cmd) -> json {
        std::string err;
        SceneObject* n = d.lookup(cmd, err);
        if (!n) return fail(err);
        if (!n->activeInHierarchy()) return fail("\"" + n->path() + "\" is not active");
        Vec2 screen;
        auto* hb = n->getComponent<HitBox>();
        bool ui = false;
        for (SceneObject* p = n; p; p = p->parent())
            if (p->getComponent<Canvas>()) ui = true;
        // A rect under a canvas is placed directly in screen pixels; otherwise an active hit box
        // is placed through the camera. An object with neither cannot be tapped.
        if (ui && n->hasRect()) {
            Vec2 size = n->rectSize(), piv = n->pivot();
            // The middle relative to the pivot: a 100 x 40 rect with pivot (0, 0) gives (50, 20),
            // with pivot (0.5, 0.5) it gives (0, 0).
            Vec3 centre = n->transformPoint({(0.5f - piv.x) * size.x, (0.5f - piv.y) * size.y, 0});
            screen = {centre.x, float(d.engine_.screenHeight()) - centre.y};
        } else if (hb && hb->active()) {
            Camera* cam = Camera::main();
            if (!cam) return fail("no camera to place the tap");
            screen = cam->worldToScreen(hb->worldCenter());
        } else {
            return fail("\"" + n->path() + "\" has no hit area");
        }
        // Press and release are dispatched in separate frames, so updates run in between as with a
        // real tap.
        d.engine_.pointer().push(PointerInput::Action::Down, screen);
        d.runFrames(1);
        auto receiver = d.engine_.pointer().lastReceiver();
        d.engine_.pointer().push(PointerInput::Action::Up, screen);
        d.runFrames(1);
        return ok({{"receiver", receiver ? json(*receiver) : json(nullptr)}});
    };
    t["state"] = [](Driver& d, const json&) -> json {
        json s{{"scene", d.engine_.activeSceneName()},
               {"time", Driver::round4(d.engine_.time().time)},
               {"frame", d.engine_.time().frameCount}};
        // Each provider is guarded alone, so one that throws is logged and the others still add
        // their fields. What it wrote before the throw stays in the answer.
        for (auto& p : hooks().state)
            Engine::guard("state", [&] { p(s); });
        return ok(s);
    };
    t["find"] = [](Driver& d, const json& cmd) -> json {
        std::string err;
        SceneObject* n = d.lookup(cmd, err);
        if (!n) return fail(err);
        return ok(Driver::describe(*n, false));
    };
    t["tree"] = [](Driver& d, const json& cmd) -> json {
        // Without "object" the whole scene is described, with objects that outlive scene loads
        // listed apart from the scene's own.
        if (cmd.contains("object")) {
            std::string err;
            SceneObject* n = d.lookup(cmd, err);
            if (!n) return fail(err);
            return ok(Driver::describe(*n, true));
        }
        json roots = json::array(), persistent = json::array();
        for (auto& r : d.engine_.sceneRoots())
            roots.push_back(Driver::describe(*r, true));
        for (auto& r : d.engine_.persistentRoots())
            persistent.push_back(Driver::describe(*r, true));
        return ok({{"scene", d.engine_.activeSceneName()}, {"roots", roots}, {"persistent", persistent}});
    };
    t["prefs.get"] = [](Driver&, const json& cmd) -> json { return driverPrefs(cmd); };
    // Both names share one handler, which gets the full command object and so can tell them apart
    // by its "cmd" field.
    t["prefs.set"] = t["prefs.get"];
    t["log"] = [](Driver&, const json& cmd) -> json {
        // A missing or non-integer "since" counts as 0.
        int64_t since =
            cmd.contains("since") && cmd["since"].is_number_integer() ? cmd["since"].get<int64_t>() : 0;
        json lines = json::array();
        for (auto& l : Log::since(since))
            lines.push_back({{"n", l.n}, {"level", logLevelName(l.level)}, {"text", l.text}});
        return ok({{"lines", lines}, {"last", Log::lastNumber()}});
    };
    t["events"] = [](Driver&, const json&) -> json { return ok({{"events", OutsideEvents::all()}}); };
    t["screenshot"] = [](Driver&, const json& cmd) -> json {
        if (!cmd.contains("path") || !cmd["path"].is_string()) return fail("missing field \"path\"");
        // The hook is set only where something can draw, so a run without a renderer answers an
        // error here instead of calling an empty function.
        if (!hooks().screenshot) return fail("no renderer: screenshots need the drawing backend");
        std::string err = hooks().screenshot(cmd["path"].get<std::string>());
        if (!err.empty()) return fail(err);
        return ok({{"path", cmd["path"]}});
    };
    t["pixel"] = [](Driver&, const json& cmd) -> json {
        if (!cmd.contains("screen")) return fail("missing field \"screen\"");
        auto p = readPoint(cmd["screen"]);
        if (!p) return fail("field \"screen\" must be [x, y]");
        if (!hooks().pixel) return fail("no renderer: pixels need the drawing backend");
        int rgba[4] = {0, 0, 0, 0};
        // Fractions are cut off, so x = 12.9 reads column 12. The limit checked in readPoint keeps
        // the conversion within the range of int.
        std::string err = hooks().pixel(int(p->x), int(p->y), rgba);
        if (!err.empty()) return fail(err);
        return ok({{"rgba", {rgba[0], rgba[1], rgba[2], rgba[3]}}});
    };
}

// The try block covers the checks and the command alike, so wrong field types and exceptions from
// game commands become error answers. Frames run before the throw are not undone.
json Driver::handle(const json& cmd) {
    try {
        if (!cmd.is_object()) return fail("a command is a JSON object");
        if (!cmd.contains("cmd") || !cmd["cmd"].is_string()) return fail("missing field \"cmd\"");
        const std::string c = cmd["cmd"].get<std::string>();
        auto& table = hooks().commands;
        auto it = table.find(c);
        if (it == table.end()) return fail("unknown command \"" + c + "\"");
        json answer = it->second(*this, cmd);
        // A command that returns null or a plain value is answered as {"ok": true}, its value
        // dropped. An "ok" the command set itself is kept, so a game command can report failure.
        if (!answer.is_object()) answer = json::object();
        if (!answer.contains("ok")) answer["ok"] = true;
        return answer;
    } catch (const std::exception& e) {
        return fail(std::string("command failed: ") + e.what());
    }
}

void Driver::run(std::istream& in, std::ostream& out) {
    std::string line;
    while (!quit_ && std::getline(in, line)) {
        // Leading blanks are skipped before the comment test, so an indented "//" line is a
        // comment too. The trailing \r of a Windows line end counts as blank.
        size_t first = line.find_first_not_of(" \t\r");
        if (first == std::string::npos || line.compare(first, 2, "//") == 0) continue;
        // Answers may carry outside text (log lines, file names): bytes that are not UTF-8 are
        // replaced, never fatal.
        out << handleLine(line).dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
        // Flushed after each answer because a caller on a pipe usually waits for it before sending
        // the next command.
        out.flush();
    }
}

} // namespace mk

namespace mk {
namespace {
// A function-local static is built on first use, so game layers may register from any start-up
// code without depending on the order in which files are initialised.
Hooks& hooks() {
    static Hooks h = [] {
        Hooks made;
        DriverCoreCommands::fill(made.commands);
        // The core names are copied before any caller can reach the table, so addCommand can
        // protect exactly these.
        for (auto& [name, fn] : made.commands)
            made.core.insert(name);
        return made;
    }();
    return h;
}
} // namespace
} // namespace mk
