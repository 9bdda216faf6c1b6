#include "app/Autoplay.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>

#include <SDL.h>
#include <SDL_image.h>
#include <nlohmann/json.hpp>

#include "character/CharacterEyes.h"
#include "content/ToolName.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Driver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/sdl/SdlFrame.h"
#include "platform/storage/PrefStore.h"
#include "platform/views/SkeletonView.h"
#include "platform/views/SpriteView.h"
#include "tools/ToolTable.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace mk {
namespace {

// Which points of a step's targets the tool has to pass over.
enum class Points {
    Self,          // the target itself
    Children,      // each child of the target
    Tree,          // each child, then that child's children (zones and the drops on them)
    Grandchildren, // the children of each child (spots made of several points)
};

// How a player works one tool kind: one gesture over the points, optionally a second one stroking
// back and forth on the spot, then a wait for the step to end. When it does not end, the gesture is
// played again over what is left.
struct Gesture {
    Points points = Points::Children;
    bool nozzle = false; // the tool works from its first child (a nozzle), not from its centre
    int wiggle = 3;      // small moves after the last point (some tools finish on the next drag)
    int strokes = 0;     // moves of a second gesture stroking over the last point
    double settle = 1.0; // game seconds to watch for the step's end after a gesture
    // The tool is brought to one target at a time and the game takes over there (it ends the drag,
    // moves the tool onto the target and plays its action): the finger lifts, and the next target is
    // taken once the tool is free again.
    bool onePerPress = false;
};

// How far a finished look may be from its after picture and still match it: the mean channel
// difference of the coarse cells, and the share of cells that differ plainly.
// (A finished look that matches its picture still differs by up to about 4.5 and 3.5% here: the
// stage sits a few pixels apart, sparkles and falling bits come and go.)
constexpr double kLookMean = 6.0;
constexpr double kLookCells = 0.05;

const Gesture kSweep{};
const Gesture kSweepLong{Points::Children, false, 4};
// Item kinds (the chosen item snaps onto its slot) and the approach kinds (onto a target, then the
// kind's action there): the tool's own point over each target.
const Gesture kOnto{Points::Self, false, 2, 0, 2.0, true};
// The same from the tool's first child (HairWarmer's nozzle, the Mask's face).
const Gesture kOntoNozzle{Points::Self, true, 2, 0, 2.0, true};

const ToolTable<Gesture> kGestures("autoplay gestures",
                                   {
                                       {ToolName::Applicator, Gesture{Points::Grandchildren, false, 6}},
                                       {ToolName::AcneRemoval, toolRowNone},
                                       {ToolName::ShampooComb, kSweep},
                                       {ToolName::BeautyCleaningWater, kSweep},
                                       {ToolName::BrushTeeth, Gesture{Points::Children, false, 3, 0, 1.5}},
                                       {ToolName::Blusher, kSweepLong},
                                       {ToolName::Concealer, kSweep},
                                       {ToolName::Dryer, Gesture{Points::Children, true, 3, 0, 1.5}},
                                       {ToolName::Eyes, kOnto},
                                       {ToolName::EyesDrop, kOnto},
                                       {ToolName::EyebrowPencil, kSweepLong},
                                       {ToolName::EyesPencilLine, kSweepLong},
                                       {ToolName::Ear, kOnto},
                                       {ToolName::Hair, kOnto},
                                       {ToolName::HairWarmer, kOntoNozzle},
                                       {ToolName::Lips, kOnto},
                                       {ToolName::Lipstick, kSweepLong},
                                       {ToolName::Mascara, kSweepLong},
                                       {ToolName::Mirror, kSweep},
                                       {ToolName::Nose, kOnto},
                                       {ToolName::Shampoo, kSweep},
                                       {ToolName::Shower, Gesture{Points::Tree, true, 3, 0, 4.0}},
                                       {ToolName::Pencil, kSweepLong},
                                       {ToolName::Scissors, Gesture{Points::Self, false, 0, 0, 7.0}},
                                       {ToolName::ShavingCream, kSweep},
                                       {ToolName::Shave, kSweep},
                                       {ToolName::SkinBrush, Gesture{Points::Self, false, 0, 90}},
                                       {ToolName::Skin, Gesture{Points::Children, false, 4, 0, 2.0}},
                                       {ToolName::Toothpaste, toolRowNone},
                                       {ToolName::Tweezers, kOnto},
                                       {ToolName::WaterMagic, kOnto},
                                       {ToolName::Brush2, kSweepLong},
                                       {ToolName::Needle, kOnto},
                                       {ToolName::Mask, kOntoNozzle},
                                       {ToolName::AmuletPaper, toolRowNone},
                                       {ToolName::JossStick, kOnto},
                                       {ToolName::Hat, kOnto},
                                       {ToolName::Brooch, kOnto},
                                       {ToolName::Brush3, kOnto},
                                       {ToolName::Hook, kOnto},
                                       {ToolName::Racket, kOnto},
                                       {ToolName::Scissors2, kSweep},
                                       {ToolName::Knife, kOnto},
                                       {ToolName::Syringe, kOnto},
                                       {ToolName::Scissors3, Gesture{Points::Children, false, 3, 0, 2.0}},
                                       {ToolName::Syringe2, kOnto},
                                   });

Vec3 vecOf(const json& j) {
    if (!j.is_array() || j.size() < 2) return {};
    return {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : 0.0f};
}

// Why a level could not be finished.
struct Stuck : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The player: sees through the driver's `state` and `find`, acts through `pointer` and `tap`.
class Player {
  public:
    Player(Engine& engine, Driver& driver) : engine_(engine), driver_(driver) {}

