// Writing a 1080x1920 screenshot of a dressed-character-like frame as a PNG: the game's writer
// beside SDL2_image's IMG_SavePNG (what screenshots used before) and, as the plain reference, writing
// the raw pixels to a file.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/sdl/SdlFrame.h"
#include "platform/storage/Log.h"
#include "platform/storage/PngWriter.h"
#include "platform/views/SpriteView.h"

namespace {

// Indexed by i % 4 below, so the count there must match this list.
const char* const kSprites[] = {"Sprites/Red", "Sprites/Green", "Sprites/Half", "Sprites/White"};

// The frame: a light background and 40 layered sprites, some tinted and turned, at 1080x1920.
struct Shot {
    // Declared before the frame, so it is built first and destroyed last.
    mk::Engine engine;
    mk::SdlFrame frame;
    // The scene is built and drawn once here, before any timed loop, so the benchmarks measure
    // only the writing of a finished picture.
    Shot() {
        mk::Log::setStderr(false);
        engine.resources().setRoot(std::string(MAKEOVER_BENCH_FIXTURES) + "/render");
        engine.setScreenSize(1080, 1920);
        auto* cam = engine.createObject("Main Camera");
        cam->setTag("MainCamera");
        cam->setLocalPosition({0, 0, -10});
        auto* c = cam->addComponent<mk::Camera>();
        // Half the visible height: 10 units over 1920 pixels, or 192 pixels per unit.
        c->orthographicSize = 5;
        c->background = {0.93f, 0.88f, 0.95f, 1};
        for (int i = 0; i < 40; ++i) {
            auto* s = engine.createObject("Layer")->addComponent<mk::SpriteView>();
            s->sprite = engine.resources().sprite(kSprites[i % 4]);
            s->sortingOrder = i;
            // Five columns by eight rows, filled row by row: layer 39 is column 4, row 7, at x 2.2
            // and y 3.7.
            s->node()->setLocalPosition({-2.2f + float(i % 5) * 1.1f, -4.0f + float(i / 5) * 1.1f, 0});
            float k = 1.2f + float(i % 3) * 0.3f;
            s->node()->setLocalScale({k, k, 1});
            // The tint and the turn follow separate cycles, so some layers get one, some both
            // (layer 9) and some neither (layer 2).
            if (i % 3 == 0) s->color = {1, 0.8f, 0.6f, 0.7f};
            if (i % 4 == 1) s->node()->setLocalEulerAngles({0, 0, 25});
        }
        // The engine takes one step before the scene is rendered into the surface that the
        // benchmarks read.
        engine.frame(1.0 / 60);
        frame.render(engine);
    }
    // Each benchmark passes its own name, so none overwrites another's file.
    std::string path(const char* name) const {
        return (std::filesystem::temp_directory_path() / (std::string("makeover-bench-") + name)).string();
    }
};

void BM_PngWriter(benchmark::State& state) {
    Shot shot;
    SDL_Surface* s = shot.frame.surface();
    const std::string path = shot.path("fast.png");
    for (auto _ : state) {
        // The pitch is passed beside the width because a surface row may be padded. An empty
        // string means success.
        std::string err =
            mk::PngWriter::write(path, static_cast<const uint8_t*>(s->pixels), s->w, s->h, s->pitch);
        if (!err.empty()) state.SkipWithError(err.c_str());
    }
    // Read after the loop and before the file is removed, this is the size of the last picture
    // written, to weigh against the time taken.
    state.counters["bytes"] = double(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}

void BM_SdlImageSavePng(benchmark::State& state) {
    Shot shot;
    const std::string path = shot.path("sdl.png");
    for (auto _ : state)
        if (IMG_SavePNG(shot.frame.surface(), path.c_str()) != 0) state.SkipWithError(IMG_GetError());
    state.counters["bytes"] = double(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}

// Reference: the raw pixels written to a file.
void BM_RawPixelsToFile(benchmark::State& state) {
    Shot shot;
    SDL_Surface* s = shot.frame.surface();
    const std::string path = shot.path("raw.bin");
    for (auto _ : state) {
        FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) {
            state.SkipWithError("cannot open");
            break;
        }
        // Pitch times height writes any row padding too, in a single call.
        std::fwrite(s->pixels, 1, size_t(s->pitch) * size_t(s->h), f);
        // Closing inside the loop counts the flush of buffered data in the time, and frees the
        // handle before the next pass reopens the file.
        std::fclose(f);
    }
    std::filesystem::remove(path);
}

} // namespace

BENCHMARK(BM_RawPixelsToFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngWriter)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SdlImageSavePng)->Unit(benchmark::kMillisecond);
