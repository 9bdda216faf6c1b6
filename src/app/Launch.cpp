#include "app/Launch.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>

#include <unistd.h>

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
#include "scenes/GameScenes.h"

namespace fs = std::filesystem;

namespace mk {
namespace {

std::string homeDir() {
    const char* h = std::getenv("HOME");
    return h ? h : ".";
}

fs::path defaultDataDir() {
    const char* x = std::getenv("XDG_DATA_HOME");
    return fs::path(x && *x ? x : homeDir() + "/.local/share") / "makeover";
}

fs::path defaultAssets() {
    const char* env = std::getenv("MAKEOVER_ASSETS");
    if (env && *env) return env;
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        fs::path installed = exe.parent_path().parent_path() / "share" / "makeover" / "assets";
        if (fs::is_directory(installed, ec)) return installed;
    }
    return MAKEOVER_SOURCE_ASSETS;
}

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

// Common launch: folders, log, resources, screen.
bool prepare(const LaunchOptions& o, Engine& engine, fs::path& dataDir) {
    dataDir = o.dataDir.empty() ? defaultDataDir() : fs::path(o.dataDir);
    std::error_code ec;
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
    PrefStore::setCurrent(std::make_unique<PrefStore>((dataDir / PrefStore::kFileName).string()));
    Settings::setCurrent(
        std::make_unique<Settings>(o.settings.empty() ? Settings::defaultPath() : fs::path(o.settings)));
    GameScenes::install(engine);
    return true;
}

} // namespace

int runDriver(const LaunchOptions& o, std::istream& in, std::ostream& out) {
    Engine engine;
    fs::path dataDir;
    if (!prepare(o, engine, dataDir)) return 2;
    SdlFrame::installDriverHooks(engine);
    Driver driver(engine, GameScenes::firstScene());
    driver.run(in, out);
    engine.sendApplicationQuit();
    Driver::setScreenshotter(nullptr);
    Driver::setPixelReader(nullptr);
    return 0;
}

int runWindow(const LaunchOptions& o) {
    Engine engine;
    fs::path dataDir;
    if (!prepare(o, engine, dataDir)) return 2;
    WindowOptions w;
    w.width = engine.screenWidth();
    w.height = engine.screenHeight();
    w.dataDir = dataDir.string();
    w.screenshotAfter = o.screenshotAfter;
    w.screenshotPath = o.screenshotPath;
    SdlStorePage::install();
    engine.loadScene(GameScenes::firstScene());
    return SdlWindow::run(engine, w);
}

namespace {

// One picture: the level's game scene a few frames in, before the tool arrives.
bool portraitOf(Driver& driver, Engine& engine, const std::string& level, const fs::path& out,
                std::string& error) {
    nlohmann::json r = driver.handle({{"cmd", "start"}, {"scene", "MenuScene"}});
    if (r.value("ok", false)) r = driver.handle({{"cmd", "load"}, {"scene", "GameScene"}, {"level", level}});
    if (r.value("ok", false)) r = driver.handle({{"cmd", "frames"}, {"n", 3}});
    if (!r.value("ok", false)) {
        error = r.value("error", std::string("the game scene did not load"));
        return false;
    }
    for (const char* name : {"Canvas", "Tool"})
        if (SceneObject* n = engine.find(name)) n->setActive(false);
    driver.handle({{"cmd", "frames"}, {"n", 1}});
    std::error_code ec;
    fs::create_directories(out.parent_path(), ec);
    r = driver.handle({{"cmd", "screenshot"}, {"path", out.string()}});
    if (!r.value("ok", false)) {
        error = r.value("error", std::string("no screenshot"));
        return false;
    }
    return true;
}

} // namespace

int runPortrait(const LaunchOptions& o, const std::string& level, const std::string& out) {
    // A fresh data folder and settings: saved progress would replay finished steps.
    const fs::path work = fs::temp_directory_path() / ("makeover-portrait-" + std::to_string(::getpid()));
    LaunchOptions p = o;
    p.dataDir = (work / "data").string();
    p.settings = (work / "settings.json").string();
    if (p.size.empty()) p.size = "540x960";
    Engine engine;
    fs::path dataDir;
    if (!prepare(p, engine, dataDir)) return 2;
    SdlFrame::installDriverHooks(engine);
    Driver driver(engine, GameScenes::firstScene());
    const fs::path catalogue = engine.resources().root() / "Data" / "CharaterDataHolder.json";
    auto holder = CharaterDataHolder::load(catalogue.string());
    if (!holder) {
        std::cerr << "portrait: cannot read " << catalogue.string() << "\n";
        return 1;
    }
    std::vector<std::string> levels;
    for (const CharacterData& c : holder->listCharacterDatas)
        if (level.empty() || c.name == level) levels.push_back(c.name);
    if (levels.empty()) {
        std::cerr << "portrait: no level '" << level << "' in " << catalogue.string() << "\n";
        return 1;
    }
    int status = 0;
    for (const std::string& name : levels) {
        fs::path file = out.empty() ? engine.resources().root() / "CharacterImages" / (name + "_Before.png")
                        : level.empty() ? fs::path(out) / (name + "_Before.png")
                                        : fs::path(out);
        std::string error;
        if (portraitOf(driver, engine, name, file, error)) {
            std::cout << file.string() << "\n";
        } else {
            std::cerr << "portrait of " << name << ": " << error << "\n";
            status = 1;
        }
    }
    engine.sendApplicationQuit();
    Driver::setScreenshotter(nullptr);
    Driver::setPixelReader(nullptr);
    std::error_code ec;
    fs::remove_all(work, ec);
    return status;
}

} // namespace mk
