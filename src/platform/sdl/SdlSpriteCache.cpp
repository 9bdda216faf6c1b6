/*
 * Turns a steady quad into a ready-made texture and replays it with a one-to-one copy. A draw
 * builds a key from the texture, tint and corner geometry; the first sighting only records the
 * key, and a later sighting paints the picture through the caller's callback. The frame counter
 * ties the two halves together: draw stamps each entry with it, and endFrame drops the entries
 * left unstamped and then advances it. So endFrame has to run once per frame, after the draws. The
 * running pixel total changes only where a picture is made or released.
 */
#include "platform/sdl/SdlSpriteCache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace mk {

// Floats are compared as bytes because the hash also runs over bytes, so equal keys are sure to
// hash alike. As a result 0.0 and -0.0 count as different shapes.
bool SdlSpriteCache::Key::operator==(const Key& o) const {
    return texture == o.texture && colour == o.colour && std::memcmp(shape, o.shape, sizeof shape) == 0;
}

size_t SdlSpriteCache::KeyHash::operator()(const Key& k) const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i)
            h = (h ^ b[i]) * 1099511628211ull;
    };
    // Members are hashed one by one rather than as a whole struct, which keeps padding bytes out
    // of the result.
    mix(&k.texture, sizeof k.texture);
    mix(&k.colour, sizeof k.colour);
    mix(k.shape, sizeof k.shape);
    return size_t(h);
}

SdlSpriteCache::SdlSpriteCache(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info{};
    // With a null renderer or a failed query the cache stays disabled, and draw then returns false
    // at once.
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0)
        enabled_ =
            (info.flags & SDL_RENDERER_SOFTWARE) != 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
}

SdlSpriteCache::~SdlSpriteCache() {
    for (auto& [k, e] : entries_)
        if (e.picture) SDL_DestroyTexture(e.picture);
}

size_t SdlSpriteCache::pictureCount() const {
    return size_t(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& kv) { return kv.second.picture; }));
}

bool SdlSpriteCache::draw(SDL_Texture* tex, const SDL_Vertex* v,
                          const std::function<void(const SDL_Vertex*)>& paint) {
    if (!enabled_ || !tex) return false;
    float minX = v[0].position.x, minY = v[0].position.y, maxX = minX, maxY = minY;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, v[i].position.x);
        minY = std::min(minY, v[i].position.y);
        maxX = std::max(maxX, v[i].position.x);
        maxY = std::max(maxY, v[i].position.y);
    }
    if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) || !std::isfinite(maxY))
        return false;
    if (maxX - minX > 16384 || maxY - minY > 16384) return false;
    const float fx = std::floor(minX), fy = std::floor(minY);
    Key key;
    key.texture = tex;
    // Only the first corner's colour enters the key, so the four corners must share one colour.
    key.colour = uint32_t(v[0].color.r) | uint32_t(v[0].color.g) << 8 | uint32_t(v[0].color.b) << 16 |
                 uint32_t(v[0].color.a) << 24;
    for (int i = 0; i < 4; ++i) {
        // Positions are taken relative to the whole pixel at the top left, so a quad moved by
        // whole pixels can reuse its picture: left edges at 10.25 and 42.25 both give 0.25.
        key.shape[4 * i] = v[i].position.x - fx;
        key.shape[4 * i + 1] = v[i].position.y - fy;
        key.shape[4 * i + 2] = v[i].tex_coord.x;
        key.shape[4 * i + 3] = v[i].tex_coord.y;
    }
    auto [it, inserted] = entries_.try_emplace(key);
    Entry& e = it->second;
    const uint64_t seen = e.lastFrame;
    e.lastFrame = frame_;
    if (!e.picture) {
        if (inserted || seen + 1 < frame_) return false; // a first sighting: drawn directly
        // The picture covers each pixel the quad touches: from 10.25 to 20.5 is ceil 21 minus
        // floor 10, so 11 wide.
        const int w = int(std::ceil(maxX) - fx), h = int(std::ceil(maxY) - fy);
        if (w <= 0 || h <= 0 || int64_t(w) * h > kPixelBudget - pixels_) return false;
        // Painting switches the render target and later resets it to null, which restores the
        // caller's state only if null was the target to begin with.
        if (SDL_GetRenderTarget(renderer_) != nullptr || SDL_RenderIsClipEnabled(renderer_)) return false;
        SDL_Texture* pic =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!pic) return false;
        Uint8 r = 0, g = 0, b = 0, a = 0;
        SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
        SDL_BlendMode drawMode = SDL_BLENDMODE_NONE, texMode = SDL_BLENDMODE_BLEND;
        SDL_GetRenderDrawBlendMode(renderer_, &drawMode);
        SDL_GetTextureBlendMode(tex, &texMode);
        if (SDL_SetRenderTarget(renderer_, pic) != 0) {
            SDL_DestroyTexture(pic);
            return false;
        }
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
        SDL_RenderClear(renderer_);
        // The quad's own pixels, tint and alpha included, over transparency: blending the picture
        // later gives what blending the quad would have.
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
        SDL_Vertex shifted[4];
        for (int i = 0; i < 4; ++i) {
            shifted[i] = v[i];
            shifted[i].position.x -= fx;
            shifted[i].position.y -= fy;
        }
        paint(shifted);
        SDL_SetTextureBlendMode(tex, texMode);
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, r, g, b, a);
        SDL_SetRenderDrawBlendMode(renderer_, drawMode);
        SDL_SetTextureBlendMode(pic, SDL_BLENDMODE_BLEND);
        e.picture = pic;
        e.w = w;
        e.h = h;
        pixels_ += int64_t(w) * h;
    }
    // The place comes from this call's corners and only the size from the entry, since the key
    // holds no absolute position.
    const SDL_Rect dst{int(fx), int(fy), e.w, e.h};
    SDL_RenderCopy(renderer_, e.picture, nullptr, &dst);
    return true;
}

void SdlSpriteCache::endFrame() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        // Entries that never got a picture go too, so a quad that skips a frame starts again as a
        // first sighting.
        if (it->second.lastFrame < frame_) {
            if (it->second.picture) {
                SDL_DestroyTexture(it->second.picture);
                pixels_ -= int64_t(it->second.w) * it->second.h;
            }
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
}

} // namespace mk
