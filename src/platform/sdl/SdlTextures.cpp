/*
 * Supplies the textures for sprites, text and tinted sprites, making each on first need and
 * keeping it in a map. Sprite images and fonts stay until destruction, while text and tint
 * textures last only as long as they are requested every frame. A tint is computed from the pixels
 * of an image loaded here, so the sprite has to be loaded before its texture can be tinted.
 * Calling endFrame after a frame's drawing releases what that frame did not ask for and starts the
 * next count.
 */
#include "platform/sdl/SdlTextures.h"

#include <SDL_image.h>

#include "platform/storage/Log.h"

namespace mk {

SdlTextures::SdlTextures(SDL_Renderer* renderer) : renderer_(renderer) {
    // A failure here is only logged: font then finds the library uninitialised and returns null,
    // and text gives back an empty result.
    if (!TTF_WasInit() && TTF_Init() != 0)
        Log::warning(std::string("text drawing is off: ") + TTF_GetError());
}

SdlTextures::~SdlTextures() {
    for (auto& [file, img] : images_) {
        if (img.texture) SDL_DestroyTexture(img.texture);
        if (img.surface) SDL_FreeSurface(img.surface);
    }
    for (auto& [key, entry] : texts_)
        if (entry.text.texture) SDL_DestroyTexture(entry.text.texture);
    for (auto& [key, t] : tints_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    for (auto& [size, f] : fonts_)
        TTF_CloseFont(f);
}

SdlTextures::Image& SdlTextures::image(const Sprite& sprite) {
    Image& img = images_[sprite.file];
    // Success and failure are both remembered per file, so a broken file is read and logged once.
    // If just the upload fails, the surface is kept: pixels still works while sprite returns null.
    if (img.surface || img.failed) return img;
    SDL_Surface* loaded = IMG_Load(sprite.file.string().c_str());
    if (!loaded) {
        img.failed = true;
        Log::warning("cannot draw sprite \"" + sprite.path + "\" (" + sprite.file.string() +
                     "): " + IMG_GetError());
        return img;
    }
    // This format stores bytes as red, green, blue, alpha on any machine, which the byte indexing
    // in tinted relies on.
    img.surface = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!img.surface) {
        img.failed = true;
        Log::warning("cannot convert sprite \"" + sprite.path + "\": " + SDL_GetError());
        return img;
    }
    img.texture = SDL_CreateTextureFromSurface(renderer_, img.surface);
    if (!img.texture) {
        Log::warning("cannot upload sprite \"" + sprite.path + "\": " + SDL_GetError());
    } else {
        SDL_SetTextureBlendMode(img.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(img.texture, SDL_ScaleModeLinear);
        // Lets tinted get from a texture back to its pixels; textures not listed here, such as
        // text, are never tinted.
        spriteTextures_[img.texture] = img.surface;
    }
    return img;
}

SDL_Texture* SdlTextures::sprite(const Sprite& sprite) {
    return image(sprite).texture;
}

SDL_Surface* SdlTextures::pixels(const Sprite& sprite) {
    return image(sprite).surface;
}

TTF_Font* SdlTextures::font(int pixelSize) {
    if (fontFailed_ || !TTF_WasInit()) return nullptr;
    auto it = fonts_.find(pixelSize);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(kFontFile, pixelSize);
    if (!f) {
        // One failed open switches text off for every size not already open, and for the open ones
        // too, because the flag is tested before the map.
        fontFailed_ = true;
        Log::warning(std::string("text drawing is off, cannot open ") + kFontFile + ": " + TTF_GetError());
        return nullptr;
    }
    fonts_[pixelSize] = f;
    return f;
}

SdlTextures::Text SdlTextures::text(const std::string& text, int pixelSize, int wrapWidth, int align) {
    if (text.empty() || pixelSize <= 0) return {};
    // Clamping comes before the key is built, so requests for 1200 and 1000 share one entry.
    pixelSize = std::min(pixelSize, 1000);
    auto key = std::make_tuple(text, pixelSize, wrapWidth, align);
    auto it = texts_.find(key);
    if (it != texts_.end()) {
        it->second.used = true;
        return it->second.text;
    }
    TextEntry entry;
    if (TTF_Font* f = font(pixelSize)) {
        TTF_SetFontWrappedAlign(f, align == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                   : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT
                                                : TTF_WRAPPED_ALIGN_CENTER);
        // Text is rendered white and its colour is not in the key, so one texture can serve any
        // colour applied by modulation.
        SDL_Color white{255, 255, 255, 255};
        SDL_Surface* s = wrapWidth > 0
                             ? TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), white, Uint32(wrapWidth))
                             : TTF_RenderUTF8_Blended(f, text.c_str(), white);
        if (s) {
            entry.text.texture = SDL_CreateTextureFromSurface(renderer_, s);
            entry.text.width = s->w;
            entry.text.height = s->h;
            if (entry.text.texture) SDL_SetTextureBlendMode(entry.text.texture, SDL_BLENDMODE_BLEND);
            SDL_FreeSurface(s);
        }
    }
    // An empty result is stored as well, so text that cannot be rendered is not attempted again
    // while it keeps being requested.
    texts_[key] = entry;
    return entry.text;
}

