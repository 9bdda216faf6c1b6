/*
 * Renders the engine into a memory surface and reads the result back as a PNG or as single pixels.
 * render() must succeed before savePng(), pixel() or surface() have anything to give; the drawn
 * flag records that, and release() clears it. The surface, software renderer and drawer live
 * together and are rebuilt when the screen size changes. installDriverHooks() shares one such
 * frame between the screenshot and pixel callbacks.
 */
#include "platform/sdl/SdlFrame.h"

#include <cstring>
#include <filesystem>
#include <utility>

#include <SDL.h>
#include <SDL_image.h>

#include "platform/engine/Driver.h"
#include "platform/engine/Engine.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/storage/PngWriter.h"

namespace mk {

struct SdlFrame::Impl {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<SdlRenderer> drawer;
    bool drawn = false;
    std::string error;

    // The order matters: the drawer destroys textures that belong to the renderer, and the
    // renderer draws into the surface, so each goes before what it depends on. The pointers are
    // reset so a second call does nothing.
    void release() {
        drawer.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        renderer = nullptr;
        surface = nullptr;
        drawn = false;
    }
    ~Impl() { release(); }
};

SdlFrame::SdlFrame() : impl_(std::make_unique<Impl>()) {}
SdlFrame::~SdlFrame() = default;

bool SdlFrame::render(Engine& engine) {
    Impl& d = *impl_;
    int w = engine.screenWidth(), h = engine.screenHeight();
    if (w <= 0 || h <= 0) {
        d.error = "the screen has no size";
        return false;
    }
    // The same objects are kept while the size holds, which lets the drawer keep its textures from
    // one frame to the next.
    if (!d.surface || d.surface->w != w || d.surface->h != h) {
        d.release();
        d.surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (d.surface) d.renderer = SDL_CreateSoftwareRenderer(d.surface);
        if (!d.surface || !d.renderer) {
            // The SDL error is read before release() makes further SDL calls that could replace
            // it.
            d.error = std::string("cannot create the offscreen frame: ") + SDL_GetError();
            d.release();
            return false;
        }
        d.drawer = std::make_unique<SdlRenderer>(d.renderer);
    }
    d.drawer->render(engine, w, h);
    // Presenting flushes queued drawing commands, so the surface holds the finished picture when
    // it is read.
    SDL_RenderPresent(d.renderer);
    d.drawn = true;
    d.error.clear();
    return true;
}

bool SdlFrame::hasFrame() const {
    return impl_->drawn;
}
int SdlFrame::width() const {
    return impl_->surface ? impl_->surface->w : 0;
}
int SdlFrame::height() const {
    return impl_->surface ? impl_->surface->h : 0;
}
SDL_Surface* SdlFrame::surface() const {
    return impl_->drawn ? impl_->surface : nullptr;
}
const std::string& SdlFrame::lastError() const {
    return impl_->error;
}

std::string SdlFrame::savePng(const std::string& path) const {
    if (!impl_->drawn) return "no frame has been drawn";
    std::error_code ec;
    auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    SDL_Surface* f = impl_->surface;
    SDL_LockSurface(f);
    std::string err = PngWriter::write(path, static_cast<const uint8_t*>(f->pixels), f->w, f->h, f->pitch);
    SDL_UnlockSurface(f);
    if (!err.empty()) return "cannot write the screenshot " + path + ": " + err;
    return {};
}

std::string SdlFrame::pixel(int x, int y, int rgba[4]) const {
    const Impl& d = *impl_;
    if (!d.drawn) return "no frame has been drawn";
    if (x < 0 || y < 0 || x >= d.surface->w || y >= d.surface->h)
        return "pixel [" + std::to_string(x) + ", " + std::to_string(y) + "] is outside the " +
               std::to_string(d.surface->w) + "x" + std::to_string(d.surface->h) + " screen";
    SDL_LockSurface(d.surface);
    // Rows are stepped by pitch, which may be larger than four bytes times the width. With a pitch
    // of 400, pixel (3, 2) starts at byte 2 * 400 + 3 * 4 = 812.
    const auto* p =
        static_cast<const uint8_t*>(d.surface->pixels) + size_t(y) * size_t(d.surface->pitch) + size_t(x) * 4;
    Uint32 v;
    std::memcpy(&v, p, 4);
    SDL_UnlockSurface(d.surface);
    Uint8 r, g, b, a;
    // Decoding through the surface's format gives red, green, blue and alpha in that order
    // whatever the machine's byte order.
    SDL_GetRGBA(v, d.surface->format, &r, &g, &b, &a);
    rgba[0] = r;
    rgba[1] = g;
    rgba[2] = b;
    rgba[3] = a;
    return {};
}

void SdlFrame::installDriverHooks(Engine& engine) {
    // Both callbacks hold a share of this frame, so it outlives this function. The engine is held
    // as a plain pointer and must stay alive as long as the hooks can be called.
    auto frame = std::make_shared<SdlFrame>();
    Engine* e = &engine;
    // The engine's latest state: a frame is drawn again once the engine has stepped or changed scene.
    auto drawnAt = std::make_shared<std::pair<long long, std::string>>(-1, "");
    Driver::setScreenshotter([frame, e, drawnAt](const std::string& path) -> std::string {
        // A screenshot is drawn anew on every call. It also records the state it drew, so a pixel
        // read in the same engine frame can use the picture again.
        if (!frame->render(*e)) return frame->lastError();
        *drawnAt = {(long long)e->time().frameCount, e->activeSceneName()};
        return frame->savePng(path);
    });
    Driver::setPixelReader([frame, e, drawnAt](int x, int y, int rgba[4]) -> std::string {
        std::pair<long long, std::string> now{(long long)e->time().frameCount, e->activeSceneName()};
        // Several pixel reads in one engine frame cost one drawing. The size is compared as well,
        // because the screen can change while frame count and scene name stay the same.
        if (!frame->hasFrame() || *drawnAt != now || frame->width() != e->screenWidth() ||
            frame->height() != e->screenHeight()) {
            if (!frame->render(*e)) return frame->lastError();
            *drawnAt = now;
        }
        return frame->pixel(x, y, rgba);
    });
}

} // namespace mk
