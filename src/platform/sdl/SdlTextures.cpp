#include "platform/sdl/SdlTextures.h"

#include <SDL_image.h>

#include "platform/storage/Log.h"

namespace mk {

SdlTextures::SdlTextures(SDL_Renderer* renderer) : renderer_(renderer) {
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
    for (auto& [size, f] : fonts_)
        TTF_CloseFont(f);
}

SdlTextures::Image& SdlTextures::image(const Sprite& sprite) {
    Image& img = images_[sprite.file];
    if (img.surface || img.failed) return img;
    SDL_Surface* loaded = IMG_Load(sprite.file.string().c_str());
    if (!loaded) {
        img.failed = true;
        Log::warning("cannot draw sprite \"" + sprite.path + "\" (" + sprite.file.string() +
                     "): " + IMG_GetError());
        return img;
    }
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
        spriteTextures_.insert(img.texture);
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
        fontFailed_ = true;
        Log::warning(std::string("text drawing is off, cannot open ") + kFontFile + ": " + TTF_GetError());
        return nullptr;
    }
    fonts_[pixelSize] = f;
    return f;
}

SdlTextures::Text SdlTextures::text(const std::string& text, int pixelSize, int wrapWidth, int align) {
    if (text.empty() || pixelSize <= 0) return {};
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
    texts_[key] = entry;
    return entry.text;
}

void SdlTextures::endFrame() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (!it->second.used) {
            if (it->second.text.texture) SDL_DestroyTexture(it->second.text.texture);
            it = texts_.erase(it);
        } else {
            it->second.used = false;
            ++it;
        }
    }
}

} // namespace mk
