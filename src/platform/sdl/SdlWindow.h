#pragma once
// The game window: a resizable window whose size is the engine's screen, frames paced at 60 Hz (vsync
// where the display offers it) with the real time that passed, the mouse (or a touch screen's first
// finger) as the engine's pointer, the mouse wheel on scroll lists, Esc as the back key, F12 for a
// screenshot in the data folder, focus and minimising passed on as application focus and pause. A
// game's request to end (Engine::requestQuit) closes the window after that frame. Where the machine
// offers an accelerated renderer the window draws the scene with it (same drawing code and order,
// pixels may differ slightly); otherwise it shows SdlFrame's software frames. F12 screenshots are
// always software frames, as the driver's, written on a thread of their own. The game is a portrait
// game: a window wider than 3:4 shows it in a centred 3:4 area with bars either side (the engine's
// screen is that area, the pointer is mapped into it), so a landscape window stays playable.
#include <string>

namespace mk {

class Engine;

// Where the game's screen lies in a window of w x h (window coordinates): the whole window up to a
// 3:4 width, otherwise a centred 3:4 area of the full height.
struct GameArea {
    int x = 0, y = 0, w = 0, h = 0;
};
GameArea gameAreaIn(int w, int h);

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
