#pragma once
// The game window: a resizable window whose size is the engine's screen, frames paced at 60 Hz (vsync
// where the display offers it) with the real time that passed, the mouse (or a touch screen's first
// finger) as the engine's pointer, the mouse wheel on scroll lists, Esc as the back key, F12 for a
// screenshot in the data folder, focus and minimising passed on as application focus and pause. A
// game's request to end (Engine::requestQuit) closes the window after that frame. Where the machine
// offers an accelerated renderer the window draws the scene with it (same drawing code and order,
// pixels may differ slightly); otherwise it shows SdlFrame's software frames. F12 screenshots are
// always software frames, as the driver's, written on a thread of their own.
#include <string>

namespace mk {

class Engine;

struct WindowOptions {
    int width = 540;
    int height = 960;
    std::string title = "Makeover";
    std::string dataDir;         // where F12 screenshots go
    double screenshotAfter = -1; // >= 0: save a screenshot after this many seconds, then quit
    std::string screenshotPath;
};

class SdlWindow {
  public:
    // Runs until the window is closed or the game asks to end (Esc where nothing takes the back key,
    // see Engine::pressBack); returns the process exit code.
    static int run(Engine& engine, const WindowOptions& options);
};

} // namespace mk