// Returns a copy of the sprite with the tint multiplied in, or null when there is none: for plain
// white, an unlisted texture, a tint seen for the first time, a spent budget or a failed
// allocation.
SDL_Texture* SdlTextures::tinted(SDL_Texture* base, SDL_Color c) {
    if (c.r == 255 && c.g == 255 && c.b == 255 && c.a == 255) return nullptr;
    auto src = spriteTextures_.find(base);
    if (src == spriteTextures_.end() || !src->second) return nullptr;
    const uint32_t key = uint32_t(c.r) | uint32_t(c.g) << 8 | uint32_t(c.b) << 16 | uint32_t(c.a) << 24;
    auto [it, inserted] = tints_.try_emplace({base, key});
    Tint& t = it->second;
    const unsigned long long seen = t.lastFrame;
    t.lastFrame = frame_;
    if (t.texture) return t.texture;
    // A tint first requested in frame 7 returns null there; in frame 8 its last frame is 7, and 7
    // + 1 is not below 8, so the copy is made. A colour that changes every frame never gets that
    // far.
    if (inserted || seen + 1 < frame_) return nullptr; // not (yet) a steady tint
    SDL_Surface* from = src->second;
    const long long pixels = (long long)from->w * from->h;
    if (pixels > kTintPixelBudget - tintPixels_) return nullptr;
    SDL_Surface* copy = SDL_CreateRGBSurfaceWithFormat(0, from->w, from->h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!copy) return nullptr;
    // The products the blitter's colour and alpha modulation would make, texel by texel.
    SDL_LockSurface(from);
    for (int y = 0; y < from->h; ++y) {
        // Rows are found through each surface's own pitch, since a row may be padded beyond four
        // bytes per pixel.
        const auto* in = static_cast<const Uint8*>(from->pixels) + y * from->pitch;
        auto* out = static_cast<Uint8*>(copy->pixels) + y * copy->pitch;
        for (int x = 0; x < from->w; ++x) {
            // Integer division rounds down: 200 tinted by 128 is 25600 / 255, giving 100, and a
            // tint of 255 leaves the value unchanged.
            out[4 * x] = Uint8(in[4 * x] * c.r / 255);
            out[4 * x + 1] = Uint8(in[4 * x + 1] * c.g / 255);
            out[4 * x + 2] = Uint8(in[4 * x + 2] * c.b / 255);
            out[4 * x + 3] = Uint8(in[4 * x + 3] * c.a / 255);
        }
    }
    SDL_UnlockSurface(from);
    t.texture = SDL_CreateTextureFromSurface(renderer_, copy);
    SDL_FreeSurface(copy);
    if (!t.texture) return nullptr;
    SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
    SDL_GetTextureBlendMode(base, &mode);
    SDL_GetTextureScaleMode(base, &scale);
    SDL_SetTextureBlendMode(t.texture, mode);
    SDL_SetTextureScaleMode(t.texture, scale);
    t.pixels = pixels;
    tintPixels_ += pixels;
    return t.texture;
}

void SdlTextures::endFrame() {
    for (auto it = tints_.begin(); it != tints_.end();) {
        // This test has to come before the counter advances; afterwards even the tints used in
        // this frame would look stale.
        if (it->second.lastFrame < frame_) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            tintPixels_ -= it->second.pixels;
            it = tints_.erase(it);
        } else {
            ++it;
        }
    }
    ++frame_;
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (!it->second.used) {
            if (it->second.text.texture) SDL_DestroyTexture(it->second.text.texture);
            it = texts_.erase(it);
        } else {
            // Clearing the flag makes the text prove itself again: unless text is called for it
            // during the next frame, the next endFrame removes it.
            it->second.used = false;
            ++it;
        }
    }
}

} // namespace mk