    json cmd(const json& c) {
        json a = driver_.handle(c);
        if (!a.value("ok", false))
            throw Stuck("driver command " + c.dump() + " failed: " + a.value("error", std::string("?")));
        return a;
    }
    json state() { return cmd({{"cmd", "state"}}); }
    std::optional<json> find(const std::string& path) {
        json a = driver_.handle({{"cmd", "find"}, {"object", path}});
        if (!a.value("ok", false)) return std::nullopt;
        return a;
    }
    void frames(int n) { cmd({{"cmd", "frames"}, {"n", n}}); }
    double time() const { return engine_.time().time; }

    // The world position of the point the tool works from.
    std::optional<Vec3> probe(bool nozzle) {
        auto tool = find("Tool");
        if (!tool) return std::nullopt;
        if (nozzle && !(*tool)["children"].empty()) {
            if (auto n = find((*tool)["path"].get<std::string>() + "/" +
                              (*tool)["children"][0].get<std::string>()))
                return vecOf((*n)["position"]);
        }
        return vecOf((*tool)["position"]);
    }

    json pointer(const char* action, Vec3 at) {
        return cmd({{"cmd", "pointer"}, {"action", action}, {"world", {at.x, at.y}}});
    }

    // Presses the tool where it can be taken: its hit area's centre, or another spot of it when
    // something drawn over the tool (a button) takes the press; such a press is dragged off and
    // let go, so that nothing is clicked.
    bool press() {
        auto tool = find("Tool");
        if (!tool || !tool->contains("hitBox")) return false;
        const std::string path = (*tool)["path"].get<std::string>();
        const Vec3 pos = vecOf((*tool)["position"]), scale = vecOf((*tool)["scale"]);
        const Vec3 off = vecOf((*tool)["hitBox"]["offset"]), size = vecOf((*tool)["hitBox"]["size"]);
        const float a = vecOf((*tool)["rotation"]).z * 3.14159265f / 180.0f;
        static constexpr float kSpots[][2] = {{0, 0},        {0, 0.3f},     {0, -0.3f},
                                              {0.3f, 0},     {-0.3f, 0},    {0.3f, 0.3f},
                                              {-0.3f, 0.3f}, {0.3f, -0.3f}, {-0.3f, -0.3f}};
        for (const auto& f : kSpots) {
            const float x = (off.x + f[0] * size.x) * scale.x, y = (off.y + f[1] * size.y) * scale.y;
            finger_ = pos + Vec3{x * std::cos(a) - y * std::sin(a), x * std::sin(a) + y * std::cos(a), 0};
            json r = pointer("down", finger_);
            const std::string receiver = r["receiver"].is_string() ? r["receiver"].get<std::string>() : "";
            if (receiver == path || receiver.rfind(path + "/", 0) == 0) return true;
            for (int i = 1; i <= 4; ++i)
                pointer("move", finger_ + Vec3{0, -0.6f * float(i), 0});
            pointer("up", finger_ + Vec3{0, -2.4f, 0});
        }
        return false;
    }
    void release() { pointer("up", finger_); }

