/*
 * Paints the simulated ad from one snapshot of SimulatedAd::current(), taken at the start of
 * draw(), so the countdown, note, bar and button of a frame agree with each other. Everything is
 * sized from the shorter screen side and painted back to front: dark layer, panel, texts, bar,
 * close button. draw() places the button through closeButton(), so a press test must pass the same
 * width and height to match what is on screen.
 */
#include "platform/sdl/SdlAdLayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/sdl/SdlTextures.h"
#include "platform/services/SimulatedAd.h"

namespace mk {
namespace {

std::string kindTitle(const std::string& kind) {
    if (kind == "rewarded") return "Rewarded video";
    if (kind == "interstitial") return "Interstitial ad";
    if (kind == "app_open") return "App-open ad";
    return kind.empty() ? std::string("Ad") : kind;
}

void fill(SDL_Renderer* r, const SDL_Rect& rect, SDL_Color c) {
    SDL_SetRenderDrawColor(r, c.r, c.g, c.b, c.a);
    SDL_RenderFillRect(r, &rect);
}

// Text centred on (cx, cy).
void label(SDL_Renderer* r, SdlTextures& textures, const std::string& text, int px, int cx, int cy,
           SDL_Color c) {
    // The size is kept at 1 or more because small screens can round it down to 0. A text without a
    // texture is skipped.
    auto t = textures.text(text, std::max(1, px), 0, 1);
    if (!t.texture) return;
    SDL_SetTextureColorMod(t.texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(t.texture, c.a);
    SDL_Rect dst{cx - t.width / 2, cy - t.height / 2, t.width, t.height};
    SDL_RenderCopy(r, t.texture, nullptr, &dst);
}

} // namespace

SDL_Rect SdlAdLayer::closeButton(int width, int height) {
    // On a 1280x720 screen the side is 720 / 9 = 80 and the margin 26, which puts the button at x
    // 1174, y 26. The side is at least 24 pixels on small screens.
    int side = std::max(24, std::min(width, height) / 9);
    int margin = side / 3;
    return {width - side - margin, margin, side, side};
}

void SdlAdLayer::draw(SDL_Renderer* r, SdlTextures& textures, int width, int height) {
    SimulatedAd::View ad = SimulatedAd::current();
    if (!ad.showing || width <= 0 || height <= 0) return;
    const int unit = std::max(1, std::min(width, height) / 20);
    // The layer's alpha is 244, so blending must be on for the game to show through faintly.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    fill(r, {0, 0, width, height}, {24, 18, 44, 244});

    // The "video": a framed panel in the middle with the kind and the countdown.
    SDL_Rect panel{width / 10, height / 4, width - width / 5, height / 2};
    fill(r, panel, {62, 44, 110, 255});
    fill(r, {panel.x, panel.y, panel.w, unit / 3}, {236, 112, 170, 255});
    label(r, textures, kindTitle(ad.kind), unit * 3 / 2, width / 2, panel.y + unit * 3, {255, 255, 255, 255});
    // Rounds up so that 0.2 s left still reads 1. The tiny subtraction stops a value just above a
    // whole number, such as 3.0000000001, from showing as 4.
    int left = int(std::ceil(ad.secondsLeft - 1e-9));
    label(r, textures, std::to_string(std::max(0, left)), unit * 5, width / 2, height / 2,
          {255, 230, 120, 255});
    std::string note = ad.closable ? (ad.kind == "rewarded" ? "Reward earned: close the ad" : "Close the ad")
                                   : (ad.kind == "rewarded" ? "Reward in " + std::to_string(left) + " s"
                                                            : "Ad ends in " + std::to_string(left) + " s");
    label(r, textures, note, unit, width / 2, panel.y + panel.h - unit * 3, {230, 220, 255, 255});

    // Countdown bar under the panel.
    SDL_Rect bar{panel.x, panel.y + panel.h + unit, panel.w, std::max(2, unit / 2)};
    fill(r, bar, {90, 80, 120, 255});
    // The share of the ad already played: 2 s left of 5 fills 0.6 of the bar. An ad of zero length
    // counts as finished, which also avoids dividing by zero.
    double done = ad.seconds > 0 ? std::clamp(1.0 - ad.secondsLeft / ad.seconds, 0.0, 1.0) : 1.0;
    fill(r, {bar.x, bar.y, int(std::lround(bar.w * done)), bar.h}, {236, 112, 170, 255});
    if (!ad.unit.empty())
        label(r, textures, ad.unit, std::max(8, unit * 2 / 3), width / 2, height - unit * 2,
              {150, 140, 180, 255});

    // Close button: dimmed until the ad's time has run out.
    SDL_Rect b = closeButton(width, height);
    SDL_Color face = ad.closable ? SDL_Color{255, 255, 255, 255} : SDL_Color{110, 104, 130, 160};
    SDL_Color mark = ad.closable ? SDL_Color{40, 30, 70, 255} : SDL_Color{60, 55, 80, 200};
    fill(r, b, face);
    label(r, textures, "X", b.h * 2 / 3, b.x + b.w / 2, b.y + b.h / 2, mark);
}

} // namespace mk
