/*
 * Starts the game in three ways: driven by commands from a stream, in a window, or rendering
 * character pictures to files. Each way creates an Engine and passes it to prepareLaunch, which
 * must succeed before a driver is built or a scene is loaded, since it sets the asset root, the
 * current PrefStore and Settings, and the scenes. The picture run steers the game through the same
 * Driver commands as the stream run, and chooses the look of a level by writing its progress into
 * the current PrefStore before the scene loads.
 */
#include "app/Launch.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include <unistd.h>

#include "character/CharacterScaler.h"
#include "content/CharaterDataHolder.h"
#include "platform/engine/Driver.h"
#include "platform/engine/Engine.h"
#include "platform/sdl/SdlFrame.h"
#include "platform/sdl/SdlStorePage.h"
#include "platform/sdl/SdlWindow.h"
#include "platform/services/OutsideEvents.h"
#include "platform/storage/Log.h"
#include "platform/storage/PrefStore.h"
#include "platform/storage/Settings.h"
#include "platform/views/SpriteView.h"
#include "scenes/GameScenes.h"

namespace fs = std::filesystem;

namespace mk {
namespace {

// Without HOME the current folder stands in, so the default data folder becomes
// ./.local/share/makeover.
std::string homeDir() {
    const char* h = std::getenv("HOME");
    return h ? h : ".";
}

// An empty XDG_DATA_HOME counts as unset; a value of /data gives /data/makeover.
fs::path defaultDataDir() {
    const char* x = std::getenv("XDG_DATA_HOME");
    return fs::path(x && *x ? x : homeDir() + "/.local/share") / "makeover";
}

// The first hit wins: the environment variable, the installed folder, then the path compiled in.
// The variable is returned unchecked, because prepareLaunch tests whichever folder comes back.
fs::path defaultAssets() {
    const char* env = std::getenv("MAKEOVER_ASSETS");
    if (env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        // Two parents up from the program: /opt/game/bin/makeover looks in
        // /opt/game/share/makeover/assets.
        fs::path installed = exe.parent_path().parent_path() / "share" / "makeover" / "assets";
        if (fs::is_directory(installed, ec)) return installed;
    }
    return MAKEOVER_SOURCE_ASSETS;
}

// An empty string succeeds and leaves w and h alone, which is how the caller's defaults survive.
// "540x960" splits at the first x into 540 and 960; text that std::stoi rejects, or a zero or
// negative side, gives false.
bool parseSize(const std::string& s, int& w, int& h) {
    if (s.empty()) return true;
    auto x = s.find('x');
    if (x == std::string::npos) return false;
    try {
        w = std::stoi(s.substr(0, x));
        h = std::stoi(s.substr(x + 1));
    } catch (...) {
        return false;
    }
    return w > 0 && h > 0;
}

} // namespace

// Common launch: folders, log, resources, screen.
bool prepareLaunch(const LaunchOptions& o, Engine& engine, fs::path& dataDir) {
    dataDir = o.dataDir.empty() ? defaultDataDir() : fs::path(o.dataDir);
    std::error_code ec;
    // The folder must exist before the log, the events and the preferences get their paths inside
    // it. A folder that is already there is no error.
    fs::create_directories(dataDir, ec);
    if (ec) {
        std::cerr << "cannot create the data folder " << dataDir << ": " << ec.message() << "\n";
        return false;
    }
    Log::setFile((dataDir / "makeover.log").string());
    OutsideEvents::setFile((dataDir / "events.jsonl").string());
    int w = 1080, h = 1920;
    if (!parseSize(o.size, w, h)) {
        std::cerr << "--size must be WxH, e.g. 1080x1920\n";
        return false;
    }
    engine.setScreenSize(w, h);
    engine.random().seed(o.seed);
    fs::path assets = o.assets.empty() ? defaultAssets() : fs::path(o.assets);
    if (!fs::is_directory(assets, ec)) {
        std::cerr << "asset folder " << assets << " does not exist\n";
        return false;
    }
    engine.resources().setRoot(assets);
    // The store and the settings are handed over as the current ones for the whole process, so
    // portraitOf later reaches this same store through PrefStore::current().
    PrefStore::setCurrent(std::make_unique<PrefStore>((dataDir / PrefStore::kFileName).string()));
    Settings::setCurrent(
        std::make_unique<Settings>(o.settings.empty() ? Settings::defaultPath() : fs::path(o.settings)));
    GameScenes::install(engine);
    return true;
}

// Returns 2 when the launch fails, otherwise 0, whatever the single commands answered.
int runDriver(const LaunchOptions& o, std::istream& in, std::ostream& out) {
    Engine engine;
    fs::path dataDir;
    if (!prepareLaunch(o, engine, dataDir)) return 2;
    SdlFrame::installDriverHooks(engine);
    Driver driver(engine, GameScenes::firstScene());
    driver.run(in, out);
    engine.sendApplicationQuit();
    // The hooks belong to the Driver class, not to this driver, so they would outlast the local
    // engine they were installed with; clear them before it is destroyed.
    Driver::setScreenshotter(nullptr);
    Driver::setPixelReader(nullptr);
    return 0;
}

int runWindow(const LaunchOptions& o) {
    Engine engine;
    fs::path dataDir;
    if (!prepareLaunch(o, engine, dataDir)) return 2;
    WindowOptions w;
    // Read back from the engine, so that the window gets the size prepareLaunch settled on,
    // defaults included.
    w.width = engine.screenWidth();
    w.height = engine.screenHeight();
    w.dataDir = dataDir.string();
    w.screenshotAfter = o.screenshotAfter;
    w.screenshotPath = o.screenshotPath;
    SdlStorePage::install();
    engine.loadScene(GameScenes::firstScene());
    return SdlWindow::run(engine, w);
}

PortraitFrame::PortraitFrame(Engine& engine) {
    // Everything but the stage: the interface canvases (the backdrop canvas stays), the tool and the
    // step markers.
    for (const char* name : {"Canvas", "SettingsCanvas", "ControlsCanvas", "OverlayCanvas", "EndGameCanvas",
                             "Tool", "AimParent"})
        if (SceneObject* n = engine.find(name)) {
            // A name the scene lacks is skipped; hidden_ records what was switched off, for the
            // destructor.
            n->setActive(false);
            hidden_.emplace_back(n);
        }
    // The finished level shows its stage frame; both pictures show the character alone.
    if (auto* scaler = engine.findComponent<CharacterScaler>();
        scaler && scaler->BG_render && scaler->BG_render->visible()) {
        // Reached only when the stage frame is visible, so frame_ stays empty otherwise and the
        // destructor does not show a frame that was hidden before.
        scaler->BG_render->setVisible(false);
        frame_ = Ref<SpriteView>(scaler->BG_render.get());
    }
}

PortraitFrame::~PortraitFrame() {
    for (auto& n : hidden_)
        if (n) n->setActive(true);
    if (frame_) frame_->setVisible(true);
}

namespace {

// One picture: the level's game scene a few frames in, without the interface and the tool. For the
// after picture the level's saved progress is first set to "finished at its last step", so that entering
// the level replays every step's end state through the game's own replay.
bool portraitOf(Driver& driver, Engine& engine, const CharacterData& level, bool after, const fs::path& out,
                std::string& error) {
    // The preferences must be written before the scene commands below, because the level takes its
    // progress from them on entry.
    auto& prefs = PrefStore::current();
    if (after) {
        const int stages = int(level.listStages.size());
        const int steps = stages > 0 ? int(level.listStages.back().listSteps.size()) : 0;
        // The value is "<stage>_<step>", counted from 1: three stages with four steps in the last
        // give "3_4". A level without stages or steps still gets "1_1".
        prefs.setString(level.name + "Progress",
                        std::to_string(std::max(stages, 1)) + "_" + std::to_string(std::max(steps, 1)));
        prefs.setInt(level.name + "Done", 1);
    } else {
        prefs.deleteKey(level.name + "Progress");
        prefs.deleteKey(level.name + "Done");
    }
    // Each command runs only if the one before it answered ok, so r ends up holding the first
    // failure and its error text. An answer without "ok" counts as a failure.
    nlohmann::json r = driver.handle({{"cmd", "start"}, {"scene", "MenuScene"}});
    if (r.value("ok", false))
        r = driver.handle({{"cmd", "load"}, {"scene", "GameScene"}, {"level", level.name}});
    // The after picture waits for the replay's tweens to settle.
    if (r.value("ok", false)) r = driver.handle({{"cmd", "frames"}, {"n", after ? 120 : 3}});
    if (!r.value("ok", false)) {
        error = r.value("error", std::string("the game scene did not load"));
        return false;
    }
    // Built after the load, since it looks up nodes of the running scene, and alive until the
    // function returns, so the extra frame and the screenshot both happen with them hidden.
    PortraitFrame frame(engine);
    driver.handle({{"cmd", "frames"}, {"n", 1}});
    std::error_code ec;
    // The error is ignored on purpose: for a bare name such as a.png the parent path is empty and
    // there is nothing to create.
    fs::create_directories(out.parent_path(), ec);
    r = driver.handle({{"cmd", "screenshot"}, {"path", out.string()}});
    if (!r.value("ok", false)) {
        error = r.value("error", std::string("no screenshot"));
        return false;
    }
    return true;
}

} // namespace

int runPortrait(const LaunchOptions& o, const std::string& level, const std::string& look,
                const std::string& out) {
    // A fresh data folder and settings: saved progress would replay finished steps.
    const fs::path work = fs::temp_directory_path() / ("makeover-portrait-" + std::to_string(::getpid()));
    // Preferences and settings are redirected into the work folder, away from the player's own;
    // the process id in its name keeps simultaneous runs apart.
    LaunchOptions p = o;
    p.dataDir = (work / "data").string();
    p.settings = (work / "settings.json").string();
    if (p.size.empty()) p.size = "540x960";
    Engine engine;
    fs::path dataDir;
    if (!prepareLaunch(p, engine, dataDir)) return 2;
    SdlFrame::installDriverHooks(engine);
    Driver driver(engine, GameScenes::firstScene());
    const fs::path catalogue = engine.resources().root() / "Data" / "CharaterDataHolder.json";
    auto holder = CharaterDataHolder::load(catalogue.string());
    if (!holder) {
        std::cerr << "portrait: cannot read " << catalogue.string() << "\n";
        return 1;
    }
    // These pointers lead into the holder's list, so the holder must stay alive and its list
    // unchanged until the last picture is made.
    std::vector<const CharacterData*> levels;
    for (const CharacterData& c : holder->listCharacterDatas)
        if (level.empty() || c.name == level) levels.push_back(&c);
    if (levels.empty()) {
        std::cerr << "portrait: no level '" << level << "' in " << catalogue.string() << "\n";
        return 1;
    }
    // Any look other than "before" or "after" yields both pictures.
    std::vector<std::pair<bool, const char*>> looks;
    if (look != "after") looks.emplace_back(false, "_Before.png");
    if (look != "before") looks.emplace_back(true, "_After.png");
    // A named .png is one picture; anything else is a folder.
    const bool oneFile = fs::path(out).extension() == ".png";
    // The extension test is case-sensitive: a.png is one picture, while a.PNG is taken as a
    // folder.
    if (oneFile && (levels.size() != 1 || looks.size() != 1)) {
        std::cerr << "portrait: --out " << out
                  << " names one picture; give --level and --look before|after\n";
        return 2;
    }
    int status = 0;
    for (const CharacterData* data : levels)
        for (const auto& [after, suffix] : looks) {
            // With `out` empty the pictures go into the asset folder itself, under
            // CharacterImages. With `out` set to pics, level Demo gives pics/Demo_Before.png and
            // pics/Demo_After.png.
            fs::path file = oneFile ? fs::path(out)
                            : out.empty()
                                ? engine.resources().root() / "CharacterImages" / (data->name + suffix)
                                : fs::path(out) / (data->name + suffix);
            std::string error;
            if (portraitOf(driver, engine, *data, after, file, error)) {
                std::cout << file.string() << "\n";
            } else {
                // One failed picture sets the status to 1 but does not stop the rest.
                std::cerr << "portrait of " << data->name << ": " << error << "\n";
                status = 1;
            }
        }
    engine.sendApplicationQuit();
    Driver::setScreenshotter(nullptr);
    Driver::setPixelReader(nullptr);
    std::error_code ec;
    // Cleanup comes after the quit, and a failure to delete does not change the status.
    fs::remove_all(work, ec);
    return status;
}

} // namespace mk