    // Taps an interface element on a spot of it that nothing else covers (a control drawn over one
    // corner of a button takes presses there). A press that lands elsewhere is dragged off before it
    // is let go, so that nothing else is clicked. False when no spot of it takes the press.
    bool tapUi(const std::string& path) {
        auto n = find(path);
        if (!n || !n->value("activeInHierarchy", false)) return false;
        if (!n->contains("rect")) return cmd({{"cmd", "tap"}, {"object", path}})["receiver"] == path;
        const json& r = (*n)["rect"]["screen"];
        const float x0 = r[0].get<float>(), y0 = r[1].get<float>(), x1 = r[2].get<float>(),
                    y1 = r[3].get<float>();
        static constexpr float kSpots[][2] = {{0.5f, 0.5f},   {0.5f, 0.25f},  {0.75f, 0.25f}, {0.75f, 0.5f},
                                              {0.5f, 0.75f},  {0.25f, 0.25f}, {0.75f, 0.75f}, {0.9f, 0.1f},
                                              {0.5f, 0.1f},   {0.1f, 0.1f},   {0.9f, 0.5f},   {0.9f, 0.9f},
                                              {0.25f, 0.75f}, {0.1f, 0.9f}};
        for (const auto& f : kSpots) {
            const json at = {x0 + f[0] * (x1 - x0), y0 + f[1] * (y1 - y0)};
            json a = cmd({{"cmd", "pointer"}, {"action", "down"}, {"screen", at}});
            const std::string got = a["receiver"].is_string() ? a["receiver"].get<std::string>() : "";
            if (got == path || got.rfind(path + "/", 0) == 0) {
                cmd({{"cmd", "pointer"}, {"action", "up"}, {"screen", at}});
                return true;
            }
            const json away = {at[0].get<float>(), at[1].get<float>() + 400.0f};
            cmd({{"cmd", "pointer"}, {"action", "move"}, {"screen", away}});
            cmd({{"cmd", "pointer"}, {"action", "up"}, {"screen", away}});
        }
        return false;
    }
    void wiggle(int n) {
        for (int i = 0; i < n; ++i) {
            finger_ = finger_ + Vec3{i % 2 ? 0.05f : -0.05f, 0, 0};
            pointer("move", finger_);
        }
    }
    // One move of the finger; false once the game has ended the drag (the tool no longer follows).
    bool move(Vec3 at) {
        finger_ = at;
        return !pointer("move", at)["receiver"].is_null();
    }
    // Moves the finger until the tool's working point is over the point at `path` (re-read on each
    // pass: points may fall or move). False when the game ended the drag on the way.
    bool probeTo(const std::string& path, bool nozzle) {
        for (int pass = 0; pass < 3; ++pass) {
            auto point = find(path);
            auto p = probe(nozzle);
            if (!point || !p) return true;
            const Vec3 target = vecOf((*point)["position"]);
            if (pass > 0 && (target - *p).length() <= 0.02f) return true;
            const Vec3 from = finger_, to = finger_ + (target - *p);
            constexpr int steps = 8;
            for (int i = 1; i <= steps; ++i)
                if (!move(from + (to - from) * (float(i) / float(steps)))) return false;
        }
        return true;
    }
    void stroke(int moves) {
        for (int i = 0; i < moves; ++i) {
            finger_ = finger_ + Vec3{(i / 6) % 2 ? 0.04f : -0.04f, 0, 0};
            pointer("move", finger_);
        }
    }

    std::vector<std::string> childrenOf(const std::string& path) {
        std::vector<std::string> out;
        if (auto n = find(path))
            for (const auto& c : (*n)["children"])
                out.push_back(path + "/" + c.get<std::string>());
        return out;
    }
    std::vector<std::string> pointsOf(const std::vector<std::string>& targets, Points mode) {
        std::vector<std::string> out;
        for (const auto& t : targets) {
            switch (mode) {
            case Points::Self:
                out.push_back(t);
                break;
            case Points::Children:
                for (auto& c : childrenOf(t))
                    out.push_back(c);
                break;
            case Points::Tree:
                for (auto& c : childrenOf(t)) {
                    out.push_back(c);
                    for (auto& g : childrenOf(c))
                        out.push_back(g);
                }
                break;
            case Points::Grandchildren:
                for (auto& c : childrenOf(t))
                    for (auto& g : childrenOf(c))
                        out.push_back(g);
                break;
            }
        }
        return out;
    }

    void play(const Gesture& g, const std::vector<std::string>& targets) {
        auto points = pointsOf(targets, g.points);
        if (g.onePerPress) {
            // The first target still there.
            auto there = std::find_if(points.begin(), points.end(), [&](const auto& p) { return find(p); });
            if (there == points.end()) return;
            points = {*there};
        }
        if (!press()) return;
        wiggle(1);
        bool following = true;
        for (const auto& p : points)
            if (!(following = probeTo(p, g.nozzle))) break;
        if (following) wiggle(g.wiggle);
        release();
        if (g.strokes > 0 && press()) {
            stroke(g.strokes);
            release();
        }
    }

