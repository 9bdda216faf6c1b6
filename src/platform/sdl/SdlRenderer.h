#pragma once
// Draws the current scene with an SDL_Renderer: the camera's background, background canvases, the
// world renderers (sprites, skeletons, scratch masks) by sorting order then hierarchy order, then the
// other canvases by sorting order, each canvas's UI in hierarchy order. Sprites masked by SpriteMasks
// are drawn into an offscreen layer whose alpha is then cut by the masks' coverage (the mask sprites'
// alpha above their cutoff) before the layer is blended onto the frame; only the screen rectangle
// those sprites cover is read back.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <SDL.h>

#include "platform/engine/Math.h"
#include "platform/sdl/SdlSpriteCache.h"
#include "platform/sdl/SdlTextures.h"

namespace mk {

class Camera;
class Canvas;
class Component;
class Engine;
class SceneObject;
class ScratchMask;
class SpriteMask;

class SdlRenderer {
  public:
    // The renderer is not owned; it must outlive this object.
    explicit SdlRenderer(SDL_Renderer* renderer);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Draws the whole frame onto the renderer's current target, which is width x height pixels.
    void render(Engine& engine, int width, int height);
    SdlTextures& textures() { return textures_; }

    // How points reach the screen: through the main camera (world) or flipped in y (UI pixels).
    struct ScreenMap {
        const Camera* camera = nullptr;
        float height = 0;
        Vec2 operator()(Vec3 p) const;
    };

  private:
    struct WorldItem {
        int order = 0;
        int seq = 0;
        int kind = 0; // 0 sprite, 1 skeleton, 2 scratch mask
        int mask = 0; // MaskInteraction
        Component* component = nullptr;
    };
    struct CanvasGroup {
        Canvas* canvas = nullptr;
        int seq = 0;
        std::vector<SceneObject*> nodes;
    };
    struct ScratchState {
        const void* surface = nullptr;
        int width = 0, height = 0;
        SDL_Texture* texture = nullptr;
        bool seen = false;
    };

    void collect(SceneObject* node, int group, int& seq);
    void drawWorldItem(const WorldItem& item, const ScreenMap& map);
    void drawMaskedRun(const std::vector<WorldItem>& items, size_t begin, size_t end, const ScreenMap& map);
    bool itemBounds(const WorldItem& item, const ScreenMap& map, SDL_Rect& out) const;
    void readLayer(const SDL_Rect& r);
    void drawCanvas(const CanvasGroup& group);
    void drawScratch(ScratchMask& scratch, const ScreenMap& map);
    bool copyAxisAligned(SDL_Texture* tex, const SDL_Vertex* v, float s0, float t0, float s1, float t1,
                         SDL_Color c);
    void quad(SDL_Texture* tex, Vec2 lo, Vec2 hi, float s0, float t0, float s1, float t1, const Mat4& m,
              const ScreenMap& map, Color color);
    // Nine cells of a bordered sprite over [lo, hi]; nothing below local y `bottom` is drawn.
    void sliced(SDL_Texture* tex, const struct Sprite& sprite, Vec2 lo, Vec2 hi, const Mat4& m,
                const ScreenMap& map, Color color, float bottom);
    bool ensureLayer();

    SDL_Renderer* renderer_;
    SdlTextures textures_;
    SdlSpriteCache pictures_;
    int width_ = 0, height_ = 0;
    std::vector<WorldItem> world_;
    std::vector<CanvasGroup> canvases_;
    std::vector<SpriteMask*> masks_;
    std::map<const ScratchMask*, ScratchState> scratch_;
    // Mask layer: a render target, its read-back pixels, the mask coverage and the cut layer.
    SDL_Texture* layerTarget_ = nullptr;
    SDL_Texture* layerOut_ = nullptr;
    int layerW_ = 0, layerH_ = 0;
    std::vector<uint8_t> layerPixels_;
    std::vector<uint8_t> coverage_;
};

} // namespace mk
