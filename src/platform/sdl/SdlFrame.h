#pragma once
// An offscreen frame: an RGBA surface the size of the engine's screen, drawn by SDL's software
// renderer through SdlRenderer. Needs no window and no video driver. The window shows the same
// frames, so a state looks the same in the window and in the driver's screenshots.
#include <memory>
#include <string>

struct SDL_Surface;

namespace mk {

class Engine;

class SdlFrame {
  public:
    SdlFrame();
    ~SdlFrame();
    SdlFrame(const SdlFrame&) = delete;
    SdlFrame& operator=(const SdlFrame&) = delete;

    // Draws the engine's current state at its screen size; false (error in lastError) on failure.
    bool render(Engine& engine);
    bool hasFrame() const;
    // Writes the last frame as a PNG; returns an error text or empty.
    std::string savePng(const std::string& path) const;
    // The last frame's pixel; returns an error text or empty.
    std::string pixel(int x, int y, int rgba[4]) const;
    int width() const;
    int height() const;
    // The last frame (RGBA32), or null.
    SDL_Surface* surface() const;
    const std::string& lastError() const;

    // Makes the driver's `screenshot` and `pixel` draw with a frame of this engine.
    static void installDriverHooks(Engine& engine);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace mk