  private:
    Engine& engine_;
    Driver& driver_;
    Vec3 finger_{};
};

std::string hex(uint64_t h) {
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

std::string stepName(const json& s) {
    if (!s.contains("level")) return "?";
    return std::to_string(s["level"].value("stage", 0)) + "_" + std::to_string(s["level"].value("step", 0));
}

bool flag(const json& s, std::initializer_list<const char*> path) {
    const json* j = &s;
    for (const char* k : path) {
        if (!j->is_object() || !j->contains(k)) return false;
        j = &(*j)[k];
    }
    return j->is_boolean() && j->get<bool>();
}

bool hasHudEndScreen(const json& s) {
    return s.contains("hud") && s["hud"]["layers"].contains("endGame") &&
           !s["hud"]["layers"]["endGame"].is_null();
}

bool levelEnded(const json& s) {
    if (hasHudEndScreen(s)) return flag(s, {"hud", "layers", "endGame"});
    // A scene without the end screen: the tool goes away when the level ends.
    return s.contains("level") && s.contains("tool") && !flag(s, {"tool", "active"});
}

std::vector<const SceneObject*> rootsOf(const Engine& e) {
    std::vector<const SceneObject*> roots;
    for (const auto& r : e.sceneRoots())
        roots.push_back(r.get());
    for (const auto& r : e.persistentRoots())
        roots.push_back(r.get());
    return roots;
}

struct LevelResult {
    bool finished = false;
    int steps = 0;
    double gameSeconds = 0, wallSeconds = 0;
    uint64_t hash = 0;
    std::string failure;
    std::string look; // how the finished look compares with the gallery's after picture
    bool lookDiffers = false;
};

// A PNG file as an RGBA picture; empty when it cannot be read.
Picture readPicture(const fs::path& file) {
    Picture p;
    SDL_Surface* raw = IMG_Load(file.string().c_str());
    if (!raw) return p;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return p;
    p.width = s->w;
    p.height = s->h;
    p.rgba.resize(size_t(s->w) * size_t(s->h) * 4);
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(&p.rgba[size_t(y) * size_t(s->w) * 4],
                    static_cast<const uint8_t*>(s->pixels) + y * s->pitch, size_t(s->w) * 4);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return p;
}

class Autoplayer {
  public:
    Autoplayer(Engine& e, Driver& d, const AutoplayOptions& o, fs::path data)
        : engine_(e), player_(e, d), opts_(o), data_(std::move(data)) {}

    std::vector<std::string> galleryLevels() {
        PrefStore::setCurrent(
            std::make_unique<PrefStore>((data_ / "gallery" / PrefStore::kFileName).string()));
        launchToMenu();
        json s = player_.state();
        std::vector<std::string> out;
        if (s.contains("gameManager"))
            for (const auto& n : s["gameManager"]["listLevelName"])
                out.push_back(n.get<std::string>());
        return out;
    }

    LevelResult play(const std::string& level) {
        LevelResult r;
        const auto wall0 = std::chrono::steady_clock::now();
        // Every level from a fresh data folder: nothing saved from another level carries over.
        PrefStore::setCurrent(std::make_unique<PrefStore>((data_ / level / PrefStore::kFileName).string()));
        double t0 = player_.time();
        json s;
        try {
            enterFromGallery(level);
            t0 = player_.time();
            s = player_.state();
            if (!s.contains("level")) throw Stuck("the game scene has no level");
            std::string step = stepName(s);
            double stepStart = player_.time();
            bool readySeen = false; // the tool could be taken at some moment of this step
            while (true) {
                s = player_.state();
                if (levelEnded(s)) break;
                if (stepName(s) != step) {
                    ++r.steps;
                    shot(level + "_" + step);
                    step = stepName(s);
                    stepStart = player_.time();
                    readySeen = false;
                }
                if (player_.time() - stepStart > opts_.stepBudgetSeconds)
                    throw Stuck("step not finished within " + std::to_string(int(opts_.stepBudgetSeconds)) +
                                " s of game time" +
                                (readySeen
                                     ? std::string()
                                     : std::string(" (the tool never became ready to take: it was away, "
                                                   "travelling or its hit area was off)")));
                if (flag(s, {"ad", "showing"})) {
                    waitOutAd();
                    continue;
                }
                if (flag(s, {"hud", "layers", "nextStage"})) {
                    closeNextStage();
                    continue;
                }
                if (chooseItem()) continue;
                if (!toolReady(s)) {
                    player_.frames(6);
                    continue;
                }
                readySeen = true;
                const std::string kind = s["tool"].value("toolName", std::string());
                const auto name = toolNameFromString(kind);
                const Gesture* g = name ? kGestures.find(*name) : nullptr;
                if (!g) throw Stuck("tool kind " + kind + " is not supported by autoplay yet");
                if (g->onePerPress && !s["tool"]["currentTarget"].is_null()) {
                    // The tool is still busy with its last target.
                    player_.frames(6);
                    continue;
                }
                std::vector<std::string> targets;
                for (const auto& t : s["level"]["listTarget"])
                    if (t.is_string()) targets.push_back(t.get<std::string>());
                player_.play(*g, targets);
                // Watch for the step's end before trying again.
                for (double w = 0; w < g->settle; w += 0.1) {
                    json now = player_.state();
                    if (levelEnded(now) || stepName(now) != step) break;
                    player_.frames(6);
                }
            }
            ++r.steps;
            shot(level + "_" + step);
            r.gameSeconds = player_.time() - t0;
            // The character as the last step left it, before the end screen shrinks it into its frame.
            SceneObject* character = characterNode();
            const Vec3 endPos = character ? character->localPosition() : Vec3{};
            const Vec3 endScale = character ? character->localScale() : Vec3{1, 1, 1};
            finishScreen(s);
            if (opts_.afterPictures) compareWithAfterPicture(level, endPos, endScale, r);
            const std::vector<std::string> played = characterLines();
            r.hash = visibleTreeHash(rootsOf(engine_));
            tapNext();
            if (opts_.replayCheck) replay(level, played);
            r.finished = true;
        } catch (const std::exception& e) {
            r.gameSeconds = player_.time() - t0;
            json last = s.is_object() ? s : json::object();
            std::ostringstream m;
            m << "stage " << last.value("level", json::object()).value("stage", 0) << ", step "
              << last.value("level", json::object()).value("step", 0) << ", tool "
              << last.value("tool", json::object()).value("toolName", std::string("(none)")) << ": "
              << e.what() << "\n  last state: "
              << json{{"level", last.value("level", json())}, {"tool", last.value("tool", json())}}.dump();
            const fs::path pic = stuckPicture(level);
            json a = driverShot(pic);
            m << "\n  screenshot: "
              << (a.value("ok", false) ? pic.string() : a.value("error", std::string("?")));
            r.failure = m.str();
        }
        r.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        return r;
    }

  private:
    // Entering the finished level again from the gallery: the game replays every step's end state
    // at once and shows the end screen; what can be seen then must be what the play left.
    void replay(const std::string& level, const std::vector<std::string>& played) {
        enterFromGallery(level);
        json s = player_.state();
        for (double t0 = player_.time(); !levelEnded(s) && player_.time() - t0 < 30;) {
            player_.frames(6);
            s = player_.state();
        }
        if (!levelEnded(s)) throw Stuck("replay: the finished level did not open on its end screen");
        finishScreen(s);
        const std::vector<std::string> again = characterLines();
        if (again == played) return;
        std::vector<std::string> onlyPlayed, onlyReplayed;
        std::set_difference(played.begin(), played.end(), again.begin(), again.end(),
                            std::back_inserter(onlyPlayed));
        std::set_difference(again.begin(), again.end(), played.begin(), played.end(),
                            std::back_inserter(onlyReplayed));
        auto list = [](const std::vector<std::string>& v) {
            std::string out;
            for (size_t i = 0; i < v.size() && i < 6; ++i)
                out += "\n      " + v[i];
            if (v.size() > 6) out += "\n      (" + std::to_string(v.size() - 6) + " more)";
            return v.empty() ? std::string(" none") : out;
        };
        throw Stuck("replay: the finished character entered again looks different from its play\n    only in "
                    "the play:" +
                    list(onlyPlayed) + "\n    only in the replay:" + list(onlyReplayed));
    }
    // The finished look against the gallery's after picture, both taken the same way (the character
    // alone, see PortraitFrame).
    void compareWithAfterPicture(const std::string& level, Vec3 endPos, Vec3 endScale, LevelResult& r) {
        const fs::path after = engine_.resources().root() / "CharacterImages" / (level + "_After.png");
        std::error_code ec;
        if (!fs::exists(after, ec)) {
            r.look = "no after picture " + after.string();
            return;
        }
        const fs::path mine =
            (opts_.screenshots.empty() ? data_ : fs::path(opts_.screenshots)) / (level + "_finished.png");
        {
            // The picture is the character alone on the whole stage: the end screen's framing (the
            // camera where the last step left it, the character shrunk into the stage frame) is put
            // back for it, as are the interface and the frame (see PortraitFrame).
            PortraitFrame frame(engine_);
            Camera* cam = Camera::main();
            SceneObject* character = characterNode();
            const Vec3 camPos = cam ? cam->node()->localPosition() : Vec3{};
            const float camSize = cam ? cam->orthographicSize : 5;
            const Vec3 pos = character ? character->localPosition() : Vec3{};
            const Vec3 scale = character ? character->localScale() : Vec3{1, 1, 1};
            if (cam) {
                cam->node()->setLocalPosition({0, 0, camPos.z});
                cam->orthographicSize = 5;
            }
            if (character) {
                character->setLocalPosition(endPos);
                character->setLocalScale(endScale);
            }
            driverShot(mine);
            if (cam) {
                cam->node()->setLocalPosition(camPos);
                cam->orthographicSize = camSize;
            }
            if (character) {
                character->setLocalPosition(pos);
                character->setLocalScale(scale);
            }
        }
        const Picture a = readPicture(mine), b = readPicture(after);
        if (a.rgba.empty() || b.rgba.empty()) {
            r.look = "cannot read " + (a.rgba.empty() ? mine : after).string();
            r.lookDiffers = true;
            return;
        }
        const LookDifference d = compareLooks(a, b);
        r.lookDiffers = d.mean > kLookMean || d.differing > kLookCells;
        char text[200];
        std::snprintf(text, sizeof text,
                      "%s the after picture (mean difference %.1f of 255, %.1f%% of cells differ)",
                      r.lookDiffers ? "DIFFERS from" : "matches", d.mean, d.differing * 100);
        r.look = text;
        if (r.lookDiffers) r.look += "; finished look: " + mine.string();
    }
    SceneObject* characterNode() {
        SceneObject* holder = engine_.find("CharacterHolder");
        return holder && holder->childCount() > 0 ? holder->child(0) : nullptr;
    }
    // The finished look: what the character shows (the effects that come and go around it, such as
    // cut hair falling or bubbles rising, are no part of it).
    std::vector<std::string> characterLines() {
        // Places in the character's own units: the framing of a step (zoom) scales and moves it.
        SceneObject* holder = engine_.find("CharacterHolder");
        SceneObject* character = holder && holder->childCount() > 0 ? holder->child(0) : holder;
        return visibleTreeLines({holder}, character);
    }
    // A fresh launch: the splash screen, then the menu (an ad on the way is watched and closed).
    void launchToMenu() {
        player_.cmd({{"cmd", "start"}, {"scene", "Splash"}});
        for (int i = 0; i < 120; ++i) {
            json s = player_.state();
            if (flag(s, {"ad", "showing"})) waitOutAd();
            if (s.value("scene", std::string()) == "MenuScene" && s.contains("gameManager")) break;
            player_.frames(10);
        }
        player_.frames(30);
    }
    // From the menu as a player: the gallery button, the level's card scrolled into view, a tap on it.
    void enterFromGallery(const std::string& level) {
        launchToMenu();
        const std::string list = "Canvas/CharacterCanvas/GalleryPanel/Scroll/List";
        if (!player_.find("Canvas/MenuCanvas/GalleryBtn")) {
            // An asset folder without the menu's gallery (a test fixture): the level is opened the
            // way the gallery opens it.
            player_.cmd({{"cmd", "load"}, {"scene", "GameScene"}, {"level", level}});
            return;
        }
        if (!player_.tapUi("Canvas/MenuCanvas/GalleryBtn"))
            throw Stuck("the menu's gallery button takes no tap");
        player_.frames(40);
        std::string card;
        if (auto l = player_.find(list))
            for (const auto& c : (*l)["children"]) {
                auto b = player_.find(list + "/" + c.get<std::string>());
                if (b && b->contains("menuBtn") &&
                    (*b)["menuBtn"].value("levelName", std::string()) == level) {
                    card = (*b)["path"].get<std::string>();
                    break;
                }
            }
        if (card.empty()) throw Stuck("the gallery shows no card for the level");
        for (int i = 0; i < 12; ++i) {
            auto view = player_.find("Canvas/CharacterCanvas/GalleryPanel/Scroll");
            auto b = player_.find(card);
            if (!view || !b) break;
            const json &v = (*view)["rect"]["screen"], &r = (*b)["rect"]["screen"];
            const float top = v[1].get<float>() + 20, bottom = v[3].get<float>() - 20;
            const float cy = 0.5f * (r[1].get<float>() + r[3].get<float>());
            if (cy > top && cy < bottom && r[1].get<float>() >= v[1].get<float>() - 1 &&
                r[3].get<float>() <= v[3].get<float>() + 1)
                break;
            // Drag the list by the card's distance from the middle, at most most of a screen, and hold
            // still before letting go so that it does not fling on.
            const float mid = 0.5f * (top + bottom);
            const float x = 0.5f * (v[0].get<float>() + v[2].get<float>());
            const float d = std::clamp(cy - mid, -(bottom - top) * 0.4f, (bottom - top) * 0.4f);
            const float from = mid + d * 0.5f;
            player_.cmd({{"cmd", "pointer"}, {"action", "down"}, {"screen", {x, from}}});
            for (int k = 1; k <= 10; ++k)
                player_.cmd(
                    {{"cmd", "pointer"}, {"action", "move"}, {"screen", {x, from - d * float(k) / 10.0f}}});
            player_.frames(10);
            player_.cmd({{"cmd", "pointer"}, {"action", "up"}, {"screen", {x, from - d}}});
            player_.frames(40);
        }
        if (!player_.tapUi(card)) throw Stuck("the level's gallery card takes no tap");
        for (int i = 0; i < 120; ++i) {
            json s = player_.state();
            if (s.value("scene", std::string()) == "GameScene" && s.contains("level") && s.contains("tool"))
                break;
            if (flag(s, {"ad", "showing"})) waitOutAd();
            player_.frames(5);
        }
        json s = player_.state();
        if (!s.contains("level") || s["level"].value("name", std::string()) != level)
            throw Stuck("tapping the gallery card did not open the level");
    }
    bool toolReady(const json& s) {
        return s.contains("tool") && flag(s, {"tool", "active"}) && !flag(s, {"tool", "travelling"}) &&
               flag(s, {"tool", "box", "enabled"});
    }
    // A full-screen ad: watched to its end, then closed (the driver has no pointer route to the ad
    // layer's close button, which only the window draws and hit-tests).
    void waitOutAd() {
        json s = player_.state();
        const double left = s["ad"].value("secondsLeft", 0.0);
        player_.cmd({{"cmd", "wait"}, {"seconds", std::min(60.0, left + 0.1)}});
        if (flag(player_.state(), {"ad", "showing"})) player_.cmd({{"cmd", "ads.close"}});
        player_.frames(2);
    }
    // The next stage's announcement: its play button once it has come in.
    void closeNextStage() {
        player_.frames(45);
        auto layer = player_.find("NextStage");
        if (!layer || (*layer)["children"].empty()) return;
        const std::string panel =
            (*layer)["path"].get<std::string>() + "/" + (*layer)["children"][0].get<std::string>();
        if (auto p = player_.find(panel))
            for (const auto& c : (*p)["children"])
                if (c.get<std::string>().find("Play") != std::string::npos) {
                    player_.tapUi(panel + "/" + c.get<std::string>());
                    break;
                }
        player_.frames(40);
        if (flag(player_.state(), {"ad", "showing"})) waitOutAd();
    }
    // An open item panel: taps the item to use (the free one the level starts with, or with
    // `adItems` the first one behind a rewarded video, watched to its end). True when it acted.
    bool chooseItem() {
        auto panel = player_.find("SelectionPanel");
        if (!panel || !panel->value("activeInHierarchy", false) || !panel->contains("panel") ||
            !(*panel)["panel"].value("open", false))
            return false;
        const json& items = (*panel)["panel"]["items"];
        int want = -1;
        for (const auto& it : items) {
            if (!it.is_array() || it.size() < 2) continue;
            const int id = it[0].get<int>();
            const bool locked = it[1] == "ad";
            if (opts_.adItems ? locked : id == 0) {
                want = id;
                break;
            }
        }
        if (want < 0 && !items.empty() && items[0].is_array()) want = items[0][0].get<int>();
        if (want < 0) return false;
        const std::string path = (*panel)["path"].get<std::string>();
        std::optional<json> button;
        for (const auto& c : (*panel)["children"]) {
            button = player_.find(path + "/" + c.get<std::string>() + "/Item_" + std::to_string(want));
            if (button) break;
        }
        if (!button) return false;
        if (button->contains("item") && (*button)["item"].value("isSelected", false)) {
            player_.frames(6); // its video or its effect is under way
            return true;
        }
        if (!player_.tapUi((*button)["path"].get<std::string>()))
            throw Stuck("the item button " + (*button)["path"].get<std::string>() +
                        " is covered everywhere: no press reaches it");
        player_.frames(6);
        if (flag(player_.state(), {"ad", "showing"})) waitOutAd();
        return true;
    }
    // Lets the end screen settle: its buttons come after the finished picture is shown.
    void finishScreen(const json& s) {
        const bool hud = hasHudEndScreen(s);
        for (int i = 0; i < 100; ++i) {
            json now = player_.state();
            if (hud && flag(now, {"hud", "buttons", "next"})) return;
            player_.frames(6);
            if (!hud && i >= 25) return;
        }
    }
    void tapNext() {
        json s = player_.state();
        if (!flag(s, {"hud", "buttons", "next"})) return;
        if (auto b = player_.find("EndGameCanvas/Buttons/NextBtn")) {
            player_.tapUi((*b)["path"].get<std::string>());
            player_.frames(30);
            if (flag(player_.state(), {"ad", "showing"})) waitOutAd();
        }
    }
    json driverShot(const fs::path& file) {
        std::error_code ec;
        fs::create_directories(file.parent_path(), ec);
        return player_.cmd({{"cmd", "screenshot"}, {"path", file.string()}});
    }
    void shot(const std::string& name) {
        if (opts_.screenshots.empty()) return;
        driverShot(fs::path(opts_.screenshots) / (name + ".png"));
    }
    fs::path stuckPicture(const std::string& level) const {
        return (opts_.screenshots.empty() ? data_ : fs::path(opts_.screenshots)) / (level + "_stuck.png");
    }

    Engine& engine_;
    Player player_;
    const AutoplayOptions& opts_;
    fs::path data_;
};

void hashBytes(uint64_t& h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
}

// One line per node that draws something (a shown sprite that is not fully transparent, a shown
// skeleton): its path, what it shows and where. Helper nodes that draw nothing (points, zones, empty
// slots, the camera) are left out: a play destroys such points as it goes, while entering a finished
// level applies each step's end state and leaves them be, and neither can be seen.
void linesOf(const SceneObject& n, const std::string& parent, const Mat4* frame,
             std::vector<std::string>& out) {
    if (n.isDestroyPending() || !n.activeSelf()) return;
    const std::string path = parent.empty() ? n.name() : parent + "/" + n.name();
    std::string look;
    if (auto* s = n.getComponent<SpriteView>(); s && s->visible() && s->hasSprite() && s->alpha() > 0.01f)
        look += " sprite " + s->spriteName() + " a" + std::to_string(std::lround(s->alpha() * 10));
    if (auto* k = n.getComponent<SkeletonView>(); k && k->enabled() && k->visible && k->data())
        look += " skeleton " + k->dataName();
    if (!look.empty()) {
        // A pupil that follows the tool (and wanders at rest) is placed by its eye centre: where it
        // looks at a given moment is no part of the look.
        const SceneObject* placed = n.getComponent<CharacterEyes>() && n.parent() ? n.parent() : &n;
        const Vec3 p = frame ? frame->transformPoint(placed->position()) : placed->position();
        for (float c : {p.x, p.y, p.z}) {
            const long long r = std::llround(double(c) * 100.0);
            look += " " + std::to_string(r == 0 ? 0 : r);
        }
        // The node's own name cannot be seen (an item's copy takes the place of the node it
        // replaces under another name): the line names its parent.
        out.push_back(parent + look);
    }
    for (const auto& c : n.children())
        linesOf(*c, path, frame, out);
}

} // namespace

LookDifference compareLooks(const Picture& a, const Picture& b, int cell, int cellTolerance) {
    LookDifference d;
    if (a.width <= 0 || a.height <= 0 || b.width <= 0 || b.height <= 0 || cell <= 0) {
        d.mean = 255;
        d.differing = 1;
        return d;
    }
    // The mean colour of the cell at fractions [fx0, fx1) x [fy0, fy1) of a picture.
    auto meanOf = [](const Picture& p, double fx0, double fx1, double fy0, double fy1, double out[3]) {
        const int x0 = int(fx0 * p.width), x1 = std::max(x0 + 1, int(fx1 * p.width));
        const int y0 = int(fy0 * p.height), y1 = std::max(y0 + 1, int(fy1 * p.height));
        double sum[3] = {0, 0, 0};
        int n = 0;
        for (int y = y0; y < y1 && y < p.height; ++y)
            for (int x = x0; x < x1 && x < p.width; ++x) {
                const uint8_t* px = &p.rgba[(size_t(y) * size_t(p.width) + size_t(x)) * 4];
                for (int c = 0; c < 3; ++c)
                    sum[c] += px[c];
                ++n;
            }
        for (int c = 0; c < 3; ++c)
            out[c] = n ? sum[c] / n : 0;
    };
    const int cols = std::max(1, a.width / cell), rows = std::max(1, a.height / cell);
    double total = 0;
    int differing = 0;
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < cols; ++i) {
            double ca[3], cb[3];
            const double fx0 = double(i) / cols, fx1 = double(i + 1) / cols;
            const double fy0 = double(j) / rows, fy1 = double(j + 1) / rows;
            meanOf(a, fx0, fx1, fy0, fy1, ca);
            meanOf(b, fx0, fx1, fy0, fy1, cb);
            double worst = 0;
            for (int c = 0; c < 3; ++c) {
                const double e = std::abs(ca[c] - cb[c]);
                total += e;
                worst = std::max(worst, e);
            }
            if (worst > cellTolerance) ++differing;
        }
    d.mean = total / (3.0 * cols * rows);
    d.differing = double(differing) / (double(cols) * rows);
    return d;
}

