#pragma once
// The ad simulator's full-screen ad as the player sees it: a dark layer over the whole game with the
// ad's kind, a countdown of its remaining time with a bar, and a close button in the top right corner
// that is dimmed until the time has run out. Drawn over every frame while an ad shows (window and
// driver screenshots alike); the window sends presses inside closeButton() to the ad.
#include <SDL.h>

namespace mk {

class SdlTextures;

class SdlAdLayer {
  public:
    // Draws the showing ad, if any, onto the renderer's target of width x height pixels.
    static void draw(SDL_Renderer* renderer, SdlTextures& textures, int width, int height);
    // The close button's rectangle on a width x height screen (pixels, y down).
    static SDL_Rect closeButton(int width, int height);
};

} // namespace mk
