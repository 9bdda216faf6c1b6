#pragma once
// Finished pictures of sprite quads for a software renderer. A sprite drawn with the same texture,
// colour, texture rectangle and on-screen shape (its corners relative to the pixel grid) in two
// frames in a row is painted once, at its final size, tint and turn, into a picture of its own; from
// then on it is a plain one-to-one copy of that picture, the cheapest thing the software blitter
// does. A sprite that moves, turns or fades is a new shape every frame and is drawn directly (the
// caller's way). Pictures not used in a frame are released at its end, and the pictures together
// stay under a pixel budget (over it, quads are drawn directly). Only textures that never change
// their pixels may be cached (sprite images, not scratch layers or text).
#include <cstdint>
#include <functional>
#include <unordered_map>

#include <SDL.h>

namespace mk {

class SdlSpriteCache {
  public:
    static constexpr int64_t kPixelBudget = 16 * 1024 * 1024;

    explicit SdlSpriteCache(SDL_Renderer* renderer);
    ~SdlSpriteCache();
    SdlSpriteCache(const SdlSpriteCache&) = delete;
    SdlSpriteCache& operator=(const SdlSpriteCache&) = delete;

    // False on renderers that draw with the GPU (nothing is cached there).
    bool enabled() const { return enabled_; }
    // Draws the quad (4 screen vertices of one colour over tex) from its picture, painting the picture
    // with paint(shifted vertices) first when the quad is due one. False when nothing was drawn: the
    // caller draws the quad itself. paint must draw the vertices it is given with the texture's
    // current blend mode.
    bool draw(SDL_Texture* tex, const SDL_Vertex* v, const std::function<void(const SDL_Vertex*)>& paint);
    // The end of a frame: pictures not drawn in it are released.
    void endFrame();
    size_t pictureCount() const;

  private:
    struct Key {
        SDL_Texture* texture = nullptr;
        uint32_t colour = 0;
        float shape[16] = {}; // per corner: x, y relative to the grid cell of the top-left, u, v
        bool operator==(const Key& o) const;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    struct Entry {
        SDL_Texture* picture = nullptr;
        int w = 0, h = 0;
        uint64_t lastFrame = 0;
    };

    SDL_Renderer* renderer_;
    bool enabled_ = false;
    uint64_t frame_ = 1;
    int64_t pixels_ = 0;
    std::unordered_map<Key, Entry, KeyHash> entries_;
};

} // namespace mk