std::vector<std::string> visibleTreeLines(const std::vector<const SceneObject*>& roots,
                                          const SceneObject* frame) {
    std::vector<std::string> out;
    const Mat4 toFrame = frame ? frame->worldMatrix().inverse() : Mat4{};
    for (const SceneObject* r : roots)
        if (r) linesOf(*r, std::string(), frame ? &toFrame : nullptr, out);
    // Sorted: where a node sits among its siblings cannot be seen (draw order is the sorting order).
    std::sort(out.begin(), out.end());
    return out;
}

uint64_t visibleTreeHash(const std::vector<const SceneObject*>& roots) {
    uint64_t h = 14695981039346656037ull;
    for (const std::string& line : visibleTreeLines(roots)) {
        hashBytes(h, line.data(), line.size());
        hashBytes(h, "\0", 1);
    }
    return h;
}

int runAutoplay(const AutoplayOptions& o, std::ostream& out, std::ostream& err, AutoplayTotals* totals) {
    // A fresh data folder: a new or empty one given, or a temporary one (kept when a level got stuck,
    // for its picture).
    fs::path data;
    bool temporary = o.launch.dataDir.empty();
    std::error_code ec;
    if (temporary) {
        std::string tmpl = (fs::temp_directory_path() / "makeover-autoplay-XXXXXX").string();
        if (!::mkdtemp(tmpl.data())) {
            err << "autoplay: cannot make a temporary data folder\n";
            return 2;
        }
        data = tmpl;
    } else {
        data = o.launch.dataDir;
        if (fs::exists(data, ec) && !fs::is_empty(data, ec)) {
            err << "autoplay: the data folder " << data << " is not empty (it must be new or empty)\n";
            return 2;
        }
    }
    LaunchOptions l = o.launch;
    l.dataDir = data.string();
    l.settings = (data / "settings.json").string(); // none: the built-in settings
    if (l.size.empty()) l.size = "540x960";
    Engine engine;
    fs::path dataDir;
    if (!prepareLaunch(l, engine, dataDir)) return 2;
    SdlFrame::installDriverHooks(engine);
    int status = 0;
    {
        Driver driver(engine, "MenuScene");
        Autoplayer bot(engine, driver, o, data);
        const std::vector<std::string> gallery = bot.galleryLevels();
        std::vector<std::string> levels;
        for (const auto& name : o.levels) {
            if (std::find(gallery.begin(), gallery.end(), name) != gallery.end()) {
                levels.push_back(name);
                continue;
            }
            err << "autoplay: no level \"" << name << "\" in the gallery\n";
            status = 1;
        }
        if (o.levels.empty()) levels = gallery;
        if (levels.empty() && o.levels.empty()) {
            err << "autoplay: the gallery lists no level\n";
            status = 1;
        }
        double game = 0, wall = 0;
        int finished = 0;
        for (const auto& level : levels) {
            LevelResult r = bot.play(level);
            game += r.gameSeconds;
            wall += r.wallSeconds;
            char times[96];
            std::snprintf(times, sizeof times, "game %.1f s, wall %.2f s", r.gameSeconds, r.wallSeconds);
            if (r.finished) {
                ++finished;
                out << level << ": finished, " << r.steps << " steps, " << times << ", hash " << hex(r.hash)
                    << "\n";
                if (!r.look.empty()) out << "  look: " << r.look << "\n";
                if (r.lookDiffers) status = 1;
            } else {
                status = 1;
                out << level << ": NOT FINISHED after " << r.steps << " steps, " << times << "\n  "
                    << r.failure << "\n";
            }
            out.flush();
        }
        char total[128];
        std::snprintf(total, sizeof total, "%d of %zu levels finished, game %.1f s, wall %.2f s", finished,
                      levels.size(), game, wall);
        out << total << "\n";
        if (totals) *totals = {int(levels.size()), finished, game, wall};
    }
    engine.sendApplicationQuit();
    Driver::setScreenshotter(nullptr);
    Driver::setPixelReader(nullptr);
    if (temporary && status == 0) fs::remove_all(data, ec);
    return status;
}

} // namespace mk
