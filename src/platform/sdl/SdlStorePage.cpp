/*
 * Hands StorePage a callback that opens the address through SDL and returns false, after logging
 * SDL's error, when that fails.
 */
#include "platform/sdl/SdlStorePage.h"

#include <string>

#include <SDL.h>

#include "platform/services/StorePage.h"
#include "platform/storage/Log.h"

namespace mk {

void SdlStorePage::install() {
    StorePage::setOpener([](const std::string& url) {
        if (SDL_OpenURL(url.c_str()) == 0) return true;
        Log::error(std::string("SDL_OpenURL: ") + SDL_GetError());
        return false;
    });
}

} // namespace mk
