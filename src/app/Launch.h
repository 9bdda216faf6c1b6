#pragma once
#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

#include "platform/engine/SceneObject.h"
#include "platform/views/SpriteView.h"

namespace mk {

struct LaunchOptions {
    std::string dataDir;
    std::string assets;
    std::string settings;
    std::string size; // "WxH"
    uint64_t seed = 1;
    // play only: save a screenshot at this path after that many seconds, then quit (checks, CI)
    double screenshotAfter = -1;
    std::string screenshotPath;
};

class Engine;
// Common launch: the data folder (with the log and the outside events), the screen size, the seed, the
// resources, the preferences and settings, the game's scenes. False (said on standard error) on a fault.
bool prepareLaunch(const LaunchOptions& opts, Engine& engine, std::filesystem::path& dataDir);

int runDriver(const LaunchOptions& opts, std::istream& in, std::ostream& out);
int runWindow(const LaunchOptions& opts);
// Renders a level's character (the game scene on a fresh data folder, without the interface and the
// tool) to PNGs: in its starting look ("<Level>_Before.png") and with every step's end state replayed
// ("<Level>_After.png"); `look` is "before", "after" or "both". With an empty `level`, every level of
// the catalogue. `out` is a folder, or one .png for one level and one look. Returns 0, 1 when a picture
// could not be made, 2 on bad options.
// While it lives, the game scene shows the character alone, as the gallery pictures show it: the
// interface canvases, the tool, the step markers and the stage frame are put away (and come back after).
class PortraitFrame {
  public:
    explicit PortraitFrame(Engine& engine);
    ~PortraitFrame();
    PortraitFrame(const PortraitFrame&) = delete;
    PortraitFrame& operator=(const PortraitFrame&) = delete;

  private:
    std::vector<Ref<SceneObject>> hidden_;
    Ref<SpriteView> frame_;
};

int runPortrait(const LaunchOptions& opts, const std::string& level, const std::string& look,
                const std::string& out);

} // namespace mk
