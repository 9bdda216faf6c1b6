// Drawing a dressed-character-like scene at 540x960 with the software frame: a full-screen
// background and 40 layered sprites, a third of them tinted or faded and a quarter turned. Beside it,
// the reference: the same textures copied to the same rectangles with plain untinted SDL copies.
// Sprites that hold still are copied from finished pictures from their second frame on; the "moving"
// case nudges every layer each frame so that nothing is cached (each quad drawn directly).
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <SDL_image.h>

#include <string>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/sdl/SdlFrame.h"
#include "platform/storage/Log.h"
#include "platform/views/SpriteView.h"

namespace {

const char* const kSprites[] = {"Sprites/Red", "Sprites/Green", "Sprites/Half", "Sprites/White"};
constexpr int kLayers = 40;

struct Layer {
    mk::Vec3 position;
    float scale;
    int sprite;
    bool tinted, turned;
};

std::vector<Layer> layers() {
    std::vector<Layer> out;
    for (int i = 0; i < kLayers; ++i)
        out.push_back({{-2.2f + float(i % 5) * 1.1f, -4.0f + float(i / 5) * 1.1f, 0},
                       1.2f + float(i % 3) * 0.3f,
                       i % 4,
                       i % 3 == 0,
                       i % 4 == 1});
    return out;
}

std::vector<mk::SceneObject*> build(mk::Engine& engine, int mode) {
    const bool plain = mode == 1;
    std::vector<mk::SceneObject*> nodes;
    engine.resources().setRoot(std::string(MAKEOVER_BENCH_FIXTURES) + "/render");
    engine.setScreenSize(540, 960);
    auto* cam = engine.createObject("Main Camera");
    cam->setTag("MainCamera");
    cam->setLocalPosition({0, 0, -10});
    cam->addComponent<mk::Camera>()->orthographicSize = 5;
    auto* bg = engine.createObject("Background")->addComponent<mk::SpriteView>();
    bg->sprite = engine.resources().sprite("Sprites/White");
    bg->node()->setLocalScale({5.7f, 10.1f, 1});
    bg->sortingOrder = -1;
    int order = 0;
    for (const Layer& l : layers()) {
        auto* s = engine.createObject("Layer")->addComponent<mk::SpriteView>();
        s->sprite = engine.resources().sprite(kSprites[l.sprite]);
        s->sortingOrder = order++;
        s->node()->setLocalPosition(l.position);
        s->node()->setLocalScale({l.scale, l.scale, 1});
        if (!plain && mode != 3 && l.tinted) s->color = {1, 0.8f, 0.6f, 0.7f};
        if (!plain && mode != 2 && l.turned) s->node()->setLocalEulerAngles({0, 0, 25});
        nodes.push_back(s->node());
    }
    return nodes;
}

void BM_DrawCharacterScene(benchmark::State& state) {
    mk::Log::setStderr(false);
    mk::Engine engine;
    const int mode = int(state.range(0));
    auto nodes = build(engine, mode);
    mk::SdlFrame frame;
    engine.frame(1.0 / 60);
    float nudge = 0.003f;
    for (auto _ : state) {
        if (mode == 4) {
            for (mk::SceneObject* n : nodes)
                n->setLocalPosition(n->localPosition() + mk::Vec3{nudge, 0, 0});
            nudge = -nudge;
        }
        if (!frame.render(engine)) state.SkipWithError(frame.lastError().c_str());
    }
}

// Reference: the same textures to the same rectangles, plain SDL copies on a software renderer.
void BM_PlainCopies(benchmark::State& state) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 540, 960, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    std::vector<SDL_Texture*> tex;
    for (const char* name : kSprites) {
        std::string file = std::string(MAKEOVER_BENCH_FIXTURES) + "/render/" + name + ".png";
        SDL_Surface* loaded = IMG_Load(file.c_str());
        SDL_Surface* img = loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
        SDL_Texture* t = img ? SDL_CreateTextureFromSurface(r, img) : nullptr;
        if (t) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        tex.push_back(t);
        if (img) SDL_FreeSurface(img);
        if (loaded) SDL_FreeSurface(loaded);
    }
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    const float ppu = 96; // 960 px over 10 units
    for (auto _ : state) {
        SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
        SDL_RenderClear(r);
        SDL_FRect full{-3.6f, -4.8f, 547.2f, 969.6f};
        SDL_RenderCopyF(r, tex[3], nullptr, &full);
        for (const Layer& l : layers()) {
            float size = l.scale * ppu;
            SDL_FRect dst{270 + l.position.x * ppu - size / 2, 480 - l.position.y * ppu - size / 2, size,
                          size};
            SDL_RenderCopyF(r, tex[size_t(l.sprite)], nullptr, &dst);
        }
        SDL_RenderPresent(r);
    }
    for (SDL_Texture* t : tex)
        if (t) SDL_DestroyTexture(t);
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
}

} // namespace

// 0: tinted, faded and turned layers as described; 1: the same scene with every layer plain; 2: only
// the tints and fades; 3: only the turns; 4: as 0 with every layer moving.
BENCHMARK(BM_DrawCharacterScene)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainCopies)->Unit(benchmark::kMillisecond);
