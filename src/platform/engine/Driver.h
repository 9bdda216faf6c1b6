#pragma once
// The headless driver: JSON-line commands in, exactly one JSON-line answer out per command, on a
// simulated clock (a frame is 1/60 s). Blank lines and lines starting with "//" are comments and get
// no answer. Game layers extend `state` and `load` through the hooks below.
#include <functional>
#include <iosfwd>
#include <string>

#include <nlohmann/json.hpp>

namespace mk {

class Engine;
class SceneObject;

struct DriverCoreCommands;

class Driver {
  public:
    static constexpr double kFrame = 1.0 / 60.0;
    // Bounds of what one command may ask for (beyond them the command answers an error):
    static constexpr int kMaxFrames = 36000;          // `frames` n: ten minutes of game time
    static constexpr double kMaxWaitSeconds = 600;    // `wait` seconds
    static constexpr double kMaxDragSeconds = 60;     // `drag` seconds
    static constexpr size_t kMaxDragPoints = 1000;    // `drag` path points
    static constexpr double kMaxCoordinate = 1000000; // a world or screen coordinate, either sign
    // One entry of the command table: gets the driver and the command object, returns the answer.
    using Command = std::function<nlohmann::json(Driver&, const nlohmann::json&)>;

    explicit Driver(Engine& engine, std::string firstScene);
    // Handles one command object; never throws.
    nlohmann::json handle(const nlohmann::json& command);
    // Handles one input line (parse errors answered as errors).
    nlohmann::json handleLine(const std::string& line);
    // Reads lines until "quit" or the end of input.
    void run(std::istream& in, std::ostream& out);
    bool quitRequested() const { return quit_; }

    // Object description as `find` reports it (children as names, or as objects when deep).
    static nlohmann::json describe(const SceneObject& node, bool deep);
    // Numbers rounded for stable answers.
    static double round4(double v);

    // Game hooks.
    static void addStateProvider(std::function<void(nlohmann::json&)> fn);
    static void setLevelSelector(std::function<void(const std::string&)> fn);
    // A command of a game layer (e.g. "ads.close"), added to the table that holds the core commands:
    // gets the command object, returns the answer's fields ("ok" is added when missing). A throw is
    // answered as an error ("command failed: ..."). A core command's name is refused (logged).
    static void addCommand(const std::string& name, std::function<nlohmann::json(const nlohmann::json&)> fn);
    // Renders the current frame to a PNG; returns an error text or empty.
    static void setScreenshotter(std::function<std::string(const std::string& path)> fn);
    // Reads a pixel of the last rendered frame into rgba; returns an error text or empty.
    static void setPixelReader(std::function<std::string(int x, int y, int rgba[4])> fn);

  private:
    friend struct DriverCoreCommands;
    void runFrames(int n);
    SceneObject* lookup(const nlohmann::json& command, std::string& error);
    Engine& engine_;
    std::string firstScene_;
    bool quit_ = false;
};

} // namespace mk
